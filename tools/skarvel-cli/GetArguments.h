// The arguments of `skarvel-cli get`, read without touching the network or standard input.
#pragma once

#include <string>

struct GetArguments {
    bool secure = false;
    long port = 0; // 0: the scheme's own
    long timeoutMs = 15000;
    std::string user, password; // password may still be "-" (read later)
    std::string host, target;
};

// False, with `why` set, for an unknown or incomplete option, a number out of its range, or
// other than exactly HOST and TARGET besides the options.
bool ParseGetArguments(int argc, const char* const* argv, GetArguments& out, std::string& why);

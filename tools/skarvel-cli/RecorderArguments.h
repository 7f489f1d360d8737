// The arguments the recorder commands share, read without touching the network or standard
// input: IP MAC USER PASSWORD, an optional --port N, and whatever else follows, in order.
#pragma once

#include <string>
#include <vector>

struct RecorderArguments {
    std::string address, mac, user, password; // password may still be "-" (read later)
    int port = -1;                             // -1: not given, a search finds it
    std::vector<std::string> options;          // what is left after the four and --port
};

// False, with `why` set, when the four are missing or --port is not 0 to 65535.
bool SplitRecorderArguments(int argc, const char* const* argv, RecorderArguments& out,
                            std::string& why);

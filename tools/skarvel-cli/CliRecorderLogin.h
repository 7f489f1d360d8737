// The arguments the recorder commands share: IP MAC USER PASSWORD and an optional --port N.
// Without --port a search runs first, as the wizard's does, to read the recorder's HTTP port.
#pragma once

#include "core/setup/RecorderLogin.h"

#include <string>
#include <vector>

struct CliRecorderArgs {
    RecorderLogin login;
    std::vector<std::string> options; // what is left after the four and --port, in order
};

// False (with a message naming `command`) when the four are missing or --port is bad.
bool ParseRecorderArgs(int argc, char** argv, const char* command, CliRecorderArgs& out);

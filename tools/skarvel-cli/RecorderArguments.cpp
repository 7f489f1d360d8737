/*
 * Splits a recorder command's arguments into the four positional values, an optional port and the
 * leftover options, touching nothing but `out` and `why`.
 */
#include "tools/skarvel-cli/RecorderArguments.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

bool SplitRecorderArguments(int argc, const char* const* argv, RecorderArguments& out,
                            std::string& why) {
    std::vector<std::string> positional;
    for (int i = 0; i < argc; ++i) {
        // --port is recognised at any position. When it is the last argument and has no value, it
        // falls through and is kept as a positional value or an option.
        if (!std::strcmp(argv[i], "--port") && i + 1 < argc) {
            const char* text = argv[++i];
            char* end = nullptr;
            errno = 0;
            const long port = std::strtol(text, &end, 10);
            // Rejects an empty value, trailing characters (as in "80x"), overflow, and anything
            // outside 0..65535. The value "0" is accepted.
            if (end == text || *end || errno == ERANGE || port < 0 || port > 65535) {
                why = "--port wants 0 to 65535";
                return false;
            }
            out.port = static_cast<int>(port);
        } else if (positional.size() < 4) {
            positional.push_back(argv[i]);
        } else {
            out.options.push_back(argv[i]);
        }
    }
    // On failure, `out.port` and `out.options` may already have been filled in.
    if (positional.size() != 4) {
        why = "wants IP MAC USER PASSWORD";
        return false;
    }
    out.address = positional[0];
    out.mac = positional[1];
    out.user = positional[2];
    out.password = positional[3];
    return true;
}

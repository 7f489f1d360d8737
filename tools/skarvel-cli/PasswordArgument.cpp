/*
 * Reads one line with fgetc, up to a newline or the end of input, and refuses more than kLineLimit
 * bytes. A last line without a newline is accepted, and a trailing CR is dropped. A bare newline
 * yields an empty password, unlike an input that is already at its end.
 */
#include "tools/skarvel-cli/PasswordArgument.h"

namespace {
constexpr size_t kLineLimit = 1024;
}

bool ReadPasswordArgument(std::string& value, std::FILE* in, std::string& why) {
    if (value != "-")
        return true;
    std::string line;
    int c;
    bool any = false;
    while ((c = std::fgetc(in)) != EOF) {
        any = true;
        if (c == '\n')
            break;
        if (line.size() == kLineLimit) {
            why = "a password line on standard input is longer than 1024 bytes";
            return false;
        }
        line += static_cast<char>(c);
    }
    if (!any) {
        why = "standard input ended before a password line";
        return false;
    }
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    value = std::move(line);
    return true;
}

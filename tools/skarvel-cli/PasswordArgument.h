// A password argument given as "-" is read from standard input, one line per such argument in
// the order of the arguments, so that passwords need not appear in the process list.
#pragma once

#include <cstdio>
#include <string>

// When `value` is "-", replaces it with the next line of `in` (without its line end). False,
// with `why` set, when the input ends before a line begins or the line passes 1024 bytes.
bool ReadPasswordArgument(std::string& value, std::FILE* in, std::string& why);

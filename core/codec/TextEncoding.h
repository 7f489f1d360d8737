// Conversions at the edges of the core: UTF-8 is the core's text; tables are UTF-16LE;
// devices get their own encoding through one visible function.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Decodes UTF-16LE bytes (no BOM handling) to UTF-8. Unpaired surrogates and a trailing odd
// byte become U+FFFD; nothing is dropped silently.
std::string Utf16LeToUtf8(const unsigned char* data, size_t size);

// Encodes UTF-8 as UTF-16LE bytes (no BOM). Invalid UTF-8 sequences become U+FFFD.
std::string Utf8ToUtf16Le(std::string_view utf8);

// Number of code points in a UTF-8 string.
size_t Utf8Length(std::string_view utf8);

// The first `count` code points of a UTF-8 string.
std::string Utf8Prefix(std::string_view utf8, size_t count);

// The encoding of text sent to recorders and cameras (account slots, Basic credentials, query
// values). On Linux that is UTF-8 unchanged; a port to a platform with an ANSI code page swaps
// this one function.
std::string ToDeviceText(std::string_view utf8);

// The reverse, for text devices send us (model names): their bytes read as UTF-8, with every
// invalid sequence replaced by U+FFFD so nothing downstream sees broken text.
std::string FromDeviceText(std::string_view bytes);

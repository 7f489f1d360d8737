// The recorder's administrator password rule: 6 to 31 ASCII letters or digits, at least two of
// them letters. Anything else (blanks, punctuation, non-ASCII) breaks it.
#pragma once

#include <string_view>

bool KeepsPasswordRule(std::string_view password);

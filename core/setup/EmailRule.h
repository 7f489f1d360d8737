// The cloud page's e-mail check: a local part (plain characters, or quoted strings joined by
// dots) and a domain with at least one dot, split at the first "@" outside quotes.
#pragma once

#include <string_view>

bool IsAcceptableEmail(std::string_view email);

/*
 * Accepts only passwords of 6 to 31 ASCII letters or digits, at least two of which are letters.
 */
#include "core/setup/PasswordRule.h"

bool KeepsPasswordRule(std::string_view password) {
    if (password.size() < 6 || password.size() > 31)
        return false;
    int letters = 0;
    for (char c : password) {
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !digit)
            return false;
        letters += letter ? 1 : 0;
    }
    return letters >= 2;
}

/*
 * Decides which sign-up fields to mark from the cloud's sign-in and sign-up error texts, by
 * searching both texts for known error codes.
 */
#include "core/setup/CloudFieldMarks.h"

#include <initializer_list>

namespace {
bool HasAny(std::string_view text, std::initializer_list<std::string_view> codes) {
    for (const std::string_view code : codes)
        if (text.find(code) != std::string_view::npos)
            return true;
    return false;
}
} // namespace

CloudFieldMarks MarksForCloudErrors(std::string_view signInError, std::string_view signUpError) {
    CloudFieldMarks marks;
    // Both texts are searched and the results combined with OR, so a code in either text marks its
    // field. Marks are only ever set here, never cleared.
    for (const std::string_view text : {signInError, signUpError}) {
        marks.email |= HasAny(text, {"SIGNUPERR001", "SIGNUPERR006"});
        marks.password |= HasAny(text, {"SIGNUPERR002", "SIGNUPERR003", "SIGNUPERR004"});
    }
    return marks;
}

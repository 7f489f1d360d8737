// The licence terms as a sequence of formatted runs, in the order the terms pop-up appends them.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum class TermsStyle {
    Title,   // bold, theme blue
    Heading, // bold, black
    Body,    // regular, black
};

struct TermsRun {
    std::string text;
    TermsStyle style;

    bool operator==(const TermsRun&) const = default;
};

// Builds the runs with `lookup(key)` (the language text of a key, empty when the table lacks
// it). Line breaks are runs of "\n" in the style that is current when they are appended. A key
// a table lacks contributes nothing but the line breaks that follow it. A section title runs on
// into its paragraph on the same line, separated by one blank.
std::vector<TermsRun> BuildTermsRuns(const std::function<std::string(std::string_view)>& lookup);

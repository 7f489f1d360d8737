// Splits a language text at its emphasis markers: a passage between "<br>" and the following
// "</br>" is emphasised (drawn bold), the rest is regular; the markers themselves are dropped.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct EmphasisRun {
    std::string text; // UTF-8, never empty
    bool bold = false;

    bool operator==(const EmphasisRun&) const = default;
};

// Runs in reading order. A "<br>" with no "</br>" after it emphasises nothing (the marker is
// still dropped); a stray "</br>" is dropped too. Adjacent runs of the same weight are merged.
std::vector<EmphasisRun> SplitEmphasisRuns(std::string_view text);

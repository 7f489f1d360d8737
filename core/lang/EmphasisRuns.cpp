/*
 * Turns text with "<br>" … "</br>" markers into bold and regular runs. Every piece goes through
 * Append, which drops empty pieces and joins a piece to the previous run of the same weight. The
 * result therefore never holds empty runs or two neighbouring runs of one weight.
 */
#include "core/lang/EmphasisRuns.h"

namespace {
constexpr std::string_view kOpen = "<br>";
constexpr std::string_view kClose = "</br>";

void Append(std::vector<EmphasisRun>& runs, std::string_view text, bool bold) {
    if (text.empty())
        return;
    if (!runs.empty() && runs.back().bold == bold)
        runs.back().text.append(text);
    else
        runs.push_back({std::string(text), bold});
}

// Removes every close marker from a regular passage.
void AppendRegular(std::vector<EmphasisRun>& runs, std::string_view text) {
    // Example: "a</br>b" appends "a" and then "b", which Append joins into one regular run "ab".
    size_t at;
    while ((at = text.find(kClose)) != std::string_view::npos) {
        Append(runs, text.substr(0, at), false);
        text.remove_prefix(at + kClose.size());
    }
    Append(runs, text, false);
}
} // namespace

std::vector<EmphasisRun> SplitEmphasisRuns(std::string_view text) {
    std::vector<EmphasisRun> runs;
    while (!text.empty()) {
        const size_t open = text.find(kOpen);
        if (open == std::string_view::npos) {
            AppendRegular(runs, text);
            break;
        }
        AppendRegular(runs, text.substr(0, open));
        // The close marker is searched only after this open marker, so a "</br>" before it was
        // already removed as stray by AppendRegular.
        text.remove_prefix(open + kOpen.size());
        const size_t close = text.find(kClose);
        if (close == std::string_view::npos) {
            // Unclosed: nothing is emphasised, but further open markers still disappear.
            std::string rest;
            size_t at;
            // Example: "x<br>y<br>z" with no close gives the single regular run "xyz".
            while ((at = text.find(kOpen)) != std::string_view::npos) {
                rest.append(text.substr(0, at));
                text.remove_prefix(at + kOpen.size());
            }
            rest.append(text);
            AppendRegular(runs, rest);
            break;
        }
        // Example: "x<br>y</br>z" yields "x" regular, "y" bold, "z" regular; "<br>a<br>b</br>"
        // yields one bold run "ab".
        std::string bold(text.substr(0, close));
        // An inner "<br>" inside an emphasised passage changes nothing.
        for (size_t at; (at = bold.find(kOpen)) != std::string::npos;)
            bold.erase(at, kOpen.size());
        Append(runs, bold, true);
        text.remove_prefix(close + kClose.size());
    }
    return runs;
}

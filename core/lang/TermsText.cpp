#include "core/lang/TermsText.h"

#include <cctype>
#include <utility>

std::vector<TermsRun> BuildTermsRuns(const std::function<std::string(std::string_view)>& lookup) {
    std::vector<TermsRun> runs;
    auto add = [&runs](std::string text, TermsStyle style) {
        if (!text.empty())
            runs.push_back({std::move(text), style});
    };
    const std::string twoBreaks = "\n\n";

    add(lookup("eula_01"), TermsStyle::Title);
    add(twoBreaks, TermsStyle::Title);
    for (const char* key : {"eula_02", "eula_03", "eula_04"}) {
        add(lookup(key), TermsStyle::Body);
        add(twoBreaks, TermsStyle::Body);
    }
    // A section title runs straight on into its paragraph; the sections are separated by an
    // empty line.
    auto section = [&](const char* title, const char* body, bool breakAfter) {
        const std::string heading = lookup(title);
        const std::string text = lookup(body);
        add(heading, TermsStyle::Heading);
        // The table reader trims the blank a title ends with; without one the title's last
        // word would run straight into the paragraph ("grant.Quenor").
        if (!heading.empty() && !text.empty() &&
            !std::isspace(static_cast<unsigned char>(heading.back())) &&
            !std::isspace(static_cast<unsigned char>(text.front())))
            add(" ", TermsStyle::Body);
        add(text, TermsStyle::Body);
        if (breakAfter)
            add(twoBreaks, TermsStyle::Body);
    };
    section("eula_05", "eula_06", true);
    section("eula_07", "eula_08", true);
    section("eula_09", "eula_10", true);
    section("eula_11", "eula_12", true);
    section("eula_13", "eula_14", true);
    section("eula_15", "eula_16", true);
    add(lookup("eula_16_1"), TermsStyle::Body);
    add(twoBreaks, TermsStyle::Body);
    section("eula_17", "eula_18", true);
    section("eula_19", "eula_20", false);
    return runs;
}

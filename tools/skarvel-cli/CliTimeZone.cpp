// timezone: the recorder's zone list in a wizard language, the current zone marked; --set
// writes one, as the wizard's time-zone page does.
#include "core/platform/Deadline.h"
#include "core/setup/TimeZoneJob.h"
#include "core/setup/TimeZoneList.h"
#include "core/setup/WorkBounds.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliRecorderLogin.h"

#include "core/codec/TerminalEscape.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {
// A whole decimal number from `low` to `high`, the whole text of it; -1 otherwise.
int Number(const std::string& text, int low, int high) {
    // The explicit empty check is needed because strtol on "" consumes nothing, leaving *end at
    // the terminator and n at 0. For example, "12a" gives -1, and "0" with low 1 gives -1.
    char* end = nullptr;
    const long n = std::strtol(text.c_str(), &end, 10);
    return !text.empty() && !*end && n >= low && n <= high ? static_cast<int>(n) : -1;
}
} // namespace

// Exit codes: 2 for bad arguments or when the recorder gives no answer or no list, 1 when the
// recorder refuses or the zone is not set, 0 otherwise.
int CliTimeZone(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "timezone", args))
        return 2;
    // Used when --language is not given.
    int language = 4;
    int set = -1;
    for (size_t i = 0; i < args.options.size(); ++i) {
        const std::string& o = args.options[i];
        // Options are read in pairs. A trailing option without a value gets "", which Number turns
        // into -1 and so into the error below; an unknown option also swallows the word after it
        // before it is refused.
        const std::string value = i + 1 < args.options.size() ? args.options[++i] : "";
        int* into = o == "--language" ? &language : o == "--set" ? &set : nullptr;
        // The ranges differ per option: --language takes 0 to 99, and everything else is checked
        // with 1 to 999.
        const int n = o == "--language" ? Number(value, 0, 99) : Number(value, 1, 999);
        if (!into || n < 0) {
            std::fprintf(stderr, "skarvel-cli timezone: %s: --language wants 0 to 99, --set 1 "
                                 "to 999\n",
                         EscapeForTerminal(o).c_str());
            return 2;
        }
        *into = n;
    }
    // --set takes the save path alone; the list is not loaded.
    if (set >= 0) {
        const Deadline deadline(bounds::kZoneSave);
        const TimeZoneSaveResult saved = SaveTimeZone(args.login, set, deadline.Token());
        switch (saved.outcome) {
        case TimeZoneSave::Saved: // the recorder's own answer, not our request
            std::printf("zone %d set\n", set);
            return 0;
        case TimeZoneSave::Refused:
            std::printf("refused: 400 Bad Request\n");
            return 1;
        case TimeZoneSave::Failed:
            break;
        }
        // Silence or a passed deadline counts as no answer (exit 2), apart from a reply that says
        // why it was not set (exit 1).
        if (saved.silent || deadline.Passed()) {
            std::fprintf(stderr, "skarvel-cli timezone: no answer from %s%s\n",
                         args.login.host.c_str(),
                         deadline.Passed() ? (" within " + deadline.BoundText()).c_str() : "");
            return 2;
        }
        std::printf("not set: %s\n", EscapeForTerminal(saved.why).c_str());
        return 1;
    }
    // The list has its own bound, separate from the save's.
    const Deadline deadline(bounds::kZoneList);
    const TimeZoneLoad load = LoadTimeZones(args.login, language, deadline.Token());
    if (!load.ok) {
        std::fprintf(stderr, "skarvel-cli timezone: no zone list from %s%s\n",
                     args.login.host.c_str(),
                     deadline.Passed() ? (" within " + deadline.BoundText()).c_str() : "");
        return 2;
    }
    // An answer without a single zone (a redirect's page, an empty list) lists nothing to choose.
    if (load.zones.empty()) {
        std::fprintf(stderr, "skarvel-cli timezone: %s answered without a zone list\n",
                     args.login.host.c_str());
        return 2;
    }
    // Negative when the recorder's zone number matches none of the listed zones; then no line is
    // starred and the note below is printed.
    const int shown = ShownZoneIndex(load.zoneNumber, static_cast<int>(load.zones.size()));
    // Lines are numbered from 1, with i + 1.
    for (size_t i = 0; i < load.zones.size(); ++i)
        std::printf("%c %3zu  %s\n", static_cast<int>(i) == shown ? '*' : ' ', i + 1,
                    EscapeForTerminal(load.zones[i]).c_str());
    if (shown < 0)
        std::printf("(the recorder reports zone %d: none of these)\n", load.zoneNumber);
    return 0;
}

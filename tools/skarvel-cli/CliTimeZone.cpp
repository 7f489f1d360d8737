// timezone: the recorder's zone list in a wizard language, the current zone marked; --set
// writes one, as the wizard's time-zone page does.
#include "core/setup/TimeZoneJob.h"
#include "core/setup/TimeZoneList.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliRecorderLogin.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int CliTimeZone(int argc, char** argv) {
    CliRecorderArgs args;
    if (!ParseRecorderArgs(argc, argv, "timezone", args))
        return 2;
    int language = 4;
    int set = -1;
    for (size_t i = 0; i < args.options.size(); ++i) {
        const std::string& o = args.options[i];
        const bool hasValue = i + 1 < args.options.size();
        if (o == "--language" && hasValue)
            language = std::atoi(args.options[++i].c_str());
        else if (o == "--set" && hasValue)
            set = std::atoi(args.options[++i].c_str());
        else {
            std::fprintf(stderr, "skarvel-cli timezone: unknown option %s\n", o.c_str());
            return 2;
        }
    }
    if (set >= 0) {
        switch (SaveTimeZone(args.login, set, {})) {
        case TimeZoneSave::Saved:
            std::printf("zone %d set\n", set);
            return 0;
        case TimeZoneSave::Refused:
            std::printf("refused: 400 Bad Request\n");
            return 1;
        case TimeZoneSave::Failed:
            std::fprintf(stderr, "skarvel-cli timezone: no answer from %s\n",
                         args.login.host.c_str());
            return 2;
        }
    }
    const TimeZoneLoad load = LoadTimeZones(args.login, language, {});
    if (!load.ok) {
        std::fprintf(stderr, "skarvel-cli timezone: no answer from %s\n", args.login.host.c_str());
        return 2;
    }
    const int shown = ShownZoneIndex(load.zoneNumber, static_cast<int>(load.zones.size()));
    for (size_t i = 0; i < load.zones.size(); ++i)
        std::printf("%c %3zu  %s\n", static_cast<int>(i) == shown ? '*' : ' ', i + 1,
                    load.zones[i].c_str());
    if (shown < 0)
        std::printf("(the recorder reports zone %d: none of these)\n", load.zoneNumber);
    return 0;
}

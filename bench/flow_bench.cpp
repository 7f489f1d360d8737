// The whole flow against the simulator, driven in-process as a person would click it, with no
// pause of our own between steps: start, the cabling pages, the recorder search, a new admin
// password, the time zone, the drives as JBOD, the cameras as the page ticks them, signing in to
// the cloud, the summary's Finish. Prints the total beside the sum of the waits the wizard's own
// design holds on that path (timers, sleeps, one interval per poll loop, the scenario's format
// time), and the peak resident set over the flow.
//
//   scripts/netns run --sim build/release/bin/skarvel-sim --scenario sim/scenarios/demo.json
//       -- build/release/bin/skarvel_bench_flow sim/scenarios/demo.json   (one command line)
//
// It refuses to run outside scripts/netns (SKARVEL_SIM_STATE unset): the search broadcasts.
#include "core/wizard/Messages.h"
#include "core/wizard/PopupKinds.h"
#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"
#include "ui/app/WizMessage.h"
#include "ui/controls/AmbelButton.h"
#include "ui/controls/CamListCtrl.h"
#include "ui/controls/ImageBox.h"
#include "ui/controls/NvrListCtrl.h"
#include "ui/controls/ResourceIds.h"
#include "ui/pages/CameraSearchDlg.h"
#include "ui/pages/HddFormatDlg.h"
#include "ui/pages/HddFormatRaidDlg.h"
#include "ui/pages/MyquenorServiceDlg.h"
#include "ui/pages/NvrPwdDlg.h"
#include "ui/pages/NvrSearchDlg.h"
#include "ui/pages/NvrTimeZoneDlg.h"
#include "ui/pages/SummaryDlg.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {
using Clock = std::chrono::steady_clock;

// Reads the VmHWM line of /proc/self/status, the peak resident set in KiB; atol skips the spaces
// after the tag and stops at the unit. It returns 0 when the file cannot be opened or has no such
// line.
long PeakRssKib() {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char line[256];
    long kib = 0;
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, "VmHWM:", 6) == 0)
            kib = std::atol(line + 6);
    std::fclose(f);
    return kib;
}

// Parses without exceptions and allows comments. A missing file or malformed JSON gives a
// discarded value, which callers test with is_discarded() or which fails every contains() check.
nlohmann::json ReadJson(const char* path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false, true);
}

// Requests the simulator logged for `device` whose target contains `part`.
int Logged(const std::string& device, const std::string& part) {
    // Rereads the simulator's state file on every call, so the count includes requests logged up
    // to now. main has already refused to run when SKARVEL_SIM_STATE is unset.
    const nlohmann::json state = ReadJson(std::getenv("SKARVEL_SIM_STATE"));
    int n = 0;
    if (state.contains("log"))
        for (const auto& e : state["log"])
            if (e.value("device", "") == device &&
                e.value("target", "").find(part) != std::string::npos)
                ++n;
    return n;
}

// Polls every 5 ms through QTest::qWait, which keeps processing events, so the wizard's timers and
// signals go on running while it waits. It returns done() once more after the deadline, so a
// condition met at the last moment still counts as success.
bool WaitUntil(const std::function<bool()>& done, int ms = 30000) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (!done() && Clock::now() < end)
        QTest::qWait(5);
    return done();
}

// std::exit skips destructors on the way out, so the window is not destroyed and the temporary
// home is left behind.
[[noreturn]] void Fail(const char* step) {
    std::fprintf(stderr, "flow stopped: %s\n", step);
    std::exit(1);
}

// The waits the design itself holds on the path driven here, in milliseconds, by name.
struct Waits {
    // Kept in the order the steps add them, which is also the order they are printed. Every figure
    // is a constant of the design, not a measurement.
    std::vector<std::pair<std::string, long>> items;
    void Add(std::string what, long ms) { items.emplace_back(std::move(what), ms); }
    long Sum() const {
        long s = 0;
        for (const auto& i : items)
            s += i.second;
        return s;
    }
};
} // namespace

int main(int argc, char** argv) {
    // The search broadcasts, and Logged needs this file, so the flow only runs inside the
    // namespaces scripts/netns sets up.
    if (!std::getenv("SKARVEL_SIM_STATE")) {
        std::fprintf(stderr, "run through scripts/netns: the recorder search broadcasts\n");
        return 2;
    }
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s SCENARIO.json\n", argv[0]);
        return 2;
    }
    const nlohmann::json scenario = ReadJson(argv[1]);
    if (scenario.is_discarded() || !scenario.contains("recorders"))
        Fail("the scenario cannot be read");
    // Only the first recorder of the scenario is driven. If the scenario gives no format_ms, the
    // format wait is taken as 3000 ms.
    const nlohmann::json& recorder = scenario["recorders"][0];
    const std::string nvrId = recorder.value("id", "recorder1");
    const std::string nvrAddress = recorder.value("address", "");
    const long formatMs = recorder.value("format_ms", 3000);
    std::string email, password;
    // Without a cloud account both strings stay empty, and the cloud page is then filled with
    // empty fields.
    if (scenario.contains("cloud") && !scenario["cloud"]["accounts"].empty()) {
        email = scenario["cloud"]["accounts"][0].value("email", "");
        password = scenario["cloud"]["accounts"][0].value("password", "");
    }

    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // mkdtemp rewrites the XXXXXX in place, so home then names the real directory. Both XDG
    // variables point into it, so anything written to the desktop or data folders lands there and
    // is removed at the end.
    char home[] = "/tmp/skarvel-flow-XXXXXX";
    if (!mkdtemp(home))
        return 1;
    setenv("XDG_DESKTOP_DIR", (std::string(home) + "/Desktop").c_str(), 1);
    setenv("XDG_DATA_HOME", (std::string(home) + "/data").c_str(), 1);
    QApplication app(argc, argv);
    std::vector<QUrl> opened;
    // The summary's URLs are collected here and reported as opened, so no browser is started.
    CSummaryDlg::SetUrlOpener([&](const QUrl& url) {
        opened.push_back(url);
        return true;
    });
    // Preset answers close the alarm and error pop-ups with OK, so the flow never waits for a
    // click.
    PopupBroker::SetAnswer(POPUP_ALARM, {IDOK, {}}); // confirm the format
    PopupBroker::SetAnswer(POPUP_ERROR, {IDOK, {}});

    Waits waits;
    // Taken before the window is built, so the total includes start-up.
    const auto start = Clock::now();
    bool finished = false;
    {
        CSkarvelDlg window(/*writeIcon=*/false);
        QObject::connect(window.Host(), &CInterDialog::finished, [&] { finished = true; });
        window.show();
        CInterDialog* host = window.Host();
        // Each page wait gets the default 30 s bound.
        auto shown = [&](int n) { return WaitUntil([&] { return host->ShownPageNumber() == n; }); };
        if (!shown(1))
            Fail("home page");
        waits.Add("main window start timer", 50);

        // Next on pages 1 to 6 brings up pages 2 to 7; page 7 is the recorder search.
        for (int page = 1; page < 7; ++page) { // home and the cabling pages: Next at once
            PostWizMessage(host, WM_WIZ_NAVIGATE, NAV_NEXT);
            if (!shown(page + 1))
                Fail("cabling pages");
        }

        auto* search = qobject_cast<CNvrSearchDlg*>(host->ShownPage());
        // The wait for Searching to turn true comes first. Without it, the not-searching check
        // could pass before the search had even begun, and the list would be read empty.
        if (!search || !WaitUntil([&] { return search->Searching(); }) ||
            !WaitUntil([&] { return !search->Searching(); }, 15000))
            Fail("recorder search");
        CNvrListCtrl* list = search->List();
        // If the address appears more than once, the last row that matches is chosen.
        int row = -1;
        for (int i = 0; i < list->RowCount(); ++i)
            if (list->Row(i).address == nvrAddress)
                row = i;
        if (row < 0)
            Fail("the scenario's recorder is not listed");
        // The radio button is clicked only when another row is checked.
        if (list->CheckedRow() != row)
            QTest::mouseClick(list, Qt::LeftButton, {}, list->RadioRect(row).center());
        QTest::mouseClick(search->NextButton(), Qt::LeftButton);
        waits.Add("selection: first-search timer", 500);
        waits.Add("selection: search", 6000);
        waits.Add("selection: search poll interval", 100);
        waits.Add("selection: pause after the search", 500);

        if (!shown(8))
            Fail("password page");
        auto* pwd = qobject_cast<CNvrPwdDlg*>(host->ShownPage());
        // The page works out whether the recorder already has a password. EnterExisting means only
        // the password field is filled; otherwise the confirmation field is filled too, and Return
        // submits the page.
        if (!WaitUntil([&] { return pwd->ModeDecided(); }))
            Fail("password mode");
        waits.Add("password: mode timer", 50);
        waits.Add("password: mode waiter poll interval", 50);
        pwd->PasswordField()->setText(QStringLiteral("Garden42"));
        if (!pwd->EnterExisting())
            pwd->ConfirmField()->setText(QStringLiteral("Garden42"));
        QTest::keyClick(pwd->PasswordField(), Qt::Key_Return);
        waits.Add("password: worker pause", 500);
        waits.Add("password: channel poll interval", 25);

        if (!shown(9))
            Fail("time-zone page");
        auto* zone = qobject_cast<CNvrTimeZoneDlg*>(host->ShownPage());
        if (!WaitUntil([&] { return zone->Loaded(); }))
            Fail("time-zone load");
        waits.Add("time zone: load timer", 50);
        QTest::mouseClick(zone->NextButton(), Qt::LeftButton);

        if (!shown(10))
            Fail("disk page");
        auto* disks = qobject_cast<CHddFormatDlg*>(host->ShownPage());
        // Waits until the bays picture shows both drives before pressing Next.
        if (!WaitUntil([&] { return disks->Bays()->ImageId() == IDB_BAYS_BOTH; }))
            Fail("both drives");
        QTest::mouseClick(disks->NextButton(), Qt::LeftButton);
        if (!shown(11))
            Fail("RAID page");
        auto* raid = qobject_cast<CHddFormatRaidDlg*>(host->ShownPage());
        if (!WaitUntil([&] { return raid->Choice() == RaidChoice::Jbod; }))
            Fail("RAID choice");
        QTest::mouseClick(raid->NextButton(), Qt::LeftButton); // returns when formatted
        waits.Add("format: two pauses before the command", 1000);
        waits.Add("format: the scenario's format time", formatMs);
        // 10 + 10 + 50 = 70 ms.
        waits.Add("format: command and progress poll intervals", 10 + 10 + 50);

        if (!shown(12))
            Fail("camera page (after the format)");
        auto* cams = qobject_cast<CCameraSearchDlg*>(host->ShownPage());
        if (!WaitUntil([&] { return cams->List()->RowCount() > 0 && !cams->Scanning(); }))
            Fail("camera scan");
        waits.Add("cameras: first-scan timer", 500);
        waits.Add("cameras: pause before the discovery request", 500);
        waits.Add("cameras: discovery poll interval", 500);
        waits.Add("cameras: pause after the results", 100);
        // The counts are taken just before Next, so the differences afterwards are the adds and
        // deletes this page caused.
        const int addsBefore = Logged(nvrId, "addavdev"), delsBefore = Logged(nvrId, "delavdev");
        QTest::mouseClick(cams->NextButton(), Qt::LeftButton);
        // Records, adds and deletes can take long, hence the 90 s bound.
        if (!WaitUntil([&] { return host->ShownPageNumber() != 12; }, 90000))
            Fail("camera page Next");
        const long records = static_cast<long>(host->Data().cameras.size());
        const long adds = Logged(nvrId, "addavdev") - addsBefore;
        const long dels = Logged(nvrId, "delavdev") - delsBefore;
        waits.Add("cameras: portal poll interval", 500);
        // For example, 4 records add 400 ms; 3 adds and 1 delete add 3 × 850 + 1850 = 4400 ms.
        waits.Add("cameras: 100 ms before each of " + std::to_string(records) + " records",
                  100 * records);
        waits.Add("cameras: " + std::to_string(adds) + " adds (poll 50, pause 800)",
                  adds * 850);
        waits.Add("cameras: " + std::to_string(dels) + " deletes (poll 50, pauses 1000 + 800)",
                  dels * 1850);

        // The cloud page is handled only when the flow actually reaches page 13; otherwise the
        // next wait expects the summary directly.
        if (host->ShownPageNumber() == 13) {
            auto* cloud = qobject_cast<CMyquenorServiceDlg*>(host->ShownPage());
            cloud->ChooseMode(1);
            cloud->EmailField()->setText(QString::fromStdString(email));
            cloud->PasswordField()->setText(QString::fromStdString(password));
            QTest::mouseClick(cloud->NextButton(), Qt::LeftButton);
            waits.Add("cloud: four settling pauses", 4000);
            waits.Add("cloud: four poll intervals", 400);
            waits.Add("cloud: pauses at the end of the run", 150);
        }
        if (!shown(14))
            Fail("summary page");
        auto* summary = qobject_cast<CSummaryDlg*>(host->ShownPage());
        QTest::mouseClick(summary->FinishButton(), Qt::LeftButton);
        if (!WaitUntil([&] { return finished; }, 5000))
            Fail("finish");
    }
    // Read after the window is gone, as a double so that sub-millisecond time is kept.
    const double totalMs =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    // The peak over the whole process, which includes the flow and the window's teardown.
    const long peak = PeakRssKib();
    std::filesystem::remove_all(home);
    for (const auto& [what, ms] : waits.items)
        std::printf("wait %6ld ms  %s\n", ms, what.c_str());
    // The last line gives, in order, the measured total, the sum of the design's waits and the
    // peak RSS in KiB.
    std::printf("flow %.0f %ld %ld\n", totalMs, waits.Sum(), peak);
    return 0;
}

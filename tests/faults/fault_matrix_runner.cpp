// Runs one row of the fault matrix inside the namespaces scripts/netns made for it:
//   fault_matrix_runner ROW.json RESULT.json
// The row says which page to drive, what the person must see and within how many seconds, and
// what the simulated devices must hold afterwards. The result (seen, seconds, failures) is
// written to RESULT.json; the exit status is 0 only when every check passed.
#include "FaultScenario.h"

#include "ui/app/InterDialog.h"
#include "ui/app/PopupBroker.h"
#include "ui/app/SkarvelDlg.h"

#include <QApplication>

#include <cstdlib>
#include <fstream>
#include <iostream>

namespace {
// The state entry a check names: a recorder or camera by id, or "cloud".
nlohmann::json DeviceState(const nlohmann::json& state, const std::string& at) {
    if (at == "cloud")
        return state["cloud"];
    for (const char* kind : {"recorders", "cameras"})
        for (const auto& d : state[kind])
            if (d["id"] == at)
                return d;
    return nullptr;
}

// Each check: {"at": id, "ptr": JSON pointer, "eq": value} or {..., "size": n}.
void CheckState(const nlohmann::json& checks, FaultOutcome& out) {
    if (checks.empty())
        return;
    const nlohmann::json state = SimState();
    for (const auto& c : checks) {
        const std::string at = c["at"], ptr = c["ptr"];
        const nlohmann::json device = DeviceState(state, at);
        const nlohmann::json::json_pointer pointer(ptr);
        if (device.is_null() || !device.contains(pointer)) {
            out.failures.push_back("state " + at + ptr + " missing");
            continue;
        }
        const nlohmann::json& value = device.at(pointer);
        if (c.contains("eq") && value != c["eq"])
            out.failures.push_back("state " + at + ptr + " is " + value.dump() + ", wanted " +
                                   c["eq"].dump());
        if (c.contains("size") && value.size() != c["size"].get<size_t>())
            out.failures.push_back("state " + at + ptr + " holds " +
                                   std::to_string(value.size()) + ", wanted " +
                                   c["size"].dump());
    }
}
} // namespace

int main(int argc, char** argv) {
    if (argc != 3 || !std::getenv("SKARVEL_SIM_STATE")) {
        std::cerr << "usage: fault_matrix_runner ROW.json RESULT.json (through scripts/netns)\n";
        return 2;
    }
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QApplication app(argc, argv);

    std::ifstream rowFile(argv[1]);
    FaultScenario s;
    s.row = nlohmann::json::parse(rowFile, nullptr, true, true);
    s.name = s.row["name"];
    s.page = s.row["page"];
    s.expect = s.row["expect"];
    s.bound = s.row["bound"];

    FaultOutcome out;
    {
        PopupBroker::ClearAnswers();
        PopupBroker::ClearRequests();
        CSkarvelDlg window(/*writeIcon=*/false);
        window.show();
        window.StartHostNow();
        FaultStage stage{&window, window.Host()};
        RunPageDriver(s, stage, out);
        if (out.seen != s.expect)
            out.failures.push_back("expected \"" + s.expect + "\", saw \"" + out.seen + "\"");
        else if (out.seconds > s.bound)
            out.failures.push_back("seen after " + std::to_string(out.seconds) + " s");
        // The wizard's workers are stopped and joined with the window, before the state is read.
    }
    CheckState(s.row.value("state", nlohmann::json::array()), out);

    nlohmann::json result = {{"name", s.name},         {"expected", s.expect},
                             {"seen", out.seen},       {"seconds", out.seconds},
                             {"failures", out.failures}};
    std::ofstream(argv[2]) << result.dump(2) << '\n';
    for (const auto& f : out.failures)
        std::cerr << s.name << ": " << f << '\n';
    return out.failures.empty() ? 0 : 1;
}

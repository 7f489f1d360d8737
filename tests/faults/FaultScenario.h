// One row of the fault matrix as the runner sees it, and what the runner found. A row names the
// page it drives (`page`), what the person does there, what they must see (`expect`) and how
// long that may take (`bound`, seconds); the world and its faults are already in the simulator.
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

class CSkarvelDlg;
class CInterDialog;

struct FaultScenario {
    std::string name;
    std::string page;   // which driver reaches the page and acts on it
    std::string expect; // what the person sees: "page 9", "pop-up: …", "error: …", …
    double bound = 10;  // seconds from the person's action to `expect`
    nlohmann::json row; // the whole row, for the driver's own options
};

struct FaultOutcome {
    std::string seen;   // the last thing seen (the expected one when it came)
    double seconds = 0; // from the action to `seen`
    std::vector<std::string> failures;
};

// The window the drivers work in, and what they read back.
struct FaultStage {
    CSkarvelDlg* window = nullptr;
    CInterDialog* host = nullptr;
};

// Drives `s.page`, fills `out.seen` / `out.seconds`, then checks that the shown page still
// answers its buttons (a failure is added to `out.failures` when it does not).
void RunPageDriver(const FaultScenario& s, FaultStage& stage, FaultOutcome& out);

// The simulator's state file, read now.
nlohmann::json SimState();

/*
 * Builds the JSON report of a setup run from each recorder's step snapshot, decides whether the
 * run succeeded, and writes the report text as a fresh file. Each recorder is read through
 * Snapshot(), which copies its steps under the recorder's lock, so a report can be built while
 * recorders are still at work.
 */
#include "tools/skarvel-cli/ProvisionReport.h"

#include "tools/skarvel-cli/FreshFile.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

// Planned counts as success, so a dry run where nothing was refused passes. Any Pending, Running,
// Failed or NotRun step makes the result false. An empty recorder list gives true.
bool AllStepsSucceeded(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders) {
    for (const auto& r : recorders)
        for (const StepResult& step : r->Snapshot().steps)
            if (step.status != StepStatus::Done && step.status != StepStatus::Skipped &&
                step.status != StepStatus::Planned)
                return false;
    return true;
}

std::string ProvisionReportText(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders,
                                bool dryRun, int exitStatus, const std::string& runError) {
    // An ordered_json keeps keys in insertion order, so the report always lists dry_run,
    // exit_status, the optional error, then recorders.
    nlohmann::ordered_json report;
    report["dry_run"] = dryRun;
    report["exit_status"] = exitStatus;
    if (!runError.empty())
        report["error"] = runError;
    // The array is set up front so that a run with no recorder still writes "recorders": [] and
    // not null.
    report["recorders"] = nlohmann::ordered_json::array();
    for (const auto& r : recorders) {
        nlohmann::ordered_json one;
        one["address"] = r->Address();
        one["mac"] = r->Mac();
        one["steps"] = nlohmann::ordered_json::object();
        const RecorderSnapshot s = r->Snapshot();
        // Each step is keyed by its StepName, so step 1 becomes "time_zone". The "why" key is left
        // out when the reason is empty.
        for (int step = 0; step < kStepCount; ++step) {
            const StepResult& result = s.steps[static_cast<size_t>(step)];
            nlohmann::ordered_json entry;
            entry["status"] = StepStatusName(result.status);
            if (!result.why.empty())
                entry["why"] = result.why;
            one["steps"][StepName(step)] = entry;
        }
        report["recorders"].push_back(one);
    }
    // Device text need not be UTF-8: replace what is not, rather than fail the report.
    return report.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteReportFile(const std::string& path, const std::string& text, std::string& error) {
    return WriteFreshFile(path, text, error);
}

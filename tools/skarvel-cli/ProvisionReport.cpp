#include "tools/skarvel-cli/ProvisionReport.h"

#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

bool AllStepsSucceeded(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders) {
    for (const auto& r : recorders)
        for (const StepResult& step : r->Snapshot().steps)
            if (step.status != StepStatus::Done && step.status != StepStatus::Skipped &&
                step.status != StepStatus::Planned)
                return false;
    return true;
}

std::string ProvisionReportText(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders,
                                bool dryRun, int exitStatus) {
    nlohmann::ordered_json report;
    report["dry_run"] = dryRun;
    report["exit_status"] = exitStatus;
    report["recorders"] = nlohmann::ordered_json::array();
    for (const auto& r : recorders) {
        nlohmann::ordered_json one;
        one["address"] = r->Address();
        one["mac"] = r->Mac();
        one["steps"] = nlohmann::ordered_json::object();
        const RecorderSnapshot s = r->Snapshot();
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
    const std::string temporary = path + ".tmp";
    const int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW,
                        0600);
    if (fd < 0) {
        error = temporary + ": " + std::strerror(errno);
        return false;
    }
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = write(fd, text.data() + written, text.size() - written);
        if (n <= 0) {
            error = temporary + ": " + std::strerror(errno);
            close(fd);
            unlink(temporary.c_str());
            return false;
        }
        written += static_cast<size_t>(n);
    }
    if (fsync(fd) != 0 || close(fd) != 0 || std::rename(temporary.c_str(), path.c_str()) != 0) {
        error = path + ": " + std::strerror(errno);
        unlink(temporary.c_str());
        return false;
    }
    return true;
}

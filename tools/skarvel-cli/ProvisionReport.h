// The JSON report of a `skarvel-cli setup` run: per recorder, per step, its status and why.
#pragma once

#include "tools/skarvel-cli/RecorderProvisioning.h"

#include <memory>
#include <string>
#include <vector>

// True when every step of every recorder is done, skipped, or (dry run) would be done.
bool AllStepsSucceeded(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders);

// The report's text (JSON, UTF-8; device text as it came, JSON-escaped). `runError`, when not
// empty, says why the run ended before any recorder was set up (the search failed, nobody
// answered): the report is written in that case too, so an older one never outlives a run.
std::string ProvisionReportText(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders,
                                bool dryRun, int exitStatus, const std::string& runError = {});

// Writes `text` to `path` as a fresh file (FreshFile.h); false with `error`.
bool WriteReportFile(const std::string& path, const std::string& text, std::string& error);

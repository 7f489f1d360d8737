/*
 * Draws the RecorderProvisioning snapshots in one of three styles. Terminal redraws a block of
 * height_ lines in place with ANSI cursor moves. Plain and JsonLines print one line per step
 * whenever that step reaches a new settled status, tracked per recorder in reported_. Drawing
 * picks between one line per recorder and, when the recorders fill the screen, the recorders at
 * work followed by a totals line.
 */
#include "tools/skarvel-cli/ProgressBoard.h"

#include "core/codec/TerminalEscape.h"

#include <nlohmann/json.hpp>

namespace {
// The mark a finished or running step shows on the terminal line.
std::string Mark(const StepResult& r) {
    switch (r.status) {
    case StepStatus::Pending:
        return ".";
    case StepStatus::Running:
        return "~";
    case StepStatus::Done:
        return "ok";
    case StepStatus::Skipped:
        return "=";
    case StepStatus::Planned:
        return "+";
    case StepStatus::Failed:
        return "FAIL";
    case StepStatus::NotRun:
        return "-";
    }
    // Reached only for a value outside the listed statuses.
    return "?";
}

constexpr size_t kDetailWidth = 60; // keeps a line on one row of a normal terminal
} // namespace

// For example, 24 rows and 30 recorders give 23 lines, leaving a row for the cursor. 24 rows and
// 10 recorders, or rows 0 when no size is known, give one line per recorder. reported_ starts at
// Pending, so the first Update prints every step already settled.
ProgressBoard::ProgressBoard(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders,
                             std::FILE* out, Style style, size_t rows)
    : recorders_(recorders), out_(out), style_(style),
      height_(rows > 2 && recorders.size() >= rows ? rows - 1 : recorders.size()),
      reported_(recorders.size()) {
    for (auto& r : reported_)
        r.fill(StepStatus::Pending);
}

std::string ProgressBoard::Line(const RecorderProvisioning& r, const RecorderSnapshot& s) const {
    char head[64];
    // The address is padded to 15 columns so that the MACs line up; snprintf cuts anything past 63
    // characters.
    std::snprintf(head, sizeof head, "%-15s %s ", r.Address().c_str(), r.Mac().c_str());
    std::string line = head;
    std::string detail;
    for (int step = 0; step < kStepCount; ++step) {
        const StepResult& result = s.steps[static_cast<size_t>(step)];
        line += std::string(" ") + StepName(step) + ":" + Mark(result);
        // The first failed step's reason is kept, but a running format's percent or the live
        // detail replaces it.
        if (result.status == StepStatus::Failed && detail.empty())
            detail = result.why;
    }
    if (s.formatPercent >= 0)
        detail = "format " + std::to_string(s.formatPercent) + "%";
    else if (!s.detail.empty())
        detail = s.detail;
    std::string shown = EscapeForTerminal(detail);
    // For example, a 75-character detail becomes its first 57 characters plus "...", 60 in all.
    if (shown.size() > kDetailWidth)
        shown = shown.substr(0, kDetailWidth - 3) + "...";
    if (!shown.empty())
        line += "  " + shown;
    return line;
}

std::vector<std::string> ProgressBoard::Drawing() const {
    std::vector<std::string> lines;
    // A height equal to the recorder count means every recorder gets its own line.
    if (height_ == recorders_.size()) {
        for (const auto& r : recorders_)
            lines.push_back(Line(*r, r->Snapshot()));
        return lines;
    }
    // Too many for the screen: those at work, then the totals on the last line.
    size_t finished = 0, failed = 0, waiting = 0;
    for (const auto& r : recorders_) {
        const RecorderSnapshot s = r->Snapshot();
        // A recorder is finished when no step is Pending or Running, and counts as failed when any
        // step is Failed or NotRun. It is waiting while every step is still Pending, and at work
        // otherwise.
        bool started = false, open = false, bad = false;
        for (const StepResult& step : s.steps) {
            started |= step.status != StepStatus::Pending;
            open |= step.status == StepStatus::Pending || step.status == StepStatus::Running;
            bad |= step.status == StepStatus::Failed || step.status == StepStatus::NotRun;
        }
        if (!open) {
            ++finished;
            failed += bad ? 1 : 0;
        } else if (!started) {
            ++waiting;
        } else if (lines.size() + 1 < height_) {
            lines.push_back(Line(*r, s));
        }
    }
    const size_t working = recorders_.size() - finished - waiting;
    char totals[160];
    std::snprintf(totals, sizeof totals,
                  "%zu recorder(s): %zu finished (%zu with a failed step), %zu at work%s, "
                  "%zu waiting",
                  recorders_.size(), finished, failed, working,
                  working > lines.size() ? " (not all shown)" : "", waiting);
    // Pads with empty lines to height_ - 1, so that every drawing has exactly height_ lines, the
    // count Update moves the cursor back over.
    lines.resize(height_ - 1);
    lines.push_back(totals);
    return lines;
}

void ProgressBoard::Update() {
    if (style_ == Style::Terminal) {
        // Back to the first line, then every line cleared and written again.
        if (drawn_ && height_ > 0)
            std::fprintf(out_, "\r\x1b[%zuA", height_);
        for (const std::string& line : Drawing())
            std::fprintf(out_, "\r\x1b[2K%s\n", line.c_str());
        drawn_ = true;
        std::fflush(out_);
        return;
    }
    for (size_t i = 0; i < recorders_.size(); ++i) {
        const RecorderSnapshot s = recorders_[i]->Snapshot();
        for (int step = 0; step < kStepCount; ++step) {
            const StepResult& result = s.steps[static_cast<size_t>(step)];
            StepStatus& printed = reported_[i][static_cast<size_t>(step)];
            // Only settled, changed statuses are printed, so each step appears once per new
            // outcome however often Update runs.
            if (result.status == printed || result.status == StepStatus::Pending ||
                result.status == StepStatus::Running)
                continue;
            printed = result.status;
            if (style_ == Style::JsonLines) {
                // ordered_json keeps the keys in the order they are set here.
                nlohmann::ordered_json line;
                line["address"] = recorders_[i]->Address();
                line["mac"] = recorders_[i]->Mac();
                line["step"] = StepName(step);
                line["status"] = StepStatusName(result.status);
                line["why"] = result.why;
                // Device text need not be UTF-8; one odd byte must not end the stream.
                std::fprintf(out_, "%s\n",
                             line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
                                 .c_str());
                continue;
            }
            std::fprintf(out_, "%s %s: %s%s%s\n", recorders_[i]->Address().c_str(),
                         StepName(step), StepStatusName(result.status),
                         result.why.empty() ? "" : ": ", EscapeForTerminal(result.why).c_str());
        }
    }
    std::fflush(out_);
}

// A last Update, so that the final state of every step is on screen or in the stream.
void ProgressBoard::Close() { Update(); }

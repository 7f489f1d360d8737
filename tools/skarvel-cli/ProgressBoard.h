// What `skarvel-cli setup` shows while recorders are set up: on a terminal one line per recorder,
// redrawn in place; otherwise a plain line each time a step of a recorder ends, or (for engines
// and dashboards) one JSON object per line. Device text is escaped before it is printed.
#pragma once

#include "tools/skarvel-cli/RecorderProvisioning.h"

#include <cstdio>
#include <memory>
#include <vector>

class ProgressBoard {
public:
    enum class Style { Terminal, Plain, JsonLines };

    // `rows`: the terminal's height; a site taller than it is drawn as the recorders still at
    // work and one line of totals, so the redraw never runs past the top of the screen.
    ProgressBoard(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders,
                  std::FILE* out, Style style, size_t rows = 0);

    // Called from the main thread only, as often as it likes.
    void Update();
    // The last drawing, then the closing line feed on a terminal.
    void Close();

private:
    std::string Line(const RecorderProvisioning& r, const RecorderSnapshot& s) const;
    // The lines of one drawing on the terminal, always `height_` of them.
    std::vector<std::string> Drawing() const;

    const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders_;
    std::FILE* out_;
    Style style_;
    size_t height_; // lines per drawing
    bool drawn_ = false;
    std::vector<std::array<StepStatus, kStepCount>> reported_; // line modes: what was printed
};

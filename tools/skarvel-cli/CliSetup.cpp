// setup: a plan file applied to every recorder it names, several at once, each through the same
// sequences the wizard's pages run.
#include "core/codec/TerminalEscape.h"
#include "core/discovery/DeviceSearch.h"
#include "core/setup/ProvisionPlan.h"
#include "core/setup/RecorderListing.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/Interruption.h"
#include "tools/skarvel-cli/ProgressBoard.h"
#include "tools/skarvel-cli/ProvisionReport.h"
#include "tools/skarvel-cli/RecorderProvisioning.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {
// After Ctrl+C: what each recorder still does by itself. A format cannot be called back; any
// other step's last command may still land.
void TellWhatGoesOn(const std::vector<std::unique_ptr<RecorderProvisioning>>& recorders) {
    // Only recorders with a current detail are listed; one with an empty detail is doing nothing
    // worth telling.
    std::printf("interrupted: stopping; what the recorders were doing:\n");
    for (const auto& r : recorders) {
        const RecorderSnapshot s = r->Snapshot();
        if (s.detail.empty())
            continue;
        const std::string who = EscapeForTerminal(r->Address().empty() ? r->Mac() : r->Address());
        // A non-negative formatPercent marks a format under way, which carries on on the recorder
        // after the tool stops; every other detail gets the milder wording.
        if (s.formatPercent >= 0)
            std::printf("  %s goes on %s by itself (at %d %%); the drives are not usable until "
                        "it ends, and a new run follows it instead of formatting again\n",
                        who.c_str(), EscapeForTerminal(s.detail).c_str(), s.formatPercent);
        else
            std::printf("  %s was %s; the recorder may still finish its last command\n",
                        who.c_str(), EscapeForTerminal(s.detail).c_str());
    }
    std::fflush(stdout);
}

// The process exit codes: kUsage for bad arguments or a plan that does not load, kSomeFailed for
// any failed step, search or report.
constexpr int kAllDone = 0, kSomeFailed = 1, kUsage = 2;
// The upper bound both for --parallel and for the probing threads in ReachRecorders.
constexpr int kMaxParallel = 128; // a large site at once: each worker is four threads, mostly waiting

struct SetupArgs {
    std::string plan, report;
    bool dryRun = false;
    bool jsonLines = false; // standard output carries only the step objects
    int parallel = 4;
};

// argv holds only the setup command's own words, read from index 0. A value option given last,
// without its value, falls through to "unknown argument", and so does a second plain word once the
// plan is set.
bool ParseArgs(int argc, char** argv, SetupArgs& out) {
    for (int i = 0; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (!std::strcmp(argv[i], "--dry-run")) {
            out.dryRun = true;
        } else if (!std::strcmp(argv[i], "--json-lines")) {
            out.jsonLines = true;
        } else if (!std::strcmp(argv[i], "--parallel") && hasValue) {
            char* end = nullptr;
            const long n = std::strtol(argv[++i], &end, 10);
            // Each of these is refused: empty text (no digits, so n is 0), trailing text such as
            // "8x", and anything outside 1 to kMaxParallel.
            if (*end || n < 1 || n > kMaxParallel) {
                std::fprintf(stderr, "skarvel-cli setup: --parallel wants 1 to %d\n",
                             kMaxParallel);
                return false;
            }
            out.parallel = static_cast<int>(n);
        } else if (!std::strcmp(argv[i], "--report") && hasValue) {
            out.report = argv[++i];
        } else if (argv[i][0] != '-' && out.plan.empty()) {
            out.plan = argv[i];
        } else {
            std::fprintf(stderr, "skarvel-cli setup: unknown argument %s\n",
                         EscapeForTerminal(argv[i]).c_str());
            return false;
        }
    }
    if (out.plan.empty()) {
        std::fprintf(stderr, "usage: skarvel-cli setup PLAN [--dry-run] [--parallel N] "
                             "[--report FILE] [--json-lines]\n");
        return false;
    }
    return true;
}

// Gives 0 when standard output is not a terminal or the size cannot be read; ProgressBoard then
// treats every recorder as fitting.
size_t TerminalRows() {
    winsize size{};
    return ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 ? size.ws_row : 0;
}

// The bytes are passed through unsigned char because tolower on a negative char value is
// undefined.
std::string Lower(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The recorders the plan chooses, in the search's order; those it names that the search did not
// find come last, abandoned, and so are those nothing may be sent to (RecorderRow::unusable).
std::vector<std::unique_ptr<RecorderProvisioning>>
ChooseRecorders(const ProvisionPlan& plan, const CDeviceSearch& search, bool dryRun) {
    // seen holds lowered MAC and address pairs, to drop duplicates. found holds every MAC and
    // address that was chosen, so that the plan's entries can be checked against it afterwards.
    std::vector<std::unique_ptr<RecorderProvisioning>> chosen;
    std::set<std::string> seen, found;
    const std::vector<RecorderRow> rows = ListRecorders(search);
    for (const RecorderRow& row : rows) {
        const std::string mac = Lower(row.mac);
        // The same recorder through a second adapter is set up once.
        if (!seen.insert(mac + " " + row.address).second)
            continue;
        const bool wanted =
            plan.allRecorders ||
            std::find(plan.macs.begin(), plan.macs.end(), mac) != plan.macs.end() ||
            std::find(plan.addresses.begin(), plan.addresses.end(), row.address) !=
                plan.addresses.end();
        if (!wanted)
            continue;
        // Both keys are recorded, so a recorder the plan names by MAC and also by address is not
        // reported missing under either.
        found.insert(mac);
        found.insert(row.address);
        chosen.push_back(
            std::make_unique<RecorderProvisioning>(plan, row.address, row.mac, search, dryRun));
        if (!row.unusable.empty())
            chosen.back()->Abandon(row.unusable, "the recorder was not set up");
    }
    // The key looked up is the address when one is given, otherwise the MAC. For example, a
    // planned MAC with no match adds a recorder with an empty address, abandoned at once.
    auto missing = [&](const std::string& address, const std::string& mac) {
        if (found.count(address.empty() ? mac : address))
            return;
        chosen.push_back(std::make_unique<RecorderProvisioning>(plan, address, mac, search, dryRun));
        chosen.back()->Abandon("no KVR-880X with this " +
                               std::string(address.empty() ? "MAC" : "address") +
                               " answered the search");
    };
    for (const std::string& mac : plan.macs)
        missing({}, mac);
    for (const std::string& address : plan.addresses)
        missing(address, {});
    return chosen;
}

// Probes every chosen recorder, up to kMaxParallel side by side, and abandons those that do
// not answer: the run then costs about one reply time-out per batch for them.
void ReachRecorders(std::vector<std::unique_ptr<RecorderProvisioning>>& recorders) {
    // Threads claim recorders through this shared index, so each recorder is probed exactly once
    // whatever the thread count.
    std::atomic<size_t> next{0};
    // For example, 3 recorders start 3 threads, and 500 recorders start 128.
    const size_t threads = std::min<size_t>(kMaxParallel, recorders.size());
    std::vector<std::jthread> pool;
    for (size_t t = 0; t < threads; ++t)
        pool.emplace_back([&](std::stop_token stop) {
            for (size_t i; (i = next.fetch_add(1)) < recorders.size() && !stop.stop_requested();)
                recorders[i]->Reach(stop);
        });
    for (std::jthread& t : pool)
        t.join(); // before the pool's end, which would ask them to stop
}
} // namespace

int CliSetup(int argc, char** argv) {
    SetupArgs args;
    if (!ParseArgs(argc, argv, args))
        return kUsage;
    std::vector<std::unique_ptr<RecorderProvisioning>> recorders;
    // Every run ends here, with its report, whatever stopped it.
    auto finish = [&](int status, const std::string& runError) {
        if (args.report.empty())
            return status;
        std::string error;
        if (!WriteReportFile(args.report,
                             ProvisionReportText(recorders, args.dryRun, status, runError),
                             error)) {
            std::fprintf(stderr, "skarvel-cli setup: the report was not written: %s\n",
                         EscapeForTerminal(error).c_str());
            return kSomeFailed;
        }
        return status;
    };
    const PlanParse parsed = LoadProvisionPlan(args.plan, ProcessSecretSources());
    if (!parsed.plan) {
        std::fprintf(stderr, "skarvel-cli setup: %s\n", EscapeForTerminal(parsed.error).c_str());
        return finish(kUsage, parsed.error);
    }
    const ProvisionPlan& plan = *parsed.plan;
    // With --json-lines a reader parses standard output line by line: people's lines go aside.
    std::FILE* const say = args.jsonLines ? stderr : stdout;
    const auto started = std::chrono::steady_clock::now();

    std::fprintf(say, "searching for recorders (6 s)%s\n",
                 args.dryRun ? "; dry run: nothing changes" : "");
    std::fflush(say);
    CDeviceSearch search;
    // A search that cannot be sent or does not end stops the run before any recorder is chosen;
    // the report still records why.
    if (RunRecorderSearch(search, {}) != SearchOutcome::Done) {
        std::fprintf(stderr, "skarvel-cli setup: the search could not be sent or did not end\n");
        return finish(kSomeFailed, "the search could not be sent or did not end");
    }
    recorders = ChooseRecorders(plan, search, args.dryRun);
    if (recorders.empty()) {
        std::fprintf(say, "no recorder the plan names answered the search\n");
        return finish(kSomeFailed, "no recorder the plan names answered the search");
    }
    // Probing comes first, so recorders that do not answer are abandoned before any worker calls
    // Run on them.
    ReachRecorders(recorders);
    // For example, --parallel 4 with 2 recorders starts 2 workers.
    const int workers = std::min<int>(args.parallel, static_cast<int>(recorders.size()));
    std::fprintf(say, "%zu recorder(s), %d at a time\n", recorders.size(), workers);

    // Each worker takes the next recorder not yet started; a recorder belongs to one worker.
    std::atomic<size_t> next{0};
    // Counts the workers still in their loop. The release decrement pairs with the acquire load in
    // the watch loop below, so the loop ends only after every worker has left Run.
    std::atomic<int> running{workers};
    // --json-lines wins over a terminal; a terminal gets the redrawn board, and anything else gets
    // plain step lines.
    ProgressBoard board(recorders, stdout,
                        args.jsonLines                    ? ProgressBoard::Style::JsonLines
                        : isatty(STDOUT_FILENO) == 1      ? ProgressBoard::Style::Terminal
                                                          : ProgressBoard::Style::Plain,
                        TerminalRows());
    {
        // The pool lives in this scope so that its jthreads are joined at the brace, before the
        // board is closed and the results are read.
        std::vector<std::jthread> pool;
        for (int w = 0; w < workers; ++w)
            pool.emplace_back([&](std::stop_token stop) {
                for (size_t i; (i = next.fetch_add(1)) < recorders.size() &&
                               !stop.stop_requested();)
                    recorders[i]->Run(stop);
                running.fetch_sub(1, std::memory_order_release);
            });
        // Installed after the workers start. From then on the first SIGINT or SIGTERM only sets
        // the flag polled below.
        WatchForInterrupt();
        bool told = false;
        while (running.load(std::memory_order_acquire) > 0) {
            // This is done once: the board gets its last drawing, the recorders' ongoing work is
            // listed, and every worker is asked to stop. A worker stops claiming recorders, and
            // each Run sees the stop through its token.
            if (Interrupted() && !told) {
                told = true;
                board.Close();
                TellWhatGoesOn(recorders);
                for (std::jthread& t : pool)
                    t.request_stop();
            }
            // After an interrupt the board is no longer redrawn, so the listing printed above
            // stays on screen.
            if (!told)
                board.Update();
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
    } // joined here
    // After an interrupt the board has already been closed in the loop, so it is not closed a
    // second time.
    if (!Interrupted())
        board.Close();

    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    const int status = AllStepsSucceeded(recorders) ? kAllDone : kSomeFailed;
    // Counts recorders with at least one step in Failed state; the other states do not count here.
    // The printed "as planned" figure is the total minus this count.
    int failing = 0;
    for (const auto& r : recorders) {
        const RecorderSnapshot s = r->Snapshot();
        bool any = false;
        for (int step = 0; step < kStepCount; ++step) {
            const StepResult& result = s.steps[static_cast<size_t>(step)];
            if (result.status != StepStatus::Failed)
                continue;
            any = true;
            std::fprintf(say, "%s %s failed: %s\n", EscapeForTerminal(r->Address().empty() ? r->Mac()
                                                                : r->Address()).c_str(),
                        StepName(step), EscapeForTerminal(result.why).c_str());
        }
        failing += any ? 1 : 0;
    }
    std::fprintf(say, "%zu recorder(s) in %.1f s: %zu as planned, %d with a failed step%s\n",
                recorders.size(), seconds, recorders.size() - static_cast<size_t>(failing),
                failing, args.dryRun ? " (dry run)" : "");
    // A completed run passes an empty run error, so the report holds only the recorders' own step
    // results.
    return finish(status, {});
}

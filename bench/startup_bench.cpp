// Start-up to the first painted frame, for several programs side by side in one run: each run
// spawns the program with SKARVEL_REPORT_FIRST_FRAME and SKARVEL_QUIT_AFTER_FIRST_FRAME=1 and
// takes the time from just before the spawn to the clock value the program wrote at its first
// frame. Programs take turns, so all see the same machine load. Also the peak resident set of
// each run (wait4), which is the floor's memory figure.
//
//   skarvel_bench_startup [--runs N] NAME=PROGRAM [NAME=PROGRAM...]
//
// Prints per program: "startup NAME median_ms MIN_ms MAX_ms rss_kib cpu_ms", one line each,
// where rss is the median peak resident set and cpu the median user + system time of a run. The display is whatever the environment says
// (QT_QPA_PLATFORM, DISPLAY). A run that writes no report within 10 s fails the whole bench.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
long long MonotonicNs() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

template <typename T> T Median(std::vector<T> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? T{} : v[v.size() / 2];
}

struct Program {
    std::string name, path;
    std::vector<double> ms;
    std::vector<long> rssKib;
    std::vector<double> cpuMs; // user + system time of the whole run
};

// One start of `p`: false when it failed or wrote no report.
bool RunOnce(Program& p, const std::string& reportFile) {
    ::unlink(reportFile.c_str());
    ::setenv("SKARVEL_REPORT_FIRST_FRAME", reportFile.c_str(), 1);
    ::setenv("SKARVEL_QUIT_AFTER_FIRST_FRAME", "1", 1);
    char* argv[] = {p.path.data(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const long long start = MonotonicNs();
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, p.path.c_str(), &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) {
        std::fprintf(stderr, "%s: cannot start %s\n", p.name.c_str(), p.path.c_str());
        return false;
    }
    int status = 0;
    rusage usage{};
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    pid_t done = 0;
    while ((done = wait4(pid, &status, WNOHANG, &usage)) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            wait4(pid, &status, 0, &usage);
            std::fprintf(stderr, "%s: no first frame within 10 s\n", p.name.c_str());
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    long long paintedNs = 0;
    long reportedRss = 0;
    std::ifstream in(reportFile);
    if (!(in >> paintedNs >> reportedRss) || paintedNs < start) {
        std::fprintf(stderr, "%s: no report written (exit status %d)\n", p.name.c_str(), status);
        return false;
    }
    p.ms.push_back((paintedNs - start) / 1e6);
    p.rssKib.push_back(std::max(usage.ru_maxrss, reportedRss));
    p.cpuMs.push_back((usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                      (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3);
    return true;
}
} // namespace

int main(int argc, char** argv) {
    int runs = 7;
    std::vector<Program> programs;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--runs" && i + 1 < argc) {
            runs = std::max(1, std::atoi(argv[++i]));
            continue;
        }
        const auto eq = a.find('=');
        if (eq == std::string::npos || eq == 0 || eq + 1 == a.size()) {
            std::fprintf(stderr, "usage: %s [--runs N] NAME=PROGRAM [NAME=PROGRAM...]\n",
                         argv[0]);
            return 2;
        }
        programs.push_back({a.substr(0, eq), a.substr(eq + 1), {}, {}, {}});
    }
    if (programs.empty()) {
        std::fprintf(stderr, "usage: %s [--runs N] NAME=PROGRAM [NAME=PROGRAM...]\n", argv[0]);
        return 2;
    }
    char dir[] = "/tmp/skarvel-startup-XXXXXX";
    if (!mkdtemp(dir))
        return 1;
    const std::string report = std::string(dir) + "/first-frame";
    // One start each first, unmeasured, so the files are in the page cache for every program.
    bool ok = true;
    for (Program& p : programs) {
        ok = ok && RunOnce(p, report);
        p.ms.clear();
        p.rssKib.clear();
        p.cpuMs.clear();
    }
    for (int r = 0; ok && r < runs; ++r)
        for (Program& p : programs)
            ok = ok && RunOnce(p, report);
    ::unlink(report.c_str());
    ::rmdir(dir);
    if (!ok)
        return 1;
    for (const Program& p : programs)
        std::printf("startup %s %.1f %.1f %.1f %ld %.1f\n", p.name.c_str(), Median(p.ms),
                    *std::min_element(p.ms.begin(), p.ms.end()),
                    *std::max_element(p.ms.begin(), p.ms.end()), Median(p.rssKib),
                    Median(p.cpuMs));
    return 0;
}

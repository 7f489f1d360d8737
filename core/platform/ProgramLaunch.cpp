#include "core/platform/ProgramLaunch.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

bool Executable(const std::string& path) {
    return !path.empty() && ::access(path.c_str(), X_OK) == 0;
}

// Everything the spawn needs, made before any fork: after a fork in a threaded process only
// async-signal-safe calls are allowed, so no allocation happens there.
struct SpawnPlan {
    std::string path;
    std::vector<std::string> args;
    std::vector<char*> argv;
    posix_spawn_file_actions_t actions{};
    bool ready = false;

    explicit SpawnPlan(const std::vector<std::string>& command) {
        if (command.empty())
            return;
        path = FindProgram(command[0]);
        if (path.empty())
            return;
        args = command;
        for (auto& a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        // A browser that outlives us must not hold our error output (a terminal, a test's pipe).
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        ready = true;
    }
    ~SpawnPlan() {
        if (ready)
            posix_spawn_file_actions_destroy(&actions);
    }
    SpawnPlan(const SpawnPlan&) = delete;
    SpawnPlan& operator=(const SpawnPlan&) = delete;

    pid_t Spawn() {
        pid_t pid = -1;
        if (posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ) != 0)
            return -1;
        return pid;
    }
};

void SleepMs(long ms) {
    timespec ts{ms / 1000, (ms % 1000) * 1000000L};
    while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
    }
}

// Polls `pid` until it ends or `bound` passes; true with its wait status when it ended.
bool WaitBounded(pid_t pid, std::chrono::milliseconds bound, int& status) {
    const auto end = Clock::now() + bound;
    for (;;) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if (r < 0 && errno != EINTR)
            return false;
        if (Clock::now() >= end)
            return false;
        SleepMs(20);
    }
}

// The same without clocks that might allocate: used in the forked intermediate process.
bool WaitBoundedInChild(pid_t pid, long boundMs, int& status) {
    for (long waited = 0;; waited += 20) {
        const pid_t r = ::waitpid(pid, &status, WNOHANG);
        if (r == pid)
            return true;
        if ((r < 0 && errno != EINTR) || waited >= boundMs)
            return false;
        SleepMs(20);
    }
}
} // namespace

std::string FindProgram(const std::string& program) {
    if (program.empty())
        return {};
    if (program.find('/') != std::string::npos)
        return Executable(program) ? program : std::string();
    const char* pathEnv = std::getenv("PATH");
    const std::string path = pathEnv && *pathEnv ? pathEnv : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= path.size()) {
        const size_t end = std::min(path.find(':', start), path.size());
        const std::string dir = end > start ? path.substr(start, end - start) : ".";
        const std::string candidate = dir + "/" + program;
        if (Executable(candidate))
            return candidate;
        start = end + 1;
    }
    return {};
}

int RunAndWait(const std::vector<std::string>& argv, std::chrono::milliseconds bound) {
    SpawnPlan plan(argv);
    if (!plan.ready)
        return -1;
    const pid_t pid = plan.Spawn();
    if (pid < 0)
        return -1;
    int status = 0;
    if (!WaitBounded(pid, bound, status)) {
        ::kill(pid, SIGKILL);
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
        return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

LaunchOutcome LaunchWatched(const std::vector<std::string>& argv, std::chrono::milliseconds watch) {
    SpawnPlan plan(argv);
    if (!plan.ready)
        return LaunchOutcome::NotFound;
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return LaunchOutcome::NotFound;
    const long watchMs = static_cast<long>(watch.count());
    const pid_t middle = ::fork();
    if (middle < 0) {
        ::close(report[0]);
        ::close(report[1]);
        return LaunchOutcome::NotFound;
    }
    if (middle == 0) {
        // The intermediate process: start the program, watch it, tell the outcome in one byte,
        // and end. A program still running is then adopted by init (or the session's reaper).
        ::close(report[0]);
        char outcome = 'N';
        const pid_t pid = plan.Spawn();
        if (pid >= 0) {
            int status = 0;
            if (!WaitBoundedInChild(pid, watchMs, status))
                outcome = 'R';
            else
                outcome = (WIFEXITED(status) && WEXITSTATUS(status) == 0) ? 'F' : 'X';
            // A shell opener that could not exec its program ends with 127.
            if (outcome == 'X' && WIFEXITED(status) && WEXITSTATUS(status) == 127)
                outcome = 'N';
        }
        while (::write(report[1], &outcome, 1) < 0 && errno == EINTR) {
        }
        ::_exit(0);
    }
    ::close(report[1]);
    char outcome = 'N';
    pollfd pfd{report[0], POLLIN, 0};
    const int limit = static_cast<int>(watchMs) + 2000;
    if (::poll(&pfd, 1, limit) > 0 && ::read(report[0], &outcome, 1) != 1)
        outcome = 'N';
    ::close(report[0]);
    int status = 0;
    if (!WaitBounded(middle, std::chrono::milliseconds(1000), status)) {
        ::kill(middle, SIGKILL);
        while (::waitpid(middle, &status, 0) < 0 && errno == EINTR) {
        }
    }
    switch (outcome) {
    case 'R': return LaunchOutcome::Running;
    case 'F': return LaunchOutcome::Finished;
    case 'X': return LaunchOutcome::Failed;
    default: return LaunchOutcome::NotFound;
    }
}

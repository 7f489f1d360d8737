/*
 * Keeps a lock-free count of SIGINT and SIGTERM arrivals. The handler only increments it and calls
 * _exit(130) on every arrival after the first; Interrupted reads the count from the work loops.
 */
#include "Interruption.h"

#include <atomic>
#include <csignal>
#include <unistd.h>

namespace {
std::atomic<int> g_interrupts{0};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

void OnInterrupt(int) {
    if (g_interrupts.fetch_add(1) > 0)
        _exit(130); // asked twice: the person wants out now
}
} // namespace

void WatchForInterrupt() {
    struct sigaction sa {};
    sa.sa_handler = OnInterrupt;
    sigemptyset(&sa.sa_mask);
    sigaction(SIGINT, &sa, nullptr);
    sigaction(SIGTERM, &sa, nullptr);
}

bool Interrupted() { return g_interrupts.load() > 0; }

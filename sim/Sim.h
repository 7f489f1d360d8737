// The running simulator's shared state: the scenario's world, one lock over it, the request
// log, the state file and the stop signal. Protocol handlers lock mutex() while they read or
// change the world and call changedLocked() after a change, so the state file is current
// before the reply leaves.
#pragma once

#include "Scenario.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

namespace sim {

struct LogEntry {
    long long ms = 0;
    std::string device, via, request, target, auth, outcome, fault;
    std::string agent; // HTTP User-Agent
    std::string notes; // where the request strays from the wizard's form
};

class Sim {
public:
    Sim(std::unique_ptr<Scenario> world, std::string stateFile, bool verbose);

    Scenario& world() { return *world_; }
    std::mutex& mutex() { return mu_; }

    // Appends to the bounded request log and rewrites the state file (log() takes the lock,
    // logLocked() expects it held).
    void log(LogEntry e);
    void logLocked(LogEntry e, bool writeState = true);
    // Writes the state file (atomically, by rename) when one was asked for.
    void changedLocked();
    void writeState();
    nlohmann::json stateJsonLocked() const;

    long long elapsedMs() const;
    // Sleeps up to ms, returning early (true) when the simulator is stopping.
    bool sleepUnlessStopping(long long ms);
    void requestStop();
    bool stopping() const { return stopping_.load(); }
    bool verbose() const { return verbose_; }

private:
    std::unique_ptr<Scenario> world_;
    std::string stateFile_;
    bool verbose_;
    std::mutex mu_;
    std::deque<LogEntry> logEntries_;
    std::map<std::string, std::map<std::string, int>> counts_;
    std::chrono::steady_clock::time_point start_;
    std::atomic<bool> stopping_{false};
    std::mutex stopMu_;
    std::condition_variable stopCv_;
};

// Progress (0..100) of a recorder's current or last format at this moment.
int formatProgress(const Recorder& r);

} // namespace sim

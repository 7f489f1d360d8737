/*
 * Keeps the simulator's shared record of what happened. Every request passes through logLocked,
 * which stamps it, prints it when verbose, counts it per device and request, and appends it to a
 * log capped at kMaxLog entries. Unless the entry is junk or the scenario writes state on signal
 * only, logLocked then calls changedLocked. changedLocked turns the world, the counts and the log
 * into JSON through stateJsonLocked and replaces the state file by rename. Each *Locked method
 * expects mu_ to be held already; log and writeState take it themselves. A separate mutex and
 * condition variable carry the stop signal, so sleepers never need the world's lock.
 */
#include "Sim.h"

#include "TimeZones.h"

#include <cstdio>
#include <fstream>
#include <iostream>

namespace sim {

using nlohmann::json;

namespace {
// Cap on the request log kept for the state file; when a 401st entry arrives the oldest is
// dropped, so the file shows at most the latest 400.
constexpr size_t kMaxLog = 400;

// Fields common to recorders and cameras, including the current password and its change count, so
// the state file shows what a UDP or HTTP request changed.
json deviceJson(const Device& d) {
    return {{"id", d.id},
            {"kind", d.kind},
            {"model", d.model},
            {"address", d.addressText},
            {"mac", macText(d.mac)},
            {"http_port", d.httpPort},
            {"https_port", d.httpsPort},
            {"user", d.user},
            {"password", d.password},
            {"password_changes", d.passwordChanges},
            {"auth", authModeName(d.auth)},
            {"digest_algorithms", d.digestAlgorithms},
            {"certificate", d.certificate},
            {"faults", d.faults.toJson()}};
}
} // namespace

// Worked example with durationMs 3000: 1500 ms after start gives 50; 10 ms gives 0, raised to 1;
// 2995 ms gives 99. A job still marked active reports 1 to 99 until its duration has passed and
// 100 after that. A recorder that never formatted reports 0.
int formatProgress(const Recorder& r) {
    if (!r.job.active && !r.job.done)
        return 0;
    if (r.job.done)
        return 100;
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                  std::chrono::steady_clock::now() - r.job.start)
                  .count();
    // A zero or negative duration counts as finished at once, which also keeps the division below
    // from dividing by zero.
    if (r.job.durationMs <= 0 || ms >= r.job.durationMs)
        return 100;
    int p = int(ms * 100 / r.job.durationMs);
    return p < 1 ? 1 : (p > 99 ? 99 : p);
}

Sim::Sim(std::unique_ptr<Scenario> world, std::string stateFile, bool verbose)
    : world_(std::move(world)), stateFile_(std::move(stateFile)), verbose_(verbose),
      start_(std::chrono::steady_clock::now()) {}

// Measured on the steady clock from construction, so changes to the wall clock move neither log
// stamps nor snapshot timing.
long long Sim::elapsedMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 start_)
        .count();
}

void Sim::log(LogEntry e) {
    std::lock_guard<std::mutex> lock(mu_);
    logLocked(std::move(e));
}

// Caller holds mu_. Passing writeState false lets a caller log several entries and write the file
// once, as probe handling does.
void Sim::logLocked(LogEntry e, bool writeState) {
    // The stamp is taken here under the lock, so entries enter the deque in non-decreasing ms
    // order.
    e.ms = elapsedMs();
    if (verbose_) {
        std::string extra;
        if (!e.auth.empty())
            extra += " auth=" + e.auth;
        if (!e.fault.empty())
            extra += " fault=" + e.fault;
        if (!e.notes.empty())
            extra += " notes=" + e.notes;
        std::fprintf(stderr, "skarvel-sim: %7lld ms %-10s %-5s %-18s %s%s\n", e.ms,
                     e.device.c_str(), e.via.c_str(), e.request.c_str(), e.outcome.c_str(),
                     extra.c_str());
    }
    // counts_ is never trimmed, so the totals cover the whole run even after the matching log
    // entries have left the deque.
    counts_[e.device][e.request]++;
    // Device "-" marks datagrams that matched no device. They are counted and logged but never
    // rewrite the state file.
    bool junk = e.device == "-";
    logEntries_.push_back(std::move(e));
    while (logEntries_.size() > kMaxLog)
        logEntries_.pop_front();
    // Every request is visible in the state file before its reply leaves; junk is only logged.
    if (writeState && !junk && world_->stateEveryRequest)
        changedLocked();
}

// Caller holds mu_, because this reads the world, counts_ and logEntries_. Passwords, decoded
// camera credentials and their raw Base64 all go out exactly as stored.
json Sim::stateJsonLocked() const {
    const Scenario& w = *world_;
    json out;
    out["scenario"] = w.name;
    out["elapsed_ms"] = elapsedMs();
    json recs = json::array();
    for (const auto& rp : w.recorders) {
        const Recorder& r = *rp;
        json j = deviceJson(r);
        json disks = json::array();
        // Both bays are written every time, whether a disk is plugged or not.
        for (int b = 0; b < 2; ++b) {
            const Disk& d = r.disks[b];
            disks.push_back({{"bay", b},
                             {"plug", d.plug},
                             {"ready", d.ready},
                             {"fs", d.fs},
                             {"formatted", d.formatted},
                             {"format_count", d.formatCount}});
        }
        j["disks"] = disks;
        j["raid"] = r.raid;
        j["match"] = r.match;
        j["format"] = {{"active", r.job.active},
                       {"kind", r.job.kind},
                       {"bay", r.job.bay},
                       {"raid", r.job.raid},
                       {"fs", r.job.fs},
                       {"progress", formatProgress(r)},
                       {"started", r.formatsStarted},
                       {"overlapping", r.formatsOverlapping}};
        j["timezone"] = r.timezone;
        j["timezone_name"] = timeZoneName(r.timezone);
        j["manual_record"] = r.manualRecord;
        j["portal"] = {{"access", r.portalAccess},
                       {"url", r.portalUrl},
                       {"number", r.portalNumber},
                       {"dfp", r.portalDfp},
                       {"localhyperlink", r.localHyperlink}};
        j["regstatus"] = r.regStatus;
        j["reginfo"] = {{"status", r.regInfoStatus},
                        {"email", r.regEmail},
                        {"password", r.regPassword}};
        json table = json::array();
        for (const auto& [id, c] : r.table) {
            table.push_back({{"avdevid", id},
                             {"name", c.name},
                             {"hostname", c.hostname},
                             {"hostid", c.hostid},
                             {"protocol", c.protocol},
                             {"protocoltype", c.protocoltype},
                             {"account", c.account},
                             {"password", c.password},
                             {"account_raw", c.accountRaw},
                             {"pass_raw", c.passRaw},
                             {"base64_ok", c.base64Ok},
                             {"brand", c.brand},
                             {"product", c.product}});
        }
        j["cameras"] = table;
        recs.push_back(j);
    }
    out["recorders"] = recs;
    json cams = json::array();
    for (const auto& cp : w.cameras) {
        json j = deviceJson(*cp);
        // protocolType 0 is reported as "udp" and any other value as "http".
        j["protocol"] = cp->protocolType == 0 ? "udp" : "http";
        j["snapshots"] = cp->snapshots;
        cams.push_back(j);
    }
    out["cameras"] = cams;
    // The "cloud" key is left out entirely when the scenario has no cloud.
    if (w.cloud.present) {
        json accounts = json::array();
        for (const auto& a : w.cloud.accounts)
            accounts.push_back(
                {{"email", a.email}, {"password", a.password}, {"first", a.first}, {"last", a.last}});
        json bindings = json::array();
        for (const auto& b : w.cloud.bindings)
            bindings.push_back(
                {{"device", b.device}, {"email", b.email}, {"model", b.model}, {"dfp", b.dfp}});
        out["cloud"] = {{"host", w.cloud.host},
                        {"address", w.cloud.addressText},
                        {"accounts", accounts},
                        {"bindings", bindings},
                        {"signups", w.cloud.signups},
                        {"signins", w.cloud.signins},
                        {"binds", w.cloud.binds},
                        {"faults", w.cloud.faults.toJson()}};
    }
    json counts = json::object();
    // Flattens the nested map into an object keyed first by device and then by request, e.g.
    // {"rec1": {"probe": 3}}.
    for (const auto& [dev, m] : counts_)
        for (const auto& [req, n] : m)
            counts[dev][req] = n;
    out["requests"] = counts;
    json log = json::array();
    for (const auto& e : logEntries_) {
        json le = {{"ms", e.ms},
                   {"device", e.device},
                   {"via", e.via},
                   {"request", e.request},
                   {"target", e.target},
                   {"outcome", e.outcome}};
        // These four fields appear only when non-empty, so readers must treat them as optional.
        if (!e.auth.empty())
            le["auth"] = e.auth;
        if (!e.fault.empty())
            le["fault"] = e.fault;
        if (!e.agent.empty())
            le["agent"] = e.agent;
        if (!e.notes.empty())
            le["notes"] = e.notes;
        log.push_back(le);
    }
    out["log"] = log;
    return out;
}

void Sim::changedLocked() {
    if (stateFile_.empty())
        return;
    std::string tmp = stateFile_ + ".tmp";
    {
        // The inner block closes, and so flushes, the stream before the rename, so the file put in
        // place is complete.
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        // When the temporary file cannot be opened, the write is skipped and the old state file
        // stays as it was.
        if (!f)
            return;
        // Replacement characters instead of an exception for bytes that are not UTF-8.
        f << stateJsonLocked().dump(2, ' ', false, json::error_handler_t::replace) << "\n";
    }
    std::rename(tmp.c_str(), stateFile_.c_str());
}

void Sim::writeState() {
    std::lock_guard<std::mutex> lock(mu_);
    changedLocked();
}

// Returns true as soon as stopping_ is set and false when the whole time passed. A negative ms is
// treated as 0, so the call then only checks the flag.
bool Sim::sleepUnlessStopping(long long ms) {
    std::unique_lock<std::mutex> lock(stopMu_);
    return stopCv_.wait_for(lock, std::chrono::milliseconds(ms < 0 ? 0 : ms),
                            [this] { return stopping_.load(); });
}

void Sim::requestStop() {
    {
        // The flag is set while stopMu_ is held. A sleeper that has checked the flag but not yet
        // started waiting therefore cannot miss the notify below.
        std::lock_guard<std::mutex> lock(stopMu_);
        stopping_ = true;
    }
    stopCv_.notify_all();
}

} // namespace sim

/*
 * Keeps a device's fault rules behind one mutex and decides, request by request, which rule to
 * apply. faultFromJson turns a scenario entry into a Fault and refuses unknown kinds and bad
 * values. add appends rules in order. take walks them in that order, counting each matching
 * request and choosing the first rule that is past its "after" and short of its "times". toJson
 * reports those counters, and the copy operations lock the source so a list can be copied while
 * requests are being counted.
 */
#include "Faults.h"

#include <nlohmann/json.hpp>

#include <set>
#include <stdexcept>

namespace sim {

bool isKnownFaultKind(const std::string& kind) {
    static const std::set<std::string> kinds = {
        "delay", "late",    "drop",     "hang",   "twice",  "status",    "bad-request",
        "body",  "truncate", "oversize", "stall", "no-eoi", "thumbnail", "short",
        "long",  "yesno", "flood", "drip", "claim"};
    return kinds.count(kind) != 0;
}

bool isArrivalFaultKind(const std::string& kind) {
    return kind == "delay" || kind == "late" || kind == "drop" || kind == "hang" ||
           kind == "status" || kind == "bad-request";
}

FaultList::FaultList(const FaultList& other) {
    std::lock_guard<std::mutex> lock(other.mu_);
    rules_ = other.rules_;
}

// Copies the source under its lock into a temporary and only then locks this list, so the two
// mutexes are never held together.
FaultList& FaultList::operator=(const FaultList& other) {
    if (this != &other) {
        std::vector<Fault> copy;
        {
            std::lock_guard<std::mutex> lock(other.mu_);
            copy = other.rules_;
        }
        std::lock_guard<std::mutex> lock(mu_);
        rules_ = std::move(copy);
    }
    return *this;
}

void FaultList::add(Fault f) {
    std::lock_guard<std::mutex> lock(mu_);
    rules_.push_back(std::move(f));
}

bool FaultList::empty() const {
    std::lock_guard<std::mutex> lock(mu_);
    return rules_.empty();
}

std::optional<Fault> FaultList::take(const std::string& request, const std::string& target,
                                     FaultPhase phase) {
    std::lock_guard<std::mutex> lock(mu_);
    std::optional<Fault> chosen;
    // Example: a rule with after=2, times=1 lets the first two matching requests pass (index 0 and
    // 1) and spoils the third. With applied now 1, it spoils none after that.
    for (Fault& f : rules_) {
        if (f.request != "*" && f.request != request)
            continue;
        if (!f.match.empty() && target.find(f.match) == std::string::npos)
            continue;
        // With phase Arrival only arrival kinds match, with Reply only the others; Any matches
        // every kind.
        if (phase != FaultPhase::Any && isArrivalFaultKind(f.kind) != (phase == FaultPhase::Arrival))
            continue;
        int index = f.seen++;
        if (chosen)
            continue; // still counted, so "after" stays true to the traffic
        if (index < f.after)
            continue;
        if (f.times >= 0 && f.applied >= f.times)
            continue;
        ++f.applied;
        chosen = f;
    }
    return chosen;
}

nlohmann::json FaultList::toJson() const {
    std::lock_guard<std::mutex> lock(mu_);
    nlohmann::json out = nlohmann::json::array();
    for (const Fault& f : rules_) {
        out.push_back({{"request", f.request},
                       {"kind", f.kind},
                       {"match", f.match},
                       {"seen", f.seen},
                       {"applied", f.applied}});
    }
    return out;
}

Fault faultFromJson(const nlohmann::json& j) {
    if (!j.is_object())
        throw std::runtime_error("a fault must be an object");
    Fault f;
    f.kind = j.value("kind", std::string());
    if (!isKnownFaultKind(f.kind))
        throw std::runtime_error("unknown fault kind \"" + f.kind + "\"");
    f.request = j.value("request", std::string("*"));
    f.match = j.value("match", std::string());
    f.ms = j.value("ms", -1);
    f.status = j.value("status", -1);
    f.challenge = j.value("challenge", std::string("basic"));
    if (f.challenge != "basic" && f.challenge != "digest")
        throw std::runtime_error("fault challenge must be \"basic\" or \"digest\"");
    f.size = j.value("size", -1LL);
    f.body = j.value("body", std::string());
    f.count = j.value("count", -1LL);
    // An absent count (-1) keeps the default; 0 and counts above ten million are refused.
    if (f.kind == "flood" && (f.count == 0 || f.count > 10000000))
        throw std::runtime_error("a flood's \"count\" must be 1..10000000");
    f.after = j.value("after", 0);
    f.times = j.value("times", -1);
    // claimSide writes the claimed side into a two-byte field, hence 1..65535.
    if (f.kind == "claim" && (f.size < 1 || f.size > 65535))
        throw std::runtime_error("a claim's \"size\" must be 1..65535");
    if (f.kind == "status" && f.status < 0)
        throw std::runtime_error("a status fault needs \"status\"");
    return f;
}

} // namespace sim

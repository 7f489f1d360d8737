// Faults on request: rules that make one device misbehave for chosen requests.
//
// A rule names the request it applies to ("*" for any; "probe", "verify", "setpassword" for
// datagrams; the last path element without extension for HTTP, e.g. "datetime", "jpeg",
// "userlist"; "signup", "signin", "bind" for the cloud), optionally a substring the request
// target must contain, how many matching requests to let pass first ("after") and how many
// to spoil ("times", -1 = all). The first rule that applies wins.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace sim {

struct Fault {
    std::string request = "*";
    std::string match;    // substring of the request target (HTTP only); empty = any
    std::string kind;     // see README: delay, late, drop, hang, twice, status, bad-request,
                          // body, truncate, oversize, stall, no-eoi, thumbnail, short, long, yesno,
                          // flood
    int ms = -1;          // delay / stall duration; -1 = the kind's default
    int status = -1;      // HTTP status or UDP status word
    std::string challenge = "basic"; // for status 401: "basic" or "digest"
    long long size = -1;  // short/long datagram length, oversized body length, claimed side
    std::string body;     // replacement body for "body"
    long long count = -1; // datagrams a "flood" sends; -1 = the default
    int after = 0;
    int times = -1;
    // Runtime counters.
    int seen = 0;
    int applied = 0;
};

// Kinds understood; a scenario naming another kind is refused at load time.
bool isKnownFaultKind(const std::string& kind);

// When a rule is looked at: HTTP faults that replace or hold the handling ("delay", "late",
// "drop", "hang", "status", "bad-request") are matched against every request as it arrives;
// the others change the reply of a request the device accepted, and only such requests count
// for them. Datagram faults are matched in one phase.
enum class FaultPhase { Any, Arrival, Reply };
bool isArrivalFaultKind(const std::string& kind);

class FaultList {
public:
    FaultList() = default;
    FaultList(const FaultList& other);
    FaultList& operator=(const FaultList& other);

    void add(Fault f);
    // Counts the request against every matching rule and returns the one to apply, if any.
    std::optional<Fault> take(const std::string& request, const std::string& target,
                              FaultPhase phase = FaultPhase::Any);
    nlohmann::json toJson() const;
    bool empty() const;

private:
    mutable std::mutex mu_;
    std::vector<Fault> rules_;
};

// Parses one rule; throws std::runtime_error with a readable message on a bad rule.
Fault faultFromJson(const nlohmann::json& j);

} // namespace sim

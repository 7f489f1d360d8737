// What changed on the simulated devices between two of the simulator's state files, in words a
// person reads: "nvr1 timezone 21 → 24", "cam1 password (blank) → •••••••• (8)". Request
// counters, the request log and a format's passing progress are left out; passwords are shown
// masked with their length only.
#pragma once

#include <nlohmann/json.hpp>

#include <map>
#include <string>
#include <vector>

// The state flattened to "device field" → shown value, for the fields worth telling.
std::map<std::string, std::string> DeviceFacts(const nlohmann::json& state);

// One entry per fact that appeared, went away or changed, in key order.
std::vector<std::string> DescribeChanges(const nlohmann::json& before, const nlohmann::json& after);

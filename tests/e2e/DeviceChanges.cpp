/*
 * Turns two simulator state documents into readable change lines. DeviceFacts flattens each
 * recorder, camera and the cloud section into a map from a space-joined path such as "nvr1
 * timezone" to a shown value, dropping bookkeeping fields and masking passwords. DescribeChanges
 * compares two such maps key by key, and Grouped folds array elements that appeared or vanished
 * whole into one line each.
 */
#include "tests/e2e/DeviceChanges.h"

namespace {
using nlohmann::json;

bool Secret(const std::string& key) {
    return key == "password" || key == "pass";
}

std::string Shown(const std::string& key, const json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    // Only the length shows: a 5-character password becomes eight asterisks and " (5)", an empty
    // one "(blank)".
    if (Secret(key))
        return text.empty() ? "(blank)"
                            : std::string(8, '*') + " (" + std::to_string(text.size()) + ")";
    return text.empty() ? "(blank)" : text;
}

// Fields that say nothing about what the wizard did to a device.
bool Skipped(const std::string& key) {
    // Checked against object keys at every depth, so a listed name is dropped wherever it appears;
    // "id" is dropped because it already names the device or element in the path.
    static const char* const kSkipped[] = {"requests", "log",     "elapsed_ms", "scenario",
                                           "faults",   "format",  "account_raw", "pass_raw",
                                           "base64_ok", "id",     "auth",        "model",
                                           "address",  "mac",     "hostid",      "realm",
                                           "brand",    "product", "protocol",    "hostname",
                                           "kind",     "certificate", "http_port", "https_port",
                                           "user"};
    for (const char* s : kSkipped)
        if (key == s)
            return true;
    return false;
}

// An array element's name: its id, camera address, bay, account or bound device, else its
// position. A recorder's camera is named by its address: its number is reused after a delete.
std::string ElementName(const json& e, size_t index) {
    // Tried in this order, so an element with both id and hostname is named by its id; only "id"
    // gives the bare value, the others keep their key, as in "[bay 2]".
    for (const char* k : {"id", "hostname", "bay", "email", "device"})
        if (e.is_object() && e.contains(k))
            return std::string(k == std::string("id") ? "" : std::string(k) + " ") +
                   (e[k].is_string() ? e[k].get<std::string>() : e[k].dump());
    return "#" + std::to_string(index);
}

// Object keys extend the path after a space, array elements add a bracketed name without one;
// `key` carries the nearest object key into arrays so masking still applies there.
void Flatten(const json& node, const std::string& prefix, std::map<std::string, std::string>& out,
             const std::string& key) {
    if (node.is_object()) {
        for (const auto& [k, v] : node.items())
            if (!Skipped(k))
                Flatten(v, prefix.empty() ? k : prefix + " " + k, out, k);
    } else if (node.is_array()) {
        for (size_t i = 0; i < node.size(); ++i)
            Flatten(node[i], prefix + "[" + ElementName(node[i], i) + "]", out, key);
    } else {
        out[prefix] = Shown(key, node);
    }
}
} // namespace

std::map<std::string, std::string> DeviceFacts(const json& state) {
    std::map<std::string, std::string> facts;
    if (!state.is_object())
        return facts;
    // Each device's path starts with its id, or "?" when it has none.
    for (const char* group : {"recorders", "cameras"})
        if (state.contains(group) && state[group].is_array())
            for (const json& device : state[group])
                Flatten(device, device.value("id", "?"), facts, {});
    if (state.contains("cloud") && state["cloud"].is_object())
        Flatten(state["cloud"], "cloud", facts, {});
    return facts;
}

namespace {
// "nvr1 cameras[hostname 10.77.0.21] name" -> "nvr1 cameras[hostname 10.77.0.21]"; "" when the
// key names no array element.
std::string ElementOf(const std::string& key) {
    const size_t close = key.rfind(']');
    return close == std::string::npos ? std::string() : key.substr(0, close + 1);
}

bool HasElement(const std::map<std::string, std::string>& facts, const std::string& element) {
    // Keys are sorted, so the first key not below the element is one of its fields if any exists;
    // "[bay 2]" does not match "[bay 20] name" because ']' differs from '0'.
    auto it = facts.lower_bound(element);
    return it != facts.end() && it->first.compare(0, element.size(), element) == 0;
}

// An element that came or went as a whole is told once, with its fields.
void Grouped(const std::map<std::string, std::string>& from,
             const std::map<std::string, std::string>& other, const char* verb,
             std::vector<std::string>& lines, bool values) {
    std::map<std::string, std::string> whole;
    for (const auto& [key, value] : from) {
        if (other.count(key))
            continue;
        const std::string element = ElementOf(key);
        // A field whose element has nothing on the other side is gathered under that element;
        // other fields, and keys outside arrays, get a line each.
        if (!element.empty() && !HasElement(other, element)) {
            std::string& text = whole[element];
            // The +1 skips the space after ']'.
            if (values)
                text += (text.empty() ? "" : ", ") + key.substr(element.size() + 1) + " " + value;
        } else {
            lines.push_back(key + " " + verb + (values ? " " + value : std::string()));
        }
    }
    // Whole elements come after the single-field lines; removed ones list no fields because
    // `values` is false.
    for (const auto& [element, fields] : whole)
        lines.push_back(element + " " + verb + (fields.empty() ? "" : " (" + fields + ")"));
}
} // namespace

std::vector<std::string> DescribeChanges(const json& before, const json& after) {
    const auto was = DeviceFacts(before);
    const auto now = DeviceFacts(after);
    std::vector<std::string> lines;
    for (const auto& [key, value] : now) {
        const auto old = was.find(key);
        // Lines come in this order: changed values, then additions, then removals.
        if (old != was.end() && old->second != value)
            lines.push_back(key + " " + old->second + " -> " + value);
    }
    Grouped(now, was, "added", lines, true);
    Grouped(was, now, "removed", lines, false);
    return lines;
}

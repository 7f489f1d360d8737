/*
 * Runs one device search to its end and lists every record, either as aligned text or, with
 * --json, as a JSON array. Each entry gives the model, address, MAC, HTTP port, the adapter it was
 * heard on, and whether it repeats an earlier record. JsonString quotes the text fields for the
 * JSON form.
 */
#include "core/codec/TerminalEscape.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliSearch.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace {
std::string JsonString(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20 || c == 0x7f) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}
} // namespace

int CliDiscover(int argc, char** argv) {
    bool json = false;
    // --json is the only argument accepted; anything else returns 2.
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--json")) {
            json = true;
        } else {
            std::fprintf(stderr, "skarvel-cli discover: unexpected '%s'\n", argv[i]);
            return 2;
        }
    }
    CDeviceSearch search;
    if (!RunSearchToEnd(search)) {
        std::fprintf(stderr, "skarvel-cli discover: the search could not be sent or did not end\n");
        return 1;
    }
    const auto records = search.Records();
    if (json)
        std::printf("[");
    for (size_t i = 0; i < records.size(); ++i) {
        const int n = static_cast<int>(i);
        const std::string model = search.GetModelName(n);
        const std::string address = search.GetAddressText(n);
        const std::string mac = search.GetMacText(n);
        const int port = search.GetHttpPort(n);
        // The record's adapterIndex is turned into that adapter's address.
        const std::string adapter = search.AdapterAddress(records[i].adapterIndex);
        if (json) {
            // A comma is put before every entry after the first, so the array never ends with a
            // trailing comma.
            std::printf("%s\n  {\"model\": %s, \"address\": %s, \"mac\": %s, \"httpPort\": %d, "
                        "\"adapter\": %s, \"unique\": %s}",
                        i ? "," : "", JsonString(model).c_str(), JsonString(address).c_str(),
                        JsonString(mac).c_str(), port, JsonString(adapter).c_str(),
                        records[i].unique ? "true" : "false");
        } else {
            // In this form only the model is escaped. A record that is not unique is marked
            // "(again)".
            std::printf("%-24s %-15s %s  http %-5d via %-15s%s\n",
                        EscapeForTerminal(model).c_str(), address.c_str(),
                        mac.c_str(), port, adapter.c_str(), records[i].unique ? "" : "  (again)");
        }
    }
    // The closing bracket goes on its own line only when there were entries, so an empty result
    // prints "[]".
    if (json)
        std::printf("%s]\n", records.empty() ? "" : "\n");
    else if (records.empty())
        std::printf("No device found.\n");
    return 0;
}

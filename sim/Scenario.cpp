/*
 * Turns scenario JSON into a Scenario of recorders, cameras and an optional cloud. On the first
 * problem it throws runtime_error with a location such as "recorders[2].disks[1]". parseScenario
 * reads the cloud first, then cameras, then recorders, because recorders take their portal URL
 * default from the cloud host and their camera tables and "sees" lists must name cameras already
 * read. Each object's keys are checked against an allowed set. The kind-specific readers set their
 * defaults before readDevice fills the fields both kinds share. Recorder entries with "count" are
 * expanded into copies before reading, and device ids are checked for uniqueness at the end.
 */
#include "Scenario.h"

#include "TimeZones.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

namespace sim {

using nlohmann::json;

// Also supplies the default passed to parseAuth, so a device keeps its preset mode when "auth" is
// absent. "?" is returned only for a value outside the three enumerators.
const char* authModeName(AuthMode m) {
    switch (m) {
    case AuthMode::None: return "none";
    case AuthMode::Basic: return "basic";
    case AuthMode::Digest: return "digest";
    }
    return "?";
}

// Both device and cloud certificates must be one of these kinds.
bool isKnownCertificateKind(const std::string& kind) {
    return kind == "self-signed" || kind == "ca" || kind == "expired" || kind == "mismatched" ||
           kind == "untrusted";
}

namespace {

// Every scenario error comes out as "where: what" in a runtime_error.
[[noreturn]] void fail(const std::string& where, const std::string& what) {
    throw std::runtime_error(where + ": " + what);
}

// Refuses keys outside the allowed set, so a typo in a scenario does not go unnoticed.
void checkKeys(const json& j, const std::string& where, const std::set<std::string>& allowed) {
    if (!j.is_object())
        fail(where, "must be an object");
    for (auto it = j.begin(); it != j.end(); ++it) {
        // Keys that begin with "//" are let through at every level, so they can serve as comments.
        if (!allowed.count(it.key()) && it.key().rfind("//", 0) != 0)
            fail(where, "unknown key \"" + it.key() + "\"");
    }
}

// An absent key yields the fallback. A present key of the wrong type, such as "http_port": "80",
// fails with the key's name, and a null value counts as present.
template <class T> T get(const json& j, const char* key, T fallback, const std::string& where) {
    if (!j.contains(key))
        return fallback;
    try {
        return j.at(key).get<T>();
    } catch (const std::exception&) {
        fail(where, std::string("bad value for \"") + key + "\"");
    }
}

// Only the exact lowercase names are accepted.
AuthMode parseAuth(const std::string& s, const std::string& where) {
    if (s == "none")
        return AuthMode::None;
    if (s == "basic")
        return AuthMode::Basic;
    if (s == "digest")
        return AuthMode::Digest;
    fail(where, "auth must be none, basic or digest");
}

// Every device kind accepts these keys; readRecorder and readCamera add their own to them.
const std::set<std::string> kDeviceKeys = {
    "id",           "model", "address", "mac",         "http_port", "https_port",
    "discoverable", "udp",   "name",    "firmware",    "serial",    "user",
    "password",     "auth",  "realm",   "certificate", "faults",    "digest_algorithms"};

// d arrives with kind-specific defaults already set, such as kind, ports and certificate, and the
// fallbacks below keep them when a key is absent. Key checking is left to the caller.
void readDevice(const json& j, Device& d, const std::string& where, int index,
                const char* defaultModel, uint8_t macPrefix) {
    // The default id is the kind plus the 1-based entry index, for example "recorder1" for the
    // first recorder.
    d.id = get<std::string>(j, "id", d.kind + std::to_string(index + 1), where);
    d.model = get<std::string>(j, "model", defaultModel, where);
    // The address is required: the empty fallback fails parseIpv4.
    d.addressText = get<std::string>(j, "address", "", where);
    auto ip = parseIpv4(d.addressText);
    if (!ip)
        fail(where, "\"address\" must be a dotted IPv4 address");
    d.address = *ip;
    char defMac[18];
    std::snprintf(defMac, sizeof defMac, "00:1b:fe:%02x:%02x:%02x", macPrefix, d.address[2],
                  d.address[3]);
    std::string macText = get<std::string>(j, "mac", defMac, where);
    auto mac = parseMac(macText);
    if (!mac)
        fail(where, "\"mac\" must look like 00:1b:fe:00:00:01");
    d.mac = *mac;
    d.httpPort = get<int>(j, "http_port", d.httpPort, where);
    d.httpsPort = get<int>(j, "https_port", d.httpsPort, where);
    if (d.httpPort < 0 || d.httpPort > 65535 || d.httpsPort < 0 || d.httpsPort > 65535)
        fail(where, "ports must be 0..65535");
    d.discoverable = get<bool>(j, "discoverable", d.discoverable, where);
    d.udpAccount = get<bool>(j, "udp", d.udpAccount, where);
    d.deviceName = get<std::string>(j, "name", d.model + "-" + d.addressText, where);
    d.firmware = get<std::string>(j, "firmware", "V1.0.8 build 230517", where);
    d.serial = get<std::string>(j, "serial", "SN" + sim::macText(d.mac), where);
    d.user = get<std::string>(j, "user", d.user, where);
    d.password = get<std::string>(j, "password", d.password, where);
    d.auth = parseAuth(get<std::string>(j, "auth", authModeName(d.auth), where), where);
    d.digestAlgorithms =
        get<std::vector<std::string>>(j, "digest_algorithms", d.digestAlgorithms, where);
    if (d.digestAlgorithms.empty())
        fail(where, "\"digest_algorithms\" must name at least one algorithm");
    // Each offered algorithm must be letters, digits, '-', '_' or '.'; an empty name fails too.
    for (const std::string& a : d.digestAlgorithms) {
        // Any token may be offered (to see a client pass over one it cannot answer); it goes
        // into the header as written, so it must be a plain token.
        if (a.empty() || a.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                             "0123456789-_.") != std::string::npos)
            fail(where, "\"digest_algorithms\" holds \"" + a + "\", which is not a token");
    }
    // The realm defaults to the model, or to "device" when the model is empty.
    d.realm = get<std::string>(j, "realm", d.model.empty() ? std::string("device") : d.model,
                               where);
    // The wizard cuts challenge values at blanks, so a realm with a blank would never match.
    if (d.realm.find(' ') != std::string::npos || d.realm.find('"') != std::string::npos)
        fail(where, "\"realm\" must not contain blanks or quotes");
    d.certificate = get<std::string>(j, "certificate", d.certificate, where);
    if (!isKnownCertificateKind(d.certificate))
        fail(where, "unknown certificate kind \"" + d.certificate + "\"");
    // Each fault is parsed by faultFromJson, and its error is rethrown with this device's
    // location.
    if (j.contains("faults")) {
        if (!j["faults"].is_array())
            fail(where, "\"faults\" must be an array");
        for (const auto& f : j["faults"]) {
            try {
                d.faults.add(faultFromJson(f));
            } catch (const std::exception& e) {
                fail(where, e.what());
            }
        }
    }
}

// With no keys, a disk is plugged, ready, fs 2, one partition and unformatted. Bay 0 defaults to
// device "sda" and bay 1 to "sdb". The partition count is not validated.
void readDisk(const json& j, Disk& disk, const std::string& where, int bay) {
    checkKeys(j, where, {"plug", "ready", "type", "devicename", "modelname", "size_mb", "fs",
                         "partitions", "formatted"});
    // plug and ready are read as integers, and any nonzero value means true. ready defaults to the
    // plug state.
    disk.plug = get<int>(j, "plug", 1, where) != 0;
    disk.ready = get<int>(j, "ready", disk.plug ? 1 : 0, where) != 0;
    disk.type = get<int>(j, "type", 0, where);
    disk.devicename = get<std::string>(j, "devicename", bay == 0 ? "sda" : "sdb", where);
    disk.modelname = get<std::string>(j, "modelname", "WDC WD40PURZ-85TTKY0", where);
    disk.sizeMb = get<long long>(j, "size_mb", 3815447, where);
    disk.fs = get<int>(j, "fs", 2, where);
    disk.partitions = get<int>(j, "partitions", 1, where);
    disk.formatted = get<bool>(j, "formatted", false, where);
    if (disk.fs < 0 || disk.fs > 5)
        fail(where, "\"fs\" must be 0..5");
}

// These recorder defaults are set before readDevice so that its fallbacks keep them.
void readRecorder(const json& j, Recorder& r, const std::string& where, int index,
                  const Cloud& cloud) {
    std::set<std::string> keys = kDeviceKeys;
    keys.insert({"disks", "format_ms", "match", "timezone", "portal", "reginfo", "camera_table",
                 "sees", "extra_discovery_lines", "count"});
    checkKeys(j, where, keys);
    r.kind = "recorder";
    r.httpsPort = 443;
    r.certificate = "self-signed";
    readDevice(j, r, where, index, "KVR-880X", 0x88);
    if (j.contains("disks")) {
        // Bays beyond the array's length are not touched here, so a one-element array configures
        // bay 0 only.
        if (!j["disks"].is_array() || j["disks"].size() > 2)
            fail(where, "\"disks\" must be an array of at most two bays");
        for (size_t b = 0; b < j["disks"].size(); ++b)
            readDisk(j["disks"][b], r.disks[b], where + ".disks[" + std::to_string(b) + "]",
                     int(b));
    } else {
        // Without "disks", both bays get every readDisk default.
        readDisk(json::object(), r.disks[0], where, 0);
        readDisk(json::object(), r.disks[1], where, 1);
    }
    r.formatMs = get<int>(j, "format_ms", r.formatMs, where);
    if (r.formatMs < 0)
        fail(where, "\"format_ms\" must not be negative");
    r.match = get<int>(j, "match", 0, where) != 0;
    r.timezone = get<int>(j, "timezone", 21, where);
    // The zone count is stored so dateTime can range-check new zones. The configured default
    // timezone is not checked against it.
    r.zoneCount = timeZoneCount();

    // A missing "portal" becomes an empty object; one present but not an object fails in
    // checkKeys.
    json portal = j.value("portal", json::object());
    checkKeys(portal, where + ".portal", {"access", "status", "url", "number", "dfp", "localhyperlink"});
    r.portalAccess = get<std::string>(portal, "access", "1", where);
    // The status is given as text and converted by atoi, so non-numeric text becomes 0.
    r.regStatus = std::atoi(get<std::string>(portal, "status", "0", where).c_str());
    r.portalUrl = get<std::string>(portal, "url", cloud.host, where);
    std::string macDigits;
    // Builds the MAC as 12 uppercase hex digits. For example, 00:1B:FE:88:01:14 gives
    // "001BFE880114", so the default number ends in "880114" and the dfp is the first 16 hex
    // characters of that text's MD5.
    for (uint8_t b : r.mac) {
        char buf[3];
        std::snprintf(buf, sizeof buf, "%02X", b);
        macDigits += buf;
    }
    r.portalNumber = get<std::string>(portal, "number", "Q880X" + macDigits.substr(6), where);
    r.portalDfp = get<std::string>(portal, "dfp", md5Hex(macDigits).substr(0, 16), where);
    std::string link = "http://" + r.addressText;
    if (r.httpPort != 80)
        link += ":" + std::to_string(r.httpPort);
    r.localHyperlink = get<std::string>(portal, "localhyperlink", link + "/", where);

    json reg = j.value("reginfo", json::object());
    checkKeys(reg, where + ".reginfo", {"status", "email", "password"});
    r.regInfoStatus = get<int>(reg, "status", 0, where);
    r.regEmail = get<std::string>(reg, "email", "", where);
    r.regPassword = get<std::string>(reg, "password", "", where);

    // Any "sees" key, even an empty list, switches the recorder from seeing all cameras to seeing
    // only the listed ids. The ids are checked in parseScenario.
    if (j.contains("sees")) {
        r.seesAll = false;
        r.seesCameras = get<std::vector<std::string>>(j, "sees", {}, where);
    }
    r.extraDiscoveryLines = get<std::vector<std::string>>(j, "extra_discovery_lines", {}, where);
}

// Cameras default to kind "camera" and no HTTPS port before readDevice runs.
void readCamera(const json& j, Camera& c, const std::string& where, int index) {
    std::set<std::string> keys = kDeviceKeys;
    keys.insert({"brand", "protocol", "report_address", "reported_account", "reported_password",
                 "extra", "snapshot"});
    checkKeys(j, where, keys);
    c.kind = "camera";
    c.httpsPort = 0;
    readDevice(j, c, where, index, "KCM-5600X", 0xCA);
    c.brand = get<std::string>(j, "brand", c.brand, where);
    // protocolType is 1 for "http" and 0 for "udp"; any other text fails.
    std::string proto = get<std::string>(j, "protocol", "http", where);
    if (proto == "http")
        c.protocolType = 1;
    else if (proto == "udp")
        c.protocolType = 0;
    else
        fail(where, "\"protocol\" must be \"http\" or \"udp\"");
    std::string addr = c.addressText;
    if (c.httpPort != 80)
        addr += ":" + std::to_string(c.httpPort);
    c.reportAddress = get<std::string>(j, "report_address", addr, where);
    // A camera with a blank password is reported as "admin" without a password (the wizard then
    // asks for a new one); one with a password as an unknown account (the wizard asks for it).
    c.reportedAccount =
        get<std::string>(j, "reported_account", c.password.empty() ? "admin" : "", where);
    c.reportedPassword = get<std::string>(j, "reported_password", "", where);
    c.extra = get<std::string>(j, "extra", "0", where);
    // A snapshot needs width and height in 16..8192 and quality in 1..100, checked after the
    // defaults are applied.
    json snap = j.value("snapshot", json::object());
    checkKeys(snap, where + ".snapshot", {"width", "height", "quality"});
    c.snapWidth = get<int>(snap, "width", c.snapWidth, where);
    c.snapHeight = get<int>(snap, "height", c.snapHeight, where);
    c.snapQuality = get<int>(snap, "quality", c.snapQuality, where);
    if (c.snapWidth < 16 || c.snapHeight < 16 || c.snapWidth > 8192 || c.snapHeight > 8192)
        fail(where, "snapshot size must be 16..8192 pixels each way");
    if (c.snapQuality < 1 || c.snapQuality > 100)
        fail(where, "snapshot quality must be 1..100");
}

// Any "cloud" key marks the cloud present. Its address is required, and it defaults to port 443
// and certificate kind "ca".
void readCloud(const json& j, Cloud& cloud, const std::string& where) {
    checkKeys(j, where, {"host", "address", "port", "certificate", "accounts", "faults"});
    cloud.present = true;
    cloud.host = get<std::string>(j, "host", cloud.host, where);
    cloud.addressText = get<std::string>(j, "address", "", where);
    auto ip = parseIpv4(cloud.addressText);
    if (!ip)
        fail(where, "\"address\" must be a dotted IPv4 address");
    cloud.address = *ip;
    cloud.port = get<int>(j, "port", 443, where);
    cloud.certificate = get<std::string>(j, "certificate", "ca", where);
    if (!isKnownCertificateKind(cloud.certificate))
        fail(where, "unknown certificate kind \"" + cloud.certificate + "\"");
    if (j.contains("accounts")) {
        // Each account must be an object with only the four listed keys; missing fields become
        // empty strings.
        for (const auto& a : j["accounts"]) {
            checkKeys(a, where + ".accounts", {"email", "password", "first", "last"});
            cloud.accounts.push_back({get<std::string>(a, "email", "", where),
                                      get<std::string>(a, "password", "", where),
                                      get<std::string>(a, "first", "", where),
                                      get<std::string>(a, "last", "", where)});
        }
    }
    if (j.contains("faults")) {
        for (const auto& f : j["faults"]) {
            try {
                cloud.faults.add(faultFromJson(f));
            } catch (const std::exception& e) {
                fail(where, e.what());
            }
        }
    }
}

// Entries are stored as addCamera would store them, with Base64 raw forms, account "admin" and the
// camera's own password unless one is given. avdevid defaults to the table's current size, and a
// repeated id overwrites the earlier entry.
void readCameraTable(const json& j, Recorder& r, const Scenario& s, const std::string& where) {
    if (!j.is_array())
        fail(where, "\"camera_table\" must be an array");
    for (const auto& e : j) {
        checkKeys(e, where, {"avdevid", "camera", "password"});
        RecorderCamera rc;
        rc.avdevid = get<int>(e, "avdevid", int(r.table.size()), where);
        std::string camId = get<std::string>(e, "camera", "", where);
        Camera* cam = s.findCamera(camId);
        if (!cam)
            fail(where, "camera_table names unknown camera \"" + camId + "\"");
        rc.name = rc.product = cam->model;
        rc.hostname = cam->reportAddress;
        rc.hostid = macText(cam->mac);
        rc.brand = cam->brand;
        rc.protocol = 1;
        rc.protocoltype = cam->protocolType;
        rc.account = "admin";
        rc.password = get<std::string>(e, "password", cam->password, where);
        rc.accountRaw = base64Encode(rc.account);
        rc.passRaw = base64Encode(rc.password);
        r.table[rc.avdevid] = rc;
    }
}

// An entry with "count": N stands for N recorders alike but for their address (consecutive from
// "address", skipping host parts 0 and 255), id ("<id>-<n>") and the MAC derived from the address.
std::vector<json> expandCount(const json& entry, const std::string& where, int index) {
    // A non-object or an entry without "count" passes through as a single element.
    if (!entry.is_object() || !entry.contains("count"))
        return {entry};
    const int count = get<int>(entry, "count", 1, where);
    if (count < 1 || count > 4096)
        fail(where, "\"count\" must be 1..4096");
    // With one copy a "mac" is still allowed, because no two copies could derive the same MAC.
    if (count > 1 && entry.contains("mac"))
        fail(where, "\"mac\" cannot be given with \"count\": each copy derives its own");
    auto first = parseIpv4(get<std::string>(entry, "address", "", where));
    if (!first)
        fail(where, "\"address\" must be a dotted IPv4 address");
    // The address is packed into one integer so that incrementing carries across octets.
    uint32_t address = (uint32_t((*first)[0]) << 24) | (uint32_t((*first)[1]) << 16) |
                       (uint32_t((*first)[2]) << 8) | (*first)[3];
    const std::string id = get<std::string>(entry, "id", "recorder" + std::to_string(index + 1), where);
    std::vector<json> out;
    for (int n = 1; n <= count; ++address) {
        const uint32_t host = address & 0xFF;
        if (host == 0 || host == 255)
            continue;
        json copy = entry;
        copy.erase("count");
        copy["address"] = std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) +
                          "." + std::to_string((address >> 8) & 0xFF) + "." + std::to_string(host);
        // With count 1 the copy keeps its own id, or none, so readDevice applies its usual
        // default.
        if (count > 1)
            copy["id"] = id + "-" + std::to_string(n);
        out.push_back(std::move(copy));
        ++n;
    }
    return out;
}

} // namespace

// Lists each distinct address once, in first-seen order: recorders, then cameras, then the cloud
// if present.
std::vector<std::string> Scenario::addresses() const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    auto add = [&](const std::string& a) {
        if (seen.insert(a).second)
            out.push_back(a);
    };
    for (const auto& r : recorders)
        add(r->addressText);
    for (const auto& c : cameras)
        add(c->addressText);
    if (cloud.present)
        add(cloud.addressText);
    return out;
}

// A linear search by exact id that returns nullptr when nothing matches.
Camera* Scenario::findCamera(const std::string& id) const {
    for (const auto& c : cameras)
        if (c->id == id)
            return c.get();
    return nullptr;
}

std::unique_ptr<Scenario> parseScenario(const std::string& text) {
    json j;
    try {
        // Comments are accepted in the JSON, and parse errors are rethrown with a scenario prefix.
        j = json::parse(text, nullptr, true, /*ignore_comments=*/true);
    } catch (const std::exception& e) {
        throw std::runtime_error(std::string("scenario is not valid JSON: ") + e.what());
    }
    checkKeys(j, "scenario", {"name", "description", "recorders", "cameras", "cloud", "state_writes"});
    auto s = std::make_unique<Scenario>();
    s->name = get<std::string>(j, "name", "unnamed", "scenario");
    s->description = get<std::string>(j, "description", "", "scenario");
    // Only "every_request" and "on_signal" are accepted, and the choice is kept as a single flag.
    const std::string writes = get<std::string>(j, "state_writes", "every_request", "scenario");
    if (writes != "every_request" && writes != "on_signal")
        throw std::runtime_error("scenario.state_writes: \"every_request\" or \"on_signal\"");
    s->stateEveryRequest = writes == "every_request";
    // The cloud and cameras must be read before recorders, which use the cloud host and look up
    // cameras.
    if (j.contains("cloud"))
        readCloud(j["cloud"], s->cloud, "cloud");
    if (j.contains("cameras")) {
        int i = 0;
        for (const auto& c : j["cameras"]) {
            auto cam = std::make_unique<Camera>();
            readCamera(c, *cam, "cameras[" + std::to_string(i) + "]", i);
            s->cameras.push_back(std::move(cam));
            ++i;
        }
    }
    if (j.contains("recorders")) {
        int i = 0;
        for (const auto& entry : j["recorders"]) {
            std::string where = "recorders[" + std::to_string(i) + "]";
            // Every copy shares the same location and index, so errors and default ids refer to
            // the original entry.
            for (const json& r : expandCount(entry, where, i)) {
                auto rec = std::make_unique<Recorder>();
                readRecorder(r, *rec, where, i, s->cloud);
                if (r.contains("camera_table"))
                    readCameraTable(r["camera_table"], *rec, *s, where + ".camera_table");
                // "sees" ids can only be checked here, once the full camera list exists.
                for (const auto& id : rec->seesCameras)
                    if (!s->findCamera(id))
                        fail(where, "\"sees\" names unknown camera \"" + id + "\"");
                s->recorders.push_back(std::move(rec));
            }
            ++i;
        }
    }
    // Ids name devices in faults, logs and the state dump: they must be unique.
    std::set<std::string> ids;
    // Recorders and cameras share one id set, so a recorder and a camera also cannot share an id.
    for (const auto& r : s->recorders)
        if (!ids.insert(r->id).second)
            fail("scenario", "duplicate id \"" + r->id + "\"");
    for (const auto& c : s->cameras)
        if (!ids.insert(c->id).second)
            fail("scenario", "duplicate id \"" + c->id + "\"");
    return s;
}

std::unique_ptr<Scenario> loadScenario(const std::string& path) {
    // The file is read whole in binary mode, and its text goes to parseScenario unchanged.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read scenario file " + path);
    std::stringstream ss;
    ss << in.rdbuf();
    return parseScenario(ss.str());
}

} // namespace sim

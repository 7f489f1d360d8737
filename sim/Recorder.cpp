/*
 * Serves the simulated recorder's configuration requests. handle takes the simulator lock and
 * first settles any finished format job. It then maps the path to a request name and dispatches to
 * a handler. Each handler reads or changes the shared Recorder and answers with CRLF-ended
 * key=value text, leaving a short outcome in the log entry. Formatting is a timed job:
 * storageFormat starts it, formatProgress reports a percentage, and settleFormat applies the
 * result to the disks on the first request after it reaches 100. Discovery lines join the world's
 * cameras with the recorder's own camera table by MAC or address.
 */
#include "Recorder.h"

#include "TimeZones.h"

#include <cctype>
#include <ctime>

namespace sim {

namespace {

// Only the body is set; status and content type keep the HttpReply defaults.
HttpReply text(std::string body) {
    HttpReply r;
    r.body = std::move(body);
    return r;
}

// The reason goes only into the log entry; the client always gets the same fixed 400 body.
HttpReply badRequest(LogEntry& entry, const std::string& why) {
    entry.outcome = "400: " + why;
    HttpReply r;
    r.status = 400;
    r.body = "400 Bad Request\r\n";
    return r;
}

// A number made only of decimal digits (at most 9); nullopt otherwise.
std::optional<int> strictInt(const std::map<std::string, std::string>& q, const std::string& key) {
    auto it = q.find(key);
    // The nine-digit cap keeps the value within int range, since 999999999 fits. Signs, blanks and
    // text like "12a" are refused, so a negative number never comes back.
    if (it == q.end() || it->second.empty() || it->second.size() > 9)
        return std::nullopt;
    for (char c : it->second)
        if (c < '0' || c > '9')
            return std::nullopt;
    // stoi cannot throw here, because the text is one to nine decimal digits.
    return std::stoi(it->second);
}

// Compares case-insensitively by lowering copies of both strings. The unsigned char cast keeps
// tolower defined for bytes above 127.
bool sameText(std::string a, std::string b) {
    for (auto& c : a)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    for (auto& c : b)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return a == b;
}

// A table entry belongs to a camera if its hostid equals the camera's MAC text, ignoring case, or
// its hostname equals the reported address. The first entry found by iteration wins.
const RecorderCamera* tableEntryFor(const Recorder& rec, const Camera& cam) {
    for (const auto& [id, e] : rec.table)
        if (sameText(e.hostid, macText(cam.mac)) || e.hostname == cam.reportAddress)
            return &e;
    return nullptr;
}

} // namespace

// A camera already in the table is flagged "1" and shows the account and password stored there.
// Otherwise it is flagged "0" and shows what the camera itself reports.
std::string cameraLine(const Recorder& rec, const Camera& cam) {
    const RecorderCamera* e = tableEntryFor(rec, cam);
    std::string account = e ? e->account : cam.reportedAccount;
    std::string password = e ? e->password : cam.reportedPassword;
    return std::string(e ? "1" : "0") + ";" + cam.reportAddress + ";" + macText(cam.mac) + ";" +
           cam.brand + ";" + cam.model + ";" + account + ";" + password + ";" + cam.extra + ";" +
           std::to_string(cam.protocolType);
}

// rfind at position 0 is a prefix test, so "/config/storageinfo" yields "storageinfo". "/" and
// "/index.html" yield "page"; anything else yields "unknown", which handle answers with 404.
std::string RecorderHttp::requestName(const HttpRequest& req) const {
    const std::string prefix = "/config/";
    if (req.path.rfind(prefix, 0) == 0)
        return req.path.substr(prefix.size());
    return req.path == "/" || req.path == "/index.html" ? "page" : "unknown";
}

HttpAuth::Result RecorderHttp::authenticate(const HttpRequest& req) {
    std::string user, password;
    // The credentials are copied under the simulator lock so that auth_.check runs without holding
    // it.
    AuthMode mode;
    {
        std::lock_guard<std::mutex> lock(sim_.mutex());
        user = rec_.user;
        password = rec_.password;
        mode = rec_.auth;
    }
    if (requestName(req) == "page")
        mode = AuthMode::None; // the login page itself is open
    return auth_.check(mode, rec_.realm, user, password, req.method, req.target, req.authorization);
}

// Runs at the start of every handled request, so the disks change on the first request after the
// duration elapses. Nothing happens while no job is active or progress is under 100.
void RecorderHttp::settleFormat() {
    FormatJob& job = rec_.job;
    if (!job.active || formatProgress(rec_) < 100)
        return;
    job.active = false;
    job.done = true;
    // A finished bay ends up formatted and ready with exactly one partition, and its format
    // counter goes up.
    auto finish = [&](Disk& d, int fs) {
        d.formatted = true;
        d.ready = true;
        d.fs = fs;
        d.partitions = 1;
        d.formatCount++;
    };
    // A RAID job stores the RAID level and formats both bays with their current fs codes. A bay
    // job clears the RAID level to -1 and gives only that bay the requested fs code.
    if (job.kind == "raid") {
        rec_.raid = job.raid;
        finish(rec_.disks[0], rec_.disks[0].fs);
        finish(rec_.disks[1], rec_.disks[1].fs);
    } else {
        rec_.raid = -1;
        finish(rec_.disks[job.bay], job.fs);
    }
    // Any completed format makes datamatch report match=1.
    rec_.match = true;
}

HttpReply RecorderHttp::storageInfo(const HttpRequest& req, LogEntry& entry) {
    // Only bays 0 and 1 exist; strictInt has already excluded negative values.
    auto id = strictInt(req.query, "storageid");
    if (!id || *id > 1)
        return badRequest(entry, "storageid must be 0 or 1");
    const Disk& d = rec_.disks[*id];
    // A bay counts as busy while a RAID job runs or a bay job targets it. A busy bay reports
    // ready=0 and its partitions as "formatting".
    bool busy = rec_.job.active && (rec_.job.kind == "raid" || rec_.job.bay == *id);
    std::string b = "storageid=" + std::to_string(*id) + "\r\n";
    // An empty bay reports zeros and blank names, and has no totalsize or partition lines.
    if (!d.plug) {
        b += "plug=0\r\nready=0\r\ntype=0\r\ndevicename=\r\nmodelname=\r\nusedpartition=0\r\n";
    } else {
        b += "plug=1\r\nready=" + std::string(d.ready && !busy ? "1" : "0") + "\r\n";
        b += "type=" + std::to_string(d.type) + "\r\n";
        b += "devicename=" + d.devicename + "\r\nmodelname=" + d.modelname + "\r\n";
        b += "totalsize=" + std::to_string(d.sizeMb) + "\r\n";
        b += "usedpartition=" + std::to_string(d.partitions) + "\r\n";
        // partitioninfoN=number,device,size MB,used MB,state,file-system code
        for (int p = 1; p <= d.partitions; ++p) {
            std::string state = busy ? "formatting" : (d.formatted ? "ready" : "unformatted");
            // The size is split by integer division. For example, 3815447 MB over 2 partitions
            // gives 1907723 MB each, and device "sda" gives "sda1" and "sda2". Used space is
            // always 0.
            b += "partitioninfo" + std::to_string(p) + "=" + std::to_string(p) + "," +
                 d.devicename + std::to_string(p) + "," + std::to_string(d.sizeMb / d.partitions) +
                 ",0," + state + "," + std::to_string(d.fs) + "\r\n";
        }
    }
    entry.outcome = "200 bay " + std::to_string(*id) + (d.plug ? " plugged" : " empty");
    return text(b);
}

// Every check runs before rec_.job is replaced, so a refused request leaves a running job
// untouched. A "raid" key selects a RAID format; without it the request is a single-bay format.
HttpReply RecorderHttp::storageFormat(const HttpRequest& req, LogEntry& entry) {
    FormatJob job;
    job.active = true;
    // The steady-clock start and the configured duration are what formatProgress uses to compute
    // the percentage.
    job.start = std::chrono::steady_clock::now();
    job.durationMs = rec_.formatMs;
    if (req.query.count("raid")) {
        auto raid = strictInt(req.query, "raid");
        if (!raid || *raid > 2)
            return badRequest(entry, "raid must be 0, 1 or 2");
        if (!rec_.disks[0].plug || !rec_.disks[1].plug)
            return badRequest(entry, "RAID needs both bays");
        job.kind = "raid";
        job.raid = *raid;
    } else {
        auto id = strictInt(req.query, "storageid");
        auto part = strictInt(req.query, "partition");
        auto fs = strictInt(req.query, "fs");
        // partition only has to be made of digits; its value is stored but not range-checked.
        if (!id || *id > 1 || !part || !fs || *fs > 5)
            return badRequest(entry, "needs storageid 0/1, partition and fs 0..5");
        if (!rec_.disks[*id].plug)
            return badRequest(entry, "bay " + std::to_string(*id) + " is empty");
        job.kind = "bay";
        job.bay = *id;
        job.fs = *fs;
        job.partition = *part;
    }
    // A real recorder would throw away the running format: worth counting, since it costs hours.
    if (rec_.job.active)
        rec_.formatsOverlapping++;
    rec_.formatsStarted++;
    // Replacing the job restarts progress from zero, even if another job was running.
    rec_.job = job;
    entry.outcome = "200 format started (" + job.kind + ")";
    return text("result=ok\r\n");
}

HttpReply RecorderHttp::dateTime(const HttpRequest& req, LogEntry& entry) {
    // With a "timezone" key the call only sets the zone, which must be 1..zoneCount, and echoes it
    // back.
    if (req.query.count("timezone")) {
        auto tz = strictInt(req.query, "timezone");
        if (!tz || *tz < 1 || *tz > rec_.zoneCount)
            return badRequest(entry, "invalid zone \"" + req.query.at("timezone") + "\"");
        rec_.timezone = *tz;
        entry.outcome = "200 zone set to " + std::to_string(*tz);
        return text("timezone=" + std::to_string(*tz) + "\r\n");
    }
    // Without that key, the call reports the host's current UTC time. The stored zone number is
    // reported but not applied to the time.
    std::time_t now = std::time(nullptr);
    std::tm t{};
    gmtime_r(&now, &t);
    char date[32], clock[32];
    std::strftime(date, sizeof date, "%Y/%m/%d", &t);
    std::strftime(clock, sizeof clock, "%H:%M:%S", &t);
    entry.outcome = "200";
    return text(std::string("date=") + date + "\r\ntime=" + clock + "\r\ntimezone=" +
                std::to_string(rec_.timezone) + "\r\ndst=0\r\nntp=1\r\nntpserver=pool.ntp.org\r\n");
}

// Each listed line adds to n: the visible world cameras first, then the extra lines exactly as
// configured.
HttpReply RecorderHttp::cameraList(LogEntry& entry) {
    std::string b;
    int n = 0;
    for (const auto& cam : sim_.world().cameras) {
        // seesAll shows every camera; otherwise a camera's id must appear in seesCameras.
        bool seen = rec_.seesAll;
        for (const auto& id : rec_.seesCameras)
            seen = seen || id == cam->id;
        if (!seen)
            continue;
        b += cameraLine(rec_, *cam) + "\r\n";
        ++n;
    }
    for (const auto& line : rec_.extraDiscoveryLines) {
        b += line + "\r\n";
        ++n;
    }
    entry.outcome = "200 " + std::to_string(n) + " cameras";
    return text(b);
}

HttpReply RecorderHttp::addCamera(const HttpRequest& req, LogEntry& entry) {
    auto id = strictInt(req.query, "avdevid");
    if (!id)
        return badRequest(entry, "avdevid missing");
    // A missing key reads as an empty string, so protocol and protocoltype become 0 through atoi.
    auto q = [&](const char* k) {
        auto it = req.query.find(k);
        return it == req.query.end() ? std::string() : it->second;
    };
    RecorderCamera c;
    c.avdevid = *id;
    c.name = q("avdevname");
    c.hostname = q("hostname");
    c.hostid = q("hostid");
    c.protocol = std::atoi(q("protocol").c_str());
    c.protocoltype = std::atoi(q("protocoltype").c_str());
    c.accountRaw = q("account");
    c.passRaw = q("pass");
    c.brand = q("brand");
    c.product = q("product");
    // Both raw and decoded forms are kept. A decode failure does not refuse the request: it stores
    // empty text and sets base64Ok to false.
    auto account = base64Decode(c.accountRaw);
    auto pass = base64Decode(c.passRaw);
    c.base64Ok = account.has_value() && pass.has_value();
    c.account = account.value_or("");
    c.password = pass.value_or("");
    // The table is written only after this check, so a missing hostname leaves it unchanged.
    if (c.hostname.empty())
        return badRequest(entry, "hostname missing");
    // Reusing an avdevid overwrites the earlier entry.
    rec_.table[*id] = c;
    entry.outcome = "200 camera " + c.hostname + " added as " + std::to_string(*id) +
                    (c.base64Ok ? "" : " (account/pass not Base64)");
    return text("result=ok\r\navdevid=" + std::to_string(*id) + "\r\n");
}

HttpReply RecorderHttp::regInfo(const HttpRequest& req, LogEntry& entry) {
    bool set = false;
    // Each of email, password and status that is present overwrites the stored value. The reply
    // echoes all three either way.
    if (auto it = req.query.find("email"); it != req.query.end()) {
        rec_.regEmail = it->second;
        set = true;
    }
    if (auto it = req.query.find("password"); it != req.query.end()) {
        rec_.regPassword = it->second;
        set = true;
    }
    if (auto it = req.query.find("status"); it != req.query.end()) {
        rec_.regInfoStatus = std::atoi(it->second.c_str());
        set = true;
    }
    entry.outcome = set ? "200 registration stored" : "200";
    return text("status=" + std::to_string(rec_.regInfoStatus) + "\r\nemail=" + rec_.regEmail +
                "\r\npassword=" + rec_.regPassword + "\r\n");
}

// The lock is held for the whole request; the private handlers rely on it.
HttpReply RecorderHttp::handle(const HttpRequest& req, LogEntry& entry) {
    std::lock_guard<std::mutex> lock(sim_.mutex());
    // Settling first lets storageinfo, datamatch and the poll in this same request see a format
    // that has just finished.
    settleFormat();
    const std::string name = requestName(req);
    // Handlers that log more replace this default outcome.
    entry.outcome = "200";
    if (name == "page") {
        HttpReply r;
        r.contentType = "text/html";
        r.body = "<!DOCTYPE html><html><head><title>" + rec_.model +
                 "</title></head><body><h1>" + rec_.model + " " + rec_.addressText +
                 "</h1><p>Simulated recorder web interface.</p></body></html>\n";
        return r;
    }
    if (name == "storageinfo")
        return storageInfo(req, entry);
    if (name == "datamatch")
        return text(std::string("match=") + (rec_.match ? "1" : "0") + "\r\n");
    if (name == "storageformat")
        return storageFormat(req, entry);
    if (name == "storageformatpoll") {
        // Only the percentage is reported here; reaching 100 is acted on by settleFormat at the
        // start of a request.
        int p = formatProgress(rec_);
        entry.outcome = "200 status=" + std::to_string(p);
        return text("status=" + std::to_string(p) + "\r\n");
    }
    if (name == "timezonelist") {
        // language defaults to 4 when absent and to 0 when it is not numeric.
        int lang = std::atoi(req.query.count("language") ? req.query.at("language").c_str() : "4");
        HttpReply r = text(timeZoneListBody(lang));
        r.contentType = "text/plain; charset=utf-8";
        return r;
    }
    if (name == "datetime")
        return dateTime(req, entry);
    if (name == "manrecord") {
        // A missing or non-numeric "record" sets manual recording to 0.
        rec_.manualRecord = std::atoi(req.query.count("record") ? req.query.at("record").c_str() : "0");
        return text("record=" + std::to_string(rec_.manualRecord) + "\r\n");
    }
    if (name == "myquenordiscovery")
        return cameraList(entry);
    if (name == "addavdev")
        return addCamera(req, entry);
    if (name == "delavdev") {
        auto id = strictInt(req.query, "avdevid");
        if (!id)
            return badRequest(entry, "avdevid missing");
        // An unknown id still gets status 200, with result=notfound instead of result=ok.
        bool had = rec_.table.erase(*id) != 0;
        entry.outcome = had ? "200 camera " + std::to_string(*id) + " removed" : "200 no such camera";
        return text(had ? "result=ok\r\n" : "result=notfound\r\n");
    }
    if (name == "myquenorportal") {
        // Every field comes from the scenario's portal settings or the recorder's registration
        // status.
        return text("status=" + std::to_string(rec_.regStatus) + "\r\naccess=" + rec_.portalAccess +
                    "\r\nportal_url=" + rec_.portalUrl + "\r\nportal_number=" + rec_.portalNumber +
                    "\r\nportal_dfp=" + rec_.portalDfp + "\r\nmodel=" + rec_.model +
                    "\r\nlocalhyperlink=" + rec_.localHyperlink + "\r\n");
    }
    if (name == "myquenorreginfo")
        return regInfo(req, entry);
    if (name == "myquenorregstatus") {
        // A "status" key sets the registration status through atoi; without it the call only reads
        // the status.
        if (req.query.count("status")) {
            rec_.regStatus = std::atoi(req.query.at("status").c_str());
            entry.outcome = "200 regstatus set to " + std::to_string(rec_.regStatus);
        }
        return text("status=" + std::to_string(rec_.regStatus) + "\r\n");
    }
    // Reached by "unknown" and by any /config/ name that is not handled above.
    entry.outcome = "404";
    HttpReply r;
    r.status = 404;
    r.body = "404 Not Found\r\n";
    return r;
}

} // namespace sim

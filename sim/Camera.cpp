/*
 * Serves one simulated camera over HTTP. requestName classifies the path, authenticate applies the
 * camera's auth mode except on the index page, and handle answers from the camera record. Camera
 * fields are copied or changed while the simulation's mutex is held. JPEG encoding runs on those
 * copies outside the lock.
 */
#include "Camera.h"

#include "Snapshot.h"

namespace sim {

std::string CameraHttp::requestName(const HttpRequest& req) const {
    if (req.path == "/userlist.cgi")
        return "userlist";
    if (req.path == "/system.cgi")
        return "system";
    if (req.path == "/image/jpeg.cgi")
        return "jpeg";
    return req.path == "/" || req.path == "/index.html" ? "page" : "unknown";
}

HttpAuth::Result CameraHttp::authenticate(const HttpRequest& req) {
    std::string user, password;
    AuthMode mode;
    {
        std::lock_guard<std::mutex> lock(sim_.mutex());
        user = cam_.user;
        password = cam_.password;
        mode = cam_.auth;
    }
    // The index page is served without credentials, whatever auth mode the camera is set to.
    if (requestName(req) == "page")
        mode = AuthMode::None;
    return auth_.check(mode, cam_.realm, user, password, req.method, req.target, req.authorization);
}

HttpReply CameraHttp::handle(const HttpRequest& req, LogEntry& entry) {
    const std::string name = requestName(req);
    HttpReply r;
    if (name == "jpeg") {
        int w, h, q;
        std::string caption;
        {
            std::lock_guard<std::mutex> lock(sim_.mutex());
            w = cam_.snapWidth;
            h = cam_.snapHeight;
            q = cam_.snapQuality;
            caption = cam_.model + " " + cam_.id;
            // The snapshot is counted when the request arrives, so a failed encoding still counts.
            cam_.snapshots++;
        }
        // Encoded outside the lock: a large picture takes a while.
        r.body = makeSnapshotJpeg(w, h, q, sim_.elapsedMs(), caption);
        r.contentType = "image/jpeg";
        // An empty body from the encoder is the failure signal and turns into a 500.
        if (r.body.empty()) {
            r.status = 500;
            entry.outcome = "500 encoding failed";
        } else {
            entry.outcome = "200 " + std::to_string(w) + "x" + std::to_string(h) + " " +
                            std::to_string(r.body.size()) + " bytes";
        }
        return r;
    }
    std::lock_guard<std::mutex> lock(sim_.mutex());
    if (name == "userlist") {
        r.body = "user1=" + cam_.user + ",administrator\r\nuser2=guest,viewer\r\n";
        entry.outcome = "200";
        return r;
    }
    if (name == "system") {
        auto q = [&](const char* k) {
            auto it = req.query.find(k);
            return it == req.query.end() ? std::string() : it->second;
        };
        std::string id = q("AdminID");
        std::string pw = q("AdminPassword");
        // The change needs AdminID equal to the current user and a new password of 1 to 64
        // characters. The old password is not part of this form.
        if (id != cam_.user || pw.empty() || pw.size() > 64 || !req.query.count("AdminPassword")) {
            entry.outcome = "400: needs AdminID=" + cam_.user + " and a new AdminPassword";
            r.status = 400;
            r.body = "400 Bad Request\r\n";
            return r;
        }
        cam_.password = pw;
        cam_.passwordChanges++;
        entry.outcome = "200 password changed";
        // Echoes the new settings. On a camera whose user is admin,
        // AdminID=admin&AdminPassword=secret1&ConfigReboot=No answers three CR LF-terminated
        // lines. A missing ConfigReboot echoes as empty.
        r.body = "AdminID=" + id + "\r\nAdminPassword=" + pw + "\r\nConfigReboot=" +
                 q("ConfigReboot") + "\r\n";
        return r;
    }
    if (name == "page") {
        r.contentType = "text/html";
        r.body = "<!DOCTYPE html><html><body><h1>" + cam_.model + " " + cam_.addressText +
                 "</h1></body></html>\n";
        entry.outcome = "200";
        return r;
    }
    r.status = 404;
    r.body = "404 Not Found\r\n";
    entry.outcome = "404";
    return r;
}

} // namespace sim

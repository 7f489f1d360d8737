// One HTTP or HTTPS listener on one address and port, serving one device (an Endpoint).
// It applies the device's faults around the device's own handling: before (delay, late,
// drop, hang, status, bad-request), and on the reply (body, twice, truncate, oversize,
// stall, no-eoi, thumbnail).
#pragma once

#include "Certs.h"
#include "HttpAuth.h"
#include "Sim.h"

#include <map>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
struct Request;
} // namespace httplib

namespace sim {

struct HttpRequest {
    std::string method;
    std::string target;   // as on the request line
    std::string path;     // before "?"
    std::string rawQuery; // after the first "?"
    std::map<std::string, std::string> query;
    std::string body;
    std::string authorization;
    std::string cookie;
    bool secure = false;
    std::string remote;
};

class Endpoint {
public:
    virtual ~Endpoint() = default;
    virtual std::string deviceId() const = 0;
    // Short request name for faults and the log ("datetime", "jpeg", "signin", ...).
    virtual std::string requestName(const HttpRequest& req) const = 0;
    virtual FaultList& faults() = 0;
    // Checks credentials; the result's deny reply goes out when !ok.
    virtual HttpAuth::Result authenticate(const HttpRequest& req) = 0;
    // A 401 challenge of the given kind, for the "status 401" fault.
    virtual HttpReply challenge(AuthMode kind) = 0;
    // Serves the request; takes the simulator lock itself; fills entry.outcome.
    virtual HttpReply handle(const HttpRequest& req, LogEntry& entry) = 0;
};

class HttpHost {
public:
    // tls: certificate and key for HTTPS; null for plain HTTP.
    HttpHost(Sim& sim, Endpoint& endpoint, std::string address, int port, CertKey* tls);
    ~HttpHost();

    bool start(std::string& error);
    void stop();
    std::string describe() const;

private:
    void serve(const httplib::Request& req, void* res);

    Sim& sim_;
    Endpoint& endpoint_;
    std::string address_;
    int port_;
    bool secure_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
};

} // namespace sim

// A simulated recorder's HTTP/HTTPS configuration interface under "/config/".
#pragma once

#include "HttpHost.h"

namespace sim {

class RecorderHttp : public Endpoint {
public:
    RecorderHttp(Sim& sim, Recorder& rec) : sim_(sim), rec_(rec), auth_(rec.digestAlgorithms) {}

    std::string deviceId() const override { return rec_.id; }
    std::string requestName(const HttpRequest& req) const override;
    FaultList& faults() override { return rec_.faults; }
    HttpAuth::Result authenticate(const HttpRequest& req) override;
    HttpReply challenge(AuthMode kind) override { return auth_.challenge(kind, rec_.realm); }
    HttpReply handle(const HttpRequest& req, LogEntry& entry) override;

private:
    // Each takes the simulator lock as held.
    HttpReply storageInfo(const HttpRequest& req, LogEntry& entry);
    HttpReply storageFormat(const HttpRequest& req, LogEntry& entry);
    HttpReply dateTime(const HttpRequest& req, LogEntry& entry);
    HttpReply cameraList(LogEntry& entry);
    HttpReply addCamera(const HttpRequest& req, LogEntry& entry);
    HttpReply regInfo(const HttpRequest& req, LogEntry& entry);
    void settleFormat();

    Sim& sim_;
    Recorder& rec_;
    HttpAuth auth_;
};

// The recorder's line for one camera: addedFlag;address;mac;brand;model;account;password;
// extra;protocolType.
std::string cameraLine(const Recorder& rec, const Camera& cam);

} // namespace sim

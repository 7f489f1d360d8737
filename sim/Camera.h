// A simulated camera's HTTP interface: "/userlist.cgi", "/system.cgi" and "/image/jpeg.cgi".
#pragma once

#include "HttpHost.h"

namespace sim {

// HTTP endpoint for one camera. It keeps references to the simulation and the camera, so both must
// outlive it. Its digest handling is built from the camera's own algorithm list.
class CameraHttp : public Endpoint {
public:
    CameraHttp(Sim& sim, Camera& cam) : sim_(sim), cam_(cam), auth_(cam.digestAlgorithms) {}

    std::string deviceId() const override { return cam_.id; }
    std::string requestName(const HttpRequest& req) const override;
    FaultList& faults() override { return cam_.faults; }
    HttpAuth::Result authenticate(const HttpRequest& req) override;
    HttpReply challenge(AuthMode kind) override { return auth_.challenge(kind, cam_.realm); }
    HttpReply handle(const HttpRequest& req, LogEntry& entry) override;

private:
    Sim& sim_;
    Camera& cam_;
    HttpAuth auth_;
};

} // namespace sim

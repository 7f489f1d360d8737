// The simulated myquenor cloud service: sign-up ("/signin"), sign-in ("/account/?signin")
// and binding a recorder ("/account/?add" with the "myquenor" cookie), accounts in memory.
#pragma once

#include "HttpHost.h"

namespace sim {

class CloudHttp : public Endpoint {
public:
    CloudHttp(Sim& sim, Cloud& cloud) : sim_(sim), cloud_(cloud) {}

    std::string deviceId() const override { return "cloud"; }
    std::string requestName(const HttpRequest& req) const override;
    FaultList& faults() override { return cloud_.faults; }
    HttpAuth::Result authenticate(const HttpRequest&) override { return {true, "none", {}}; }
    HttpReply challenge(AuthMode kind) override { return auth_.challenge(kind, "myquenor"); }
    HttpReply handle(const HttpRequest& req, LogEntry& entry) override;

private:
    // Each expects the simulator lock held.
    HttpReply signUp(const std::map<std::string, std::string>& form, LogEntry& entry);
    HttpReply signIn(const std::map<std::string, std::string>& form, LogEntry& entry);
    HttpReply bind(const std::map<std::string, std::string>& form, const std::string& cookie,
                   LogEntry& entry);
    std::string newSession(const std::string& email);

    Sim& sim_;
    Cloud& cloud_;
    HttpAuth auth_;
};

// Value of the cookie named name in a Cookie header ("a=1; myquenor=xyz;"); empty when absent.
std::string cookieValue(const std::string& header, const std::string& name);

} // namespace sim

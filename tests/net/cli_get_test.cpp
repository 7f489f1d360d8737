#include "DigestOracle.h"
#include "NetTestEnv.h"
#include "ScriptedPeer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {
struct CliResult {
    int exit = -1;
    std::string out;
};

CliResult RunCli(const std::string& args) {
    CliResult r;
    FILE* pipe = ::popen((std::string(SKARVEL_CLI_PATH) + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe)
        return r;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        r.out.append(buf, n);
    const int status = ::pclose(pipe);
    r.exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

TEST(CliGet, AnswersADigestChallengeWithOneMoreAttemptAndMapsTheExitCode) {
    ClearNetworkEnvironment();
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        if (req.target == "/missing")
            c.Respond(404, "Not Found", "nothing here");
        else if (DigestAnswerIsRight(req.Header("Authorization"), "admin", "pw", "NVR", "n",
                                     "GET", req.target))
            c.Respond(200, "OK", "timezone=5\r\n");
        else
            c.Respond(401, "Unauthorized", "",
                      "WWW-Authenticate: Digest realm=\"NVR\", nonce=\"n\", qop=\"auth\"\r\n");
    });
    const std::string port = " --port " + std::to_string(peer.Port());

    CliResult r = RunCli("get --user admin --password pw" + port + " 127.0.0.1 /config/datetime");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "HTTP/1.1 200 OK\ntimezone=5\r\n");
    EXPECT_EQ(peer.Requests().size(), 2u);

    r = RunCli("get --user admin --password wrong" + port + " 127.0.0.1 /config/datetime");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "HTTP/1.1 401 Unauthorized\n");

    r = RunCli("get" + port + " 127.0.0.1 /missing");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "HTTP/1.1 404 Not Found\nnothing here");

    EXPECT_EQ(RunCli("get 127.0.0.1").exit, 1); // usage
}
} // namespace

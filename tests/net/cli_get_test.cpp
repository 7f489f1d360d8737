#include "DigestOracle.h"
#include "NetTestEnv.h"
#include "ScriptedPeer.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace {
struct CliResult {
    int exit = -1;
    std::string out;
};

// Runs skarvel-cli with `args`; its standard input is `input` (nothing when empty).
CliResult RunCli(const std::string& args, const std::string& input = "") {
    CliResult r;
    char inputPath[] = "/tmp/skarvel-cli-input-XXXXXX";
    const int fd = ::mkstemp(inputPath);
    if (fd < 0 || ::write(fd, input.data(), input.size()) != ssize_t(input.size()))
        return r;
    ::close(fd);
    FILE* pipe = ::popen((std::string(SKARVEL_CLI_PATH) + " " + args + " 2>/dev/null <" +
                          inputPath).c_str(),
                         "r");
    if (!pipe) {
        ::unlink(inputPath);
        return r;
    }
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, pipe)) > 0)
        r.out.append(buf, n);
    const int status = ::pclose(pipe);
    ::unlink(inputPath);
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

    // A refusal with an endless body is shown only so far, and the command ends.
    ScriptedPeer endless;
    endless.OnRequest([](const PeerRequest&, PeerConnection& c) {
        if (c.Send("HTTP/1.1 401 Unauthorized\r\nTransfer-Encoding: chunked\r\n\r\n"))
            while (c.Send("4000\r\n" + std::string(0x4000, 'x') + "\r\n")) {
            }
    });
    r = RunCli("get --port " + std::to_string(endless.Port()) + " 127.0.0.1 /config/datetime");
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out.size(), std::string("HTTP/1.1 401 Unauthorized\n").size() + 64 * 1024);

    EXPECT_EQ(RunCli("get 127.0.0.1").exit, 1); // usage
}
// "--password -" takes the password from a line of standard input, so it never shows in the
// process list; and what the device writes in its status line is shown escaped.
TEST(CliGet, APasswordFromStandardInputAndAnEscapedStatusLine) {
    ClearNetworkEnvironment();
    ScriptedPeer peer;
    peer.OnRequest([](const PeerRequest& req, PeerConnection& c) {
        if (req.Header("Authorization") == "Basic YWRtaW46czNjciN0") // admin:s3cr#t
            c.Send("HTTP/1.1 200 \x1b[2J\x1b]0;owned\x07OK\r\nContent-Length: 2\r\n\r\nin");
        else
            c.Respond(401, "Unauthorized", "", "WWW-Authenticate: Basic realm=\"NVR\"\r\n");
    });
    const std::string args = "get --user admin --password - --port " +
                             std::to_string(peer.Port()) + " 127.0.0.1 /config/datetime";

    CliResult r = RunCli(args, "s3cr#t\nsecond line\n");
    EXPECT_EQ(r.exit, 0);
    EXPECT_EQ(r.out, "HTTP/1.1 200 \\x1b[2J\\x1b]0;owned\\x07OK\nin");
    r = RunCli(args, "s3cr#t\r\n"); // a line from a Windows editor
    EXPECT_EQ(r.exit, 0);
    r = RunCli(args, ""); // no line to read: nothing is sent
    const size_t before = peer.Requests().size();
    EXPECT_EQ(r.exit, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(peer.Requests().size(), before);
    // A password given on the command line still works.
    r = RunCli("get --user admin --password s3cr#t --port " + std::to_string(peer.Port()) +
               " 127.0.0.1 /config/datetime");
    EXPECT_EQ(r.exit, 0);
}
} // namespace

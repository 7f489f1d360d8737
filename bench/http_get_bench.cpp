// Time per GET through HttpGet on one kept-alive connection, against the curl command-line tool
// fetching the same URL the same number of times in one invocation (so it keeps its connection
// too), in the same run. Reports medians over rounds and the ratio.
//
//   build/release/bin/skarvel_bench_http                       (a local server on 127.0.0.1)
//   scripts/netns run --sim build/release/bin/skarvel-sim --scenario tests/net/sim_catalogue.json
//       -- build/release/bin/skarvel_bench_http --host 10.77.0.10 --port 80
//       --target /config/datetime --password Secret12          (the simulated recorder)
// Options: --gets N (per round, 200), --rounds R (7), --bytes B (local server body, 200),
// --auth basic|digest (how the curl tool is told to authenticate; basic by default).
// Loopback only: the host must be a 127.x.y.z address, or a simulator address (10.77.0.x) when
// run inside scripts/netns.
#include "core/net/HttpGet.h"

#include <httplib.h>
#include <spawn.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

struct Options {
    std::string host = "127.0.0.1";
    int port = 0; // 0: start the local server
    std::string target = "/config/datetime";
    std::string user = "admin";
    std::string password;
    int gets = 200;
    int rounds = 7;
    size_t bytes = 200;
    bool digest = false; // how the curl tool authenticates; ours finds out by itself
};

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// One round through HttpGet: microseconds per GET, or a negative value on failure.
double RoundHttpGet(const Options& o) {
    HttpGet http;
    if (!http.Connect(o.host, o.user, o.password, 5000, 0, o.port))
        return -1;
    std::vector<char> buffer(64000);
    size_t length = buffer.size(); // a first exchange settles the authentication mode
    if (!http.Get(o.target, buffer.data(), length)) {
        length = buffer.size();
        if (!http.Get(o.target, buffer.data(), length))
            return -1;
    }
    const auto start = Clock::now();
    for (int i = 0; i < o.gets; ++i) {
        length = buffer.size();
        if (!http.Get(o.target, buffer.data(), length))
            return -1;
    }
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count() / o.gets;
}

// One curl process fetching the URL `count` times on its connection: total microseconds.
double RunCurl(const Options& o, int count) {
    const std::string url = "http://" + o.host + ":" + std::to_string(o.port) + o.target;
    std::vector<std::string> args = {"curl", "-s", "-f", "--noproxy", "*",
                                     o.digest ? "--digest" : "--basic", "-u",
                                     o.user + ":" + o.password};
    for (int i = 0; i < count; ++i)
        args.push_back(url);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    const auto start = Clock::now();
    pid_t pid = 0;
    const int rc = posix_spawnp(&pid, "curl", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    const double us = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return us;
}

bool Parse(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 >= argc)
            return false;
        const char* v = argv[++i];
        if (a == "--host") o.host = v;
        else if (a == "--port") o.port = std::atoi(v);
        else if (a == "--target") o.target = v;
        else if (a == "--user") o.user = v;
        else if (a == "--password") o.password = v;
        else if (a == "--gets") o.gets = std::max(1, std::atoi(v));
        else if (a == "--rounds") o.rounds = std::max(1, std::atoi(v));
        else if (a == "--bytes") o.bytes = std::strtoul(v, nullptr, 10);
        else if (a == "--auth") o.digest = std::string(v) == "digest";
        else return false;
    }
    // Loopback, or the simulator's addresses inside the namespaces scripts/netns made.
    return o.host.rfind("127.", 0) == 0 ||
           (std::getenv("SKARVEL_SIM_DIR") && o.host.rfind("10.77.0.", 0) == 0);
}
} // namespace

int main(int argc, char** argv) {
    Options o;
    if (!Parse(argc, argv, o)) {
        std::fprintf(stderr, "usage: see the comment at the top of http_get_bench.cpp "
                             "(the host must be on loopback)\n");
        return 2;
    }
    for (const char* name : {"http_proxy", "https_proxy", "HTTP_PROXY", "HTTPS_PROXY", "ALL_PROXY",
                             "all_proxy"})
        ::unsetenv(name);

    httplib::Server server;
    std::thread serverThread;
    if (o.port == 0) {
        const std::string body(o.bytes, 'x');
        server.Get(".*", [body](const httplib::Request&, httplib::Response& res) {
            res.set_content(body, "text/plain");
        });
        server.set_keep_alive_max_count(1000000);
        server.set_tcp_nodelay(true); // no Nagle pause between head and body
        o.port = server.bind_to_any_port("127.0.0.1");
        serverThread = std::thread([&] { server.listen_after_bind(); });
        // The socket already listens after the bind: early connections wait in its backlog.
    }

    // Per GET for curl: the whole run divided by the GETs (process start included), and the
    // marginal cost, (run of 1 + N GETs - run of 1 GET) / N, which leaves the start out.
    std::vector<double> ours, curlWhole, curlMarginal;
    bool failed = false;
    for (int r = 0; r < o.rounds; ++r) { // interleaved so all see the same machine load
        const double us = RoundHttpGet(o);
        const double one = RunCurl(o, 1), many = RunCurl(o, o.gets + 1);
        failed = failed || us < 0 || one < 0 || many < 0;
        ours.push_back(us);
        curlWhole.push_back(many / (o.gets + 1));
        curlMarginal.push_back((many - one) / o.gets);
    }
    if (serverThread.joinable()) {
        server.stop();
        serverThread.join();
    }
    if (failed) {
        std::fprintf(stderr, "a round failed (is the target reachable, is curl installed?)\n");
        return 1;
    }
    const double a = Median(ours), b = Median(curlMarginal), c = Median(curlWhole);
    std::printf("target         http://%s:%d%s, %d GETs per round, %d rounds\n",
                o.host.c_str(), o.port, o.target.c_str(), o.gets, o.rounds);
    std::printf("HttpGet        %8.1f us per GET (median of rounds)\n", a);
    std::printf("curl marginal  %8.1f us per GET (process start left out)\n", b);
    std::printf("curl whole     %8.1f us per GET (process start spread over the GETs)\n", c);
    std::printf("ratio          %8.2f HttpGet / curl marginal, %.2f HttpGet / curl whole\n",
                a / b, a / c);
    return 0;
}

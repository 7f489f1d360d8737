// skarvel-sim: simulated KVR-880X recorders, cameras and the myquenor cloud service.
// Runs a scenario until stopped (SIGINT/SIGTERM); see sim/README.md.

#include "Camera.h"
#include "Certs.h"
#include "CloudService.h"
#include "HttpHost.h"
#include "Recorder.h"
#include "Scenario.h"
#include "Sim.h"
#include "UdpResponder.h"

#include <sys/prctl.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

namespace {

const char kUsage[] =
    "usage: skarvel-sim --scenario FILE [options]\n"
    "\n"
    "Simulates the recorders, cameras and cloud service a scenario names, on their own\n"
    "addresses: UDP 62976 (search and account commands), the recorders' HTTP and HTTPS\n"
    "configuration interface, the cameras' HTTP interface and the cloud service's HTTPS.\n"
    "The addresses must exist on this host (scripts/netns puts them into a namespace).\n"
    "\n"
    "options:\n"
    "  --scenario FILE     the scenario to run (JSON, see sim/README.md); required\n"
    "  --state FILE        keep the whole device state as JSON in FILE: written at start,\n"
    "                      after every request (before its reply leaves), on SIGUSR1 and at\n"
    "                      exit. Its appearance means the simulator is ready.\n"
    "  --ca-cert FILE      test CA certificate (PEM) that signs \"ca\", \"expired\" and\n"
    "  --ca-key FILE       \"mismatched\" certificates; both or neither. Without them a new\n"
    "                      CA is made at start.\n"
    "  --ca-out FILE       write the CA certificate (PEM) to FILE, for clients to trust\n"
    "  --udp-port N        UDP port of the search and account protocol (default 62976)\n"
    "  --port-offset N     add N to every TCP port of the scenario (unprivileged tests)\n"
    "  --duration SEC      stop by itself after SEC seconds\n"
    "  --exit-with-parent  stop when the process that started it ends (for harnesses)\n"
    "  --print-addresses   print the IPv4 addresses the scenario serves, one a line, and exit\n"
    "  --print-hosts       print \"address name\" lines for host names clients must resolve\n"
    "                      (the cloud service), and exit\n"
    "  --check             read and check the scenario, then exit (0 when it is good)\n"
    "  -v, --verbose       log every request to standard error\n"
    "  -h, --help          show this text\n"
    "\n"
    "exit status: 0 after a stop by signal or --duration, 1 for bad usage or scenario,\n"
    "2 when an address or port cannot be served.\n";

// Command-line settings. A zero duration means run until a signal arrives.
struct Options {
    std::string scenario, state, caCert, caKey, caOut;
    int udpPort = 62976;
    int portOffset = 0;
    int duration = 0;
    bool printAddresses = false, printHosts = false, check = false, verbose = false;
    bool exitWithParent = false;
};

[[noreturn]] void usageError(const std::string& msg) {
    std::fprintf(stderr, "skarvel-sim: %s\n(see skarvel-sim --help)\n", msg.c_str());
    std::exit(1);
}

// Accepts only a whole decimal string within [lo, hi]. An empty value, trailing characters such as
// "5s", or an out-of-range number ends the program with status 1 through usageError.
int toInt(const std::string& opt, const char* v, int lo, int hi) {
    char* end = nullptr;
    long n = std::strtol(v, &end, 10);
    if (!*v || *end || n < lo || n > hi)
        usageError(opt + " needs a number from " + std::to_string(lo) + " to " + std::to_string(hi));
    return int(n);
}

Options parse(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Takes the following argument and advances i past it, so the loop never reads an option's
        // value as an option. A missing value is a usage error.
        auto value = [&]() -> const char* {
            if (i + 1 >= argc)
                usageError(a + " needs a value");
            return argv[++i];
        };
        // Help is acted on as soon as it is met, so it exits 0 even when later arguments are
        // invalid.
        if (a == "-h" || a == "--help") {
            std::fputs(kUsage, stdout);
            std::exit(0);
        } else if (a == "--scenario") {
            o.scenario = value();
        } else if (a == "--state") {
            o.state = value();
        } else if (a == "--ca-cert") {
            o.caCert = value();
        } else if (a == "--ca-key") {
            o.caKey = value();
        } else if (a == "--ca-out") {
            o.caOut = value();
        } else if (a == "--udp-port") {
            o.udpPort = toInt(a, value(), 1, 65535);
        } else if (a == "--port-offset") {
            o.portOffset = toInt(a, value(), 0, 60000);
        } else if (a == "--duration") {
            o.duration = toInt(a, value(), 1, 86400 * 7);
        } else if (a == "--exit-with-parent") {
            o.exitWithParent = true;
        } else if (a == "--print-addresses") {
            o.printAddresses = true;
        } else if (a == "--print-hosts") {
            o.printHosts = true;
        } else if (a == "--check") {
            o.check = true;
        } else if (a == "-v" || a == "--verbose") {
            o.verbose = true;
        } else {
            usageError("unknown option " + a);
        }
    }
    if (o.scenario.empty())
        usageError("--scenario FILE is required");
    if (o.caCert.empty() != o.caKey.empty())
        usageError("--ca-cert and --ca-key go together");
    return o;
}

} // namespace

int main(int argc, char** argv) {
    using namespace sim;
    Options opt = parse(argc, argv);

    std::unique_ptr<Scenario> world;
    try {
        world = loadScenario(opt.scenario);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvel-sim: %s: %s\n", opt.scenario.c_str(), e.what());
        return 1;
    }
    // The check and print modes return before any signal setup, certificates or sockets, so they
    // need no scenario addresses on this host.
    if (opt.check) {
        std::printf("%s: %zu recorders, %zu cameras%s\n", world->name.c_str(),
                    world->recorders.size(), world->cameras.size(),
                    world->cloud.present ? ", cloud service" : "");
        return 0;
    }
    if (opt.printAddresses) {
        for (const auto& a : world->addresses())
            std::printf("%s\n", a.c_str());
        return 0;
    }
    if (opt.printHosts) {
        if (world->cloud.present)
            std::printf("%s %s\n", world->cloud.addressText.c_str(), world->cloud.host.c_str());
        return 0;
    }
    // Only nonzero device ports are shifted, so a zero port stays unserved. The cloud port is
    // shifted either way. With --port-offset 8000, an HTTP port of 80 becomes 8080.
    for (auto& r : world->recorders) {
        if (r->httpPort)
            r->httpPort += opt.portOffset;
        if (r->httpsPort)
            r->httpsPort += opt.portOffset;
    }
    for (auto& c : world->cameras)
        if (c->httpPort)
            c->httpPort += opt.portOffset;
    world->cloud.port += opt.portOffset;

    // Signals are taken by sigwait below, so every thread started from here on blocks them.
    sigset_t sigs;
    sigemptyset(&sigs);
    for (int s : {SIGINT, SIGTERM, SIGHUP, SIGUSR1})
        sigaddset(&sigs, s);
    // Blocking these before any thread starts makes every later thread inherit the mask. The
    // signals then stay pending until sigtimedwait in the main loop takes them.
    pthread_sigmask(SIG_BLOCK, &sigs, nullptr);
    // Writing to a peer that closed its connection then fails with an error instead of ending the
    // process.
    std::signal(SIGPIPE, SIG_IGN);
    // A harness killed outright cannot stop us; its death does.
    if (opt.exitWithParent && (prctl(PR_SET_PDEATHSIG, SIGTERM) != 0 || getppid() == 1))
        return 0;

    // Built from the given CA files, or with a new CA when both paths are empty. A failure here
    // ends with status 1 before the simulator exists.
    std::unique_ptr<CertFactory> certs;
    try {
        certs = std::make_unique<CertFactory>(opt.caCert, opt.caKey);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "skarvel-sim: %s\n", e.what());
        return 1;
    }
    if (!opt.caOut.empty() && !certs->writeCaPem(opt.caOut)) {
        std::fprintf(stderr, "skarvel-sim: cannot write %s\n", opt.caOut.c_str());
        return 1;
    }

    // The simulator takes ownership of the scenario. From here on, w refers into it, and the ports
    // adjusted above are the ones it serves.
    Sim simulator(std::move(world), opt.state, opt.verbose);
    Scenario& w = simulator.world();
    // Each object sits behind a unique_ptr, so the references and pointers handed to HttpHost stay
    // valid while these vectors grow, until main returns.
    std::vector<std::unique_ptr<CertKey>> keys;
    std::vector<std::unique_ptr<Endpoint>> endpoints;
    std::vector<std::unique_ptr<HttpHost>> hosts;
    // Each call adds one listener. endpoints.back() is the endpoint just pushed, so a device's
    // HTTP and HTTPS listeners share one endpoint object.
    auto serve = [&](Endpoint& ep, const std::string& addr, int port, CertKey* tls) {
        hosts.push_back(std::make_unique<HttpHost>(simulator, ep, addr, port, tls));
    };
    for (auto& r : w.recorders) {
        endpoints.push_back(std::make_unique<RecorderHttp>(simulator, *r));
        if (r->httpPort)
            serve(*endpoints.back(), r->addressText, r->httpPort, nullptr);
        if (r->httpsPort) {
            // Device certificates are made with an empty host name and the device's address. Only
            // the cloud certificate below passes a host name.
            keys.push_back(std::make_unique<CertKey>(certs->make(r->certificate, "", r->addressText)));
            serve(*endpoints.back(), r->addressText, r->httpsPort, keys.back().get());
        }
    }
    for (auto& c : w.cameras) {
        endpoints.push_back(std::make_unique<CameraHttp>(simulator, *c));
        if (c->httpPort)
            serve(*endpoints.back(), c->addressText, c->httpPort, nullptr);
        if (c->httpsPort) {
            keys.push_back(std::make_unique<CertKey>(certs->make(c->certificate, "", c->addressText)));
            serve(*endpoints.back(), c->addressText, c->httpsPort, keys.back().get());
        }
    }
    if (w.cloud.present) {
        endpoints.push_back(std::make_unique<CloudHttp>(simulator, w.cloud));
        keys.push_back(std::make_unique<CertKey>(
            certs->make(w.cloud.certificate, w.cloud.host, w.cloud.addressText)));
        serve(*endpoints.back(), w.cloud.addressText, w.cloud.port, keys.back().get());
    }

    UdpResponder udp(simulator, opt.udpPort);
    std::string error;
    int status = 0;
    // The UDP responder starts first. Once any start fails, status becomes 2 and no further HTTP
    // host is started, but the shutdown steps below still run.
    if (!udp.start(error)) {
        std::fprintf(stderr, "skarvel-sim: %s\n", error.c_str());
        status = 2;
    }
    for (auto& h : hosts) {
        if (status == 0 && !h->start(error)) {
            std::fprintf(stderr, "skarvel-sim: %s\n", error.c_str());
            status = 2;
        }
    }
    if (status == 0) {
        // The state is written before the ready line is printed, so the state file's appearance
        // marks readiness.
        simulator.writeState();
        std::printf("skarvel-sim: ready: scenario \"%s\", %zu recorders, %zu cameras%s, %zu "
                    "listeners\n",
                    w.name.c_str(), w.recorders.size(), w.cameras.size(),
                    w.cloud.present ? ", cloud service" : "", hosts.size());
        std::fflush(stdout);
        // end stays 0 without --duration. With --duration 5, the loop wakes at least once a second
        // and breaks about five seconds after this point.
        time_t end = opt.duration ? std::time(nullptr) + opt.duration : 0;
        for (;;) {
            timespec ts{1, 0};
            // Waits up to one second for one of the blocked signals. On a timeout only the
            // duration check can end the loop.
            int s = sigtimedwait(&sigs, nullptr, &ts);
            // SIGUSR1 takes a state snapshot and keeps the simulator running.
            if (s == SIGUSR1) {
                simulator.writeState();
                continue;
            }
            if (s == SIGINT || s == SIGTERM || s == SIGHUP)
                break;
            if (end && std::time(nullptr) >= end)
                break;
        }
    }
    // Shutdown runs on both the normal and the failed-start paths. The simulator is told to stop
    // first, then each HTTP host and the UDP responder are stopped, and the final state is written
    // only after all of them.
    simulator.requestStop();
    for (auto& h : hosts)
        h->stop();
    udp.stop();
    simulator.writeState();
    return status;
}

// The simulated world: recorders, cameras and the cloud service, as read from a scenario file
// and then changed by the requests they receive. Plain records; Sim (Sim.h) guards them with
// one lock.
#pragma once

#include "Faults.h"
#include "Wire.h"

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace sim {

enum class AuthMode { None, Basic, Digest };
const char* authModeName(AuthMode m);

// What a device's TLS certificate looks like: made at start in every case.
//   "self-signed" (recorder default), "ca" (signed by the test CA; cloud default),
//   "expired" (CA-signed, validity in the past), "mismatched" (CA-signed, other host name),
//   "untrusted" (self-signed, for a device that should have a CA-signed one).
bool isKnownCertificateKind(const std::string& kind);

// Identity and account shared by everything that answers on UDP 62976 and HTTP.
struct Device {
    std::string id;
    std::string kind; // "recorder" or "camera"
    std::string model;
    Ipv4 address{};
    std::string addressText;
    Mac mac{};
    int httpPort = 80;
    int httpsPort = 0;     // 0: no HTTPS
    bool discoverable = true; // answers the search probe
    bool udpAccount = true;   // answers VerifyAccount / SetAccountPassword
    std::string deviceName;   // bytes 22-85 of the search reply
    std::string firmware;     // bytes 86-117
    std::string serial;       // second text field, bytes 226-289
    std::string user = "admin";
    std::string password;
    AuthMode auth = AuthMode::Basic;
    // Digest challenges of a 401, one WWW-Authenticate header each, in this order.
    std::vector<std::string> digestAlgorithms{"MD5"};
    std::string realm;
    std::string certificate = "self-signed";
    FaultList faults;
    int passwordChanges = 0;
};

struct Disk {
    bool plug = false;
    bool ready = false;
    int type = 0;
    std::string devicename;
    std::string modelname;
    long long sizeMb = 0;
    int fs = 0;          // file-system code 0..5 reported in partitioninfo
    int partitions = 1;  // usedpartition
    bool formatted = false;
    int formatCount = 0;
};

struct RecorderCamera { // one entry of the recorder's camera table (addavdev)
    int avdevid = 0;
    std::string name, hostname, hostid, brand, product;
    int protocol = 0, protocoltype = 0;
    std::string accountRaw, passRaw; // as sent (Base64)
    std::string account, password;   // decoded; empty when the Base64 was bad
    bool base64Ok = true;
};

struct FormatJob {
    bool active = false;
    bool done = false;
    std::string kind; // "bay" or "raid"
    int bay = -1;
    int raid = -1;
    int fs = 0;
    int partition = 0;
    std::chrono::steady_clock::time_point start{};
    int durationMs = 3000;
};

struct Recorder : Device {
    Disk disks[2];
    int formatMs = 3000;
    FormatJob job;
    int raid = -1; // last RAID type formatted, -1 = none (per-bay)
    int formatsStarted = 0;     // format commands accepted
    int formatsOverlapping = 0; // of those, accepted while another format still ran
    bool match = false;
    int timezone = 1;
    int manualRecord = 0;
    int zoneCount = 0; // filled from the zone table
    // Cloud values
    std::string portalAccess = "1";
    std::string portalUrl;
    std::string portalNumber;
    std::string portalDfp;
    std::string localHyperlink;
    int regStatus = 0;
    std::string regEmail, regPassword;
    int regInfoStatus = 0;
    std::map<int, RecorderCamera> table;
    std::vector<std::string> seesCameras; // ids; empty with seesAll = every camera
    bool seesAll = true;
    std::vector<std::string> extraDiscoveryLines; // raw lines appended to the camera list
};

struct Camera : Device {
    std::string brand = "Quenor";
    int protocolType = 1;   // 0: discovery-protocol camera, otherwise HTTP
    std::string reportAddress;  // how recorders report its address (default address[:port])
    std::string reportedAccount = "admin";
    std::string reportedPassword;
    std::string extra;
    int snapWidth = 640, snapHeight = 360, snapQuality = 80;
    int snapshots = 0;
};

struct CloudAccount {
    std::string email, password, first, last;
};

struct CloudBinding {
    std::string device, email, model, dfp;
};

struct Cloud {
    bool present = false;
    std::string host = "cloud.myquenor.test";
    Ipv4 address{};
    std::string addressText;
    int port = 443;
    std::string certificate = "ca";
    std::vector<CloudAccount> accounts;
    std::map<std::string, std::string> sessions; // cookie value -> e-mail
    std::vector<CloudBinding> bindings;
    FaultList faults;
    int signups = 0, signins = 0, binds = 0;
};

struct Scenario {
    std::string name;
    std::string description;
    // false ("state_writes": "on_signal"): the state file is written at start, on SIGUSR1 and at
    // the end only. For benchmarks of large sites, where rewriting the whole state after every
    // request under the world's lock would make the simulator the slowest device on the LAN.
    bool stateEveryRequest = true;
    std::vector<std::unique_ptr<Recorder>> recorders;
    std::vector<std::unique_ptr<Camera>> cameras;
    Cloud cloud;

    // Every address the simulator serves, in scenario order, without repeats.
    std::vector<std::string> addresses() const;
    Camera* findCamera(const std::string& id) const;
};

// Reads and checks a scenario file; throws std::runtime_error naming the problem.
std::unique_ptr<Scenario> loadScenario(const std::string& path);
std::unique_ptr<Scenario> parseScenario(const std::string& jsonText);

} // namespace sim

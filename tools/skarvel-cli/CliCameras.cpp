// cameras, camera-check, camera-password and snapshot: the camera page's exchanges from the
// command line, through the same core jobs the page runs.
#include "core/codec/TerminalEscape.h"
#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"
#include "core/platform/Deadline.h"
#include "core/setup/CameraAddress.h"
#include "core/setup/CameraLine.h"
#include "core/setup/CameraListJob.h"
#include "core/setup/CameraPasswordJob.h"
#include "core/setup/JpegFrame.h"
#include "core/setup/SnapshotReader.h"
#include "core/setup/WorkBounds.h"
#include "tools/skarvel-cli/CliCommands.h"
#include "tools/skarvel-cli/CliRecorderLogin.h"
#include "tools/skarvel-cli/CliSearch.h"
#include "tools/skarvel-cli/FreshFile.h"
#include "tools/skarvel-cli/PasswordArgument.h"
#include "tools/skarvel-cli/WholeJpeg.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {
using namespace std::chrono_literals;
// Exit codes: 0 done; 1 when a camera rejects, does not answer a password job, or sends no usable
// picture; 2 for usage, stdin, search, list or file-writing failures.
constexpr int kDone = 0, kRefused = 1, kFailed = 2;

// When value is "-" it is resolved from standard input in place. On failure the reason is printed
// with the command's name and false is returned.
bool ReadPassword(const char* command, std::string& value) {
    std::string why;
    if (ReadPasswordArgument(value, stdin, why))
        return true;
    std::fprintf(stderr, "skarvel-cli %s: %s\n", command, why.c_str());
    return false;
}

// Text that comes from a device is printed only through EscapeForTerminal.
std::string Shown(const std::string& deviceText) { return EscapeForTerminal(deviceText); }

// The camera as the page would hold it; with --udp a search finds its MAC and the adapter.
bool CameraFor(const char* command, const std::string& address, bool udp, CDeviceSearch& search,
               CameraRecord& camera) {
    // protocolType is "0" for --udp and "1" for HTTP. An HTTP camera needs nothing more, so its
    // MAC stays empty and no search is run.
    camera.address = address;
    camera.protocolType = udp ? "0" : "1";
    if (!udp)
        return true;
    if (!RunSearchToEnd(search)) {
        std::fprintf(stderr, "skarvel-cli %s: the search did not complete\n", command);
        return false;
    }
    const std::string host = SplitCameraAddress(address).host;
    // The loop does not stop at the first match, so when several records share the host, the MAC
    // of the last one is kept.
    for (int i = 0; i < search.RecordCount(); ++i)
        if (search.GetAddressText(i) == host)
            camera.mac = search.GetMacText(i);
    if (camera.mac.empty()) {
        std::fprintf(stderr, "skarvel-cli %s: %s did not answer the search\n", command,
                     host.c_str());
        return false;
    }
    return true;
}

// Positional arguments, and whether --udp was among them.
std::vector<std::string> Positional(int argc, char** argv, bool& udp) {
    // --udp may stand anywhere. Every other argument, another flag included, is kept in order and
    // then counts against the caller's size check.
    std::vector<std::string> out;
    udp = false;
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--udp"))
            udp = true;
        else
            out.push_back(argv[i]);
    }
    return out;
}
} // namespace

int CliCameras(int argc, char** argv) {
    CliRecorderArgs args;
    // cameras takes only the recorder login. Any leftover option returns 2 without a message of
    // its own here.
    if (!ParseRecorderArgs(argc, argv, "cameras", args) || !args.options.empty())
        return kFailed;
    CNvrDevice device;
    CameraListTiming timing;
    // No settle time, then a poll every 100 ms, up to 310 polls. The job also gets the kCameraList
    // deadline's token.
    timing.settle = 0ms;
    timing.pollInterval = 100ms;
    timing.maxPolls = 310;
    const Deadline deadline(bounds::kCameraList);
    const auto cameras = RunCameraListJob(device, args.login, deadline.Token(), timing);
    // A job that returned nothing and a list that was never answered are both reported as no
    // answer.
    if (!cameras || !cameras->answered) {
        std::fprintf(stderr, "skarvel-cli cameras: no answer from %s\n", args.login.host.c_str());
        return kFailed;
    }
    int n = 0;
    // Rows are numbered from 1. "added" is shown when addedFlag holds a '1' anywhere, and an empty
    // account is shown as "-".
    for (const CameraRecord& c : cameras->cameras)
        std::printf("%2d  %-5s %-4s  %-22s %-17s %s  account %s\n", ++n,
                    c.addedFlag.find('1') != std::string::npos ? "added" : "-",
                    UsesDiscoveryProtocol(c) ? "udp" : "http", Shown(c.address).c_str(),
                    Shown(c.mac).c_str(), Shown(c.model).c_str(),
                    c.account.empty() ? "-" : Shown(c.account).c_str());
    // An empty list still exits with 0.
    if (cameras->cameras.empty())
        std::printf("no camera\n");
    return kDone;
}

int CliCameraCheck(int argc, char** argv) {
    bool udp = false;
    std::vector<std::string> pos = Positional(argc, argv, udp);
    if (pos.size() != 2) {
        std::fprintf(stderr, "usage: skarvel-cli camera-check ADDRESS PASSWORD [--udp]\n");
        return kFailed;
    }
    if (!ReadPassword("camera-check", pos[1]))
        return kFailed;
    CDeviceSearch search;
    CameraRecord camera;
    if (!CameraFor("camera-check", pos[0], udp, search, camera))
        return kFailed;
    CNvrDevice device;
    const Deadline deadline(bounds::kCameraCheck);
    // Verify mode tests pos[1] against the camera. The search is passed along so that the UDP path
    // can reach the camera through the adapter that found it.
    const bool ok = RunCameraPasswordJob(CameraPasswordMode::Verify, camera, pos[1], search, device,
                                         deadline.Token());
    // A false result does not tell a rejection from silence, so both give 1.
    std::printf(ok ? "accepted\n" : "rejected or no answer\n");
    return ok ? kDone : kRefused;
}

int CliCameraPassword(int argc, char** argv) {
    bool udp = false;
    std::vector<std::string> pos = Positional(argc, argv, udp);
    if (pos.size() != 3) {
        std::fprintf(stderr, "usage: skarvel-cli camera-password ADDRESS OLD NEW [--udp]\n");
        return kFailed;
    }
    // OLD is resolved before NEW, so when both are "-" they are read from standard input in that
    // order.
    if (!ReadPassword("camera-password", pos[1]) || !ReadPassword("camera-password", pos[2]))
        return kFailed;
    CDeviceSearch search;
    CameraRecord camera;
    if (!CameraFor("camera-password", pos[0], udp, search, camera))
        return kFailed;
    // In Create mode the current password travels in the record and the new one as the argument.
    camera.password = pos[1];
    CNvrDevice device;
    const Deadline deadline(bounds::kCameraCheck);
    const bool ok = RunCameraPasswordJob(CameraPasswordMode::Create, camera, pos[2], search, device,
                                         deadline.Token());
    std::printf(ok ? "password set\n" : "refused or no answer\n");
    return ok ? kDone : kRefused;
}

int CliSnapshot(int argc, char** argv) {
    std::vector<std::string> pos;
    std::string out;
    // --out takes the argument after it. A trailing "--out" with nothing after it is kept as a
    // positional, which breaks the count of three.
    for (int i = 0; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--out") && i + 1 < argc)
            out = argv[++i];
        else
            pos.push_back(argv[i]);
    }
    if (pos.size() != 3 || out.empty()) {
        std::fprintf(stderr, "usage: skarvel-cli snapshot ADDRESS USER PASSWORD --out FILE.jpg\n");
        return kFailed;
    }
    if (!ReadPassword("snapshot", pos[2]))
        return kFailed;
    const CameraAddress camera = SplitCameraAddress(pos[0]);
    HttpGet http;
    // The result of Connect is not looked at here. A connection that fails shows up as
    // ReadSnapshot returning no picture, and the message then includes http.StatusLine().
    http.Connect(camera.host, pos[1], pos[2], 3000, 0, camera.port);
    const Deadline deadline(bounds::kPicture);
    const auto picture = ReadSnapshot(http, deadline.Token());
    if (!picture) {
        // The deadline's bound is added to the message only once it has passed, which tells
        // running out of time apart from a refusal.
        std::fprintf(stderr, "skarvel-cli snapshot: no whole picture from %s%s (%s)\n",
                     camera.host.c_str(),
                     deadline.Passed() ? (" within " + deadline.BoundText()).c_str() : "",
                     EscapeForTerminal(http.StatusLine()).c_str());
        return kRefused;
    }
    // Three checks run in turn: a picture arrived, it is a whole JPEG, and CheckJpegBeforeDecoding
    // has no objection. Nothing is written until all three pass.
    if (!IsWholeJpeg(*picture)) {
        std::fprintf(stderr, "skarvel-cli snapshot: %s sent %zu bytes that are no whole JPEG "
                             "picture; nothing saved\n",
                     camera.host.c_str(), picture->size());
        return kRefused;
    }
    // Whoever opens the file decodes it: a picture that claims more than its bytes can hold
    // is not passed on.
    if (const std::string refused = CheckJpegBeforeDecoding(*picture); !refused.empty()) {
        std::fprintf(stderr, "skarvel-cli snapshot: %s: %s; nothing saved\n", camera.host.c_str(),
                     refused.c_str());
        return kRefused;
    }
    std::string why;
    // The reason is escaped before printing because it may contain the path the user gave.
    if (!WriteFreshFile(out, *picture, why)) {
        std::fprintf(stderr, "skarvel-cli snapshot: cannot write %s\n",
                     EscapeForTerminal(why).c_str());
        return kFailed;
    }
    std::printf("%zu bytes to %s\n", picture->size(), EscapeForTerminal(out).c_str());
    return kDone;
}

// The device controller: runs one HTTP command at a time against a recorder, a camera or the
// cloud service on a worker thread, so that pages never block. A page starts a command with a
// typed start operation, polls State() until it leaves CHANNEL_WAITING, then reads the results.
//
// State (shared with the UDP account channel it carries): CHANNEL_CLOSED 0 idle,
// CHANNEL_WAITING 1 busy, CHANNEL_READY 2 done (results valid until the next start),
// CHANNEL_TIMEOUT 3 (UDP only), CHANNEL_FAILED 4. The worker stores results before it publishes
// the state (release); State() reads with acquire, so a page that sees 2 sees the results.
//
// Done means a 2xx reply with what the command expects in it (DeviceReply's one rule); a 401
// (after the client answered any challenge, inside the same command) or any other status fails
// the command, and LastStatus/LastError say which. The passwords a command was given are
// overwritten when it ends.
//
// Threads: start and stop operations come from one controlling thread at a time (a page's UI or
// worker thread); accessors may be called from any thread. Starting a command cancels a running
// one at once (it ends in state 4) and joins its worker before the new one begins. StopCommand
// first lets a running command finish for up to 3000 ms, then cancels it; either way no worker
// is left running when it returns. Destruction cancels and joins.
#pragma once

#include "core/discovery/CommandChannel.h"
#include "core/net/CloudProtocol.h"
#include "core/net/HttpGet.h"
#include "core/net/PortalReply.h"
#include "core/platform/Worker.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <stop_token>
#include <string_view>

struct NvrDeviceOptions {
    CommandChannel::Options channel;
    int securePort = 443; // tests put a scripted device's HTTPS side elsewhere
};

class CNvrDevice {
public:
    using Options = NvrDeviceOptions;

    enum Code {
        kFormatStorage = 2006, // one bay (RAID type -1)
        kFormatRaid = 2007,
        kPollFormat = 2008,
        kAddCamera = 2010,
        kDeleteCamera = 2011,
        kSetRegStatus = 2012,
        kQueryPortal = 2014,
        kSendRegInfo = 2016,
        kDiscoverCameras = 2017,
        kSetCameraAdminPassword = 2030,
        kCheckCameraLogin = 2031,
        kCloudSignUp = 1000,
        kCloudSignIn = 1001,
        kCloudAddDevice = 1002,
    };
    static constexpr int kMaxCameraEntries = 256;
    static constexpr size_t kReplyCapacity = 64000; // at most 63999 reply bytes are kept
    static constexpr int kStopGraceMs = 3000;

    // `random` draws the Digest client nonce (null: the system's source).
    explicit CNvrDevice(Options options = {}, RandomSource* random = nullptr);
    ~CNvrDevice();
    CNvrDevice(const CNvrDevice&) = delete;
    CNvrDevice& operator=(const CNvrDevice&) = delete;

    // Stops any running command (cancelling it), closes the UDP channel (socket and reply
    // timer), sets busy under a new generation, connects and starts the worker for `code`. Secure commands always use port 443. False when the client could not be set up:
    // no worker runs and the state is CHANNEL_FAILED.
    bool StartCommand(int code, std::string_view host, int port, std::string_view user,
                      std::string_view password, uint32_t timeoutMs, bool secure);
    // Waits up to 3000 ms for a running command to end by itself, then cancels it; joins the
    // worker and drops the connection. The state is left as the command set it.
    void StopCommand();

    // Typed start operations: store their inputs, then StartCommand with their code, time-out
    // and transport ("secure" ones over HTTPS to 443, whatever `port` says).
    bool FormatStorage(std::string_view host, int port, std::string_view user,
                       std::string_view password, int storageId, int partition, int fileSystem,
                       int raidType); // raidType -1: one bay (2006); otherwise RAID (2007)
    bool PollFormat(std::string_view host, int port, std::string_view user,
                    std::string_view password);
    struct CameraToAdd {
        int cameraId = 0;
        std::string name, hostName, hostId;
        int protocolType = 0;
        std::string account, password; // plain; sent as Base64
        std::string brand, product;
    };
    bool AddCamera(std::string_view host, int port, std::string_view user,
                   std::string_view password, const CameraToAdd& camera);
    bool DeleteCamera(std::string_view host, int port, std::string_view user,
                      std::string_view password, int cameraId);
    bool SetRegStatus(std::string_view host, int port, std::string_view user,
                      std::string_view password);
    bool QueryPortal(std::string_view host, int port, std::string_view user,
                     std::string_view password);
    bool SendRegInfo(std::string_view host, int port, std::string_view user,
                     std::string_view password, std::string_view email,
                     std::string_view regPassword);
    bool DiscoverCameras(std::string_view host, int port, std::string_view user,
                         std::string_view password);
    bool SetCameraAdminPassword(std::string_view host, int port, std::string_view user,
                                std::string_view password, std::string_view newAdminPassword);
    bool CheckCameraLogin(std::string_view host, int port, std::string_view user,
                          std::string_view password);
    // Cloud commands: HTTPS form posts to `cloudHost` without credentials. The reply
    // is kept (CloudReply), the "myquenor" cookie of sign up / sign in is kept for the bind,
    // and the error counter follows the reply. All three end done once a reply was read.
    bool CloudSignUp(std::string_view cloudHost, const cloud::Account& account);
    bool CloudSignIn(std::string_view cloudHost, std::string_view email,
                     std::string_view password);
    bool CloudAddDevice(std::string_view cloudHost, std::string_view deviceNumber,
                        std::string_view adminPassword, std::string_view dfp);
    int CloudErrorCount() const { return errCount_.load(std::memory_order_acquire); }
    std::string CloudCookie() const;
    // The last cloud command failed on the service's certificate.
    bool CloudCertificateRefused() const {
        return certificateRefused_.load(std::memory_order_acquire);
    }

    int State() const { return channel_.State(); }
    CommandChannel& Channel() { return channel_; }
    int FormatStatus() const { return formatStatus_.load(std::memory_order_acquire); }
    // Lines of the last camera discovery (at most 256), or -1 after an empty reply.
    int CameraCount() const { return cameraCount_.load(std::memory_order_acquire); }

    // Done: the next camera line, or empty text after the last one (and the next call starts
    // over). Otherwise empty text.
    std::string NextCameraEntry();
    // Done: status&access&portal URL&portal number&portal dfp&model&local hyperlink.
    // Busy: empty text. Otherwise "-1".
    std::string PortalSummary() const;
    // Done: the portal values one by one (a value holding "&" stays whole). Otherwise nothing.
    struct PortalValues {
        std::string status, access, url, number, dfp, model, localLink;
    };
    std::optional<PortalValues> PortalFields() const;
    // Done: the cloud reply. Busy: empty. Otherwise empty (CloudReply) or "-1".
    std::string CloudReply() const;
    std::string CloudReplyOrError() const;
    // Why the last command failed, for messages (empty after a success).
    std::string LastError() const;
    // The HTTP status of the last command's reply (0: none), valid once it is no longer busy.
    int LastStatus() const { return lastStatus_.load(std::memory_order_acquire); }

    // The port the last start connected to (controlling thread).
    int Port() const { return port_; }
    int AuthMode() const { return http_.AuthMode(); }

private:
    std::optional<std::string> NotReadyAnswer() const;
    using Portal = PortalReply;

    void RunCommand();
    void Cancel();     // makes a running worker end at once
    void JoinWorker(); // after Cancel or when it has ended
    // Interruptible pause; false when the command is being stopped.
    bool Pause(int ms);
    // Get of `target` into the reply (text up to its first NUL). False, with the command
    // finished as failed, for anything but a 2xx reply.
    bool Fetch(const std::string& target, std::string& reply);
    void Finish(int state, const std::string& error = {});
    void ForgetInputs();

    void RunChange(const std::string& target);
    void RunPollFormat();
    void RunSetRegStatus();
    void RunQueryPortal();
    void RunDiscoverCameras();
    void RunSetCameraAdminPassword();
    void RunCheckCameraLogin();
    void RunCloudCommand();
    void RefuseCloudHost(std::string_view cloudHost);

    CommandChannel channel_; // owns the state value
    HttpGet http_;
    const int securePort_;

    // Inputs: written by the controlling thread only while no worker runs.
    int code_ = 0;
    uint32_t generation_ = 0; // of the channel's state value, for this command
    std::string host_, user_, password_;
    int port_ = 0;
    int storageId_ = 0, raidType_ = 0, partition_ = 0, fileSystem_ = 0;
    CameraToAdd camera_; // account and password held as Base64
    int regStatus_ = 0;
    std::string regEmail_, regPassword_;
    std::string newAdminPassword_;
    cloud::Account cloudAccount_;
    cloud::Binding cloudBinding_;

    // Results.
    std::atomic<int> formatStatus_{0};
    std::atomic<int> cameraCount_{0};
    std::atomic<int> lastStatus_{0};
    mutable std::mutex resultsMutex_;
    int cameraCursor_ = 0;
    std::array<std::string, kMaxCameraEntries> cameraEntries_;
    Portal portal_;
    std::string cloudReply_;
    std::string cloudCookie_;            // lasts for the controller's life
    std::atomic<int> errCount_{0};       // idem
    std::atomic<bool> certificateRefused_{false};
    std::string lastError_;

    // Worker.
    Worker worker_;
    std::stop_token stop_; // the running command's; touched by the worker thread only
    std::mutex workerMutex_;
    std::condition_variable workerSignal_;
    bool workerDone_ = true; // guarded by workerMutex_
};

/*
 * Runs cloud sign-up or sign-in as one linear sequence on the device controller: send the cloud
 * command, poll for its reply, bind the recorder's number to the account, then have the recorder
 * store its registration status and account. Each new command first stops the previous one and
 * waits the settle time, because the controller runs one command at a time. Every pause goes
 * through the stop token, so a stop ends the sequence at the next pause with a stopped outcome.
 * The outcome tells apart a refusal by the service, a network failure and a recorder step that
 * failed after the bind.
 */
#include "core/setup/CloudRegistration.h"

#include "core/discovery/CommandChannel.h"
#include "core/net/CloudProtocol.h"
#include "core/net/CommandTargets.h"
#include "core/net/NvrDevice.h"
#include "core/platform/SleepUnlessStopped.h"

#include <vector>

namespace {
constexpr uint32_t kDirectRegInfoTimeoutMs = 6000;
constexpr size_t kShortestAnswer = 5; // shorter cloud replies ("", "-1") mean no answer

// Holds references to the caller's device, recorder, target and report, so it must not outlive the
// Run function that builds it; recorderWhy_ carries the last recorder step's failure text into
// RecorderFailure.
class Sequence {
public:
    Sequence(CNvrDevice& device, const CloudRecorder& recorder, const CloudTarget& target,
             std::stop_token stop, CloudTiming timing, const CloudStepReport& report)
        : device_(device), recorder_(recorder), target_(target), stop_(std::move(stop)),
          timing_(timing), report_(report) {}

    // Sign-up uses signUpPolls for both the sign-up reply and the bind; by default that is 155
    // polls of 100 ms, about 15.5 s each.
    CloudOutcome SignUp(const cloud::Account& account) {
        Report("sign up: sending");
        if (!device_.CloudSignUp(target_.host, account))
            return NetworkFailure("sign up: " + device_.LastError());
        const std::string reply = PollReply(timing_.signUpPolls);
        // PollReply returns empty when stopped, so the stop check has to come before the reply is
        // judged, or a stop would be reported as a network failure.
        if (stop_.stop_requested())
            return Stopped();
        if (reply.find("success") == std::string::npos)
            return Refused("sign up", reply);
        Report("sign up: " + reply);
        CloudOutcome outcome = BindAndRecord(account.email, account.password, timing_.signUpPolls);
        if (outcome.success) {
            // The recorder also keeps the account; what it says is not looked at.
            HttpGet direct;
            // Closing on stop cuts the 6-second connect and read timeout short.
            std::stop_callback closeOnStop(stop_, [&direct] { direct.Close(); });
            std::vector<char> buffer(4096);
            size_t length = buffer.size();
            if (direct.Connect(recorder_.address, recorder_.user, recorder_.adminPassword,
                               kDirectRegInfoTimeoutMs, 1, recorder_.securePort))
                direct.Get(targets::SetRegInfo(account.email, account.password), buffer.data(),
                           length);
            direct.Close();
        }
        return outcome;
    }

    CloudOutcome SignIn(std::string_view email, std::string_view password) {
        Report("sign in: sending");
        // A sign-in that does not start gets one retry, after the running command is stopped and
        // the settle time has passed; a second failure is a network failure.
        if (!device_.CloudSignIn(target_.host, email, password)) {
            device_.StopCommand();
            if (!Sleep(timing_.settle))
                return Stopped();
            if (!device_.CloudSignIn(target_.host, email, password))
                return NetworkFailure("sign in: " + device_.LastError());
        }
        device_.StopCommand(); // lets the sign-in end (up to 3 s) before it is read
        if (!Sleep(timing_.settle))
            return Stopped();
        const std::string reply = PollReply(timing_.polls);
        if (stop_.stop_requested())
            return Stopped();
        if (reply.find("success") == std::string::npos)
            return Refused("sign in", reply);
        Report("sign in: " + reply);
        return BindAndRecord(email, password, timing_.polls);
    }

private:
    // Success needs cloud::BindConfirmed to accept the reply for this device number. After that, a
    // failure is reported as a recorder failure rather than a network one, because the cloud
    // already holds the binding.
    CloudOutcome BindAndRecord(std::string_view email, std::string_view password, int polls) {
        device_.StopCommand();
        if (!Sleep(timing_.settle))
            return Stopped();
        Report("bind: sending");
        if (!device_.CloudAddDevice(target_.host, target_.deviceNumber,
                                    recorder_.adminPassword, target_.dfp))
            return NetworkFailure("bind: " + device_.LastError());
        const std::string reply = PollReply(polls);
        if (stop_.stop_requested())
            return Stopped();
        if (!cloud::BindConfirmed(reply, target_.deviceNumber))
            return Refused("bind", reply);
        Report("bind: " + reply);

        if (!RecorderStep("registration status", [&] {
                return device_.SetRegStatus(recorder_.address, recorder_.httpPort,
                                            recorder_.user, recorder_.adminPassword);
            }))
            return stop_.stop_requested() ? Stopped() : RecorderFailure();
        if (!RecorderStep("registration info", [&] {
                return device_.SendRegInfo(recorder_.address, recorder_.httpPort,
                                           recorder_.user, recorder_.adminPassword, email,
                                           password);
            }))
            return stop_.stop_requested() ? Stopped() : RecorderFailure();
        CloudOutcome outcome;
        outcome.success = true;
        return outcome;
    }

    // Starts one recorder command, then waits while the controller state is CHANNEL_WAITING for at
    // most polls pauses (160 × 100 ms, about 16 s, by default). Only CHANNEL_READY counts as done.
    // Any other final state, including still waiting after the last poll, stores the controller's
    // last error in recorderWhy_.
    template <typename Start> bool RecorderStep(const char* name, Start start) {
        device_.StopCommand();
        if (!Sleep(timing_.settle))
            return false;
        if (!start()) {
            Report(std::string(name) + ": not started: " + device_.LastError());
            recorderWhy_ = std::string(name) + ": not started: " + device_.LastError();
            return false;
        }
        for (int i = 0; i < timing_.polls && device_.State() == CHANNEL_WAITING; ++i)
            if (!Sleep(timing_.poll))
                return false;
        const bool done = device_.State() == CHANNEL_READY;
        Report(std::string(name) + (done ? ": done" : ": failed: " + device_.LastError()));
        if (!done)
            recorderWhy_ = std::string(name) + ": " + device_.LastError();
        return done;
    }

    std::string PollReply(int polls) {
        // Reads once before any pause, so a reply that is already there costs no wait. An empty
        // result means either no reply within the polls or a stop.
        std::string reply = device_.CloudReplyOrError();
        for (int i = 0; i < polls && reply.empty(); ++i) {
            if (!Sleep(timing_.poll))
                return {};
            reply = device_.CloudReplyOrError();
        }
        return reply;
    }

    // A reply without "success": the service's answer, or no answer at all.
    CloudOutcome Refused(const char* step, const std::string& reply) {
        // With kShortestAnswer at 5, a reply such as "-1" is reported as a network failure
        // carrying the controller's last error, not as the service's text.
        if (reply.size() < kShortestAnswer)
            return NetworkFailure(std::string(step) + ": " + device_.LastError());
        std::string text = reply;
        while (!text.empty() && (text.back() == '\r' || text.back() == '\n' || text.back() == ' '))
            text.pop_back(); // the line end is no part of the message shown
        Report(std::string(step) + ": " + text);
        CloudOutcome outcome;
        outcome.errorText = text;
        return outcome;
    }

    CloudOutcome NetworkFailure(const std::string& why) {
        if (!why.empty())
            Report(why);
        CloudOutcome outcome;
        outcome.networkFailure = true;
        // certificateRefused is read from the controller for every network failure, including the
        // ones RecorderFailure builds on this.
        outcome.certificateRefused = device_.CloudCertificateRefused();
        outcome.failureDetail = why;
        return outcome;
    }

    // The cloud holds the binding, the recorder did not take its part: a different thing to
    // check than the Internet connection.
    CloudOutcome RecorderFailure() {
        // The empty reason skips the report here, because RecorderStep has already reported the
        // failed step.
        CloudOutcome outcome = NetworkFailure({});
        outcome.recorderStepFailed = true;
        outcome.failureDetail = recorderWhy_;
        return outcome;
    }

    CloudOutcome Stopped() {
        CloudOutcome outcome;
        outcome.stopped = true;
        return outcome;
    }

    bool Sleep(std::chrono::milliseconds d) { return SleepUnlessStopped(stop_, d); }
    void Report(const std::string& text) {
        // report_ may be an empty std::function, which is the default argument, so it is called
        // only when set.
        if (report_)
            report_(text);
    }

    CNvrDevice& device_;
    const CloudRecorder& recorder_;
    const CloudTarget& target_;
    std::stop_token stop_;
    CloudTiming timing_;
    // Bound to the Run function's parameter, which outlives the Sequence built inside that call.
    const CloudStepReport& report_;
    std::string recorderWhy_;
};
} // namespace

CloudOutcome RunCloudSignUp(CNvrDevice& device, const CloudRecorder& recorder,
                            const CloudTarget& target, const cloud::Account& account,
                            std::stop_token stop, CloudTiming timing,
                            const CloudStepReport& report) {
    CloudOutcome outcome =
        Sequence(device, recorder, target, stop, timing, report).SignUp(account);
    // Stops whatever controller command the sequence left running, whatever the outcome, so the
    // controller is idle for the next caller.
    device.StopCommand();
    return outcome;
}

CloudOutcome RunCloudSignIn(CNvrDevice& device, const CloudRecorder& recorder,
                            const CloudTarget& target, std::string_view email,
                            std::string_view password, std::stop_token stop, CloudTiming timing,
                            const CloudStepReport& report) {
    CloudOutcome outcome =
        Sequence(device, recorder, target, stop, timing, report).SignIn(email, password);
    device.StopCommand();
    return outcome;
}

// The cloud page's two sequences, run on its worker: sign up (or sign in), bind the recorder to
// the account, then tell the recorder it is registered and with which account. They drive the
// host's device controller, one command at a time, and poll it.
#pragma once

#include <chrono>
#include <functional>
#include <stop_token>
#include <string>
#include <string_view>

class CNvrDevice;
namespace cloud {
struct Account;
}

struct CloudRecorder {
    std::string address;
    int httpPort = 80;
    std::string user = "admin";
    std::string adminPassword;
    int securePort = 443; // the recorder's HTTPS side (tests move it)
};

struct CloudTarget {
    std::string host;         // the cloud host the recorder named
    std::string deviceNumber; // the recorder's number on the cloud
    std::string dfp;          // its fingerprint
};

struct CloudOutcome {
    bool success = false;
    bool networkFailure = false;
    bool certificateRefused = false; // the cloud's certificate failed its checks
    bool stopped = false;            // the page went away: nothing to report
    std::string errorText;           // the cloud's answer when it refused
    bool recorderStepFailed = false; // bound on the cloud, but the recorder did not record it
    std::string failureDetail;       // which step failed and how, for the person who asks
};

struct CloudTiming {
    std::chrono::milliseconds settle{1000};
    std::chrono::milliseconds poll{100};
    int signUpPolls = 155;
    int polls = 160;
};

// Each step as it ends ("sign up: ...", "bind: ...", "registration status: done"), for the
// command-line tool; passwords never appear in it.
using CloudStepReport = std::function<void(std::string_view)>;

CloudOutcome RunCloudSignUp(CNvrDevice& device, const CloudRecorder& recorder,
                            const CloudTarget& target, const cloud::Account& account,
                            std::stop_token stop, CloudTiming timing = {},
                            const CloudStepReport& report = {});
CloudOutcome RunCloudSignIn(CNvrDevice& device, const CloudRecorder& recorder,
                            const CloudTarget& target, std::string_view email,
                            std::string_view password, std::stop_token stop,
                            CloudTiming timing = {}, const CloudStepReport& report = {});

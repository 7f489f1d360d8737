// The cloud sequences against skarvel-sim in the namespaces scripts/netns makes: a new account
// signed up and the recorder bound and registered, an existing account signed in, a wrong
// password, a refused bind, a recorder step failing, and (scenario chosen by SKARVEL_CLOUD_CERT)
// a cloud whose certificate is expired or names another host. Each checks the simulator's state.
#include "core/net/CloudProtocol.h"
#include "core/net/NvrDevice.h"
#include "core/setup/CloudRegistration.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

namespace {
// The cloud host the simulator serves. Every CloudTarget in these tests names it.
constexpr const char* kCloudHost = "cloud.myquenor.test";

// Re-reads the simulator's state file named by SKARVEL_SIM_STATE on every call, so each check sees
// the latest state. The parse allows comments and throws on malformed JSON.
nlohmann::json State() {
    std::ifstream in(std::getenv("SKARVEL_SIM_STATE"));
    return nlohmann::json::parse(in, nullptr, true, true);
}

// Returns a null JSON value when no recorder has the id.
nlohmann::json Recorder(const std::string& id) {
    const nlohmann::json state = State(); // kept: a loop over State()[...] would dangle
    for (const auto& r : state["recorders"])
        if (r["id"] == id)
            return r;
    return {};
}

// True only when a single binding matches both the device and the e-mail.
bool Bound(const std::string& device, const std::string& email) {
    const nlohmann::json state = State();
    for (const auto& b : state["cloud"]["bindings"])
        if (b["device"] == device && b["email"] == email)
            return true;
    return false;
}

bool HasAccount(const std::string& email) {
    const nlohmann::json state = State();
    for (const auto& a : state["cloud"]["accounts"])
        if (a["email"] == email)
            return true;
    return false;
}

// Only the settle time is shortened to 50 ms. Every other timing keeps CloudTiming's defaults.
CloudTiming Quick() {
    CloudTiming t;
    t.settle = std::chrono::milliseconds(50);
    return t;
}

class CloudNetns : public ::testing::Test {
protected:
    // The certificate scenario is read once per test. An empty or unset variable means a good
    // certificate, and each test skips itself by that.
    void SetUp() override {
        ASSERT_NE(std::getenv("SKARVEL_SIM_STATE"), nullptr) << "run through scripts/netns";
        const char* cert = std::getenv("SKARVEL_CLOUD_CERT");
        certFault_ = cert ? cert : "";
    }
    // Every simulated recorder is reached with the same admin password. Only the address changes.
    static CloudRecorder At(const std::string& address) {
        CloudRecorder r;
        r.address = address;
        r.adminPassword = "Secret12";
        return r;
    }
    std::string certFault_;
    // One device object serves all runs within a test, so its cloud error count carries over
    // between them.
    CNvrDevice device_;
};

TEST_F(CloudNetns, SignUpBindsAndRegistersTheRecorder) {
    if (!certFault_.empty())
        GTEST_SKIP() << "the cloud's certificate is " << certFault_;
    // The password and its confirmation match. The non-ASCII name and password must reach the
    // recorder's registration unchanged.
    const cloud::Account account{"new+cam@example.com", "Zoë!pass9", "Zoë!pass9", "Zoë", "Ng"};
    // The target is the cloud host, the device number and the fingerprint, in that order.
    const CloudTarget target{kCloudHost, "Q880X0040", "dfp0040"};
    const CloudOutcome out =
        RunCloudSignUp(device_, At("10.77.0.40"), target, account, {}, Quick());
    EXPECT_TRUE(out.success) << out.errorText;
    EXPECT_FALSE(out.networkFailure);
    EXPECT_TRUE(HasAccount("new+cam@example.com"));
    EXPECT_TRUE(Bound("Q880X0040", "new+cam@example.com"));
    const auto rec = Recorder("reg");
    EXPECT_EQ(rec["regstatus"], 1);
    EXPECT_EQ(rec["reginfo"]["email"], "new+cam@example.com");
    EXPECT_EQ(rec["reginfo"]["password"], "Zoë!pass9");
    EXPECT_EQ(device_.CloudErrorCount(), 0);

    // The same address again: the cloud's answer is the error text, the counter grows.
    const CloudOutcome again =
        RunCloudSignUp(device_, At("10.77.0.40"), target, account, {}, Quick());
    EXPECT_FALSE(again.success);
    EXPECT_FALSE(again.networkFailure);
    EXPECT_NE(again.errorText.find("SIGNUPERR006"), std::string::npos) << again.errorText;
    // The count goes from 0 to 1 with this refusal.
    EXPECT_EQ(device_.CloudErrorCount(), 1);
}

TEST_F(CloudNetns, SignInWrongPasswordThenARefusedBindThenSuccess) {
    if (!certFault_.empty())
        GTEST_SKIP() << "the cloud's certificate is " << certFault_;
    const CloudTarget target{kCloudHost, "Q880X0041", "dfp0041"};
    // The wrong password leaves the error count at 1.
    CloudOutcome out = RunCloudSignIn(device_, At("10.77.0.41"), target, "known@example.com",
                                      "wrong", {}, Quick());
    EXPECT_FALSE(out.success);
    EXPECT_FALSE(out.networkFailure);
    EXPECT_NE(out.errorText.find("SIGNINERR002"), std::string::npos) << out.errorText;
    EXPECT_EQ(device_.CloudErrorCount(), 1);

    // A wrong fingerprint: signed in, but the bind is refused and nothing reaches the recorder.
    out = RunCloudSignIn(device_, At("10.77.0.41"), {kCloudHost, "Q880X0041", "nope"},
                         "known@example.com", "Known&Pass1", {}, Quick());
    EXPECT_FALSE(out.success);
    EXPECT_FALSE(out.networkFailure);
    EXPECT_NE(out.errorText.find("BINDERR"), std::string::npos) << out.errorText;
    EXPECT_FALSE(Bound("Q880X0041", "known@example.com"));
    EXPECT_NE(Recorder("old")["regstatus"], 1);

    out = RunCloudSignIn(device_, At("10.77.0.41"), target, "known@example.com", "Known&Pass1",
                         {}, Quick());
    // With the right fingerprint the same sign-in binds and registers.
    EXPECT_TRUE(out.success) << out.errorText;
    EXPECT_TRUE(Bound("Q880X0041", "known@example.com"));
    EXPECT_EQ(Recorder("old")["regstatus"], 1);
    EXPECT_EQ(Recorder("old")["reginfo"]["password"], "Known&Pass1");
    // The success brings the error count back to 0 after the earlier refusals.
    EXPECT_EQ(device_.CloudErrorCount(), 0);
}

TEST_F(CloudNetns, ARecorderStepFailingIsANetworkFailure) {
    if (!certFault_.empty())
        GTEST_SKIP() << "the cloud's certificate is " << certFault_;
    const cloud::Account account{"flaky@example.com", "Flaky123", "Flaky123", "F", "L"};
    const CloudOutcome out = RunCloudSignUp(device_, At("10.77.0.42"),
                                            {kCloudHost, "Q880X0042", "dfp0042"}, account, {},
                                            Quick());
    EXPECT_FALSE(out.success);
    EXPECT_TRUE(out.networkFailure);
    // The binding stays on the cloud while the recorder keeps no registration.
    EXPECT_TRUE(Bound("Q880X0042", "flaky@example.com"));
    EXPECT_NE(Recorder("flaky")["regstatus"], 1);
    EXPECT_NE(Recorder("flaky")["reginfo"]["email"], "flaky@example.com");
}

// Runs only when SKARVEL_CLOUD_CERT names a fault.
TEST_F(CloudNetns, ABadCloudCertificateIsRefusedBeforeAnyPassword) {
    if (certFault_.empty())
        GTEST_SKIP() << "the cloud's certificate is good in this scenario";
    const CloudOutcome out = RunCloudSignIn(device_, At("10.77.0.41"),
                                            {kCloudHost, "Q880X0041", "dfp0041"},
                                            "known@example.com", "Known&Pass1", {}, Quick());
    EXPECT_FALSE(out.success);
    EXPECT_TRUE(out.networkFailure);
    // A refused certificate also counts as a network failure.
    EXPECT_TRUE(out.certificateRefused);
    const auto cloud = State()["cloud"];
    // The simulator's counters show that no sign-in and no bind reached the cloud, so the password
    // was never sent.
    EXPECT_EQ(cloud["signins"], 0);
    EXPECT_EQ(cloud["binds"], 0);
    EXPECT_NE(Recorder("old")["regstatus"], 1);
}
} // namespace

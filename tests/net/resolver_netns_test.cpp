// HttpGet against a name whose lookup never ends: run by silent_resolver.sh, inside a namespace
// where 127.0.0.1:53 takes the resolver's queries and never answers.
#include "NetTestEnv.h"

#include "core/net/HttpGet.h"
#include "core/net/NvrDevice.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr const char* kCloudName = "cloud.myquenor.example";

// Binds the resolver's address and reads nothing: queries wait there until their time-out.
class SilentResolver {
public:
    SilentResolver() {
        fd_ = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_port = htons(53);
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bound_ = fd_ >= 0 && ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    }
    ~SilentResolver() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    bool Bound() const { return bound_; }

private:
    int fd_ = -1;
    bool bound_ = false;
};

struct ResolverTest : ::testing::Test {
    void SetUp() override {
        if (!std::getenv("SKARVEL_SILENT_RESOLVER"))
            GTEST_SKIP() << "run through tests/net/silent_resolver.sh";
        ClearNetworkEnvironment();
        ASSERT_TRUE(resolver.Bound());
    }
    SilentResolver resolver;
};

// The cloud host is a name: cancelling must not wait for the resolver's time-out.
TEST_F(ResolverTest, CloseDuringANameLookupReturnsPromptly) {
    HttpGet http;
    ASSERT_TRUE(http.Connect(kCloudName, "", "", 0, 1, 0));
    Clock::time_point closedAt;
    std::thread closer([&] {
        std::this_thread::sleep_for(300ms);
        closedAt = Clock::now();
        http.Close();
    });
    const auto start = Clock::now();
    const bool ok = http.SendGet("/");
    const auto returnedAt = Clock::now();
    closer.join();
    EXPECT_FALSE(ok);
    EXPECT_GE(returnedAt - start, 290ms); // the lookup was still hanging when Close came
    EXPECT_LT(returnedAt - closedAt, 150ms);
}

// The controller's stop ends a cloud command that hangs in its lookup, and a new command can
// start at once.
TEST_F(ResolverTest, StoppingACommandDuringANameLookupIsPrompt) {
    const auto start = Clock::now();
    {
        CNvrDevice device;
        ASSERT_TRUE(device.SendRegInfo(kCloudName, 443, "admin", "pw", "a@b.c", "x"));
        std::this_thread::sleep_for(300ms);
        ASSERT_EQ(device.State(), CHANNEL_WAITING);
        const auto restart = Clock::now();
        ASSERT_TRUE(device.QueryPortal(kCloudName, 80, "admin", "pw"));
        EXPECT_LT(Clock::now() - restart, 300ms);
    } // destruction cancels the second one
    EXPECT_LT(Clock::now() - start, 1200ms);
}
} // namespace

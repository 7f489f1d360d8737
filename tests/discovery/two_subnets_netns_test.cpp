// The search on a PC with adapters on two LANs whose host name resolves to 127.0.1.1, as on
// Debian and Ubuntu (scripts/netns --subnets 2 with two_subnets.json): the adapters come from
// the interfaces, and each recorder is found through the adapter on its LAN.
#include "core/discovery/CommandChannel.h"
#include "core/discovery/DeviceSearch.h"
#include "core/platform/LocalAdapters.h"
#include "core/setup/LoginProbe.h"
#include "core/setup/RecorderListing.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <cstdlib>
#include <netdb.h>
#include <set>
#include <sstream>
#include <unistd.h>

namespace {
std::vector<std::string> HarnessAdapters() {
    std::vector<std::string> out;
    std::istringstream in(std::getenv("SKARVEL_PC_ADDRESSES"));
    for (std::string a; in >> a;)
        out.push_back(a);
    return out;
}

std::set<std::string> HostNameAddresses() {
    char host[256] = {};
    gethostname(host, sizeof host - 1);
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* list = nullptr;
    std::set<std::string> out;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0)
        return out;
    for (addrinfo* a = list; a; a = a->ai_next) {
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(a->ai_addr)->sin_addr, text, sizeof text);
        out.insert(text);
    }
    freeaddrinfo(list);
    return out;
}

TEST(TwoSubnets, EachRecorderIsFoundThroughTheAdapterOnItsLan) {
    ASSERT_NE(std::getenv("SKARVEL_PC_ADDRESSES"), nullptr) << "run through scripts/netns";
    const std::vector<std::string> adapters = HarnessAdapters();
    ASSERT_EQ(adapters, (std::vector<std::string>{"10.77.0.2", "10.78.0.2"}));
    // The machine as users have it: the name says nothing about the adapters.
    ASSERT_EQ(HostNameAddresses(), std::set<std::string>{"127.0.1.1"});
    EXPECT_EQ(LocalAdapterAddresses(), adapters); // loopback left out

    CDeviceSearch search;
    const std::stop_token run; // never stopped
    ASSERT_EQ(RunRecorderSearch(search, run), SearchOutcome::Done);
    ASSERT_EQ(search.AdapterCount(), 2);
    EXPECT_EQ(search.RecordCount(), 2); // each LAN's broadcast reaches only its own recorder
    ASSERT_EQ(ListRecorders(search).size(), 2u);
    EXPECT_EQ(search.AdapterAddress(search.FindByAddress("10.77.0.10")), "10.77.0.2");
    EXPECT_EQ(search.AdapterAddress(search.FindByAddress("10.78.0.10")), "10.78.0.2");

    // The account command goes out through the adapter that found the recorder: answered.
    CommandChannel channel;
    const auto out = RunLoginProbe("10.78.0.10", "00:1b:fe:88:01:10", search, channel, run);
    EXPECT_EQ(out.blankAccepted, 1);
    EXPECT_FALSE(out.reportError);
}
} // namespace

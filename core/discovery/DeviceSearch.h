// The broadcast search for recorders: one probe per local IPv4 address, replies collected for
// six seconds, then kept as device records with lookups by address and MAC.
//
// A reply is kept only when it comes from the address it claims: a host that speaks for
// another address is counted (SearchCounts::forged) and left out.
//
// StartSearch runs on a caller's worker thread; replies arrive on the sockets' receive threads
// and are collected per adapter (bounded, repeats merged: CReplyCollector); the search timer's
// thread closes the collectors and marks duplicates across adapters, work bounded by the
// collectors' limit, so the search ends on time however much arrived. State() is published with
// release order after the records, so a caller that sees SEARCH_DONE reads the finished records.
// The records and adapter addresses are also guarded by a lock, because a new search may replace
// them while the user-interface thread reads the old ones.
#pragma once

#include "core/discovery/DeviceRecord.h"
#include "core/discovery/DiscoveryDatagram.h"
#include "core/discovery/ReplyCollector.h"
#include "core/discovery/UdpSocket.h"
#include "core/platform/OneShotTimer.h"

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

constexpr int SEARCH_IDLE = 0;
constexpr int SEARCH_RUNNING = 1;
constexpr int SEARCH_DONE = 2;

struct DeviceSearchOptions {
    // The local IPv4 addresses to search from, in order. Default: LocalAdapterAddresses().
    std::function<std::vector<std::string>()> adapters;
    int port = kDiscoveryPort;
    std::string destination = kBroadcastAddress;
    int searchMs = 6000;
};

// A record's fields as text (see the CDeviceSearch accessors).
std::string ModelNameOf(const DeviceRecord& record);
std::string AddressTextOf(const DeviceRecord& record);
std::string MacTextOf(const DeviceRecord& record);

class CDeviceSearch {
public:
    explicit CDeviceSearch(DeviceSearchOptions options = {});
    ~CDeviceSearch();
    CDeviceSearch(const CDeviceSearch&) = delete;
    CDeviceSearch& operator=(const CDeviceSearch&) = delete;

    // Sends the probe through every adapter and starts the search timer. Returns SEARCH_RUNNING,
    // or SEARCH_IDLE when a probe could not be sent (no timer then, old records kept).
    int StartSearch();

    int State() const { return state_.load(std::memory_order_acquire); }
    int RecordCount() const;
    // What the last finished search received, merged and dropped.
    SearchCounts LastCounts() const;
    // The receive buffer each search socket asks for: a burst of a few thousand replies fits.
    static constexpr int kReceiveBufferBytes = 8 << 20;
    std::vector<DeviceRecord> Records() const;

    // Index (adapter) of the first unique record with this address text, or -1.
    int FindByAddress(const std::string& address) const;
    // Index (record) of the first unique record with this exact lower-case MAC text, or -1.
    int FindByMac(const std::string& mac) const;
    std::string GetMacText(int index) const;
    std::string GetAddressText(int index) const;
    // At most the 70 bytes of the field; a name without NUL ends at the field's end.
    std::string GetModelName(int index) const;
    // The record's HTTP port; 0 for index -1 or any index without a record.
    int GetHttpPort(int index) const;

    int AdapterCount() const;
    // The local address of an adapter's socket ("" when out of range): the command channel opens
    // there to reach a recorder.
    std::string AdapterAddress(int adapterIndex) const;

private:
    bool ReplyFromClaimedSender(const std::string& from, const uint8_t* data, size_t size) const;
    void OpenSockets();
    void CloseSockets();
    void FinishSearch();
    const DeviceRecord* RecordAt(int index) const; // lock held by the caller

    DeviceSearchOptions options_;
    std::atomic<int> state_{SEARCH_IDLE};
    OneShotTimer timer_;
    std::vector<std::unique_ptr<CUdpSocket>> sockets_;
    std::vector<std::unique_ptr<CReplyCollector>> collectors_;
    mutable std::mutex mutex_; // records_, counts_ and adapters_
    std::vector<DeviceRecord> records_;
    SearchCounts counts_;
    std::vector<std::string> adapters_;
};

#include "core/discovery/DeviceSearch.h"

#include "core/codec/TextEncoding.h"
#include "core/platform/LocalAdapters.h"

#include <cstring>
#include <unordered_set>

std::string ModelNameOf(const DeviceRecord& r) {
    const auto* field = reinterpret_cast<const char*>(&r.bytes[kModelOffset]);
    return FromDeviceText(std::string_view(field, strnlen(field, kModelSize)));
}

std::string AddressTextOf(const DeviceRecord& r) { return FormatAddress(&r.bytes[kAddressOffset]); }

std::string MacTextOf(const DeviceRecord& r) { return FormatMac(&r.bytes[kMacOffset]); }

CDeviceSearch::CDeviceSearch(DeviceSearchOptions options) : options_(std::move(options)) {
    if (!options_.adapters)
        options_.adapters = LocalAdapterAddresses;
}

CDeviceSearch::~CDeviceSearch() {
    timer_.Cancel();
    CloseSockets();
}

void CDeviceSearch::CloseSockets() {
    for (auto& s : sockets_)
        s->Close(); // joins the receive thread before its collector goes
    sockets_.clear();
    collectors_.clear();
    std::lock_guard lock(mutex_);
    adapters_.clear();
}

bool CDeviceSearch::ReplyFromClaimedSender(const std::string& from, const uint8_t* data,
                                           size_t size) const {
    // A probe sent to one peer (a test's) is answered by that peer; a broadcast one by each
    // recorder from the address its reply names. Anything else speaks for someone else.
    if (options_.destination != kBroadcastAddress)
        return from == options_.destination;
    // The address as the record will read it: a short reply's missing bytes are zero. One that
    // reads 0.0.0.0 claims nothing; it is kept, and never listed.
    uint8_t claimed[4] = {};
    for (size_t i = 0; i < 4 && kAddressOffset + i < size; ++i)
        claimed[i] = data[kAddressOffset + i];
    const std::string address = FormatAddress(claimed);
    return address == from || address == "0.0.0.0";
}

void CDeviceSearch::OpenSockets() {
    CloseSockets();
    const std::vector<std::string> addresses = options_.adapters();
    std::vector<std::unique_ptr<CUdpSocket>> sockets;
    // Every collector exists before the first receive thread starts.
    for (size_t i = 0; i < addresses.size(); ++i)
        collectors_.push_back(std::make_unique<CReplyCollector>(static_cast<int>(i)));
    for (size_t i = 0; i < addresses.size(); ++i) {
        CReplyCollector* collector = collectors_[i].get();
        // The receive thread only copies the reply into its adapter's collector.
        auto socket = std::make_unique<CUdpSocket>(
            static_cast<int>(i),
            [this, collector](CUdpSocket&, const CUdpSocket::Sender& from, const uint8_t* data,
                              size_t size) {
                if (state_.load(std::memory_order_acquire) != SEARCH_RUNNING)
                    return;
                if (ReplyFromClaimedSender(from.address, data, size))
                    collector->Add(data, size);
                else
                    collector->Refuse();
            });
        if (!socket->Open(addresses[i], kReceiveBufferBytes)) {
            // One adapter that cannot be opened abandons the rest: the search runs empty.
            for (auto& s : sockets)
                s->Close();
            collectors_.clear();
            return;
        }
        sockets.push_back(std::move(socket));
    }
    sockets_ = std::move(sockets);
    std::lock_guard lock(mutex_);
    adapters_ = addresses;
}

int CDeviceSearch::StartSearch() {
    // The previous search's timer goes first, so it cannot drain queues that are being replaced.
    timer_.Cancel();
    OpenSockets();
    state_.store(SEARCH_RUNNING, std::memory_order_release);
    const auto probe = BuildSearchProbe();
    for (auto& s : sockets_) {
        if (!s->Send(options_.destination, options_.port, probe.data(), probe.size())) {
            state_.store(SEARCH_IDLE, std::memory_order_release);
            return SEARCH_IDLE;
        }
    }
    timer_.Start(std::chrono::milliseconds(options_.searchMs), [this] { FinishSearch(); });
    return SEARCH_RUNNING;
}

void CDeviceSearch::FinishSearch() {
    // Closing the collectors ends their intake at once; what follows touches at most their
    // bounded records, so the search ends on time under any load.
    SearchCounts counts;
    std::vector<DeviceRecord> records;
    std::unordered_set<RecordKey, RecordKeyHash> seen;
    for (auto& collector : collectors_) {
        for (DeviceRecord& r : collector->Close(counts)) {
            // Adapter by adapter, in arrival order: the first record of a recorder is unique.
            r.unique = seen.insert(KeyOf(r)).second;
            records.push_back(r);
        }
    }
    {
        std::lock_guard lock(mutex_);
        records_ = std::move(records);
        counts_ = counts;
    }
    state_.store(SEARCH_DONE, std::memory_order_release);
}

int CDeviceSearch::RecordCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(records_.size());
}

SearchCounts CDeviceSearch::LastCounts() const {
    std::lock_guard lock(mutex_);
    return counts_;
}

std::vector<DeviceRecord> CDeviceSearch::Records() const {
    std::lock_guard lock(mutex_);
    return records_;
}

const DeviceRecord* CDeviceSearch::RecordAt(int index) const {
    if (index < 0 || static_cast<size_t>(index) >= records_.size())
        return nullptr;
    return &records_[static_cast<size_t>(index)];
}

int CDeviceSearch::FindByAddress(const std::string& address) const {
    std::lock_guard lock(mutex_);
    for (const DeviceRecord& r : records_)
        if (r.unique && FormatAddress(&r.bytes[kAddressOffset]) == address)
            return r.adapterIndex;
    return -1;
}

int CDeviceSearch::FindByMac(const std::string& mac) const {
    std::lock_guard lock(mutex_);
    for (size_t i = 0; i < records_.size(); ++i)
        if (records_[i].unique && FormatMac(&records_[i].bytes[kMacOffset]) == mac)
            return static_cast<int>(i);
    return -1;
}

std::string CDeviceSearch::GetMacText(int index) const {
    std::lock_guard lock(mutex_);
    const DeviceRecord* r = RecordAt(index);
    return r ? MacTextOf(*r) : std::string();
}

std::string CDeviceSearch::GetAddressText(int index) const {
    std::lock_guard lock(mutex_);
    const DeviceRecord* r = RecordAt(index);
    return r ? AddressTextOf(*r) : std::string();
}

std::string CDeviceSearch::GetModelName(int index) const {
    std::lock_guard lock(mutex_);
    const DeviceRecord* r = RecordAt(index);
    return r ? ModelNameOf(*r) : std::string();
}

int CDeviceSearch::GetHttpPort(int index) const {
    std::lock_guard lock(mutex_);
    const DeviceRecord* r = RecordAt(index);
    if (!r)
        return 0;
    return ReadLe16(r->bytes.data(), r->bytes.size(), kHttpPortOffset);
}

int CDeviceSearch::AdapterCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(adapters_.size());
}

std::string CDeviceSearch::AdapterAddress(int adapterIndex) const {
    std::lock_guard lock(mutex_);
    if (adapterIndex < 0 || static_cast<size_t>(adapterIndex) >= adapters_.size())
        return {};
    return adapters_[static_cast<size_t>(adapterIndex)];
}

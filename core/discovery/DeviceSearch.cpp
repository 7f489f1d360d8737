#include "core/discovery/DeviceSearch.h"

#include "core/codec/TextEncoding.h"

#include <cstring>
#include <netdb.h>
#include <sys/socket.h>
#include <arpa/inet.h>
#include <unistd.h>

std::string ModelNameOf(const DeviceRecord& r) {
    const auto* field = reinterpret_cast<const char*>(&r.bytes[kModelOffset]);
    return FromDeviceText(std::string_view(field, strnlen(field, kModelSize)));
}

std::string AddressTextOf(const DeviceRecord& r) { return FormatAddress(&r.bytes[kAddressOffset]); }

std::string MacTextOf(const DeviceRecord& r) { return FormatMac(&r.bytes[kMacOffset]); }

std::vector<std::string> HostAdapterAddresses() {
    char host[256] = {};
    if (gethostname(host, sizeof host - 1) != 0)
        return {};
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_protocol = IPPROTO_TCP;
    addrinfo* list = nullptr;
    if (getaddrinfo(host, nullptr, &hints, &list) != 0)
        return {};
    std::vector<std::string> out;
    for (addrinfo* ai = list; ai; ai = ai->ai_next) {
        if (ai->ai_family != AF_INET)
            continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(ai->ai_addr)->sin_addr, text,
                  sizeof text);
        out.emplace_back(text);
    }
    freeaddrinfo(list);
    return out;
}

CDeviceSearch::CDeviceSearch(DeviceSearchOptions options) : options_(std::move(options)) {
    if (!options_.adapters)
        options_.adapters = HostAdapterAddresses;
}

CDeviceSearch::~CDeviceSearch() {
    timer_.Cancel();
    CloseSockets();
}

void CDeviceSearch::CloseSockets() {
    for (auto& s : sockets_)
        s->Close(); // joins the receive thread before its queue goes
    sockets_.clear();
    queues_.clear();
    std::lock_guard lock(mutex_);
    adapters_.clear();
}

void CDeviceSearch::OpenSockets() {
    CloseSockets();
    const std::vector<std::string> addresses = options_.adapters();
    std::vector<std::unique_ptr<CUdpSocket>> sockets;
    // Every queue exists before the first receive thread starts reading the vector.
    for (size_t i = 0; i < addresses.size(); ++i)
        queues_.push_back(std::make_unique<CDataQueue>());
    for (size_t i = 0; i < addresses.size(); ++i) {
        const int index = static_cast<int>(i);
        auto socket = std::make_unique<CUdpSocket>(
            index, [this, index](CUdpSocket&, const CUdpSocket::Sender&, const uint8_t* data,
                                 size_t size) { OnDatagram(index, data, size); });
        if (!socket->Open(addresses[i])) {
            // One adapter that cannot be opened abandons the rest: the search runs empty.
            for (auto& s : sockets)
                s->Close();
            queues_.clear();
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

void CDeviceSearch::OnDatagram(int adapter, const uint8_t* data, size_t size) {
    if (state_.load(std::memory_order_acquire) != SEARCH_RUNNING)
        return;
    queues_[static_cast<size_t>(adapter)]->Push(data, size);
}

void CDeviceSearch::FinishSearch() {
    std::vector<DeviceRecord> records;
    for (size_t a = 0; a < queues_.size(); ++a) {
        while (auto buffer = queues_[a]->Pop()) {
            DeviceRecord r;
            r.received = std::min(buffer->size(), kSearchReplySize);
            std::memcpy(r.bytes.data(), buffer->data(), r.received);
            r.adapterIndex = static_cast<int>(a);
            for (const DeviceRecord& earlier : records) {
                if (std::memcmp(&earlier.bytes[kAddressOffset], &r.bytes[kAddressOffset], 4) == 0 &&
                    std::memcmp(&earlier.bytes[kMacOffset], &r.bytes[kMacOffset], 6) == 0) {
                    r.unique = false;
                    break;
                }
            }
            records.push_back(r);
        }
    }
    {
        std::lock_guard lock(mutex_);
        records_ = std::move(records);
    }
    state_.store(SEARCH_DONE, std::memory_order_release);
}

int CDeviceSearch::RecordCount() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(records_.size());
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

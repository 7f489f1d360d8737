/*
 * Keeps one adapter's replies under a mutex; the copy and its key are made before the lock, so a
 * receive thread holds it only for the checks and the append.
 */
#include "core/discovery/ReplyCollector.h"

#include <algorithm>

void CReplyCollector::Add(const uint8_t* data, size_t size) {
    DeviceRecord r;
    r.received = std::min(size, kSearchReplySize);
    std::memcpy(r.bytes.data(), data, r.received);
    r.adapterIndex = adapterIndex_;
    const RecordKey key = KeyOf(r);
    std::lock_guard lock(mutex_);
    if (!open_)
        return;
    ++counts_.received;
    // Repeats are checked before the bound, so a kept recorder arriving again counts as repeated
    // even when the collector is full.
    if (keys_.count(key) != 0) {
        ++counts_.repeated;
        return;
    }
    if (records_.size() >= kMaxRecords) {
        ++counts_.dropped;
        return;
    }
    keys_.insert(key);
    records_.push_back(r);
}

void CReplyCollector::Refuse() {
    std::lock_guard lock(mutex_);
    if (!open_)
        return;
    ++counts_.received;
    ++counts_.forged;
}

std::vector<DeviceRecord> CReplyCollector::Close(SearchCounts& counts) {
    std::lock_guard lock(mutex_);
    open_ = false;
    counts += counts_;
    keys_ = {};
    return std::move(records_);
}

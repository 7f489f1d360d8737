/*
 * Push copies the datagram before taking the lock, so the lock covers only the deque change; Pop
 * returns the oldest copy, or nullopt when empty.
 */
#include "core/discovery/DataQueue.h"

void CDataQueue::Push(const uint8_t* data, size_t size) {
    std::vector<uint8_t> copy(data, data + size);
    std::lock_guard lock(mutex_);
    items_.push_back(std::move(copy));
}

std::optional<std::vector<uint8_t>> CDataQueue::Pop() {
    std::lock_guard lock(mutex_);
    if (items_.empty())
        return std::nullopt;
    std::vector<uint8_t> front = std::move(items_.front());
    items_.pop_front();
    return front;
}

size_t CDataQueue::Count() const {
    std::lock_guard lock(mutex_);
    return items_.size();
}

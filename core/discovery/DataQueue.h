// A first-in, first-out queue of copied datagrams with its own lock: receive threads append,
// the search's timer step drains.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class CDataQueue {
public:
    void Push(const uint8_t* data, size_t size);
    std::optional<std::vector<uint8_t>> Pop();
    size_t Count() const;

private:
    mutable std::mutex mutex_;
    std::deque<std::vector<uint8_t>> items_;
};

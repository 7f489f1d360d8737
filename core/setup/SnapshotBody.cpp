#include "core/setup/SnapshotBody.h"

bool SnapshotBody::Append(const char* data, size_t size) {
    if (over_)
        return false;
    // The comparison subtracts rather than adds, so it cannot overflow while picture_ stays within
    // limit_. Example: limit 100, 90 held, piece 20: 20 > 10, so the body is over.
    if (size > limit_ - picture_.size()) {
        over_ = true;
        picture_.clear();
        // The buffer's memory is released, not just emptied.
        picture_.shrink_to_fit();
        return false;
    }
    picture_.append(data, size);
    return true;
}

std::optional<std::string> SnapshotBody::Finish() {
    if (over_ || picture_.empty())
        return std::nullopt;
    return std::move(picture_);
}

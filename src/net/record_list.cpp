#include "net/record_list.hpp"

namespace vanto::net {

RecordListPool::Buffer RecordListPool::take(std::size_t bytes) {
    // The newest spare first: it is the one most likely still in the cache.
    for (std::size_t i = spare_.size(); i-- > 0;) {
        if (spare_[i].capacity < bytes) continue;
        Buffer b = std::move(spare_[i]);
        spare_.erase(spare_.begin() + static_cast<std::ptrdiff_t>(i));
        return b;
    }
    const std::size_t capacity = std::max(bytes, kMinBufferBytes);
    return Buffer{std::make_unique_for_overwrite<std::byte[]>(capacity), capacity};
}

void RecordListPool::give(Buffer buffer) noexcept {
    if (!buffer.bytes || spare_.size() >= kMaxSpareBuffers) return;
    spare_.push_back(std::move(buffer));  // within the room reserved at construction
}

RecordListPool::Buffer take_record_buffer(RecordListPool* pool, std::size_t bytes) {
    if (pool) return pool->take(bytes);
    return RecordListPool::Buffer{std::make_unique_for_overwrite<std::byte[]>(bytes), bytes};
}

void give_record_buffer(RecordListPool* pool, RecordListPool::Buffer buffer) noexcept {
    if (pool) pool->give(std::move(buffer));
}

}  // namespace vanto::net

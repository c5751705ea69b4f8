#pragma once
// RecordList: the plain records of one received message (member places,
// member states) in storage the session lends and takes back. A message that
// comes many times a second would otherwise cost a heap call each time for
// its list; with the session's pool a steady stream cycles through a few
// buffers. The list hands its buffer back when it is destroyed, wherever the
// event that holds it ends (the game stage's queue, the lobby's pending
// list), and it shares ownership of the pool, so a list that outlives its
// session still has somewhere to return to.
//
// Records are trivially copyable (ids, flags, numbers); a record that owns
// memory (a name) does not belong here. The pool is not locked: the session,
// its events and their lists live on one thread.
#include <algorithm>
#include <cassert>
#include <cstddef>
#include <initializer_list>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/wire.hpp"

namespace vanto::net {

class RecordListPool {
public:
    struct Buffer {
        std::unique_ptr<std::byte[]> bytes;
        std::size_t capacity = 0;  // in bytes
    };
    // Every buffer holds at least this much, so one buffer serves the list of
    // any message whatever its kind: a full message's records take at most
    // this much in memory (13-byte state records are 16 bytes each).
    static constexpr std::size_t kMinBufferBytes = 2 * kMaxMessageSize;
    // Buffers kept between messages. A burst of lists beyond this (a flood of
    // member updates in one poll) frees the rest as they come back.
    static constexpr std::size_t kMaxSpareBuffers = 32;

    RecordListPool() { spare_.reserve(kMaxSpareBuffers); }
    RecordListPool(const RecordListPool&) = delete;
    RecordListPool& operator=(const RecordListPool&) = delete;

    // A buffer of at least `bytes` bytes: the last spare one that fits, else a new one.
    Buffer take(std::size_t bytes);
    // Keeps the buffer for a later take while there is room, else frees it.
    void give(Buffer buffer) noexcept;
    std::size_t spare_buffers() const { return spare_.size(); }

private:
    std::vector<Buffer> spare_;
};

// A buffer of its own when there is no pool, freed with the list.
RecordListPool::Buffer take_record_buffer(RecordListPool* pool, std::size_t bytes);
void give_record_buffer(RecordListPool* pool, RecordListPool::Buffer buffer) noexcept;

template <class T>
class RecordList {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>,
                  "a record list holds plain records");
    static_assert(alignof(T) <= __STDCPP_DEFAULT_NEW_ALIGNMENT__);

public:
    RecordList() = default;
    // Empty, with room for `capacity` records taken from `pool` (none: a
    // buffer of its own). No room is taken for a capacity of 0.
    RecordList(std::shared_ptr<RecordListPool> pool, std::size_t capacity) : pool_(std::move(pool)) {
        reserve(capacity);
    }
    // Records written by hand (tests, local events): a buffer of its own.
    RecordList(std::initializer_list<T> records) {
        reserve(records.size());
        for (const T& r : records) push_back(r);
    }
    // A copy takes its room from the same pool.
    RecordList(const RecordList& other) : pool_(other.pool_) {
        reserve(other.size_);
        std::uninitialized_copy(other.begin(), other.end(), data());
        size_ = other.size_;
    }
    RecordList& operator=(const RecordList& other) {
        if (this != &other) *this = RecordList(other);
        return *this;
    }
    RecordList(RecordList&& other) noexcept
        : pool_(std::move(other.pool_)), buffer_(std::move(other.buffer_)), size_(std::exchange(other.size_, 0)) {
        other.buffer_.capacity = 0;
    }
    RecordList& operator=(RecordList&& other) noexcept {
        if (this != &other) {
            release();
            pool_ = std::move(other.pool_);
            buffer_ = std::move(other.buffer_);
            other.buffer_.capacity = 0;
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~RecordList() { release(); }

    // Room for `n` records in all; a larger buffer replaces the one held.
    void reserve(std::size_t n) {
        if (n <= capacity()) return;
        RecordListPool::Buffer bigger = take_record_buffer(pool_.get(), n * sizeof(T));
        T* to = std::launder(reinterpret_cast<T*>(bigger.bytes.get()));
        if (size_ > 0) std::uninitialized_copy(begin(), end(), to);
        give_record_buffer(pool_.get(), std::exchange(buffer_, std::move(bigger)));
    }
    void push_back(const T& record) {
        if (size_ == capacity()) reserve(std::max<std::size_t>(1, 2 * size_));
        ::new (static_cast<void*>(buffer_.bytes.get() + size_ * sizeof(T))) T(record);
        ++size_;
    }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return buffer_.capacity / sizeof(T); }
    // std::launder may not be given a null pointer: a list without a buffer has no data.
    T* data() { return buffer_.bytes ? std::launder(reinterpret_cast<T*>(buffer_.bytes.get())) : nullptr; }
    const T* data() const {
        return buffer_.bytes ? std::launder(reinterpret_cast<const T*>(buffer_.bytes.get())) : nullptr;
    }
    T* begin() { return data(); }
    T* end() { return data() + size_; }
    const T* begin() const { return data(); }
    const T* end() const { return data() + size_; }
    T& operator[](std::size_t i) {
        assert(i < size_);
        return data()[i];
    }
    const T& operator[](std::size_t i) const {
        assert(i < size_);
        return data()[i];
    }

    friend bool operator==(const RecordList& a, const RecordList& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

private:
    void release() noexcept {
        size_ = 0;
        if (buffer_.bytes) give_record_buffer(pool_.get(), std::move(buffer_));
        buffer_ = {};
    }

    std::shared_ptr<RecordListPool> pool_;
    RecordListPool::Buffer buffer_;
    std::size_t size_ = 0;
};

}  // namespace vanto::net

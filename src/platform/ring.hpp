#pragma once
// A bounded history, oldest first: appending to a full ring drops its oldest
// item. The storage is taken whole with the first item and reused from then
// on, so a ring fed steadily (a trail every frame, a chat log every line)
// makes no heap call of its own once it is full.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <utility>
#include <vector>

namespace vanto::platform {

template <class T, std::size_t N>
class Ring {
    static_assert(N > 0);

    template <class R, class V>
    class Iter {
    public:
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using reference = V&;
        using pointer = V*;
        using iterator_category = std::forward_iterator_tag;
        Iter() = default;
        Iter(R* ring, std::size_t i) : ring_(ring), i_(i) {}
        V& operator*() const { return (*ring_)[i_]; }
        V* operator->() const { return &(*ring_)[i_]; }
        Iter& operator++() {
            ++i_;
            return *this;
        }
        Iter operator++(int) {
            Iter old = *this;
            ++i_;
            return old;
        }
        bool operator==(const Iter& o) const { return i_ == o.i_; }

    private:
        R* ring_ = nullptr;
        std::size_t i_ = 0;
    };

public:
    using value_type = T;
    using iterator = Iter<Ring, T>;
    using const_iterator = Iter<const Ring, const T>;
    static constexpr std::size_t capacity = N;

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const T& operator[](std::size_t i) const { return items_[(head_ + i) % N]; }
    T& operator[](std::size_t i) { return items_[(head_ + i) % N]; }
    const T& front() const { return (*this)[0]; }
    T& front() { return (*this)[0]; }
    const T& back() const { return (*this)[size_ - 1]; }
    T& back() { return (*this)[size_ - 1]; }
    iterator begin() { return {this, 0}; }
    iterator end() { return {this, size_}; }
    const_iterator begin() const { return {this, 0}; }
    const_iterator end() const { return {this, size_}; }

    // Ends every item (their own storage goes with them); the ring keeps its
    // room for the next ones.
    void clear() {
        items_.clear();
        dropped_ += size_;
        head_ = 0;
        size_ = 0;
    }
    // How many items have left the front since the ring was made: item i is
    // the (dropped() + i)th ever appended, so a caller can hold an item's
    // identity across appends and tell when it is gone.
    std::uint64_t dropped() const { return dropped_; }
    // Appends; a full ring first drops its oldest item, whose place the new
    // one takes.
    T& push_back(T v) {
        if (size_ == N) pop_front();
        const std::size_t slot = (head_ + size_) % N;
        if (slot < items_.size()) {
            items_[slot] = std::move(v);
        } else {
            if (items_.capacity() < N) items_.reserve(N);
            items_.push_back(std::move(v));
        }
        ++size_;
        return items_[slot];
    }
    // The oldest item leaves the view; it is ended when its place is reused
    // or the ring is cleared.
    void pop_front() {
        if (size_ == 0) return;
        head_ = (head_ + 1) % N;
        --size_;
        ++dropped_;
    }

private:
    std::vector<T> items_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
    std::uint64_t dropped_ = 0;
};

}  // namespace vanto::platform

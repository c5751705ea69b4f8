#pragma once
// The bag's records in the order its readers rely on ("the next one in the
// bag"; a record taken out closes its gap, a new one goes at the end), kept so
// that taking one out costs little: each record lives in a slot that does not
// move while it is in the bag, and the order is a list of two-byte slot
// numbers. Taking a record out moves slot numbers, not 120-byte records, and
// a record put in takes a freed slot, so a bag that keeps its size never
// touches the heap.
//
// It reads like a std::vector of records: random-access iterators whose
// reference is the record itself, so range-for and the standard algorithms
// (find_if, count_if, remove_if + erase, sort) work on it unchanged; they move
// record values between positions as they would in a vector.
//
// Validity: a pointer or reference to a record stays valid while other
// records are taken out or put in (a vector's would not), as long as the
// slots' room is not outgrown: growing past it (see reserve) moves every
// record, as a vector's growth does. Iterators are positions in the order:
// like a vector's, an erase invalidates those at and after it.
#include <compare>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/item_record.hpp"

namespace vanto::game {

class BagList {
public:
    using value_type = net::ItemRecord;
    using size_type = std::size_t;
    using difference_type = std::ptrdiff_t;
    using reference = value_type&;
    using const_reference = const value_type&;
    using pointer = value_type*;
    using const_pointer = const value_type*;

    template <bool Const>
    class basic_iterator {
    public:
        using iterator_category = std::random_access_iterator_tag;
        using iterator_concept = std::random_access_iterator_tag;
        using value_type = net::ItemRecord;
        using difference_type = std::ptrdiff_t;
        using pointer = std::conditional_t<Const, const value_type*, value_type*>;
        using reference = std::conditional_t<Const, const value_type&, value_type&>;

        basic_iterator() = default;
        // A mutable iterator reads as a const one.
        template <bool Other>
            requires(Const && !Other)
        basic_iterator(const basic_iterator<Other>& other) : slots_(other.slots_), at_(other.at_) {}

        reference operator*() const { return slots_[*at_]; }
        pointer operator->() const { return slots_ + *at_; }
        reference operator[](difference_type n) const { return slots_[at_[n]]; }

        basic_iterator& operator++() { ++at_; return *this; }
        basic_iterator operator++(int) { basic_iterator was = *this; ++at_; return was; }
        basic_iterator& operator--() { --at_; return *this; }
        basic_iterator operator--(int) { basic_iterator was = *this; --at_; return was; }
        basic_iterator& operator+=(difference_type n) { at_ += n; return *this; }
        basic_iterator& operator-=(difference_type n) { at_ -= n; return *this; }
        friend basic_iterator operator+(basic_iterator it, difference_type n) { return it += n; }
        friend basic_iterator operator+(difference_type n, basic_iterator it) { return it += n; }
        friend basic_iterator operator-(basic_iterator it, difference_type n) { return it -= n; }
        friend difference_type operator-(const basic_iterator& a, const basic_iterator& b) { return a.at_ - b.at_; }
        friend bool operator==(const basic_iterator& a, const basic_iterator& b) { return a.at_ == b.at_; }
        friend std::strong_ordering operator<=>(const basic_iterator& a, const basic_iterator& b) {
            return a.at_ <=> b.at_;
        }

    private:
        friend class BagList;
        template <bool>
        friend class basic_iterator;
        basic_iterator(pointer slots, const std::uint16_t* at) : slots_(slots), at_(at) {}

        pointer slots_ = nullptr;
        const std::uint16_t* at_ = nullptr;
    };
    using iterator = basic_iterator<false>;
    using const_iterator = basic_iterator<true>;
    using reverse_iterator = std::reverse_iterator<iterator>;
    using const_reverse_iterator = std::reverse_iterator<const_iterator>;

    // Slot numbers are 16 bits; the largest bag holds a few hundred records.
    static constexpr size_type kMaxRecords = 0xFFFF;

    BagList() = default;
    BagList(std::initializer_list<value_type> records) { assign(records.begin(), records.end()); }
    BagList(const BagList&) = default;
    BagList& operator=(const BagList&) = default;
    // A list moved from is empty, as a vector is, not a count over no slots.
    BagList(BagList&& other) noexcept { take(other); }
    BagList& operator=(BagList&& other) noexcept {
        if (this != &other) take(other);
        return *this;
    }
    BagList& operator=(std::initializer_list<value_type> records) {
        assign(records.begin(), records.end());
        return *this;
    }

    size_type size() const { return size_; }
    bool empty() const { return size_ == 0; }
    size_type max_size() const { return kMaxRecords; }
    // Records the slots hold room for; putting in more grows them and moves every record.
    size_type capacity() const { return slots_.capacity(); }
    void reserve(size_type n);

    iterator begin() { return {slots_.data(), order_.data()}; }
    iterator end() { return {slots_.data(), order_.data() + size_}; }
    const_iterator begin() const { return {slots_.data(), order_.data()}; }
    const_iterator end() const { return {slots_.data(), order_.data() + size_}; }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }
    reverse_iterator rbegin() { return reverse_iterator(end()); }
    reverse_iterator rend() { return reverse_iterator(begin()); }
    const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
    const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

    reference operator[](size_type i) { return slots_[order_[i]]; }
    const_reference operator[](size_type i) const { return slots_[order_[i]]; }
    // Throws std::out_of_range past the end, as a vector's does.
    reference at(size_type i);
    const_reference at(size_type i) const;
    reference front() { return (*this)[0]; }
    const_reference front() const { return (*this)[0]; }
    reference back() { return (*this)[size_ - 1]; }
    const_reference back() const { return (*this)[size_ - 1]; }

    // Appends: the record goes into a freed slot when there is one, so a bag
    // that took one out first makes no heap call. `record` may be one of the
    // list's own.
    void push_back(const value_type& record) { emplace_back(record); }
    template <class... Args>
    reference emplace_back(Args&&... args) {
        if (size_ < order_.size()) {
            // Built before it is written, in case the arguments read the slot.
            value_type& slot = slots_[order_[size_]];
            slot = value_type(std::forward<Args>(args)...);
            ++size_;
            return slot;
        }
        make_room();
        slots_.emplace_back(std::forward<Args>(args)...);
        order_.push_back(static_cast<std::uint16_t>(slots_.size() - 1));
        ++size_;
        return slots_.back();
    }
    void pop_back() { --size_; }
    // Puts `record` in before `pos`; the records after it keep their slots.
    iterator insert(const_iterator pos, const value_type& record);

    // Takes records out; the ones after close the gap. Returns the position
    // after the last taken out.
    iterator erase(const_iterator pos);
    iterator erase(const_iterator first, const_iterator last);
    void clear() { size_ = 0; }

    void assign(size_type n, const value_type& record);
    template <class It>
    void assign(It first, It last) {
        clear();
        for (; first != last; ++first) emplace_back(*first);
    }

    friend bool operator==(const BagList& a, const BagList& b);

private:
    void take(BagList& other) noexcept {
        slots_ = std::move(other.slots_);
        order_ = std::move(other.order_);
        size_ = std::exchange(other.size_, 0);
        other.slots_.clear();
        other.order_.clear();
    }
    // Grows the slot numbers first, so a slot that fails to grow leaves both as they were.
    void make_room();
    size_type offset(const_iterator it) const { return static_cast<size_type>(it.at_ - order_.data()); }

    // The records' slots; the free ones keep stale records.
    std::vector<value_type> slots_;
    // A permutation of the slots: the first size_ are the bag in order, the
    // rest are free, the one to reuse next first.
    std::vector<std::uint16_t> order_;
    size_type size_ = 0;
};

}  // namespace vanto::game

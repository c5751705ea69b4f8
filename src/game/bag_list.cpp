#include "game/bag_list.hpp"

#include <algorithm>
#include <stdexcept>

namespace vanto::game {

void BagList::reserve(size_type n) {
    if (n > kMaxRecords) throw std::length_error("bag list: more records than slot numbers");
    order_.reserve(n);
    slots_.reserve(n);
}

void BagList::make_room() {
    if (slots_.size() >= kMaxRecords) throw std::length_error("bag list: more records than slot numbers");
    // Doubling as the slots do, so appending one by one stays linear.
    if (order_.size() == order_.capacity()) order_.reserve(std::max<size_type>(16, order_.capacity() * 2));
}

BagList::reference BagList::at(size_type i) {
    if (i >= size_) throw std::out_of_range("bag list: position past the end");
    return (*this)[i];
}

BagList::const_reference BagList::at(size_type i) const {
    if (i >= size_) throw std::out_of_range("bag list: position past the end");
    return (*this)[i];
}

BagList::iterator BagList::insert(const_iterator pos, const value_type& record) {
    const size_type at = offset(pos);
    emplace_back(record);
    // The new slot number moves from the end to its place; no record moves.
    std::rotate(order_.begin() + static_cast<difference_type>(at), order_.begin() + static_cast<difference_type>(size_ - 1),
                order_.begin() + static_cast<difference_type>(size_));
    return begin() + static_cast<difference_type>(at);
}

BagList::iterator BagList::erase(const_iterator pos) { return erase(pos, pos + 1); }

BagList::iterator BagList::erase(const_iterator first, const_iterator last) {
    const auto from = static_cast<difference_type>(offset(first)), to = static_cast<difference_type>(offset(last));
    // The freed slots go just past the bag's end, the first to be reused.
    std::rotate(order_.begin() + from, order_.begin() + to, order_.begin() + static_cast<difference_type>(size_));
    size_ -= static_cast<size_type>(to - from);
    return begin() + from;
}

void BagList::assign(size_type n, const value_type& record) {
    // `record` may be one of ours, which clearing leaves in place but a growth would move.
    const value_type copy = record;
    clear();
    for (size_type i = 0; i < n; ++i) emplace_back(copy);
}

bool operator==(const BagList& a, const BagList& b) { return std::equal(a.begin(), a.end(), b.begin(), b.end()); }

}  // namespace vanto::game

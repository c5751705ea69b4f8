#pragma once
// A stable sort of our own. The libstdc++ of g++ 12 builds std::stable_sort (and
// std::ranges::stable_sort and std::inplace_merge) on std::get_temporary_buffer,
// which it marks deprecated, and clang reports that inside the library's header
// at every instantiation, where no pragma of ours reaches. This merge sort keeps
// the same guarantees (equal elements keep their order, O(n log n) comparisons)
// with one buffer of half the range, moved into and out of.
#include <concepts>
#include <cstddef>
#include <functional>
#include <iterator>
#include <ranges>
#include <utility>
#include <vector>

namespace vanto::platform {

namespace stable_sort_detail {

inline constexpr std::ptrdiff_t kInsertionRun = 16;

template <class It, class Compare>
void insertion_sort(It first, It last, Compare& less) {
    if (first == last) return;
    for (It i = std::next(first); i != last; ++i) {
        auto moving = std::move(*i);
        It j = i;
        // Only a strictly smaller element moves past another: equal ones keep their order.
        while (j != first && std::invoke(less, moving, *std::prev(j))) {
            *j = std::move(*std::prev(j));
            --j;
        }
        *j = std::move(moving);
    }
}

template <class It, class Compare, class T>
void merge_sort(It first, It last, Compare& less, std::vector<T>& buffer) {
    const auto n = last - first;
    if (n <= kInsertionRun) {
        insertion_sort(first, last, less);
        return;
    }
    const It mid = first + n / 2;
    merge_sort(first, mid, less, buffer);
    merge_sort(mid, last, less, buffer);
    if (!std::invoke(less, *mid, *std::prev(mid))) return;  // already in order
    buffer.clear();
    for (It i = first; i != mid; ++i) buffer.push_back(std::move(*i));
    auto left = buffer.begin();
    It right = mid;
    It out = first;
    // The left run waits in the buffer; the output never overtakes the right run.
    while (left != buffer.end() && right != last) {
        if (std::invoke(less, *right, *left)) {
            *out++ = std::move(*right++);
        } else {
            *out++ = std::move(*left++);
        }
    }
    while (left != buffer.end()) *out++ = std::move(*left++);
}

}  // namespace stable_sort_detail

template <std::random_access_iterator It, class Compare = std::ranges::less>
void stable_sort(It first, It last, Compare compare = {}) {
    using T = std::iter_value_t<It>;
    const auto n = last - first;
    if (n <= stable_sort_detail::kInsertionRun) {
        stable_sort_detail::insertion_sort(first, last, compare);
        return;
    }
    std::vector<T> buffer;
    buffer.reserve(static_cast<std::size_t>(n / 2 + 1));
    stable_sort_detail::merge_sort(first, last, compare, buffer);
}

template <std::ranges::random_access_range R, class Compare = std::ranges::less>
void stable_sort(R&& range, Compare compare = {}) {
    platform::stable_sort(std::ranges::begin(range), std::ranges::end(range), std::move(compare));
}

}  // namespace vanto::platform

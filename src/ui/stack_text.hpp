#pragma once
// A short text put together on the stack, so a frame that formats its
// numbers and labels makes no heap call for them. Longer results are cut at N.
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace vanto::ui {

template <std::size_t N>
class StackText {
public:
    StackText() = default;
    template <class... Args>
    explicit StackText(fmt::format_string<Args...> f, Args&&... args) {
        size_ = std::min<std::size_t>(fmt::format_to_n(buf_.data(), N, f, std::forward<Args>(args)...).size, N);
    }
    std::string_view view() const { return {buf_.data(), size_}; }
    operator std::string_view() const { return view(); }

private:
    std::array<char, N> buf_{};
    std::size_t size_ = 0;
};

}  // namespace vanto::ui

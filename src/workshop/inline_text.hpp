#pragma once
// A short text put together in place, so the windows' per-frame texts make
// no heap call: pieces, integers and one-decimal numbers.
#include <algorithm>
#include <array>
#include <charconv>
#include <concepts>
#include <cstddef>
#include <string_view>
#include <system_error>

namespace vanto::workshop {

// A number shown with one digit after the point.
struct OneDecimal {
    float value = 0;
};

class Text {
public:
    Text& operator<<(std::string_view s) {
        const std::size_t n = std::min(s.size(), buffer_.size() - size_);
        std::copy_n(s.data(), n, buffer_.data() + size_);
        size_ += n;
        return *this;
    }
    template <std::integral I>
    Text& operator<<(I v) {
        const auto r = std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), v);
        if (r.ec == std::errc()) size_ = static_cast<std::size_t>(r.ptr - buffer_.data());
        return *this;
    }
    Text& operator<<(OneDecimal v) {
        const auto r = std::to_chars(buffer_.data() + size_, buffer_.data() + buffer_.size(), v.value,
                                     std::chars_format::fixed, 1);
        if (r.ec == std::errc()) size_ = static_cast<std::size_t>(r.ptr - buffer_.data());
        return *this;
    }
    operator std::string_view() const { return {buffer_.data(), size_}; }

private:
    std::array<char, 160> buffer_{};
    std::size_t size_ = 0;
};
template <class... A>
Text cat(const A&... parts) {
    Text t;
    (t << ... << parts);
    return t;
}

}  // namespace vanto::workshop

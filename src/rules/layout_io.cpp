#include "rules/layout_io.hpp"

#include <fmt/core.h>

#include <bit>
#include <cstring>

namespace vanto::rules {

Result<void> LayoutReader::finish() {
    auto settled = file_.settle(cursor_);
    if (error_) return fail(*error_);
    return settled;
}

void LayoutReader::refuse(std::string message) {
    // A read that failed before the refusal came first.
    if (!error_ && cursor_.ok()) error_ = Error(std::move(message));
}

bool LayoutReader::count_fits(std::uint32_t n, std::uint32_t min_element_size) {
    if (n > kMaxLayoutListCount) {
        refuse(fmt::format("{}: list of {} entries at {}", file_.name, n, cursor_.position() - 4));
        return false;
    }
    if (static_cast<std::uint64_t>(n) * min_element_size > cursor_.remaining()) {
        refuse(fmt::format("{}: read past end ({} + {} > {})", file_.name, cursor_.position(),
                           static_cast<std::uint64_t>(n) * min_element_size, file_.size()));
        return false;
    }
    return true;
}

void LayoutWriter::put(std::uint64_t v, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void LayoutWriter::f32(const float& v) { put(std::bit_cast<std::uint32_t>(v), 4); }

void LayoutWriter::text(const std::string& v) {
    std::string latin1;
    latin1.reserve(v.size());
    for (std::size_t i = 0; i < v.size();) {
        const auto b = static_cast<unsigned char>(v[i]);
        if (b < 0x80) {
            latin1.push_back(static_cast<char>(b));
            ++i;
        } else if ((b == 0xC2 || b == 0xC3) && i + 1 < v.size()) {
            latin1.push_back(static_cast<char>(((b & 0x03) << 6) | (static_cast<unsigned char>(v[i + 1]) & 0x3F)));
            i += 2;
        } else {
            latin1.push_back('?');
            ++i;
            while (i < v.size() && (static_cast<unsigned char>(v[i]) & 0xC0) == 0x80) ++i;
        }
    }
    put(latin1.size(), 4);
    out_.insert(out_.end(), latin1.begin(), latin1.end());
}

void LayoutWriter::utf8_text(const std::string& v) {
    put(v.size(), 4);
    out_.insert(out_.end(), v.begin(), v.end());
}

void LayoutWriter::header(std::string_view type_name, std::uint32_t version) {
    const std::size_t start = out_.size();
    out_.resize(start + data::kSerialTypeNameSize, 0);
    std::memcpy(out_.data() + start, type_name.data(), std::min(type_name.size(), data::kSerialTypeNameSize));
    put(version, 4);
}

}  // namespace vanto::rules

#include "support/serial_writer.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <stdexcept>

namespace vanto::test {

std::vector<std::uint8_t> serial_header(std::string_view type_name, std::uint32_t version) {
    std::vector<std::uint8_t> out(data::kSerialTypeNameSize, 0);
    for (std::size_t i = 0; i < type_name.size() && i < out.size(); ++i) {
        out[i] = static_cast<std::uint8_t>(type_name[i]);
    }
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(version >> (8 * i)));
    return out;
}

SerialWriter::SerialWriter(std::string_view type_name, std::uint32_t version)
    : out_(serial_header(type_name, version)) {}

SerialWriter SerialWriter::raw() { return SerialWriter(RawTag{}); }

SerialWriter& SerialWriter::u8(std::uint8_t v) {
    out_.push_back(v);
    return *this;
}

SerialWriter& SerialWriter::u16(std::uint16_t v) {
    out_.push_back(static_cast<std::uint8_t>(v));
    out_.push_back(static_cast<std::uint8_t>(v >> 8));
    return *this;
}

SerialWriter& SerialWriter::u32(std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out_.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    return *this;
}

SerialWriter& SerialWriter::f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }

SerialWriter& SerialWriter::bool32(bool v) { return u32(v ? 1 : 0); }

SerialWriter& SerialWriter::native_id(std::uint16_t main, std::uint16_t sub) { return u16(main).u16(sub); }

SerialWriter& SerialWriter::floats(std::span<const float> values) {
    for (float v : values) f32(v);
    return *this;
}

SerialWriter& SerialWriter::bytes(std::span<const std::uint8_t> values) {
    out_.insert(out_.end(), values.begin(), values.end());
    return *this;
}

SerialWriter& SerialWriter::zeros(std::size_t n) {
    out_.insert(out_.end(), n, 0);
    return *this;
}

SerialWriter& SerialWriter::string(std::string_view text) {
    u32(static_cast<std::uint32_t>(text.size()));
    out_.insert(out_.end(), text.begin(), text.end());
    return *this;
}

SerialWriter& SerialWriter::fixed_string(std::string_view text, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out_.push_back(i < text.size() ? static_cast<std::uint8_t>(text[i]) : 0);
    return *this;
}

SerialWriter& SerialWriter::counted_array(std::uint32_t count, std::size_t element_size) {
    u32(count);
    return zeros(static_cast<std::size_t>(count) * element_size);
}

SerialWriter& SerialWriter::begin_block(std::uint32_t tag) {
    u32(tag);
    open_blocks_.push_back(out_.size());
    return u32(0);
}

SerialWriter& SerialWriter::end_block() {
    if (open_blocks_.empty()) throw std::logic_error("SerialWriter::end_block without begin_block");
    std::size_t at = open_blocks_.back();
    open_blocks_.pop_back();
    auto size = static_cast<std::uint32_t>(out_.size() - at - 4);
    for (int i = 0; i < 4; ++i) out_[at + i] = static_cast<std::uint8_t>(size >> (8 * i));
    return *this;
}

data::SerialFile open_written(SerialWriter& w, std::string_view name, const data::DataKeys& keys) {
    auto f = data::open_serial_file(w.take(), name, keys);
    EXPECT_TRUE(f.has_value()) << (f ? "" : f.error().message);
    return f ? std::move(*f) : data::SerialFile{};
}

}  // namespace vanto::test

#include "data/sfile.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <utility>

#include "data/keys.hpp"
#include "data/text.hpp"
#include "data/token.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::data {

namespace sfile_detail {

constexpr std::string_view kLogTarget = "VantoClient::sfile";

}  // namespace sfile_detail

Result<SerialFile> open_serial_file(std::vector<std::uint8_t> bytes, std::string_view name, const DataKeys& keys) {
    if (bytes.size() < kSerialHeaderSize) {
        return fail(fmt::format("{}: too short for a serial file header", name));
    }
    std::size_t name_len = 0;
    while (name_len < kSerialTypeNameSize && bytes[name_len] != 0) ++name_len;

    SerialFile file;
    file.type_name = utf8_lossy(std::span(bytes.data(), name_len));
    file.version = platform::load_u32_le(bytes.data() + kSerialTypeNameSize);
    file.name = std::string(name);
    file.data = std::move(bytes);
    file.position = kSerialHeaderSize;
    file.encode_type = EncodeType::None;
    file.keys = &keys;
    return file;
}

Result<void> SerialFile::status() const {
    if (fault_) return fail(*fault_);
    return {};
}

std::unexpected<Error> SerialFile::take_failure(std::uint64_t n) const {
    if (fault_) return fail(*fault_);
    return fail(fmt::format("{}: read past end ({} + {} > {})", name, position, n, data.size()));
}

std::unexpected<Error> SerialFile::length_failure(std::uint32_t length, std::uint64_t at) const {
    return fail(fmt::format("{}: string length {} at {}", name, length, at));
}

Result<std::uint64_t> SerialFile::take(std::uint64_t n) {
    if (!can_take(n)) [[unlikely]]
        return take_failure(n);
    const std::uint64_t p = position;
    position = p + n;
    return p;
}

Result<void> SerialFile::skip_bytes(std::uint64_t n) {
    auto at = take(n);
    if (!at) return fail(std::move(at.error()));
    return {};
}

Result<std::span<const std::uint8_t>> SerialFile::read_bytes(std::uint64_t n) {
    auto at = take(n);
    if (!at) return fail(std::move(at.error()));
    return std::span<const std::uint8_t>(data.data() + *at, static_cast<std::size_t>(n));
}

Result<std::string> SerialFile::read_text_bytes(std::uint64_t n) {
    auto at = take(n);
    if (!at) return fail(std::move(at.error()));
    return latin1_to_string(std::span(data.data() + *at, static_cast<std::size_t>(n)));
}

Result<std::string> SerialFile::read_string() {
    const std::uint64_t p = position;
    auto len = read_u32();
    if (!len) return fail(std::move(len.error()));
    if (*len > kMaxSerialStringLength) return length_failure(*len, p);
    return read_text_bytes(*len);
}

Result<std::string> SerialFile::read_counted_string() {
    auto len = read_u32();
    if (!len) return fail(std::move(len.error()));
    return read_text_bytes(*len);
}

Result<std::string> SerialFile::read_fixed_string(std::uint64_t n) { return read_text_bytes(n); }

Result<std::uint32_t> SerialFile::read_count() {
    auto count = read_u32();
    if (!count) return fail(std::move(count.error()));
    if (*count > kMaxSerialCount) return fail(fmt::format("invalid NPC count {}", *count));
    return *count;
}

Result<void> SerialFile::skip_counted_array(std::uint64_t element_size) {
    auto count = read_count();
    if (!count) return fail(std::move(count.error()));
    return skip_bytes(static_cast<std::uint64_t>(*count) * element_size);
}

Result<void> SerialFile::skip_sized_block() {
    if (auto tag = read_u32(); !tag) return fail(std::move(tag.error()));
    auto size = read_u32();
    if (!size) return fail(std::move(size.error()));
    return skip_bytes(*size);
}

Result<void> SerialFile::skip_sized_block_list() {
    auto count = read_u32();
    if (!count) return fail(std::move(count.error()));
    // Every entry takes at least 12 bytes, so a false count ends at the buffer's end.
    for (std::uint32_t i = 0; i < *count; ++i) {
        if (auto a = read_u32(); !a) return fail(std::move(a.error()));
        if (auto r = skip_sized_block(); !r) return r;
    }
    return {};
}

Result<void> SerialFile::read_skill_text_block() {
    for (int i = 0; i < 16; ++i) {
        auto len = read_u32();
        if (!len) return fail(std::move(len.error()));
        if (auto r = skip_bytes(*len); !r) return r;
    }
    return {};
}

Result<void> SerialFile::read_npc_talk() {
    auto version = read_u16();
    if (!version) return fail(std::move(version.error()));
    const std::uint16_t v = *version;
    if (!((v >= 2 && v <= 9) || v == 16)) return fail(fmt::format("NPC condition version {}", v));

    auto skip = [this](std::uint64_t n) { return skip_bytes(n); };
    auto arr = [this](std::uint64_t element_size) { return skip_counted_array(element_size); };

    if (v == 8 || v == 9 || v == 16) {
        if (auto r = skip(1); !r) return r;
    }
    if (auto r = skip(v < 5 ? 10 : 12); !r) return r;
    if (auto r = skip(28); !r) return r;
    if (v <= 6) {
        if (auto r = skip(8); !r) return r;
        if (auto r = arr(4); !r) return r;
        if (auto r = arr(8); !r) return r;
        if (v >= 4) {
            if (auto r = arr(4); !r) return r;
        }
        if (v >= 3) {
            if (auto r = arr(4); !r) return r;
            if (auto r = arr(4); !r) return r;
            if (auto r = skip(8); !r) return r;
        }
    } else {
        if (auto r = skip(16); !r) return r;
        if (auto r = arr(4); !r) return r;
        if (auto r = arr(v == 7 ? 4 : 8); !r) return r;
        if (auto r = arr(8); !r) return r;
        if (auto r = arr(4); !r) return r;
        if (auto r = arr(4); !r) return r;
        if (v == 16) {
            if (auto r = arr(8); !r) return r;
        }
    }
    return {};
}

std::optional<std::string> SerialFile::next_counted_string(CountedCollector& c) {
    if (c.remaining == 0) return std::nullopt;
    --c.remaining;
    auto s = read_counted_string();
    if (!s) {
        c.error = std::move(s.error());
        c.remaining = 0;
        return std::nullopt;
    }
    return std::move(*s);
}

std::optional<std::uint32_t> SerialFile::next_counted_u32(CountedCollector& c) {
    if (c.remaining == 0) return std::nullopt;
    --c.remaining;
    auto v = read_u32();
    if (!v) {
        c.error = std::move(v.error());
        c.remaining = 0;
        return std::nullopt;
    }
    return *v;
}

Result<std::vector<std::string>> SerialFile::collect_counted_strings(std::uint64_t n) {
    CountedCollector c{n, std::nullopt};
    std::vector<std::string> out;
    while (auto s = next_counted_string(c)) out.push_back(std::move(*s));
    if (c.error) return fail(std::move(*c.error));
    return out;
}

Result<std::vector<std::uint32_t>> SerialFile::collect_counted_u32s(std::uint64_t n) {
    CountedCollector c{n, std::nullopt};
    std::vector<std::uint32_t> out;
    // Each value needs 4 bytes, so the bytes left bound what is worth reserving.
    // A list that fits is read as one array; one that does not is read value by
    // value so it fails at the value single reads would.
    if (n <= remaining() / 4 && !fault_) {
        out.resize(static_cast<std::size_t>(n));
        if (auto r = read_u32s(out); !r) return fail(std::move(r.error()));
        return out;
    }
    out.reserve(static_cast<std::size_t>(std::min<std::uint64_t>(n, remaining() / 4)));
    while (auto v = next_counted_u32(c)) out.push_back(*v);
    if (c.error) return fail(std::move(*c.error));
    return out;
}

namespace sfile_detail {

std::string missing_table_text(const SerialFile& file, EncodeType type) {
    return fmt::format("{}: encode type {} table is not configured (vanto_keys.ini)", file.name,
                       encode_type_name(type));
}

// Each byte from the read position to the end through the inverse of `table`.
void unscramble_rest(SerialFile& file, const std::array<std::uint8_t, kEncodeTableSize>& table) {
    std::array<std::uint8_t, 256> inverse{};
    for (std::size_t i = 0; i < 256; ++i) inverse[table[i]] = static_cast<std::uint8_t>(i);
    for (std::uint64_t i = file.position; i < file.data.size(); ++i) {
        file.data[static_cast<std::size_t>(i)] = inverse[file.data[static_cast<std::size_t>(i)]];
    }
}

}  // namespace sfile_detail

void switch_encode_type(SerialFile& file, EncodeType type) {
    const EncodeType current = file.encode_type;
    if (type == current) return;
    if (current != EncodeType::None) {
        log::warn(sfile_detail::kLogTarget, "{}: encode type switched {} -> {}", file.name,
                  encode_type_name(current), encode_type_name(type));
    }
    file.encode_type = type;
    // After a failed switch the bytes are in an unknown state: leave them be.
    if (type == EncodeType::None || file.fault_) return;

    static const std::optional<std::array<std::uint8_t, kEncodeTableSize>> kNoTable;
    const auto& table = file.keys ? file.keys->encode_tables[static_cast<std::size_t>(type)] : kNoTable;
    if (!table) {
        if (!file.fault_) {
            file.fault_ = Error(sfile_detail::missing_table_text(file, type));
        }
        return;
    }
    sfile_detail::unscramble_rest(file, *table);
}

Result<void> switch_encode_type(SerialFile& file, EncodeType type, const DataKeys& keys) {
    const auto& table = keys.encode_tables[static_cast<std::size_t>(type)];
    if (!table) return fail(sfile_detail::missing_table_text(file, type));
    sfile_detail::unscramble_rest(file, *table);
    file.encode_type = type;
    return {};
}

namespace sfile_detail {

// Token text without its trailing lower-case 'f's (the game writes "100f").
std::string_view strip_float_suffix(std::string_view t) {
    while (!t.empty() && t.back() == 'f') t.remove_suffix(1);
    return t;
}

}  // namespace sfile_detail

std::optional<std::uint32_t> glconst_token_u32(std::span<const std::string> tokens, std::size_t i) {
    if (i >= tokens.size()) return std::nullopt;
    std::string_view t = sfile_detail::strip_float_suffix(tokens[i]);
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    if (t.empty()) return std::nullopt;
    std::uint32_t value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return value;
}

std::optional<float> glconst_get_f32(const GlconstText& text, std::string_view key, std::size_t i) {
    auto tokens = glconst_get(text, key);
    if (!tokens || i >= tokens->size()) return std::nullopt;
    std::string_view t = (*tokens)[i];
    const bool plus = !t.empty() && t.front() == '+';
    if (plus) t.remove_prefix(1);
    if (t.empty() || t.front() == '+' || (plus && t.front() == '-')) return std::nullopt;
    float value = 0;
    auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), value);
    if (ec != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

}  // namespace vanto::data

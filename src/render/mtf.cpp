#include "render/mtf.hpp"

#include <charconv>
#include <cstring>

#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::render {

namespace mtf_detail {

constexpr std::string_view kTarget = "VantoClient::render::image";

void put_le32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(std::uint8_t(v >> (8 * i)));
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A decimal number, or hexadecimal with a 0x prefix.
std::optional<std::uint64_t> parse_number(std::string_view s, std::uint64_t max) {
    s = trim(s);
    int base = 10;
    if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
        s.remove_prefix(2);
        base = 16;
    }
    std::uint64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    if (ec != std::errc() || end != s.data() + s.size() || s.empty() || v > max) return std::nullopt;
    return v;
}

// 256 bytes as 512 hex digits; blanks and commas between them are allowed.
std::optional<std::array<std::uint8_t, 256>> parse_table(std::string_view s) {
    std::array<std::uint8_t, 256> t{};
    std::size_t n = 0;
    int half = -1;
    for (char c : s) {
        if (c == ' ' || c == '\t' || c == ',' || c == '\r') continue;
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else return std::nullopt;
        if (half < 0) {
            half = d;
        } else {
            if (n == t.size()) return std::nullopt;
            t[n++] = std::uint8_t(half << 4 | d);
            half = -1;
        }
    }
    if (n != t.size() || half >= 0) return std::nullopt;
    return t;
}

bool has_signatures(std::span<const std::uint8_t> bytes, const MtfKeys& keys) {
    if (!keys.signatures || bytes.size() < kMtfSignedHeaderSize + 1) return false;
    const auto& s = *keys.signatures;
    return platform::load_u32_le(bytes.data()) == s[0] && platform::load_u32_le(bytes.data() + 12) == s[1] && platform::load_u32_le(bytes.data() + 24) == s[2];
}

std::optional<std::array<std::uint8_t, 256>> inverse_of(const std::array<std::uint8_t, 256>& table) {
    std::array<std::uint8_t, 256> inv{};
    std::array<bool, 256> seen{};
    for (int v = 0; v < 256; ++v) {
        if (seen[table[v]]) return std::nullopt;  // not a permutation
        seen[table[v]] = true;
        inv[table[v]] = std::uint8_t(v);
    }
    return inv;
}

// Checks the plain header of a scheme A file without touching the payload.
std::optional<MtfKind> check_header(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < kMtfHeaderSize) return std::nullopt;
    const std::uint32_t tag = platform::load_u32_le(bytes.data());
    const std::int32_t length = std::int32_t(platform::load_u32_le(bytes.data() + 4));
    const std::uint32_t kind = platform::load_u32_le(bytes.data() + 8);
    if (tag != kMtfFormatTag || length <= 0 || std::uint64_t(length) != bytes.size() - kMtfHeaderSize || kind >= 3)
        return std::nullopt;
    return MtfKind(kind);
}

std::optional<MtfPayload> try_encoded(std::span<const std::uint8_t> bytes, const MtfKeys& keys) {
    if (bytes.size() < kMtfHeaderSize) return std::nullopt;
    for (int t = kMtfFirstEncodeType; t <= kMtfLastEncodeType; ++t) {
        const auto& table = keys.encode_tables[std::size_t(t)];
        if (!table) continue;
        std::array<std::uint8_t, 256> inv{};
        for (int v = 0; v < 256; ++v) inv[(*table)[v]] = std::uint8_t(v);
        // The header alone decides most types; only a fitting header pays for the whole copy.
        std::uint8_t head[kMtfHeaderSize];
        for (std::size_t i = 0; i < kMtfHeaderSize; ++i) head[i] = inv[bytes[i]];
        if (platform::load_u32_le(head) != kMtfFormatTag) continue;
        std::vector<std::uint8_t> copy(bytes.size());
        for (std::size_t i = 0; i < bytes.size(); ++i) copy[i] = inv[bytes[i]];
        if (auto p = unscramble_mtf(copy, keys)) return p;
    }
    return std::nullopt;
}

std::string join(const std::vector<std::string>& names) {
    std::string out;
    for (const auto& n : names) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

}  // namespace mtf_detail

std::string_view mtf_kind_extension(MtfKind kind) {
    switch (kind) {
        case MtfKind::dds: return ".dds";
        case MtfKind::tga: return ".tga";
        case MtfKind::bmp: return ".bmp";
    }
    return ".dds";
}

MtfKeys mtf_keys_from(const data::DataKeys& keys) {
    using namespace mtf_detail;
    MtfKeys out;
    auto value = [&](const std::string& name) -> std::optional<std::string_view> {
        auto it = keys.extra.find(name);
        if (it == keys.extra.end()) return std::nullopt;
        return std::string_view(it->second);
    };
    auto byte_key = [&](const char* name) -> std::optional<std::uint8_t> {
        if (auto v = value(name))
            if (auto n = parse_number(*v, 255)) return std::uint8_t(*n);
        out.missing.emplace_back(name);
        return std::nullopt;
    };
    out.addend = byte_key("mtf.addend");
    out.mask = byte_key("mtf.mask");
    std::array<std::uint32_t, 3> sig{};
    bool all = true;
    for (int i = 0; i < 3; ++i) {
        const std::string name = "mtf.signature" + std::to_string(i + 1);
        std::optional<std::uint64_t> n;
        if (auto v = value(name)) n = parse_number(*v, 0xFFFFFFFFu);
        if (n) {
            sig[std::size_t(i)] = std::uint32_t(*n);
        } else {
            out.missing.push_back(name);
            all = false;
        }
    }
    if (all) out.signatures = sig;
    if (auto v = value("mtf.table")) out.table = parse_table(*v);
    if (!out.table) out.missing.emplace_back("mtf.table");
    out.encode_tables = keys.encode_tables;
    bool any_table = false;
    for (int t = kMtfFirstEncodeType; t <= kMtfLastEncodeType; ++t) any_table |= out.encode_tables[std::size_t(t)].has_value();
    if (!any_table) out.missing.emplace_back("the [encode] tables");
    return out;
}

void store_mtf_keys(const MtfKeys& mtf, data::DataKeys& keys) {
    if (mtf.addend) keys.extra["mtf.addend"] = std::to_string(*mtf.addend);
    if (mtf.mask) keys.extra["mtf.mask"] = std::to_string(*mtf.mask);
    if (mtf.signatures)
        for (std::size_t i = 0; i < 3; ++i) keys.extra["mtf.signature" + std::to_string(i + 1)] = std::to_string((*mtf.signatures)[i]);
    if (mtf.table) {
        static constexpr char kHex[] = "0123456789abcdef";
        std::string text;
        for (std::uint8_t b : *mtf.table) {
            text += kHex[b >> 4];
            text += kHex[b & 15];
        }
        keys.extra["mtf.table"] = std::move(text);
    }
}

std::optional<MtfPayload> unscramble_mtf(std::span<const std::uint8_t> bytes, const MtfKeys& keys) {
    auto kind = mtf_detail::check_header(bytes);
    if (!kind || !keys.addend || !keys.mask) return std::nullopt;
    MtfPayload out;
    out.kind = *kind;
    out.bytes.resize(bytes.size() - kMtfHeaderSize);
    const std::uint8_t add = *keys.addend, mask = *keys.mask;
    for (std::size_t i = 0; i < out.bytes.size(); ++i)
        out.bytes[i] = std::uint8_t(std::uint8_t(bytes[kMtfHeaderSize + i] + add) ^ mask);
    if (*kind == MtfKind::dds &&
        (bytes.size() <= 15 || out.bytes.size() < 4 || std::memcmp(out.bytes.data(), "DDS ", 4) != 0))
        return std::nullopt;
    return out;
}

std::optional<TextureBytes> unscramble_texture(std::span<const std::uint8_t> bytes, std::string_view requested_name,
                                               const TextureFiles& files, const MtfKeys& keys) {
    using namespace mtf_detail;
    std::optional<MtfPayload> found = unscramble_mtf(bytes, keys);
    if (!found && has_signatures(bytes, keys) && keys.table) {
        MtfPayload p;
        p.bytes.resize(bytes.size() - kMtfSignedHeaderSize);
        for (std::size_t i = 0; i < p.bytes.size(); ++i) p.bytes[i] = (*keys.table)[bytes[kMtfSignedHeaderSize + i]];
        if (p.bytes.size() >= 4 && std::memcmp(p.bytes.data(), "DDS ", 4) == 0) p.kind = MtfKind::dds;
        else if (p.bytes.size() == 1) p.kind = MtfKind::tga;
        else if (p.bytes.size() >= 2 && p.bytes[0] == 'B' && p.bytes[1] == 'M') p.kind = MtfKind::bmp;
        else p.kind = MtfKind::tga;
        found = std::move(p);
    } else if (!found && !has_signatures(bytes, keys)) {
        found = try_encoded(bytes, keys);
    }
    if (found) {
        const auto dot = requested_name.rfind('.');
        std::string name(dot == std::string_view::npos ? requested_name : requested_name.substr(0, dot));
        name += mtf_kind_extension(found->kind);
        return TextureBytes{std::move(found->bytes), std::move(name)};
    }

    if (!keys.missing.empty())
        log::warn(kTarget, "texture {}: {} not configured (vanto_keys.ini)", requested_name, join(keys.missing));
    log::warn(kTarget, "texture {}: unknown .mtf encryption", requested_name);
    const std::string lower = lower_ascii(requested_name);
    const auto slash = lower.find_last_of("/\\");
    const std::string file = slash == std::string::npos ? lower : lower.substr(slash + 1);
    const auto dot = file.rfind('.');
    const std::string stem = dot == std::string::npos ? file : file.substr(0, dot);
    for (const std::string& candidate : {file, stem + ".dds", stem + ".tga", stem + ".bmp", stem + ".png"}) {
        if (auto path = files.lookup_plain_texture(candidate)) {
            auto content = files.read(*path);
            if (!content) return std::nullopt;
            return TextureBytes{std::move(*content), std::string(requested_name)};
        }
    }
    return std::nullopt;
}

Result<std::vector<std::uint8_t>> scramble_mtf(std::span<const std::uint8_t> payload, MtfKind kind,
                                               const MtfKeys& keys) {
    if (!keys.addend || !keys.mask) return fail("mtf: mtf.addend and mtf.mask are not configured");
    if (payload.empty() || payload.size() > 0x7FFFFFFFu) return fail("mtf: payload size out of range");
    std::vector<std::uint8_t> out;
    out.reserve(kMtfHeaderSize + payload.size());
    mtf_detail::put_le32(out, kMtfFormatTag);
    mtf_detail::put_le32(out, std::uint32_t(payload.size()));
    mtf_detail::put_le32(out, std::uint32_t(kind));
    for (std::uint8_t b : payload) out.push_back(std::uint8_t(std::uint8_t(b ^ *keys.mask) - *keys.addend));
    return out;
}

Result<std::vector<std::uint8_t>> scramble_mtf_signed(std::span<const std::uint8_t> content, const MtfKeys& keys) {
    if (!keys.signatures || !keys.table) return fail("mtf: mtf.signature1..3 and mtf.table are not configured");
    if (content.empty()) return fail("mtf: empty content");
    auto inv = mtf_detail::inverse_of(*keys.table);
    if (!inv) return fail("mtf: mtf.table is not a permutation of the 256 byte values");
    std::vector<std::uint8_t> out(kMtfSignedHeaderSize, 0);
    for (int i = 0; i < 3; ++i)
        for (int b = 0; b < 4; ++b) out[std::size_t(12 * i + b)] = std::uint8_t((*keys.signatures)[std::size_t(i)] >> (8 * b));
    for (std::uint8_t b : content) out.push_back((*inv)[b]);
    return out;
}

Result<std::vector<std::uint8_t>> scramble_mtf_encoded(std::span<const std::uint8_t> payload, MtfKind kind,
                                                       int encode_type, const MtfKeys& keys) {
    if (encode_type < kMtfFirstEncodeType || encode_type > kMtfLastEncodeType)
        return fail("mtf: encode type out of range");
    const auto& table = keys.encode_tables[std::size_t(encode_type)];
    if (!table) return fail("mtf: the table of encode type " + std::to_string(encode_type) + " is not configured");
    auto plain = scramble_mtf(payload, kind, keys);
    if (!plain) return plain;
    for (auto& b : *plain) b = (*table)[b];
    return plain;
}

}  // namespace vanto::render

#include "voice/proto.hpp"

#include <algorithm>
#include <bit>
#include <cmath>

#include "data/text.hpp"
#include "platform/byte_order.hpp"

namespace vanto::voice {

namespace {

constexpr std::size_t kVoiceHeaderSize = 4;
constexpr std::size_t kVoiceInitialCapacity = 200;

void put_u8(std::vector<std::uint8_t>& out, std::uint8_t v) { out.push_back(v); }
void put_u16(std::vector<std::uint8_t>& out, std::uint16_t v) {
    out.push_back(static_cast<std::uint8_t>(v));
    out.push_back(static_cast<std::uint8_t>(v >> 8));
}
void put_u32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void put_f32(std::vector<std::uint8_t>& out, float v) { put_u32(out, std::bit_cast<std::uint32_t>(v)); }

void put_payload(std::vector<std::uint8_t>& out, std::span<const std::uint8_t> payload) {
    const std::size_t n = std::min<std::size_t>(payload.size(), 0xFFFF);
    put_u16(out, static_cast<std::uint16_t>(n));
    out.insert(out.end(), payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(n));
}

// Bytes of `text` that fit in `limit` without splitting a UTF-8 character:
// the cut moves back over continuation bytes to the start of the character.
std::size_t voice_name_cut(std::string_view text, std::size_t limit) {
    if (text.size() <= limit) return text.size();
    std::size_t cut = limit;
    while (cut > 0 && (static_cast<std::uint8_t>(text[cut]) & 0xC0) == 0x80) --cut;
    return cut;
}

struct Encoder {
    std::vector<std::uint8_t>& out;
    void header(std::uint8_t kind) {
        put_u8(out, kVoiceMagic0);
        put_u8(out, kVoiceMagic1);
        put_u8(out, kVoiceVersion);
        put_u8(out, kind);
    }
    void operator()(const StatePacket& p) {
        header(1);
        put_u32(out, p.own_id);
        write_voice_name(out, p.own_name);
        put_u32(out, p.map_id);
        put_f32(out, p.position_x);
        put_f32(out, p.position_z);
        put_u32(out, p.party_key);
        put_u32(out, p.club_id);
        put_u8(out, static_cast<std::uint8_t>(p.channel));
        put_u8(out, p.listen ? 1 : 0);
        write_voice_name(out, p.friend_name);
    }
    void operator()(const VoiceUpPacket& p) {
        header(2);
        put_u32(out, p.own_id);
        put_u16(out, p.sequence);
        put_u8(out, static_cast<std::uint8_t>(p.channel));
        put_payload(out, p.payload);
    }
    void operator()(const VoiceDownPacket& p) {
        header(3);
        put_u32(out, p.speaker_id);
        write_voice_name(out, p.speaker_name);
        put_u16(out, p.sequence);
        put_u8(out, static_cast<std::uint8_t>(p.channel));
        put_u8(out, p.volume);
        put_payload(out, p.payload);
    }
    void operator()(const LeavePacket& p) {
        header(4);
        put_u32(out, p.own_id);
    }
    void operator()(const RelayAnswerPacket& p) {
        header(5);
        put_u16(out, p.value);
    }
};

std::uint8_t take_u8(VoiceCursor& c) { return c.bytes[c.at++]; }
std::uint16_t take_u16(VoiceCursor& c) {
    const std::uint16_t v = platform::load_u16_le(c.bytes.data() + c.at);
    c.at += 2;
    return v;
}
std::uint32_t take_u32(VoiceCursor& c) {
    const std::uint32_t v = platform::load_u32_le(c.bytes.data() + c.at);
    c.at += 4;
    return v;
}
float take_f32(VoiceCursor& c) { return std::bit_cast<float>(take_u32(c)); }

std::optional<VoicePacket> decode_state(VoiceCursor c) {
    if (c.bytes.size() < 8) return std::nullopt;
    StatePacket p;
    p.own_id = take_u32(c);
    auto name = read_voice_name(c);
    if (!name || c.left() < 22) return std::nullopt;
    p.own_name = std::move(*name);
    p.map_id = take_u32(c);
    p.position_x = take_f32(c);
    p.position_z = take_f32(c);
    if (!std::isfinite(p.position_x) || !std::isfinite(p.position_z)) return std::nullopt;
    p.party_key = take_u32(c);
    p.club_id = take_u32(c);
    p.channel = voice_channel_from_byte(take_u8(c));
    p.listen = take_u8(c) != 0;
    auto friend_name = read_voice_name(c);
    if (!friend_name) return std::nullopt;
    p.friend_name = std::move(*friend_name);
    return p;
}

std::optional<VoicePacket> decode_up(VoiceCursor c) {
    if (c.bytes.size() < 11) return std::nullopt;
    VoiceUpPacket p;
    p.own_id = take_u32(c);
    p.sequence = take_u16(c);
    p.channel = voice_channel_from_byte(take_u8(c));
    auto payload = read_voice_payload(c);
    if (!payload) return std::nullopt;
    p.payload = std::move(*payload);
    return p;
}

std::optional<VoicePacket> decode_down(VoiceCursor c) {
    if (c.bytes.size() < 8) return std::nullopt;
    VoiceDownPacket p;
    p.speaker_id = take_u32(c);
    auto name = read_voice_name(c);
    if (!name || c.left() < 4) return std::nullopt;
    p.speaker_name = std::move(*name);
    p.sequence = take_u16(c);
    p.channel = voice_channel_from_byte(take_u8(c));
    p.volume = take_u8(c);
    auto payload = read_voice_payload(c);
    if (!payload) return std::nullopt;
    p.payload = std::move(*payload);
    return p;
}

}  // namespace

VoiceChannel voice_channel_from_byte(std::uint8_t value) {
    return value <= 4 ? static_cast<VoiceChannel>(value) : VoiceChannel::Off;
}

void write_voice_name(std::vector<std::uint8_t>& buffer, std::string_view text) {
    const std::size_t n = voice_name_cut(text, kVoiceNameMax);
    buffer.push_back(static_cast<std::uint8_t>(n));
    buffer.insert(buffer.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n));
}

void encode_voice_packet_into(const VoicePacket& packet, std::vector<std::uint8_t>& out) {
    out.clear();
    std::visit(Encoder{out}, packet);
}

std::vector<std::uint8_t> encode_voice_packet(const VoicePacket& packet) {
    std::vector<std::uint8_t> out;
    out.reserve(kVoiceInitialCapacity);
    encode_voice_packet_into(packet, out);
    return out;
}

std::optional<std::string> read_voice_name(VoiceCursor& cursor) {
    if (cursor.left() < 1) return std::nullopt;
    const std::size_t n = take_u8(cursor);
    if (n > kVoiceNameMax || cursor.left() < n) return std::nullopt;
    std::string name = data::utf8_lossy(cursor.bytes.subspan(cursor.at, n));
    cursor.at += n;
    return name;
}

std::optional<std::vector<std::uint8_t>> read_voice_payload(VoiceCursor& cursor) {
    if (cursor.left() < 2) return std::nullopt;
    const std::size_t n = take_u16(cursor);
    if (n > kVoiceReceivedPayloadMax || cursor.left() < n) return std::nullopt;
    const auto from = cursor.bytes.begin() + static_cast<std::ptrdiff_t>(cursor.at);
    std::vector<std::uint8_t> payload(from, from + static_cast<std::ptrdiff_t>(n));
    cursor.at += n;
    return payload;
}

std::optional<VoicePacket> decode_voice_packet(std::span<const std::uint8_t> bytes) {
    // A header alone (or less) carries nothing, so 3 bytes are dropped too.
    if (bytes.size() <= 3 || bytes[0] != kVoiceMagic0 || bytes[1] != kVoiceMagic1 || bytes[2] != kVoiceVersion)
        return std::nullopt;
    const VoiceCursor body{bytes, kVoiceHeaderSize};
    switch (bytes[3]) {
        case 1: return decode_state(body);
        case 2: return decode_up(body);
        case 3: return decode_down(body);
        case 4:
            if (bytes.size() < 8) return std::nullopt;
            return LeavePacket{platform::load_u32_le(bytes.data() + 4)};
        case 5:
            if (bytes.size() < 6) return std::nullopt;
            return RelayAnswerPacket{platform::load_u16_le(bytes.data() + 4)};
        default: return std::nullopt;
    }
}

std::uint32_t voice_party_hash(std::uint32_t party_id, std::string_view leader_name) {
    std::uint32_t h = 0x811C9DC5u;
    auto mix = [&h](std::uint8_t b) {
        h ^= b;
        h *= 0x01000193u;
    };
    for (int i = 0; i < 4; ++i) mix(static_cast<std::uint8_t>(party_id >> (8 * i)));
    for (const char ch : leader_name) {
        auto b = static_cast<std::uint8_t>(ch);
        if (b >= 'A' && b <= 'Z') b = static_cast<std::uint8_t>(b - 'A' + 'a');
        mix(b);
    }
    return h;
}

std::uint32_t voice_party_key(bool in_party, std::uint32_t party_id, std::uint32_t leader_id,
                              std::span<const VoicePartyMember> members) {
    if (!in_party || members.empty()) return 0;
    const auto leader = std::ranges::find(members, leader_id, &VoicePartyMember::character_id);
    return voice_party_key_of_leader(party_id, leader != members.end() ? leader->name : members.front().name);
}

std::uint32_t voice_party_key_of_leader(std::uint32_t party_id, std::string_view leader_name) {
    const std::uint32_t h = voice_party_hash(party_id, leader_name);
    return h == 0 ? 1 : h;
}

}  // namespace vanto::voice

#pragma once
// The voice relay's datagrams: a 4-byte header (magic "VV", version 2, kind)
// and little-endian fields. The relay forwards other speakers' frames and
// answers state datagrams; every received datagram is outside input and is
// read only through decode_voice_packet, which drops anything malformed.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vanto::voice {

inline constexpr std::uint8_t kVoiceMagic0 = 0x56;  // "VV"
inline constexpr std::uint8_t kVoiceMagic1 = 0x56;
inline constexpr std::uint8_t kVoiceVersion = 2;
// Longest name in bytes on the wire.
inline constexpr std::size_t kVoiceNameMax = 33;
// Longest payload the client accepts from the relay.
inline constexpr std::size_t kVoiceReceivedPayloadMax = 1024;
// Longest payload the client itself sends (one encoded frame).
inline constexpr std::size_t kVoiceSentPayloadMax = 1500;

enum class VoiceChannel : std::uint8_t { Off = 0, Nearby = 1, Party = 2, Guild = 3, Friend = 4 };

// A received channel byte of 5 or more is Off.
VoiceChannel voice_channel_from_byte(std::uint8_t value);

struct StatePacket {
    std::uint32_t own_id = 0;
    std::string own_name{};
    std::uint32_t map_id = 0;
    float position_x = 0;
    float position_z = 0;
    std::uint32_t party_key = 0;
    std::uint32_t club_id = 0;
    VoiceChannel channel = VoiceChannel::Off;
    bool listen = false;
    std::string friend_name{};
    bool operator==(const StatePacket&) const = default;
};

struct VoiceUpPacket {
    std::uint32_t own_id = 0;
    std::uint16_t sequence = 0;
    VoiceChannel channel = VoiceChannel::Off;
    std::vector<std::uint8_t> payload;
    bool operator==(const VoiceUpPacket&) const = default;
};

struct VoiceDownPacket {
    std::uint32_t speaker_id = 0;
    std::string speaker_name;
    std::uint16_t sequence = 0;
    VoiceChannel channel = VoiceChannel::Off;
    std::uint8_t volume = 0;
    std::vector<std::uint8_t> payload;
    bool operator==(const VoiceDownPacket&) const = default;
};

struct LeavePacket {
    std::uint32_t own_id = 0;
    bool operator==(const LeavePacket&) const = default;
};

struct RelayAnswerPacket {
    std::uint16_t value = 0;
    bool operator==(const RelayAnswerPacket&) const = default;
};

// The kinds in wire order: index + 1 is the kind byte.
using VoicePacket = std::variant<StatePacket, VoiceUpPacket, VoiceDownPacket, LeavePacket, RelayAnswerPacket>;

// The datagram of any kind. Names longer than 33 bytes are cut at a
// character boundary; a payload longer than 65535 bytes is cut (the sender
// never makes one above 1500).
std::vector<std::uint8_t> encode_voice_packet(const VoicePacket& packet);
// The same into `out` (cleared first), so a sender can keep one buffer.
void encode_voice_packet_into(const VoicePacket& packet, std::vector<std::uint8_t>& out);

// Appends a length byte and at most 33 bytes of `text`, cut at the last whole
// UTF-8 character that fits.
void write_voice_name(std::vector<std::uint8_t>& buffer, std::string_view text);

// None for anything malformed or foreign; see the checks in the source.
std::optional<VoicePacket> decode_voice_packet(std::span<const std::uint8_t> bytes);

// A reading position over received bytes; the readers below move it past
// what they read and leave it anywhere on failure.
struct VoiceCursor {
    std::span<const std::uint8_t> bytes;
    std::size_t at = 0;
    std::size_t left() const { return at <= bytes.size() ? bytes.size() - at : 0; }
};

// A name of at most 33 bytes, invalid UTF-8 replaced by U+FFFD.
std::optional<std::string> read_voice_name(VoiceCursor& cursor);
// A payload of at most 1024 bytes.
std::optional<std::vector<std::uint8_t>> read_voice_payload(VoiceCursor& cursor);

// One member of the own party as the party key needs it.
struct VoicePartyMember {
    std::uint32_t character_id = 0;
    std::string_view name;
};

// The key that groups one party's members at the relay without naming the
// party: FNV-1a over the party id and the leader's name in ASCII lower case;
// 0 means no party, so a hash of 0 becomes 1.
std::uint32_t voice_party_key(bool in_party, std::uint32_t party_id, std::uint32_t leader_id,
                              std::span<const VoicePartyMember> members);
// The same key for a party whose leader's name (the first member's when the
// leader is not listed) is known.
std::uint32_t voice_party_key_of_leader(std::uint32_t party_id, std::string_view leader_name);
// The plain hash, for the key above and its tests.
std::uint32_t voice_party_hash(std::uint32_t party_id, std::string_view leader_name);

// Signed distance b - a between two sequence numbers (1 follows 65535 by 2).
inline std::int16_t voice_sequence_distance(std::uint16_t a, std::uint16_t b) {
    return static_cast<std::int16_t>(static_cast<std::uint16_t>(b - a));
}

}  // namespace vanto::voice

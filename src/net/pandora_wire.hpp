#pragma once
// Zavidid's Box on the field connection: the four requests the box window
// sends and the readers of the server's five replies (box settings, open
// result, held results, buy or remove result, clear result), which reach the
// game stage as raw field messages (net/feedback_wire) for the box to read.
#include <array>
#include <cstddef>
#include <cstdint>

#include "net/wire.hpp"

namespace vanto::net {

namespace pandora_msg {
// Received.
inline constexpr std::uint32_t kSettings = 5970;     // code 3078
inline constexpr std::uint32_t kOpenResult = 5972;   // code 3080
inline constexpr std::uint32_t kResults = 5973;      // code 3081
inline constexpr std::uint32_t kItemResult = 5975;   // code 3083
inline constexpr std::uint32_t kClearResult = 5978;  // code 3086
inline constexpr std::size_t kSettingsMin = 26;
inline constexpr std::size_t kCodeReplyMin = 12;
// The held results come in two layouts told apart by length: 237 to 259
// bytes packed (22-byte entries), 260 or more aligned (24-byte entries).
inline constexpr std::size_t kResultsPackedMin = 237;
inline constexpr std::size_t kResultsAlignedMin = 260;
inline constexpr std::size_t kResultEntries = 10;
// Sent.
inline constexpr std::uint32_t kOpenBox = 5971;
inline constexpr std::uint32_t kResultAction = 5974;
inline constexpr std::uint32_t kClearAll = 5977;
inline constexpr std::uint32_t kBoxState = 5979;
inline constexpr std::size_t kOpenBoxSize = 12;
inline constexpr std::size_t kResultActionSize = 14;
inline constexpr std::size_t kClearAllSize = 8;
inline constexpr std::size_t kBoxStateSize = 8;
}  // namespace pandora_msg

// Result actions of 5974.
inline constexpr std::uint32_t kPandoraBuyGold = 0;
inline constexpr std::uint32_t kPandoraBuyPremium = 1;
inline constexpr std::uint32_t kPandoraRemove = 2;

// u32 payment @8: 0 gold, 2 premium points.
NetMessage pandora_open_request(std::uint32_t payment);
// u32 action @8, u16 the result's slot @12.
NetMessage pandora_result_action(std::uint32_t action, std::uint16_t slot);
NetMessage pandora_clear_request();
NetMessage pandora_box_state_request();

// 5970: i64 gold price @8, u16 premium price @16, f32 premium chance @18,
// f32 request delay @22.
struct PandoraSettingsReply {
    std::int64_t gold_value = 0;
    std::uint16_t premium_value = 0;
    float premium_chance = 0.0f;
    float request_delay = 0.0f;
};
PandoraSettingsReply read_pandora_settings(ByteView m);

// One place of the held results as the wire has it (slot -1 or item id
// 0xFFFFFFFF: an empty place).
struct PandoraWireEntry {
    std::int32_t slot = -1;
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::int64_t price = 0;
    std::uint16_t aux = 0;
    float chance = 0.0f;
};
struct PandoraResultsReply {
    std::array<PandoraWireEntry, pandora_msg::kResultEntries> entries{};
    std::uint8_t opened_count = 0;
    std::uint32_t box_state_value = 0;
    std::uint32_t box_kind = 0;
    bool aligned = false;
};
// Reads the ten places and the tail in the layout the length gives; a
// message shorter than the packed layout reads as ten empty places.
PandoraResultsReply read_pandora_results(ByteView m);

}  // namespace vanto::net

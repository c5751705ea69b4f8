#pragma once
// Builders of the field server's reply messages (card results, GM replies,
// the battle-pass record, the codex completion, the shop's purchase result
// and bag events, a refused request), written from their wire layouts alone
// (never through the client's readers), for the loopback peer and the tests.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "support/loopback_peer.hpp"

namespace vanto::test::replies {

// The message cut (or grown with zeros) to `size` bytes, its size field saying so.
PeerBytes resized(PeerBytes message, std::size_t size);

// Card results: 3513 rename (result, name), 3516 another player's name,
// 3968 pet rename (result, name), 3969 another player's pet's name, 4607 school.
PeerBytes rename_result(std::uint32_t result, std::string_view name);
PeerBytes player_renamed(std::uint32_t player, std::string_view name);
PeerBytes pet_rename_result(std::uint32_t result, std::string_view name);
PeerBytes pet_renamed(std::uint32_t player, std::string_view name);
PeerBytes school_result(std::uint32_t result);

// GM replies.
PeerBytes gm_event_start(std::uint32_t type, float rate, std::uint32_t failed);  // 3794, 3798, 3802
PeerBytes gm_event_end(std::uint32_t type, float rate);                          // 3796, 3800, 3804
PeerBytes gm_player_count(std::uint32_t character, std::string_view name, std::uint32_t count);  // 3886
struct GmCharacterInfo {
    std::uint32_t character = 0, map = 0;
    std::uint16_t x = 0, y = 0, level = 0;
    std::array<std::uint32_t, 2> hp{}, mp{}, sp{}, cp{};
    std::array<std::int64_t, 2> exp{};
    std::string_view club;
};
PeerBytes gm_character_info(const GmCharacterInfo& info);  // 3876
PeerBytes gm_free_text(std::string_view text);            // 4388
PeerBytes gm_item_summon(std::uint32_t result);           // 4740
PeerBytes gm_chat_block(bool blocked, std::string_view account, std::string_view name, std::uint32_t minutes);  // 3866
PeerBytes gm_crow_info(std::uint16_t mid, std::uint16_t sid, std::uint16_t num, std::uint32_t kind);           // 4308
PeerBytes gm_move_to_player(std::int32_t channel, std::uint32_t result);  // 3851
PeerBytes gm_header_only(std::uint32_t type);

// The battle-pass record (6003, 280 bytes).
struct PassSpec {
    std::uint32_t request_id = 0;
    std::uint32_t result = 0;
    std::int64_t server_time = 1000;
    std::int64_t start_time = 0, end_time = 0;
    std::uint32_t claimed_mask = 0;
    std::uint32_t unlocked_days = 0;
    std::uint32_t key_item = 0;
    std::uint64_t state_value = 0;
    std::string_view pass_id = "S1";
    std::string_view title = "Season One";
    bool active = false, enabled = false, show = false;
    std::array<std::array<std::uint32_t, 2>, 15> rewards{};
};
PeerBytes battle_pass(const PassSpec& spec);

// The codex completion (ours, 1220): codex id, completion value.
PeerBytes codex_completed(std::uint32_t codex_id, std::uint32_t value);

// The NPC shop and the bag: 4499 purchase result, 3092 item put (cell, item
// id), 3101 item refreshed, 3099 stack count; 3202 a refused request.
PeerBytes purchase_result(std::uint32_t result);
PeerBytes bag_item_put(std::uint16_t x, std::uint16_t y, std::uint32_t item_id);
PeerBytes bag_item_refresh(std::uint16_t x, std::uint16_t y, std::uint32_t item_id);
PeerBytes bag_count(std::uint16_t x, std::uint16_t y, std::uint16_t count);
PeerBytes hold_refused(std::uint32_t type, std::uint32_t result);

}  // namespace vanto::test::replies

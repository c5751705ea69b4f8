#pragma once
// Builders of the field server's summon messages and of the trade, duel and
// restoration messages, written from their wire layouts alone (never through
// the client's readers), for the loopback peer's field script and the tests.
// Each takes the message's size so tests can cut it short; 0 keeps the full
// layout.
#include <array>
#include <cstddef>
#include <cstdint>

#include "support/loopback_peer.hpp"

namespace vanto::test::summon {

struct SummonSpec {
    std::uint32_t id = 0;
    std::uint32_t class_id = 0;
    std::uint32_t owner_id = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
    std::array<float, 3> facing{0, 0, 1};
    std::array<float, 3> target{};  // coming into view only
    std::uint32_t state_bits = 0;   // coming into view only
    std::uint32_t points = 100;
    std::uint32_t fresh = 0;
};

// 4403: the own summoning's result (code 0: success).
PeerBytes result(std::uint32_t code, const SummonSpec& spec, std::size_t size = 0);
// 4411 (or 4412): a summon comes into view.
PeerBytes in_view(const SummonSpec& spec, std::uint32_t type = 4411, std::size_t size = 0);
// 4404, 4417/4418, 4419/4420, 4421/4422: the messages that name only the summon.
PeerBytes id_only(std::uint32_t type, std::uint32_t id, std::size_t size = 0);
// 4406: the summon walks to `target`.
PeerBytes moves(std::uint32_t id, std::array<float, 3> target, std::uint32_t state_bits, std::size_t size = 0);
// 4408: where the summon stands.
PeerBytes position(std::uint32_t id, std::array<float, 3> at, std::uint32_t state_bits, std::uint8_t resync,
                   std::size_t size = 0);
// 4409: the summon's state.
PeerBytes state(std::uint32_t id, std::uint32_t state_bits, std::size_t size = 0);
// 4413 (own) or 4414: the summon attacks.
PeerBytes attack(std::uint32_t type, std::uint32_t id, std::uint16_t target_kind, std::uint32_t target_id,
                 std::uint32_t motion, std::uint32_t skill_id, std::size_t size = 0);

// --- Trade, duel and restoration (type = 2892 + code) ---------------------------------
PeerBytes trade_open(std::uint32_t partner, std::uint32_t result, std::size_t size = 0);       // 3373
PeerBytes trade_request(std::uint32_t requester, std::size_t size = 0);                         // 3374
PeerBytes trade_confirm(std::uint32_t subject, std::uint32_t state, std::size_t size = 0);      // 3378
// 3380: an 80-byte bag record (item id, count, cell) and the value beside it.
PeerBytes trade_item(std::uint32_t subject, std::uint32_t item, std::uint16_t cell_x, std::uint16_t cell_y,
                     std::uint32_t extra, std::size_t size = 0);
PeerBytes trade_item_out(std::uint32_t subject, std::uint16_t cell_x, std::uint16_t cell_y, std::size_t size = 0);  // 3382
PeerBytes trade_gold(std::uint32_t subject, std::uint64_t gold, std::size_t size = 0);          // 3384
PeerBytes trade_done(std::size_t size = 0);                                                     // 3385
PeerBytes trade_cancel(std::uint32_t reason, std::size_t size = 0);                             // 3387
PeerBytes trade_lock(std::uint32_t subject, std::uint32_t lock, std::size_t size = 0);          // 4591
PeerBytes invitation(std::uint32_t value, std::uint32_t key, std::array<std::uint8_t, 8> bytes,
                     std::size_t size = 0);                                                     // 3354
// 3398: the result and six values (HP, MP, SP as current, maximum).
PeerBytes restoration(std::uint32_t result, std::array<std::uint32_t, 6> values, std::size_t size = 0);
// 3404: a duel challenge with its 16 option bytes.
PeerBytes duel_request(std::uint32_t flag, std::uint32_t requester, std::array<std::uint8_t, 16> options,
                       std::size_t size = 0);
PeerBytes duel_answer(std::uint32_t answer, std::size_t size = 0);  // 3406
// 3408: the duel start.
PeerBytes duel_start(std::uint32_t code, std::uint32_t opponent, std::array<float, 3> centre, std::uint8_t ring,
                     std::size_t size = 0);
PeerBytes fight_start(std::size_t size = 0);                       // 3409
PeerBytes duel_result(std::uint32_t code, std::size_t size = 0);   // 3411: the result code @8

}  // namespace vanto::test::summon

#pragma once
// The workshop's family of the field server: the answers to the Rando Card,
// the gear, the Seal Card, the fee and the gold, the rebuild, costume and
// enchant results (one record, `WorkshopResultEvent`, of ten kinds), and the
// option goals answer (6005). A message shorter than its type's least size is
// not decoded; 6005 only at exactly 152 bytes. The requests go out on the
// field connection. Layouts: docs/protocol.md "Workshop".
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "net/event.hpp"
#include "net/item_record.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace workshop_msg {
inline constexpr std::uint32_t kRandoCard = 3496;        // request: u16 x, u16 y
inline constexpr std::uint32_t kRandoCardAnswer = 3497;  // u32 code
inline constexpr std::uint32_t kGear = 3918;             // both ways: u16 x, u16 y
inline constexpr std::uint32_t kSealCard = 3921;         // both ways: u32 item id
inline constexpr std::uint32_t kRebuildFee = 3919;       // i64 fee
inline constexpr std::uint32_t kGold = 3920;             // both ways: i64
inline constexpr std::uint32_t kRebuild = 3917;          // both ways
inline constexpr std::uint32_t kCostumeAttach = 3390, kCostumeAttachResult = 3391;
inline constexpr std::uint32_t kEnchant = 3393, kEnchantResult = 3394;
inline constexpr std::uint32_t kCostumeWash = 3443, kCostumeWashResult = 3444;
inline constexpr std::uint32_t kCostumeRemove = 3479, kCostumeRemoveResult = 3480;
inline constexpr std::uint32_t kGoalsQuery = 6004, kGoalsAnswer = 6005;
inline constexpr std::size_t kCellSize = 12;
inline constexpr std::size_t kValueSize = 16;
inline constexpr std::size_t kRebuildResultLeast = 36;
inline constexpr std::size_t kRebuildSize = 116;  // also the least with the item record
inline constexpr std::size_t kRebuildRecordAt = 36;
inline constexpr std::size_t kLockedKinds = 5;
inline constexpr std::size_t kEnchantResultSize = 18;
inline constexpr std::size_t kGoalsQuerySize = 28;
inline constexpr std::size_t kGoalsAnswerSize = 152;
inline constexpr std::size_t kGoalsAt = 32;
inline constexpr std::size_t kGoalSize = 6;
inline constexpr std::uint32_t kMaxGoals = 20;
inline constexpr std::uint16_t kMaxGoalType = 255;
}  // namespace workshop_msg

enum class WorkshopResultKind : std::uint8_t {
    rando_card_answer,
    gear_answer,
    seal_card_answer,
    rebuild_fee,
    gold_answer,
    rebuild_result,
    costume_attach_result,
    costume_wash_result,
    costume_remove_result,
    enchant_result,
};

// One decoded workshop result; fields its kind does not use are zero.
struct WorkshopResultEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 110;
    WorkshopResultKind kind = WorkshopResultKind::rando_card_answer;
    std::uint32_t code = 0;     // answers 3497, 3917, 3391, 3444, 3480; the item id of 3921
    std::uint16_t x = 0, y = 0;  // 3918
    std::int64_t value = 0;     // 3919 fee, 3920 gold
    std::optional<ItemRecord> item;  // 3917 from 116 bytes, when its item id is not 0xFFFFFFFF
    bool reset = false, destroyed = false, protected_ = false, success = false;  // 3394
};

struct WorkshopGoalEntry {
    std::uint16_t option_type = 0;
    std::int16_t low = 0, high = 0;
};
// The option goals of one gear (6005).
struct WorkshopGoalsAnswer {
    static constexpr EventScope kScope = EventScope::game;
    std::uint32_t seq = 0;
    std::uint16_t x = 0, y = 0;
    std::uint32_t item_id = 0;
    std::uint64_t serial = 0;
    std::uint32_t count = 0;
    std::array<WorkshopGoalEntry, workshop_msg::kMaxGoals> goals{};
};

std::optional<WorkshopResultEvent> decode_workshop_result(ByteView message);
std::optional<WorkshopGoalsAnswer> decode_workshop_goals(ByteView message);
void register_workshop_family(MessageRegistry& registry);

// The requests (3496 and 3918 go through send_u16_pair_message).
NetMessage build_rebuild_message(std::uint32_t npc_id, std::uint32_t kind,
                                 const std::array<std::uint32_t, workshop_msg::kLockedKinds>& locked);
void send_rebuild_message(NetSession& session, std::uint32_t npc_id, std::uint32_t kind,
                          const std::array<std::uint32_t, workshop_msg::kLockedKinds>& locked);
void send_seal_card_message(NetSession& session, std::uint32_t item_id);
void send_gold_message(NetSession& session, std::int64_t fee);
void send_goals_query(NetSession& session, std::uint32_t seq, std::uint16_t x, std::uint16_t y, std::uint32_t item_id,
                      std::uint64_t serial);
// 3390, 3393, 3443 or 3479 with the gear's cell.
void send_workshop_cell_message(NetSession& session, std::uint32_t type, std::uint16_t x, std::uint16_t y);

}  // namespace vanto::net

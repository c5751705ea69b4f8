#include "net/workshop_wire.hpp"

#include "net/buff_wire.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace workshop_wire_detail {

namespace c = workshop_msg;
using K = WorkshopResultKind;

struct Row {
    std::uint32_t type;
    std::size_t least;
    K kind;
};
constexpr Row kRows[] = {
    {c::kRandoCardAnswer, c::kCellSize, K::rando_card_answer},
    {c::kGear, c::kCellSize, K::gear_answer},
    {c::kSealCard, c::kCellSize, K::seal_card_answer},
    {c::kRebuildFee, c::kValueSize, K::rebuild_fee},
    {c::kGold, c::kValueSize, K::gold_answer},
    {c::kRebuild, c::kRebuildResultLeast, K::rebuild_result},
    {c::kCostumeAttachResult, c::kCellSize, K::costume_attach_result},
    {c::kCostumeWashResult, c::kCellSize, K::costume_wash_result},
    {c::kCostumeRemoveResult, c::kCellSize, K::costume_remove_result},
    {c::kEnchantResult, c::kEnchantResultSize, K::enchant_result},
};

void decode(NetSession& s, ByteView m) {
    if (auto e = decode_workshop_result(m)) queue_event(s, std::move(*e));
}
void decode_goals(NetSession& s, ByteView m) {
    if (auto e = decode_workshop_goals(m)) queue_event(s, std::move(*e));
}

}  // namespace workshop_wire_detail

std::optional<WorkshopResultEvent> decode_workshop_result(ByteView m) {
    using namespace workshop_wire_detail;
    if (m.size() < kHeaderSize) return std::nullopt;
    const std::uint32_t type = message_type(m);
    for (const Row& r : kRows) {
        if (r.type != type) continue;
        if (m.size() < r.least) return std::nullopt;
        WorkshopResultEvent e;
        e.kind = r.kind;
        switch (r.kind) {
            case K::gear_answer:
                e.x = get_u16(m, 8);
                e.y = get_u16(m, 10);
                break;
            case K::rebuild_fee:
            case K::gold_answer: e.value = static_cast<std::int64_t>(get_u64(m, 8)); break;
            case K::rebuild_result:
                // Bytes 8 to 11 and 16 to 35 are the server's own; only the code and the record are read.
                e.code = get_u32(m, 12);
                if (m.size() >= c::kRebuildSize)
                    if (auto item = read_item_record(m.subspan(c::kRebuildRecordAt), kBagRecordSize);
                        item && item->item_id != kNoItem)
                        e.item = std::move(item);
                break;
            case K::enchant_result:
                e.reset = get_u8(m, 8) != 0;
                e.destroyed = get_u8(m, 9) != 0;
                e.protected_ = get_u32(m, 10) == 2;
                e.success = get_u32(m, 14) == 1;
                break;
            default: e.code = get_u32(m, 8); break;
        }
        return e;
    }
    return std::nullopt;
}

std::optional<WorkshopGoalsAnswer> decode_workshop_goals(ByteView m) {
    namespace c = workshop_msg;
    if (m.size() != c::kGoalsAnswerSize || message_size_field(m) != c::kGoalsAnswerSize ||
        message_type(m) != c::kGoalsAnswer)
        return std::nullopt;
    WorkshopGoalsAnswer a;
    a.seq = get_u32(m, 8);
    a.x = get_u16(m, 12);
    a.y = get_u16(m, 14);
    a.item_id = get_u32(m, 16);
    a.serial = get_u64(m, 20);
    a.count = get_u32(m, 28);
    if (a.count > c::kMaxGoals) return std::nullopt;
    for (std::uint32_t i = 0; i < a.count; ++i) {
        const std::size_t at = c::kGoalsAt + i * c::kGoalSize;
        WorkshopGoalEntry& g = a.goals[i];
        g.option_type = get_u16(m, at);
        g.low = get_i16(m, at + 2);
        g.high = get_i16(m, at + 4);
        // One bad entry drops the whole answer.
        if (g.option_type == 0 || g.option_type > c::kMaxGoalType || g.low > g.high) return std::nullopt;
    }
    return a;
}

void register_workshop_family(MessageRegistry& registry) {
    using namespace workshop_wire_detail;
    for (const Row& r : kRows) registry.add(r.type, r.least, decode);
    registry.add(c::kGoalsAnswer, c::kGoalsAnswerSize, decode_goals);
}

NetMessage build_rebuild_message(std::uint32_t npc_id, std::uint32_t kind,
                                 const std::array<std::uint32_t, workshop_msg::kLockedKinds>& locked) {
    namespace c = workshop_msg;
    MessageBuilder b(c::kRebuild, c::kRebuildSize);
    b.u32(8, npc_id).u32(12, kind);
    for (std::size_t i = 0; i < locked.size(); ++i) b.u32(16 + 4 * i, locked[i]);
    // The empty item record: item id and the u32 after it none, the rest zero.
    b.u32(c::kRebuildRecordAt, kNoItem).u32(c::kRebuildRecordAt + 4, kNoItem);
    return b.take();
}

void send_rebuild_message(NetSession& session, std::uint32_t npc_id, std::uint32_t kind,
                          const std::array<std::uint32_t, workshop_msg::kLockedKinds>& locked) {
    send_field(session, build_rebuild_message(npc_id, kind, locked));
}

void send_seal_card_message(NetSession& session, std::uint32_t item_id) {
    MessageBuilder b(workshop_msg::kSealCard, workshop_msg::kCellSize);
    b.u32(8, item_id);
    send_field(session, b.view());
}

void send_gold_message(NetSession& session, std::int64_t fee) {
    MessageBuilder b(workshop_msg::kGold, workshop_msg::kValueSize);
    b.u64(8, static_cast<std::uint64_t>(fee));
    send_field(session, b.view());
}

void send_goals_query(NetSession& session, std::uint32_t seq, std::uint16_t x, std::uint16_t y, std::uint32_t item_id,
                      std::uint64_t serial) {
    MessageBuilder b(workshop_msg::kGoalsQuery, workshop_msg::kGoalsQuerySize);
    b.u32(8, seq).u16(12, x).u16(14, y).u32(16, item_id).u64(20, serial);
    send_field(session, b.view());
}

void send_workshop_cell_message(NetSession& session, std::uint32_t type, std::uint16_t x, std::uint16_t y) {
    send_u16_pair_message(session, type, x, y);
}

}  // namespace vanto::net

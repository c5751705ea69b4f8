// The loopback peer's pets (LoopbackPeer::pet_answer).
#include "support/item_messages.hpp"
#include "support/loopback_peer.hpp"
#include "support/pet_messages.hpp"

namespace vanto::test {

namespace {

constexpr std::uint32_t kHoldEntry = 21;
constexpr std::uint32_t kNone = 0xFFFFFFFFu;

std::uint32_t pet_read32(const PeerBytes& b, std::size_t at) {
    if (at + 4 > b.size()) return 0;
    return std::uint32_t(b[at]) | std::uint32_t(b[at + 1]) << 8 | std::uint32_t(b[at + 2]) << 16 |
           std::uint32_t(b[at + 3]) << 24;
}
std::uint16_t pet_read16(const PeerBytes& b, std::size_t at) {
    if (at + 2 > b.size()) return 0;
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

}  // namespace

void LoopbackPeer::answer_pet(const PeerBytes& m) {
    PetAnswer& a = *pet_answer;
    const std::uint32_t type = pet_read32(m, 4);
    if (a.silent_type && *a.silent_type == type) return;
    const auto field = [&](const PeerBytes& b) { send(PeerRole::field, b); };
    if (type == 3924 && m.size() >= 12) {
        pet::PetSpec spec;
        spec.name = a.name;
        spec.pet_type = a.pet_type;
        spec.pet_id = a.pet_id;
        spec.pet_kind = a.pet_kind;
        spec.skill_a = a.skill_a;
        spec.skill_b = a.skill_b;
        for (const std::int32_t id : a.learned) spec.learned.push_back({id, 0});
        spec.owner_id = a.owner_id != 0 ? a.owner_id : joined_;
        spec.satiety = a.satiety;
        spec.position = a.beside;
        spec.card_id = a.card_id;
        field(pet::summon_reply(spec, a.summon_failure));
        a.out = a.summon_failure == 0;
    } else if (type == 3926 && m.size() >= 16) {
        if (!a.out || pet_read32(m, 8) != a.pet_id) return;
        a.out = false;
        field(pet::removed(a.pet_id, 0));
    } else if ((type == 4035 || type == 4040) && m.size() >= 16) {
        const auto skill = static_cast<std::int32_t>(pet_read32(m, 8));
        field(pet::skill_change(type == 4035 ? 0 : 1, skill, a.skill_result));
    } else if ((type == 4045 || type == 4047) && m.size() >= 16) {
        std::vector<pet::LootEntry> entries;
        for (const PetLoot& d : a.drops) entries.push_back({d.kind, d.id, d.at});
        field(pet::loot_targets(type == 4045 ? 0 : 1, entries));
    } else if (type == 3195 && m.size() >= 12) {
        const std::uint32_t cell = pet_read32(m, 8);
        const auto it = a.bag.find(cell);
        if (it == a.bag.end() || a.held != kNone) return;
        a.held = it->second;
        a.held_cell = cell;
        a.bag.erase(it);
        field(item::bag_remove(static_cast<std::uint16_t>(cell & 0xFFFFu), static_cast<std::uint16_t>(cell >> 16)));
        field(item::equip_move(kNone, kHoldEntry, item::Item{.id = a.held}));
    } else if ((type == 3953 || type == 3950) && m.size() >= 16) {
        if (a.held == kNone) return;
        a.held = kNone;
        if (type == 3953)
            field(pet::upgrade_result(a.card_id, a.upgrade_success, a.upgrade_code));
        else
            field(pet::food_result(a.card_id, a.fed_satiety, a.food_result));
        field(item::equip_clear(kHoldEntry, true));
    } else if (type == 3200 && m.size() >= 12) {
        if (a.held == kNone) return;
        const std::uint16_t x = pet_read16(m, 8), y = pet_read16(m, 10);
        a.bag[x | std::uint32_t(y) << 16] = a.held;
        field(item::equip_clear(kHoldEntry, false));
        field(item::bag_put(x, y, item::Item{.id = a.held}));
        a.held = kNone;
    } else if (type == 4002 && m.size() >= 12) {
        field(pet::skill_book_result(a.book_result, pet_read16(m, 8), pet_read16(m, 10)));
    }
}

}  // namespace vanto::test

#include "support/pet_messages.hpp"

namespace vanto::test::pet {

namespace {
PeerMessage& vec(PeerMessage& m, std::size_t at, const std::array<float, 3>& v) {
    return m.f32(at, v[0]).f32(at + 4, v[1]).f32(at + 8, v[2]);
}
}  // namespace

PeerBytes summon_reply(const PetSpec& s, std::uint32_t failure, std::size_t size) {
    PeerMessage m(3925, 379);
    m.text(8, s.name.substr(0, 12));
    m.u32(21, s.pet_type).u32(25, s.pet_id).u32(29, s.pet_kind).u32(33, static_cast<std::uint32_t>(s.skill_a)).u32(37, static_cast<std::uint32_t>(s.skill_b)).u32(41, s.slot_b);
    for (std::size_t k = 0; k < s.learned.size() && k < 11; ++k)
        m.u32(45 + 8 * k, static_cast<std::uint32_t>(s.learned[k].first)).u16(49 + 8 * k, s.learned[k].second);
    m.u32(133, s.owner_id).u16(137, s.style).u16(139, s.colour).f32(141, s.walk).f32(145, s.run).u32(149, static_cast<std::uint32_t>(s.satiety));
    m.u32(153, s.accessories[0]).u32(233, s.accessories[1]).u32(313, s.map_id);
    m.u16(321, s.learned_count == 0xFFFF ? static_cast<std::uint16_t>(s.learned.size()) : s.learned_count);
    vec(m, 323, s.position);
    vec(m, 335, s.facing);
    m.u32(347, s.costume_kind).f32(351, s.costume_scale).u8(359, s.costume).u32(371, failure).u32(375, s.card_id);
    return m.cut(size);
}

PeerBytes shown(const PetSpec& s, std::uint32_t type, std::size_t size) {
    PeerMessage m(type, 320);
    m.text(8, s.name.substr(0, 12));
    m.u32(24, s.pet_type).u32(28, s.pet_id).u32(32, s.pet_kind).u32(36, static_cast<std::uint32_t>(s.skill_a)).u32(40, static_cast<std::uint32_t>(s.skill_b)).u32(44, s.slot_b);
    m.u32(48, s.owner_id).u16(52, s.style).u16(54, s.colour).f32(56, s.walk).f32(60, s.run).u32(64, static_cast<std::uint32_t>(s.satiety));
    m.u32(72, s.accessories[0]).u32(152, s.accessories[1]).u32(232, s.map_id);
    vec(m, 240, s.position);
    vec(m, 252, s.facing);
    vec(m, 264, s.target);
    m.u32(276, s.flags).u32(284, s.costume_kind).f32(288, s.costume_scale).u8(296, s.costume).u32(312, s.card_id);
    return m.cut(size);
}

PeerBytes removed(std::uint32_t pet_id, std::uint8_t resummon, std::size_t size) {
    return PeerMessage(3927, 13).u32(8, pet_id).u8(12, resummon).cut(size);
}

PeerBytes gone(std::uint32_t pet_id, std::size_t size) { return PeerMessage(3928, 12).u32(8, pet_id).cut(size); }

PeerBytes moves(std::uint32_t pet_id, std::array<float, 3> at, std::array<float, 3> target, std::uint32_t flags,
                std::size_t size) {
    PeerMessage m(3948, 40);
    m.u32(8, pet_id);
    vec(m, 12, at);
    vec(m, 24, target);
    m.u32(36, flags);
    return m.cut(size);
}

PeerBytes food_result(std::uint32_t card_id, std::int32_t satiety, std::uint32_t result, std::size_t size) {
    return PeerMessage(3951, 24).u32(8, card_id).u32(16, static_cast<std::uint32_t>(satiety)).u32(20, result).cut(size);
}

PeerBytes upgrade_result(std::uint32_t card_id, std::uint32_t success, std::uint32_t code, std::size_t size) {
    return PeerMessage(3954, 24).u32(8, card_id).u32(16, success).u32(20, code).cut(size);
}

PeerBytes skill_book_result(std::uint32_t result, std::uint16_t x, std::uint16_t y, std::size_t size) {
    return PeerMessage(4003, 16).u32(8, result).u16(12, x).u16(14, y).cut(size);
}

PeerBytes skill_change(std::uint8_t slot, std::int32_t skill, std::uint32_t result, std::size_t size) {
    return PeerMessage(slot == 0 ? 4036 : 4041, 16).u32(8, static_cast<std::uint32_t>(skill)).u32(12, result).cut(size);
}

PeerBytes loot_targets(std::uint8_t slot, const std::vector<LootEntry>& entries, std::uint16_t count,
                       std::uint32_t error, std::size_t size) {
    PeerMessage m(slot == 0 ? 4046 : 4048, 614);
    m.u16(8, count == 0xFFFF ? static_cast<std::uint16_t>(entries.size()) : count);
    for (std::size_t k = 0; k < entries.size() && k < 30; ++k) {
        const std::size_t at = 10 + 20 * k;
        m.u16(at, entries[k].kind).u32(at + 2, entries[k].id);
        vec(m, at + 6, entries[k].at);
    }
    m.u32(610, error);
    return m.cut(size);
}

}  // namespace vanto::test::pet

#include "game/game_state.hpp"

#include <bit>

namespace vanto::game {

CharacterRecord new_character_record(std::uint32_t character_id) {
    CharacterRecord r;
    r.character_id = character_id;
    r.skill_bar.fill(kEmptySkillSlot);
    r.items.fill(net::empty_item_record());
    return r;
}

net::CharacterLook new_character_look(std::string_view name, std::uint32_t class_bits,
                                      std::array<std::uint16_t, 3> styles, std::span<const net::WornPart> parts,
                                      std::span<const std::uint8_t> grades, std::uint32_t size_bits) {
    net::CharacterLook look;
    look.name = std::string(name);
    look.worn.assign(parts.begin(), parts.end());
    look.grades.assign(grades.begin(), grades.end());
    look.class_flags = class_bits;
    look.size_factor = std::bit_cast<float>(size_bits);
    look.hair = styles[0];
    look.face = styles[1];
    look.hair_colour = styles[2];
    return look;
}

std::size_t class_index_of(std::uint32_t class_bits) {
    if (class_bits == 0) return 0;
    const std::uint32_t low = class_bits & 0x7FFFu;
    return low == 0 ? 15 : static_cast<std::size_t>(std::countr_zero(low));
}

}  // namespace vanto::game

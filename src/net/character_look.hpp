#pragma once
// How a character looks: what it wears in each equipment slot, the enchant
// grades, its class, size, hair and face. The character list carries it for the
// lobby's characters; the character builder dresses a model from it.
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::net {

inline constexpr std::uint32_t kNoWornItem = 0xFFFFFFFFu;

// One equipment slot: the item, the item whose pieces are shown (none: the
// item itself), and its two colours in 5:5:5 form.
struct WornPart {
    std::uint32_t item_id = kNoWornItem;
    std::uint32_t look_item_id = kNoWornItem;
    std::uint16_t colour1 = 0;
    std::uint16_t colour2 = 0;
    friend bool operator==(const WornPart&, const WornPart&) = default;
};

struct CharacterLook {
    std::string name;                  // for log lines only
    std::vector<WornPart> worn;        // index = equipment slot
    std::vector<std::uint8_t> grades;  // enchant grade per equipment slot
    std::uint32_t class_flags = 0;     // one bit per class
    float size_factor = 1.0f;          // not above 0: 1.0
    std::uint16_t hair = 0;
    std::uint16_t face = 0;
    std::uint16_t hair_colour = 0;  // 5:5:5
    friend bool operator==(const CharacterLook&, const CharacterLook&) = default;
};

}  // namespace vanto::net

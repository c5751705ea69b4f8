#pragma once
// Zavidid's Box settings: the box price and timing and the list of items the
// box can give, from data/glogic/pandorabox.ini.
#include <cstdint>
#include <string_view>
#include <vector>

namespace vanto::rules {

inline constexpr std::string_view kPandoraFile = "pandorabox.ini";

// One entry, both for the box's item list and for the held results.
struct PandoraItem {
    std::int64_t price = 0;
    std::int32_t slot = -1;
    std::uint32_t item_id = 0;  // main id low 16 bits, sub id high 16 bits
    float chance = 0.0f;
    std::uint16_t aux = 0;
    bool operator==(const PandoraItem&) const = default;
};
// The box-state messages carry the same 24-byte entries.
static_assert(sizeof(PandoraItem) == 24);

struct PandoraSettings {
    std::vector<PandoraItem> box_items;  // by item_id compared as signed 32-bit, stable
    std::int64_t gold_value = 0;         // GOLD_VALUE
    float premium_chance = 0.0f;         // PREM_CHANCE
    float request_delay = 0.0f;          // REQ_DELAY
    std::uint16_t premium_value = 0;     // EP_VALUE
    bool operator==(const PandoraSettings&) const = default;
};

// Never fails: a value that does not read gives 0, a short BOX_ITEMS line is skipped.
PandoraSettings parse_pandora_settings(std::string_view text);

}  // namespace vanto::rules

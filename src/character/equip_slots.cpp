#include "character/equip_slots.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "game/game_state.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::character {

namespace {

struct ReferenceSlot {
    std::uint64_t slot;
    float x, y;
};
// Drawing order; slots 5 and 6 close the list and give way to the weapon row.
constexpr std::array<ReferenceSlot, 19> kReference = {{{0, 10, 20},   {1, 10, 60},    {18, 10, 100}, {2, 10, 140},
                                                       {3, 10, 180},  {4, 10, 220},   {15, 10, 260}, {19, 50, 20},
                                                       {20, 161, 20}, {14, 201, 20},  {17, 201, 60}, {7, 201, 100},
                                                       {8, 201, 140}, {10, 201, 180}, {9, 201, 220}, {16, 201, 260},
                                                       {13, 201, 300}, {5, 85, 300},  {6, 125, 300}}};
constexpr std::array<ReferenceSlot, 4> kWeaponRow = {{{5, 20, 0}, {6, 60, 0}, {11, 100, 0}, {12, 140, 0}}};

constexpr std::array<std::string_view, kHighestNamedSlot + 1> kSlotNames = {
    "HEAD",          "UPPER",        "LOWER",       "HAND",
    "FOOT",          "EX_FIRST_RIGHT_WEAPON",       "EX_FIRST_LEFT_WEAPON",
    "NECK",          "WRIST",        "RIGHT_FINGER", "LEFT_FINGER",
    "EX_SECOND_RIGHT_WEAPON",        "EX_SECOND_LEFT_WEAPON",
    "VEHICLE",       "LEFT_EARRING", "LEFT_ACCESSORY", "RIGHT_ACCESSORY",
    "RIGHT_EARRING", "WAIST",        "FACE"};
constexpr std::array<std::uint32_t, kHighestNamedSlot + 1> kFallbackCells = {22, 5, 8,  21, 24, 20, 21, 7,  23, 23,
                                                                            23, 20, 21, 11, 7,  7,  7,  19, 8,  22};
constexpr std::uint32_t kMiscCell = 11;
constexpr std::string_view kControlPrefix = "CHARACTER_WINDOW_WEAR_SLOT_";

// The fallback atlas: 1254 pixels, five icons of 222 pixels a side.
constexpr float kHudAtlas = 1254.0f;
constexpr float kHudIcon = 222.0f;
constexpr std::array<float, 5> kColumnCentres = {135, 380, 626, 876, 1121};
constexpr std::array<float, 5> kRowCentres = {140, 395, 634, 870, 1110};
constexpr std::uint32_t kFallbackTint = 0xFF8C9098u;
constexpr float kFallbackSide = 0.7f;

bool holds(const std::vector<net::ItemRecord>& slots, std::size_t i) { return i < slots.size() && !slots[i].empty(); }

bool inside_slot(const ui::UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

}  // namespace

SlotSwitches own_slot_switches(const game::GameState& state) {
    const auto& slots = state.inventory.equip_slots;
    return {.touch = state.settings.touch_layout,
            .second_weapon_set = (slots.size() >= 12 && holds(slots, 11)) || (slots.size() > 12 && holds(slots, 12))};
}

float slot_scale(const ui::UiRect& c) {
    const float by_width = (c.width - 20.0f) / 226.0f;
    const float by_height = (c.bottom - 72.0f - (c.top + 80.0f)) / 318.0f;
    const float k = std::isnan(by_width) ? by_height : std::min(by_height, by_width);
    return std::clamp(k, kSlotScaleLeast, kSlotScaleMost);
}

void layout_equipment_slots(const ui::UiRect& c, const SlotSwitches& sw, SlotPlaces& out) {
    out.clear();
    const float k = slot_scale(c);
    const float r = (sw.touch ? 38.0f : 35.0f) * k;
    const float h = sw.touch ? 1.5f * k : 0.0f;
    const float cx = c.left + c.width * 0.5f;
    for (const ReferenceSlot& s : kReference) {
        if (sw.second_weapon_set && (s.slot == 5 || s.slot == 6)) continue;
        const float x = s.x <= 50.0f    ? c.left + 10.0f + (s.x - 10.0f) * k
                        : s.x >= 161.0f ? c.right - 10.0f - (236.0f - s.x) * k
                                        : cx + (s.x - 124.0f) * k;
        const float y = c.top + 80.0f + (s.y - 20.0f) * k;
        out.push_back({s.slot, ui::xywh(std::floor(x - h), std::floor(y - h), r, r)});
    }
    if (sw.second_weapon_set) {
        const float y = std::floor(c.top + 80.0f + 280.0f * k - h);
        for (const ReferenceSlot& s : kWeaponRow)
            out.push_back({s.slot, ui::xywh(std::floor(cx + (s.x - 104.0f) * k - h), y, r, r)});
    } else {
        out.push_back({11, ui::xywh(c.left, c.top, 0, 0)});
        out.push_back({12, ui::xywh(c.left, c.top, 0, 0)});
    }
}

SlotPlaces layout_equipment_slots(const ui::UiRect& column, const SlotSwitches& switches) {
    SlotPlaces out;
    layout_equipment_slots(column, switches, out);
    return out;
}

std::string_view equip_slot_name(std::uint64_t slot) {
    return slot <= kHighestNamedSlot ? kSlotNames[slot] : std::string_view("MISC");
}

std::uint32_t fallback_slot_cell(std::uint64_t slot) {
    return slot <= kHighestNamedSlot ? kFallbackCells[slot] : kMiscCell;
}

std::string_view slot_control_id(std::uint64_t slot, std::array<char, 64>& buffer) {
    const std::string_view name = equip_slot_name(slot);
    std::copy(kControlPrefix.begin(), kControlPrefix.end(), buffer.begin());
    std::copy(name.begin(), name.end(), buffer.begin() + kControlPrefix.size());
    return {buffer.data(), kControlPrefix.size() + name.size()};
}

void draw_empty_slot_placeholder(ui::UiDrawList& list, const ui::UiConfig* config, const ui::UiRect& rect,
                                 std::uint64_t slot) {
    std::array<char, 64> buffer{};
    const ui::ControlCfg* control = config ? ui::find_ui_control(*config, slot_control_id(slot, buffer)) : nullptr;
    if (control && !control->texture.empty()) {
        ui::push_sprite_quad(list, control->texture,
                             ui::xywh(rect.left + 1, rect.top + 1, rect.width - 2, rect.height - 2),
                             control->texture_rect, 0xFFFFFFFFu);
        return;
    }
    const std::uint32_t cell = fallback_slot_cell(slot);
    const float u = (kColumnCentres[cell % 5] - kHudIcon / 2) / kHudAtlas;
    const float v = (kRowCentres[cell / 5] - kHudIcon / 2) / kHudAtlas;
    const float span = kHudIcon / kHudAtlas;
    const float side = kFallbackSide * rect.width;
    const float x = rect.left + (rect.width - side) / 2, y = rect.top + (rect.height - side) / 2;
    ui::push_sprite_quad(list, "@field-hud.png", ui::xywh(x, y, side, side), ui::xywh(u, v, span, span), kFallbackTint);
}

void draw_worn_slots(ui::UiDrawList& list, ui::FontCell& fonts, const game::GameState& state, const SlotPlaces& places,
                     std::span<const net::ItemRecord> worn, const WornSlotsLook& look) {
    constexpr std::uint32_t kEmptyCell = 0, kFilledCell = 1, kSelectedCell = 8, kPointedCell = 9;
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kGold = 0xFFECB04Au;
    for (const SlotPlace& p : places) {
        if (p.rect.width <= 0) continue;
        const net::ItemRecord* item = p.slot < worn.size() && !worn[p.slot].empty() ? &worn[p.slot] : nullptr;
        ui::draw_slot_atlas_cell(list, item ? kFilledCell : kEmptyCell, p.rect, kWhite);
        const rules::ItemData* data = nullptr;
        if (item && look.costume_first) data = game::item_data_of(state, item->costume_id);
        if (item && !data) data = game::item_data_of(state, item->item_id);
        if (data) {
            inven::push_item_data_icon(list, *data,
                                       ui::xywh(p.rect.left + 2, p.rect.top + 2, p.rect.width - 4, p.rect.height - 4),
                                       kWhite);
            const std::uint8_t grade = std::max(item->attack_grade, item->defense_grade);
            if (grade > 0) {
                std::array<char, 8> buffer{};
                const auto n = fmt::format_to_n(buffer.data(), buffer.size(), "+{}", grade).size;
                ui::push_text_at(list, fonts, 8, p.rect.left + 3, p.rect.bottom - 15, kGold,
                                 std::string_view(buffer.data(), std::min(n, buffer.size())));
            }
        } else {
            draw_empty_slot_placeholder(list, look.config, p.rect, p.slot);
        }
        if (item && look.selected == p.slot) ui::draw_slot_atlas_cell(list, kSelectedCell, p.rect, kWhite);
        else if (look.pointer && inside_slot(p.rect, look.pointer->x, look.pointer->y))
            ui::draw_slot_atlas_cell(list, kPointedCell, p.rect, kWhite);
    }
}

}  // namespace vanto::character

#pragma once
// What the basic information bars, the own effect icons, the clock and the
// buff HUD read: the own skill-effect record (the game state keeps a map of
// them by effect slot), the running server events and premium time, the
// buff HUD's own confirm and tap state, and the view that lends all of it to
// the HUD for one frame. The game state holds the records; the HUD never
// sees the game state itself.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "hud/hud.hpp"
#include "platform/clock.hpp"
#include "rules/skills.hpp"
#include "ui/cfg.hpp"
#include "ui/input_gate.hpp"

namespace vanto::hud {

// One own skill effect. An impact entry is the kind in the low 32 bits and
// the value's float bits in the high 32.
struct EffectRecord {
    std::vector<std::uint64_t> values;
    std::uint32_t skill_id = 0;
    float time_left = 0;  // seconds left
    float time_full = 0;  // the effect's life as granted
    std::uint16_t level = 0;
};
using EffectMap = std::map<std::uint16_t, EffectRecord>;

inline std::uint32_t impact_kind(std::uint64_t v) { return static_cast<std::uint32_t>(v & 0xFFFFFFFFu); }

// The icon groups of the effect slots.
inline constexpr std::uint16_t kFirstGroup1Slot = 14;
inline constexpr std::uint16_t kFirstGroup2Slot = 18;
inline constexpr std::size_t kEffectGroups = 3;
inline std::size_t effect_group(std::uint16_t slot) {
    return slot < kFirstGroup1Slot ? 0 : slot < kFirstGroup2Slot ? 1 : 2;
}
// A group-0 effect holding this impact kind gets no icon.
inline constexpr std::uint32_t kHiddenImpactKind = 34;

struct PowerHour {
    std::uint8_t present = 0;
    std::uint8_t schedule = 0;  // 1: shown
    std::uint8_t active = 0;
    std::int32_t until_start = 0;  // seconds
    std::int32_t left = 0;         // seconds
    float exp_rate = 0;
    float drop_rate = 0;
};

// The server's running events and the account's premium time.
struct ServerEvents {
    float exp_rate = 0;
    float item_rate = 0;
    float gold_rate = 0;
    PowerHour power_hour;
    std::uint32_t speed_mask = 0;  // bit 0 move speed, bit 1 attack speed, bit 2 attack
    std::uint16_t move_bonus = 0;
    std::uint16_t attack_speed_bonus = 0;
    std::uint16_t attack_bonus = 0;
    std::uint8_t premium = 0;
    std::int64_t premium_expiry = 0;  // Unix seconds
};

// The confirm buttons: "No", "Yes", none held.
inline constexpr std::uint8_t kConfirmNo = 0;
inline constexpr std::uint8_t kConfirmYes = 1;
inline constexpr std::uint8_t kConfirmNone = 2;

// Value = the icon's cell in "@event-icons.png" (7 cells in a row).
enum class StatusKind : std::uint8_t {
    exp_event = 0,
    item_drop = 1,
    gold_drop = 2,
    power_hour = 3,
    move_speed = 4,
    attack_speed = 5,
    attack = 6,
};
inline constexpr float kEventIconCells = 7.0f;

struct StatusEntry {
    std::string short_text;
    std::string long_text;
    StatusKind kind = StatusKind::exp_event;
    bool upcoming = false;
};

struct BuffHudState {
    ui::UiPoint cursor{-1, -1};
    bool touch_active = false;
    std::uint32_t removal_open = 0;
    std::uint16_t removal_slot = 0;
    std::uint32_t removal_skill = 0;
    std::uint16_t oblivion = 0;  // 1: the oblivion confirm is open
    std::array<std::uint16_t, 2> oblivion_cell{};
    std::uint8_t pressed = kConfirmNone;
    std::optional<platform::SteadyClock::time_point> premium_tap;
    std::uint64_t status_tap_index = 0;
    std::optional<platform::SteadyClock::time_point> status_tap;
    // The status entries drawn last frame, rebuilt in place each frame.
    std::vector<StatusEntry> status_entries;
};

// The items subsystem's use of an oblivion item asks here for the confirm.
inline void open_oblivion_confirm(BuffHudState& state, std::uint16_t cell_x, std::uint16_t cell_y) {
    state.oblivion = 1;
    state.oblivion_cell = {cell_x, cell_y};
    state.pressed = kConfirmNone;
}

// The own pools in the join record's order: HP, HP max, MP, MP max, SP, SP max, CP, CP max.
using OwnPoints = std::array<std::uint32_t, 8>;

// One frame's loan of what these pieces read.
struct InfoView {
    const ui::UiConfig* config = nullptr;  // none: every control missing
    HudView hud;
    const EffectMap* effects = nullptr;
    const rules::SkillTable* skills = nullptr;
    // The left-to-right order of each icon group (empty: slot order).
    std::array<std::span<const std::uint32_t>, kEffectGroups> order{};
    const ServerEvents* events = nullptr;
    const ui::InputGate* gate = nullptr;
    OwnPoints points{};
    std::uint64_t exp = 0;
    std::uint64_t exp_needed = 0;
    std::uint16_t level = 0;
    bool display_cp = false;
    bool has_target = false;
    std::int64_t clock_offset = 0;
    platform::WallClock::time_point wall{};
    platform::SteadyClock::time_point now{};
    // The auto-potion owner's round button; none: no bound.
    std::function<std::optional<RoundButton>()> auto_potion_button;
};

}  // namespace vanto::hud

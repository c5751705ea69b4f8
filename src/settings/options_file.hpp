#pragma once
// vanto_rs.ini, the program's own settings file in the client root: [UI] the
// skill-bar layout mode, [HUD] the player's HUD layout, [Options] graphics,
// sound, interface, chat and touch-control choices. Read at start-up and at
// every game-stage start; written back whole after every change in game.
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "data/ini.hpp"

namespace vanto::settings {

inline constexpr std::string_view kOptionsFileName = "vanto_rs.ini";

// One byte per key of [Options]; the defaults are the values before any file is read.
struct ClientOptions {
    bool joystick_floating = false;
    std::uint8_t joystick_size = 1;    // 0..2
    std::uint8_t shadows = 1;          // 0..3
    bool post_effects = true;
    std::uint8_t sharpen = 1;          // 0..2
    bool bloom = true;
    bool vivid = true;
    bool chat_on_screen = true;
    std::uint8_t chat_lines = 6;       // 3, 6 or 9
    std::uint8_t interface_size = 0;   // 0..3
    std::uint8_t resolution_3d = 0;    // 0..4, 0 automatic
    std::uint8_t frame_rate = 2;       // 0 = 30, 1 = 60, 2 = follow the screen
    bool character_simple = false;
    bool hide_skill_effect = false;
    bool hide_own_skill_effect = false;
    bool mini_map_small = false;
    std::uint8_t sound_effects = 4;    // 0..4
    std::uint8_t sound_environment = 4;
    std::uint8_t sound_music = 4;
    bool kill_feed = true;
    bool own_hp_bar = true;
    bool private_stats = false;
    std::uint8_t language = 0;         // 0..4, data::InterfaceLanguage
    std::uint8_t ui_font = 3;          // 0..3

    bool operator==(const ClientOptions&) const = default;
};

// Looks every key up in [Options]; absent or non-numeric keys keep their
// defaults, numbers are clamped to their range. Never fails.
ClientOptions read_options(const data::IniFile& ini);

inline constexpr std::size_t kHudElementCount = 37;  // HUD elements 0..36
inline constexpr std::size_t kPcPanelCount = 8;      // desktop placements of panels 25..32
inline constexpr std::size_t kFirstPcPanel = 25;
inline constexpr std::uint32_t kHudLayoutVersion = 3;
inline constexpr float kMinSkillScale = 0.65f;
inline constexpr float kMaxSkillScale = 1.6f;
inline constexpr float kMinPlacementScale = 0.5f;
inline constexpr float kMaxPlacementScale = 2.25f;

struct ElementPlacement {
    std::uint32_t custom = 0;  // 0 default place (other fields unused), 1 custom
    float x = 0.0f;            // centre as a fraction of the screen width
    float y = 0.0f;            // centre as a fraction of the screen height
    float scale = 0.0f;        // size factor

    bool operator==(const ElementPlacement&) const = default;
};

struct HudLayout {
    std::array<ElementPlacement, kHudElementCount> elements{};  // touch layout
    std::array<ElementPlacement, kPcPanelCount> pc_panels{};    // panels 25..32, desktop layout
    float skill_scale = 1.0f;
    // [HUD] BonusGaugeConfigured: the bonus-time gauge stands where the
    // interface configuration places it, not under the minimap.
    bool bonus_gauge_configured = false;

    bool operator==(const HudLayout&) const = default;
};

// Everything vanto_rs.ini holds, plus where it was read from.
struct HudSettings {
    bool touch_layout = false;  // [UI] SkillSlotMode: "Mobile" or "PC"
    HudLayout layout{};
    ClientOptions options{};
    std::optional<std::filesystem::path> path{};  // none: nothing is written
};

// The root's vanto_rs.ini parsed, or none when it is missing, unreadable or
// not valid UTF-8 (then nothing of it applies).
std::optional<data::IniFile> read_options_ini(const std::filesystem::path& root);

// [UI], [HUD] and [Options] of a parsed file; older layout versions lose the
// placements of elements that have since changed.
HudSettings read_hud_settings(const data::IniFile& ini);

// The game stage's read: the root's file, or the defaults when it is absent;
// the path is kept for writing back either way.
HudSettings load_hud_settings(const std::filesystem::path& root);

// The whole file text, lines ending in CR LF.
std::string format_options_file(const HudSettings& settings);

// Replaces the file at settings.path with format_options_file (atomically);
// without a path nothing is written; a failure is logged and changes nothing else.
void save_options_file(const HudSettings& settings);

}  // namespace vanto::settings

#pragma once
// Name plates: the names floating over characters, monsters, NPCs, pets and
// things on the ground, each with its club line, title, buff icons, HP bar,
// party and school icons, nearest drawn last. The game collects one source
// per actor, already projected to the screen and in drawing order; this file
// lays each plate out and draws it, keeps the corners that stop a plate from
// shaking by a pixel, and rebuilds the tap list and the drop-label list that
// the touch controls read.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::hud {

// Plate kinds beyond the actor kinds.
inline constexpr std::uint16_t kPlatePet = 5;
inline constexpr std::uint16_t kPlateMoney = 0xFFFE;
inline constexpr std::uint16_t kPlateItem = 0xFFFF;
inline constexpr std::uint32_t kMoneyPickupBit = 0x80000000u;

// Name colours that do not depend on a table.
inline constexpr std::uint32_t kPlatePartyColour = 0xFFADFF2F;
inline constexpr std::uint32_t kPlateEnemyColour = 0xFFFF0000;
inline constexpr std::uint32_t kPlateNpcColour = 0xFFFFA500;
inline constexpr std::uint32_t kPlateGreyMonsterColour = 0xFFB8B8B8;
inline constexpr std::uint32_t kPlateMoneyColour = 0xFFFFD700;
inline constexpr std::uint32_t kPlateOwnerLineColour = 0xFF83B9D1;
inline constexpr std::uint32_t kPlateTitleColour = 0xFF1E90FF;
// A plate whose screen point lies closer than these to an edge is not drawn.
inline constexpr float kPlateCullLeftTop = 40.0f;
inline constexpr float kPlateCullRightBottom = 30.0f;

// Whether a plate at that screen point is drawn (edges within the limits are).
inline bool plate_on_screen(float sx, float sy, float w, float h) {
    return !(sx < kPlateCullLeftTop || sy < kPlateCullLeftTop || sx > w - kPlateCullRightBottom ||
             sy > h - kPlateCullRightBottom);
}

// One plate to draw, as the game collected it. The texts are views into
// what holds them (the actors, the item table, the features, the collector's
// own store), so a source is read in the pass that collected it and a
// thousand plates a frame copy no text.
struct PlateSource {
    std::uint16_t kind = 0;
    std::uint32_t id = 0;
    std::string_view name;
    std::string_view club_line;  // club name, or a pet's owner line without a badge
    std::string_view badge;      // the club badge's image name; empty: none
    std::string_view title;
    std::string_view party_icon;  // control id; empty: none
    std::uint32_t colour = 0xFFFFFFFF;
    std::uint32_t hp = 0;
    std::uint32_t hp_max = 0;
    std::uint32_t pickup_key = 0;
    std::uint16_t school = 0;
    std::uint8_t buff_flags = 0;  // bits 0..3
    bool hp_shown = false;
    bool target_key = false;  // a tap on it targets the actor
    bool player = false;
    bool gm = false;
    bool speaking = false;
    bool drop = false;
    bool targeted = false;  // the current target
    bool visible = false;   // on screen; a culled plate only keeps its cache entry
    float sx = 0, sy = 0;   // the anchor's screen point
};

struct NamePlateTapTarget {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    ui::UiRect rect;
};
struct DropLabelRect {
    std::uint32_t pickup_key = 0;
    ui::UiRect rect;
};

// The last drawn top-left corner of each plate by (kind, id), with the call
// that last collected it.
struct CachedCorner {
    ui::UiPoint corner;
    std::uint32_t seen = 0;
};
using PlatePositionCache = std::unordered_map<std::uint64_t, CachedCorner>;
inline std::uint64_t plate_key(std::uint16_t kind, std::uint32_t id) { return std::uint64_t{kind} << 32 | id; }

// What the plates keep between frames, emptied at each game-stage entry.
struct NamePlates {
    std::vector<NamePlateTapTarget> taps;
    std::vector<DropLabelRect> drops;
    PlatePositionCache cache;
    std::uint32_t calls = 0;
    void reset() {
        taps.clear();
        drops.clear();
        cache.clear();
    }
};

struct NamePlateEnv {
    const ui::UiConfig* controls = nullptr;  // none: every control falls back
    bool touch_layout = false;
    float seconds = 0;  // the speaking icon's pulse clock
};

// Lays out and draws the plates, `plates` in drawing order (farthest first).
// Rebuilds the two hit lists and the corner cache.
void draw_name_plates(NamePlates& state, ui::FontSystem& fonts, const NamePlateEnv& env,
                      std::span<const PlateSource> plates, ui::UiDrawList& out);

}  // namespace vanto::hud

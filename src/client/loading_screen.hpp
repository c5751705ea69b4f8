#pragma once
// The loading screen: the full-screen picture that covers the window while a
// map loads (after the join, and on every map change in the game). One record
// holds what it shows (the description: picture, the map's title on the
// plate, the hint line) and how far its life has run (elapsed time, scene
// frames counted behind it, the animation's tick, frame and timer). Its draw
// list is rebuilt every frame for any window size, with a portrait variant.
#include <cstdint>
#include <string>
#include <string_view>

#include "data/fsys.hpp"
#include "data/game_text.hpp"
#include "land/maps_list.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {

// Pictures used when a map names none, or names one the client does not have.
inline constexpr std::string_view kDefaultLoadingPicture = "loading_011.dds";
inline constexpr std::string_view kAlternateLoadingPicture = "loading_012.dds";  // the entry's flag bit 0
inline constexpr std::string_view kMissingLoadingPicture = "loading_000.dds";
inline constexpr std::string_view kLoadingNoticeKey = "COPYRIGHT_COMPANY_LOAD";

// The frame's time counts at most this much per frame, so a long stall does
// not cut the screen short.
inline constexpr float kLoadingMaxStep = 0.1f;
// The screen stays at least this long and this many drawn scene frames.
inline constexpr float kLoadingMinSeconds = 0.6f;
inline constexpr std::uint32_t kLoadingMinSceneFrames = 3;
inline constexpr std::uint32_t kLoadingFrameCount = 9;  // cells of the loading mark

struct LoadingDescription {
    std::string picture;  // texture name of the full-screen picture
    std::string title;    // "< map name >", or empty: no plate
    std::string hint;     // the notice line, or empty: no line
    friend bool operator==(const LoadingDescription&, const LoadingDescription&) = default;
};

struct LoadingScreen {
    LoadingDescription description;
    float elapsed = 0.0f;            // seconds up, in capped steps
    std::uint32_t scene_frames = 0;  // scene frames drawn while the map was ready
    std::uint32_t tick = 0;          // 0..3
    std::uint32_t frame = 1;         // 0..8, the loading mark's cell
    float timer = 0.1f;              // seconds to the next tick
};

// The picture name from a map entry's loading-picture text: trimmed, leading
// "%s" repetitions stripped; nothing or "null" picks the default by the flag.
std::string loading_picture_name(const land::MapEntry* entry);

// The description for a map (none: the map is not in the list). A picture the
// texture index lacks becomes loading_000.dds; the hint is the word table's
// COPYRIGHT_COMPANY_LOAD.
LoadingDescription describe_loading_screen(const data::TextureIndex& textures, const data::GameTextTable& words,
                                           const land::MapEntry* entry);

// One frame of the screen's life: the capped step, the animation ticks.
void advance_loading_screen(LoadingScreen& screen, float frame_time);
// Whether it may go away now.
bool loading_screen_done(const LoadingScreen& screen, bool map_change_pending, bool map_ready);
// The scene drawer counts a frame drawn behind the screen (saturating).
void count_loading_scene_frame(LoadingScreen& screen);

// The scale of the mark, icons, plate and texts for a screen size.
float loading_screen_scale(std::uint32_t width, std::uint32_t height);

// The screen's commands for a size in interface units, appended to `list`.
void build_loading_screen(const LoadingDescription& description, std::uint32_t frame, ui::FontCell& fonts,
                          std::uint32_t width, std::uint32_t height, ui::UiDrawList& list);

}  // namespace vanto::client

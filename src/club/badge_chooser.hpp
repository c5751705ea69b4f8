#pragma once
// The badge chooser: the full-screen club surface on which a member who may
// change the badge picks a picture (from the gallery of the player's picture
// folders or, with a pointer, from the system's file dialog), sees it as the
// 16 x 11 badge it becomes and uploads it. Also the typed-file-name road of
// the badge question. Main thread; the pictures are read by workers and their
// results taken in a later frame.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "club/badge_pictures.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
struct FrameInput;
}

namespace vanto::club {

struct ClubState;
struct ClubContext;

enum class BadgeChooser : std::uint8_t { closed, open, picking };

struct ChosenPicture {
    std::filesystem::path path;
    std::vector<std::uint32_t> pixels;  // 0xAARRGGBB, 16 a row
};

// Press, drag and idle states of the gallery's pointer.
inline constexpr std::uint8_t kGalleryPressed = 0;
inline constexpr std::uint8_t kGalleryDragging = 1;
inline constexpr std::uint8_t kGalleryIdle = 2;
// Movement above this since the press makes it a drag.
inline constexpr float kGalleryDragSlop = 10.0f;

struct BadgeChooserState {
    BadgeChooser state = BadgeChooser::closed;
    PickerReceiver picker;  // while picking
    std::optional<ChosenPicture> chosen_picture;
    std::shared_ptr<GalleryList> gallery;
    float chooser_seconds = 0;
    bool gallery_scan_started = false;
    float drag_start_y = 0;
    float drag_start_scroll = 0;
    std::uint8_t drag_state = kGalleryIdle;
    float gallery_scroll = 0;
    // The gallery as the screen shows it: a copy taken when the list changed.
    std::vector<GalleryEntry> gallery_view;
    bool gallery_finished = false;
    std::uint64_t gallery_view_version = ~std::uint64_t{0};
    // A picked picture being read; further picks wait for it.
    std::shared_ptr<PictureLoad> pending;
    std::filesystem::path pending_path;
    bool pending_from_picker = false;
    // The badge question's typed name being read, with the cleaned text.
    std::shared_ptr<PictureLoad> typed_load;
    std::string typed_text;
    // The dialog programs "Browse..." runs; none: the system's own.
    std::optional<PickerCommand> picker_command;
};

// The chooser's grid for a screen: width gw, visible height gh, n columns of
// d pixels.
struct GalleryGrid {
    float gw = 0, gh = 0, d = 0;
    std::uint32_t columns = 0;
    // The most the grid scrolls with this many entries.
    float max_scroll(std::size_t entries) const;
};
GalleryGrid gallery_grid(std::uint32_t w, std::uint32_t h);
// The bottom row's buttons: Cancel or Back on the left, Browse or Use as badge on the right.
ui::UiRect badge_chooser_left_button(std::uint32_t w, std::uint32_t h);
ui::UiRect badge_chooser_right_button(std::uint32_t w, std::uint32_t h);
inline constexpr float kGalleryLeft = 20;
inline constexpr float kGalleryTop = 52;
inline constexpr float kGalleryMinCell = 110;

bool badge_chooser_open(const ClubState& club);
// The "Modification" button: any earlier chooser state is dropped.
void open_badge_chooser(ClubState& club);
// Back to closed: the choice, the picker's reply and a pending read are
// dropped, and the gallery worker told to stop.
void close_badge_chooser(ClubState& club);

// Every frame from the club's upkeep: the typed road's result, and while the
// chooser is open its clock, the gallery worker's start, the gallery's copy
// and a picked picture's result.
void badge_chooser_upkeep(ClubContext& c, float frame_time);
// The chooser's input while it is open; it takes the frame's input.
void badge_chooser_input(ClubContext& c, const ui::FrameInput& in, std::uint32_t w, std::uint32_t h, bool touch);

// The badge question's answer: the typed name is cleaned, looked for and, in
// a later frame, uploaded, or three "CLUB_LOADMARK_FAIL" notices queued.
void load_badge_from_path(ClubState& club, std::string_view typed);

}  // namespace vanto::club

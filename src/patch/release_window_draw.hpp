#pragma once
// The release window's picture: the splash over the whole window, a dark
// gradient below, and the heading, progress bar or error with its Retry
// button. A pure draw-list builder: the window hands it the fonts and what to
// show, and draws the list it gets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "patch/release_progress.hpp"
#include "ui/draw_list.hpp"

namespace vanto::ui {
class FontCell;
}

namespace vanto::patch {

inline constexpr std::string_view kReleaseSplash = "@release-splash.png";
inline constexpr float kSplashWidth = 1448.0f;
inline constexpr float kSplashHeight = 1086.0f;
inline constexpr std::string_view kReleaseFace = "Segoe UI";
inline constexpr std::string_view kRetryLabel = "Retry";
inline constexpr std::string_view kErrorHeading = "Could not prepare the game";

// The sizes every element of the window follows from.
struct ReleaseLayout {
    float s = 1;    // text scale
    float m = 0;    // side margin
    float cw = 1;   // content width
    float y0 = 0;   // bar top
    ui::UiRect retry;
    std::uint32_t heading_points = 17;  // style A
    std::uint32_t detail_points = 11;   // style B
};
ReleaseLayout release_layout(float width, float height);

// "512 B / 1023 B", "0.5 KiB / 1.0 KiB"; `done` is taken up to `total`.
std::string release_size_text(std::uint64_t done, std::uint64_t total);

// The window's whole list for what it shows.
ui::UiDrawList draw_release_window(ui::FontCell& fonts, const std::optional<std::string>& error,
                                   const std::optional<ReleaseProgress>& progress, float width, float height);

// The list the window draws, kept between frames: it is made again only when
// the error, the progress record or the size differs from the last frame's, so
// its texts are made when a record arrives and a steady frame allocates
// nothing. One per window (the fonts are the window's).
class ReleaseWindowPicture {
public:
    const ui::UiDrawList& draw(ui::FontCell& fonts, const std::optional<std::string>& error,
                               const std::optional<ReleaseProgress>& progress, float width, float height);

private:
    ui::UiDrawList list_;
    bool made_ = false;
    std::optional<std::string> error_;
    std::optional<ReleaseProgress> progress_;
    float width_ = 0;
    float height_ = 0;
};

// The shadow at (x + 1, y + 1), then the text; positions kept fractional.
void push_release_shadowed_text(ui::UiDrawList& list, std::size_t style, float x, float y, std::string_view text,
                                std::uint32_t colour);
// The text when it fits; else the longest prefix whose width plus 16 fits,
// with "…" after it ("…" alone when none does). Measured as shown (translated).
std::string truncate_release_text(ui::FontCell& fonts, std::size_t style, std::string_view text, float max_width);

}  // namespace vanto::patch

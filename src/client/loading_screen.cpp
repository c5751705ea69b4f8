#include "client/loading_screen.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "data/text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::client {

namespace loading_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kBlack = 0xFF000000;
constexpr float kMarkCell = 105.0f / 512.0f;  // one cell of loading_st.dds

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool is_null_word(std::string_view s) {
    if (s.size() != 4) return false;
    for (std::size_t i = 0; i < 4; ++i)
        if ((s[i] | 0x20) != "null"[i]) return false;
    return true;
}

void image(ui::UiDrawList& list, std::string_view name, const ui::UiRect& dest, float u1, float v1, float u0 = 0.0f,
           float v0 = 0.0f) {
    ui::push_sprite_quad(list, name, dest, ui::UiRect{u0, u1, v0, v1, u1 - u0, v1 - v0}, kWhite);
}

using ui::ltrb;

// A text command in the standard style at (x, y) as given.
void text_at(ui::UiDrawList& list, std::size_t style, float x, float y, std::string_view text) {
    list.emplace_back(ui::TextCmd{ui::DrawString(text), style, x, y, kWhite});
}

}  // namespace loading_detail

std::string loading_picture_name(const land::MapEntry* entry) {
    using namespace loading_detail;
    if (!entry) return std::string(kDefaultLoadingPicture);
    std::string_view text = trim(entry->loading_image);
    while (text.starts_with("%s")) text.remove_prefix(2);
    if (text.empty() || is_null_word(text))
        return std::string(entry->instance_map ? kAlternateLoadingPicture : kDefaultLoadingPicture);
    return std::string(text);
}

LoadingDescription describe_loading_screen(const data::TextureIndex& textures, const data::GameTextTable& words,
                                           const land::MapEntry* entry) {
    LoadingDescription d;
    d.picture = loading_picture_name(entry);
    if (!data::find_texture_file(textures, d.picture)) d.picture = std::string(kMissingLoadingPicture);
    if (entry) d.title = "< " + entry->map_name + " >";
    d.hint = data::get_game_text(words, kLoadingNoticeKey, 0);
    return d;
}

void advance_loading_screen(LoadingScreen& s, float frame_time) {
    const float step = std::min(std::max(frame_time, 0.0f), kLoadingMaxStep);
    s.elapsed += step;
    s.timer -= step;
    while (s.timer <= 0.0f) {
        if (++s.tick > 3) {
            s.tick = 0;
            if (++s.frame >= kLoadingFrameCount) s.frame = 0;
        }
        s.timer += std::max(static_cast<float>(s.frame) * 0.1f, 1.0f / 60.0f);
    }
}

bool loading_screen_done(const LoadingScreen& s, bool map_change_pending, bool map_ready) {
    return !map_change_pending && map_ready && s.scene_frames >= kLoadingMinSceneFrames &&
           s.elapsed >= kLoadingMinSeconds;
}

void count_loading_scene_frame(LoadingScreen& s) {
    if (s.scene_frames != UINT32_MAX) ++s.scene_frames;
}

float loading_screen_scale(std::uint32_t width, std::uint32_t height) {
    if (width >= 800 && height >= 600) return 1.0f;
    const float by_width = static_cast<float>(width) / 570.0f;
    const float by_height = static_cast<float>(height) / 500.0f;
    const float f = std::isnan(by_height) ? by_width : std::min(by_width, by_height);
    return std::clamp(f, 0.46f, 1.0f);
}

void build_loading_screen(const LoadingDescription& d, std::uint32_t frame, ui::FontCell& fonts, std::uint32_t width,
                          std::uint32_t height, ui::UiDrawList& list) {
    using namespace loading_detail;
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float F = loading_screen_scale(width, height);
    const bool portrait = height > width;

    ui::UiRect top, picture, bottom;
    float band = 0.0f;  // portrait band height
    if (!portrait) {
        const float w = std::floor(W);
        const float t = std::floor(H * 128.0f / 768.0f);
        const float p = std::floor(H * 512.0f / 768.0f);
        const float u = std::floor(H * 640.0f / 768.0f);
        top = ltrb(0, 0, w, t);
        picture = ltrb(0, t, w, t + p);
        bottom = ltrb(0, u, w, u + t);
    } else {
        band = std::max(H / 10.0f, W / 8.0f);
        const float p = std::min(H - 2.0f * band, W / 2.0f);
        const float y = (H - p) / 2.0f;
        top = ltrb(0, 0, W, band);
        picture = ltrb(0, y, W, y + p);
        bottom = ltrb(0, H - band, W, H);
    }

    ui::push_quad_command(list, ltrb(0, 0, W, H), kBlack);
    image(list, "ld_top.dds", top, 1.0f, 0.546875f);
    image(list, d.picture, picture, 1.0f, 1.0f);
    image(list, "ld_under.dds", bottom, 1.0f, 0.57421875f, 0.0f, 0.02734375f);

    const ui::UiRect back = ltrb(W - 143.0f * F, H - 133.0f * F, W - 15.0f * F, H - 5.0f * F);
    image(list, "ld_back.dds", back, 1.0f, 1.0f);
    const float mx = back.left + 12.0f * F, my = back.top + 12.0f * F;
    const float u0 = static_cast<float>(frame % 4) * kMarkCell, v0 = static_cast<float>(frame / 4) * kMarkCell;
    image(list, "loading_st.dds", ltrb(mx, my, mx + 105.0f * F, my + 105.0f * F), u0 + kMarkCell, v0 + kMarkCell, u0,
          v0);

    const float ix = portrait ? 15.0f * F : std::floor(W * 15.0f / 1024.0f);
    const float iy = portrait ? H - band + 6.0f * F : std::floor(H * 645.0f / 768.0f);
    image(list, "hinticon.dds", ltrb(ix, iy, ix + 100.0f * F, iy + 60.0f * F), 0.78125f, 0.9375f);

    const bool full = F == 1.0f;
    if (!d.title.empty()) {
        const float pl = (W - 336.0f * F) / 2.0f;
        const float pt = portrait ? (band - 57.0f * F) / 2.0f : 35.5f * F;
        image(list, "mapnameback.dds", ltrb(pl, pt, pl + 336.0f * F, pt + 57.0f * F), 0.65625f, 0.890625f);
        const std::uint32_t size = full ? 12 : 10;
        ui::DrawString title = ui::ellipsize_text(fonts, size, d.title, W - 24.0f);
        const std::size_t style = ui::game_text_style(fonts, size);
        std::uint32_t w = 0;
        {
            auto held = fonts.hold();
            w = ui::measure_ui_text(*held, style, title).width;
        }
        text_at(list, style, std::floor(W / 2.0f - static_cast<float>(w / 2)), pt + 20.0f * F, std::move(title));
    }
    if (!d.hint.empty()) {
        const std::uint32_t size = full ? 9 : 8;
        ui::DrawString hint = ui::ellipsize_text(fonts, size, d.hint, W - 143.0f * F - 20.0f);
        text_at(list, ui::game_text_style(fonts, size), 15.0f, H - 30.0f * F, std::move(hint));
    }
}

}  // namespace vanto::client

#include "club/badge_chooser_draw.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "club/badge_chooser.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "ui/dynamic_image.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::club {

namespace badge_chooser_draw_detail {

constexpr std::string_view kSlots = "@inventory-slots.png";
const ui::UiRect kNormalFace = ui::ltrb(0.75f, 0.5f, 1.0f, 0.75f);
const ui::UiRect kPrimaryFace = ui::ltrb(0.5f, 0.5f, 0.75f, 0.75f);
const ui::UiRect kWholeTexture = ui::ltrb(0, 0, 1, 1);
constexpr std::uint32_t kShade = 0xC0000000;
constexpr std::uint32_t kPanelFill = 0xFF070708;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;
constexpr std::uint32_t kCaption = 0xFFF0F0F0;
constexpr std::uint32_t kMessage = 0xFFC0C0C0;
constexpr std::uint32_t kFileName = 0xFFA9A9A9;
constexpr std::uint32_t kBoxFill = 0xFF0B0C0E;
constexpr std::uint32_t kBoxEdge = 0xFF2A2E32;
constexpr std::uint32_t kThumbPlaceholder = 0xFF1A1E22;
constexpr std::uint32_t kPreviewFill = 0xFF000000;
constexpr std::uint32_t kPreviewEdge = 0xFFD5B479;
constexpr std::uint32_t kPreviewGround = 0xFF202020;
constexpr float kThumbInset = 3;
constexpr float kThumbMinVisible = 4;

void button(const ClubDrawContext& c, ui::UiDrawList& list, const ui::UiRect& r, bool primary, std::uint32_t size,
            std::string_view text) {
    ui::push_sprite_quad(list, kSlots, r, primary ? kPrimaryFace : kNormalFace, kWhite);
    ui::push_text_in_rect(list, c.fonts, size, r, kCaption, text);
}

void gallery(const ClubDrawContext& c, ui::UiDrawList& list, const ui::UiRect& box, std::uint32_t tp, bool touch) {
    const BadgeChooserState& ch = c.club.chooser;
    ui::push_bordered_rect(list, box, kBoxFill, kBoxEdge);
    const std::vector<GalleryEntry>& entries = ch.gallery_view;
    if (entries.empty()) {
        const std::string_view text = !ch.gallery_finished ? "Loading your pictures\u2026"
                                      : touch ? "No pictures found on this phone."
                                              : "No pictures found. Use Browse... to pick any picture file.";
        ui::push_text_in_rect(list, c.fonts, tp, box, kMessage, text);
        return;
    }
    const GalleryGrid g = gallery_grid(c.width, c.height);
    const float s = g.d - 2 * kThumbInset;
    for (std::size_t k = 0; k < entries.size(); ++k) {
        const auto row = static_cast<float>(k / g.columns);
        const auto column = static_cast<float>(k % g.columns);
        const float y = kGalleryTop + row * g.d - ch.gallery_scroll;
        if (y > box.bottom || y + g.d < kGalleryTop) continue;
        const float top = y + kThumbInset, left = kGalleryLeft + kThumbInset + column * g.d;
        const float shown_top = std::max(top, box.top), shown_bottom = std::min(top + s, box.bottom);
        if (shown_bottom - shown_top < kThumbMinVisible) continue;
        const ui::UiRect dest = ui::ltrb(left, shown_top, left + s, shown_bottom);
        const std::optional<std::string>& name = entries[k].thumbnail;
        if (name && ui::has_dynamic_image(*name)) {
            const ui::UiRect uv = ui::ltrb(0, (shown_top - top) / s, 1, (shown_bottom - top) / s);
            ui::push_sprite_quad(list, *name, dest, uv, kWhite);
        } else {
            ui::push_quad_command(list, dest, kThumbPlaceholder);
        }
    }
}

void preview(const ClubDrawContext& c, ui::UiDrawList& list, const ChosenPicture& chosen, std::uint32_t tp) {
    const auto W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    const float p = std::min(H - 140, (W - 40) / 2) / 11;
    ui::push_bordered_rect(list, ui::xywh(38, 60, 16 * p + 4, 11 * p + 4), kPreviewFill, kPreviewEdge);
    ui::push_quad_command(list, ui::xywh(40, 62, 16 * p, 11 * p), kPreviewGround);
    const float side = std::ceil(p);
    for (std::size_t k = 0; k < chosen.pixels.size() && k < kBadgePixelCount; ++k) {
        const std::uint32_t colour = chosen.pixels[k];
        if (colour <= 0x00FFFFFF) continue;
        const float x = std::floor(40 + static_cast<float>(k % kBadgePixelsWide) * p);
        const float y = std::floor(62 + static_cast<float>(k / kBadgePixelsWide) * p);
        ui::push_quad_command(list, ui::xywh(x, y, side, side), colour);
    }
    const float x1 = 16 * p + 70, y0 = 62 + 11 * p / 2 - 11;
    const std::string name = dynamic_image_name(chosen.path);
    if (ui::has_dynamic_image(name)) ui::push_sprite_quad(list, name, ui::xywh(x1, y0, 32, 22), kWholeTexture, kWhite);
    ui::push_text_vcentered(list, c.fonts, tp, ui::xywh(x1, y0 + 28, 240, 22), kMessage, "Over the names");
    const std::string file = chosen.path.filename().string();
    const std::string shown = data::utf8_lossy(std::span(reinterpret_cast<const std::uint8_t*>(file.data()), file.size()));
    ui::push_text_vcentered(list, c.fonts, tp - 1, ui::xywh(x1, y0 - 30, W - x1 - 20, 22), kFileName, shown);
}

}  // namespace badge_chooser_draw_detail

void draw_badge_chooser(const ClubDrawContext& c, ui::UiDrawList& list) {
    using namespace badge_chooser_draw_detail;
    const BadgeChooserState& ch = c.club.chooser;
    if (ch.state == BadgeChooser::closed) return;
    const bool touch = c.state.settings.touch_layout;
    const std::uint32_t tp = touch ? 12 : 10;
    const auto W = static_cast<float>(c.width), H = static_cast<float>(c.height);
    ui::push_quad_command(list, ui::xywh(0, 0, W, H), kShade);
    const ui::UiRect panel = ui::xywh(8, 8, W - 16, H - 16);
    ui::push_quad_command(list, panel, kPanelFill);
    ui::draw_frame_panel(list, panel, 44, 8);
    const std::string_view title = ch.chosen_picture ? "Club Badge"
                                   : touch           ? "Pick a picture for the club badge"
                                                     : "Pick a picture for the club badge (any size, it is fitted)";
    ui::push_text_vcentered(list, c.fonts, tp + 2, ui::xywh(22, 14, W - 44, 32), kWhite, title);
    const ui::UiRect left = badge_chooser_left_button(c.width, c.height);
    const ui::UiRect right = badge_chooser_right_button(c.width, c.height);
    if (ch.chosen_picture) {
        preview(c, list, *ch.chosen_picture, tp);
        button(c, list, left, false, tp, "Back");
        button(c, list, right, true, tp, "Use as badge");
        return;
    }
    gallery(c, list, ui::xywh(kGalleryLeft, kGalleryTop, W - 40, H - 120), tp, touch);
    if (!touch) button(c, list, right, true, tp, ch.state == BadgeChooser::picking ? "Choosing..." : "Browse...");
    button(c, list, left, false, tp, "Cancel");
}

}  // namespace vanto::club

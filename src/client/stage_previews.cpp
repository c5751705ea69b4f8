#include "client/stage_previews.hpp"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>

#include "commerce/wear_preview.hpp"
#include "game/game_state.hpp"
#include "game/previews.hpp"
#include "inven/inven.hpp"
#include "pet/actions.hpp"
#include "render/texture_upload.hpp"
#include "worldmap/wear_preview.hpp"

namespace vanto::client {

namespace stage_previews_detail {

// A length rounded to whole units, at least 1, held within u32 (a negative
// one counts as 0 before the least is taken).
std::uint32_t whole_units(double v) {
    const double r = std::round(v);
    if (!(r > 0)) return 1;  // also NaN
    if (r >= static_cast<double>(std::numeric_limits<std::uint32_t>::max()))
        return std::numeric_limits<std::uint32_t>::max();
    return std::max<std::uint32_t>(static_cast<std::uint32_t>(r), 1);
}

// The figure's box in the character and inspect windows: its scale k from
// the column's height and width basis, within 0.85 .. 1.6.
float box_scale(float height_basis, float width_basis) {
    const float k = std::min((std::max(height_basis, 500.0f) - 152.0f) / 318.0f, (width_basis - 20.0f) / 226.0f);
    return std::clamp(k, 0.85f, 1.6f);
}
float box_height(float k) { return std::max(280.0f * k - 4.0f, 40.0f); }

}  // namespace stage_previews_detail

PreviewScreen preview_screen(std::uint32_t window_width, std::uint32_t window_height, float scale, bool touch_layout) {
    using stage_previews_detail::whole_units;
    PreviewScreen s{window_width, window_height, scale, touch_layout};
    if (scale > 1.0f) {
        s.width = whole_units(static_cast<double>(window_width) / scale);
        s.height = whole_units(static_cast<double>(window_height) / scale);
    }
    return s;
}

PreviewPixels preview_pixels(const PreviewBox& box, float scale) {
    using stage_previews_detail::whole_units;
    return {whole_units(static_cast<double>(box.width) * scale), whole_units(static_cast<double>(box.height) * scale)};
}

std::optional<PreviewBox> character_preview_size(const CharacterPreviewWindow& window, const PreviewScreen& screen) {
    using namespace stage_previews_detail;
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    // A window of its own: the rule the frame draws the window by.
    game::OwnPreview flags;
    flags.char_window = {static_cast<std::uint8_t>(window.open ? 1 : 0), static_cast<std::uint8_t>(window.bag_page ? 1 : 0),
                         static_cast<std::uint8_t>(window.keep_window ? 1 : 0)};
    if (!game::character_figure_fits(flags, static_cast<std::int32_t>(std::min<std::uint32_t>(screen.width, INT32_MAX)),
                                     static_cast<std::int32_t>(std::min<std::uint32_t>(screen.height, INT32_MAX))))
        return std::nullopt;
    // The touch layout enlarges the window by t: it lays out on the screen
    // made smaller by t, and its box grows by t again.
    float t = 1.0f, w = W, h = H;
    if (screen.touch_layout) {
        t = std::clamp(H / 400.0f, 1.0f, 1.18f);
        if (t > 1.0f) {
            w = static_cast<float>(whole_units(W / t));
            h = static_cast<float>(whole_units(H / t));
        }
    }
    const float inventory = static_cast<float>(window.inventory_width);
    const float beside = w - inventory;
    const bool wide = h < w && (window.inventory_width > 0 ? beside >= 560.0f : w >= 680.0f);
    float bw = 0, bh = 0;
    if (wide) {
        bw = (std::min(beside - 32.0f, 1140.0f) - 24.0f - 14.0f) * 0.48f;
        bh = h < 712.0f ? h - 72.0f : h - 106.0f;
    } else {
        if (window.stats_page) return std::nullopt;
        bw = beside - 40.0f;
        bh = h - 140.0f;
    }
    const float k = box_scale(bh, bw);
    return PreviewBox{(bw - 16.0f) * t, box_height(k) * t};
}

std::optional<PreviewBox> inspect_preview_size(bool second_page, float scroll, const PreviewScreen& screen) {
    using namespace stage_previews_detail;
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    const float pw = std::min(W - 16.0f, 780.0f), ph = std::min(H - 16.0f, 640.0f);
    float bw = pw - 20.0f;
    if (pw >= 640.0f) bw = std::min(bw * 0.56f, 440.0f);
    else if (second_page) return std::nullopt;
    const float hb = box_height(box_scale(ph - 62.0f, bw));
    // Scrolled out of view: nothing to draw into.
    if (!(scroll <= kInspectBoxScrollSlack + hb)) return std::nullopt;
    return PreviewBox{bw - 16.0f, hb};
}

std::optional<PreviewBox> style_preview_size(const ui::WindowColumnsLayout& layout) {
    if (!layout.preview_shown) return std::nullopt;
    return PreviewBox{layout.preview.width, layout.preview.height};
}

PreviewBox wear_preview_size(const PreviewScreen& screen) {
    const worldmap::WearPreviewLayout l = worldmap::wear_preview_layout(
        static_cast<float>(screen.width), static_cast<float>(screen.height), screen.touch_layout);
    return {l.preview.width, l.preview.height};
}

PreviewBox pet_preview_size(const PreviewScreen& screen) {
    const float W = static_cast<float>(screen.width), H = static_cast<float>(screen.height);
    const float pw = std::min(W - 24.0f, 630.0f);
    const float ph = std::min(H - 20.0f, W >= 660.0f ? 335.0f : 580.0f);
    if (W < 660.0f) return {pw - 12.0f, std::max(ph - 224.0f, 62.0f)};
    return {0.54f * pw - 8.0f, ph - 48.0f};
}

void StagePreviews::render_figure(GraphicsState& gpu, std::size_t i, game::PreviewFigure& f, PreviewPixels size,
                                  bool whole_model, bool head) {
    // A new model (its render data dropped) is measured again.
    if (!f.draw_cache) {
        bounds_[i] = {};
        f.draw_cache.emplace();
    }
    // The posed items stay with the figure from frame to frame, so a steady
    // frame poses into the storage of the last.
    std::vector<skin::MeshDrawRecord>& items = *f.draw_cache;
    render::pose_preview_items(items, store_, *f.model, figure_yaws_[i]);
    const auto w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    if (i == kPetPreviewFigure) {
        // A pet with a point that is not a number gives no picture this frame.
        if (!render::frame_pet_preview(camera_, items, w, h)) return;
    } else if (!head || !render::frame_head_preview(camera_, *f.model, items, w, h)) {
        render::frame_preview_items(camera_, *f.model, items, bounds_[i], w, h, whole_model);
    }
    render::render_preview_image(images_, *gpu.ui_renderer, gpu.device, gpu.queue, size.width, size.height, items,
                                 camera_.view_projection, camera_.eye(), kStagePreviewNames[i]);
    drawn_[drawn_count_++] = {kStagePreviewNames[i], size};
}

void StagePreviews::draw(GraphicsState& gpu, game::GameState& state, platform::SteadyClock::time_point now,
                         const PreviewScreen& screen) {
    drawn_count_ = 0;
    if (!gpu.ui_renderer) return;
    gpu.ui_renderer->linear_wanted = screen.scale > 1.0f;
    // The previews' renderer reads the client's texture files as the scene's does.
    if (!images_.scene_renderer && gpu.texture_index) {
        images_.scene_renderer = render::create_scene_renderer(gpu.device, gpu.queue, gpu.ui_renderer->target_format);
        render::attach_texture_index(*images_.scene_renderer, gpu.device, gpu.queue, gpu.texture_index, gpu.texture_keys);
    }
    if (!epoch_) epoch_ = now;
    const float seconds = now > *epoch_ ? std::chrono::duration<float>(now - *epoch_).count() : 0.0f;
    // Kept within one turn so the angle keeps its precision in a long session.
    yaw_ = std::fmod(seconds * kPreviewTurnPerSecond, 2.0f * std::numbers::pi_v<float>);
    game::StatusState& st = state.status;
    // The wear preview turns only as its panel's turn buttons and drag say,
    // the style card's figure only as its window's drag says.
    figure_yaws_.fill(yaw_);
    if (const auto* panel = state.services.find<commerce::WearPreviewPanel>())
        figure_yaws_[kWearPreviewFigure] = panel->input().angle;
    // The pet window's figure is the pets feature's own, turned by its arrows.
    pet::PetPreview* pet_preview = state.services.find<pet::PetPreview>();
    if (pet_preview) figure_yaws_[kPetPreviewFigure] = pet_preview->pet_preview_yaw();
    inven::StyleCardState* card = inven::style_card_state(state);
    if (card) figure_yaws_[kStylePreviewFigure] = card->turn;
    const auto* inspect_view = state.services.find<game::InspectPreviewView>();
    if (inspect_view)
        if (const auto yaw = inspect_view->inspect_preview_yaw(state)) figure_yaws_[kInspectPreviewFigure] = *yaw;
    // The character window turns its figure by its drag and frames the whole
    // outfit, or the body alone in its close view.
    bool whole_outfit = false, stats_page = false;
    if (const auto* view = state.services.find<game::CharacterPreviewView>())
        if (const auto framing = view->character_preview_framing(state)) {
            figure_yaws_[kCharacterPreviewFigure] = framing->turn;
            whole_outfit = !framing->close_view;
            stats_page = framing->stats_page;
        }

    // 1. The character window.
    const game::OwnPreview& own = st.own_preview;
    const CharacterPreviewWindow character{own.char_window.shown == 1, own.char_window.bag_panel != 0,
                                           own.char_window.side_panel != 0, stats_page,
                                           inven::inventory_side_width(state)};
    if (own.figure.model)
        if (const auto box = character_preview_size(character, screen))
            render_figure(gpu, kCharacterPreviewFigure, st.own_preview.figure, preview_pixels(*box, screen.scale),
                          whole_outfit, false);

    // 2. The inspect window, while it shows a profile that is not private.
    const game::InspectPreview& in = st.inspect;
    if (in.open == 1 && in.record && in.record->private_flag == 0 && in.figure.model) {
        game::InspectPreviewView::Page page;
        if (inspect_view)
            if (const auto p = inspect_view->inspect_preview_page(state)) page = *p;
        if (const auto box = inspect_preview_size(page.second_page, page.scroll, screen))
            render_figure(gpu, kInspectPreviewFigure, st.inspect.figure, preview_pixels(*box, screen.scale), false,
                          false);
    }

    // 3. The style card: the gender card shows the body, the others the head.
    if (card && card->kind != inven::kNoStyleCard && card->step != inven::kNoStyleCard && st.card_preview.figure.model)
        if (const auto box = style_preview_size(inven::style_card_layout(state, *card, screen.width, screen.height)))
            render_figure(gpu, kStylePreviewFigure, st.card_preview.figure, preview_pixels(*box, screen.scale), false,
                          card->kind != inven::kGenderCard);

    // 4. The wear preview.
    if (st.wear_preview.open != 0 && st.wear_preview.figure.model)
        render_figure(gpu, kWearPreviewFigure, st.wear_preview.figure,
                      preview_pixels(wear_preview_size(screen), screen.scale), false, false);

    // 5. The pet window.
    if (pet_preview && pet_preview->pet_preview_open())
        if (game::PreviewFigure* figure = pet_preview->pet_preview_figure(); figure && figure->model)
            render_figure(gpu, kPetPreviewFigure, *figure, preview_pixels(pet_preview_size(screen), screen.scale),
                          false, false);
}

const platform::gpu::TextureView* StagePreviews::death_scene(GraphicsState& gpu, std::uint32_t width,
                                                             std::uint32_t height) {
    if (!gpu.ui_renderer || width == 0 || height == 0) return nullptr;
    render::render_death_scene_image(images_, *gpu.ui_renderer, gpu.device, width, height);
    return &images_.death_scene->view;
}

}  // namespace vanto::client

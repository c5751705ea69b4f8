#include "client/stage_previews.hpp"

#include <chrono>
#include <cmath>
#include <numbers>

#include "commerce/wear_preview.hpp"
#include "game/previews.hpp"
#include "inven/inven.hpp"
#include "pet/actions.hpp"
#include "render/texture_upload.hpp"

namespace vanto::client {

void StagePreviews::draw(GraphicsState& gpu, game::GameState& state, platform::SteadyClock::time_point now) {
    if (!gpu.ui_renderer) return;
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
    // The pet window's figure is the pets feature's own.
    pet::PetPreview* pet_preview = state.services.find<pet::PetPreview>();
    game::PreviewFigure no_pet;
    const std::array<game::PreviewFigure*, kStagePreviewNames.size()> figures{
        &st.own_preview.figure, &st.inspect.figure, &st.card_preview.figure, &st.wear_preview.figure,
        pet_preview ? pet_preview->pet_preview_figure() : &no_pet};
    // Only the figures of open windows are drawn.
    const std::array<bool, kStagePreviewNames.size()> shown{
        st.own_preview.active == 1, st.inspect.open == 1,
        st.card_preview.open != 0 && st.card_preview.mode != game::kNoCardPreview, st.wear_preview.open != 0,
        pet_preview && pet_preview->pet_preview_open()};
    // The wear preview turns only as its panel's turn buttons and drag say,
    // the style card's figure only as its window's drag says.
    figure_yaws_.fill(yaw_);
    if (const auto* panel = state.services.find<commerce::WearPreviewPanel>())
        figure_yaws_[kWearPreviewFigure] = panel->input().angle;
    if (pet_preview) figure_yaws_[kPetPreviewFigure] = pet_preview->pet_preview_yaw();
    if (const inven::StyleCardState* card = inven::style_card_state(state))
        figure_yaws_[kStylePreviewFigure] = card->turn;
    if (const auto* view = state.services.find<game::InspectPreviewView>())
        if (const auto yaw = view->inspect_preview_yaw(state)) figure_yaws_[kInspectPreviewFigure] = *yaw;
    // The character window turns its figure by its drag and frames the whole
    // outfit, or the body alone in its close view.
    std::array<bool, kStagePreviewNames.size()> whole{};
    if (const auto* view = state.services.find<game::CharacterPreviewView>())
        if (const auto framing = view->character_preview_framing(state)) {
            figure_yaws_[kCharacterPreviewFigure] = framing->turn;
            whole[kCharacterPreviewFigure] = !framing->close_view;
        }
    for (std::size_t i = 0; i < figures.size(); ++i) {
        game::PreviewFigure& f = *figures[i];
        if (!f.model || !shown[i]) continue;
        if (!f.draw_cache) bounds_[i] = {};
        render::PreviewCamera camera;
        render::fit_preview_camera(camera, *f.model, figure_yaws_[i], bounds_[i], static_cast<float>(kPreviewPictureWidth),
                                   static_cast<float>(kPreviewPictureHeight), whole[i]);
        render::render_preview_image(images_, *gpu.ui_renderer, gpu.device, gpu.queue, kPreviewPictureWidth,
                                     kPreviewPictureHeight, camera.items, camera.view_projection, camera.eye(),
                                     kStagePreviewNames[i]);
        f.draw_cache = std::move(camera.items);
    }
}

const platform::gpu::TextureView* StagePreviews::death_scene(GraphicsState& gpu, std::uint32_t width,
                                                             std::uint32_t height) {
    if (!gpu.ui_renderer || width == 0 || height == 0) return nullptr;
    render::render_death_scene_image(images_, *gpu.ui_renderer, gpu.device, width, height);
    return &images_.death_scene->view;
}

}  // namespace vanto::client

#include "client/client_frame.hpp"

#include <utility>
#include <variant>

#include "audio/mixer.hpp"
#include "client/client_helpers.hpp"
#include "client/outer_screens.hpp"
#include "client/screenshot.hpp"
#include "data/keys.hpp"
#include "lobby/outer_controls.hpp"
#include "net/crypto.hpp"
#include "platform/files.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"
#include "platform/secret.hpp"

namespace vanto::client {

namespace gpu = platform::gpu;

ClientFrame::ClientFrame(ClientState& client) : c_(client) {
    controller_ = &screens_.emplace<FrameController>(c_);
}

ResumeState ClientFrame::resume_state() {
    ResumeState r;
    r.title = c_.title;
    r.window_size = c_.window_size;
    r.handed_over_window = std::move(c_.handed_over_window);
    r.windowed = c_.outer.settings.windowed;
    r.game_cursor = c_.outer.settings.game_cursor;
    r.touch_mode = c_.touch;
    r.client_root = c_.root().string();
    r.interface_controls = c_.outer.stage->tree.config.size();
    r.adaptive = &c_.adaptive_resolution;
    r.clock = &c_.shell->clock;
    r.read_cursor_file = [this]() -> std::optional<std::vector<std::uint8_t>> {
        return data::read_client_file(c_.root(), {"data", "editor", "normal.cur"});
    };
    r.make_window_icon = load_window_icon;
    r.create_renderers = [this](GraphicsState& g) {
        create_frame_renderers(g);
        g.scene_epoch = c_.shell->clock.now();
        attach_client_textures(g, texture_index(), c_.shell->texture_keys);
    };
    r.update_ui_scale = [this](std::uint32_t w, std::uint32_t h) { update_bootstrap_ui_scale(c_, w, h, 0); };
    r.report = [this](const ReportEntry& e) {
        if (!c_.pending_graphics_report) c_.pending_graphics_report = create_graphics_report(e.text, c_.shell->clock);
        else if (e.warning) report_warning(*c_.pending_graphics_report, e.text);
        else append_report_text(*c_.pending_graphics_report, e.text);
    };
    return r;
}

void ClientFrame::finish_resume(ResumeState& r) {
    if (!r.gpu) return;
    c_.gpu = std::move(r.gpu);
    c_.fullscreen_wanted = r.fullscreen_wanted;
    c_.fullscreen_retries = r.fullscreen_retries;
    c_.next_fullscreen_check_at = r.next_fullscreen_check_at;
    c_.pacing.refresh_rate = r.refresh_rate;
    c_.pacing.last_frame_at = r.last_frame_at;
    // The resume allowed text composition on the window: the frame's IME
    // upkeep compares against what the window really has, or it would never
    // switch the on-screen keyboard off on pages without an edit box.
    c_.ime_allowed = c_.gpu->window && c_.gpu->window->ime_allowed();
}

void ClientFrame::set_muted_while_inactive(bool muted) { audio::set_paused(audio::sound_mixer(), muted); }

void ClientFrame::resumed(platform::ActiveEventLoop& loop) {
    set_muted_while_inactive(false);
    if (c_.gpu) return;
    auto r = resume_state();
    on_resumed(r, loop);
    finish_resume(r);
}

void ClientFrame::resumed_headless(gpu::Device device, std::uint32_t width, std::uint32_t height) {
    if (c_.gpu) return;
    auto r = resume_state();
    resume_headless(r, std::move(device), width, height);
    finish_resume(r);
}

void ClientFrame::window_event(platform::ActiveEventLoop& loop, const platform::WindowEvent& event) {
    on_window_event({c_, *this, loop}, event);
}

EditingState& ClientFrame::editing() { return c_.outer.stage->tree.editing; }

void ClientFrame::apply_edit_key(std::uint8_t scan_code) { ui::apply_edit_key(editing(), scan_code); }

ui::FontCell* ClientFrame::fonts() { return c_.fonts.get(); }

void ClientFrame::prepare_scene(GraphicsState& g, const SceneDraw& draw) {
    const std::uint8_t shadows = c_.options ? c_.options->shadows : settings::ClientOptions{}.shadows;
    sync_frame_renderer_settings(g, shadows, draw.shadows, c_.adaptive_resolution.low_end);
}

std::shared_ptr<const data::TextureIndex> ClientFrame::texture_index() {
    if (!index_) index_ = std::make_shared<const data::TextureIndex>(c_.files);
    return index_;
}

void ClientFrame::draw_interface(GraphicsState& g, const gpu::TextureView& target, std::uint32_t lw, std::uint32_t lh,
                                 const ui::UiDrawList& list, bool keep_scene, bool linear) {
    if (!c_.fonts) return;
    if (!files_) files_ = std::make_unique<render::IndexedTextureFiles>(texture_index());
    if (!texture_source_ || texture_source_->files != files_.get())
        texture_source_ = std::make_unique<render::UiTextureSource>(
            render::UiTextureSource{files_.get(), c_.shell->texture_keys});
    draw_interface_list(g, target, lw, lh, list, keep_scene, linear, *texture_source_, *c_.fonts);
}

void ClientFrame::report_frame(const ui::UiDrawList& list, std::uint32_t sw, std::uint32_t sh,
                               std::array<std::uint32_t, 2> logical, bool scene_drawn) {
    if (!c_.pending_graphics_report) return;
    FrameFacts f;
    f.draw_list = list;
    f.surface_width = sw;
    f.surface_height = sh;
    f.window_size = c_.window_size;
    f.logical_size = logical;
    f.ui_scale = c_.ui_scale;
    f.scene_drawn = scene_drawn;
    f.server_page = outer_page_shown(c_.outer, kServerPageKind);
    f.login_page = outer_page_shown(c_.outer, kLoginPageKind);
    f.modal_page = outer_page_shown(c_.outer, kWaitPageKind);
    client::report_frame(*c_.pending_graphics_report, f);
}

std::optional<Result<std::string>> ClientFrame::poll_screenshot() {
    auto r = c_.screenshot_channel.try_receive();
    if (!r) return std::nullopt;
    return screenshot_outcome(std::move(*r));
}

void ClientFrame::spawn_screenshot_writer(std::vector<std::uint8_t> rgba, std::uint32_t width, std::uint32_t height) {
    client::spawn_screenshot_writer(c_.screenshot_channel, std::move(rgba), width, height, c_.shell->clock.wall_now());
}

float ClientFrame::interface_scale(std::uint32_t width, std::uint32_t height) {
    update_bootstrap_ui_scale(c_, width, height, 0);
    return c_.ui_scale;
}

}  // namespace vanto::client

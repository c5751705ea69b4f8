#include "client/release_window.hpp"

#include <type_traits>
#include <utility>
#include <variant>

#include "client/adapter_choice.hpp"
#include "client/bootstrap.hpp"
#include "client/window_setup.hpp"
#include "patch/release_window_draw.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"

namespace vanto::client {
namespace gpu = platform::gpu;
namespace ev = platform::event;

namespace {

// The window's size as the surface is configured: each side at least 1.
std::pair<std::uint32_t, std::uint32_t> surface_size(const platform::Window& window) {
    auto [w, h] = window.inner_size();
    return {static_cast<std::uint32_t>(std::max(w, 1)), static_cast<std::uint32_t>(std::max(h, 1))};
}

void hand_over(ReleaseWindow& w, platform::ActiveEventLoop& loop, const std::filesystem::path& folder) {
    w.options.root = folder;
    auto boot = w.bootstrap(w.options);
    if (!boot) {
        show_release_error(w, boot.error());
        return;
    }
    // The window's own GPU objects go while their context is current; the
    // game then makes its own on the same window.
    w.render.reset();
    w.client.emplace(new_client(std::move(*boot), w.options, std::move(w.window)));
    w.app.emplace(*w.client);
    w.app->resumed(loop);
}

void poll_worker(ReleaseWindow& w, platform::ActiveEventLoop& loop) {
    while (w.render && w.worker_messages) {
        patch::ReceiveResult got = w.worker_messages->try_receive();
        if (std::holds_alternative<patch::ChannelEmpty>(got)) return;
        if (std::holds_alternative<patch::ChannelClosed>(got)) {
            w.worker_messages.reset();
            show_release_error(w, Error(std::string(kWorkerStopped)));
            return;
        }
        auto& update = std::get<patch::ReleaseUpdate>(got);
        if (auto* p = std::get_if<patch::ReleaseProgress>(&update)) {
            w.progress = *p;
            continue;
        }
        auto& finished = std::get<patch::ReleaseFinished>(update);
        w.worker_messages.reset();
        if (!finished.outcome) {
            show_release_error(w, finished.outcome.error());
        } else {
            hand_over(w, loop, *finished.outcome);
        }
        return;
    }
}

void redraw_and_poll(ReleaseWindow& w, platform::ActiveEventLoop& loop) {
    if (!w.render) return;
    ReleaseRenderState& r = *w.render;
    auto frame = r.surface.get_current_texture();
    if (!frame) {
        // A lost or outdated frame: configured again, drawn next time.
        r.surface.configure(r.device, r.config);
    } else {
        const ui::UiDrawList& list = w.picture.draw(w.fonts, w.error, w.progress, static_cast<float>(r.config.width),
                                                    static_cast<float>(r.config.height));
        {
            auto fonts = w.fonts.hold();
            render::build_ui_text_geometry(*r.ui, r.device, r.queue, frame->view, r.config.width, r.config.height,
                                           list, render::UiTextureSource{}, *fonts);
        }
        r.surface.present();
    }
    poll_worker(w, loop);
}

}  // namespace

ReleaseWindow::ReleaseWindow(LaunchOptions o, ui::FontSystem f, StartPatchWorker s, BootstrapRelease b)
    : options(std::move(o)), fonts(std::move(f)), start(std::move(s)), bootstrap(std::move(b)) {}

void start_patch_worker(ReleaseWindow& w) {
    w.worker_messages.reset();
    w.error.reset();
    w.progress.reset();
    w.worker_messages.emplace(w.start());
}

void show_release_error(ReleaseWindow& w, const Error& error) {
    const std::string chain = error.full();
    log::error(kReleaseWindowTarget, "Release installation: {}", chain);
    w.error = chain;
}

void handle_retry_press(ReleaseWindow& w, float x, float y) {
    if (!w.render || !w.error) return;
    const auto layout = patch::release_layout(static_cast<float>(w.render->config.width),
                                              static_cast<float>(w.render->config.height));
    if (ui::rect_contains_inclusive(layout.retry, x, y)) start_patch_worker(w);
}

void resume_release_window(ReleaseWindow& w, platform::ActiveEventLoop& loop) {
    if (w.client) {
        w.app->resumed(loop);
        return;
    }
    if (w.render) return;
    if (!w.window) {
        platform::WindowAttributes a;
        a.title = std::string(kReleaseWindowTitle);
        a.width = kReleaseWindowWidth;
        a.height = kReleaseWindowHeight;
        a.min_inner_size = std::pair{kReleaseWindowMinWidth, kReleaseWindowMinHeight};
        auto made = loop.create_window(a);
        if (!made) panic(Error(made.error()).context("release window").full());
        w.window = std::move(*made);
        if (auto icon = load_window_icon())
            (void)w.window->set_icon_rgba(icon->rgba, static_cast<int>(icon->width), static_cast<int>(icon->height));
    }
    auto wgpu = gpu::create_window_device(*w.window);
    if (!wgpu) {
        show_release_error(w, wgpu.error());
        loop.exit();
        return;
    }
    ReleaseRenderState r;
    r.device = wgpu->device;
    r.queue = r.device.queue();
    r.surface = std::move(wgpu->surface);
    const auto [width, height] = surface_size(*w.window);
    r.config = surface_configuration(r.surface.capabilities(), width, height);
    r.surface.configure(r.device, r.config);
    r.ui.emplace(render::create_ui_renderer(r.device, r.queue, r.config.format));
    w.render = std::move(r);
    w.window->request_redraw();
}

void update_patch_window(ReleaseWindow& w, const platform::WindowEvent& event, platform::ActiveEventLoop& loop) {
    if (w.client) {
        w.app->window_event(loop, 0, event);
        return;
    }
    std::visit(
        [&](const auto& e) {
            using E = std::decay_t<decltype(e)>;
            if constexpr (std::is_same_v<E, ev::Resized>) {
                if (!w.render) return;
                w.render->config.width = static_cast<std::uint32_t>(std::max(e.width, 1));
                w.render->config.height = static_cast<std::uint32_t>(std::max(e.height, 1));
                w.render->surface.configure(w.render->device, w.render->config);
            } else if constexpr (std::is_same_v<E, ev::CloseRequested>) {
                loop.exit();
            } else if constexpr (std::is_same_v<E, ev::CursorMoved>) {
                w.cursor_x = static_cast<float>(e.x);
                w.cursor_y = static_cast<float>(e.y);
            } else if constexpr (std::is_same_v<E, ev::MouseInput>) {
                if (e.button == platform::MouseButton::left && e.state == platform::ElementState::released) {
                    handle_retry_press(w, w.cursor_x, w.cursor_y);
                }
            } else if constexpr (std::is_same_v<E, ev::Touch>) {
                if (e.phase == platform::TouchPhase::ended) {
                    handle_retry_press(w, static_cast<float>(e.x), static_cast<float>(e.y));
                }
            } else if constexpr (std::is_same_v<E, ev::KeyboardInput>) {
                if (e.state == platform::ElementState::pressed && w.error &&
                    platform::map_key_code(e.scancode) == platform::kKeyReturn) {
                    start_patch_worker(w);
                }
            } else if constexpr (std::is_same_v<E, ev::RedrawRequested>) {
                redraw_and_poll(w, loop);
            }
        },
        event);
}

void release_window_about_to_wait(ReleaseWindow& w, platform::ActiveEventLoop& loop) {
    if (w.client) {
        loop.set_wait_until(std::nullopt);
        w.app->about_to_wait(loop);
        return;
    }
    loop.set_wait_until(std::chrono::steady_clock::now() + kReleaseWakeInterval);
    if (w.render && w.window) w.window->request_redraw();
}

void release_window_graphics(ReleaseWindow& w) {
    if (w.client) {
        w.app.reset();
        release_graphics(*w.client);
    }
    w.render.reset();
}

void ReleaseWindowApp::resumed(platform::ActiveEventLoop& loop) { resume_release_window(w_, loop); }

void ReleaseWindowApp::window_event(platform::ActiveEventLoop& loop, platform::WindowId,
                                    const platform::WindowEvent& event) {
    update_patch_window(w_, event, loop);
}

void ReleaseWindowApp::device_event(platform::ActiveEventLoop& loop, const platform::MouseMotion& motion) {
    if (w_.client) w_.app->device_event(loop, motion);
}

void ReleaseWindowApp::about_to_wait(platform::ActiveEventLoop& loop) { release_window_about_to_wait(w_, loop); }

int run_release_window(LaunchOptions options, const std::filesystem::path& player_folder, StartPatchWorker start) {
    ui::FontSystem fonts = ui::load_ui_fonts(ui::find_system_fonts(player_folder, "segoeui"));
    auto loop = platform::EventLoop::create();
    if (!loop) panic("event loop");
    ReleaseWindow w(std::move(options), std::move(fonts), std::move(start),
                    [](const LaunchOptions& o) { return bootstrap_client(o); });
    start_patch_worker(w);
    {
        ReleaseWindowApp app(w);
        (*loop)->run(app);
    }
    // Only a window that never got its GPU context ends in failure; closing it
    // over an error the player saw is an ordinary end.
    const bool failed = w.error && !w.render && !w.client;
    release_window_graphics(w);
    stop_device_threads();
    return failed ? 1 : 0;
}

}  // namespace vanto::client

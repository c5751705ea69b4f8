#include "client/preview_runner.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <iostream>
#include <optional>
#include <thread>
#include <vector>

#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/frame.hpp"
#include "client/picture_file.hpp"
#include "client/stage_hud.hpp"
#include "hud/debug_line.hpp"
#include "game/auto_attack.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "land/maps_list.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_update.hpp"
#include "scene/world_scene.hpp"
#include "net/session.hpp"
#include "platform/files.hpp"
#include "platform/gpu_unseen.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/loop_fixtures.hpp"
#include "preview/preview_input.hpp"
#include "render/skinning_selftest.hpp"
#include "skin/mesh_draw.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/input.hpp"
#include "ui/control_tree.hpp"
#include "ui/textbox.hpp"

namespace vanto::client {

namespace {

namespace gpu = platform::gpu;
namespace ev = platform::event;

// The page texts the runner sets up itself.
constexpr std::string_view kChannelPage = "channel";
constexpr std::string_view kLoginPageText = "login";
constexpr std::string_view kModalPage = "modal";
// The message box of the page "modal": the text, its box kind and action.
constexpr std::string_view kModalText = "LOGINSTAGE_6";
constexpr std::uint32_t kModalKind = 3;
constexpr std::uint32_t kModalAction = 4;

// The window of the run: no display, so the window calls go nowhere.
class PreviewWindow final : public FrameWindow {
public:
    void set_ime_allowed(bool) override {}
    void set_ime_cursor_area(int, int, int, int) override {}
    bool is_fullscreen() const override { return false; }
    bool is_minimized() const override { return false; }
    Result<void> set_borderless_fullscreen(bool) override { return {}; }
    Result<void> set_cursor_grab(platform::CursorGrab) override { return {}; }
    void set_cursor_visible(bool) override {}
};

// The window system's key for a DirectInput scan code; none for a code no key gives.
std::optional<int> window_key_of(std::uint8_t code) {
    for (int sc = 0; sc < 512; ++sc)
        if (platform::map_key_code(sc) == code) return sc;
    return std::nullopt;
}

struct Runner {
    const LaunchOptions& options;
    const PreviewHooks& hooks;
    ClientState& client;
    ClientFrame& frame;
    platform::ActiveEventLoop loop;
    PreviewWindow window;
    std::array<double, 2> rest_cursor{-1.0, -1.0};
    bool cursor_away = false;

    // The draw items of the loop's extra character step, dropped each frame
    // (their storage kept).
    std::vector<skin::MeshDrawRecord> extra_items{};
    skin::MeshRecordStore extra_store{};

    lobby::OuterStage& stage() { return *client.outer.stage; }
    void send(const platform::WindowEvent& e) { frame.window_event(loop, e); }
    // One controller frame: the clock moves by the fixed frame time.
    void step() {
        client.shell->clock.advance(kPreviewFrameTime);
        send(ev::RedrawRequested{});
    }
    void sleep(std::chrono::milliseconds ms) const {
        if (hooks.sleep) hooks.sleep(ms);
        else std::this_thread::sleep_for(ms);
    }
    game::GameState* game() {
        if (!client.in_game()) return nullptr;
        GameScreen* screen = frame.controller().game();
        return screen ? screen->state() : nullptr;
    }
    bool game_standing() { return client.in_game() && !frame.controller().loading() && game() != nullptr; }

    // After each loop frame in the game stage the characters' controller runs
    // once more with the frame's camera and no move asked for, as the scene's
    // draw runs it; what it gives is dropped.
    void advance_character_controller() {
        if (!client.in_game()) return;
        GameScreen* screen = frame.controller().game();
        scene::GameWorldView* view = screen ? screen->world_view() : nullptr;
        if (!view || !view->characters) return;
        skin::recycle_mesh_records(extra_items, extra_store);
        view->characters->update_character_controller(frame.controller().world_scene().last_view_projection(),
                                                      render::gpu_skinning_enabled(), {extra_items, extra_store});
        skin::recycle_mesh_records(extra_items, extra_store);
    }

    bool server_rows() {
        return !ui::text_box_of(stage().tree, stage().server.list).paragraphs.empty();
    }
    void dispatch_page(std::string_view page) {
        if (page == kChannelPage) {
            if (!server_rows()) return;
            stage().server.selected_group = 0;
            lobby::fill_server_list_page(stage());
        } else if (page == kLoginPageText || page == kModalPage) {
            if (server_rows()) {
                stage().server.selected_group = 0;
                lobby::fill_server_list_page(stage());
                stage().server.selected_channel = 0;
                lobby::show_login_page(stage());
            }
            if (page == kModalPage)
                lobby::show_outer_message_box(stage(), lobby::word_text(stage(), kModalText, 0), kModalKind, kModalAction);
        }
    }

    // The scripted events of loop frame `i` as the window gives them: a
    // press on the event's frame, the release on the next, the cursor back
    // at rest on the frames without an event.
    void play_events(const std::vector<preview::ScriptedEvent>& events, std::uint64_t i) {
        bool moved = false;
        for (const auto& e : events) {
            if (e.frame != i) continue;
            send(ev::CursorMoved{double(e.x), double(e.y)});
            moved = true;
            switch (e.kind) {
            case 'k':
                if (auto key = window_key_of(e.key)) send(ev::KeyboardInput{*key, platform::ElementState::pressed, false});
                break;
            case 'r': send(ev::MouseInput{platform::MouseButton::right, platform::ElementState::pressed}); break;
            case 't': send(ev::Touch{platform::TouchPhase::started, double(e.x), double(e.y), 1}); break;
            default: send(ev::MouseInput{platform::MouseButton::left, platform::ElementState::pressed}); break;
            }
        }
        for (const auto& e : events) {
            if (e.frame + 1 != i || e.frame == UINT64_MAX) continue;
            send(ev::CursorMoved{double(e.x), double(e.y)});
            moved = true;
            switch (e.kind) {
            case 'k':
                if (auto key = window_key_of(e.key)) send(ev::KeyboardInput{*key, platform::ElementState::released, false});
                break;
            case 'r': send(ev::MouseInput{platform::MouseButton::right, platform::ElementState::released}); break;
            case 't': send(ev::Touch{platform::TouchPhase::ended, double(e.x), double(e.y), 1}); break;
            default: send(ev::MouseInput{platform::MouseButton::left, platform::ElementState::released}); break;
            }
        }
        if (!moved && cursor_away) send(ev::CursorMoved{rest_cursor[0], rest_cursor[1]});
        cursor_away = moved;
    }

    void print_summary(game::GameState& s) {
        // The skills: the layout, the skill window and the bar's first ten slots.
        const skill::SkillFeature* skills = skill::skill_feature(s);
        const auto* bar_windows = s.services.find<skill::SkillBarWindows>();
        std::vector<std::string> quick;
        for (std::size_t i = 0; i < 10; ++i) quick.push_back(fmt::format("{:#x}", s.player_state.skill_bar[i]));
        const std::uint32_t run = s.player_state.selected_skill;
        std::cout << fmt::format(
            "skills: mode {} tab {} run {} quick[0..10] [{}] held {} window {} settings {}\n",
            s.settings.touch_layout ? "Mobile" : "Normal", skills ? skills->state().ui.skill_tab : 0,
            run == game::kEmptySkillSlot ? std::string("none") : fmt::format("{:#x}", run), fmt::join(quick, ", "),
            s.player_state.active_slot ? fmt::format("{}", *s.player_state.active_slot) : std::string("none"),
            skills && skills->state().ui.skill_window_open != 0, bar_windows && bar_windows->settings_open());
        const auto* window = s.services.find<inven::InventoryWindow>();
        std::vector<std::string> bag, worn;
        // An item's grade follows it as "+<grade>" when it has one.
        const auto graded = [](const net::ItemRecord& item) {
            const unsigned grade = std::max(item.attack_grade, item.defense_grade);
            return grade == 0 ? std::string() : fmt::format("+{}", grade);
        };
        for (const net::ItemRecord& item : s.inventory.bag)
            bag.push_back(fmt::format("{}/{}@{},{}x{}{}", item.item_id & 0xFFFF, item.item_id >> 16, item.cell_x,
                                      item.cell_y, item.count, graded(item)));
        for (const net::ItemRecord& item : s.inventory.equip_slots)
            if (!item.empty())
                worn.push_back(fmt::format("{}/{}{}", item.item_id & 0xFFFF, item.item_id >> 16, graded(item)));
        std::string selected = "none";
        if (window && window->ui.selection_kind == 0)
            selected = fmt::format("cell {},{}{}", window->ui.selected_x, window->ui.selected_y,
                                   window->ui.held_state == inven::kMoveMode ? " held" : "");
        std::cout << fmt::format("inventory: {} items [{}] | worn [{}] | ground {} | sel {}\n", bag.size(),
                                 fmt::join(bag, ", "), fmt::join(worn, ", "), s.inventory.ground_items.size(), selected);
        std::vector<std::string> notices;
        for (const game::NoticeEntry& n : s.player_state.notices.on_screen) notices.push_back(fmt::format("{:?}", n.text));
        std::cout << fmt::format("notices: [{}]\n", fmt::join(notices, ", "));
        std::vector<std::string> damage;
        for (const game::DamageNumber& d : s.damage_numbers.entries)
            damage.push_back(fmt::format("{} {:.2f}s", d.amount, d.age));
        std::cout << fmt::format("effects: {} | damage: [{}]\n", s.effects.instances.size(), fmt::join(damage, ", "));
        const math::Vec3 p = s.own_actor.position;
        std::cout << fmt::format("player at ({:.2f}, {:.2f}, {:.2f}) moving {}\n", p.x, p.y, p.z,
                                 s.move_target.active != 0 || s.key_move.active != 0);
        // The attack: its state, where its target stands, the reach and the target's body.
        const game::FieldPlayer* target = nullptr;
        if (s.attack_target.id != 0) {
            const auto& actors = s.attack_target.kind == game::kKindPlayer ? s.player_map : s.creature_map;
            if (const auto it = actors.find(s.attack_target.id); it != actors.end()) target = &it->second;
        }
        const auto* casts = s.services.find<game::SkillCasts>();
        const std::string at = target ? fmt::format("({:.2f}, {:.2f}, {:.2f})", target->position.x, target->position.y,
                                                    target->position.z)
                                      : std::string("none");
        std::cout << fmt::format("attack: {} target at {} range {:.1f} body {}\n", s.attack_target.state, at,
                                 casts ? static_cast<float>(casts->base_range(s)) : 0.0f,
                                 target ? target->body_radius : 0);
        // The monsters and NPCs near the character (the reach the game's own
        // nearby search uses), not the summons; then the own experience.
        std::vector<std::string> crows;
        for (const auto& [id, actor] : s.creature_map) {
            if (actor.actor_kind != game::kKindMonster && actor.actor_kind != game::kKindNpc) continue;
            if (math::length(actor.position - p) > game::kNearbyTargetRange) continue;
            crows.push_back(fmt::format("{} {}/{} at ({:.2f}, {:.2f}, {:.2f}) hp {}", id, actor.class_id & 0xFFFF,
                                        actor.class_id >> 16, actor.position.x, actor.position.y, actor.position.z,
                                        actor.points));
        }
        std::sort(crows.begin(), crows.end());
        std::cout << fmt::format("crows: {} [{}] exp {}\n", crows.size(), fmt::join(crows, "; "), s.exp);
    }

    void dump_pages() {
        const lobby::OuterStage& st = stage();
        const auto dump = [&](const std::vector<lobby::OuterPage>& pages) {
            for (const lobby::OuterPage& page : pages)
                if (lobby::outer_page_visible(st, page.id)) ui::dump_control_tree(st.tree, page.root, 0);
        };
        dump(st.open_pages);
        dump(st.backdrop_pages);
        dump(st.overlay_pages);
    }
};

}  // namespace

Result<void> run_preview(const LaunchOptions& options, const std::filesystem::path& path, const PreviewHooks& hooks) {
    // An extension no encoder serves is said before the long run.
    auto format = picture_format_of(path);
    if (!format) return fail(format.error());
    auto boot = bootstrap_client(options);
    if (!boot) return fail(boot.error());
    // The stages of the road are logged for the start-up benchmark, which
    // stamps these lines as they arrive.
    log::debug(log::kRootTarget, "screenshot: client bootstrapped, making the device");
    auto device = hooks.device ? hooks.device() : gpu::create_headless_device();
    if (!device) return fail(device.error().context("headless GPU device"));
    log::info(log::kRootTarget, "adapter: {}", device->adapter_info().name);
    const gpu::Device counted = *device;  // the same device, for its object bytes at the end
    const std::uint32_t w = boot->screen_size[0], h = boot->screen_size[1];
    // A picture larger than the device can draw in one texture cannot be made.
    const std::uint32_t limit = device->limits().max_texture_dimension_2d;
    if (w > limit || h > limit)
        return fail(fmt::format("a picture of {}x{} pixels is above the device's texture size limit of {}", w, h, limit));
    if (auto r = check_picture_size(*format, w, h); !r) return fail(r.error());

    // The client's own windowed road would queue the offline join: the page
    // "game" of the run makes its own.
    LaunchOptions client_options = options;
    client_options.page = "server";
    ClientState client = new_client(std::move(*boot), client_options);
    client.shell->clock.set(platform::SteadyClock::now());
    client.pacing.last_frame_at = client.shell->clock.now();
    ClientFrame frame(client);
    Runner run{options, hooks, client, frame, {}, {}};
    frame.use_window(&run.window);
    frame.resumed_headless(std::move(*device), w, h);
    log::debug(log::kRootTarget, "screenshot: renderers made");
    if (options.mouse) run.rest_cursor = {double(options.mouse->first), double(options.mouse->second)};
    run.send(ev::CursorMoved{run.rest_cursor[0], run.rest_cursor[1]});

    Result<void> outcome = [&]() -> Result<void> {
        // Only the picture at the end is looked at: the frames before it run
        // whole (the screens, the scene's loads, the uploads) but draw nothing.
        std::optional<gpu::UnseenDraws> unseen(std::in_place, counted);
        for (int i = 0; i < kPreviewWarmUpFrames; ++i) run.step();
        run.dispatch_page(options.page);

        const land::MapList maps = land::load_maps_list(client.root(), client.shell->keys);
        preview::PreviewContext ctx{client.shell->net, run.stage(), [&] { return run.game(); },
                                    [&] { return run.game_standing(); }};
        ctx.screen = {w, h};
        ctx.scale = client.ui_scale;
        ctx.page = options.page;
        ctx.maps = &maps;
        ctx.frame = [&](const ui::FrameInput&) { run.step(); };
        ctx.sleep = hooks.sleep;
        ctx.status_line = [](const game::GameState& s) { return hud::format_debug_hud_line(own_debug_status(s)); };
        ctx.touch_keyboard = [&](std::optional<float> fraction) {
            client.touch = true;
            frame.controller().set_keyboard_report(fraction);
            // The pre-game screens ask for the keyboard over their focused box.
            if (fraction) client.touch_keyboard_request = true;
        };
        if (auto r = preview::run_fixtures(ctx); !r) return r;

        const std::uint64_t frames = preview::preview_frame_count(preview::preview_variable(preview::kFramesVariable));
        const bool connected = net::agent_open(client.shell->net) || client.shell->net.demo;
        preview::install_loop_fixtures(ctx, connected);
        // The last frame's interface list with what the fixtures draw over it.
        ui::UiDrawList held;
        for (std::uint64_t i = 0; i < frames; ++i) {
            if (connected) run.sleep(kPreviewConnectedSleep);
            for (const auto& hook : ctx.per_frame) hook(i);
            run.play_events(ctx.events, i);
            run.step();
            if (!ctx.overlays.empty()) {
                held = frame.screens().last_list();
                if (ui::FontCell* fonts = frame.fonts())
                    for (const auto& overlay : ctx.overlays) overlay(held, *fonts, i);
            }
            run.advance_character_controller();
        }
        unseen.reset();
        if (game::GameState* s = run.game()) run.print_summary(*s);
        if (preview::preview_variable(preview::kDumpVariable)) run.dump_pages();
        if (hooks.inspect) hooks.inspect(client, frame);

        ui::UiDrawList list;
        if (frames != 0) list = ctx.overlays.empty() ? frame.screens().last_list() : std::move(held);
        if (hooks.finished)
            if (game::GameState* s = run.game()) hooks.finished(*s, list);
        auto pixels = capture_frame_picture({client, frame, run.loop}, list);
        if (!pixels) return fail(pixels.error());
        log::debug(log::kRootTarget, "screenshot: page drawn and read back, {}x{} pixels", w, h);
        const gpu::GpuObjectBytes bytes_made = counted.object_bytes();
        log::debug(log::kRootTarget, "screenshot: GPU objects {} bytes at the peak, {} live, {} textures and {} buffers made",
                   bytes_made.peak, bytes_made.live, bytes_made.textures, bytes_made.buffers);
        auto bytes = encode_picture(*format, *pixels, w, h);
        if (!bytes) return fail(bytes.error());
        auto written = platform::write_file_atomic(path, *bytes);
        if (!written) return fail(written.error());
        log::info(log::kRootTarget, "saved {}", path.string());
        return {};
    }();
    release_graphics(client);
    return outcome;
}

}  // namespace vanto::client

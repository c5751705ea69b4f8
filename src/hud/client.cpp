#include "hud/client.hpp"

#include <cmath>
#include <iterator>
#include <limits>
#include <utility>

#include "net/wire.hpp"
#include "platform/log.hpp"

namespace vanto::hud {

namespace frame_detail {

void clear_keys_and_buttons(ui::FrameInput& in) {
    in.keys.fill(0);
    in.motion = {0.0f, 0.0f};
    in.left = in.middle = in.right = 0;
    in.wheel = 0;
    for (ui::TouchSlot& t : in.touches) t.active = false;
}

// The point in the frame after which each exclusive path is tested: the path
// of a window is taken right after that window's handling.
struct Checkpoint {
    InFrameSlot after;
    std::size_t first, last;  // the paths tested there, inclusive
};
constexpr std::size_t path(ExclusivePath p) { return static_cast<std::size_t>(p); }
constexpr std::array<Checkpoint, 6> kCheckpoints{{
    {InFrameSlot::competition, path(ExclusivePath::battlefield), path(ExclusivePath::battlefield)},
    {InFrameSlot::personal_store, path(ExclusivePath::personal_store), path(ExclusivePath::personal_store)},
    {InFrameSlot::gm_window, path(ExclusivePath::gm_window), path(ExclusivePath::gm_window)},
    {InFrameSlot::party_finder, path(ExclusivePath::party_finder), path(ExclusivePath::party_finder)},
    {InFrameSlot::ranking, path(ExclusivePath::codex_pandora_ranking), path(ExclusivePath::codex_pandora_ranking)},
    {InFrameSlot::quest, path(ExclusivePath::quest_journal), path(ExclusivePath::quest_journal)},
}};

}  // namespace frame_detail

ui::FrameInput idle_input(const ui::FrameInput& from, bool keep_cursor) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.left = in.middle = in.right = ui::kButtonUp;
    in.frame_time = from.frame_time;
    in.cursor = keep_cursor ? from.cursor : std::array<std::int32_t, 2>{-1, -1};
    return in;
}

ui::FrameInput cleared_input(const ui::FrameInput& from) {
    ui::FrameInput in = from;
    frame_detail::clear_keys_and_buttons(in);
    return in;
}

ui::FrameInput keys_only_input(const ui::FrameInput& from) {
    ui::FrameInput in = from;
    in.motion = {0.0f, 0.0f};
    in.left = in.middle = in.right = 0;
    in.wheel = 0;
    for (ui::TouchSlot& t : in.touches) t.active = false;
    return in;
}

ui::FrameInput select_active_pointer(const ui::FrameInput& input) {
    ui::FrameInput out = input;
    const ui::TouchSlot* chosen = nullptr;
    for (const ui::TouchSlot& t : input.touches)
        if (t.active && (t.state & (ui::kTouchPressed | ui::kTouchReleased)) != 0) {
            chosen = &t;
            break;
        }
    if (!chosen)
        for (const ui::TouchSlot& t : input.touches)
            if (t.active) {
                chosen = &t;
                break;
            }
    if (!chosen) return out;
    out.cursor = {chosen->x, chosen->y};
    out.left = chosen->state;
    out.middle = 0;
    out.right = 0;
    return out;
}

GameFrame::GameFrame() = default;

void GameFrame::lose_connection(const FrameContext& context, FrameResult& result) {
    log::warn(log::kRootTarget, "game server connection closed");
    connection_lost_.fire();
    context.world.push_notice(kConnectionLostNotice, true);
    if (context.overlay_mode == kOverlayGame && !context.offline) {
        // The lobby's disconnect pages open their box; the frame asks for one.
        context.overlay_mode = kOverlayLobby;
        result.disconnect_box = true;
    }
}

bool GameFrame::drain(const FrameContext& context, FrameResult& result) {
    net::NetSession& session = context.session;
    taken_.clear();
    taken_.swap(session.events);
    session.queued_game_events = 0;
    session.game_overflow_reported = false;
    for (auto it = taken_.begin(); it != taken_.end(); ++it) {
        net::Event& e = *it;
        if (e.holds<net::Disconnected>()) {
            lose_connection(context, result);
        } else if (e.scope() == net::EventScope::lobby) {
            // The lobby pages' answers mean nothing in the game stage.
        } else if (e.scope() == net::EventScope::game) {
            context.world.dispatch(std::move(e));
        } else {
            log::debug(kFrameLog, "event of no game kind dropped in the game stage");
        }
        if (!context.world.map_move_pending()) continue;
        // The map change runs before anything else: the events not yet
        // handled wait behind those queued meanwhile.
        session.events.insert(session.events.end(), std::make_move_iterator(std::next(it)),
                              std::make_move_iterator(taken_.end()));
        taken_.clear();
        return false;
    }
    taken_.clear();
    return true;
}

void GameFrame::count_frame(float frame_time) {
    FrameCounters& c = counters_;
    c.frames += 1;
    c.elapsed += frame_time;
    c.hour_clock = std::fmod(c.hour_clock + frame_time, kHourClockPeriod);
    if (c.elapsed < 1.0f) return;
    const double fps = std::round(static_cast<double>(c.frames) / static_cast<double>(c.elapsed));
    c.frames_per_second = fps >= static_cast<double>(std::numeric_limits<std::uint32_t>::max())
                              ? std::numeric_limits<std::uint32_t>::max()
                              : static_cast<std::uint32_t>(fps);
    c.frames = 0;
    c.elapsed = 0;
}

void GameFrame::run_probe(const FrameContext& context) {
    if (!net::field_open(context.session)) {
        probe_.answer.reset();
        probe_.last_sent.reset();
        probe_.next_due.reset();
        return;
    }
    const auto now = context.clock.now();
    if (probe_.next_due && now < *probe_.next_due) return;
    probe_.answer.reset();
    probe_.last_sent = now;
    probe_.next_due = now + kFieldProbeInterval;
    const net::MessageBuilder probe(kFieldProbeType, net::kHeaderSize);
    net::send_field(context.session, probe.view());
    ++probe_.sent;
}

bool GameFrame::try_exclusive(const FrameContext& context, FramePass& pass, std::size_t first, std::size_t last,
                              ui::UiDrawList& out, FrameResult& result) {
    for (std::size_t i = first; i <= last; ++i) {
        const ExclusiveWindow& w = exclusive_[i];
        if (!w.guard || !w.guard(pass)) continue;
        context.world.world_update(idle_input(pass.main, true), context.width, context.height, true);
        out.clear();
        if (w.draw) w.draw(pass, out);
        result.end = FrameEnd::exclusive;
        result.path = static_cast<ExclusivePath>(i);
        return true;
    }
    return false;
}

FrameResult GameFrame::update_game_frame(const FrameContext& context, const ui::FrameInput& input,
                                         ui::UiDrawList& out) {
    FrameResult result;
    out.clear();
    FrameWorld& world = context.world;
    // 1, 2. Poll and drain.
    net::poll_network(context.session);
    if (!drain(context, result)) {
        result.end = FrameEnd::map_move;
        return result;
    }
    // 3. Map loading: the world goes on, the screen shows no interface.
    if (context.map_loading) {
        world.world_update(idle_input(input, false), context.width, context.height, true);
        result.end = FrameEnd::map_loading;
        return result;
    }
    // 4. The pending one-shot report.
    world.send_pending_report();
    // 5. Simple characters.
    const bool simple = context.character_simple_option || context.force_simple_characters;
    if (simple != world.simple_characters()) world.apply_simple_characters(simple);
    // 6. Counters.
    FramePass pass;
    pass.main = input;
    pass.touch_layout = context.touch_layout;
    pass.width = context.width;
    pass.height = context.height;
    pass.now = context.clock.now();
    count_frame(input.frame_time);
    // 7. Field probe.
    run_probe(context);
    // 8. Death.
    if (death_ && death_(pass)) {
        if (try_exclusive(context, pass, 0, 0, out, result)) return result;
        // Without a registered death path the world still runs once.
        world.world_update(idle_input(pass.main, true), context.width, context.height, true);
        result.end = FrameEnd::exclusive;
        result.path = ExclusivePath::death;
        return result;
    }
    // 9. Touch routing.
    if (touch_routing_) touch_routing_(pass);
    // 10. Input gate.
    bool blocks = false;
    for (const FrameStep* s : steps_) blocks = blocks || (s && s->blocks_world());
    if (!blocks) {
        blocks = ui::is_world_input_blocked(gate_, static_cast<float>(pass.main.cursor[0]),
                                            static_cast<float>(pass.main.cursor[1]), context.width, context.height);
        if (!blocks && context.touch_layout) blocks = ui::is_ui_capturing_input(gate_, context.width, context.height);
    }
    pass.window_blocks_world = blocks;
    // 11. HUD layout editing holds the input for the skill bar step.
    if (context.hud_layout_editing) {
        pass.held = pass.main;
        pass.main = cleared_input(pass.main);
    }
    // 12 to 16. In-frame steps, each window's path tested after its handling.
    std::size_t next_checkpoint = 0;
    for (std::size_t i = 0; i < kInFrameSlots; ++i) {
        if (steps_[i]) steps_[i]->run(pass);
        if (next_checkpoint < frame_detail::kCheckpoints.size() &&
            static_cast<std::size_t>(frame_detail::kCheckpoints[next_checkpoint].after) == i) {
            const auto& cp = frame_detail::kCheckpoints[next_checkpoint++];
            if (try_exclusive(context, pass, cp.first, cp.last, out, result)) return result;
        }
    }
    // 17. The window input pass on the key-bound input.
    if (bind_) pass.main = bind_(pass.main);
    for (FrameStep* s : input_pass_) s->run(pass);
    if (try_exclusive(context, pass, frame_detail::path(ExclusivePath::club_dialogs),
                      frame_detail::path(ExclusivePath::world_map), out, result))
        return result;
    // 20. The log-out exit: the frame ends before the world update.
    if (pass.logout_request == kNoLogoutRequest) pass.logout_request = std::exchange(logout_request, kNoLogoutRequest);
    if (pass.logout_request != kNoLogoutRequest) {
        result.end = FrameEnd::logout;
        result.logout_request = pass.logout_request;
        return result;
    }
    if (skill_bar_ && skill_bar_(pass.held ? *pass.held : pass.main, pass)) pass.interface_has_input = true;
    // 18. The world update, once.
    world.world_update(pass.main, context.width, context.height, pass.interface_has_input);
    // 19. The draw pass.
    for (const DrawRow& row : draw_rows_) row(pass, out);
    return result;
}

}  // namespace vanto::hud

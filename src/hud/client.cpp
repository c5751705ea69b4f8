#include "hud/client.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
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

namespace {
using F = InputForm;
using Hd = InputHide;
using S = InputStep;
}  // namespace

const std::array<InputStepRow, kInputSteps> kInputPass{{
    {S::club_key, F::key_bound, Hd::none, false},
    {S::club_window, F::main, Hd::exclusive, false},
    {S::reward_box, F::main, Hd::exclusive, false},
    {S::auto_panels, F::main, Hd::idle_keep_cursor, false},
    {S::move_to_friend, F::main, Hd::idle_no_cursor, false},
    {S::request_box, F::main, Hd::idle_no_cursor, false},
    {S::friend_action, F::main, Hd::idle_no_cursor, false},
    {S::chat_macro_window, F::main, Hd::idle_no_cursor, false},
    {S::chat, F::chat_panel, Hd::idle_no_cursor, true},
    {S::product, F::main, Hd::exclusive, false},
    {S::split_stack, F::main, Hd::exclusive, false},
    {S::battle_pass, F::main, Hd::exclusive, false},
    {S::workshop, F::main, Hd::exclusive, false},
    {S::locker, F::main, Hd::exclusive, false},
    {S::item_preview, F::main, Hd::idle_no_cursor, false},
    {S::item_mall, F::main, Hd::exclusive, false},
    {S::inspect, F::main, Hd::idle_no_cursor, false},
    {S::party_info, F::key_bound, Hd::idle_no_cursor, false},
    {S::world_map, F::map_panel, Hd::exclusive, true},
    {S::buff_hud, F::main_or_keys, Hd::cleared, false},
    {S::workshop_send, F::main, Hd::none, false},
    {S::auto_potion, F::main_or_keys, Hd::cleared, false},
    {S::auto_hunt, F::main, Hd::cleared_keys_buttons, false},
    {S::workshop_update, F::main, Hd::result, false},
    {S::game_menu, F::main_or_keys, Hd::result, true},
    {S::logout_check, F::none, Hd::none, false},
    {S::voice, F::main_or_keys, Hd::result, false},
    {S::quick_chat, F::main, Hd::result, false},
    {S::destiny_box, F::main_or_keys, Hd::result, true},
    {S::hide, F::none, Hd::cleared_keys_buttons, false},
    {S::key_bindings, F::main, Hd::result, true},
    {S::working_copy, F::none, Hd::none, false},
    {S::pet, F::working_or_keys, Hd::result, false},
    {S::trade_and_service, F::working, Hd::result, false},
    {S::pk_and_npc_shop, F::working, Hd::result, false},
    {S::group_hide, F::none, Hd::cleared_keys_buttons, true},
    {S::chat_macro_keys, F::working, Hd::none, false},
    {S::display_hotkeys, F::working, Hd::none, false},
    {S::auto_hunt_keys, F::working_or_keys, Hd::result, false},
    {S::quick_slots, F::working, Hd::result, false},
    {S::world_blocked, F::none, Hd::result, false},
    {S::map_move_and_menu, F::working, Hd::result, false},
    {S::split_stack_late, F::working, Hd::result, false},
    {S::late_hide, F::none, Hd::none, true},
    {S::buff_tap, F::working, Hd::none, true},
    {S::skill_bar, F::none, Hd::none, true},
    {S::world_update, F::working, Hd::none, false},
}};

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
    net::take_events(session, taken_);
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
    // The probe is a bare header, the same bytes every time: built once, not per send.
    if (probe_message_.empty()) probe_message_ = net::MessageBuilder(kFieldProbeType, net::kHeaderSize).take();
    net::send_field(context.session, probe_message_);
    ++probe_.sent;
}

bool GameFrame::try_exclusive(const FrameContext& context, FramePass& pass, std::size_t first, std::size_t last,
                              ui::UiDrawList& out, FrameResult& result) {
    const ui::FrameInput idle = idle_input(pass.main, true);
    for (std::size_t i = first; i <= last; ++i)
        if (take_path(context, pass, static_cast<ExclusivePath>(i), idle, out, result)) return true;
    return false;
}

Companions path_companions(ExclusivePath path) {
    using P = ExclusivePath;
    switch (path) {
        case P::battlefield:
        case P::gm_window:
        case P::party_finder:
        case P::codex_pandora_ranking:
        case P::quest_journal: return Companions::plates_and_info;
        case P::personal_store:
        case P::club_dialogs: return Companions::plates_store_panel_and_info;
        default: return Companions::none;
    }
}

void GameFrame::draw_companions(ExclusivePath path, const FramePass& pass, ui::UiDrawList& out) const {
    const Companions c = path_companions(path);
    if (c == Companions::none) return;
    draw_piece(DrawSlot::name_plates, pass, out);
    if (c == Companions::plates_store_panel_and_info) draw_piece(DrawSlot::personal_store, pass, out);
    draw_piece(DrawSlot::basic_info, pass, out);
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
    // The in-frame steps' own modal tests read whether the keys are text.
    pass.text_entry_active = context.text_entry_active;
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
    // 17 to 47. The window input pass, the world update and the draw pass.
    if (input_pass(context, pass, out, result)) return result;
    draw_pass(context, pass, out);
    return result;
}

bool GameFrame::take_path(const FrameContext& context, FramePass& pass, ExclusivePath path, const ui::FrameInput& idle,
                          ui::UiDrawList& out, FrameResult& result) {
    const auto holds = [&pass](const ExclusiveWindow& e) { return e.guard && e.guard(pass); };
    const ExclusiveWindow& w = exclusive_[static_cast<std::size_t>(path)];
    const bool own = holds(w);
    // The windows of step 15 on their shared path: each open one is drawn,
    // over the path's companions.
    const bool steps = path == ExclusivePath::codex_pandora_ranking &&
                       std::any_of(step_windows_.begin(), step_windows_.end(), holds);
    if (!own && !steps) return false;
    context.world.world_update(idle, context.width, context.height, true);
    out.clear();
    if ((own && w.companions) || steps) draw_companions(path, pass, out);
    if (own && w.draw) w.draw(pass, out);
    if (steps)
        for (const ExclusiveWindow& e : step_windows_)
            if (holds(e) && e.draw) e.draw(pass, out);
    result.end = FrameEnd::exclusive;
    result.path = path;
    return true;
}

std::optional<DrawSlot> drawn_row(InputSlot slot) {
    switch (slot) {
        case InputSlot::move_to_friend: return DrawSlot::social;
        case InputSlot::request_box: return DrawSlot::request_box;
        case InputSlot::friend_action: return DrawSlot::friends;
        case InputSlot::chat_macro_window: return DrawSlot::chat_macro;
        case InputSlot::chat: return DrawSlot::chat_window;
        case InputSlot::inspect: return DrawSlot::inspect;
        case InputSlot::party_info: return DrawSlot::party_window;
        case InputSlot::voice: return DrawSlot::voice_panel;
        case InputSlot::quick_chat: return DrawSlot::quick_chat;
        default: return std::nullopt;
    }
}

bool GameFrame::pointer_covered(InputSlot slot, const FramePass& pass) const {
    if (covers_.empty()) return false;
    const std::optional<DrawSlot> own = drawn_row(slot);
    if (!own) return false;
    // The screen's pointer: a step may get its input moved into a panel's place.
    const auto [x, y] = pass.main.cursor;
    if (x < 0) return false;
    return std::ranges::any_of(covers_, [&](const Cover& c) { return c.row > *own && c.covers(pass, x, y); });
}

bool GameFrame::call(InputSlot slot, FramePass& pass, const ui::FrameInput& input) {
    InputHandler& h = handlers_[static_cast<std::size_t>(slot)];
    if (!h) return false;
    if (pointer_covered(slot, pass)) return h(pass, keys_only_input(input));
    return h(pass, input);
}

namespace frame_detail {

void clear_keys_buttons(ui::FrameInput& in) {
    in.keys.fill(0);
    in.motion = {0.0f, 0.0f};
    in.left = in.middle = in.right = 0;
    in.wheel = 0;
}

// The window flags the guards read, asked of the windows' gate entries.
struct Windows {
    bool settings, skill, controls, bag, character, menu, destiny, auto_hunt, auto_potion, world_map, npc_talk,
        npc_shop, trade, received, sent, pet, hud_edit, workshop;
    bool social() const { return trade || received || sent; }
};
Windows windows_of(const ui::InputGate& g, const FrameContext& c) {
    using E = ui::GateEntry;
    return Windows{g.is_open(E::settings),  g.is_open(E::skill),       g.is_open(E::key_binding),
                   g.is_open(E::bag),       g.is_open(E::character),   g.is_open(E::game_menu),
                   g.is_open(E::destiny_box), g.is_open(E::auto_hunt), g.is_open(E::auto_potion),
                   g.is_open(E::world_map), g.is_open(E::npc_talk),    g.is_open(E::npc_shop),
                   g.is_open(E::trade),     g.is_open(E::incoming_request), g.is_open(E::outgoing_request),
                   g.is_open(E::pet),       c.hud_layout_editing || g.is_open(E::hud_layout_editor),
                   g.is_open(E::workshop)};
}

// The chat keeps the focus only while nothing else on the screen could want the keys.
bool chat_yields_focus(const ui::InputGate& g, const FrameContext& c, const Windows& w) {
    using E = ui::GateEntry;
    constexpr E closed[] = {E::battle_pass, E::crafting,     E::own_dead,  E::friends,        E::chat_macro,
                            E::party,       E::inspect,      E::world_map, E::game_menu,      E::workshop,
                            E::pet,         E::destiny_box,  E::npc_talk,  E::npc_shop,       E::settings,
                            E::skill,       E::key_binding,  E::bag,       E::character,      E::auto_hunt,
                            E::mall_shop,   E::mall_bank,    E::locker,    E::personal_store};
    bool quiet = !c.outer_box_shown && c.overlay_mode == kOverlayGame && !w.social();
    for (E e : closed) quiet = quiet && !g.is_open(e);
    return !quiet || g.is_open(E::club_modal);
}

// A narrow upright screen with the bag open keeps the character view's keys
// unless the view is kept.
bool narrow_upright_with_bag(const FrameContext& c, const Windows& w) {
    return c.width < 760 && c.height > c.width && w.bag && !c.character_view_kept;
}

}  // namespace frame_detail

bool GameFrame::input_pass(const FrameContext& context, FramePass& pass, ui::UiDrawList& out, FrameResult& result) {
    using namespace frame_detail;
    const Windows w = windows_of(gate_, context);
    const auto bound = [&](const ui::FrameInput& in) { return bind_ ? bind_(in) : in; };
    const auto panel = [&](std::uint32_t element, const ui::FrameInput& in) {
        return panel_input_ ? panel_input_(element, in) : in;
    };
    const auto open = [&](ExclusivePath p) {
        const ExclusiveWindow& x = exclusive_[static_cast<std::size_t>(p)];
        return x.guard && x.guard(pass);
    };
    pass.text_entry_active = context.text_entry_active;
    pass.social_dialog = w.social();
    pass.another_window_open = w.menu || w.workshop || w.social() || w.destiny || w.npc_talk || w.npc_shop ||
                               w.settings || w.skill || w.controls || w.bag || w.character;
    pass.modal_up = context.text_entry_active || w.npc_shop || w.npc_talk || w.social();
    pass.chat_yields_focus = chat_yields_focus(gate_, context, w);
    const bool pointer_free = !pass.window_blocks_world;
    const bool panels_quiet = !w.settings && !w.skill && !w.hud_edit;
    bool has_input = false;
    bool W = false, M = false, V = false, Q = false, D = false, K = false, P = false, T = false, N = false,
         Sh = false, G = false, L = false, U = false, A = false, X = false, late_taken = false;
    ui::FrameInput late;
    const auto keys_only_if = [&](bool keys_only, const ui::FrameInput& in) {
        return keys_only ? keys_only_input(in) : in;
    };
    // An exclusive test of steps 10 to 16: the handling decided; the window
    // that stays open takes the screen, else the pass goes on without the input.
    const auto exclusive_test = [&](bool test, ExclusivePath p) {
        if (!test) return false;
        const ui::FrameInput idle = idle_input(pass.main, false);
        if (take_path(context, pass, p, idle, out, result)) return true;
        pass.main = idle;
        return false;
    };
    for (const InputStepRow& row : kInputPass) {
        switch (row.step) {
            case S::club_key: {
                if (context.text_entry_active || w.npc_talk || w.trade || w.received) break;
                const ui::FrameInput in = bound(pass.main);
                if (!w.sent && ui::key_pressed(in, kClubKey)) club_window_request = 1;
                break;
            }
            case S::club_window: {
                if (!call(InputSlot::club_window, pass, pass.main)) break;
                const ui::FrameInput idle = idle_input(pass.main, true);
                if (take_path(context, pass, ExclusivePath::club_dialogs, idle, out, result)) return true;
                pass.main = idle;
                break;
            }
            case S::reward_box: {
                if (!open(ExclusivePath::reward_box)) break;
                call(InputSlot::reward_box, pass, pass.main);
                pass.main = idle_input(pass.main, false);
                if (take_path(context, pass, ExclusivePath::reward_box, pass.main, out, result)) return true;
                break;
            }
            case S::auto_panels: {
                if (!panels_quiet) break;
                bool took = w.auto_hunt && call(InputSlot::auto_hunt_buttons, pass, pass.main);
                if (!took && w.auto_potion) took = call(InputSlot::auto_potion_panel, pass, pass.main);
                if (took) pass.main = idle_input(pass.main, true);
                break;
            }
            case S::move_to_friend:
            case S::request_box:
            case S::friend_action:
            case S::chat_macro_window:
            case S::item_preview:
            case S::inspect: {
                constexpr auto slot_of = [](S step) {
                    switch (step) {
                        case S::move_to_friend: return InputSlot::move_to_friend;
                        case S::request_box: return InputSlot::request_box;
                        case S::friend_action: return InputSlot::friend_action;
                        case S::chat_macro_window: return InputSlot::chat_macro_window;
                        case S::item_preview: return InputSlot::item_preview;
                        default: return InputSlot::inspect;
                    }
                };
                if (call(slot_of(row.step), pass, pass.main)) pass.main = idle_input(pass.main, false);
                break;
            }
            case S::chat:
                if (call(InputSlot::chat, pass, panel(kChatPanel, pass.main))) {
                    pass.main = idle_input(pass.main, false);
                    has_input = true;
                }
                break;
            case S::product:
                if (exclusive_test(call(InputSlot::product, pass, pass.main), ExclusivePath::product)) return true;
                break;
            case S::split_stack:
                if (!open(ExclusivePath::inventory)) break;
                call(InputSlot::split_stack, pass, pass.main);
                if (exclusive_test(true, ExclusivePath::inventory)) return true;
                break;
            case S::battle_pass:
                if (!open(ExclusivePath::battle_pass)) break;
                call(InputSlot::battle_pass, pass, pass.main);
                if (exclusive_test(true, ExclusivePath::battle_pass)) return true;
                break;
            case S::workshop:
                if (!open(ExclusivePath::workshop)) break;
                call(InputSlot::workshop_request, pass, pass.main);
                call(InputSlot::workshop, pass, pass.main);
                if (exclusive_test(true, ExclusivePath::workshop)) return true;
                break;
            case S::locker:
                if (exclusive_test(call(InputSlot::locker, pass, pass.main), ExclusivePath::locker)) return true;
                break;
            case S::item_mall:
                if (exclusive_test(call(InputSlot::item_mall, pass, pass.main), ExclusivePath::item_mall)) return true;
                break;
            case S::party_info:
                if (call(InputSlot::party_info, pass, bound(pass.main))) pass.main = idle_input(pass.main, false);
                break;
            case S::world_map: {
                const bool full_before = open(ExclusivePath::world_map);
                const bool took = call(InputSlot::world_map, pass, panel(kMiniMapPanel, bound(pass.main)));
                if (took) has_input = true;
                if (take_path(context, pass, ExclusivePath::world_map, idle_input(pass.main, false), out, result))
                    return true;
                if (took) {
                    pass.main.left = pass.main.middle = pass.main.right = 0;
                    pass.main.wheel = 0;
                    if (full_before) pass.main.keys.fill(0);
                }
                break;
            }
            case S::buff_hud:
                if (w.menu || !panels_quiet) break;
                if (call(InputSlot::buff_hud, pass, keys_only_if(pass.window_blocks_world, pass.main)))
                    pass.main = cleared_input(pass.main);
                break;
            case S::workshop_send: call(InputSlot::workshop_request, pass, pass.main); break;
            case S::auto_potion:
                if (!panels_quiet || w.menu) break;
                if (call(InputSlot::auto_potion_panel, pass, keys_only_if(!(w.auto_potion || pointer_free), pass.main)))
                    pass.main = cleared_input(pass.main);
                break;
            case S::auto_hunt:
                if (!w.auto_hunt || !panels_quiet) break;
                if (call(InputSlot::auto_hunt_buttons, pass, pass.main)) clear_keys_buttons(pass.main);
                break;
            case S::workshop_update: W = call(InputSlot::workshop, pass, pass.main); break;
            case S::game_menu:
                if (W || w.social() || (w.character && !w.menu)) break;
                M = call(InputSlot::game_menu, pass, keys_only_if(!(w.menu || pointer_free), pass.main));
                has_input = has_input || M;
                break;
            case S::logout_check:
                // Read once and written back at once: each request acts once.
                if (pass.logout_request == kNoLogoutRequest)
                    pass.logout_request = std::exchange(logout_request, kNoLogoutRequest);
                logout_request = kNoLogoutRequest;
                if (pass.logout_request != kNoLogoutRequest) {
                    result.end = FrameEnd::logout;
                    result.logout_request = pass.logout_request;
                    return true;
                }
                break;
            case S::voice:
                if (W || M) break;
                V = call(InputSlot::voice, pass, keys_only_if(pass.window_blocks_world, pass.main));
                break;
            case S::quick_chat:
                if (V || W || M || pass.window_blocks_world) break;
                Q = call(InputSlot::quick_chat, pass, pass.main);
                break;
            case S::destiny_box:
                if (V || W || M || Q) break;
                D = call(InputSlot::destiny_box, pass, keys_only_if(!(w.destiny || pointer_free), pass.main));
                has_input = has_input || D;
                break;
            case S::hide:
                if (V || W || M || Q || D) clear_keys_buttons(pass.main);
                break;
            case S::key_bindings:
                if (M || w.npc_shop || w.social() || w.npc_talk) break;
                K = call(InputSlot::key_bindings, pass, pass.main);
                has_input = has_input || K;
                break;
            case S::working_copy: pass.working = context.text_entry_active ? pass.main : bound(pass.main); break;
            case S::pet:
                if (K || M || D || w.social() || w.npc_talk || w.npc_shop || w.settings || w.skill) break;
                P = call(InputSlot::pet, pass, keys_only_if(!(w.pet || pointer_free), pass.working));
                break;
            case S::trade_and_service:
                if (P) break;
                T = call(InputSlot::trade, pass, pass.working);
                if (!T) N = call(InputSlot::npc_service, pass, pass.working);
                break;
            case S::pk_and_npc_shop: {
                if (context.touch_layout) {
                    pass.pk_hold = 0;
                    if (W || T || N || P) break;
                } else if (W) {
                    pass.pk_hold = 0;
                    break;
                } else {
                    const bool R = P || T || N || K || D || w.settings || w.skill || w.npc_shop || w.character;
                    const std::uint8_t z = pass.working.keys[kPkHoldKey];
                    pass.pk_hold =
                        (z & (ui::kKeyPressed | ui::kKeyHeld | ui::kButtonMoved)) != 0 && !R && !w.bag ? 1 : 0;
                    if (T || N || P) break;
                }
                Sh = call(InputSlot::npc_shop, pass, pass.working);
                break;
            }
            case S::group_hide:
                if (W || P || T || N || Sh) {
                    clear_keys_buttons(pass.working);
                    G = true;
                    has_input = true;
                } else if (K) {
                    clear_keys_buttons(pass.working);
                }
                break;
            case S::chat_macro_keys: call(InputSlot::chat_macro_keys, pass, pass.working); break;
            case S::display_hotkeys:
                if (!context.shared_entry_active) call(InputSlot::display_hotkeys, pass, pass.working);
                break;
            case S::auto_hunt_keys:
                if (K || w.settings || w.skill || G) break;
                L = call(InputSlot::auto_hunt_buttons, pass,
                         keys_only_if(!(pointer_free || w.auto_hunt), pass.working));
                if (L && w.auto_hunt) {
                    pass.working = cleared_input(pass.working);
                } else if (L) {
                    // The press the buttons took is theirs: the world (the
                    // hunt's pause among it) must not read it as the player's
                    // own click. The cursor and the keys stay.
                    pass.working.left = pass.working.right = ui::kButtonUp;
                }
                break;
            case S::quick_slots:
                if (L) break;
                U = call(InputSlot::quick_slot_click, pass, pass.working);
                if (!U && !K && !w.settings && !w.skill && !G) U = call(InputSlot::quick_slot_keys, pass, pass.working);
                break;
            case S::world_blocked:
                pass.window_blocks_world =
                    ui::is_world_input_blocked(gate_, static_cast<float>(pass.working.cursor[0]),
                                               static_cast<float>(pass.working.cursor[1]), context.width, context.height);
                break;
            case S::map_move_and_menu:
                if (w.settings || w.skill || G || U || w.character || w.bag || pass.window_blocks_world || K) break;
                A = call(InputSlot::map_move, pass, pass.working);
                if (!A) A = call(InputSlot::player_menu, pass, panel(kTargetPanel, pass.working));
                break;
            case S::split_stack_late:
                if (K || w.settings || w.skill || G || U || A) break;
                X = call(InputSlot::split_stack, pass, pass.working);
                break;
            case S::late_hide:
                late = pass.working;
                if (U || A || X) {
                    if (w.character && !narrow_upright_with_bag(context, w)) late.keys.fill(0);
                    late.left = late.middle = ui::kButtonUp;
                    late.wheel = 0;
                    late_taken = true;
                    has_input = true;
                }
                break;
            case S::buff_tap:
                if (late_taken || K || w.settings || w.skill || G || w.character) break;
                if (call(InputSlot::buff_tap, pass, pass.working)) {
                    late.left = ui::kButtonUp;
                    for (ui::TouchSlot& t : late.touches) t.active = false;
                    has_input = true;
                }
                break;
            case S::skill_bar:
                if (skill_bar_ && skill_bar_(pass.held ? *pass.held : late, pass)) has_input = true;
                break;
            case S::world_update:
                pass.interface_has_input = has_input;
                pk_hold_ = pass.pk_hold;
                context.world.set_pk_hold(pass.pk_hold);
                context.world.world_update(pass.working, context.width, context.height, has_input);
                break;
            case S::count: break;
        }
    }
    return false;
}

void GameFrame::draw_pass(const FrameContext& context, FramePass& pass, ui::UiDrawList& out) {
    using E = ui::GateEntry;
    using D = DrawSlot;
    const auto row = [&](D slot) -> const DrawRow& { return draw_rows_[static_cast<std::size_t>(slot)]; };
    const auto draw = [&](D at, D registered) {
        if (const DrawRow& r = row(registered)) r(pass, out);
        (void)at;
    };
    const auto panel = [&](D slot, std::uint32_t element) {
        const DrawRow& r = row(slot);
        if (!r) return;
        if (!place_panel_) {
            r(pass, out);
            return;
        }
        panel_scratch_.clear();
        r(pass, panel_scratch_);
        place_panel_(panel_scratch_, element);
        out.insert(out.end(), std::make_move_iterator(panel_scratch_.begin()),
                   std::make_move_iterator(panel_scratch_.end()));
        panel_scratch_.clear();
    };
    const bool destiny = gate_.is_open(E::destiny_box), hunt = gate_.is_open(E::auto_hunt),
               potion = gate_.is_open(E::auto_potion);
    const bool editing = context.hud_layout_editing || gate_.is_open(E::hud_layout_editor);
    const bool high_windows = gate_.is_open(E::skill) || gate_.is_open(E::settings);
    const bool character = gate_.is_open(E::character), bag = gate_.is_open(E::bag);
    const bool narrow_upright = context.width < 760 && context.height > context.width;
    // The HUD windows piece: last of all while the layout is edited or the
    // settings window (which shades the whole screen) is open, above the card
    // windows while the skill window is open, else low, and not at all while
    // the bag windows cover it.
    D hud_windows = D::hud_windows_a;
    if (editing || gate_.is_open(E::settings)) hud_windows = D::hud_windows_c;
    else if (high_windows) hud_windows = D::hud_windows_b;
    else if (context.touch_layout && (character || bag)) hud_windows = D::count;
    else if (!context.touch_layout && character && !(narrow_upright && bag && !context.character_view_kept))
        hud_windows = D::count;
    const bool social = gate_.is_open(E::trade) || gate_.is_open(E::incoming_request) ||
                        gate_.is_open(E::outgoing_request);
    for (std::size_t i = 0; i < kDrawSlots; ++i) {
        const D slot = static_cast<D>(i);
        switch (slot) {
            case D::debug_line:
                // Looked up every frame: setting or clearing it shows at once.
                if (std::getenv(kDebugHudVariable) != nullptr) draw(slot, slot);
                break;
            case D::quest_prompts: panel(slot, kQuestTrackerPanel); break;
            case D::voice_panel: panel(slot, kVoicePanel); break;
            case D::target_panel: panel(slot, kTargetPanel); break;
            case D::minimap: panel(slot, kMiniMapPanel); break;
            case D::kill_feed: panel(slot, kKillFeedPanel); break;
            case D::chat_window: panel(slot, kChatPanel); break;
            case D::destiny_box_low: if (!destiny) draw(slot, D::destiny_box_low); break;
            case D::destiny_box_high: if (destiny) draw(slot, D::destiny_box_low); break;
            case D::auto_hunt_low: if (!hunt) draw(slot, D::auto_hunt_low); break;
            case D::auto_hunt_high: if (hunt) draw(slot, D::auto_hunt_low); break;
            case D::auto_potion_low: if (!potion) draw(slot, D::auto_potion_low); break;
            case D::auto_potion_high: if (potion) draw(slot, D::auto_potion_low); break;
            case D::hud_windows_a:
            case D::hud_windows_b:
            case D::hud_windows_c:
                if (slot == hud_windows) draw(slot, D::hud_windows_a);
                break;
            case D::bonus_time:
                if (!ui::is_ui_capturing_input(gate_, context.width, context.height)) draw(slot, slot);
                break;
            case D::outer_box: if (context.outer_box_shown) draw(slot, slot); break;
            case D::game_menu:
                if (!social && (!character || gate_.is_open(E::game_menu))) draw(slot, slot);
                break;
            default: draw(slot, slot); break;
        }
    }
}

}  // namespace vanto::hud

// The competition window in a running program against the loopback peer:
// the notify button that the server's registration lights up opens it, its
// "Participate" sends the Zurodiv Wars registration and the server's answer
// shows in the next frame, the Capture the Flag team buttons follow the
// registration, the window drags, closes by its close box and Escape, and on
// the touch layout owns the screen. Its pictures are compared with goldens.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string_view>

#include "battle/battle_feature.hpp"
#include "battle/battle_hud.hpp"
#include "battle/competition_texts.hpp"
#include "battle/competition_window.hpp"
#include "client/frame_road.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "support/battle_messages.hpp"

namespace vanto::client {
namespace {

namespace tb = test::battle;
using test::PeerRole;

constexpr std::uint32_t kSelectedFill = 0xF0463A22;  // a themed button drawn selected
constexpr std::uint16_t kMove = 3034;                 // the own character's walk (field)

bool same_command(const ui::UiDrawCmd& a, const ui::UiDrawCmd& b) {
    if (a.index() != b.index()) return false;
    if (const auto* x = std::get_if<ui::TextCmd>(&a)) {
        const auto& y = std::get<ui::TextCmd>(b);
        return x->text == y.text && x->style == y.style && x->x == y.x && x->y == y.y && x->colour == y.colour;
    }
    if (const auto* x = std::get_if<ui::ImageCmd>(&a)) {
        const auto& y = std::get<ui::ImageCmd>(b);
        return x->name == y.name && x->corners == y.corners && x->uv == y.uv && x->colour == y.colour;
    }
    const auto& x = std::get<ui::TriangleCmd>(a);
    const auto& y = std::get<ui::TriangleCmd>(b);
    return x.name == y.name && x.points == y.points && x.uv == y.uv && x.colour == y.colour;
}

// `part` drawn whole, in its order, somewhere in `list`.
bool holds_run(const ui::UiDrawList& list, const ui::UiDrawList& part) {
    if (part.empty() || part.size() > list.size()) return part.empty();
    for (std::size_t at = 0; at + part.size() <= list.size(); ++at)
        if (std::equal(part.begin(), part.end(), list.begin() + static_cast<std::ptrdiff_t>(at), same_command))
            return true;
    return false;
}

class CompetitionRoad : public FrameRoad {
protected:
    battle::BattleFeature* feature = nullptr;
    bool touch = false;

    void enter(bool on_touch = false, std::uint32_t w = 1024, std::uint32_t h = 768) {
        touch = on_touch;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(on_touch, w, h));
        feature = state().services.find<battle::BattleFeature>();
        ASSERT_NE(feature, nullptr);
    }
    battle::BattleState& b() { return feature->state(); }
    void to_peer(const std::vector<test::PeerBytes>& messages) {
        for (const test::PeerBytes& m : messages) peer.send(PeerRole::game, m);
    }
    // The three battlefields' registration opens.
    void registration_opens() {
        to_peer({tb::schedule(tb::Field::zurodiv, {}), tb::schedule(tb::Field::school_wars, {}),
                 tb::schedule(tb::Field::capture_flag, {}), tb::zurodiv_full({}), tb::schoolwars_full({}),
                 tb::ctf_full({.red = 3, .blue = 4})});
        ASSERT_TRUE(redraw_until([&] { return b().ctf.phase == 1 && b().zurodiv.phase == 1 && b().schoolwars.phase == 1; }));
    }
    const ui::UiConfig& config() { return *stage_frame()->loan().config; }
    battle::CompetitionLayout layout() {
        const auto size = interface_size();
        return battle::competition_window_layout(size[0], size[1], touch, b().window.saved_position);
    }
    ui::UiRect notify_button() {
        const auto size = interface_size();
        const auto r = hud::hud_button_stack_rect(stage_frame()->hud_view(), size[0], size[1]);
        EXPECT_TRUE(r.has_value());
        return r.value_or(ui::UiRect{});
    }
    void press(const ui::UiRect& r) { touch ? tap(r) : click(r); }
    std::size_t moves() { return peer.received_of(PeerRole::field, kMove).size(); }
    // A text of the last list in that colour.
    bool shows_in(std::string_view text, std::uint32_t colour) {
        return std::any_of(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            if (!t || t->colour != colour) return false;
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            return v == text;
        });
    }
    // A themed button drawn selected over the rectangle in the last list.
    bool drawn_selected(const ui::UiRect& r) {
        return std::any_of(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->colour == kSelectedFill && std::abs(i->corners[0].x - r.left) < 0.01f &&
                   std::abs(i->corners[0].y - r.top) < 0.01f;
        });
    }
    // The window alone as the frame draws it, with the sample's fonts, texts and controls.
    ui::UiDrawList window_list(const ui::UiConfig& cfg) {
        const auto size = interface_size();
        ui::UiDrawList l;
        battle::draw_competition_window(state(), b(), battle::CompetitionLook{*client->fonts, stage_frame()->loan().texts, cfg},
                                        touch, size[0], size[1], l);
        return l;
    }
};

TEST_F(CompetitionRoad, NotifyButtonOpensTheWindowAndParticipateRegisters) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    ASSERT_EQ(b().flags.notify, 1);
    ASSERT_TRUE(redraw_until([&] { return b().flags.notify_blink == 1; }));
    // The notify button's click opens the window on the Zurodiv Wars tab.
    b().window.tab = 2;
    click(notify_button());
    ASSERT_EQ(b().window.open, 1);
    EXPECT_EQ(b().window.tab, 0u);
    EXPECT_EQ(b().flags.notify, 0);
    EXPECT_TRUE(shows("Registration open"));
    EXPECT_TRUE(drawn_selected(battle::ctf_page_battle_button_rect(layout(), config())));
    // The pointer outside the window is the world's: the window is drawn in its row.
    move_to(4, static_cast<float>(interface_size()[1]) - 4);
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    EXPECT_TRUE(shows("Registration open"));

    // "Participate": one 18-byte registration with action 1.
    click(battle::ctf_page_battle_button_rect(layout(), config()));
    auto sent = peer_got(4530, 1, PeerRole::game);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 18u);
    EXPECT_EQ(tb::read_request(sent[0]).action, 1u);
    // The server's "registered" shows in the next frame: the status and the button.
    to_peer({tb::register_result(tb::Field::zurodiv, 9)});
    ASSERT_TRUE(redraw_until([&] { return b().zurodiv.registered == 1; }));
    redraw();
    EXPECT_TRUE(shows_in("Entry Stand By", battle::kTextOrange));
    EXPECT_TRUE(shows("Cancel"));
    EXPECT_TRUE(drawn_selected(battle::ctf_page_battle_button_rect(layout(), config())));
    // A second click cancels.
    click(battle::ctf_page_battle_button_rect(layout(), config()));
    sent = peer_got(4530, 2, PeerRole::game);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(tb::read_request(sent[1]).action, 0u);

    // The notify button again closes the window and the Zurodiv TOP 10 flag.
    b().window.zurodiv_top_open = 1;
    click(notify_button());
    EXPECT_EQ(b().window.open, 0);
    EXPECT_EQ(b().window.zurodiv_top_open, 0);
    EXPECT_FALSE(shows("Entry Stand By"));
}

TEST_F(CompetitionRoad, TeamButtonsFollowTheRegistrationAndTheWindowDragsAndCloses) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    click(notify_button());
    ASSERT_EQ(b().window.open, 1);
    click(layout().tab_rects[2]);
    ASSERT_EQ(b().window.tab, 2u);
    const auto red = [&] { return battle::ctf_battle_button_n_rect(layout(), config(), 0); };
    const auto blue = [&] { return battle::ctf_battle_button_n_rect(layout(), config(), 1); };
    redraw();
    EXPECT_TRUE(drawn_selected(red()));
    EXPECT_TRUE(drawn_selected(blue()));
    EXPECT_TRUE(shows("3"));
    EXPECT_TRUE(shows("4"));
    // The blue button registers for blue (team 1 at 26).
    click(blue());
    const auto sent = peer_got(4680, 1, PeerRole::game);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(tb::read_request(sent[0]).team, 1u);
    // Registered for red: only the red button, in registration and in battle.
    to_peer({tb::ctf_full({.registered = 1, .registered_team = 0})});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.registered == 1; }));
    redraw();
    EXPECT_TRUE(drawn_selected(red()));
    EXPECT_FALSE(drawn_selected(blue()));
    EXPECT_TRUE(shows("Cancel"));
    to_peer({tb::ctf_full({.phase = 2, .registered = 1, .registered_team = 0})});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.phase == 2; }));
    redraw();
    EXPECT_TRUE(drawn_selected(red()));
    EXPECT_FALSE(drawn_selected(blue()));
    EXPECT_TRUE(shows("Join Battle"));

    // A press on the title bar and a move drag the window; it stays where released.
    const battle::CompetitionLayout before = layout();
    drag_at(before.title_rect.left + 100, before.title_rect.top + 8, -60, -40, 4);
    const battle::CompetitionLayout moved = layout();
    EXPECT_FLOAT_EQ(moved.origin_x, before.origin_x - 60);
    EXPECT_FLOAT_EQ(moved.origin_y, before.origin_y - 40);
    // A press on the close box inside the title bar starts no drag; its release closes.
    click(moved.close_rect);
    EXPECT_EQ(b().window.open, 0);
    EXPECT_FALSE(b().window.drag_offset.has_value());
    click(notify_button());
    ASSERT_EQ(b().window.open, 1);
    EXPECT_FLOAT_EQ(layout().origin_x, moved.origin_x);
    // A press outside a button released on it does nothing.
    const ui::UiRect tab = layout().tab_rects[1];
    move_to(tab.left - 30, tab.top + 5);
    button(platform::ElementState::pressed);
    move_to(tab.left + 5, tab.top + 5);
    button(platform::ElementState::released);
    EXPECT_EQ(b().window.tab, 0u);
    // Escape closes the window and the three TOP 10 flags.
    b().schoolwars.schoolwars_top_open = 1;
    b().ctf.ctf_top_open = 1;
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(b().window.open, 0);
    EXPECT_EQ(b().schoolwars.schoolwars_top_open, 0);
    EXPECT_EQ(b().ctf.ctf_top_open, 0);
}

TEST_F(CompetitionRoad, OnTheTouchLayoutTheOpenWindowOwnsTheScreen) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    tap(notify_button());
    ASSERT_EQ(b().window.open, 1);
    // A tap anywhere is the window's: the frame ends on the battlefield path.
    touch_down(40, 600);
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    touch_up(40, 600);
    EXPECT_EQ(b().window.open, 1);
    // The history ranking button is hit in the 40 x 40 square around its centre.
    tap(layout().tab_rects[1]);
    ASSERT_EQ(b().window.tab, 1u);
    const ui::UiRect rank = battle::schoolwars_history_ranking_rect(layout(), config());
    const float x = rank.left + rank.width / 2 + 17, y = rank.top + rank.height / 2 - 17;
    touch_down(x, y);
    touch_up(x, y);
    EXPECT_EQ(b().schoolwars.schoolwars_top_open, 1);
    // A battle button is not grown: a tap just outside it registers nothing.
    const ui::UiRect join = battle::schoolwars_battle_button_rect(layout(), config());
    touch_down(join.right + 3, join.top + 2);
    touch_up(join.right + 3, join.top + 2);
    redraw();
    EXPECT_EQ(received(4640), 0u);
    // Every frame is the window's while it is open: the whole screen is its touch shape.
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    EXPECT_TRUE(shows("Registration open"));
    // The close box, grown, closes it.
    const ui::UiRect close = layout().close_rect;
    touch_down(close.left - 8, close.bottom + 8);
    touch_up(close.left - 8, close.bottom + 8);
    EXPECT_EQ(b().window.open, 0);
}

TEST_F(CompetitionRoad, WindowPictures) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    // The last Zurodiv battle: school 1, "Dorin", two reward buffs the sample's skill table holds.
    to_peer({tb::last_result(tb::Field::zurodiv, 1, {tb::PeerRow{.character_id = 77, .name = "Dorin"}},
                             {0x00000002, 0x00020006, 0x00090009, 0x000A0009})});
    ASSERT_TRUE(redraw_until([&] { return b().zurodiv.reward_skills[0] == 2; }));
    click(notify_button());
    ASSERT_EQ(b().window.open, 1);
    to_peer({tb::register_result(tb::Field::zurodiv, 8, 3)});
    ASSERT_TRUE(redraw_until([&] { return b().zurodiv.queued == 1; }));
    b().window.hovered_reward_item = 1;
    expect_picture_of("competition_zurodiv_1024x768.png", window_list(config()));
    b().window.hovered_reward_item.reset();
    b().window.tab = 1;
    expect_picture_of("competition_schoolwars_1024x768.png", window_list(config()));
    to_peer({tb::ctf_full({.registered = 1, .registered_team = 0, .red = 3, .blue = 4})});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.registered == 1; }));
    b().window.tab = 2;
    expect_picture_of("competition_ctf_1024x768.png", window_list(config()));
    const ui::UiConfig empty;
    b().window.tab = 0;
    expect_picture_of("competition_empty_config_1024x768.png", window_list(empty));

    // The notify button with its blink on and off.
    b().flags.notify = 1;
    for (const std::uint8_t blink : {0, 1}) {
        b().flags.notify_blink = blink;
        ui::UiDrawList l;
        battle::draw_battlefield_hud(b(), battle::CompetitionLook{*client->fonts, stage_frame()->loan().texts, config()},
                                     false, notify_button(), l);
        expect_picture_of(blink ? "competition_notify_blink_on.png" : "competition_notify_blink_off.png", l);
    }
}

TEST_F(CompetitionRoad, CaptureTheFlagPictureOnTouch) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    to_peer({tb::ctf_full({.registered = 1, .registered_team = 0, .red = 3, .blue = 4})});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.registered == 1; }));
    tap(notify_button());
    ASSERT_EQ(b().window.open, 1);
    tap(layout().tab_rects[2]);
    ASSERT_EQ(b().window.tab, 2u);
    expect_picture_of("competition_ctf_1280x720_touch.png", window_list(config()));
}

// The pointer layout: a press on the notify button is the window's, never the
// world's (a click on the ground walks, the click on the button sends no walk); with the window open the cursor outside it is the world's
// again, a click there walks and the window is drawn in its row; a resize
// between two frames moves and scales the whole window in the next frame.
TEST_F(CompetitionRoad, ThePointerOnTheNotifyButtonAndOutsideTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    const ui::UiRect n = notify_button();
    // A click on the ground by the character walks: the world takes that pointer.
    const std::array<std::uint32_t, 2> size = interface_size();
    std::size_t before = moves();
    click_at(static_cast<float>(size[0]) / 2 + 100, static_cast<float>(size[1]) / 2 + 40);
    ASSERT_TRUE(redraw_until([&] { return moves() > before; })) << "the ground by the character did not walk";
    ASSERT_TRUE(redraw_until([&] { return state().own_actor.path.empty(); }));
    for (int i = 0; i < 5; ++i) redraw();
    before = moves();
    click(n);
    ASSERT_EQ(b().window.open, 1);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(moves(), before) << "the press on the notify button reached the world";
    EXPECT_TRUE(state().own_actor.path.empty());

    // Open, the cursor outside the window: the world's.
    const battle::CompetitionLayout l = layout();
    ASSERT_GT(l.window_rect.left, 60.0f);
    click_at(l.window_rect.left / 2, l.window_rect.top + l.window_rect.height / 2);
    EXPECT_EQ(b().window.open, 1);
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    EXPECT_TRUE(redraw_until([&] { return moves() > before; })) << "the click outside the window did not walk";
    EXPECT_TRUE(holds_run(list(), row(hud::DrawSlot::battlefield)));
    EXPECT_TRUE(shows("Registration open"));

    // A resize between two frames: the next frame draws the window at the new size.
    const ui::UiDrawList at_1024 = window_list(config());
    send(platform::event::Resized{1280, 720});
    redraw();
    const battle::CompetitionLayout resized = layout();
    EXPECT_NE(resized.scale, l.scale);
    EXPECT_NE(resized.window_rect.left, l.window_rect.left);
    const ui::UiDrawList at_1280 = window_list(config());
    ASSERT_FALSE(at_1280.empty());
    EXPECT_FALSE(holds_run(list(), at_1024));
    EXPECT_TRUE(holds_run(list(), at_1280));
}

// The touch layout with the window open: a tap anywhere ends the frame on the
// battlefield path, with only the name plates, the basic information and the
// window drawn, and the world gets no touch (no walk); a frame whose touch
// went to the joystick (held from before the window opened) is not the
// window's: the frame goes its normal way and draws the window in its row.
TEST_F(CompetitionRoad, OnTouchTheWindowsFramesAndTheJoysticks) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    const std::array<std::uint32_t, 2> size = interface_size();
    const skill::SkillUiState& ui = skill::skill_feature(state())->state().ui;
    const skill::TouchHudLayout hud = skill::touch_hud_layout(ui, state(), size[0], size[1]);
    // A finger on the joystick walks the character.
    constexpr std::uint64_t kStickFinger = 900;
    send(platform::event::Touch{platform::TouchPhase::started, hud.joystick.x * scale(), hud.joystick.y * scale(),
                                kStickFinger});
    redraw();
    send(platform::event::Touch{platform::TouchPhase::moved, (hud.joystick.x + 0.8f * hud.joystick_radius) * scale(),
                                hud.joystick.y * scale(), kStickFinger});
    redraw();
    ASSERT_EQ(state().key_move.active, 1u);
    tap(notify_button());
    ASSERT_EQ(b().window.open, 1);
    // The joystick's finger moves on: that frame is not the window's.
    send(platform::event::Touch{platform::TouchPhase::moved, (hud.joystick.x + 0.7f * hud.joystick_radius) * scale(),
                                (hud.joystick.y - 0.3f * hud.joystick_radius) * scale(), kStickFinger});
    redraw();
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    EXPECT_TRUE(holds_run(list(), row(hud::DrawSlot::battlefield)));
    send(platform::event::Touch{platform::TouchPhase::ended, hud.joystick.x * scale(), hud.joystick.y * scale(),
                                kStickFinger});
    redraw();
    ASSERT_TRUE(redraw_until([&] { return state().key_move.active == 0 && state().own_actor.path.empty(); }));
    for (int i = 0; i < 5; ++i) redraw();

    // A touch on the ground, far from the window's controls: the window's.
    const std::size_t before = moves();
    const float x = 30, y = static_cast<float>(size[1]) / 2;
    touch_down(x, y);
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::battlefield);
    ui::UiDrawList only = row(hud::DrawSlot::name_plates);
    const ui::UiDrawList info = row(hud::DrawSlot::basic_info), window = row(hud::DrawSlot::battlefield);
    ASSERT_FALSE(window.empty());
    only.insert(only.end(), info.begin(), info.end());
    only.insert(only.end(), window.begin(), window.end());
    EXPECT_EQ(list().size(), only.size());
    EXPECT_TRUE(holds_run(list(), only));
    touch_up(x, y);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(moves(), before) << "the touch reached the world";
    EXPECT_TRUE(state().own_actor.path.empty());
    EXPECT_EQ(b().window.open, 1);
}

// With the interface holding the input (the bag window open) the notify
// button is not drawn, its news stays and its blink keeps its pace: a flip
// every fifth of a second of the game's clock.
TEST_F(CompetitionRoad, UnderAModalTheNotifyButtonHidesAndItsBlinkKeepsItsPace) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(registration_opens());
    redraw();
    ASSERT_TRUE(shows("!"));
    ASSERT_TRUE(stage_frame()->hud_providers().battlefield_button_shown());
    key(SDL_SCANCODE_I);
    ASSERT_TRUE(redraw_until([&] { return stage_frame()->frame().gate().is_open(ui::GateEntry::bag); }));
    redraw();
    EXPECT_FALSE(shows("!"));
    EXPECT_FALSE(stage_frame()->hud_providers().battlefield_button_shown());
    EXPECT_TRUE(row(hud::DrawSlot::battlefield_notify).empty());
    EXPECT_EQ(b().flags.notify, 1);
    std::vector<double> flips;
    std::uint8_t last = b().flags.notify_blink;
    const auto start = client->shell->clock.now();
    redraw_within(std::chrono::milliseconds(1500), [&] {
        if (b().flags.notify_blink != last) {
            last = b().flags.notify_blink;
            flips.push_back(std::chrono::duration<double>(client->shell->clock.now() - start).count());
        }
        return false;
    });
    ASSERT_GE(flips.size(), 5u);
    for (std::size_t i = 1; i < flips.size(); ++i) {
        EXPECT_GE(flips[i] - flips[i - 1], 0.19) << i;
        EXPECT_LE(flips[i] - flips[i - 1], 0.26) << i;
    }
    EXPECT_FALSE(stage_frame()->hud_providers().battlefield_button_shown());
}

}  // namespace
}  // namespace vanto::client

// Picking actors under a screen point and the tap handler of the touch
// layout, on the game camera of the skill tests' stage (1280 x 720).
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "client/stage_hud.hpp"
#include "game/actors.hpp"
#include "game/movement.hpp"
#include "game/player_menu.hpp"
#include "hud/game_overlay.hpp"
#include "hud/touch_routing.hpp"
#include "net/combat_wire.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill_stage.hpp"
#include "support/status_messages.hpp"
#include "support/summon_messages.hpp"

namespace vanto::skill {
namespace skill_tap_test {

using namespace test_stage;

struct Rect {
    float left = std::numeric_limits<float>::infinity(), right = -left, top = left, bottom = -left;
};

class SkillTaps : public SkillStage {
protected:
    // The actor's box drawn on the screen.
    Rect rect_of(const game::FieldPlayer& a) const {
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*st), kW, kH);
        const auto& rec = *a.model->character;
        const float sc = a.model->scale;
        Rect r;
        for (int k = 0; k < 8; ++k) {
            const math::Vec4 p = math::transform(
                {a.position.x + ((k & 1) ? rec.box_max[0] : rec.box_min[0]) * sc,
                 a.position.y + ((k & 2) ? rec.box_max[1] : rec.box_min[1]) * sc,
                 a.position.z + ((k & 4) ? rec.box_max[2] : rec.box_min[2]) * sc, 1.0f},
                m);
            const float x = kW * (0.5f + 0.5f * p.x / p.w), y = kH * (0.5f - 0.5f * p.y / p.w);
            r.left = std::min(r.left, x);
            r.right = std::max(r.right, x);
            r.top = std::min(r.top, y);
            r.bottom = std::max(r.bottom, y);
        }
        return r;
    }
    std::optional<PickedActor> pick(float x, float y) {
        return pick_actor_at(*st, static_cast<std::int32_t>(std::lround(x)), static_cast<std::int32_t>(std::lround(y)),
                             kW, kH, false, 0, false);
    }
    // A tap of the touch layout: pressed in one frame, released in the next.
    void tap(std::array<std::int32_t, 2> at) {
        ui::FrameInput in = idle(0.05f);
        in.cursor = at;
        in.left = ui::kButtonPressed;
        frame(in);
        in.left = ui::kButtonReleased;
        frame(in);
    }
    // A finger on the touch layout, as the window hands touches to the game
    // screen: down in one frame, up at the same point in the next.
    std::uint64_t finger = 0;
    void finger_down(std::array<std::int32_t, 2> at) {
        ui::FrameInput in = idle(0.05f);
        in.touches[0] = {++finger, at[0], at[1], ui::kTouchPressed, true};
        frame(in);
    }
    void finger_up(std::array<std::int32_t, 2> at) {
        ui::FrameInput in = idle(0.05f);
        in.touches[0] = {finger, at[0], at[1], ui::kTouchReleased, true};
        frame(in);
        frame(idle(0.05f));
    }
    void finger_tap(std::array<std::int32_t, 2> at) {
        finger_down(at);
        finger_up(at);
    }
    client::StageFrame& stage() { return *screen->stage_frame(); }
    // Two taps on a monster of the sample wolf class: the first selects it,
    // the second attacks it (a 3036 with its id).
    void expect_select_then_attack(const std::function<void(std::array<std::int32_t, 2>)>& tap_at, std::uint32_t id) {
        const game::FieldPlayer& w = wolf(id, {10, 0, 10});
        new_field();
        tap_at(pixel_of(w));
        EXPECT_TRUE(skills().remembered.valid);
        EXPECT_EQ(skills().remembered.id, id);
        EXPECT_EQ(st->input.selected_target.flags & 1u, 1u);
        EXPECT_EQ(st->input.selected_target.id, id);
        EXPECT_EQ(st->attack_target.state, game::kAttackIdle);
        frames(5, 0.05f);
        EXPECT_TRUE(of_type(new_field(), net::combat_msg::kAttackRequest).empty());
        tap_at(pixel_of(w));
        EXPECT_EQ(st->attack_target.id, id);
        for (int i = 0; i < 40 && st->attack_target.state != game::kAttackUnderWay; ++i) frame(idle(0.05f));
        const auto sent = of_type(new_field(), 3036);
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(u32_at(sent[0], 12), id);
    }
    static std::array<std::int32_t, 2> inside(const ui::UiRect& r) {
        return {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
    }
};

// On a 720-line screen the tolerance is 18 pixels: 10 pixels beside a small
// distant monster picks it, 20 pixels do not.
TEST_F(SkillTaps, ATapBesideASmallDistantMonsterPicksItWithinTheTolerance) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& w = wolf(0x81, {0, 0, 250});
    const Rect r = rect_of(w);
    ASSERT_GT(r.left, 0.0f);
    ASSERT_LT(r.right, static_cast<float>(kW));
    ASSERT_LT(r.right - r.left, 60.0f) << "small on the screen";
    const float y = (r.top + r.bottom) * 0.5f;
    struct Case {
        float beside;
        bool picked;
    };
    for (const Case c : {Case{10, true}, Case{20, false}}) {
        SCOPED_TRACE(c.beside);
        const auto p = pick(r.right + c.beside, y);
        EXPECT_EQ(p.has_value(), c.picked);
        if (p) {
            EXPECT_EQ(p->id, 0x81u);
        }
    }
}

// A monster the ray hits wins over one that is only near the point on the
// screen, however near.
TEST_F(SkillTaps, ARayHitWinsOverAScreenHit) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const game::FieldPlayer& far = wolf(0x82, {0, 0, 250});
    const auto at = pixel_of(far);
    // The other stands beside it, its picture ending a few pixels left of the point.
    game::FieldPlayer& near = wolf(0x83, {0, 0, 250});
    bool placed = false;
    for (float x = -80; x < 80 && !placed; x += 0.25f) {
        near.position.x = x;
        const float gap = static_cast<float>(at[0]) - rect_of(near).right;
        placed = gap >= 2.0f && gap <= 8.0f;
    }
    ASSERT_TRUE(placed);
    const auto p = pick(static_cast<float>(at[0]), static_cast<float>(at[1]));
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(p->id, 0x82u);
    // Without the far one the near one is the screen hit.
    st->creature_map.at(0x82).dead = 1;
    const auto q = pick(static_cast<float>(at[0]), static_cast<float>(at[1]));
    ASSERT_TRUE(q.has_value());
    EXPECT_EQ(q->id, 0x83u);
}

// A box that reaches behind the camera has no picture to tap.
TEST_F(SkillTaps, AnActorPartlyBehindTheCameraIsNeverAScreenHit) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const land::PickRay centre = game::camera_pick_ray(*st, kW / 2, kH / 2, kW, kH);
    const math::Vec3 eye = centre.origin, d = centre.direction;
    const float fl = std::sqrt(d.x * d.x + d.z * d.z);
    ASSERT_GT(fl, 0.1f);
    ASSERT_LT(d.y, 0.0f);
    // The ground point behind the eye where the view plane through the eye meets it.
    const float s = eye.y * -d.y / fl;
    const math::Vec3 spot{eye.x - d.x / fl * s, 0, eye.z - d.z / fl * s};
    wolf(0x84, spot);
    for (const auto& [x, y] : {std::array<float, 2>{kW / 2.0f, kH - 5.0f}, std::array<float, 2>{kW / 2.0f, kH / 2.0f}}) {
        SCOPED_TRACE(y);
        EXPECT_FALSE(pick(x, y).has_value());
    }
}

// On the touch layout the first tap on a monster selects it as the skill
// target (and the current target), the second attacks it: the peer reads the
// attack request. A pointer click goes through the world input, a finger
// through the game screen's touch routing; either way one tap is handled once.
TEST_F(SkillTaps, TwoTapsOnAMonsterSelectThenAttack) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    expect_select_then_attack([this](std::array<std::int32_t, 2> at) { tap(at); }, 0x85);
}

TEST_F(SkillTaps, TwoFingerTapsOnAMonsterSelectThenAttack) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    expect_select_then_attack([this](std::array<std::int32_t, 2> at) { finger_tap(at); }, 0x86);
}

// On the touch layout a click on an item out of reach is one tap: the tap
// walks to the item to pick it up, with one move request.
TEST_F(SkillTaps, AClickOnAnItemOnTheTouchLayoutWalksToItOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    const math::Vec3 at = st->own_actor.position + math::Vec3{40, 0, 0};
    st->inventory.ground_items[44] = {0x10, at};
    new_field();
    tap(pixel_of(at));
    EXPECT_TRUE(st->inventory.pickup_walk);
    EXPECT_EQ(st->inventory.pickup_target, std::optional<std::uint32_t>(44));
    EXPECT_EQ(of_type(new_field(), game::kMoveRequestType).size(), 1u);
}

// A finger on the target panel or on a request card is the HUD's: it starts
// no camera turn, taps nothing in the world and walks nowhere (not even to
// the item on the ground under the card); the same finger where neither is
// shown goes to the world's camera.
TEST_F(SkillTaps, TheTargetPanelAndTheRequestCardsKeepTheirTouchesFromTheWorld) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    const game::FieldPlayer& w = wolf(0x87, {10, 0, 10});
    finger_tap(pixel_of(w));
    ASSERT_EQ(st->input.selected_target.id, 0x87u);
    // The field server's party invitation waits in the request box.
    deliver({test::summon::invitation(7, 0x99, {})});
    frame(idle(0.05f));
    const ui::UiRect panel = hud::target_panel_rect(stage().hud_view(), kW, kH);
    const auto cards = stage().find<client::TargetPanelFeature>()->request_cards(kW, kH);
    ASSERT_TRUE(cards.has_value());
    ASSERT_EQ(cards->cards.size(), 1u);
    EXPECT_GE(cards->header.top, panel.bottom + 8);  // under the panel
    // Left of the card's buttons.
    const ui::UiRect& card = cards->cards[0].card;
    const std::array<std::int32_t, 2> on_card{static_cast<std::int32_t>(card.left + 20),
                                              static_cast<std::int32_t>(card.top + card.height / 2)};
    // An item lies on the ground under the card.
    const land::PickRay ray = game::camera_pick_ray(*st, on_card[0], on_card[1], kW, kH);
    ASSERT_LT(ray.direction.y, 0.0f);
    const float t = (st->own_actor.position.y - ray.origin.y) / ray.direction.y;
    st->inventory.ground_items[45] = {0x10, ray.origin + ray.direction * t};
    ASSERT_EQ(game::pick_ground_item_at(*st, on_card[0], on_card[1], kW, kH), std::optional<std::uint32_t>(45));
    struct Case {
        const char* name;
        std::array<std::int32_t, 2> at;
    };
    for (const Case& c : {Case{"target panel", inside(panel)}, Case{"request card", on_card}}) {
        SCOPED_TRACE(c.name);
        new_field();
        finger_down(c.at);
        EXPECT_TRUE(stage().touch_router().table().touch_on_hud(static_cast<float>(c.at[0]),
                                                                static_cast<float>(c.at[1])));
        EXPECT_FALSE(stage().touch_router().camera_touch().has_value());
        finger_up(c.at);
        EXPECT_EQ(st->input.selected_target.id, 0x87u);
        EXPECT_EQ(skills().remembered.id, 0x87u);
        EXPECT_EQ(st->attack_target.state, game::kAttackIdle);
        EXPECT_TRUE(st->own_actor.path.empty());
        EXPECT_FALSE(st->inventory.pickup_walk);
        EXPECT_TRUE(of_type(new_field(), game::kMoveRequestType).empty());
    }
    st->inventory.ground_items.clear();
    // A tap on Decline answers it; no request waits then, and the card's place is the world's.
    const ui::UiRect& decline = cards->cards[0].second_button;
    finger_tap({static_cast<std::int32_t>(decline.left + decline.width / 2),
                static_cast<std::int32_t>(decline.top + decline.height / 2)});
    EXPECT_TRUE(st->tick.trade.session.invite_queue.empty());
    finger_down(on_card);
    EXPECT_TRUE(stage().touch_router().camera_touch().has_value());
    finger_up(on_card);
    // The close box left of the panel drops the target; the panel's place is the world's then.
    finger_tap({static_cast<std::int32_t>(panel.left - 20), static_cast<std::int32_t>(panel.top + 10)});
    ASSERT_EQ(st->input.selected_target.flags & 1u, 0u);
    finger_down(inside(panel));
    EXPECT_TRUE(stage().touch_router().camera_touch().has_value());
    finger_up(inside(panel));
}

// "Force PK" on the touch HUD: in a PvP region, the first tap on a hostile
// player only selects it; with Force PK on, the first tap attacks.
TEST_F(SkillTaps, WithForcePkOnTheFirstTapOnAPlayerAttacksIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    // The field server says the region allows PvP and the players' club is
    // hostile to the own one.
    deliver({test::world::region_land(15, 1, st->map_id, 0.0f), test::status::hostile_club_added(5, 0, 0, "Wolves")});
    ASSERT_EQ(st->region_pvp_flag, 1);
    ASSERT_TRUE(st->hostile_clubs.contains(5));
    deliver({test::world::player_appear(
                 {.id = 0x502, .map_id = st->map_id, .club_id = 5, .name = "Cy", .position = {-10, 0, 10}}),
             test::world::player_appear(
                 {.id = 0x503, .map_id = st->map_id, .club_id = 5, .name = "Dee", .position = {10, 0, 10}})});
    ASSERT_TRUE(st->player_map.contains(0x502) && st->player_map.contains(0x503));
    finger_tap(pixel_of(st->player_map.at(0x503)));
    ASSERT_EQ(st->input.selected_target.id, 0x503u);
    EXPECT_NE(st->attack_target.id, 0x503u) << "a first tap only selects";
    const TouchHudLayout l = touch_hud_layout(skills().ui, *st, kW, kH);
    ASSERT_EQ(l.buttons[5].kind, kForcePkButton);
    finger_tap({static_cast<std::int32_t>(l.buttons[5].x), static_cast<std::int32_t>(l.buttons[5].y)});
    ASSERT_EQ(skills().ui.force_pk, 1);
    finger_tap(pixel_of(st->player_map.at(0x502)));
    EXPECT_EQ(st->input.selected_target.id, 0x502u);
    EXPECT_EQ(st->attack_target.id, 0x502u);
}

// A panel the player moved and scaled takes its touches where it is drawn:
// an entry of the grid there reaches the menu (Equipment opens the inspect
// window), and the panel's default place is the world's.
TEST_F(SkillTaps, AMovedTargetPanelTakesItsTouchesWhereItIsDrawn) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->settings.touch_layout = true;
    // Left of the middle: the touch layout's stance and AUTO buttons stand
    // right of it, and a panel laid over them gives them its touches first.
    st->settings.hud_layout.elements[hud::kTargetElement] = {1, 0.3f, 0.6f, 1.25f};
    deliver({test::world::player_appear({.id = 0x501, .map_id = st->map_id, .name = "Bob", .position = {-10, 0, 10}})});
    ASSERT_TRUE(st->player_map.contains(0x501));
    const game::FieldPlayer& bob = st->player_map.at(0x501);
    ASSERT_TRUE(bob.model.has_value());
    finger_tap(pixel_of(bob));
    ASSERT_EQ(st->input.selected_target.id, 0x501u);
    ASSERT_EQ(st->input.selected_target.kind, game::kKindPlayer);
    const hud::HudView view = stage().hud_view();
    std::vector<hud::PlayerMenuEntry> entries;
    game::player_menu_entries(*st, {.view = &view, .width = kW, .height = kH}, entries);
    ASSERT_FALSE(entries.empty());
    const auto equipment = std::find_if(entries.begin(), entries.end(),
                                        [](const hud::PlayerMenuEntry& e) { return e.label == hud::kMenuEquipment; });
    ASSERT_NE(equipment, entries.end());
    const ui::UiRect placed = hud::map_rect_to_hud_panel(view, hud::kTargetElement, kW, kH, equipment->rect);
    EXPECT_FLOAT_EQ(placed.width, equipment->rect.width * 1.25f);
    finger_down(inside(placed));
    EXPECT_FALSE(stage().touch_router().camera_touch().has_value());
    finger_up(inside(placed));
    EXPECT_EQ(st->status.inspect.open, 1);
    EXPECT_EQ(st->status.inspect.id, 0x501u);
    // The inspect window takes the whole screen's input while open; Escape closes it.
    ui::FrameInput esc = idle();
    esc.keys[platform::kKeyEscape] = ui::kKeyPressed;
    frame(esc);
    frame(idle());
    ASSERT_EQ(st->status.inspect.open, 0);
    // Where the panel would stand unmoved nothing of it is left.
    const ui::UiRect unmoved = hud::target_panel_rect(view, kW, kH);
    const ui::UiRect moved = hud::map_rect_to_hud_panel(view, hud::kTargetElement, kW, kH, unmoved);
    ASSERT_GT(moved.top, unmoved.bottom);
    finger_down(inside(unmoved));
    EXPECT_TRUE(stage().touch_router().camera_touch().has_value());
    finger_up(inside(unmoved));
}

}  // namespace skill_tap_test
}  // namespace vanto::skill

// The skill bar on the game screen over the loopback peer: the quick skill
// tray's layout and information box, the bar's keys and the tray's clicks
// through the frame's input pass, and the touch HUD's layout, hit test and
// floating joystick.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "net/tray_wire.hpp"
#include "rules/skills.hpp"
#include "game/ground_items.hpp"
#include "game/world_input.hpp"
#include "hud/name_display.hpp"
#include "render/camera.hpp"
#include "skill/skillui/input.hpp"
#include "skill/skillui/picking.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/tray.hpp"
#include "skill_stage.hpp"
#include "ui/font.hpp"

namespace vanto::skill {
namespace skill_bar_test {

using namespace test_stage;

constexpr std::uint32_t kStrike = 0x00000001, kWhirl = 0x00010001, kHeal = 0x00000002;
constexpr std::uint32_t kSkillRequest = 3303;
constexpr std::uint8_t kKey3 = 0x04, kKey5 = 0x06, kKeyF2 = 0x3C, kKeyK = 0x25;

// ---- Tray layout ----

TEST(TrayLayout, WithoutControlsTheBuiltInPlacesStand) {
    const ui::UiConfig none;
    const QuickSkillTrayLayout l = quick_skill_tray_layout(none);
    for (std::size_t p = 0; p < kTraySlotsShown; ++p) {
        const float fp = static_cast<float>(p);
        EXPECT_EQ(l.slots[p].left, 0.0f);
        EXPECT_EQ(l.slots[p].right, 41.0f);
        EXPECT_EQ(l.slots[p].top, 41.0f + 38.0f * fp) << p;
        EXPECT_EQ(l.slots[p].bottom, 79.0f + 38.0f * fp) << p;
    }
    EXPECT_EQ(l.slot_end.top, 421.0f);
    EXPECT_EQ(l.slot_end.bottom, 440.0f);
    EXPECT_EQ(l.tab_button.left, 3.0f);
    EXPECT_EQ(l.tab_button.right, 38.0f);
    EXPECT_EQ(l.tab_button.top, 423.0f);
    EXPECT_EQ(l.tab_button.bottom, 439.0f);
    EXPECT_EQ(l.skill_window_button.left, 0.0f);
    EXPECT_EQ(l.skill_window_button.right, 41.0f);
    EXPECT_EQ(l.skill_window_button.top, 460.0f);
    EXPECT_EQ(l.skill_window_button.bottom, 478.0f);
}

TEST(TrayLayout, OnlyTheConfiguredSlotMoves) {
    ui::UiConfig config;
    ui::ControlCfg slot3;
    slot3.texture = "tray.tga";
    slot3.rect = ui::UiRect::from_xywh(5, 200, 30, 30);
    config.emplace("BASIC_QUICK_SKILL_TRAY_SLOT3", slot3);
    ui::ControlCfg window;
    window.rect = ui::UiRect::from_xywh(10, 50, 41, 415);
    config.emplace("QUICK_SKILL_TRAY_TAB_WINDOW", window);
    const QuickSkillTrayLayout l = quick_skill_tray_layout(config);
    EXPECT_EQ(l.slots[3].left, 15.0f);
    EXPECT_EQ(l.slots[3].top, 250.0f);
    EXPECT_EQ(l.slots[3].width, 30.0f);
    for (std::size_t p : {0u, 2u, 4u, 9u}) {
        EXPECT_EQ(l.slots[p].left, 10.0f) << p;
        EXPECT_EQ(l.slots[p].top, 50.0f + 38.0f * static_cast<float>(p)) << p;
    }
    // Slot 0's image serves every slot; the configuration gave it none here.
    EXPECT_TRUE(l.slot_image.texture.empty());
    EXPECT_EQ(l.skill_window_button.top, 50.0f + 415.0f + 4.0f);
}

TEST(TrayLayout, TheCacheLooksTheControlsUpOncePerConfiguration) {
    ui::UiConfig a;
    ui::ControlCfg window;
    window.rect = ui::UiRect::from_xywh(100, 50, 41, 415);
    a.emplace("QUICK_SKILL_TRAY_TAB_WINDOW", window);
    const ui::UiConfig b;
    TrayLayoutCache cache;
    EXPECT_EQ(cache.get(&a).window.left, 100.0f);
    EXPECT_EQ(cache.get(&b).window.left, 0.0f);
    EXPECT_EQ(cache.get(nullptr).window.left, 0.0f);
}

// ---- Information box ----

// A weapon surcharge on the SP cost, as the items feature adds it.
struct Surcharge final : SkillSpCosts {
    std::uint32_t extra = 0;
    std::uint32_t sp_cost(const game::GameState&, const rules::SkillData& skill, std::uint16_t level) const override {
        return skill.level(level).sp_cost + extra;
    }
};

TEST(TrayInfo, RangeLevelAndCosts) {
    game::GameState state;
    TestEquipment worn;
    Surcharge surcharge;
    state.services.offer<SkillEquipment>(&worn, "test");
    rules::SkillData s;
    s.id = 7;
    s.name = "Cut";
    s.target_mode = 1;
    s.target_side = 1;
    s.levels[3].sp_cost = 5;
    s.levels[3].mp_cost = 4;
    s.levels[3].cooldown = 2.5f;
    s.levels[3].duration = 1.0f;
    state.player_state.learned[7] = 3;
    struct Case {
        std::uint16_t base_range;
        std::uint32_t side;
        float bonus;
        std::string line;
    } cases[] = {
        {0, 1, 0.0f, "target: enemy  range 20"},
        {10, 1, 3.7f, "target: enemy  range 23"},
        {10, 0, 3.7f, "target: ally / self  range 20"},  // the bonus is the enemy skills'
        {35, 1, -40.0f, "target: enemy  range 1"},        // never below 1
    };
    for (const Case& c : cases) {
        s.base_range = c.base_range;
        s.target_side = c.side;
        worn.sums.enemy_range_bonus = c.bonus;
        EXPECT_EQ(tray_info_lines(state, s)[1].text, c.line);
    }
    const auto lines = tray_info_lines(state, s);
    EXPECT_EQ(lines[0].text, "Cut  Lv.4");
    EXPECT_EQ(lines[0].colour, kTrayNameColour);
    EXPECT_EQ(lines[2].text, "HP 0  MP 4  SP 5  CP 0");
    EXPECT_EQ(lines[4].text, "Cooldown 2.5s \xC2\xB7 Duration 1.0s");
    surcharge.extra = 10;
    state.services.offer<SkillSpCosts>(&surcharge, "test");
    EXPECT_EQ(tray_info_lines(state, s)[2].text, "HP 0  MP 4  SP 15  CP 0");
    EXPECT_EQ(skill_target_text(3, 1), "ground");
    EXPECT_EQ(skill_target_text(0, 7), "everyone around you");
    EXPECT_EQ(skill_target_text(9, 0), "?");
}

// ---- Keys and tray clicks through the game screen ----

class SkillBar : public SkillStage {
protected:
    const SkillUiState& ui() { return skills().ui; }
    void keys(std::initializer_list<std::uint8_t> codes) {
        ui::FrameInput in = idle();
        for (std::uint8_t c : codes) in.keys[c] = ui::kKeyPressed;
        frame(in);
        frame(idle());
    }
    std::vector<PeerBytes> sent(std::uint32_t type) { return of_type(new_field(), type); }
    QuickSkillTrayLayout tray() const { return quick_skill_tray_layout(ui::UiConfig{}); }
    static std::array<std::int32_t, 2> middle(const ui::UiRect& r) {
        return {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
    }
};

TEST_F(SkillBar, APageKeyAndASlotKeyInOneFrameSelectOnThatPage) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->player_state.skill_bar[12] = kHeal;
    keys({kKeyF2, kKey3});
    EXPECT_EQ(ui().page, 1u);
    EXPECT_EQ(st->player_state.active_slot, std::optional<std::size_t>(12));
    EXPECT_EQ(st->player_state.selected_skill, kHeal);
    const auto selects = sent(net::kTraySelectType);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(u16_at(selects[0], 8), 12);
}

TEST_F(SkillBar, OnTheDesktopASlotKeyOnlySelectsAndTellsOnlyAChange) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_FALSE(st->settings.touch_layout);
    keys({kKey5});
    EXPECT_EQ(st->player_state.active_slot, std::optional<std::size_t>(4));
    auto out = new_field();
    EXPECT_EQ(of_type(out, net::kTraySelectType).size(), 1u);
    EXPECT_TRUE(of_type(out, kSkillRequest).empty());
    keys({kKey5});
    EXPECT_TRUE(of_type(new_field(), net::kTraySelectType).empty());
    // The skill window open and no skill chosen: nothing.
    keys({kKeyK});
    ASSERT_TRUE(ui().skill_window_open);
    keys({kKey3});
    EXPECT_EQ(st->player_state.active_slot, std::optional<std::size_t>(4));
    out = new_field();
    EXPECT_TRUE(of_type(out, net::kTraySelectType).empty());
    EXPECT_TRUE(of_type(out, net::kTrayAssignType).empty());
}

// Escape closes the skill window first and clears the target only when no
// window was open. (Through the frame the game menu takes an Escape that
// finds no window open, so the pass is called here as the frame calls it.)
TEST_F(SkillBar, EscapeClearsTheTargetOnlyWhenNoWindowIsOpen) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& target = st->input.selected_target;
    wolf(0x601, {10, 0, 0});
    target = {1u, 0x601, 1};
    const QuickSkillTrayLayout l = tray();
    SkillBarFrame bar{s, static_cast<std::uint32_t>(kW), static_cast<std::uint32_t>(kH), l, nullptr};
    ui::FrameInput esc = idle();
    esc.keys[platform::kKeyEscape] = ui::kKeyPressed;
    skills().ui.skill_window_open = 1;
    update_skill_ui(skills().ui, *st, skills(), bar, esc);
    EXPECT_FALSE(ui().skill_window_open);
    EXPECT_EQ(target.flags & 1u, 1u);
    update_skill_ui(skills().ui, *st, skills(), bar, esc);
    EXPECT_EQ(target.flags & 1u, 0u);
    // K toggles the window through the frame.
    keys({kKeyK});
    EXPECT_TRUE(ui().skill_window_open);
    keys({kKeyK});
    EXPECT_FALSE(ui().skill_window_open);
}

TEST_F(SkillBar, TrayClicksSelectClearAndTurnThePage) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const QuickSkillTrayLayout l = tray();
    // Slot 1 holds Whirl: a left click selects it, a right click empties it.
    left_click(middle(l.slots[1]));
    EXPECT_EQ(st->player_state.selected_skill, kWhirl);
    auto selects = sent(net::kTraySelectType);
    ASSERT_EQ(selects.size(), 1u);
    EXPECT_EQ(u16_at(selects[0], 8), 1);
    right_click(middle(l.slots[1]));
    EXPECT_EQ(st->player_state.skill_bar[1], game::kEmptySkillSlot);
    const auto clears = sent(net::kTrayClearType);
    ASSERT_EQ(clears.size(), 1u);
    EXPECT_EQ(clears[0].size(), 10u);
    EXPECT_EQ(u16_at(clears[0], 8), 1);
    // An empty slot: nothing goes out.
    right_click(middle(l.slots[1]));
    EXPECT_TRUE(sent(net::kTrayClearType).empty());
    // The tab and the slot end turn the page, wrapping after the fourth.
    for (std::uint64_t expected : {1u, 2u, 3u, 0u}) {
        left_click(middle(expected % 2 ? l.tab_button : l.slot_end));
        EXPECT_EQ(ui().page, expected);
    }
    left_click(middle(l.skill_window_button));
    EXPECT_TRUE(ui().skill_window_open);
}

// ---- Touch HUD layout ----

TEST(TouchHudLayout, DefaultsOnA1040By960Screen) {
    const SkillUiState ui;
    const settings::ClientOptions options;
    const TouchHudLayout l = touch_hud_layout(ui, options, nullptr, 1040, 960);
    EXPECT_NEAR(l.scale, 1.456f, 1e-5f);
    EXPECT_NEAR(l.attack.x, 932.256f, 1e-3f);
    EXPECT_NEAR(l.attack.y, 853.712f, 1e-3f);
    EXPECT_NEAR(l.skills[0].x, 823.638f, 1e-3f);
    EXPECT_NEAR(l.skills[0].y, 865.069f, 1e-3f);
    EXPECT_NEAR(l.skill_radius[0], 32.032f, 1e-3f);
    const std::int64_t kinds[] = {3, 2, 4, 5, 6, 7};
    for (std::size_t i = 0; i < 6; ++i) EXPECT_EQ(l.buttons[i].kind, kinds[i]);
    EXPECT_NEAR(touch_hud_scale(1040, 960), l.scale, 1e-6f);
}

TEST(TouchHudLayout, SkillScaleGrowsTheSkillButtonsAroundAttack) {
    const SkillUiState ui;
    const settings::ClientOptions options;
    settings::HudLayout plain, scaled;
    scaled.skill_scale = 1.5f;
    const TouchHudLayout a = touch_hud_layout(ui, options, &plain, 1040, 960);
    const TouchHudLayout b = touch_hud_layout(ui, options, &scaled, 1040, 960);
    EXPECT_NEAR(b.attack.x, a.attack.x, 1e-3f);
    EXPECT_NEAR(b.attack.y, a.attack.y, 1e-3f);
    for (std::size_t i = 0; i < 10; ++i) EXPECT_NEAR(b.skill_radius[i], 1.5f * a.skill_radius[i], 1e-3f) << i;
    // The buttons above "Attack" stay clear of the screen's edges, which would push the others back.
    for (std::size_t i : {1u, 2u, 5u, 6u, 7u}) {
        const float da = std::hypot(a.skills[i].x - a.attack.x, a.skills[i].y - a.attack.y);
        const float db = std::hypot(b.skills[i].x - b.attack.x, b.skills[i].y - b.attack.y);
        EXPECT_NEAR(db, 1.5f * da, 1e-2f) << i;
    }
}

TEST(TouchHudLayout, TheNearerCentreWinsWhereControlsOverlap) {
    // "Attack" and skill button 3 overlapping, as a player's layout may put them.
    TouchHudLayout l;
    l.attack = {100, 100};
    l.attack_radius = 40;
    l.skills.fill({-500, -500});
    l.skills[3] = {150, 100};
    l.skill_radius[3] = 30;
    EXPECT_EQ(touch_hud_hit_test(l, 124, 100), (TouchHit{kAttackButton, 0}));  // 24 from Attack, 26 from skill 3
    EXPECT_EQ(touch_hud_hit_test(l, 126, 100), (TouchHit{kSkillButton, 3}));
    EXPECT_EQ(touch_hud_hit_test(l, 125, 100), (TouchHit{kAttackButton, 0}));  // equally near: the first stays
    EXPECT_EQ(touch_hud_hit_test(l, 1, 1).kind, kNoTouchButton);
    // A list that ends early: the later entries are not tested.
    l.buttons[0] = {kLootButton, 0, 300, 300};
    l.button_radius[0] = 20;
    l.buttons[1] = {kNoTouchButton, 0, 0, 0};
    l.buttons[2] = {kRideButton, 0, 400, 400};
    l.button_radius[2] = 20;
    EXPECT_EQ(touch_hud_hit_test(l, 300, 300).kind, kLootButton);
    EXPECT_EQ(touch_hud_hit_test(l, 400, 400).kind, kNoTouchButton);
    // The page dots around the "Skill page" entry of the default layout.
    const SkillUiState ui;
    const TouchHudLayout d = touch_hud_layout(ui, settings::ClientOptions{}, nullptr, 1040, 960);
    const TouchButtonEntry& page = d.buttons[4];
    const float gap = 2.13f * d.button_radius[4];
    for (std::uint64_t k = 0; k < 4; ++k)
        EXPECT_EQ(touch_hud_hit_test(d, page.x + (static_cast<float>(k) - 1.5f) * gap, page.y), (TouchHit{kPageButton, k}));
}

// The layout editor's rectangles of the touch controls: the squares around
// their circles, and the span of the four page dots.
TEST(TouchHudLayout, TheEditorsSquaresAroundTheControls) {
    TouchHudLayout l;
    l.joystick = {100, 600};
    l.joystick_radius = 50;
    l.attack = {1000, 600};
    l.attack_radius = 40;
    for (std::size_t i = 0; i < 10; ++i) {
        l.skills[i] = {500.0f + 10 * static_cast<float>(i), 300};
        l.skill_radius[i] = 20 + static_cast<float>(i);
    }
    for (std::size_t i = 0; i < 6; ++i) {
        l.buttons[i] = {static_cast<std::int64_t>(i) + 2, 0, 800, 100.0f + 50 * static_cast<float>(i)};
        l.button_radius[i] = 10;
    }
    struct Case {
        std::uint32_t element;
        std::optional<ui::UiRect> want;
    };
    const Case cases[] = {
        {0, ui::ltrb(50, 550, 150, 650)},
        {9, ui::ltrb(960, 560, 1040, 640)},
        {1, ui::ltrb(480, 280, 520, 320)},
        {8, ui::ltrb(543, 273, 597, 327)},     // skill button 7
        {23, ui::ltrb(552, 272, 608, 328)},    // skill button 8
        {24, ui::ltrb(561, 271, 619, 329)},    // skill button 9
        {10, ui::ltrb(790, 90, 810, 110)},     // the first four entries
        {13, ui::ltrb(790, 240, 810, 260)},
        {14, ui::ltrb(800 - 1.5f * 21.3f - 10, 290, 800 + 1.5f * 21.3f + 10, 310)},  // d = 2.13 r
        {22, ui::ltrb(790, 340, 810, 360)},    // Force PK
        {15, std::nullopt},                    // the quick slots are not the bar's
        {21, std::nullopt},
        {25, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.element);
        const std::optional<ui::UiRect> r = touch_hud_element_rect(l, c.element);
        ASSERT_EQ(r.has_value(), c.want.has_value());
        if (!r) continue;
        EXPECT_NEAR(r->left, c.want->left, 1e-3f);
        EXPECT_NEAR(r->top, c.want->top, 1e-3f);
        EXPECT_NEAR(r->right, c.want->right, 1e-3f);
        EXPECT_NEAR(r->bottom, c.want->bottom, 1e-3f);
    }
    // A button list that ends early leaves the later controls without a square.
    l.buttons[2].kind = kNoTouchButton;
    EXPECT_TRUE(touch_hud_element_rect(l, 11).has_value());
    EXPECT_FALSE(touch_hud_element_rect(l, 12).has_value());
    EXPECT_FALSE(touch_hud_element_rect(l, 22).has_value());
}

TEST(TouchHudLayout, CancelZoneOnA1280By720Screen) {
    const CancelZone z = aim_cancel_zone(1280, 720);
    EXPECT_NEAR(z.x, 1186.816f, 1e-3f);
    EXPECT_NEAR(z.y, 281.744f, 1e-3f);
    EXPECT_NEAR(z.r, 52.416f, 1e-3f);
    EXPECT_TRUE(z.contains(z.x + z.r - 0.01f, z.y));
    EXPECT_FALSE(z.contains(z.x + z.r + 0.01f, z.y));
}

TEST(FloatingJoystick, PlacedInsideTheScreenAndNotOnATinyOne) {
    game::GameState state;
    state.settings.options->joystick_floating = true;
    SkillUiState ui;
    const float r = touch_hud_layout(ui, state, 1280, 720).joystick_radius;
    place_floating_joystick(ui, state, 2, 2, 1280, 720);
    EXPECT_EQ(ui.joystick_placed, 1u);
    EXPECT_FLOAT_EQ(ui.joystick_anchor[0], 6 + r);
    EXPECT_FLOAT_EQ(ui.joystick_anchor[1], 6 + r);
    EXPECT_FLOAT_EQ(touch_hud_layout(ui, state, 1280, 720).joystick.x, 6 + r);
    // 60 x 60: a joystick of radius 42.68 needs 97.4 pixels.
    SkillUiState small;
    ASSERT_GT(2 * (touch_hud_layout(small, state, 60, 60).joystick_radius + 6), 60.0f);
    place_floating_joystick(small, state, 2, 2, 60, 60);
    EXPECT_EQ(small.joystick_placed, 0u);
    const SkillUiState fresh;
    const TouchHudLayout l = touch_hud_layout(fresh, state, 1280, 720);
    EXPECT_TRUE(floating_joystick_zone_hit(ui, state, l.joystick.x, l.joystick.y, 1280, 720));
    EXPECT_FALSE(floating_joystick_zone_hit(ui, state, 1270, 100, 1280, 720));
}

// ---- Touch HUD drawing ----

class TouchDrawing : public ::testing::Test {
protected:
    game::GameState state;
    SkillFeature feature{nullptr};
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::UiDrawList list;

    void SetUp() override {
        state.settings.touch_layout = true;
        state.services.offer<SkillFeature>(&feature, "skills");
        rules::SkillData d;
        d.id = kStrike;
        d.name = "Strike";
        d.icon_sheet = "icons.tga";
        d.target_mode = 1;
        d.target_side = 1;
        state.player_state.skills.insert(d.id, d);
        state.player_state.learned[d.id] = 0;
        state.player_state.skill_bar[0] = kStrike;
    }
    SkillUiState& ui() { return feature.state().ui; }
    void draw(std::uint32_t w = 1280, std::uint32_t h = 720) {
        list.clear();
        draw_touch_hud(list, fonts, ui(), state, &state.settings.hud_layout, w, h);
    }
    std::size_t triangles(std::uint32_t colour) const {
        return static_cast<std::size_t>(std::count_if(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TriangleCmd>(&c);
            return t && t->colour == colour;
        }));
    }
    std::vector<const ui::ImageCmd*> images(std::string_view name) const {
        std::vector<const ui::ImageCmd*> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == name) out.push_back(i);
        return out;
    }
    std::vector<const ui::TextCmd*> texts(std::string_view text) const {
        std::vector<const ui::TextCmd*> out;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text) out.push_back(t);
        return out;
    }
};

TEST_F(TouchDrawing, CooldownSweepsFromFullToOneTriangle) {
    constexpr std::uint32_t kSweep = 0xA8000000u;
    feature.state().cooldowns[kStrike] = {4.0f, 0.0f};  // no total: the whole disc
    draw();
    EXPECT_EQ(triangles(kSweep), 28u);
    EXPECT_EQ(texts("4").size(), 1u);
    feature.state().cooldowns[kStrike] = {0.03f, 10.0f};
    draw();
    EXPECT_EQ(triangles(kSweep), 1u);
    EXPECT_EQ(texts("1").size(), 1u);
    feature.state().cooldowns.clear();
    draw();
    EXPECT_EQ(triangles(kSweep), 0u);
}

TEST_F(TouchDrawing, SelectedEdgeEvenForAnUnknownSkill) {
    state.player_state.skill_bar[1] = 0x00ABCDEF;  // not in the skill table
    state.player_state.selected_skill = 0x00ABCDEF;
    draw();
    const auto edges = images("@hud-ring-edge.png");
    ASSERT_EQ(edges.size(), 10u);
    EXPECT_EQ(edges[0]->colour, 0xFFFFFFFFu);
    EXPECT_EQ(edges[1]->colour, 0xFFFFC850u);
    EXPECT_EQ(texts("+").size(), 9u);  // the unknown id and the eight empty slots
}

TEST_F(TouchDrawing, CurrentPageStaysGoldWhileAnotherIsPressed) {
    ui().page = 1;
    ui().pressed_button = {kPageButton, 3};
    draw();
    const auto rings = images("@hud-ring.png");
    ASSERT_EQ(rings.size(), 14u);  // ten slots, four pages
    const auto side = [](const ui::ImageCmd* i) { return i->corners[1].x - i->corners[0].x; };
    EXPECT_EQ(rings[11]->colour, 0xFFFFE0A0u);
    EXPECT_EQ(rings[13]->colour, 0xB0FFFFFFu);
    EXPECT_NEAR(side(rings[13]), 0.9f * side(rings[12]), 1e-3f);
}

TEST_F(TouchDrawing, AFloatingJoystickWithoutAFingerShowsOnlyTheHint) {
    state.settings.options->joystick_floating = true;
    draw();
    EXPECT_EQ(triangles(0x50202020u), 0u);
    EXPECT_EQ(triangles(0x30FFFFFFu), 64u + 28u);  // the hint ring and its dot
    state.settings.options->joystick_floating = false;
    draw();
    EXPECT_EQ(triangles(0x50202020u), 28u);
}

TEST_F(TouchDrawing, TheAimPadWithoutAPreviewNamesTheSkillOverAnEmptyLine) {
    const TouchHudLayout l = touch_hud_layout(ui(), state, 1280, 720);
    TouchSkillPress& press = ui().touch_press;
    press.button = 0;
    press.slot = 0;
    press.origin = {l.skills[0].x, l.skills[0].y};
    press.aim = {-0.5f, -0.5f};
    press.preview.state = 0;
    press.aiming = true;
    draw();
    const auto name = texts("Strike");
    ASSERT_EQ(name.size(), 1u);
    EXPECT_EQ(name[0]->colour, 0xFFFFFFFFu);
    const auto cancel = texts("CANCEL");
    ASSERT_EQ(cancel.size(), 1u);
    EXPECT_EQ(cancel[0]->colour, 0xFFFFFFFFu);
    press.in_cancel_zone = true;
    draw();
    EXPECT_EQ(texts("CANCEL")[0]->colour, 0xFFFF9A90u);
    // The box keeps 6 pixels from the right edge when the press is near it.
    press.origin = {1275, 600};
    draw();
    const auto fill = std::find_if(list.begin(), list.end(), [](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->colour == 0xE00C0E12u;
    });
    ASSERT_NE(fill, list.end());
    EXPECT_NEAR(std::get<ui::ImageCmd>(*fill).corners[1].x, 1280 - 6, 1e-3f);
    press.origin = {3, 600};
    draw();
    const auto left = std::find_if(list.begin(), list.end(), [](const ui::UiDrawCmd& c) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        return i && i->colour == 0xE00C0E12u;
    });
    EXPECT_NEAR(std::get<ui::ImageCmd>(*left).corners[0].x, 6, 1e-3f);
    // Released: no pad.
    press.preview.state = kPressIdle;
    draw();
    EXPECT_TRUE(texts("CANCEL").empty());
}

// A layout whose button list ends early draws the entries before its first
// kind -1 and none after it, though the later entries still name buttons.
TEST_F(TouchDrawing, AButtonListThatEndsEarlyDrawsNoLaterEntry) {
    // The entries in order: loot, change target, walk / run, ride, skill page, force PK.
    for (std::size_t end = 0; end <= 6; ++end) {
        SCOPED_TRACE("the list ends at entry " + std::to_string(end));
        TouchHudLayout l = touch_hud_layout(ui(), state, 1280, 720);
        if (end < l.buttons.size()) l.buttons[end].kind = kNoTouchButton;
        list.clear();
        draw_touch_hud(list, fonts, ui(), state, l, 1280, 720);
        EXPECT_EQ(!texts("Loot").empty(), end > 0);
        EXPECT_EQ(!texts("Walk").empty(), end > 2);
        EXPECT_EQ(!texts("Ride").empty(), end > 3);
        EXPECT_EQ(!texts("F1").empty(), end > 4);
        EXPECT_EQ(images("@hud-ring.png").size(), end > 4 ? 14u : 10u);  // ten slots, four pages
        EXPECT_EQ(!texts("PK").empty(), end > 5);
        // Loot, change target, walk / run and force PK are flat buttons.
        const auto flat = static_cast<std::size_t>((end > 0) + (end > 1) + (end > 2) + (end > 5));
        EXPECT_EQ(images(kFlatButtonImage).size(), flat);
    }
}

// ---- Picking ----

TEST(DropPicking, TheLastDrawnLabelOfADropStillThereWins) {
    game::GameState state;
    hud::NamePlates plates;
    state.services.offer(&plates, "plates");
    // Far off the camera's view, so only the labels can pick them.
    state.inventory.ground_items.emplace(5, game::GroundItem{1, {9000, 0, 9000}});
    state.inventory.ground_money.emplace(7, game::GroundMoney{10, {9000, 0, 9000}});
    plates.drops.push_back({5, ui::UiRect::from_xywh(10, 10, 40, 20)});
    plates.drops.push_back({7 | game::kMoneyTarget, ui::UiRect::from_xywh(30, 10, 40, 20)});
    EXPECT_EQ(pick_ground_drop_at(state, 40, 20, 1280, 720), std::optional<std::uint32_t>(7 | game::kMoneyTarget));
    EXPECT_EQ(pick_ground_drop_at(state, 15, 20, 1280, 720), std::optional<std::uint32_t>(5));
    EXPECT_EQ(pick_ground_drop_at(state, 70, 30, 1280, 720), std::optional<std::uint32_t>(7 | game::kMoneyTarget));
    // The money was picked up since the labels were drawn: the item's label answers.
    state.inventory.ground_money.erase(7);
    EXPECT_EQ(pick_ground_drop_at(state, 40, 20, 1280, 720), std::optional<std::uint32_t>(5));
    state.inventory.ground_items.erase(5);
    EXPECT_EQ(pick_ground_drop_at(state, 40, 20, 1280, 720), std::nullopt);
    EXPECT_EQ(pick_ground_drop_at(state, 40, 20, 0, 0), std::nullopt);  // a zero-sized screen counts as 1 x 1
}


// Where the nearest-drop search sees a world point on a w x h screen (its own
// arithmetic, so a test can put a drop at an exact pixel distance).
std::array<float, 2> skill_bar_drop_pixel(const game::GameState& state, math::Vec3 at, std::int32_t w, std::int32_t h) {
    const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(state), static_cast<std::uint32_t>(w),
                                                        static_cast<std::uint32_t>(h));
    const math::Vec4 p = math::transform({at.x, at.y, at.z, 1.0f}, m);
    return {static_cast<float>(w) * (0.5f + 0.5f * p.x / p.w), static_cast<float>(h) * (0.5f - 0.5f * p.y / p.w)};
}

// World points around the one drawn at a tapped pixel, by screen offset: one
// unit along `right` or `down` moves the drawing about one pixel.
struct SkillBarPixelFrame {
    math::Vec3 base, right, down;
    math::Vec3 at(float dx, float dy) const { return base + right * dx + down * dy; }
};
SkillBarPixelFrame skill_bar_pixel_frame(const game::GameState& state, std::int32_t x, std::int32_t y, std::int32_t w,
                                         std::int32_t h) {
    constexpr float kDepth = 60.0f;
    const auto point = [&](std::int32_t px, std::int32_t py) {
        const land::PickRay r = game::camera_pick_ray(state, px, py, w, h);
        return r.origin + r.direction * kDepth;
    };
    const math::Vec3 base = point(x, y);
    return {base, point(x + 1, y) - base, point(x, y + 1) - base};
}

// The squared pixel distance the search computes from a tap to a drop.
float skill_bar_drop_distance2(const game::GameState& state, math::Vec3 at, std::int32_t x, std::int32_t y,
                               std::int32_t w, std::int32_t h) {
    const std::array<float, 2> p = skill_bar_drop_pixel(state, at, w, h);
    const float dx = p[0] - static_cast<float>(x), dy = p[1] - static_cast<float>(y);
    return dx * dx + dy * dy;
}

// A drop place whose distance from the tap comes out at exactly 22 pixels
// (484 squared): the right offset bisected across the edge, over a fan of
// down offsets until the floats land on the edge itself.
std::optional<math::Vec3> skill_bar_point_on_edge(const game::GameState& state, const SkillBarPixelFrame& f,
                                                  std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    for (int k = 0; k < 4000; ++k) {
        const float dy = static_cast<float>(k) * 0.0013f;
        const auto d2 = [&](float dx) { return skill_bar_drop_distance2(state, f.at(dx, dy), x, y, w, h); };
        float lo = 18.0f, hi = 26.0f;
        if (!(d2(lo) < 484.0f && d2(hi) > 484.0f)) continue;
        for (int i = 0; i < 80; ++i) {
            const float mid = lo + (hi - lo) * 0.5f;
            if (mid == lo || mid == hi) break;
            const float v = d2(mid);
            if (v == 484.0f) return f.at(mid, dy);
            (v < 484.0f ? lo : hi) = mid;
        }
        if (d2(hi) == 484.0f) return f.at(hi, dy);
        if (d2(lo) == 484.0f) return f.at(lo, dy);
    }
    return std::nullopt;
}

// The nearest-drop search under the labels: the radius of 22 pixels excludes
// its edge, an item beats money at the same distance, and a drop behind the
// camera (on the very line of the tapped pixel, where its mirrored image
// falls on the tap) is never picked.
TEST(DropPicking, TheNearestDropWithinTheRadius) {
    constexpr std::int32_t kPickW = 1280, kPickH = 720, kTapX = 640, kTapY = 400;
    constexpr std::uint32_t kItem = 5, kMoney = 7;
    game::GameState state;
    const SkillBarPixelFrame frame = skill_bar_pixel_frame(state, kTapX, kTapY, kPickW, kPickH);
    const auto near = [&](float dx, float dy) { return frame.at(dx, dy); };
    const std::optional<math::Vec3> edge = skill_bar_point_on_edge(state, frame, kTapX, kTapY, kPickW, kPickH);
    ASSERT_TRUE(edge.has_value()) << "no drop place exactly 22 pixels away";
    const auto d2 = [&](math::Vec3 p) { return skill_bar_drop_distance2(state, p, kTapX, kTapY, kPickW, kPickH); };
    ASSERT_EQ(d2(*edge), 484.0f);
    ASSERT_LT(d2(near(21.5f, 0)), 484.0f);
    ASSERT_GT(d2(near(-22.3f, 0)), 484.0f);
    ASSERT_LT(d2(near(3, 4)), d2(near(12, 0)));
    // On the line through the eye and the tapped pixel, behind the eye: its
    // mirrored image falls right on the tap.
    const land::PickRay ray = game::camera_pick_ray(state, kTapX, kTapY, kPickW, kPickH);
    const math::Vec3 behind = ray.origin - ray.direction * 400.0f;
    ASSERT_LE(math::transform({behind.x, behind.y, behind.z, 1.0f},
                              render::camera_view_projection(game::game_camera_inputs(state), kPickW, kPickH))
                  .w,
              0.001f);
    struct Case {
        const char* what;
        std::optional<math::Vec3> item, money;
        std::optional<std::uint32_t> picked;
    };
    const Case cases[] = {
        {"an item exactly 22 pixels away", *edge, {}, std::nullopt},
        {"money exactly 22 pixels away", {}, *edge, std::nullopt},
        {"an item just inside", near(21.5f, 0), {}, kItem},
        {"money just outside", {}, near(-22.3f, 0), std::nullopt},
        {"an item and money at one place", near(10, 6), near(10, 6), kItem},
        {"money nearer than an item", near(12, 0), near(3, 4), kMoney | game::kMoneyTarget},
        {"an item behind the camera", behind, {}, std::nullopt},
        {"money behind the camera, an item far off", near(30, 0), behind, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.inventory.ground_items.clear();
        state.inventory.ground_money.clear();
        if (c.item) state.inventory.ground_items.emplace(kItem, game::GroundItem{1, *c.item});
        if (c.money) state.inventory.ground_money.emplace(kMoney, game::GroundMoney{10, *c.money});
        // No name plates: the search answers alone.
        EXPECT_EQ(pick_ground_drop_at(state, kTapX, kTapY, kPickW, kPickH), c.picked);
    }
}

}  // namespace skill_bar_test
}  // namespace vanto::skill

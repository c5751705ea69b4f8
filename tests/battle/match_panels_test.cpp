// The battlefield match panels as the HUD pass draws them: the Capture the
// Flag panel's boxes, centre column, carry bar and enemy-flag line; the
// School Wars panel's status line, badge and boxes with the schools' short
// names; the Zurodiv Wars tower panel, gauges and capture banner.
#include <gtest/gtest.h>

#include <bit>
#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "battle/ctf_panel.hpp"
#include "battle/match_panels.hpp"
#include "battle/schoolwars_panel.hpp"
#include "battle/zurodiv_hud.hpp"
#include "game/game_state.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include <functional>
#include <optional>
#include "net/join_wire.hpp"
#include "rules/logic.hpp"
#include "support/draw_lists.hpp"
#include "ui/font.hpp"

namespace vanto::battle {
namespace match_panels_test {

ui::FontSystem panel_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

std::vector<ui::UiRect> quads_of(const ui::UiDrawList& list, std::uint32_t colour) {
    std::vector<ui::UiRect> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->colour == colour && i->name.empty())
            out.push_back(ui::UiRect{i->corners[0].x, i->corners[2].x, i->corners[0].y, i->corners[2].y,
                                     i->corners[2].x - i->corners[0].x, i->corners[2].y - i->corners[0].y});
    return out;
}
ui::ControlCfg picture_control(std::string_view texture) {
    ui::ControlCfg c;
    c.texture = texture;
    c.rect = ui::UiRect::from_xywh(0, 0, 40, 20);
    c.texture_rect = ui::UiRect::from_xywh(0, 0, 1, 1);
    return c;
}
bool has_colour(const ui::UiDrawList& list, std::uint32_t colour) { return !quads_of(list, colour).empty(); }

class MatchPanels : public ::testing::Test {
protected:
    game::GameState game;
    BattleState battle;
    ui::FontCell fonts{panel_fonts()};
    ui::UiConfig config;
    data::GameTextTable texts;
    // A blink clock at a whole second: the blinks are in their first half.
    Instant now = Instant{} + std::chrono::hours(1);
    bool touch = false;

    void SetUp() override {
        game.own_info = std::make_unique<net::JoinRecord>();
        game.own_info->school = 0;
        game.own_id = 7;
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.school_names = {"Grand Old Academy", "Velkar", "tesmir"};
        game.logic = logic;
        battle.zurodiv.tower_names = {"Thermal", "Facility", "Nuclear"};
    }
    PanelView view(std::uint32_t w = 1024, std::uint32_t h = 768) {
        ui::HudInput in;
        in.buff_row = ui::UiRect::from_xywh(10, 10, 200, 30);
        return PanelView{.game = game, .battle = battle, .fonts = fonts, .config = &config, .texts = &texts,
                         .touch = touch, .hud = in, .now = now, .width = w, .height = h};
    }
    ui::UiDrawList draw_ctf() {
        ui::UiDrawList list;
        draw_ctf_match_panel(view(), list);
        return list;
    }
    ui::UiDrawList draw_sw() {
        ui::UiDrawList list;
        draw_schoolwars_match_panel(view(), list);
        return list;
    }
    std::uint32_t colour_of(const ui::UiDrawList& list, std::string_view text) {
        const ui::TextCmd* t = test::find_text(list, text);
        EXPECT_NE(t, nullptr) << text;
        return t ? t->colour : 0;
    }
    void ctf_in_battle(std::uint16_t own_team, std::uint16_t registered_team) {
        battle.flags.ctf_in_battle = 1;
        battle.ctf.own_team = own_team;
        battle.ctf.registered_team = registered_team;
    }
    void place_flag(std::uint16_t team, std::array<float, 3> at) {
        for (std::size_t i = 0; i < 3; ++i) {
            const auto bits = std::bit_cast<std::uint32_t>(at[i]);
            for (std::size_t b = 0; b < 4; ++b)
                battle.ctf.flag_positions[team * 20 + 8 + 4 * i + b] = static_cast<std::uint8_t>(bits >> (8 * b));
        }
    }
};

// --- Capture the Flag ---------------------------------------------------------------

TEST_F(MatchPanels, TheCaptureFlagTeamIsTheOwnTeamOrTheRegisteredOne) {
    ctf_in_battle(5, 1);
    EXPECT_EQ(ctf_player_team(battle.ctf), std::optional<std::uint16_t>(1));
    const ui::UiDrawList list = draw_ctf();
    // Only the blue box has the own border: it is the second box, right of the first.
    const auto own = quads_of(list, 0xFFADFF2Fu);
    ASSERT_FALSE(own.empty());
    const auto other = quads_of(list, 0xFF3E4042u);
    ASSERT_FALSE(other.empty());
    EXPECT_GT(own.front().left, other.front().left);
}

TEST_F(MatchPanels, APlayerWithoutATeamSeesNoOwnBorderNoBarAndOverAtTheEnd) {
    ctf_in_battle(2, 3);
    battle.ctf.phase = kPhaseReward;
    battle.ctf.winner = kBlueTeam;
    battle.ctf.carrying_flag = 1;
    const ui::UiDrawList list = draw_ctf();
    EXPECT_FALSE(has_colour(list, 0xFFADFF2Fu));
    EXPECT_FALSE(has_colour(list, 0xFF0B0B0Cu));  // no carry track
    EXPECT_EQ(colour_of(list, "Over"), 0xFF9A9C9Eu);
    EXPECT_TRUE(test::has_text(list, "Blue"));
}

TEST_F(MatchPanels, TheCentreColumnShowsTheClockTheTargetOrTheResult) {
    struct Case {
        std::uint8_t phase;
        float left;
        std::uint16_t to_win, winner, own;
        std::string upper;
        std::uint32_t colour;
        std::string lower;
    };
    const Case cases[] = {
        {kPhaseBattle, 299, 0, kNoTeam, 0, "04:59", 0xFFFF5040u, "to 1"},
        {kPhaseBattle, 300, 5, kNoTeam, 0, "05:00", 0xFFF0F0F0u, "to 5"},
        {kPhaseBattle, 0, 5, kNoTeam, 0, "Waiting", 0xFF9A9C9Eu, ""},
        {kPhaseReward, 0, 5, kBlueTeam, kRedTeam, "LOSE", 0xFF9A9C9Eu, "Blue"},
        {kPhaseReward, 0, 5, kRedTeam, kRedTeam, "WIN", 0xFFECB04Au, "Red"},
        {kPhaseRegistration, 0, 5, kNoTeam, 0, "Sign-up", 0xFF9A9C9Eu, ""},
        {kPhaseReward, 0, 5, kNoTeam, 0, "Over", 0xFF9A9C9Eu, ""},
    };
    for (const Case& c : cases) {
        ctf_in_battle(c.own, kNoTeam);
        battle.ctf.phase = c.phase;
        battle.ctf.time_left = c.left;
        battle.ctf.score_to_win = c.to_win;
        battle.ctf.winner = c.winner;
        const ui::UiDrawList list = draw_ctf();
        EXPECT_EQ(colour_of(list, c.upper), c.colour) << c.upper;
        if (!c.lower.empty()) EXPECT_TRUE(test::has_text(list, c.lower)) << c.lower;
    }
}

TEST_F(MatchPanels, TheCarryBarCountsTheSecondsAndTurnsRedBelowAQuarter) {
    ctf_in_battle(0, kNoTeam);
    battle.ctf.phase = kPhaseBattle;
    battle.ctf.carrying_flag = 1;
    struct Case {
        float left;
        std::string text;
        std::uint32_t fill;
    };
    for (const Case& c : {Case{14.2f, "15s", 0xFFE04030u}, Case{15.0f, "15s", 0xFFECB04Au},
                          Case{14.9f, "15s", 0xFFE04030u}, Case{-3.0f, "0s", 0}}) {
        battle.ctf.flag_time_left = c.left;
        const ui::UiDrawList list = draw_ctf();
        EXPECT_TRUE(test::has_text(list, c.text)) << c.left;
        const auto track = quads_of(list, 0xFF0B0B0Cu);
        ASSERT_EQ(track.size(), 1u) << c.left;
        if (c.fill == 0) {
            EXPECT_FALSE(has_colour(list, 0xFFE04030u));
            continue;
        }
        const auto fill = quads_of(list, c.fill);
        ASSERT_EQ(fill.size(), 1u) << c.left;
        EXPECT_NEAR(fill[0].width, track[0].width * c.left / 60, 0.01f) << c.left;
    }
}

TEST_F(MatchPanels, TheEnemyFlagLinePointsWithTheCameraAndCountsTensOfUnits) {
    ctf_in_battle(0, kNoTeam);
    battle.ctf.phase = kPhaseBattle;
    game.own_actor.position = {100, 0, 200};
    place_flag(kBlueTeam, {100, 5, 200});
    EXPECT_TRUE(test::has_text(draw_ctf(), "Enemy flag \xE2\x86\x91 0m"));
    place_flag(kBlueTeam, {110, 0, 210});
    EXPECT_TRUE(test::has_text(draw_ctf(), "Enemy flag \xE2\x86\x97 1m"));
    // The camera turned a quarter to the right: the flag ahead-right is now ahead-left.
    game.camera_yaw = 1.5707964f;
    EXPECT_TRUE(test::has_text(draw_ctf(), "Enemy flag \xE2\x86\x96 1m"));
    place_flag(kBlueTeam, {0, 0, 0});
    EXPECT_FALSE(test::has_text_starting(draw_ctf(), "Enemy flag"));
    struct Arrow {
        float deg;
        std::string_view arrow;
    };
    for (const Arrow& a : {Arrow{-22.5f, "\xE2\x86\x91"}, Arrow{22.5f, "\xE2\x86\x97"}, Arrow{90, "\xE2\x86\x92"},
                           Arrow{157.4f, "\xE2\x86\x98"}, Arrow{157.5f, "\xE2\x86\x93"}, Arrow{-180, "\xE2\x86\x93"},
                           Arrow{-157.5f, "\xE2\x86\x99"}, Arrow{-90, "\xE2\x86\x90"}, Arrow{-45, "\xE2\x86\x96"}})
        EXPECT_EQ(ctf_direction_arrow(a.deg), a.arrow) << a.deg;
}

TEST_F(MatchPanels, WithSchoolWarsAlsoRunningThePanelTakesTheSchoolWarsSize) {
    ctf_in_battle(0, kNoTeam);
    const ui::UiRect ctf = quads_of(draw_ctf(), 0xB8070708u).front();
    battle.flags.schoolwars_in_battle = 1;
    const ui::UiRect both = quads_of(draw_ctf(), 0xB8070708u).front();
    EXPECT_EQ(ctf.width, std::floor(196 * 0.93658537f));
    EXPECT_EQ(both.width, std::floor(228 * 0.93658537f));
    EXPECT_EQ(both.height, std::floor(46 * 0.93658537f));
}

TEST_F(MatchPanels, TheFlagIconOfATeamWhoseEnemyFlagIsAwayBlinks) {
    ctf_in_battle(0, kNoTeam);
    config["PVP_CAPTURE_THE_FLAG_SCORE_FLAG_RED"] = picture_control("flag_red.png");
    battle.ctf.flag_away = {0, 1};  // the blue flag is away: the red icon blinks
    EXPECT_NE(test::find_image(draw_ctf(), "flag_red.png"), nullptr);
    now += std::chrono::milliseconds(260);
    EXPECT_EQ(test::find_image(draw_ctf(), "flag_red.png"), nullptr);
    now += std::chrono::milliseconds(250);
    EXPECT_NE(test::find_image(draw_ctf(), "flag_red.png"), nullptr);
    battle.ctf.flag_away = {1, 0};  // only the blue icon blinks now
    now += std::chrono::milliseconds(250);
    EXPECT_NE(test::find_image(draw_ctf(), "flag_red.png"), nullptr);
}

// --- School Wars --------------------------------------------------------------------

TEST_F(MatchPanels, AWinnerOutsideTheBattleIsNamedInGoldWithAGoldStrip) {
    battle.flags.schoolwars_in_battle = 1;
    battle.schoolwars.phase = kPhaseReward;
    battle.schoolwars.winner = 1;
    battle.schoolwars.school_scores = {{{50, 0}, {3, 0}, {1, 0}}};
    ui::UiDrawList list = draw_sw();
    EXPECT_EQ(colour_of(list, "Velkar wins"), 0xFFECB04Au);
    // Strips are 2 high: the gold one is over the middle box.
    const auto gold = quads_of(list, 0xFFECB04Au);
    ASSERT_EQ(gold.size(), 1u);
    const auto red = quads_of(list, 0xFFD8443Au);
    ASSERT_FALSE(red.empty());
    EXPECT_GT(gold[0].left, red[0].left);
    // In the battle the clock is shown, not the winner.
    battle.schoolwars.phase = kPhaseBattle;
    battle.schoolwars.time_left = 510;
    battle.schoolwars.kills_to_win = 30;
    list = draw_sw();
    EXPECT_EQ(colour_of(list, "08:30  to 30"), 0xFFF0F0F0u);
    EXPECT_FALSE(test::has_text(list, "Velkar wins"));
}

TEST_F(MatchPanels, ATieForTheLeadDrawsNoGoldStrip) {
    battle.flags.schoolwars_in_battle = 1;
    battle.schoolwars.phase = kPhaseBattle;
    battle.schoolwars.time_left = 100;
    battle.schoolwars.school_scores = {{{10, 2}, {10, 2}, {4, 0}}};
    const ui::UiDrawList list = draw_sw();
    EXPECT_FALSE(has_colour(list, 0xFFECB04Au));
    EXPECT_EQ(colour_of(list, "01:40  to 1"), 0xFFFF5040u);
}

TEST_F(MatchPanels, TheDoublePointsBadgeBlinksOrCountsToTheNextPeriod) {
    battle.flags.schoolwars_in_battle = 1;
    battle.schoolwars.phase = kPhaseBattle;
    battle.schoolwars.time_left = 500;
    battle.schoolwars.double_points = 1;
    battle.schoolwars.double_points_timer = 9.2f;
    EXPECT_EQ(colour_of(draw_sw(), "x2 10s"), 0xFFFF5040u);
    now += std::chrono::milliseconds(170);  // 3 x 0.17 = 0.51
    EXPECT_EQ(colour_of(draw_sw(), "x2 10s"), 0xFFFFD27Au);
    battle.schoolwars.double_points = 0;
    battle.schoolwars.double_points_clock = 348;
    EXPECT_EQ(colour_of(draw_sw(), "x2 in 04:12"), 0xFF9A9C9Eu);
    // No badge outside the battle.
    battle.schoolwars.phase = kPhaseRegistration;
    EXPECT_FALSE(test::has_text_starting(draw_sw(), "x2"));
}

TEST_F(MatchPanels, TheOwnSchoolGetsTheGreenBorderAndName) {
    battle.flags.schoolwars_in_battle = 1;
    game.own_info->school = 2;
    ui::UiDrawList list = draw_sw();
    EXPECT_EQ(colour_of(list, "TSM"), 0xFFADFF2Fu);
    EXPECT_EQ(colour_of(list, "GOA"), 0xFFF0F0F0u);
    game.own_info->school = 5;
    list = draw_sw();
    EXPECT_FALSE(has_colour(list, 0xFFADFF2Fu));
    EXPECT_EQ(colour_of(list, "TSM"), 0xFFF0F0F0u);
}

TEST(SchoolAbbreviation, ShortNamesOfTheSchools) {
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"Grand Old Academy", "GOA"}, {"McAllister", "MA"}, {"tesmir", "TSM"}, {"Tesmir", "TSM"},
        {"TESMIR", "TSM"},            {"Orvane", "ORV"},    {"Ash", "ASH"},    {"", ""},
        {"Black  Rose", "BR"},        {"\xC3\xA9toile", "\xC3\x89TO"},  // étoile: ÉTO
        {"\xC3\x89" "cole Nord", "\xC3\x89N"}};
    for (const auto& [name, short_name] : cases) EXPECT_EQ(school_abbreviation(name), short_name) << name;
}

// --- Zurodiv Wars -------------------------------------------------------------------

TEST_F(MatchPanels, TheTowerPanelIsCentredAndScaled) {
    struct Case {
        std::uint32_t w, h;
        float width, height, left;
    };
    for (const Case& c : {Case{1024, 768, 420, 54, 302}, Case{1920, 1080, 588, 75.6f, 666}}) {
        ui::UiDrawList list;
        draw_zurodiv_tower_panel(view(c.w, c.h), list);
        const auto bg = quads_of(list, 0xC0101418u);
        ASSERT_FALSE(bg.empty());
        EXPECT_NEAR(bg[0].width, c.width, 0.01f);
        EXPECT_NEAR(bg[0].height, c.height, 0.01f);
        EXPECT_EQ(bg[0].left, c.left);
    }
}

TEST_F(MatchPanels, FreeTowersWithoutImagesAreGreyBoxesAndTheClockOrWinnerFollowThePhase) {
    battle.zurodiv.phase = kPhaseBattle;
    battle.zurodiv.time_left = 0;
    ui::UiDrawList list;
    draw_zurodiv_tower_panel(view(), list);
    EXPECT_EQ(quads_of(list, 0xFF9A9A9Au).size(), 3u);  // no winner box either
    EXPECT_EQ(quads_of(list, 0xFF000000u).size(), 12u);  // their borders
    EXPECT_FALSE(test::has_text(list, "00:00"));
    battle.zurodiv.time_left = 200;
    list.clear();
    draw_zurodiv_tower_panel(view(), list);
    EXPECT_EQ(colour_of(list, "03:20"), 0xFFFF0000u);
    battle.zurodiv.phase = kPhaseReward;
    battle.zurodiv.winner = 3;
    list.clear();
    draw_zurodiv_tower_panel(view(), list);
    EXPECT_EQ(quads_of(list, 0xFF9A9A9Au).size(), 4u);
    config["ZURODIV_TOWER_WINNER_IMAGE_NONE"] = picture_control("none.png");
    list.clear();
    draw_zurodiv_tower_panel(view(), list);
    EXPECT_NE(test::find_image(list, "none.png"), nullptr);
}

TEST_F(MatchPanels, TheCaptureBannerFadesInItsFourthSecond) {
    battle.flags.zurodiv_in_battle = 1;
    battle.zurodiv.capture_school = 7;
    battle.zurodiv.capture_time = now - std::chrono::milliseconds(3500);
    ui::UiDrawList list;
    draw_tower_capture_banner(view(), list);
    const ui::TextCmd* t = test::find_text(list, " captured a tower");
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->colour, 0x7FFFFFFFu);  // alpha 127
    EXPECT_EQ(quads_of(list, 0x7F9A9A9Au).size(), 2u);  // the grey lines
    battle.zurodiv.capture_by_own_school = 1;
    battle.zurodiv.capture_time = now - std::chrono::seconds(1);
    list.clear();
    draw_tower_capture_banner(view(), list);
    EXPECT_EQ(colour_of(list, "Your school controls two towers! Capture the last one!"), 0xFFFFFFFFu);
    battle.zurodiv.capture_time = now - std::chrono::seconds(4);
    list.clear();
    draw_tower_capture_banner(view(), list);
    EXPECT_TRUE(list.empty());
}

// A tower in view, targeted, at `at`; its progress values (schools 0, 1, 2) and owner.
class TowerGauges : public MatchPanels {
protected:
    static constexpr std::uint32_t kTower = 0x901;
    static constexpr std::uint32_t kTowerClass = 77;
    void SetUp() override {
        MatchPanels::SetUp();
        rules::CrowData crow;
        crow.type = 2;
        game.crow_table.insert(kTowerClass, crow);
        game.own_actor.position = {0, 0, 0};
        game.input.selected_target = {1, kTower, 2};
    }
    void tower(math::Vec3 at, std::array<float, 3> progress, std::uint16_t owner) {
        game::FieldPlayer& t = game.creature_map[kTower];
        t.class_id = kTowerClass;
        t.position = at;
        ZurodivPlayer& z = battle.zurodiv.zurodiv_players[kTower];
        z.side = owner;
        z.extra_a = std::uint64_t{std::bit_cast<std::uint32_t>(progress[0])} |
                    std::uint64_t{std::bit_cast<std::uint32_t>(progress[1])} << 32;
        z.extra_b = std::bit_cast<std::uint32_t>(progress[2]);
    }
    // The three gauge backgrounds (fallback boxes), left to right.
    std::vector<ui::UiRect> gauges(std::uint32_t w = 1024, std::uint32_t h = 768) {
        ui::UiDrawList list;
        draw_tower_gauges(view(w, h), list);
        last = list;
        return quads_of(list, 0xC0101418u);
    }
    // Where the camera shows a point, or none behind it.
    std::optional<std::array<float, 2>> shown(math::Vec3 p, std::uint32_t w = 1024, std::uint32_t h = 768) {
        const math::Vec4 c = math::transform({p.x, p.y, p.z, 1}, render::camera_view_projection(
                                                                      game::game_camera_inputs(game), w, h));
        if (c.w <= 0.001f) return std::nullopt;
        return std::array{(c.x / c.w * 0.5f + 0.5f) * w, (0.5f - c.y / c.w * 0.5f) * h};
    }
    // A point on the ground the camera shows where `want` says (searched along both axes).
    std::optional<math::Vec3> ground_where(const std::function<bool(std::array<float, 2>)>& want) {
        for (float r = 10; r < 4000; r *= 1.25f)
            for (const math::Vec3 p : {math::Vec3{r, 0, 0}, math::Vec3{-r, 0, 0}, math::Vec3{0, 0, r}, math::Vec3{0, 0, -r},
                                       math::Vec3{r, 0, r}, math::Vec3{-r, 0, r}, math::Vec3{r, 0, -r}, math::Vec3{-r, 0, -r}})
                if (const auto s = shown(p); s && want(*s)) return p;
        return std::nullopt;
    }
    ui::UiDrawList last;
};

TEST_F(TowerGauges, TheGaugesFloatOverTheTowerAndStayOnTheScreen) {
    tower({0, 0, 0}, {40, 0, 100}, 2);
    auto g = gauges();
    ASSERT_EQ(g.size(), 3u);
    EXPECT_EQ(g[1].left - g[0].left, 53.0f);
    EXPECT_EQ(g[0].width, 52.0f);
    // The full gauge is filled whole, the empty one not at all; the owner gets its frame.
    const auto fills = [&](std::uint32_t colour) { return quads_of(last, colour); };
    ASSERT_EQ(fills(0xC04FA3FFu).size(), 1u);
    EXPECT_NEAR(fills(0xC04FA3FFu)[0].height, 52 * 0.4f, 0.01f);
    EXPECT_TRUE(fills(0xC0FF6B5Au).empty());
    ASSERT_EQ(fills(0xC06BE07Au).size(), 1u);
    EXPECT_EQ(fills(0xC06BE07Au)[0].height, 52.0f);
    EXPECT_FALSE(fills(0xFFD5B479u).empty());
    // Beyond the bounds: 150 fills the gauge, -5 nothing.
    tower({0, 0, 0}, {150, -5, 0}, 3);
    gauges();
    ASSERT_EQ(fills(0xC04FA3FFu).size(), 1u);
    EXPECT_EQ(fills(0xC04FA3FFu)[0].height, 52.0f);
    EXPECT_TRUE(fills(0xC0FF6B5Au).empty());
    EXPECT_TRUE(fills(0xFFD5B479u).empty());

    const auto left = ground_where([](auto s) { return s[0] < 20 && s[0] > -400 && s[1] > 200 && s[1] < 700; });
    ASSERT_TRUE(left.has_value());
    tower(*left, {}, 3);
    EXPECT_EQ(gauges()[0].left, 2.0f);  // the row starts at 0
    const auto right = ground_where([](auto s) { return s[0] > 1004 && s[0] < 1400 && s[1] > 200 && s[1] < 700; });
    ASSERT_TRUE(right.has_value());
    tower(*right, {}, 3);
    EXPECT_EQ(gauges()[2].right, 1024.0f - 163 + 2 + 2 * 53 + 52);  // the row ends at the edge
    const auto top = ground_where([](auto s) { return s[1] < 30 && s[1] > -300 && s[0] > 200 && s[0] < 800; });
    ASSERT_TRUE(top.has_value());
    tower(*top, {}, 3);
    EXPECT_EQ(gauges()[0].top, 2.0f);
    const auto behind = [&]() -> std::optional<math::Vec3> {
        for (float r = 10; r < 4000; r *= 1.5f)
            for (const math::Vec3 p : {math::Vec3{r, 0, 0}, math::Vec3{-r, 0, 0}, math::Vec3{0, 0, r}, math::Vec3{0, 0, -r}})
                if (!shown(p)) return p;
        return std::nullopt;
    }();
    ASSERT_TRUE(behind.has_value());
    tower(*behind, {}, 3);
    EXPECT_TRUE(gauges().empty());
}

TEST_F(TowerGauges, OnlyALiveTargetedTowerHasGauges) {
    tower({0, 0, 0}, {}, 3);
    ASSERT_EQ(gauges().size(), 3u);
    game.creature_map[kTower].dead = 1;
    EXPECT_TRUE(gauges().empty());
    game.creature_map[kTower].dead = 0;
    game.crow_table.insert(kTowerClass, rules::CrowData{});  // not a tower
    EXPECT_TRUE(gauges().empty());
    rules::CrowData crow;
    crow.type = 2;
    game.crow_table.insert(kTowerClass, crow);
    game.input.selected_target.flags = 0;
    EXPECT_TRUE(gauges().empty());
}

TEST_F(MatchPanels, TowerProgressIsThreeFloatsInTheTwoValues) {
    ZurodivPlayer t;
    t.extra_a = std::uint64_t{std::bit_cast<std::uint32_t>(25.0f)} | std::uint64_t{std::bit_cast<std::uint32_t>(150.0f)} << 32;
    t.extra_b = std::bit_cast<std::uint32_t>(-5.0f);
    EXPECT_EQ(tower_progress(t), (std::array<float, 3>{25, 150, -5}));
}

}  // namespace match_panels_test
}  // namespace vanto::battle

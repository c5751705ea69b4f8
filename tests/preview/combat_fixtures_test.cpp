// The pointing and combat fixtures on the offline game page of the sample
// client, run in this process: the lines they print and the game state the
// run leaves.
#include "preview/combat_fixtures.hpp"

#include <gtest/gtest.h>

#include "client/frame_controller.hpp"
#include "game/game_state.hpp"
#include "preview_run.hpp"
#include "skill/skill_tray.hpp"

namespace vanto::preview {
namespace {

using test::game_of;
using test::run_sample_preview;

std::vector<std::string> lines_starting(const std::string& text, std::string_view prefix) {
    std::vector<std::string> out;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        if (line.starts_with(prefix)) out.push_back(line);
        at = end + 1;
    }
    return out;
}

// VANTO_ATTACK: the nearest monster within 125 units becomes the target and
// the attack on it starts; none in reach leaves the target as it was. The
// first monster of VANTO_MOBS stands 25 + 15 units ahead in z. The summary's
// "crows" line names only the creatures within that reach, then the own
// experience.
TEST(CombatFixtures, AttackTheNearestMonster) {
    struct Case {
        const char* position;
        bool attacked;
        const char* crows;  // the start of the summary's crows line
    } const cases[] = {{"0,0,20", true, "crows: 2 [0 1/0 at "}, {"-130,0,0", false, "crows: 0 [] exp "}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        auto run = run_sample_preview(
            "game", {{"VANTO_MOBS", "1/0;1/0"}, {"VANTO_POS", c.position}, {"VANTO_ATTACK", ""}, {"VANTO_FRAMES", "2"}},
            [&](client::ClientState&, client::ClientFrame& frame) {
                game::GameState* s = game_of(frame);
                ASSERT_NE(s, nullptr);
                ASSERT_EQ(s->creature_map.size(), 2u);
                const auto& sel = s->input.selected_target;
                if (c.attacked) {
                    EXPECT_EQ(sel.flags, 1u);
                    EXPECT_EQ(sel.id, 0u);
                    EXPECT_EQ(sel.kind, game::kKindMonster);
                    EXPECT_NE(s->attack_target.state, game::kAttackIdle);
                    EXPECT_EQ(s->attack_target.id, 0u);
                } else {
                    EXPECT_EQ(sel.flags, 0u);
                    EXPECT_EQ(s->attack_target.state, game::kAttackIdle);
                }
            },
            test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        EXPECT_EQ(run.out.find("attack: 0 at 2") != std::string::npos, c.attacked) << run.out;
        const auto crows = lines_starting(run.out, "crows: ");
        ASSERT_EQ(crows.size(), 1u) << run.out;
        EXPECT_TRUE(crows[0].starts_with(c.crows)) << crows[0];
        EXPECT_NE(crows[0].find("] exp 0"), std::string::npos) << crows[0];
    }
}

// VANTO_PEACE: exactly "1" sets the own character's peace flag, and then the
// game refuses to attack a monster: the attack fixture's target stays idle;
// any other spelling leaves the flag clear and the attack starts.
TEST(CombatFixtures, PeaceKeepsTheMonstersOutOfReach) {
    struct Case {
        const char* peace;
        std::uint8_t flag;
        bool attacked;
    } const cases[] = {{"1", 1, false}, {"true", 0, true}, {"0", 0, true}, {nullptr, 0, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.peace ? c.peace : "(unset)");
        std::map<std::string, std::string> env{
            {"VANTO_MOBS", "1/0;1/0"}, {"VANTO_POS", "0,0,20"}, {"VANTO_ATTACK", ""}, {"VANTO_FRAMES", "2"}};
        if (c.peace) env.emplace("VANTO_PEACE", c.peace);
        auto run = run_sample_preview("game", env, [&](client::ClientState&, client::ClientFrame& frame) {
            game::GameState* s = game_of(frame);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->own_actor.map_flag, c.flag);
            EXPECT_EQ(s->attack_target.state != game::kAttackIdle, c.attacked);
        }, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        const std::size_t line = run.out.find("attack: 0 at ");
        ASSERT_NE(line, std::string::npos) << run.out;
        const std::string said = run.out.substr(line, run.out.find('\n', line) - line);
        EXPECT_TRUE(said.ends_with(c.attacked ? "target chosen" : "target idle")) << said;
    }
}

// VANTO_CLICK: a point over the ground walks there and prints the path; over
// the sky it prints that no ground was hit; three numbers are no click, nor
// is a number past the 32-bit range or no number at all.
TEST(CombatFixtures, ClickAScreenPoint) {
    struct Case {
        const char* value;
        const char* line;  // the start of the printed line; none: no line
        bool walks;
    } const cases[] = {
        {"320,420", "click (320,420) -> ground (", true},
        {"320,2", "click (320,2): no ground", false},  // the camera level: the top row looks up
        {"320,420,5", nullptr, false},
        // Pieces that are no 32-bit whole numbers are dropped, and with one
        // number left there is no click.
        {"1e10,5", nullptr, false},
        {"nan,5", nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        bool moved = false;
        auto run = run_sample_preview("game", {{"VANTO_CLICK", c.value}, {"VANTO_CAM", "0,0,60"}, {"VANTO_FRAMES", "10"}},
                                      [&](client::ClientState&, client::ClientFrame& frame) {
                                          game::GameState* s = game_of(frame);
                                          ASSERT_NE(s, nullptr);
                                          const math::Vec3 p = s->own_actor.position;
                                          moved = p.x != 0.0f || p.z != 0.0f;
                                      });
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        const auto lines = lines_starting(run.out, "click");
        if (!c.line) {
            EXPECT_TRUE(lines.empty()) << run.out;
        } else {
            ASSERT_EQ(lines.size(), 1u) << run.out;
            EXPECT_TRUE(lines[0].starts_with(c.line)) << lines[0];
            if (c.walks) EXPECT_NE(lines[0].find("; path from (0.00, "), std::string::npos) << lines[0];
        }
        EXPECT_EQ(moved, c.walks);
    }
}

// The skill script: entry k on frame k x gap, a gap of 0 read as 1, pieces
// without ":" skipped, an empty slot's notice in its line.
TEST(CombatFixtures, SkillScript) {
    struct Case {
        const char* script;
        std::optional<const char*> gap;
        const char* frames;
        std::vector<std::string> starts;  // the "frame" lines' beginnings, in order
    } const cases[] = {
        {"0:self;1:enemy;2:foo", "0", "5", {"frame 0: slot 0 ", "frame 1: slot 1 ", "frame 2: slot 2 "}},
        {"0:self;1:enemy;2:foo", std::nullopt, "20", {"frame 0: slot 0 "}},
        {"0:self;1:enemy", "x", "100", {"frame 0: slot 0 ", "frame 90: slot 1 "}},
        {"3:self;junk; 5 : self", "+2", "6", {"frame 0: slot 3 ", "frame 2: slot 5 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        std::map<std::string, std::string> env{{"VANTO_SKILL", c.script}, {"VANTO_FRAMES", c.frames}};
        if (c.gap) env["VANTO_SKILL_GAP"] = *c.gap;
        auto run = run_sample_preview("game", env, {}, test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        const auto lines = lines_starting(run.out, "frame ");
        ASSERT_EQ(lines.size(), c.starts.size()) << run.out;
        for (std::size_t i = 0; i < lines.size(); ++i) EXPECT_TRUE(lines[i].starts_with(c.starts[i])) << lines[i];
    }
    // The tray's last slot holds nothing on the made-up character.
    auto empty = run_sample_preview("game", {{"VANTO_SKILL", "59:self"}, {"VANTO_FRAMES", "1"}}, {},
                                    test::kStateOnlySize);
    ASSERT_TRUE(empty.outcome.has_value()) << empty.outcome.error().message;
    const auto lines = lines_starting(empty.out, "frame 0: slot 59 '' on ");
    ASSERT_EQ(lines.size(), 1u) << empty.out;
    EXPECT_NE(lines[0].find(skill::kEmptySlotNotice), std::string::npos) << lines[0];
}

TEST(CombatFixtures, ScriptAndGapParsing) {
    EXPECT_EQ(parse_skill_script("1:self; junk ;+2 : enemy;x:self;3:"),
              (std::vector<SkillScriptEntry>{{1, "self"}, {2, "enemy"}, {3, ""}}));
    EXPECT_EQ(skill_gap_from(std::nullopt), 90u);
    EXPECT_EQ(skill_gap_from("0"), 1u);
    EXPECT_EQ(skill_gap_from("+7"), 7u);
    EXPECT_EQ(skill_gap_from("-1"), 90u);
}

}  // namespace
}  // namespace vanto::preview

// Learning and raising skills through the loopback peer (its 1300 answers),
// the reasons that block them, the automatic raise, the retry lockout and
// the notices' ageing, all on the frames of the skill step.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "game/sinks.hpp"
#include "sample/sample_game.hpp"
#include "skill_stage.hpp"

namespace vanto::skill {
namespace skill_learn_test {

using namespace test_stage;

class SkillLearning : public SkillStage {
protected:
    void answer_learning() {
        test::LoopbackPeer::SkillLearnAnswer a;
        for (const auto& [id, level] : test::LoopbackPeer::SkillJoin::learned)
            a.levels[id] = static_cast<std::uint16_t>(level);
        peer.skill_learn_answer = a;
    }
    void settle() {
        for (int i = 0; i < 20; ++i) frame(idle());
    }
};

// The passive skill is learned with a 4774, Whirl raised with a 3295; the
// peer's answers put them in the learned map with their notices.
TEST_F(SkillLearning, LearningAndRaisingGoThroughThePeer) {
    ASSERT_NO_FATAL_FAILURE(enter());
    answer_learning();
    request_learn_skill(*st, s, sample::kSampleFocus);
    settle();
    auto sent = of_type(new_field(), kLearnSkillType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(u32_at(sent[0], 8), sample::kSampleFocus);
    EXPECT_EQ(st->player_state.learned.at(sample::kSampleFocus), 0);
    EXPECT_EQ(last_notice(), "Skill learned");

    request_learn_skill(*st, s, sample::kSampleWhirl);
    settle();
    sent = of_type(new_field(), kRaiseSkillType);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(u32_at(sent[0], 8), sample::kSampleWhirl);
    EXPECT_EQ(st->player_state.learned.at(sample::kSampleWhirl), 3);
    EXPECT_EQ(last_notice(), "Skill point added");
    EXPECT_FALSE(skills().learn.pending);
}

// A silent server: after 8 s of the test clock the request is given up and
// the automatic raise ends.
TEST_F(SkillLearning, AnUnansweredRequestIsGivenUpAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    request_auto_raise(*st, sample::kSampleWhirl);
    frame(idle(0.05f));
    ASSERT_TRUE(skills().learn.pending);
    EXPECT_EQ(of_type(new_field(), kRaiseSkillType).size(), 1u);
    EXPECT_EQ(learn_block_reason(*st, sample::kSampleStrike), std::optional<std::string>("Learning a skill…"));
    frames(8, 1.0f);  // 8 s: not yet above the limit
    EXPECT_TRUE(skills().learn.pending);
    frame(idle(0.05f));
    EXPECT_FALSE(skills().learn.pending);
    EXPECT_FALSE(skills().auto_raise.on);
    EXPECT_EQ(last_notice(), kLearnTimeoutText);
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_TRUE(st->player_state.notices.on_screen.back().alert);
    EXPECT_TRUE(of_type(new_field(), kRaiseSkillType).empty());
}

// The server's answers, as the peer sends them: their notices and what they leave.
TEST_F(SkillLearning, ResultCodesShowTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint32_t result;
        std::uint16_t level;
        const char* text;
        bool alert;
    };
    const Case cases[] = {
        {0, 3, "Skill point added", false},
        {0, 0, "Skill learned", false},
        {1, 0, "Skill is already at its maximum level", true},
        {5, 0, "This skill is already learned", true},
        {9, 0, "This skill can't be learned or upgraded right now", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        st->player_state.learned.erase(sample::kSampleFocus);
        skills().auto_raise = {c.result != 0, sample::kSampleFocus};
        skills().learn = {true, sample::kSampleFocus, 0.0f};
        deliver({test::LoopbackPeer::skill_level_result(sample::kSampleFocus, c.result, c.level)});
        EXPECT_FALSE(skills().learn.pending);
        ASSERT_FALSE(st->player_state.notices.on_screen.empty());
        EXPECT_EQ(st->player_state.notices.on_screen.back().text, c.text);
        EXPECT_EQ(st->player_state.notices.on_screen.back().alert, c.alert);
        EXPECT_EQ(st->player_state.learned.contains(sample::kSampleFocus), c.result == 0);
        EXPECT_FALSE(skills().auto_raise.on);
    }
}

// The reasons, first match first.
TEST_F(SkillLearning, BlockReasonsInTheirOrder) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& table = st->player_state.skills;
    rules::SkillData twelve = *rules::find_skill_data(table, sample::kSampleFocus);
    twelve.id = 0x00000031;
    twelve.name = "Twelve";
    twelve.max_level = 12;
    for (auto& r : twelve.learn) r.level = 1;
    table.insert(twelve.id, twelve);
    struct Case {
        const char* name;
        std::function<void(game::GameState&)> arrange;
        std::uint32_t skill;
        std::optional<std::string> reason;
    };
    const std::vector<Case> cases{
        {"unknown", [](game::GameState&) {}, 0x00FF00FF, "Unknown skill"},
        {"level 8 of 12", [](game::GameState& g) { g.player_state.learned[0x31] = 8; }, 0x31, "Maximum level reached"},
        {"level 7 of 12", [](game::GameState& g) { g.player_state.learned[0x31] = 7; }, 0x31, std::nullopt},
        {"prerequisite not learned",
         [](game::GameState& g) { g.player_state.learned.erase(sample::kSampleStrike); }, sample::kSampleWhirl,
         "Requires Power Strike Lv. 1"},
        {"character level", [](game::GameState& g) { g.player_state.level = 10; }, sample::kSampleWhirl,
         "Requires character level 16"},
        {"skill points", [](game::GameState& g) { g.skill_points = 0; }, sample::kSampleStrike,
         "Requires 1 skill points"},
        {"another class",
         [](game::GameState& g) {
             rules::SkillData s = *rules::find_skill_data(g.player_state.skills, sample::kSampleStrike);
             s.class_mask = 0x8000;
             g.player_state.skills.insert(s.id, s);
         },
         sample::kSampleStrike, "Skill belongs to another class"},
        // Shove's price in the sample's skill table is 500 gold; only a first learning pays.
        {"gold short", [](game::GameState& g) { g.inventory.money = 499; }, sample::kSampleShove, "Requires 500 gold"},
        {"gold enough", [](game::GameState& g) { g.inventory.money = 500; }, sample::kSampleShove, std::nullopt},
        {"gold before level",
         [](game::GameState& g) {
             g.inventory.money = 0;
             g.player_state.level = 0;
         },
         sample::kSampleShove, "Requires 500 gold"},
        {"a raise costs no gold", [](game::GameState& g) { g.inventory.money = 0; }, sample::kSampleWhirl, std::nullopt},
    };
    const auto learned = st->player_state.learned;
    const auto table_copy = st->player_state.skills;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        st->player_state.learned = learned;
        st->player_state.skills = table_copy;
        st->player_state.level = 20;
        st->skill_points = 3;
        st->inventory.money = 1'000'000;
        c.arrange(*st);
        EXPECT_EQ(learn_block_reason(*st, c.skill), c.reason);
    }
}

// Raising a skill at its maximum says so at once and sends nothing.
TEST_F(SkillLearning, AnAutomaticRaiseAtTheMaximumStopsAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->player_state.learned[sample::kSampleWhirl] = 8;
    new_field();
    request_auto_raise(*st, sample::kSampleWhirl);
    frame(idle(0.05f));
    EXPECT_EQ(last_notice(), "Skill raised as far as it can go now (Lv. 9)");
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_FALSE(st->player_state.notices.on_screen.back().alert);
    EXPECT_FALSE(skills().auto_raise.on);
    EXPECT_TRUE(of_type(new_field(), kRaiseSkillType).empty());
}

// An automatic raise goes on level by level while the answers come.
TEST_F(SkillLearning, AnAutomaticRaiseGoesOnWhileAnswersCome) {
    ASSERT_NO_FATAL_FAILURE(enter());
    answer_learning();
    st->player_state.level = 60;  // every level's character level met
    st->player_state.learned[sample::kSampleWhirl] = 5;
    peer.skill_learn_answer->levels[sample::kSampleWhirl] = 5;
    request_auto_raise(*st, sample::kSampleWhirl);
    for (int i = 0; i < 60; ++i) frame(idle(0.05f));
    EXPECT_EQ(of_type(new_field(), kRaiseSkillType).size(), 3u);
    EXPECT_EQ(st->player_state.learned.at(sample::kSampleWhirl), 8);
    EXPECT_EQ(last_notice(), "Skill raised as far as it can go now (Lv. 9)");
}

// The retry lockout runs down with the frames and never below 0.
TEST_F(SkillLearning, TheRetryLockoutRunsDownToZero) {
    ASSERT_NO_FATAL_FAILURE(enter());
    skills().retry_lockout = 0.35f;
    frame(idle(0.3f));
    EXPECT_NEAR(skills().retry_lockout, 0.05f, 1e-6f);
    frame(idle(0.3f));
    EXPECT_EQ(skills().retry_lockout, 0.0f);
}

// Seven pushes keep the last six on screen, the 65th push drops the first of
// the history; a notice leaves in the frame its age reaches 5 s.
TEST_F(SkillLearning, NoticesKeepTheirCountsAndFadeAfterFiveSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto& n = st->player_state.notices;
    n = {};
    for (int i = 0; i < 65; ++i) game::push_notice(n, std::nullopt, std::to_string(i), false);
    ASSERT_EQ(n.on_screen.size(), 6u);
    EXPECT_EQ(n.on_screen.front().text, "59");
    ASSERT_EQ(n.history.size(), 64u);
    EXPECT_EQ(n.history.front().text, "1");

    struct Case {
        float age;
        bool stays;
    };
    for (const Case c : {Case{5.0f, false}, Case{4.99f, true}}) {
        SCOPED_TRACE(c.age);
        n = {};
        game::push_notice(n, std::nullopt, "fading", true);
        frame(idle(c.age));
        EXPECT_EQ(n.on_screen.size(), c.stays ? 1u : 0u);
        EXPECT_EQ(n.history.size(), 1u);
    }
}

}  // namespace skill_learn_test
}  // namespace vanto::skill

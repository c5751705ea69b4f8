#include "quest/quest_texts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vanto::quest {
namespace {

using Lines = std::vector<QuestObjectiveLine>;

rules::QuestStep texts_step_with_every_objective() {
    rules::QuestStep s;
    s.talk_npc = 1;
    s.quest_items = {{5, {}}};
    s.kill_crow = 2;
    s.kill_count = 10;
    s.protect_id = 3;
    s.reach_map = 4;
    s.defend_id = 6;
    s.required_level = 40;
    return s;
}

TEST(QuestTexts, TitleFallsBackForMissingAndBlankTitles) {
    game::QuestBook book;
    EXPECT_EQ(game::quest_title(book, 70000), "Quest 4464");
    book.definitions.definitions[70000].title = "   ";
    EXPECT_EQ(game::quest_title(book, 70000), "Quest 4464");
    book.definitions.definitions[70000].title = "  Wolves \t";
    EXPECT_EQ(game::quest_title(book, 70000), "Wolves");
}

TEST(QuestTexts, ObjectiveLinesInTheirFixedOrderWithDefaults) {
    rules::QuestStep s = texts_step_with_every_objective();
    net::QuestProgress p;
    p.step.kill_count = 3;
    EXPECT_EQ(quest_objective_lines(s, p),
              (Lines{{"Talk to the NPC", false},
                     {"Collect the quest items", false},
                     {"Defeat the monsters [3/10]", false},
                     {"Protect the NPC", true},
                     {"Reach the place", false},
                     {"Defend the area", false},
                     {"Reach level 40", false}}));
    s.talk_text = "  Hand the letter to Ardel ";
    s.kill_text = "{} wolves %s";  // drawn as it is, never a template
    p.step.talk_done = true;
    p.step.protect_lost = true;
    p.step.level_reached = true;
    const Lines lines = quest_objective_lines(s, p);
    EXPECT_EQ(lines[0], (QuestObjectiveLine{"Hand the letter to Ardel", true}));
    EXPECT_EQ(lines[2].text, "{} wolves %s [3/10]");
    EXPECT_FALSE(lines[3].done);
    EXPECT_TRUE(lines[6].done);
}

TEST(QuestTexts, KillCountIsCappedAndFullOnceDone) {
    struct Case {
        std::uint32_t kills;
        bool done;
        std::string text;
    };
    const Case cases[] = {
        {12, false, "Defeat the monsters [10/10]"},
        {3, true, "Defeat the monsters [10/10]"},
        {0, false, "Defeat the monsters [0/10]"},
    };
    rules::QuestStep s;
    s.kill_crow = 2;
    s.kill_count = 10;
    for (const Case& c : cases) {
        net::QuestProgress p;
        p.step.kill_count = c.kills;
        p.step.monsters_done = c.done;
        EXPECT_EQ(quest_objective_lines(s, p), (Lines{{c.text, c.done}})) << c.kills;
    }
    EXPECT_TRUE(quest_objective_lines(rules::QuestStep{}, net::QuestProgress{}).empty());
}

TEST(QuestTexts, ClaimableOnlyOnTheLastStepWithEveryFlag) {
    game::QuestBook book;
    rules::QuestDefinition& d = book.definitions.definitions[7];
    d.steps.resize(2);
    net::QuestProgress& p = book.in_progress[7];
    p.quest_id = 7;
    p.current_step = 1;
    p.step = {0, true, true, true, 0, false, true, false, true, 0, true};
    EXPECT_TRUE(quest_claim_state(book, 7));
    struct Case {
        const char* what;
        void (*spoil)(net::QuestProgress&);
    };
    const Case cases[] = {
        {"level", [](net::QuestProgress& q) { q.step.level_reached = false; }},
        {"talk", [](net::QuestProgress& q) { q.step.talk_done = false; }},
        {"protect lost", [](net::QuestProgress& q) { q.step.protect_lost = true; }},
        {"defend", [](net::QuestProgress& q) { q.step.defend_done = false; }},
        {"not the last step", [](net::QuestProgress& q) { q.current_step = 0; }},
        {"past the steps", [](net::QuestProgress& q) { q.current_step = 2; }},
    };
    for (const Case& c : cases) {
        game::QuestBook b = book;
        c.spoil(b.in_progress[7]);
        EXPECT_FALSE(quest_claim_state(b, 7)) << c.what;
    }
    EXPECT_FALSE(quest_claim_state(book, 8));
    book.definitions.definitions.erase(7);
    EXPECT_FALSE(quest_claim_state(book, 7));
}

TEST(QuestTexts, CrowNamesAreTrimmedOrTheTarget) {
    rules::CrowTable crows;
    rules::CrowData wolf;
    wolf.id = 1;
    wolf.name = " Grey Wolf ";
    crows.insert(1, wolf);
    rules::CrowData blank;
    blank.id = 2;
    blank.name = "  ";
    crows.insert(2, blank);
    EXPECT_EQ(lookup_id_text(crows, 1), "Grey Wolf");
    EXPECT_EQ(lookup_id_text(crows, 2), "the target");
    EXPECT_EQ(lookup_id_text(crows, 99), "the target");
}

}  // namespace
}  // namespace vanto::quest

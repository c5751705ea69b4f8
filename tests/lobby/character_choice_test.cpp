#include "lobby/character_choice.hpp"

#include <gtest/gtest.h>

#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"

namespace vanto::lobby {
namespace character_choice_test {

using test::lobby_stage;
using test::record;
using test::shown_box;

constexpr std::uint32_t kHotkey = 0x400000;

test::StagePtr select_stage(std::size_t characters, std::int16_t remain) {
    auto stage = lobby_stage();
    reset_outer_pages(*stage, kLoginPage);
    stage->login.logged_in = true;
    for (std::uint32_t i = 1; i <= characters; ++i) {
        stage->select.character_records.push_back(record(i, i == 1 ? "Abc" : "C" + std::to_string(i)));
        stage->select.character_ids.push_back(i);
    }
    stage->select.cha_remain = remain;
    return stage;
}

TEST(SelectButtons, NewChecksTheSlotsAndTheRemainingCount) {
    struct Case {
        std::size_t characters;
        std::int16_t remain;
        std::string_view text;  // empty: the create pages open
    };
    for (const Case& c : {Case{4, 5, "CHARACTER_THIS_SERVER_SLOT_FULL"}, Case{4, 0, "CHARACTER_THIS_SERVER_SLOT_FULL"},
                          Case{3, 0, "CHARACTER_NOT_ENOUGH_CHARREMAIN"}, Case{3, 2, ""}, Case{0, 1, ""}}) {
        auto stage = select_stage(c.characters, c.remain);
        check_character_select(*stage, kSelectNew, kHotkey);
        if (c.text.empty()) {
            EXPECT_FALSE(outer_message_box_visible(*stage)) << c.characters;
            EXPECT_FALSE(outer_page_visible(*stage, kSelectPage));
            for (std::uint32_t page : {kCreatePage, kCreateInfoPage, kRotatePage})
                EXPECT_TRUE(outer_page_visible(*stage, page)) << page;
        } else {
            EXPECT_EQ(shown_box(*stage).text, c.text) << c.characters << " " << c.remain;
            EXPECT_EQ(shown_box(*stage).kind, 2u);
            EXPECT_TRUE(outer_page_visible(*stage, kSelectPage));
        }
    }
    // Four announced ids count even before their records arrive.
    auto stage = select_stage(3, 2);
    stage->select.character_ids.push_back(4);
    check_character_select(*stage, kSelectNew, kHotkey);
    EXPECT_EQ(shown_box(*stage).text, "CHARACTER_THIS_SERVER_SLOT_FULL");
}

TEST(SelectButtons, DeleteAsksByName) {
    auto stage = select_stage(2, 2);
    stage->select.selected_character = 1;
    check_character_select(*stage, kSelectDelete, kHotkey);
    const auto box = shown_box(*stage);
    EXPECT_EQ(box.text, "Delete Abc?\nThis can't be undone.");
    EXPECT_EQ(box.kind, 0u);
    EXPECT_EQ(box.action, kActionDeleteCharacter);
    EXPECT_EQ(stage->select.pending_delete, 1u);

    for (std::optional<std::uint32_t> selected : {std::optional<std::uint32_t>{}, std::optional<std::uint32_t>{99}}) {
        auto none = select_stage(2, 2);
        none->select.selected_character = selected;
        check_character_select(*none, kSelectDelete, kHotkey);
        EXPECT_EQ(shown_box(*none).text, "CHARACTERSTAGE_NOT_SELECTED");
        EXPECT_EQ(shown_box(*none).action, 0u);
        EXPECT_FALSE(none->select.pending_delete);
    }
}

TEST(SelectButtons, GameStartNeedsASelection) {
    auto stage = select_stage(2, 2);
    log::Capture cap(log::Level::debug);
    check_character_select(*stage, kSelectGameStart, kHotkey);
    EXPECT_EQ(shown_box(*stage).text, "CHARACTERSTAGE_8");
    EXPECT_EQ(shown_box(*stage).kind, 2u);
    EXPECT_FALSE(stage->select.join_pending);
    EXPECT_FALSE(cap.contains("SndGameJoin"));

    auto chosen = select_stage(2, 2);
    chosen->select.selected_character = 2;
    check_character_select(*chosen, kSelectGameStart, kHotkey);
    EXPECT_TRUE(chosen->select.join_pending);
    EXPECT_FALSE(outer_message_box_visible(*chosen));
    EXPECT_TRUE(cap.contains("[demo] SndGameJoin"));
}

TEST(SelectButtons, ServerAsksBeforeLeaving) {
    auto stage = select_stage(1, 2);
    check_character_select(*stage, kSelectServer, 0x40 | 0x10);
    EXPECT_EQ(shown_box(*stage).text, "CHARACTERSTAGE_6");
    EXPECT_EQ(shown_box(*stage).kind, 0u);
    EXPECT_EQ(shown_box(*stage).action, kActionLogOutToServers);
}

TEST(SelectButtons, HoverAloneDoesNothing) {
    auto stage = select_stage(1, 2);
    for (std::uint32_t id : {kSelectNew, kSelectDelete, kSelectServer, kSelectGameStart, 9u})
        check_character_select(*stage, id, 0x40 | 0x04);
    check_character_select(*stage, kSelectServer, 0x10);  // released, but not over it
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

bool shown(const OuterStage& stage, std::size_t node) { return stage.tree.node(node).visible; }

void choose(OuterStage& stage, std::int32_t school, std::int32_t sex, std::int32_t class_number) {
    stage.create.choice = {school, sex, class_number};
    draw_new_character_choice(stage);
}

TEST(CreateChoice, ValidChoiceFillsTheRecord) {
    auto stage = lobby_stage();
    start_character_creation(*stage);
    choose(*stage, 1, 0, 8);
    const NewCharacter& r = stage->create.new_character;
    EXPECT_TRUE(r.valid);
    EXPECT_EQ(r.class_number, 8u);
    EXPECT_EQ(r.looks, (std::array<std::uint16_t, 5>{1, 0, 0x77FF, 0, 1}));  // school, hair, colour, face, male
    EXPECT_FLOAT_EQ(r.scale, 1.0f);
    const CharacterCreate& c = stage->create;
    EXPECT_TRUE(shown(*stage, c.schools[1].on));
    EXPECT_FALSE(shown(*stage, c.schools[0].on));
    EXPECT_TRUE(shown(*stage, c.sexes[0].on));
    EXPECT_TRUE(shown(*stage, c.classes[8].on));
    EXPECT_TRUE(shown(*stage, c.school_window));
    EXPECT_TRUE(shown(*stage, c.school_pictures[1]));
    EXPECT_TRUE(shown(*stage, c.sex_window));
    EXPECT_TRUE(shown(*stage, c.sex_pictures[0]));
    EXPECT_TRUE(shown(*stage, c.class_window));
    EXPECT_TRUE(shown(*stage, c.class_pictures[8]));

    choose(*stage, 1, 1, 3);
    EXPECT_EQ(stage->create.new_character.looks[kLookHairColour], 0x7646);
    EXPECT_EQ(stage->create.new_character.looks[kLookMale], 0);
    choose(*stage, 1, 1, 2);
    EXPECT_EQ(stage->create.new_character.looks[kLookHairColour], 0x4658);
    choose(*stage, 1, 0, 0);
    EXPECT_EQ(stage->create.new_character.looks[kLookHairColour], 0x598B);
}

TEST(CreateChoice, SecondCallWithoutAChangeTouchesNothing) {
    auto stage = lobby_stage();
    start_character_creation(*stage);
    choose(*stage, 0, 0, 1);
    const std::vector<ui::ControlNode> before = stage->tree.nodes;
    stage->tree.node(stage->create.classes[1].on).visible = false;  // a mark the call would set again
    draw_new_character_choice(*stage);
    EXPECT_FALSE(shown(*stage, stage->create.classes[1].on));
    EXPECT_EQ(stage->tree.nodes.size(), before.size());
}

TEST(CreateChoice, UnavailableClassStaysHiddenAndInvalid) {
    auto stage = lobby_stage();
    start_character_creation(*stage);
    stage->create.class_switches = {false, false, false};
    choose(*stage, 0, 1, 11);
    EXPECT_FALSE(stage->create.new_character.valid);
    const ChoiceItem& item = stage->create.classes[11];
    for (std::size_t node : {item.off, item.on, item.focus}) EXPECT_FALSE(shown(*stage, node));

    stage->create.class_switches = {true, false, false};
    choose(*stage, 0, 1, 7);
    EXPECT_TRUE(stage->create.new_character.valid);
    choose(*stage, 0, 1, 11);
    EXPECT_TRUE(stage->create.new_character.valid);
    EXPECT_TRUE(shown(*stage, item.on));
    choose(*stage, 0, -1, 11);  // incomplete
    EXPECT_FALSE(stage->create.new_character.valid);
}

TEST(CreateChoice, FemaleShowsBothSetsWhereAvailable) {
    auto stage = lobby_stage();
    start_character_creation(*stage);
    stage->create.extreme_m = 1;
    stage->create.extreme_w = 0;
    stage->create.class_switches = {true, false, false};
    choose(*stage, 2, 1, -1);
    const auto& classes = stage->create.classes;
    for (std::size_t k : {0, 1, 8, 9, 4, 10}) EXPECT_TRUE(shown(*stage, classes[k].focus)) << k;  // male set
    for (std::size_t k : {6, 7, 2, 3, 11}) EXPECT_TRUE(shown(*stage, classes[k].focus)) << k;     // female set
    for (std::size_t k : {5, 12, 13, 14, 15}) EXPECT_FALSE(shown(*stage, classes[k].focus)) << k;
    EXPECT_FALSE(shown(*stage, stage->create.class_window));

    // Without a sex only the male set's available items are offered.
    choose(*stage, 2, -1, -1);
    EXPECT_TRUE(shown(*stage, classes[4].focus));
    EXPECT_FALSE(shown(*stage, classes[6].focus));
    EXPECT_FALSE(shown(*stage, stage->create.sex_window));
}

}  // namespace character_choice_test
}  // namespace vanto::lobby

#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace character_pages_test {

using test::box_text;
using test::built_outer_stage;

std::uint8_t window_group(const OuterStage& stage, std::size_t node) {
    const auto* w = std::get_if<ui::WindowPayload>(&stage.tree.node(node).kind);
    EXPECT_NE(w, nullptr) << "node " << node << " is not a window";
    return w ? w->page_kind : 0xFF;
}

TEST(CharacterPages, PagesAndWindows) {
    auto stage = built_outer_stage();
    // The four pages come last in the page table, in order, each with its root.
    const auto& table = stage->page_table;
    ASSERT_GE(table.size(), 4u);
    const std::vector<OuterPage> tail(table.end() - 4, table.end());
    EXPECT_EQ(tail, (std::vector<OuterPage>{
                        {7, stage->select.select_root}, {8, stage->create.create_window}, {9, stage->create.info_page}, {10, stage->create.rotate_window}}));
    EXPECT_EQ(window_group(*stage, stage->select.select_root), 0);
    EXPECT_EQ(window_group(*stage, stage->select.char_list), 7);
    EXPECT_EQ(window_group(*stage, stage->select.button_group), 8);
    EXPECT_EQ(window_group(*stage, stage->create.create_window), 9);
    EXPECT_EQ(window_group(*stage, stage->create.panel_a), 10);
    EXPECT_EQ(window_group(*stage, stage->create.panel_b), 11);
    EXPECT_EQ(window_group(*stage, stage->create.rotate_window), 12);
    EXPECT_EQ(stage->tree.node(stage->select.char_list).numeric_id, 5u);
    EXPECT_EQ(stage->tree.node(stage->select.button_group).numeric_id, 6u);
    EXPECT_EQ(stage->tree.node(stage->create.panel_a).numeric_id, 5u);
    EXPECT_EQ(stage->tree.node(stage->create.panel_b).numeric_id, 6u);
    EXPECT_FALSE(stage->tree.node(stage->create.panel_a).visible);
    EXPECT_FALSE(stage->tree.node(stage->create.panel_b).visible);
    for (std::size_t i = 0; i < kCharacterRows; ++i)
        EXPECT_EQ(stage->tree.node(stage->select.rows[i].row).numeric_id, 5u + i);
    // Nodes that hold drawn children are containers, not plain images.
    for (std::size_t node : {stage->create.info_page, stage->create.school_window, stage->create.sex_window, stage->create.class_window, stage->select.rows[0].row})
        EXPECT_FALSE(std::holds_alternative<ui::PlainControl>(stage->tree.node(node).kind)) << node;
    EXPECT_EQ(edit_box_of(*stage, stage->create.name_edit).max_length, 16u);
    EXPECT_EQ(stage->tree.node(stage->create.name_edit).numeric_id, 13u);
}

TEST(CharacterPages, SelectPageReachesItsButtonGroup) {
    auto stage = built_outer_stage();
    const ui::UiRect root = stage->tree.node(stage->select.select_root).design_rect;
    EXPECT_FLOAT_EQ(root.height, 320 + 110);
    EXPECT_FLOAT_EQ(root.bottom, root.top + 430);
    EXPECT_FLOAT_EQ(root.width, 220);
}

TEST(CharacterPages, ButtonHotkeys) {
    auto stage = built_outer_stage();
    struct Case {
        std::uint32_t number;
        std::uint8_t key1, key2;
    };
    for (const Case& c : {Case{5, 0, 0}, Case{6, kKeyDelete, 0}, Case{7, 0, 0}, Case{8, kKeyReturn, kKeyPadEnter}}) {
        const auto button = test::child_by_number(*stage, stage->select.button_group, c.number);
        ASSERT_TRUE(button) << c.number;
        EXPECT_EQ(button_of(*stage, *button).hotkey1, c.key1) << c.number;
        EXPECT_EQ(button_of(*stage, *button).hotkey2, c.key2) << c.number;
    }
    EXPECT_EQ(test::child_by_number(*stage, stage->select.button_group, 5), stage->select.new_button);
}

TEST(CharacterPages, ClassKeysBySpelling) {
    EXPECT_EQ(select_class_key(1), "SWORDSMAN_MALE");
    EXPECT_EQ(create_class_key(1), "SWORDMAN_MALE");
    EXPECT_EQ(create_class_key(7), "SWORDMAN_FEMALE");
    EXPECT_EQ(create_class_key(0), "BRAWLER_MALE");
    EXPECT_EQ(create_class_key(15), "TRICKER_FEMALE");
    EXPECT_EQ(create_class_key(16), "");

    // The ids the build asks the configuration for.
    log::Capture cap(log::Level::warn);
    auto stage = built_outer_stage({.with_config = false});
    const auto asked = [&](std::string_view id) { return cap.contains(fmt::format("[INTERFACE] {} not found", id)); };
    for (std::string_view id : {"SELECT_CHAR_WINDOW_SWORDSMAN_MALE_ON", "SELECT_CHAR_WINDOW_SWORDSMAN_FEMALE_OFF",
                                "CREATE_CHAR_CLASS_SWORDMAN_MALE_FOCUS", "CREATE_CHAR_CLASS_SWORDMAN_FEMALE_OFF",
                                "CREATE_CHAR_CLASS_SWORDMAN_MALE", "CREATE_CHAR_MARK_SM_OFF", "CREATE_CHAR_SEX_FEMALE_ON"})
        EXPECT_TRUE(asked(id)) << id;
    for (std::string_view id : {"SELECT_CHAR_WINDOW_SWORDMAN_MALE_ON", "CREATE_CHAR_CLASS_SWORDSMAN_MALE_FOCUS",
                                "CREATE_CHAR_CLASS_SWORDSMAN_MALE"})
        EXPECT_FALSE(asked(id)) << id;
}

TEST(CharacterPages, ChoiceItems) {
    auto stage = built_outer_stage();
    const CharacterCreate& c = stage->create;
    const auto check = [&](const ChoiceItem& item, std::uint32_t number) {
        EXPECT_EQ(stage->tree.node(item.focus).numeric_id, number);
        EXPECT_FALSE(stage->tree.node(item.focus).visible) << number;
        EXPECT_EQ(stage->tree.node(item.focus).parent, c.panel_a);
        EXPECT_TRUE(item.off < item.on && item.on < item.box && item.box < item.focus);
    };
    for (std::size_t i = 0; i < 3; ++i) check(c.schools[i], static_cast<std::uint32_t>(5 + i));
    for (std::size_t i = 0; i < 2; ++i) check(c.sexes[i], static_cast<std::uint32_t>(8 + i));
    for (std::size_t k = 0; k < kClassCount; ++k) check(c.classes[k], static_cast<std::uint32_t>(10 + k));
}

net::CharacterRecord record(std::string name, std::uint32_t id, std::uint32_t class_bits, std::uint16_t level) {
    net::CharacterRecord r;
    r.name = std::move(name);
    r.character_id = id;
    r.class_bits = class_bits;
    r.level = level;
    return r;
}

TEST(CharacterPages, RowsFromTheCharacterList) {
    auto stage = built_outer_stage();
    stage->select.character_records = {record("Ann", 101, 1u << 3, 12), record("Bo", 102, 1u << 0, 7),
                                record("Cy", 103, 1u << 15, 99), record("Di", 104, 0x30, 1),
                                record("Ed", 105, 1u << 1, 2)};
    stage->select.selected_character = 101;
    stage->create.choice = {1, 0, 3};
    fill_character_page(*stage);
    EXPECT_EQ(stage->create.choice, CreateChoice{});
    const CharacterRow& first = stage->select.rows[0];
    EXPECT_EQ(box_text(*stage, first.name_text), "Ann");
    EXPECT_EQ(box_text(*stage, first.level_text), "Lv. 12");
    // Classes are named by their description number: class 3 by 4, class 4 by 0.
    EXPECT_EQ(box_text(*stage, first.class_text), "Class4");
    EXPECT_EQ(first.character_index, 0);
    // Selected: the first set's picture and the selection frame.
    for (std::size_t k = 0; k < kClassCount; ++k) {
        EXPECT_EQ(stage->tree.node(first.on_pictures[k]).visible, k == 3) << k;
        EXPECT_FALSE(stage->tree.node(first.off_pictures[k]).visible) << k;
    }
    EXPECT_TRUE(stage->tree.node(first.select_pictures[0]).visible);
    // Not selected: the second set's picture; several class bits count by the lowest.
    const CharacterRow& fourth = stage->select.rows[3];
    EXPECT_EQ(box_text(*stage, fourth.class_text), "Class0");
    EXPECT_TRUE(stage->tree.node(fourth.off_pictures[4]).visible);
    EXPECT_FALSE(stage->tree.node(fourth.on_pictures[4]).visible);
    EXPECT_FALSE(stage->tree.node(fourth.select_pictures[0]).visible);

    // Scrolled down: the rows past the list are emptied.
    stage->select.first_slot = 3;
    fill_character_page(*stage);
    EXPECT_EQ(box_text(*stage, stage->select.rows[0].name_text), "Di");
    EXPECT_EQ(box_text(*stage, stage->select.rows[1].name_text), "Ed");
    for (std::size_t slot : {2u, 3u}) {
        const CharacterRow& row = stage->select.rows[slot];
        EXPECT_EQ(box_text(*stage, row.name_text), "");
        EXPECT_EQ(box_text(*stage, row.level_text), "");
        EXPECT_EQ(row.character_index, -1);
        for (std::size_t k = 0; k < kClassCount; ++k) {
            EXPECT_FALSE(stage->tree.node(row.on_pictures[k]).visible);
            EXPECT_FALSE(stage->tree.node(row.off_pictures[k]).visible);
        }
    }
}

TEST(CharacterPages, EmptyingOneSlot) {
    auto stage = built_outer_stage();
    stage->select.character_records = {record("Ann", 101, 1u << 2, 3)};
    stage->select.selected_character = 101;
    fill_character_page(*stage);
    apply_outer_page_texts(*stage, 0);
    const CharacterRow& row = stage->select.rows[0];
    EXPECT_EQ(box_text(*stage, row.name_text), "");
    EXPECT_EQ(box_text(*stage, row.class_text), "");
    EXPECT_FALSE(stage->tree.node(row.on_pictures[2]).visible);
    EXPECT_FALSE(stage->tree.node(row.select_pictures[0]).visible);
    apply_outer_page_texts(*stage, 4);  // past the rows: nothing
}

TEST(CharacterPages, DescriptionWindows) {
    auto stage = built_outer_stage();
    CharacterCreate& c = stage->create;
    // Built hidden and empty.
    for (std::size_t window : {c.school_window, c.sex_window, c.class_window})
        EXPECT_FALSE(stage->tree.node(window).visible);

    // Class 2's texts are those of description number 3.
    fill_new_character_page(*stage, 2);
    EXPECT_EQ(box_text(*stage, c.class_name_text), "Class3");
    EXPECT_EQ(box_text(*stage, c.class_info_text), "About class three");
    for (std::size_t k = 0; k < kClassCount; ++k) EXPECT_EQ(stage->tree.node(c.class_pictures[k]).visible, k == 2);

    fill_new_character_page(*stage, 16);
    EXPECT_EQ(box_text(*stage, c.class_name_text), "");
    for (std::size_t picture : c.class_pictures) EXPECT_FALSE(stage->tree.node(picture).visible);

    fill_new_character_page(*stage, 5);
    for (std::size_t window : {c.school_window, c.sex_window, c.class_window}) stage->tree.node(window).visible = true;
    stage->tree.node(c.school_pictures[1]).visible = true;
    ui::text_box_set_text(stage->tree, c.school_name_text, "School", kWhite);
    stage->create.last_shown_choice = {1, 1, 5};
    set_page_visible(*stage);
    for (std::size_t window : {c.school_window, c.sex_window, c.class_window})
        EXPECT_FALSE(stage->tree.node(window).visible);
    EXPECT_EQ(box_text(*stage, c.school_name_text), "");
    EXPECT_EQ(box_text(*stage, c.class_name_text), "");
    EXPECT_FALSE(stage->tree.node(c.school_pictures[1]).visible);
    EXPECT_FALSE(stage->tree.node(c.class_pictures[5]).visible);
    EXPECT_EQ(stage->create.last_shown_choice, CreateChoice{});
}

}  // namespace character_pages_test
}  // namespace vanto::lobby

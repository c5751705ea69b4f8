// The create screen's choice items and the character-select page's buttons.
#include "lobby/character_choice.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "lobby/lobby_events.hpp"
#include "lobby/login_submit.hpp"
#include "lobby/outer_controls.hpp"
#include "lobby/page_layers.hpp"
#include "net/lobby_wire.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {

namespace choice_detail {

constexpr std::array<std::size_t, 8> kMaleSet = {0, 1, 8, 9, 4, 10, 12, 14};
constexpr std::array<std::size_t, 8> kFemaleSet = {6, 7, 2, 3, 5, 11, 13, 15};
// The size a complete choice starts the new character with.
constexpr float kChoiceScale = 1.0f;

std::optional<std::size_t> chosen(std::int32_t value, std::size_t limit) {
    if (value < 0 || static_cast<std::size_t>(value) >= limit) return std::nullopt;
    return static_cast<std::size_t>(value);
}

// An offered item shows its normal look and its clickable focus; its frame
// is the hover marker, shown by the page's command while the pointer is on it.
void show_item(OuterStage& stage, const ChoiceItem& item, bool shown) {
    ui::UiTree& tree = stage.tree;
    tree.node(item.off).visible = shown;
    tree.node(item.focus).visible = shown;
    if (!shown) tree.node(item.box).visible = false;
}

void show_school_window(OuterStage& stage, std::optional<std::size_t> school) {
    ui::UiTree& tree = stage.tree;
    CharacterCreate& c = stage.create;
    ui::text_box_clear(tree, c.school_name_text);
    ui::text_box_clear(tree, c.school_info_text);
    for (std::size_t picture : c.school_pictures) tree.node(picture).visible = false;
    tree.node(c.school_window).visible = school.has_value();
    if (!school) return;
    tree.node(c.school_pictures[*school]).visible = true;
    ui::text_box_set_text(tree, c.school_name_text, word_text(stage, "NEW_CHAR_SELECT_SCHOOL_NAME", *school), kWhite);
    ui::text_box_set_text(tree, c.school_info_text,
                          word_text(stage, fmt::format("NEW_CHAR_SELECT_SCHOOL_DEC{}", *school), 0), kWhite);
}

void show_sex_window(OuterStage& stage, std::optional<std::size_t> sex) {
    ui::UiTree& tree = stage.tree;
    CharacterCreate& c = stage.create;
    ui::text_box_clear(tree, c.sex_name_text);
    for (std::size_t picture : c.sex_pictures) tree.node(picture).visible = false;
    tree.node(c.sex_window).visible = sex.has_value();
    if (!sex) return;
    tree.node(c.sex_pictures[*sex]).visible = true;
    ui::text_box_set_text(tree, c.sex_name_text, word_text(stage, "NEW_CHAR_SELECT_SEX_NAME", *sex), kWhite);
}

void fill_record(OuterStage& stage) {
    const CreateChoice& ch = stage.create.choice;
    const auto school = chosen(ch.school, 3);
    const auto sex = chosen(ch.sex, 2);
    const auto class_number = chosen(ch.class_number, kClassCount);
    NewCharacter& r = stage.create.new_character;
    if (!school || !sex || !class_number || !class_available(stage, *class_number)) {
        r.valid = false;
        return;
    }
    r.class_number = *class_number;
    r.scale = kChoiceScale;
    r.looks[kLookSchool] = static_cast<std::uint16_t>(*school);
    r.looks[kLookFace] = 0;
    r.looks[kLookHairColour] = class_hair_colour(*class_number);
    r.looks[kLookHair] = 0;
    r.looks[kLookMale] = class_is_male(*class_number) ? 1 : 0;
    r.facing = kCreateFacing;
    r.valid = true;
    stage.create.colour_index = 0;
    // The steppers start again with the look: the next colour tap picks the
    // first entry, the next size tap steps from the reset size.
    stage.create.style_colour_index = -1;
    stage.create.size_setting = kChoiceScale;
}

const net::CharacterRecord* find_record(const OuterStage& stage, std::uint32_t id) {
    for (const net::CharacterRecord& r : stage.select.character_records)
        if (r.character_id == id) return &r;
    return nullptr;
}

}  // namespace choice_detail

bool class_available(const OuterStage& stage, std::size_t class_number) {
    switch (class_number) {
    case 4: return stage.create.extreme_m > 0;
    case 5: return stage.create.extreme_w > 0;
    case 10:
    case 11: return stage.create.class_switches[0];
    case 12:
    case 13: return stage.create.class_switches[1];
    case 14:
    case 15: return stage.create.class_switches[2];
    default: return class_number < kClassCount;
    }
}

std::uint16_t class_hair_colour(std::size_t class_number) {
    if (class_number >= kClassCount) return 0;
    return creation_colour(static_cast<std::int64_t>(class_number), 0);
}

bool class_is_male(std::size_t class_number) {
    return std::ranges::find(choice_detail::kMaleSet, class_number) != choice_detail::kMaleSet.end();
}

void draw_new_character_choice(OuterStage& stage) {
    using namespace choice_detail;
    if (stage.create.choice == stage.create.last_processed_choice) return;
    ui::UiTree& tree = stage.tree;
    CharacterCreate& c = stage.create;
    const CreateChoice ch = stage.create.choice;

    for (const ChoiceItem& item : c.schools) {
        tree.node(item.off).visible = true;
        tree.node(item.on).visible = false;
    }
    for (const ChoiceItem& item : c.sexes) {
        tree.node(item.off).visible = true;
        tree.node(item.on).visible = false;
    }
    for (std::size_t k = 0; k < kClassCount; ++k) {
        tree.node(c.classes[k].on).visible = false;
        show_item(stage, c.classes[k], class_is_male(k) && class_available(stage, k));
    }

    const auto school = chosen(ch.school, 3);
    const auto sex = chosen(ch.sex, 2);
    const auto class_number = chosen(ch.class_number, kClassCount);
    if (school) tree.node(c.schools[*school].on).visible = true;
    if (sex) {
        tree.node(c.sexes[*sex].on).visible = true;
        for (std::size_t k : *sex == 0 ? kMaleSet : kFemaleSet)
            if (class_available(stage, k)) show_item(stage, c.classes[k], true);
    }
    // A class the account may not choose stays hidden even when chosen.
    if (class_number && class_available(stage, *class_number)) tree.node(c.classes[*class_number].on).visible = true;

    if (ch.school != stage.create.last_shown_choice.school) show_school_window(stage, school);
    if (ch.sex != stage.create.last_shown_choice.sex) show_sex_window(stage, sex);
    if (ch.class_number != stage.create.last_shown_choice.class_number) {
        fill_new_character_page(stage, class_number);
        tree.node(c.class_window).visible = class_number.has_value();
    }
    stage.create.last_shown_choice = ch;
    fill_record(stage);
    stage.create.last_processed_choice = ch;
}

void check_character_select(OuterStage& stage, std::uint32_t control, std::uint32_t flags) {
    using namespace choice_detail;
    if (!control_clicked(flags)) return;
    switch (control) {
    case kSelectNew: {
        const std::size_t n = std::max(stage.select.character_records.size(), stage.select.character_ids.size());
        if (n >= kMaxCharacters)
            show_outer_message_box(stage, ex_game_text(stage, "CHARACTER_THIS_SERVER_SLOT_FULL"), 2, 0);
        else if (stage.select.cha_remain == 0)
            show_outer_message_box(stage, ex_game_text(stage, "CHARACTER_NOT_ENOUGH_CHARREMAIN"), 2, 0);
        else
            start_character_creation(stage);
        break;
    }
    case kSelectDelete: {
        const net::CharacterRecord* record =
            stage.select.selected_character ? find_record(stage, *stage.select.selected_character) : nullptr;
        if (!record) {
            show_outer_message_box(stage, data::get_multiline_text(stage.texts[2], "CHARACTERSTAGE_NOT_SELECTED"), 2,
                                   0);
            break;
        }
        stage.select.pending_delete = record->character_id;
        show_outer_message_box(stage, fmt::format("Delete {}?\nThis can't be undone.", record->name), 0,
                               kActionDeleteCharacter);
        break;
    }
    case kSelectServer:
        show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_6"), 0, kActionLogOutToServers);
        break;
    case kSelectGameStart:
        if (stage.select.selected_character) net::send_game_join(stage.net, stage.select.join_pending, *stage.select.selected_character);
        else show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_8"), 2, 0);
        break;
    default: break;
    }
}

}  // namespace vanto::lobby

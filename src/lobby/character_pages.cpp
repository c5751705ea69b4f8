// The character-select page (7) and the character-create pages (8, 9, 10).
#include <fmt/format.h>

#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "rules/classes.hpp"
#include "ui/cfg.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {

namespace char_detail {

static_assert(kClassCount == rules::kClassCount);

// Index = class number.
constexpr std::array<std::string_view, kClassCount> kClassTable = {
    "BRAWLER_MALE",    "SWORDSMAN_MALE",   "ARCHER_FEMALE",    "SHAMAN_FEMALE",  "EXTREME_MALE",    "EXTREME_FEMALE",
    "BRAWLER_FEMALE",  "SWORDSMAN_FEMALE", "ARCHER_MALE",      "SHAMAN_MALE",    "SCIENTIST_MALE",  "SCIENTIST_FEMALE",
    "ASSASSIN_MALE",   "ASSASSIN_FEMALE",  "TRICKER_MALE",     "TRICKER_FEMALE"};
constexpr std::array<std::string_view, 3> kSchoolCodes = {"SM", "HA", "BH"};
constexpr std::array<std::string_view, 2> kSexNames = {"MALE", "FEMALE"};

constexpr std::uint16_t kAlignTop = ui::ALIGN_TOP;

// A window node configured under `parent` (none: a page root) and attached.
std::size_t window(OuterStage& stage, std::optional<std::size_t> parent, std::uint8_t group, std::string_view id,
                   std::uint16_t flags, std::uint32_t numeric_id) {
    const std::size_t node = add_window_control(stage, group);
    configure(stage, node, parent, id, flags, numeric_id);
    if (parent) stage.tree.node(*parent).children.push_back(node);
    return node;
}

std::size_t text_box(OuterStage& stage, std::size_t parent, std::string_view id, std::size_t style,
                     std::uint32_t flags) {
    return ui::add_text_box_control(stage.tree, parent, id, style, flags);
}

// A thin frame and a text box on the same key.
std::size_t framed_text(OuterStage& stage, std::size_t parent, std::string_view id, std::size_t style,
                        std::uint32_t flags) {
    build_login_frame(stage, parent, id, false);
    return text_box(stage, parent, id, style, flags);
}

std::size_t hidden_picture(OuterStage& stage, std::size_t parent, std::string_view id) {
    const std::size_t node = add_plain(stage, parent, id, kAlignTop, 0);
    stage.tree.node(node).visible = false;
    return node;
}

std::size_t select_button(OuterStage& stage, std::size_t parent, std::string_view id, std::uint32_t numeric_id,
                          std::size_t caption, std::uint8_t key1, std::uint8_t key2) {
    const std::size_t b =
        build_text_button(stage, parent, 6, numeric_id, id, word_text(stage, "SELECT_CHARACTER_PAGE_BUTTON", caption));
    set_button_hotkeys(stage, b, key1, key2);
    return b;
}

void build_select_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    CharacterSelect& c = stage.select;
    const std::size_t pt9 = game_text_style(stage, 9);
    const std::size_t pt8 = game_text_style(stage, 8);
    const std::size_t root = window(stage, std::nullopt, 0, "SELECT_CHARACTER_PAGE", kAlignTop, kSelectPage);
    c.select_root = root;

    const std::size_t up = window(stage, root, 0, "BASIC_WINDOW", ui::SIZE_X | ui::SIZE_Y, 0);
    build_outer_window(stage, up, "SELECT_CHARACTER_UPWINDOW", word_text(stage, "SELECT_CHARACTER_PAGE", 0));
    tree.node(up).layout_flags = kAlignTop;
    for (std::size_t i = 0; i < c.info_texts.size(); ++i)
        c.info_texts[i] = text_box(stage, up, fmt::format("SELECT_CHARACTER_INFO_{}", i), pt9, 2);
    const std::size_t exp_static = text_box(stage, up, "SELECT_CHARACTER_EXP_STATIC", pt9, 1);
    ui::text_box_set_text(tree, exp_static, word_text(stage, "SELECT_CHARACTER_STATIC", 0), kLabelColour);
    const std::size_t bright_static = text_box(stage, up, "SELECT_CHARACTER_BRIGHT_STATIC", pt9, 1);
    ui::text_box_set_text(tree, bright_static, word_text(stage, "SELECT_CHARACTER_STATIC", 1), kLabelColour);
    c.exp_bar = add_progress_bar(stage, up, "SELECT_CHARACTER_EXP", "SELECT_CHARACTER_EXP_OVERIMAGE");
    c.exp_text = text_box(stage, up, "SELECT_CHARACTER_EXP_TEXT", pt8, 4);
    c.bright_bar = add_plain(stage, up, "SELECT_CHARACTER_BRIGHTBAR", kAlignTop, 0);
    c.bright_thumb = add_plain(stage, up, "SELECT_CHARACTER_BRIGHTBAR_THUMB", kAlignTop, 0);

    const std::size_t list = window(stage, root, 7, "SELECT_CHAR_WINDOW_CHAR_LIST", kAlignTop, 5);
    build_login_frame(stage, list, "SELECT_CHAR_WINDOW_CHAR_LIST_BACK", false);
    c.char_list = list;

    for (std::size_t i = 0; i < kCharacterRows; ++i) {
        CharacterRow& row = c.rows[i];
        row = CharacterRow{};
        // A group, so the row's texts and pictures are drawn.
        row.row = add_group_control(stage, list, fmt::format("SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_{}", i), kAlignTop,
                                    static_cast<std::uint32_t>(i + 5));
        row.highlight = build_login_frame(stage, row.row, "SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_FOCUS", false);
        row.class_text = text_box(stage, row.row, "SELECT_CHAR_WINDOW_CHAR_LIST_CLASS", pt8, 17);
        row.level_text = text_box(stage, row.row, "SELECT_CHAR_WINDOW_CHAR_LIST_LEVEL", pt8, 17);
        row.name_text = text_box(stage, row.row, "SELECT_CHAR_WINDOW_CHAR_LIST_NAME", pt8, 17);
        for (std::size_t k = 0; k < kClassCount; ++k) {
            row.on_pictures[k] = hidden_picture(stage, row.row, fmt::format("SELECT_CHAR_WINDOW_{}_ON", select_class_key(k)));
            row.off_pictures[k] =
                hidden_picture(stage, row.row, fmt::format("SELECT_CHAR_WINDOW_{}_OFF", select_class_key(k)));
        }
        for (std::size_t& picture : row.select_pictures) picture = hidden_picture(stage, row.row, "SELECT_CHAR_WINDOW_SELECT");
    }

    const std::size_t buttons = window(stage, root, 8, "SELECT_CHAR_WINDOW_CHAR_BUTTON", kAlignTop, 6);
    c.button_group = buttons;
    build_login_frame(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_BACK", false);
    build_login_frame(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_SERVER_INFO_BACK", false);
    c.new_button = select_button(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_NEW", 5, 0, 0, 0);
    select_button(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_DELETE", 6, 2, kKeyDelete, 0);
    select_button(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_SERVER", 7, 3, 0, 0);
    select_button(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_BUTTON_GAME_START", 8, 1, kKeyReturn, kKeyPadEnter);
    c.select_server_text = text_box(stage, buttons, "SELECT_CHAR_WINDOW_CHAR_BUTTON_SERVER_TEXT", pt9, 17);

    // The page reaches down to the bottom of its button group.
    const ui::UiRect group_rect = tree.node(buttons).design_rect;
    ui::UiRect& r = tree.node(root).design_rect;
    r.height = group_rect.bottom;
    r.bottom = r.top + r.height;
    r.right = r.left + r.width;
    add_to_page_table(stage, kSelectPage, root);
    select_outer_item(stage, kSelectPage);
}

void build_create_window(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    CharacterCreate& c = stage.create;
    const std::size_t pt9 = game_text_style(stage, 9);
    const std::size_t root = window(stage, std::nullopt, 9, "CREATE_CHAR_WINDOW", kAlignTop, kCreatePage);
    c.create_window = root;
    build_login_frame(stage, root, "CREATE_CHAR_WINDOW_BACK", true);
    build_login_frame(stage, root, "CHARACTER_CREATE_PAGE_SERVER_TEXT_BACK", false);
    const auto static_text = [&](std::size_t i) { return word_text(stage, "CREATE_CHARACTER_PAGE_STATIC", i); };

    // Panel A: the school, sex and class choices.
    const std::size_t a = window(stage, root, 10, "CREATE_CHAR_WINDOW_PAGE", kAlignTop, 5);
    c.panel_a = a;
    struct Heading {
        std::string_view id;
        std::size_t text;
    };
    for (const Heading& h : {Heading{"CREATE_CHAR_SCHOOL_TEXT", 0}, Heading{"CREATE_CHAR_SEX_TEXT", 6},
                             Heading{"CREATE_CHAR_CLASS_TEXT", 1}}) {
        const std::size_t box = framed_text(stage, a, h.id, pt9, 18);
        ui::text_box_set_text(tree, box, static_text(h.text), kLabelColour);
    }
    for (std::size_t i = 0; i < kSchoolCodes.size(); ++i)
        c.schools[i] = add_text_row(stage, a, fmt::format("CREATE_CHAR_MARK_{}", kSchoolCodes[i]),
                                    static_cast<std::uint32_t>(5 + i));
    for (std::size_t i = 0; i < kSexNames.size(); ++i)
        c.sexes[i] = add_text_row(stage, a, fmt::format("CREATE_CHAR_SEX_{}", kSexNames[i]),
                                  static_cast<std::uint32_t>(8 + i));
    for (std::size_t k = 0; k < kClassCount; ++k)
        c.classes[k] = add_text_row(stage, a, fmt::format("CREATE_CHAR_CLASS_{}", create_class_key(k)),
                                    static_cast<std::uint32_t>(10 + k));
    tree.node(a).visible = false;

    // Panel B: appearance and name.
    const std::size_t b = window(stage, root, 11, "CREATE_CHAR_WINDOW_PAGE", kAlignTop, 6);
    c.panel_b = b;
    for (std::string_view id : {"CREATE_CHAR_SET_TEXT", "CREATE_CHAR_FACE_TEXT", "CREATE_CHAR_FACE_TYPE_TEXT",
                                "CREATE_CHAR_HAIR_TEXT", "CREATE_CHAR_HAIR_TYPE_TEXT", "CREATE_CHAR_HAIRCOLOR_TEXT"})
        build_login_frame(stage, b, id, false);
    c.hair_colour_frame = build_login_frame(stage, b, "CREATE_CHAR_HAIRCOLOR_TYPE_TEXT", false);
    for (std::string_view id : {"CREATE_CHAR_SCALE_TEXT", "CREATE_CHAR_SCALE_TYPE_TEXT", "CREATE_CHAR_NAME_TEXT",
                                "CREATE_CHAR_NAME_EDIT_TEXT"})
        build_login_frame(stage, b, id, false);
    add_plain(stage, b, "CREATE_CHAR_NAME_EDIT_TEXT_LINE", kAlignTop, 0);
    struct Arrow {
        std::string_view id;
        std::uint32_t numeric_id;
    };
    for (const Arrow& arrow : {Arrow{"CREATE_CHAR_FACE_L", 5}, Arrow{"CREATE_CHAR_FACE_R", 6},
                               Arrow{"CREATE_CHAR_HAIR_L", 7}, Arrow{"CREATE_CHAR_HAIR_R", 8},
                               Arrow{"CREATE_CHAR_HAIRCOLOR_L", 9}, Arrow{"CREATE_CHAR_HAIRCOLOR_R", 10},
                               Arrow{"CREATE_CHAR_SCALE_L", 11}, Arrow{"CREATE_CHAR_SCALE_R", 12}})
        add_button_control(stage, b, arrow.id, fmt::format("{}_F", arrow.id), arrow.numeric_id, 1);
    struct Label {
        std::string_view id;
        std::uint32_t flags;
        std::string_view key;
        std::size_t text;
    };
    for (const Label& l : {Label{"CREATE_CHAR_SET_TEXT", 18, "CREATE_CHARACTER_PAGE", 1},
                           Label{"CREATE_CHAR_FACE_TEXT", 18, "CREATE_CHARACTER_PAGE_STATIC", 2},
                           Label{"CREATE_CHAR_HAIR_TEXT", 18, "CREATE_CHARACTER_PAGE_STATIC", 3},
                           Label{"CREATE_CHAR_HAIRCOLOR_TEXT", 18, "CREATE_CHARACTER_PAGE_STATIC", 7},
                           Label{"CREATE_CHAR_SCALE_TEXT", 18, "CREATE_CHARACTER_PAGE_STATIC", 5},
                           Label{"CREATE_CHAR_NAME_TEXT", 17, "CREATE_CHARACTER_PAGE_STATIC", 4}}) {
        const std::size_t box = text_box(stage, b, l.id, pt9, l.flags);
        ui::text_box_set_text(tree, box, word_text(stage, l.key, l.text), kLabelColour);
    }
    c.face_type_text = text_box(stage, b, "CREATE_CHAR_FACE_TYPE_TEXT", pt9, 18);
    c.hair_type_text = text_box(stage, b, "CREATE_CHAR_HAIR_TYPE_TEXT", pt9, 18);
    c.scale_bar = add_progress_bar(stage, b, "CREATE_CHAR_SCALE_BAR", "CREATE_CHAR_SCALE_BAR_OVERIMAGE");
    const std::size_t name = new_edit_box_node(stage);
    configure(stage, name, b, "CREATE_CHAR_NAME_EDIT_TEXT", kAlignTop, 13);
    keep_numeric_id(stage, name, 13);
    add_caret_control(stage, name, "CREATE_CHAR_NAME_EDIT_TEXT_CARRAT");
    edit_box_of(stage, name).max_length = 16;
    edit_box_of(stage, name).style = pt9;
    tree.node(b).children.push_back(name);
    c.name_edit = name;
    tree.node(b).visible = false;

    const auto create_text = [&](std::size_t i) { return word_text(stage, "CHARACTER_CREATE_PAGE_BUTTON", i); };
    c.create_button = build_text_button(stage, root, 6, 7, "CHARACTER_CREATE_PAGE_BUTTON_CHAR_CREATE", create_text(0));
    build_text_button(stage, root, 6, 8, "CHARACTER_CREATE_PAGE_BUTTON_CHAR_SELECT", create_text(2));
    build_text_button(stage, root, 6, 9, "CHARACTER_CREATE_PAGE_BUTTON_SERVER_SELECT", create_text(3));
    c.game_start_button =
        build_text_button(stage, root, 6, 10, "CHARACTER_CREATE_PAGE_BUTTON_GAME_START", create_text(1));
    c.create_server_text = text_box(stage, root, "CHARACTER_CREATE_PAGE_SERVER_TEXT", pt9, 17);
    add_to_page_table(stage, kCreatePage, root);
    select_outer_item(stage, kCreatePage);
}

void build_create_info(OuterStage& stage) {
    CharacterCreate& c = stage.create;
    const std::size_t pt12 = game_text_style(stage, 12);
    const std::size_t pt8 = game_text_style(stage, 8);
    const std::size_t pt11 = game_text_style(stage, 11);
    const std::size_t pt9 = game_text_style(stage, 9);
    // Groups, so the windows and their contents are drawn.
    const std::size_t root = add_group_control(stage, std::nullopt, "CREATE_CHAR_INFO", kAlignTop, kCreateInfoPage);
    c.info_page = root;

    c.school_window = add_group_control(stage, root, "CREATE_CHAR_SCHOOL_WINDOW", kAlignTop, 0);
    build_login_frame(stage, c.school_window, "CREATE_CHAR_SCHOOL_WINDOW_BACK", true);
    c.school_name_text = framed_text(stage, c.school_window, "CREATE_CHAR_SCHOOL_NAME_TEXT", pt12, 18);
    c.school_info_text = framed_text(stage, c.school_window, "CREATE_CHAR_SCHOOL_INFO_TEXT", pt8, 1);
    c.school_pictures[0] = add_plain(stage, c.school_window, "CREATE_CHAR_SCHOOL_WINDOW_BH", kAlignTop, 0);
    c.school_pictures[1] = add_plain(stage, c.school_window, "CREATE_CHAR_SCHOOL_WINDOW_HA", kAlignTop, 0);
    c.school_pictures[2] = add_plain(stage, c.school_window, "CREATE_CHAR_SCHOOL_WINDOW_SM", kAlignTop, 0);

    c.sex_window = add_group_control(stage, root, "CREATE_CHAR_SEX_WINDOW", kAlignTop, 0);
    build_login_frame(stage, c.sex_window, "CREATE_CHAR_SEX_WINDOW_BACK", true);
    c.sex_name_text = framed_text(stage, c.sex_window, "CREATE_CHAR_SEX_NAME_TEXT", pt12, 18);
    c.sex_pictures[0] = hidden_picture(stage, c.sex_window, "CREATE_CHAR_SEX_WINDOW_MALE");
    c.sex_pictures[1] = hidden_picture(stage, c.sex_window, "CREATE_CHAR_SEX_WINDOW_FEMALE");

    c.class_window = add_group_control(stage, root, "CREATE_CHAR_CLASS_WINDOW", kAlignTop, 0);
    build_login_frame(stage, c.class_window, "CREATE_CHAR_CLASS_WINDOW_BACK", true);
    c.class_name_text = framed_text(stage, c.class_window, "CREATE_CHAR_CLASS_NAME_TEXT", pt11, 18);
    c.class_info_text = framed_text(stage, c.class_window, "CREATE_CHAR_CLASS_INFO_TEXT", pt9, 1);
    for (std::size_t k = 0; k < kClassCount; ++k)
        c.class_pictures[k] = hidden_picture(stage, c.class_window, fmt::format("CREATE_CHAR_CLASS_{}", create_class_key(k)));

    set_page_visible(stage);
    add_to_page_table(stage, kCreateInfoPage, root);
    select_outer_item(stage, kCreateInfoPage);
}

void build_rotate_window(OuterStage& stage) {
    const std::size_t root = window(stage, std::nullopt, 12, "ROTATE_CHAR_WINDOW", kAlignTop, kRotatePage);
    stage.create.rotate_window = root;
    const std::size_t left = add_button_control(stage, root, "ROTATE_CHAR_LEFT", "ROTATE_CHAR_LEFT_F", 5, 1);
    stage.tree.node(left).layout_flags = 0;
    const std::size_t right = add_button_control(stage, root, "ROTATE_CHAR_RIGHT", "ROTATE_CHAR_RIGHT_F", 6, 1);
    stage.tree.node(right).layout_flags = ui::ALIGN_RIGHT;
    add_to_page_table(stage, kRotatePage, root);
    select_outer_item(stage, kRotatePage);
}

}  // namespace char_detail

std::string select_class_key(std::size_t class_number) {
    return class_number < kClassCount ? std::string(char_detail::kClassTable[class_number]) : std::string();
}

std::string create_class_key(std::size_t class_number) {
    std::string key = select_class_key(class_number);
    if (const auto at = key.find("SWORDSMAN"); at != std::string::npos) key.replace(at, 9, "SWORDMAN");
    return key;
}

void draw_character_select_page(OuterStage& stage) {
    char_detail::build_select_page(stage);
    char_detail::build_create_window(stage);
    char_detail::build_create_info(stage);
    char_detail::build_rotate_window(stage);
    fill_character_page(stage);
}

void apply_outer_page_texts(OuterStage& stage, std::size_t slot) {
    if (slot >= kCharacterRows) return;
    CharacterRow& row = stage.select.rows[slot];
    ui::UiTree& tree = stage.tree;
    for (std::size_t k = 0; k < kClassCount; ++k) {
        tree.node(row.on_pictures[k]).visible = false;
        tree.node(row.off_pictures[k]).visible = false;
    }
    for (std::size_t picture : row.select_pictures) tree.node(picture).visible = false;
    for (std::size_t text : {row.class_text, row.level_text, row.name_text}) ui::text_box_clear(tree, text);
    row.character_index = -1;
}

void fill_character_page(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    for (std::size_t slot = 0; slot < kCharacterRows; ++slot) {
        const std::size_t index = stage.select.first_slot + slot;
        if (index >= stage.select.character_records.size()) {
            apply_outer_page_texts(stage, slot);
            continue;
        }
        const net::CharacterRecord& record = stage.select.character_records[index];
        CharacterRow& row = stage.select.rows[slot];
        for (std::size_t k = 0; k < kClassCount; ++k) {
            tree.node(row.on_pictures[k]).visible = false;
            tree.node(row.off_pictures[k]).visible = false;
        }
        for (std::size_t picture : row.select_pictures) tree.node(picture).visible = false;
        const std::size_t class_number = rules::class_index_of_mask(record.class_bits);
        const bool selected = stage.select.selected_character == record.character_id;
        if (class_number < kClassCount) {
            tree.node(selected ? row.on_pictures[class_number] : row.off_pictures[class_number]).visible = true;
        }
        if (selected) tree.node(row.select_pictures[0]).visible = true;
        const std::string class_name = class_number < stage.select.class_names.size() ? stage.select.class_names[class_number] : "";
        ui::text_box_set_text(tree, row.class_text, class_name, kLabelColour);
        ui::text_box_set_text(tree, row.level_text, fmt::format("Lv. {}", record.level), kLabelColour);
        ui::text_box_set_text(tree, row.name_text, record.name, kLabelColour);
        row.character_index = static_cast<std::int32_t>(index);
    }
    stage.create.choice = CreateChoice{};
}

void fill_new_character_page(OuterStage& stage, std::optional<std::size_t> class_number) {
    // The class window shows the class's picture and the name and description
    // of its description number (both sexes of a class share one text).
    const bool shown = class_number && *class_number < kClassCount;
    show_class_description(stage, shown ? static_cast<std::uint32_t>(*class_number) : kNoClassDescription);
}

void set_page_visible(OuterStage& stage) {
    ui::UiTree& tree = stage.tree;
    CharacterCreate& c = stage.create;
    ui::text_box_clear(tree, c.school_name_text);
    ui::text_box_clear(tree, c.school_info_text);
    for (std::size_t picture : c.school_pictures) tree.node(picture).visible = false;
    ui::text_box_clear(tree, c.sex_name_text);
    for (std::size_t picture : c.sex_pictures) tree.node(picture).visible = false;
    fill_new_character_page(stage, std::nullopt);
    for (std::size_t window : {c.school_window, c.sex_window, c.class_window}) tree.node(window).visible = false;
    stage.create.last_shown_choice = CreateChoice{};
}

}  // namespace vanto::lobby

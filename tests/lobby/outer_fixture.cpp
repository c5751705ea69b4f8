#include "outer_fixture.hpp"

#include <fmt/format.h>

#include "lobby/outer_controls.hpp"
#include "ui/font.hpp"
#include "ui/textbox.hpp"

namespace vanto::test {

namespace fixture_detail {

// Texture names are sprites the picture tests fill with one colour each; the
// texture range is the whole image.
ui::ControlCfg make_cfg(const CfgRow& row) {
    ui::ControlCfg cfg;
    cfg.rect = ui::UiRect::from_xywh(row.x, row.y, row.w, row.h);
    cfg.flags = row.flags;
    cfg.texture = std::string(row.texture);
    cfg.texture_rect = ui::UiRect::from_xywh(0, 0, 1, 1);
    cfg.texture_width = 1;
    cfg.texture_height = 1;
    return cfg;
}

constexpr std::uint16_t kGrow = ui::SIZE_X | ui::SIZE_Y;

}  // namespace fixture_detail

ui::UiConfig outer_test_config() {
    using fixture_detail::kGrow;
    const std::vector<CfgRow> rows = {
        // The outer window frame.
        {"OUTER_WINDOW", 0, 0, 300, 200, ui::ALIGN_TOP},
        {"OUTER_WINDOW_TITLE", 0, 0, 300, 22, ui::SIZE_X},
        {"OUTER_WINDOW_TITLE_LEFT", 0, 0, 8, 22, ui::ALIGN_TOP, "title_left"},
        {"OUTER_WINDOW_TITLE_MID", 8, 0, 284, 22, ui::SIZE_X, "title_mid"},
        {"OUTER_WINDOW_TITLE_RIGHT", 292, 0, 8, 22, ui::ALIGN_RIGHT, "title_right"},
        {"OUTER_WINDOW_TEXTBOX", 10, 4, 280, 16, ui::SIZE_X},
        {"OUTER_WINDOW_BODY", 0, 22, 300, 178, kGrow},
        {"OUTER_WINDOW_BODY_LEFT", 0, 0, 4, 178, ui::SIZE_Y, "body_side"},
        {"OUTER_WINDOW_BODY_UP", 4, 0, 292, 4, ui::SIZE_X, "body_side"},
        {"OUTER_WINDOW_BODY_MAIN", 4, 4, 292, 170, kGrow, "body_main"},
        {"OUTER_WINDOW_BODY_DOWN", 4, 174, 292, 4, ui::SIZE_X | ui::ALIGN_BOTTOM, "body_side"},
        {"OUTER_WINDOW_BODY_RIGHT", 296, 0, 4, 178, ui::SIZE_Y | ui::ALIGN_RIGHT, "body_side"},
        // Line boxes.
        {"BASIC_LINE_BOX_OUTER", 0, 0, 10, 10, kGrow},
        {"BASIC_LINE_BOX_BODY_OUTER", 1, 1, 8, 8, kGrow, "box_body"},
        {"BASIC_LINE_BOX_LEFT_OUTER", 0, 0, 1, 10, ui::SIZE_Y, "box_line"},
        {"BASIC_LINE_BOX_RIGHT_OUTER", 9, 0, 1, 10, ui::SIZE_Y | ui::ALIGN_RIGHT, "box_line"},
        {"BASIC_LINE_BOX_TOP_OUTER", 0, 0, 10, 1, ui::SIZE_X, "box_line"},
        {"BASIC_LINE_BOX_BOTTOM_OUTER", 0, 9, 10, 1, ui::SIZE_X | ui::ALIGN_BOTTOM, "box_line"},
        // Text buttons of size classes 0, 3, 4 and 6.
        {"BASIC_TEXT_BUTTON18", 0, 0, 60, 22, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON_IMAGE18", 0, 0, 60, 22, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT18", 0, 0, 5, 22, ui::ALIGN_TOP, "button_end"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER18", 5, 0, 50, 22, ui::SIZE_X, "button_mid"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT18", 55, 0, 5, 22, ui::ALIGN_RIGHT, "button_end"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT_F18", 0, 0, 5, 22, ui::ALIGN_TOP, "button_end"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER_F18", 5, 0, 50, 22, ui::SIZE_X, "button_pressed"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT_F18", 55, 0, 5, 22, ui::ALIGN_RIGHT, "button_end"},
        {"BASIC_TEXT_BUTTON_IMAGE_TEXTBOX18", 0, 3, 60, 16, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON19", 0, 0, 70, 22, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON_IMAGE19", 0, 0, 70, 22, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON_IMAGE_TEXTBOX19", 0, 3, 70, 16, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON14", 0, 0, 50, 20, ui::SIZE_X},
        {"BASIC_TEXT_BUTTON22", 0, 0, 90, 22, ui::SIZE_X},
        // Page 1.
        {"SELECT_SERVER_PAGE", 80, 120, 260, 360},
        {"SELECT_CHINA_AREA_BACK", 20, 300, 70, 22},
        {"SELECT_SERVER_QUIT", 170, 330, 70, 22},
        {"SELECT_SERVER_LIST", 10, 30, 220, 260},
        {"SELECT_SERVER_LIST_STATE", 150, 30, 80, 260},
        {"SELECT_CHANNEL_CONNECT", 90, 330, 60, 22},
        {"BASIC_SCROLLBAR", 0, 0, 12, 100, ui::SIZE_Y},
        {"SERVER_SCROLLBAR", 236, 30, 12, 260},
        {"BASIC_TEXTBOX_MOUSEOVER_LINE", 0, 0, 10, 10, kGrow, "hover"},
        // Page 5.
        {"LOGIN_PAGE", 250, 190, 300, 200},
        {"LOGIN_PAGE_ID", 20, 48, 64, 16},
        {"LOGIN_PAGE_PW", 20, 80, 64, 16},
        {"LOGIN_PAGE_ID_BACK", 96, 44, 180, 22},
        {"LOGIN_PAGE_PW_BACK", 96, 76, 180, 22},
        {"LOGIN_EDITMAN", 0, 0, 300, 200},
        {"LOGIN_EDIT_ID", 100, 48, 170, 16},
        {"LOGIN_EDIT_PW", 100, 80, 170, 16},
        {"LOGIN_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, "caret"},
        {"LOGIN_PAGE_IDSAVE_BUTTON", 22, 116, 12, 12, ui::ALIGN_TOP, "check"},
        {"LOGIN_PAGE_IDSAVE_BUTTON_F", 2, 2, 8, 8, ui::ALIGN_TOP, "check_on"},
        {"LOGIN_PAGE_IDSAVE_BACK", 40, 114, 150, 16},
        {"LOGIN_PAGE_OK", 20, 150, 60, 22},
        {"LOGIN_PAGE_CANCEL", 88, 150, 60, 22},
        {"LOGIN_PAGE_REG", 156, 150, 60, 22},
        {"LOGIN_PAGE_FORGOT", 224, 150, 60, 22},
        // Page 11.
        {"BASIC_MODAL_WINDOW", 0, 0, 300, 140},
        {"BASIC_MODAL_TEXTBOX", 20, 20, 260, 60},
        {"BASIC_MODAL_1BUTTON", 115, 100, 70, 22},
        {"BASIC_MODAL_2BUTTON_LEFT", 60, 100, 70, 22},
        {"BASIC_MODAL_2BUTTON_RIGHT", 170, 100, 70, 22},
        {"MODAL_OK", 0, 0, 70, 22},
        {"MODAL_CANCEL", 0, 0, 70, 22},
        {"MODAL_YES", 0, 0, 70, 22},
        {"MODAL_NO", 0, 0, 70, 22},
        {"BASIC_MODAL_EDIT_BOX", 40, 76, 220, 16},
        {"MODAL_CARRAT", 0, 0, 2, 14, ui::ALIGN_TOP, "caret"},
        // Backdrops, overlay, title, waiting page.
        {"OUTER_UP_IMAGE", 0, 0, 800, 60, kGrow, "band"},
        {"OUTER_DN_IMAGE", 0, 540, 800, 60, ui::SIZE_X | ui::ALIGN_BOTTOM, "band"},
        {"COPYRIGHT", 0, 560, 800, 36},
        {"FULLSCREEN_OUTER", 770, 8, 22, 22, ui::ALIGN_RIGHT, "fullscreen"},
        {"LOGIN_MARK", 300, 80, 200, 60, ui::ALIGN_TOP, "mark"},
        {"OUTER_LOBBY_TITLE", 0, 16, 800, 28},
        {"OUTER_LOBBY_TITLE_TEXT", 0, 4, 800, 20},
        {"WAITSERVER_DISPLAY", 0, 0, 260, 100},
        {"WAITSERVER_OK", 100, 70, 50, 20},
        // Character pages.
        {"SELECT_CHARACTER_PAGE", 10, 60, 220, 300},
        {"SELECT_CHARACTER_EXP", 10, 120, 200, 10},
        {"SELECT_CHARACTER_EXP_OVERIMAGE", 0, 0, 200, 10, ui::ALIGN_TOP, "gauge"},
        {"SELECT_CHARACTER_BRIGHTBAR", 10, 150, 200, 8},
        {"SELECT_CHARACTER_BRIGHTBAR_THUMB", 10, 146, 10, 16},
        {"SELECT_CHAR_WINDOW_CHAR_BUTTON", 0, 320, 220, 110},
        {"SELECT_CHAR_WINDOW_CHAR_LIST", 0, 0, 220, 196},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_0", 6, 6, 208, 42},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_1", 6, 52, 208, 42},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_2", 6, 98, 208, 42},
        {"SELECT_CHAR_WINDOW_CHAR_LIST_ITEM_3", 6, 144, 208, 42},
        // One choice item of the create window, on one square.
        {"CREATE_CHAR_WINDOW", 500, 60, 250, 460},
        {"CREATE_CHAR_WINDOW_PAGE", 8, 38, 234, 336},
        {"CREATE_CHAR_MARK_HA_OFF", 86, 28, 62, 40},
        {"CREATE_CHAR_MARK_HA_BOX", 86, 28, 62, 40},
        {"CREATE_CHAR_MARK_HA_FOCUS", 86, 28, 62, 40, ui::SIZE_X | ui::SIZE_Y},
    };
    ui::UiConfig config;
    for (const CfgRow& row : rows) config.emplace(std::string(row.id), fixture_detail::make_cfg(row));
    // Only this gauge has a texture range narrower than the whole picture.
    config["SELECT_CHARACTER_EXP_OVERIMAGE"].texture_rect = ui::UiRect{0.25f, 0.75f, 0.0f, 1.0f, 0.5f, 1.0f};
    return config;
}

data::GameTextTable outer_test_words() {
    data::GameTextTable t;
    auto& e = t.entries;
    e["OUTER_LOBBY_TITLE_TEXT"] = {"Server", "Login", "unused 2", "unused 3", "Characters", "New character",
                                   "Register"};
    e["SELECT_SERVER"] = {"Select server"};
    e["SELECT_SERVER_CONNECT"] = {"Connect", "Quit"};
    e["SELECT_CHINA_AREA"] = {"Area"};
    e["LOGIN_PAGE"] = {"Login"};
    e["LOGIN_PAGE_IDPW"] = {"ID", "Password"};
    e["LOGIN_PAGE_IDSAVE_BACK"] = {"Remember my ID"};
    e["LOGIN_PAGE_OKCANCEL"] = {"OK", "Cancel", "Register", "Forgot"};
    e["KYN_REGISTER_WINDOW"] = {"Register", "User",  "Password", "Again", "PIN",   "PIN again", "E-mail", "Answer",
                                "Answer again", "Code", "Show", "Hide", "Register", "Reset", "Cancel"};
    e["MODAL_BUTTON"] = {"OK", "Cancel", "Yes", "No"};
    e["COPYRIGHT_TITLE"] = {"Kyn Vastrelon"};
    e["COPYRIGHT_COMPANY"] = {"Test build"};
    e["WAITSERVER_OKBUTTON"] = {"OK"};
    e["SELECT_CHARACTER_PAGE"] = {"Characters"};
    e["SELECT_CHARACTER_STATIC"] = {"EXP", "Brightness", "Info"};
    e["SELECT_CHARACTER_PAGE_BUTTON"] = {"New", "Start", "Delete", "Server"};
    e["CHARACTER_CREATE_PAGE_BUTTON"] = {"Create", "Start", "Back", "Server"};
    std::vector<std::string> class_names;
    for (int i = 0; i < 16; ++i) class_names.push_back(fmt::format("Class{}", i));
    e["NEW_CHAR_SELECT_CLASS_NAME"] = class_names;
    e["NEW_CHAR_SELECT_CLASS_DEC3"] = {"About class three"};
    return t;
}

test::StagePtr make_outer_stage(const StageOptions& options) {
    auto stage = std::make_unique<test::LentStage>();
    stage->tree.fonts = std::make_shared<ui::FontCell>(ui::FontSystem{});
    if (options.with_config) stage->tree.config = outer_test_config();
    stage->texts[0] = outer_test_words();
    stage->texts[1].entries["KYN_REGISTER_INFO_NOT_CASE_SENSITIVE"] = {"Not case sensitive"};
    net::SessionOptions session;
    session.demo = true;
    stage->net = net::make_session(std::move(session));
    stage->login.register_enabled = options.register_enabled;
    stage->login.save_id = options.save_id;
    stage->tree.screen_width = options.width;
    stage->tree.screen_height = options.height;
    // The registration check number reads the wall time: one fixed instant.
    static const platform::Clock fixed = [] {
        platform::Clock c;
        c.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
        return c;
    }();
    stage->clock = &fixed;
    return stage;
}

test::StagePtr built_outer_stage(const StageOptions& options) {
    auto stage = make_outer_stage(options);
    lobby::build_outer_pages(*stage);
    return stage;
}

std::vector<std::uint32_t> page_ids(const std::vector<lobby::OuterPage>& list) {
    std::vector<std::uint32_t> ids;
    for (const lobby::OuterPage& p : list) ids.push_back(p.id);
    return ids;
}

std::optional<std::size_t> node_by_id(const lobby::OuterStage& stage, std::string_view id) {
    for (std::size_t i = 0; i < stage.tree.nodes.size(); ++i)
        if (stage.tree.nodes[i].id == id) return i;
    return std::nullopt;
}

std::optional<std::size_t> child_by_number(const lobby::OuterStage& stage, std::size_t parent, std::uint32_t number) {
    for (std::size_t child : stage.tree.node(parent).children)
        if (stage.tree.node(child).numeric_id == number) return child;
    return std::nullopt;
}

std::string box_text(const lobby::OuterStage& stage, std::size_t node) { return ui::text_box_text(stage.tree, node); }

}  // namespace vanto::test

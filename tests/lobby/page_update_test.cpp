#include <gtest/gtest.h>

#include <cmath>

#include "lobby/outer_controls.hpp"
#include "lobby/page_commands.hpp"
#include "lobby/page_update.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace page_update_test {

// The extra-text table of these tests.
void add_extra_texts(OuterStage& stage) {
    auto& e = stage.texts[2].entries;
    e["SERVER_NAME"] = {"Amber", "Birch", "Cedar", "Dune", "Elm"};
    e["SERVER_CHANNEL"] = {"Channel"};
    e["LOGINSTAGE_1"] = {"Lost"};
    e["SERVERSTAGE_1"] = {"Waiting"};
    e["SERVERSTAGE_3"] = {"Unreachable"};
    e["SERVERSTAGE_4"] = {"Disconnected"};
    e["CHARACTERSTAGE_2"] = {"Lost"};
    auto& w = stage.texts[0].entries;
    w["WAITSERVER_TIMELEFT_UNIT"] = {" s"};
    w["ACADEMY_NAME"] = {"North", "South", "East"};
    w["CREATE_CHARACTER_PAGE_STATIC"] = {"School", "Class", "Face", "Hair", "Name", "Scale", "Sex", "Colour"};
}

test::StagePtr stage_with_texts() {
    auto stage = test::built_outer_stage();
    add_extra_texts(*stage);
    return stage;
}

// A new frame: the keys given, everything else idle, no key handled yet.
void next_frame(OuterStage& stage, std::initializer_list<std::pair<std::uint8_t, std::uint8_t>> keys = {},
                float frame_time = 0.016f) {
    ui::FrameInput in;
    for (auto [code, state] : keys) in.keys[code] = state;
    in.frame_time = frame_time;
    stage.tree.input = in;
    stage.layers.handled_keys.clear();
}

std::vector<std::string> rows(const OuterStage& stage, std::size_t box) {
    std::vector<std::string> out;
    const std::size_t n = ui::text_box_of(stage.tree, box).paragraphs.size();
    for (std::size_t i = 0; i < n; ++i) out.push_back(ui::text_box_paragraph_text(stage.tree, box, i));
    return out;
}

std::uint32_t focused_login_field(OuterStage& stage) {
    const auto focused = edit_manager_of(stage, stage.login.edit_manager).focused;
    return focused ? stage.tree.node(*focused).numeric_id : 0;
}

// -- Server list -----------------------------------------------------------

struct ListCase {
    const char* name;
    std::vector<std::pair<std::uint32_t, std::vector<std::uint32_t>>> groups;  // group -> users per listed channel
    std::vector<std::string> names;                                            // SERVER_NAME by group
    std::vector<std::string> shown;
    std::vector<std::int32_t> values;
};

class ServerListOrder : public ::testing::TestWithParam<ListCase> {};

TEST_P(ServerListOrder, ListsOpenGroupsByUsers) {
    const ListCase& c = GetParam();
    auto stage = stage_with_texts();
    stage->net.servers = {};
    for (const auto& [group, users] : c.groups)
        for (std::uint32_t ch = 0; ch < users.size(); ++ch) {
            net::ServerEntry& e = stage->net.servers[net::server_index(group, ch)];
            e.current_users = users[ch];
            e.listed = 1;
        }
    stage->texts[2].entries["SERVER_NAME"] = c.names;
    stage->net.list_complete = true;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    EXPECT_TRUE(stage->server.list_built);
    EXPECT_EQ(rows(*stage, stage->server.list), c.shown);
    EXPECT_EQ(stage->server.list_values, c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ServerListOrder,
    ::testing::Values(
        ListCase{"by_users", {{0, {0}}, {1, {300, 200}}, {2, {20}}}, {"Amber", "Birch", "Cedar"},
                 {"Amber", "Cedar", "Birch"}, {0, 2, 1}},
        ListCase{"closed_group_skipped", {{0, {5}}, {2, {1}}}, {"Amber", "Birch", "Cedar"}, {"Cedar", "Amber"}, {2, 0}},
        ListCase{"empty_name_ends_list", {{0, {0}}, {1, {500}}, {2, {20}}}, {"Amber", "Birch", ""}, {"Amber"}, {0}},
        ListCase{"equal_sums_keep_group_order", {{3, {7}}, {1, {7}}, {4, {2, 5}}}, {"A", "B", "C", "D", "E"},
                 {"B", "D", "E"}, {1, 3, 4}},
        ListCase{"unlisted_channel_counts_nothing", {{0, {9}}, {1, {1}}}, {"Amber", "Birch"}, {"Birch", "Amber"},
                 {1, 0}}),
    [](const ::testing::TestParamInfo<ListCase>& info) { return std::string(info.param.name); });

TEST(ServerListUpdate, WaitsForTheListThenBuildsItOnce) {
    auto stage = stage_with_texts();
    stage->net.list_complete = false;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    EXPECT_FALSE(stage->server.list_built);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Waiting");
    EXPECT_EQ(stage->message.action, 2u);

    hide_outer_page(*stage, kMessagePage);
    stage->net.list_complete = true;
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    EXPECT_EQ(rows(*stage, stage->server.list), std::vector<std::string>{"Amber"});
    // Built: a changed table is not listed again until the page is reopened.
    stage->net.servers[net::server_index(1, 0)].listed = 1;
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    EXPECT_EQ(rows(*stage, stage->server.list), std::vector<std::string>{"Amber"});
    return_to_server_select(*stage, kLoginPage);
    EXPECT_FALSE(stage->server.list_built);
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    EXPECT_EQ(rows(*stage, stage->server.list).size(), 2u);
}

TEST(ServerListUpdate, DisconnectedShowsTheNoticeOrReconnects) {
    auto stage = stage_with_texts();
    stage->net.demo = false;
    stage->net.offline = true;  // connecting fails at once
    stage->login.reconnect = false;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Disconnected");

    hide_outer_page(*stage, kMessagePage);
    stage->login.reconnect = true;
    handle_outer_input(*stage, kGroupServer, stage->server.page);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Unreachable");
    EXPECT_EQ(stage->message.kind, 0u);
    EXPECT_EQ(stage->message.action, 1u);
}

TEST(ServerLabel, NamesGroupAndChannel) {
    auto stage = stage_with_texts();
    stage->server.group_number = 2;
    stage->server.channel_number = 4;
    EXPECT_EQ(format_server_label(*stage), "Cedar Channel 4");
    stage->server.group_number = -1;
    EXPECT_EQ(format_server_label(*stage), "Amber Channel 4");
}

// -- Keys ------------------------------------------------------------------

TEST(LoginKeys, TabHeldMovesTheFocusOnce) {
    auto stage = stage_with_texts();
    show_login_page(*stage);
    ASSERT_EQ(stage->active_page, stage->login.page);
    ASSERT_EQ(focused_login_field(*stage), 7u);

    next_frame(*stage, {{kKeyTab, ui::kKeyPressed}});
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    EXPECT_EQ(focused_login_field(*stage), 8u);
    for (int frame = 0; frame < 5; ++frame) {
        next_frame(*stage, {{kKeyTab, ui::kKeyHeld}});
        handle_outer_input(*stage, kGroupLogin, stage->login.page);
    }
    EXPECT_EQ(focused_login_field(*stage), 8u);
    next_frame(*stage, {{kKeyTab, ui::kKeyReleased}});
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    next_frame(*stage, {{kKeyTab, ui::kKeyTapped}});
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    EXPECT_EQ(focused_login_field(*stage), 7u);
}

TEST(LoginKeys, OnePressServesOnlyTheFirstPage) {
    auto stage = stage_with_texts();
    show_login_page(*stage);
    next_frame(*stage, {{kKeyTab, ui::kKeyPressed}});
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    // The register page runs its key step in the same frame.
    const std::size_t reg = stage->registration.edit_manager;
    edit_manager_focus(*stage, reg, 6);
    stage->active_page = stage->registration.page;
    handle_outer_input(*stage, kGroupRegister, stage->registration.page);
    EXPECT_EQ(stage->tree.node(*edit_manager_of(*stage, reg).focused).numeric_id, 6u);
    EXPECT_EQ(focused_login_field(*stage), 8u);
    // Not the active page: the key is left alone.
    next_frame(*stage, {{kKeyTab, ui::kKeyPressed}});
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    EXPECT_EQ(focused_login_field(*stage), 8u);
}

TEST(LoginKeys, LostConnectionShowsTheNoticeOnce) {
    auto stage = stage_with_texts();
    show_login_page(*stage);
    stage->net.demo = false;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Lost");
    EXPECT_EQ(stage->message.action, 3u);
    // While reconnecting the notice stays away.
    hide_outer_page(*stage, kMessagePage);
    stage->login.reconnect = true;
    handle_outer_input(*stage, kGroupLogin, stage->login.page);
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

struct RegisterFixture {
    test::StagePtr stage = stage_with_texts();

    RegisterFixture() {
        test::install_lobby_keys(*stage);
        switch_to_register_page(*stage);
        // Labels on the left, lines to their right, one field per 30 units.
        auto& config = stage->tree.config;
        const char* names[] = {"USER", "PASSWORD", "PASSWORD2"};
        for (int i = 0; i < 3; ++i) {
            ui::ControlCfg label, line;
            label.rect = ui::UiRect::from_xywh(10, 40 + 30.0f * i, 60, 16);
            line.rect = ui::UiRect::from_xywh(80, 44 + 30.0f * i, 150, 16);
            config[fmt_name("KYN_REGISTER_PAGE_STATIC_", names[i])] = label;
            config[fmt_name("KYN_REGISTER_PAGE_LINE_", names[i])] = line;
        }
    }
    static std::string fmt_name(const char* prefix, const char* name) { return std::string(prefix) + name; }
    std::uint32_t focused() const {
        const auto f = std::get<ui::EditManager>(stage->tree.node(stage->registration.edit_manager).kind).focused;
        return f ? stage->tree.node(*f).numeric_id : 0;
    }
    void click(float x, float y) {
        next_frame(*stage);
        const ui::UiRect page = stage->tree.node(stage->registration.page).placed_rect;
        stage->tree.input.cursor = {static_cast<std::int32_t>(page.left + x), static_cast<std::int32_t>(page.top + y)};
        stage->tree.input.left = ui::kButtonPressed;
        handle_outer_input(*stage, kGroupRegister, stage->registration.page);
    }
};

TEST(RegisterKeys, LabelClickFocusesItsField) {
    RegisterFixture f;
    ASSERT_EQ(f.focused(), 6u);
    f.click(20, 105);  // on the PASSWORD2 label (its span runs from 100 to 120)
    EXPECT_EQ(f.focused(), 8u);
    f.click(200, 50);  // on the USER line
    EXPECT_EQ(f.focused(), 6u);
    f.click(300, 190);  // beside every field; PIN has no layout, so the search ends there
    EXPECT_EQ(f.focused(), 6u);
}

TEST(RegisterKeys, EnterSubmitsOnlyFromTheCheckNumber) {
    RegisterFixture f;
    test::type_register_form(*f.stage, test::valid_register_form(*f.stage));
    log::Capture cap(log::Level::debug);
    next_frame(*f.stage, {{kKeyReturn, ui::kKeyPressed}});
    handle_outer_input(*f.stage, kGroupRegister, f.stage->registration.page);
    EXPECT_EQ(f.focused(), 7u);
    EXPECT_EQ(test::count_lines(cap, "[demo] SndRegister"), 0u);
    edit_manager_focus(*f.stage, f.stage->registration.edit_manager, 14);
    // Keypad Enter alone, then both in one frame: one submit each frame.
    next_frame(*f.stage, {{kKeyPadEnter, ui::kKeyPressed}});
    handle_outer_input(*f.stage, kGroupRegister, f.stage->registration.page);
    EXPECT_EQ(test::count_lines(cap, "[demo] SndRegister"), 1u);
    next_frame(*f.stage, {{kKeyReturn, ui::kKeyPressed}, {kKeyPadEnter, ui::kKeyPressed}});
    handle_outer_input(*f.stage, kGroupRegister, f.stage->registration.page);
    EXPECT_EQ(test::count_lines(cap, "[demo] SndRegister"), 2u);
}

TEST(RegisterKeys, EnterOnAnEmptyFormShowsTheUserSizeProblem) {
    RegisterFixture f;
    edit_manager_focus(*f.stage, f.stage->registration.edit_manager, 14);
    log::Capture cap(log::Level::debug);
    next_frame(*f.stage, {{kKeyReturn, ui::kKeyPressed}});
    handle_outer_input(*f.stage, kGroupRegister, f.stage->registration.page);
    EXPECT_EQ(test::box_text(*f.stage, f.stage->registration.status_text), "KYN_REGISTER_FB_USER_SIZE");
    EXPECT_EQ(f.focused(), 6u);
    EXPECT_FALSE(cap.contains("SndRegister"));
}

TEST(RegisterKeys, LostConnectionLeavesTheRegisterPage) {
    RegisterFixture f;
    f.stage->net.demo = false;
    next_frame(*f.stage);
    handle_outer_input(*f.stage, kGroupRegister, f.stage->registration.page);
    EXPECT_TRUE(outer_message_box_visible(*f.stage));
    EXPECT_EQ(f.stage->message.leave_page, kRegisterPage);
}

// -- Waiting box -----------------------------------------------------------

TEST(WaitPage, DeleteCountdownSendsWhenLessThanOneSecondIsLeft) {
    auto stage = stage_with_texts();
    select_outer_item(*stage, kWaitPage);
    stage->wait.kind = kDeleteCountdownKind;
    stage->wait.time_left = 10.0f;
    stage->wait.text = "Deleting";
    stage->select.pending_delete = 42;
    log::Capture cap(log::Level::debug);
    int frames = 0;
    while (stage->wait.kind != 0 && frames < 100) {
        next_frame(*stage, {}, 0.5f);
        handle_outer_input(*stage, kGroupWait, stage->wait.page);
        ++frames;
        if (frames == 18) {
            // 1.0 s left: still counting, and shown.
            EXPECT_FALSE(cap.contains("SndDelCharacter"));
            EXPECT_EQ(rows(*stage, stage->wait.text_box), (std::vector<std::string>{"Deleting", "1 s"}));
        }
    }
    EXPECT_EQ(frames, 19);
    EXPECT_TRUE(cap.contains("[demo] SndDelCharacter 42"));
    const auto events = net::take_events(stage->net);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(events[0].holds<net::DeleteResult>());
    // The next frame closes the box.
    next_frame(*stage, {}, 0.5f);
    handle_outer_input(*stage, kGroupWait, stage->wait.page);
    EXPECT_FALSE(outer_page_visible(*stage, kWaitPage));
}

TEST(WaitPage, PlainWaitNeverSends) {
    auto stage = stage_with_texts();
    select_outer_item(*stage, kWaitPage);
    stage->wait.kind = 1;
    stage->wait.time_left = 2.0f;
    stage->wait.text = "Please wait";
    stage->select.pending_delete = 42;
    for (int i = 0; i < 6; ++i) {
        next_frame(*stage, {}, 0.5f);
        handle_outer_input(*stage, kGroupWait, stage->wait.page);
    }
    EXPECT_TRUE(net::take_events(stage->net).empty());
    EXPECT_EQ(rows(*stage, stage->wait.text_box), (std::vector<std::string>{"Please wait", "0 s"}));
}

// -- Character list ----------------------------------------------------------

net::CharacterRecord record(std::uint32_t id, std::string name, std::uint32_t class_bits = 1) {
    net::CharacterRecord r;
    r.character_id = id;
    r.name = std::move(name);
    r.class_bits = class_bits;
    r.level = static_cast<std::uint16_t>(id);
    return r;
}

// `notches` of the wheel, 120 each as the window reports them.
void wheel_frame(OuterStage& stage, std::int32_t notches) {
    next_frame(stage);
    const ui::UiRect list = stage.tree.node(stage.select.char_list).placed_rect;
    stage.tree.input.cursor = {static_cast<std::int32_t>(list.left), static_cast<std::int32_t>(list.top)};
    stage.tree.input.wheel = notches * ui::kWheelNotch;
    handle_outer_input(stage, kGroupCharList, stage.select.char_list);
}

TEST(CharacterList, WheelStaysWithinTheRecords) {
    auto stage = stage_with_texts();
    for (std::uint32_t i = 1; i <= 3; ++i) stage->select.character_records.push_back(record(i, "c" + std::to_string(i)));
    for (std::int32_t wheel : {-1, -1, 1, -3})
        wheel_frame(*stage, wheel);
    EXPECT_EQ(stage->select.first_slot, 0u);

    for (std::uint32_t i = 4; i <= 6; ++i) stage->select.character_records.push_back(record(i, "c" + std::to_string(i)));
    const std::vector<std::pair<std::int32_t, std::size_t>> steps = {{-1, 1}, {-1, 2}, {-1, 2}, {1, 1}, {2, 0}, {1, 0}};
    for (auto [wheel, expected] : steps) {
        wheel_frame(*stage, wheel);
        EXPECT_EQ(stage->select.first_slot, expected) << "wheel " << wheel;
    }
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[0].name_text), "c1");
    wheel_frame(*stage, -1);
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[0].name_text), "c2");
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[3].name_text), "c5");
    // Fewer records than the first slot needs: clamped back.
    stage->select.character_records.resize(2);
    wheel_frame(*stage, 0);
    EXPECT_EQ(stage->select.first_slot, 0u);
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[2].name_text), "");
}

TEST(CharacterList, WheelOutsideTheListIsIgnored) {
    auto stage = stage_with_texts();
    for (std::uint32_t i = 1; i <= 6; ++i) stage->select.character_records.push_back(record(i, "c"));
    next_frame(*stage);
    stage->tree.input.cursor = {-50, -50};
    stage->tree.input.wheel = -ui::kWheelNotch;
    handle_outer_input(*stage, kGroupCharList, stage->select.char_list);
    EXPECT_EQ(stage->select.first_slot, 0u);
}

TEST(CharacterList, SlotsShowClassIconsAndTheSelection) {
    auto stage = stage_with_texts();
    stage->select.character_records = {record(11, "Ann", 1u << 3), record(12, "Bob", 1u << 6 | 1u << 9)};
    stage->select.selected_character = 12;
    wheel_frame(*stage, 0);
    const CharacterRow& a = stage->select.rows[0];
    const CharacterRow& b = stage->select.rows[1];
    const auto& nodes = stage->tree;
    EXPECT_TRUE(nodes.node(a.off_pictures[3]).visible);
    EXPECT_FALSE(nodes.node(a.on_pictures[3]).visible);
    EXPECT_FALSE(nodes.node(a.select_pictures[0]).visible);
    EXPECT_TRUE(nodes.node(b.on_pictures[6]).visible);
    EXPECT_FALSE(nodes.node(b.on_pictures[9]).visible);
    EXPECT_TRUE(nodes.node(b.select_pictures[0]).visible);
    // Class 3 is named by its description number 4.
    EXPECT_EQ(test::box_text(*stage, a.class_text), "Class4");
    EXPECT_EQ(test::box_text(*stage, a.level_text), "Lv. 11");
    // The selection moves: both slots are drawn again.
    stage->select.selected_character = 11;
    wheel_frame(*stage, 0);
    EXPECT_TRUE(nodes.node(a.on_pictures[3]).visible);
    EXPECT_FALSE(nodes.node(a.off_pictures[3]).visible);
    EXPECT_TRUE(nodes.node(a.select_pictures[0]).visible);
    EXPECT_TRUE(nodes.node(b.off_pictures[6]).visible);
    EXPECT_FALSE(nodes.node(b.on_pictures[6]).visible);
    EXPECT_FALSE(nodes.node(b.select_pictures[0]).visible);
    // Hover highlights are hidden each frame, except the one the row under
    // the pointer has just shown.
    stage->tree.node(a.highlight).visible = true;
    stage->tree.node(b.highlight).visible = true;
    stage->tree.node(b.row).input_flags = 0x40;
    wheel_frame(*stage, 0);
    EXPECT_FALSE(nodes.node(a.highlight).visible);
    EXPECT_TRUE(nodes.node(b.highlight).visible);
    stage->tree.node(b.row).input_flags = 0x80;
    wheel_frame(*stage, 0);
    EXPECT_FALSE(nodes.node(b.highlight).visible);
}

TEST(CharacterList, InformationOfTheSelectedCharacter) {
    auto stage = stage_with_texts();
    net::CharacterRecord r = record(7, "Ann", 1u << 2);
    r.level = 31;
    r.school = 1;
    r.experience = 1;
    r.experience_max = 3;
    r.brightness = -40;
    stage->select.character_records = {r};
    stage->select.selected_character = 7;
    wheel_frame(*stage, 0);
    const CharacterSelect& c = stage->select;
    EXPECT_EQ(test::box_text(*stage, c.info_texts[0]), "Ann Lv.31");
    EXPECT_EQ(test::box_text(*stage, c.info_texts[1]), "South/Class3");
    EXPECT_EQ(test::box_text(*stage, c.info_texts[2]), "Info:");
    EXPECT_EQ(test::box_text(*stage, c.exp_text), "33.33%");
    EXPECT_EQ(stage->select.shown.info, 7u);
    const float full = c.exp_bar.rect.width;
    EXPECT_FLOAT_EQ(stage->tree.node(c.exp_bar.node).design_rect.width, std::floor(full / 3));

    stage->select.selected_character.reset();
    wheel_frame(*stage, 0);
    EXPECT_EQ(test::box_text(*stage, c.info_texts[0]), "");
    EXPECT_EQ(test::box_text(*stage, c.exp_text), "");
    EXPECT_FALSE(stage->select.shown.info);
    EXPECT_FLOAT_EQ(stage->tree.node(c.exp_bar.node).design_rect.width, 0.0f);
}

TEST(CharacterList, ExperienceEdges) {
    struct Case {
        std::uint64_t exp, max;
        const char* shown;
    };
    for (const Case& k : {Case{0, 0, "0.00%"}, Case{5, 0, "500.00%"}, Case{10, 10, "100.00%"}, Case{0, 9, "0.00%"}}) {
        auto stage = stage_with_texts();
        net::CharacterRecord r = record(3, "X");
        r.experience = k.exp;
        r.experience_max = k.max;
        stage->select.character_records = {r};
        stage->select.selected_character = 3;
        wheel_frame(*stage, 0);
        EXPECT_EQ(test::box_text(*stage, stage->select.exp_text), k.shown) << k.exp << "/" << k.max;
    }
}

// -- Buttons, labels, appearance -------------------------------------------

TEST(CharacterButtons, CaptionAndServerLabelFollowTheirValues) {
    auto stage = stage_with_texts();
    stage->select.cha_remain = 3;
    stage->server.group_number = 1;
    stage->server.channel_number = 2;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupCharButtons, stage->select.button_group);
    const std::size_t caption = *button_of(*stage, stage->select.new_button).caption;
    EXPECT_EQ(test::box_text(*stage, caption), "New(3)");
    EXPECT_EQ(test::box_text(*stage, stage->select.select_server_text), "Birch Channel 2");
    stage->select.cha_remain = 0;
    stage->server.channel_number = 5;
    handle_outer_input(*stage, kGroupCharButtons, stage->select.button_group);
    EXPECT_EQ(test::box_text(*stage, caption), "New(0)");
    EXPECT_EQ(test::box_text(*stage, stage->select.select_server_text), "Birch Channel 5");
    handle_outer_input(*stage, kGroupCreate, stage->create.create_window);
    EXPECT_EQ(test::box_text(*stage, stage->create.create_server_text), "Birch Channel 5");
}

TEST(Appearance, SwatchFromTheFifteenBitColour) {
    struct Case {
        std::uint16_t colour;
        std::uint32_t swatch;
    };
    for (const Case& c : {Case{0x7C00, 0xFFFF0000}, Case{0x03E0, 0xFF00FF00}, Case{0x001F, 0xFF0000FF},
                          Case{0x7FFF, 0xFFFFFFFF}, Case{0x0000, 0xFF000000}, Case{0x0421, 0xFF080808},
                          Case{0x8000 | 0x7C00, 0xFFFF0000}})
        EXPECT_EQ(hair_swatch_colour(c.colour), c.swatch) << std::hex << c.colour;
}

TEST(Appearance, TextsSwatchAndScaleFollowThePreview) {
    auto stage = stage_with_texts();
    const Appearance p = appearance_of(*stage);
    p.face = 2;
    p.hair_style = 5;
    p.hair_colour = 0x7C00;
    p.scale = 1.12f;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupAppearance, stage->create.panel_b);
    EXPECT_EQ(test::box_text(*stage, stage->create.face_type_text), "Face :2");
    EXPECT_EQ(test::box_text(*stage, stage->create.hair_type_text), "Hair :5");
    EXPECT_EQ(p.hair_colour_index, 5u);
    EXPECT_EQ(stage->create.shown.swatch_colour, 0xFFFF0000u);
    EXPECT_EQ(stage->tree.node(stage->create.hair_colour_frame).colour, 0xFFFF0000u);
    EXPECT_FLOAT_EQ(stage->create.preview.model_scale, 1.12f);
    const ProgressBar& bar = stage->create.scale_bar;
    EXPECT_FLOAT_EQ(stage->tree.node(bar.node).design_rect.width, bar.rect.width);

    // A hair style beyond the colour table leaves the colour index alone.
    p.hair_style = 20;
    handle_outer_input(*stage, kGroupAppearance, stage->create.panel_b);
    EXPECT_EQ(p.hair_colour_index, 5u);
    EXPECT_EQ(test::box_text(*stage, stage->create.hair_type_text), "Hair :20");
}

TEST(Appearance, LostConnectionShowsTheNotice) {
    auto stage = stage_with_texts();
    stage->net.demo = false;
    next_frame(*stage);
    handle_outer_input(*stage, kGroupAppearance, stage->create.panel_b);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(stage->message.action, 8u);
}

TEST(CharacterRefresh, ResetToSelectDrawsTheSlotsAgain) {
    auto stage = stage_with_texts();
    stage->select.character_records = {record(5, "Eve")};
    wheel_frame(*stage, 0);
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[0].name_text), "Eve");
    reset_outer_pages(*stage, kCreatePage);
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[0].name_text), "");
    wheel_frame(*stage, 0);
    EXPECT_EQ(test::box_text(*stage, stage->select.rows[0].name_text), "Eve");
}

}  // namespace page_update_test
}  // namespace vanto::lobby

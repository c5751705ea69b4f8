#include <gtest/gtest.h>

#include "lobby/outer_controls.hpp"
#include "lobby/page_commands.hpp"
#include "lobby/page_update.hpp"
#include "lobby/soft_keyboard.hpp"
#include "lobby_keys.hpp"
#include "outer_fixture.hpp"
#include "ui/font.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace page_commands_test {

constexpr std::uint32_t kClick = kCmdInside | kCmdReleased;

test::StagePtr command_stage() {
    auto stage = test::built_outer_stage();
    auto& e = stage->texts[2].entries;
    e["SERVER_NAME"] = {"Amber", "Birch"};
    e["SERVER_CHANNEL"] = {"Channel"};
    e["LOGINSTAGE_FULL"] = {"Full"};
    e["SERVERSTAGE_5"] = {"Unreachable"};
    e["CHARACTERSTAGE_6"] = {"Leave?"};
    // The choice errors are word-table texts, as the step check's are.
    stage->texts[0].entries["NEW_CHAR_SELECT_SCHOOL_ERROR"] = {"School!"};
    stage->texts[0].entries["NEW_CHAR_SELECT_SEX_ERROR"] = {"Sex!"};
    stage->texts[1].entries["CLOSE_GAME"] = {"Quit?"};
    stage->tree.input = ui::FrameInput{};
    return stage;
}

// Gives the child its flags for the frame and runs its action.
void act(OuterStage& stage, std::size_t container, std::size_t child, std::uint32_t flags) {
    stage.tree.node(child).input_flags = flags;
    run_outer_command(stage, container, child);
}

std::size_t child(const OuterStage& stage, std::size_t parent, std::uint32_t number) {
    const auto c = test::child_by_number(stage, parent, number);
    EXPECT_TRUE(c.has_value()) << "no child " << number;
    return c.value_or(0);
}

// -- Server and channel choice ----------------------------------------------

struct ServerFixture {
    test::StagePtr stage = command_stage();
    std::size_t page = stage->server.page;
    std::size_t pane = stage->server.channel_pane;

    ServerFixture() {
        // Group 1 has three channels; its channel 2 is a dead end (no port).
        auto& servers = stage->net.servers;
        servers = {};
        for (std::uint32_t c = 0; c < 3; ++c) {
            net::ServerEntry& e = servers[net::server_index(1, c)];
            e = net::ServerEntry{"127.0.0.1", static_cast<std::uint16_t>(c == 2 ? 0 : 5001), 1, c, 10, 100, 0, 1};
        }
        stage->net.list_complete = true;
        handle_outer_input(*stage, kGroupServer, page);
    }
    void pick_group(std::int32_t row) {
        ui::text_box_of(stage->tree, stage->server.list).selected_paragraph = row;
        act(*stage, page, stage->server.list, kClick);
    }
    void pick_channel(std::int32_t row, std::uint32_t extra = 0) {
        ui::text_box_of(stage->tree, stage->server.channel_list).selected_paragraph = row;
        act(*stage, pane, stage->server.channel_list, kClick | extra);
    }
    // The pane passes its confirm request up to the server page.
    void confirm() { act(*stage, page, pane, stage->tree.node(pane).input_flags); }
};

TEST(ServerCommands, GroupRowFillsTheChannelPane) {
    ServerFixture f;
    ASSERT_EQ(f.stage->server.list_values, std::vector<std::int32_t>{1});
    f.pick_group(0);
    EXPECT_EQ(f.stage->server.selected_group, 0);
    EXPECT_TRUE(f.stage->tree.node(f.pane).visible);
    EXPECT_EQ(f.stage->server.channel_list_values, (std::vector<std::int32_t>{0, 1, 2}));
    for (std::size_t row = 0; row < 3; ++row)
        EXPECT_EQ(ui::text_box_paragraph_text(f.stage->tree, f.stage->server.channel_list, row),
                  "Channel " + std::to_string(row));
    // A row outside the list, or the pointer not released on it, changes nothing.
    f.pick_channel(1);
    ui::text_box_of(f.stage->tree, f.stage->server.list).selected_paragraph = 4;
    act(*f.stage, f.page, f.stage->server.list, kClick);
    EXPECT_EQ(f.stage->server.selected_group, 0);
    EXPECT_EQ(f.stage->server.selected_channel, 1);
    ui::text_box_of(f.stage->tree, f.stage->server.list).selected_paragraph = 0;
    act(*f.stage, f.page, f.stage->server.list, kCmdInside | kCmdPressed);
    EXPECT_EQ(f.stage->server.selected_channel, 1);
}

TEST(ServerCommands, ConnectButtonConnectsAndOpensTheLogin) {
    ServerFixture f;
    f.pick_group(0);
    f.pick_channel(1);
    act(*f.stage, f.pane, child(*f.stage, f.pane, 5), kClick);
    f.confirm();
    EXPECT_EQ(f.stage->server.group_number, 1);
    EXPECT_EQ(f.stage->server.channel_number, 1u);
    EXPECT_TRUE(outer_page_visible(*f.stage, kLoginPage));
    EXPECT_FALSE(outer_message_box_visible(*f.stage));
}

TEST(ServerCommands, DoubleClickOnAChannelConnects) {
    ServerFixture f;
    f.pick_group(0);
    f.pick_channel(0, kCmdDoubleReleased);
    f.confirm();
    EXPECT_TRUE(outer_page_visible(*f.stage, kLoginPage));
    EXPECT_EQ(f.stage->server.channel_number, 0u);
}

TEST(ServerCommands, FullChannelIsRefusedWithoutConnecting) {
    ServerFixture f;
    f.stage->server.group_number = 7;
    f.pick_group(0);
    f.pick_channel(1);
    f.stage->server.channel_states[1] = kChannelFull;
    f.pick_channel(1, kCmdDoubleReleased);
    f.confirm();
    ASSERT_TRUE(outer_message_box_visible(*f.stage));
    EXPECT_EQ(test::box_text(*f.stage, f.stage->message.text), "Full");
    EXPECT_EQ(f.stage->message.action, 12u);
    EXPECT_EQ(f.stage->server.group_number, 7);
    EXPECT_FALSE(outer_page_visible(*f.stage, kLoginPage));
}

TEST(ServerCommands, FailedConnectShowsTheNotice) {
    ServerFixture f;
    f.pick_group(0);
    f.pick_channel(2, kCmdDoubleReleased);
    f.confirm();
    ASSERT_TRUE(outer_message_box_visible(*f.stage));
    EXPECT_EQ(test::box_text(*f.stage, f.stage->message.text), "Unreachable");
    EXPECT_EQ(f.stage->message.action, 0u);
    EXPECT_FALSE(outer_page_visible(*f.stage, kLoginPage));
}

TEST(ServerCommands, NothingSelectedDoesNothing) {
    ServerFixture f;
    connect_selected_channel(*f.stage);
    f.pick_group(0);
    connect_selected_channel(*f.stage);  // no channel yet
    EXPECT_FALSE(outer_message_box_visible(*f.stage));
    EXPECT_FALSE(outer_page_visible(*f.stage, kLoginPage));
}

TEST(ServerCommands, QuitAsksFirst) {
    ServerFixture f;
    f.stage->tree.node(f.page).input_flags = kCmdActivated;
    act(*f.stage, f.page, child(*f.stage, f.page, 6), kCmdActivated);
    ASSERT_TRUE(outer_message_box_visible(*f.stage));
    EXPECT_EQ(test::box_text(*f.stage, f.stage->message.text), "Quit?");
    EXPECT_EQ(f.stage->tree.node(f.page).input_flags & kCmdActivated, 0u);
}

// -- Message box, wait page, register page --------------------------------------

TEST(MessageBoxCommands, AnswersMarkTheBoxAndCloseIt) {
    struct Case {
        std::uint32_t control, answer;
    };
    for (const Case& c : {Case{7, kCmdConfirmed}, Case{5, kCmdConfirmed}, Case{8, kCmdDeclined}, Case{6, kCmdDeclined}}) {
        auto stage = command_stage();
        show_outer_message_box(*stage, "Sure?", 4, 10);
        const std::size_t box = stage->message.window;
        ASSERT_TRUE(edit_box_of(*stage, stage->message.edit).focused);
        stage->tree.node(box).input_flags = kCmdActivated;
        act(*stage, box, child(*stage, box, c.control), kCmdActivated);
        EXPECT_EQ(stage->tree.node(box).input_flags, c.answer) << c.control;
        EXPECT_FALSE(outer_message_box_visible(*stage));
        EXPECT_FALSE(edit_box_of(*stage, stage->message.edit).focused);
    }
}

TEST(WaitCommands, OkCancelsOnlyADeleteCountdown) {
    auto stage = command_stage();
    select_outer_item(*stage, kWaitPage);
    const std::size_t wait = stage->wait.page;
    stage->select.pending_delete = 9;
    stage->wait.kind = 1;
    act(*stage, wait, child(*stage, wait, 5), kClick);
    EXPECT_TRUE(outer_page_visible(*stage, kWaitPage));
    EXPECT_EQ(stage->select.pending_delete, 9u);
    stage->wait.kind = kDeleteCountdownKind;
    act(*stage, wait, child(*stage, wait, 5), kCmdInside | kCmdPressed);  // not a click
    EXPECT_TRUE(outer_page_visible(*stage, kWaitPage));
    act(*stage, wait, child(*stage, wait, 5), kClick);
    EXPECT_FALSE(outer_page_visible(*stage, kWaitPage));
    EXPECT_FALSE(stage->select.pending_delete);
    // The countdown itself stops: nothing is left to count down to a deletion.
    EXPECT_EQ(stage->wait.kind, 0);
    EXPECT_EQ(stage->wait.kind, 0);
}

TEST(RegisterCommands, ShowTogglesResetAndLeave) {
    auto stage = command_stage();
    switch_to_register_page(*stage);
    const std::size_t page = stage->registration.page;
    act(*stage, page, stage->registration.show_buttons[2], kClick);
    EXPECT_TRUE(stage->registration.checks[2]);
    const auto pin = find_edit_box(*stage, stage->registration.edit_manager, 9);
    EXPECT_FALSE(edit_box_of(*stage, *pin).password);
    act(*stage, page, stage->registration.show_buttons[2], kClick);
    EXPECT_FALSE(stage->registration.checks[2]);
    EXPECT_TRUE(edit_box_of(*stage, *pin).password);

    // Register with an empty form: the first problem is in the status line.
    test::install_lobby_keys(*stage);
    act(*stage, page, child(*stage, page, 21), kCmdActivated);
    EXPECT_EQ(test::box_text(*stage, stage->registration.status_text), "KYN_REGISTER_FB_USER_SIZE");
    {
        // A valid form goes out.
        log::Capture cap(log::Level::debug);
        test::type_register_form(*stage, test::valid_register_form(*stage));
        act(*stage, page, child(*stage, page, 21), kCmdActivated);
        EXPECT_EQ(test::count_lines(cap, "[demo] SndRegister"), 1u);
        EXPECT_EQ(test::box_text(*stage, stage->registration.status_text), "");
    }

    edit_box_set_text(*stage, *pin, "1234");
    act(*stage, page, child(*stage, page, 23), kClick);
    EXPECT_EQ(edit_box_of(*stage, *pin).text, "");

    act(*stage, page, child(*stage, page, 22), kClick);
    EXPECT_TRUE(stage->login.reconnect);
    EXPECT_FALSE(outer_page_visible(*stage, kRegisterPage));
    EXPECT_TRUE(outer_page_visible(*stage, kServerPage));
}

// -- Soft keyboard -----------------------------------------------------------

struct KeyboardFixture {
    test::StagePtr stage = command_stage();
    std::size_t kb = stage->keyboard.page;
    KeyboardFixture() { show_login_page(*stage); }
    void press(std::uint32_t key, bool caps) {
        stage->tree.input.caps_toggle = caps;
        act(*stage, kb, child(*stage, kb, key), kClick);
    }
    std::string typed(std::uint32_t id) {
        return edit_box_of(*stage, *find_edit_box(*stage, stage->login.edit_manager, id)).text;
    }
};

TEST(SoftKeyboard, LettersFollowCapsLockDigitsDoNot) {
    KeyboardFixture f;
    for (auto [key, caps] : std::vector<std::pair<std::uint32_t, bool>>{
             {'A', true}, {'B', false}, {'7', true}, {'Z', false}, {'0', false}, {'Q', true}})
        f.press(key, caps);
    EXPECT_EQ(f.typed(7), "Ab7z0Q");
    EXPECT_EQ(f.typed(8), "");
}

TEST(SoftKeyboard, BackspaceRemovesOneWholeCharacter) {
    KeyboardFixture f;
    const std::size_t id_box = *find_edit_box(*f.stage, f.stage->login.edit_manager, 7);
    edit_box_set_text(*f.stage, id_box, "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80");  // a, é, €, an emoji
    f.press(kSoftKeyBackspace, false);
    EXPECT_EQ(f.typed(7), "a\xC3\xA9\xE2\x82\xAC");
    f.press(kSoftKeyBackspace, false);
    EXPECT_EQ(f.typed(7), "a\xC3\xA9");
    f.press(kSoftKeyBackspace, false);
    f.press(kSoftKeyBackspace, false);
    f.press(kSoftKeyBackspace, false);
    EXPECT_EQ(f.typed(7), "");
}

TEST(SoftKeyboard, TabMovesToThePasswordAndTypesThere) {
    KeyboardFixture f;
    f.press(kSoftKeyTab, false);
    f.press('X', true);
    EXPECT_EQ(f.typed(8), "X");
    EXPECT_EQ(f.typed(7), "");
}

TEST(SoftKeyboard, TypesIntoTheMessageBoxThatAsksForIt) {
    KeyboardFixture f;
    show_outer_message_box(*f.stage, "PIN?", 4, kTypedBoxAction);
    f.press('5', false);
    EXPECT_EQ(edit_box_of(*f.stage, f.stage->message.edit).text, "5");
    EXPECT_EQ(f.typed(7), "");
    f.press(kSoftKeyTab, false);  // the box has no next field
    f.press('6', false);
    EXPECT_EQ(edit_box_of(*f.stage, f.stage->message.edit).text, "56");
    // A box that does not ask for typing: the keys go to the login form's field.
    show_outer_message_box(*f.stage, "Other", 4, 3);
    f.press('7', false);
    EXPECT_EQ(edit_box_of(*f.stage, f.stage->message.edit).text, "");
    EXPECT_EQ(f.typed(7), "7");
}

TEST(SoftKeyboard, CapsKeyAndLampFollowTheFrame) {
    KeyboardFixture f;
    const std::size_t upper = f.stage->keyboard.upper_chars, lower = f.stage->keyboard.lower_chars;
    f.stage->tree.input.caps_toggle = true;
    // Any event of the form brings the lamps in line first, even without a click.
    act(*f.stage, f.kb, child(*f.stage, f.kb, 'A'), kCmdInside);
    EXPECT_TRUE(f.stage->keyboard.caps_lock_shown);
    EXPECT_TRUE(f.stage->tree.node(upper).visible);
    EXPECT_FALSE(f.stage->tree.node(lower).visible);
    EXPECT_EQ(f.typed(7), "");
    f.press(kSoftKeyCaps, true);
    EXPECT_FALSE(f.stage->keyboard.caps_lock_shown);
    EXPECT_FALSE(f.stage->tree.node(upper).visible);
    EXPECT_TRUE(f.stage->tree.node(lower).visible);
    EXPECT_FALSE(button_of(*f.stage, f.stage->keyboard.caps_lock_led).state);
}

TEST(SoftKeyboard, NothingTypedWithoutTheLoginPage) {
    auto stage = command_stage();
    const std::size_t kb = stage->keyboard.page;
    act(*stage, kb, child(*stage, kb, 'A'), kClick);
    EXPECT_EQ(edit_box_of(*stage, *find_edit_box(*stage, stage->login.edit_manager, 7)).text, "");
}

TEST(SoftKeyboard, PopUtf8Char) {
    struct Case {
        std::string in, out;
    };
    for (const Case& c : {Case{"", ""}, Case{"ab", "a"}, Case{"\xED\x95\x9C", ""}, Case{"x\x80\x80", ""},
                          Case{"\x80", ""}})
        EXPECT_EQ([&] {
            std::string s = c.in;
            pop_utf8_char(s);
            return s;
        }(), c.out);
}

// -- Character pages ----------------------------------------------------------

TEST(HairColours, DefaultsByClassGroup) {
    struct Case {
        std::int32_t class_number;
        std::uint32_t index;
        HairButtons buttons;
        std::uint16_t colour;
    };
    for (const Case& c : {
             Case{0, 0, HairButtons::style, 0x598B},   Case{1, 0, HairButtons::style, 0x77FF},
             Case{2, 7, HairButtons::colour, 0x7FFF},  Case{0, 9, HairButtons::colour, 0x7C00},
             Case{3, 0, HairButtons::style, 0x7646},   Case{6, 1, HairButtons::colour, 0x4658},
             Case{3, 19, HairButtons::colour, 0x515F}, Case{6, 30, HairButtons::style, 0x515F},
             Case{15, 0, HairButtons::colour, 0x4658}, Case{16, 0, HairButtons::colour, 0x598B},
             Case{16, 0, HairButtons::style, 0x4658},  Case{-1, 2, HairButtons::style, 0x7EE6},
         })
        EXPECT_EQ(default_hair_colour(c.class_number, c.index, c.buttons), c.colour)
            << "class " << c.class_number << " index " << c.index;
}

struct CreateFixture {
    test::StagePtr stage = command_stage();
    std::size_t b = stage->create.panel_b;
    CreateFixture() {
        stage->create.fourth_choices.assign(16, 3);
        stage->create.second_choices.assign(16, 4);
    }
    void press(std::uint32_t control, std::uint32_t flags = kClick) { act(*stage, b, child(*stage, b, control), flags); }
};

TEST(AppearanceCommands, IndicesWrapAndStayInRange) {
    CreateFixture f;
    const Appearance p = appearance_of(*f.stage);
    f.stage->create.choice.class_number = 3;
    f.press(5);
    EXPECT_EQ(p.face, 2);
    f.press(6);
    EXPECT_EQ(p.face, 0);
    f.press(7);
    EXPECT_EQ(p.hair_style, 3);
    EXPECT_EQ(p.hair_colour, 0x5DC4);  // common row entry 3
    f.press(8);
    EXPECT_EQ(p.hair_style, 0);
    p.hair_colour_index = 0;
    f.press(9);
    EXPECT_EQ(p.hair_colour_index, 0u);
    EXPECT_EQ(p.hair_colour, 0x7646);
    p.hair_colour_index = 19;
    f.press(10);
    EXPECT_EQ(p.hair_colour_index, 19u);
    EXPECT_EQ(p.hair_colour, 0x515F);
    p.hair_colour_index = 9;
    f.press(9);
    EXPECT_EQ(p.hair_colour_index, 8u);
    // A keyboard activation is not a click here.
    f.press(10, kCmdActivated);
    EXPECT_EQ(p.hair_colour_index, 8u);
    // The create request is built from the same record.
    const NewCharacter& record = f.stage->create.new_character;
    EXPECT_EQ(record.looks[2], p.hair_colour);
    EXPECT_EQ(record.looks[3], p.face);
}

TEST(AppearanceCommands, ScaleClampsAtBothEnds) {
    CreateFixture f;
    const Appearance p = appearance_of(*f.stage);
    p.scale = 1.12f;
    f.press(12);
    EXPECT_FLOAT_EQ(p.scale, 1.12f);
    EXPECT_FLOAT_EQ(f.stage->create.preview.model_scale, 1.12f);
    f.press(11);
    EXPECT_FLOAT_EQ(p.scale, 1.105f);
    p.scale = 0.88f;
    f.press(11);
    EXPECT_FLOAT_EQ(p.scale, 0.88f);
    for (int i = 0; i < 30; ++i) f.press(12);
    EXPECT_FLOAT_EQ(p.scale, 1.12f);
}

TEST(AppearanceCommands, ClassWithoutCountsKeepsIndexZero) {
    CreateFixture f;
    f.stage->create.choice.class_number = -1;
    f.press(5);
    f.press(8);
    EXPECT_EQ(appearance_of(*f.stage).face, 0);
    EXPECT_EQ(appearance_of(*f.stage).hair_style, 0);
}

TEST(RotateCommands, TurnWhileHeld) {
    auto stage = command_stage();
    const std::size_t w = stage->create.rotate_window;
    CharacterPreview& p = stage->create.preview;
    for (int i = 0; i < 50; ++i) act(*stage, w, child(*stage, w, 5), kCmdInside | kCmdHeld);
    EXPECT_FLOAT_EQ(p.rotation, 4.0f);
    EXPECT_FLOAT_EQ(p.rotation_rate, 0.5f);
    act(*stage, w, child(*stage, w, 6), kCmdInside | kCmdPressed);
    EXPECT_NEAR(p.rotation, 3.9f, 1e-5);
    act(*stage, w, child(*stage, w, 6), kCmdOutside | kCmdHeld);  // held off the button
    EXPECT_NEAR(p.rotation, 3.9f, 1e-5);
}

TEST(ChoiceCommands, SchoolThenSexThenClass) {
    auto stage = command_stage();
    const std::size_t a = stage->create.panel_a;
    const auto choose = [&](std::uint32_t control) { act(*stage, a, child(*stage, a, control), kClick); };
    choose(12);
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "School!");
    hide_outer_page(*stage, kMessagePage);
    choose(9);
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "School!");
    hide_outer_page(*stage, kMessagePage);
    choose(6);
    EXPECT_EQ(stage->create.choice.school, 1);
    choose(12);
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Sex!");
    EXPECT_EQ(stage->create.choice.class_number, -1);
    hide_outer_page(*stage, kMessagePage);
    choose(9);
    choose(12);
    EXPECT_EQ(stage->create.choice, (CreateChoice{1, 1, 2}));
    EXPECT_TRUE(stage->tree.node(stage->create.classes[2].box).visible);  // the hover frame
    // Another school starts over.
    choose(5);
    EXPECT_EQ(stage->create.choice, (CreateChoice{0, -1, -1}));
    // The same school again keeps the rest.
    choose(8);
    choose(5);
    EXPECT_EQ(stage->create.choice, (CreateChoice{0, 0, -1}));
}

// The page code's services as far as the creation helpers need them here.
class TestServices : public OuterServices {
public:
    void update_wait_server_page(OuterStage&) override {}
    void reset_character_preview(OuterStage&) override {}
    void run_outer_control_action(OuterStage&, std::size_t, std::uint32_t, std::uint32_t) override {}
};

TEST(CreateCommands, OnlyWhileCreateReady) {
    auto stage = command_stage();
    TestServices services;
    stage->services = &services;
    stage->texts[0].entries["NEW_CHAR_SELECT_SCHOOL_ERROR"] = {"NoSchool"};
    const std::size_t w = stage->create.create_window;
    stage->create.ready = false;
    act(*stage, w, child(*stage, w, 10), kClick);
    act(*stage, w, child(*stage, w, 9), kClick);
    EXPECT_FALSE(outer_message_box_visible(*stage));
    stage->create.ready = true;
    // Name step: the name check first asks for a complete choice.
    act(*stage, w, child(*stage, w, 10), kClick);
    ASSERT_TRUE(outer_message_box_visible(*stage));
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "NoSchool");
    hide_outer_page(*stage, kMessagePage);
    act(*stage, w, child(*stage, w, 9), kCmdActivated);
    EXPECT_EQ(test::box_text(*stage, stage->message.text), "Leave?");
    EXPECT_EQ(stage->message.action, 9u);
    hide_outer_page(*stage, kMessagePage);
    select_outer_item(*stage, kCreatePage);
    act(*stage, w, child(*stage, w, 8), kClick);
    EXPECT_FALSE(outer_page_visible(*stage, kCreatePage));
    EXPECT_TRUE(outer_page_visible(*stage, kSelectPage));
}

TEST(SlotCommands, HoverHighlightsReleaseSelects) {
    auto stage = command_stage();
    net::CharacterRecord r;
    r.character_id = 77;
    stage->select.character_records = {r};
    const std::size_t list = stage->select.char_list;
    for (const CharacterRow& row : stage->select.rows) stage->tree.node(row.highlight).visible = false;
    act(*stage, list, stage->select.rows[0].row, kCmdInside);
    EXPECT_TRUE(stage->tree.node(stage->select.rows[0].highlight).visible);
    EXPECT_FALSE(stage->select.selected_character);
    act(*stage, list, stage->select.rows[0].row, kClick);
    EXPECT_EQ(stage->select.selected_character, 77u);
    // An empty slot neither highlights nor selects.
    act(*stage, list, stage->select.rows[1].row, kClick);
    EXPECT_FALSE(stage->tree.node(stage->select.rows[1].highlight).visible);
    EXPECT_EQ(stage->select.selected_character, 77u);
    // The select page's own window does not treat its list window as a slot.
    stage->select.selected_character.reset();
    act(*stage, stage->select.select_root, list, kClick);
    EXPECT_FALSE(stage->select.selected_character);
}

TEST(EditManagerCommands, PressedBoxTakesTheFocus) {
    auto stage = command_stage();
    show_login_page(*stage);
    const std::size_t manager = stage->login.edit_manager;
    const std::size_t pw = *find_edit_box(*stage, manager, 8);
    act(*stage, manager, pw, kCmdInside | kCmdPressed);
    EXPECT_EQ(edit_manager_of(*stage, manager).focused, pw);
    EXPECT_TRUE(edit_box_of(*stage, pw).focused);
}

TEST(WaitCommands, HelperBoxCountsDownInTheUpdate) {
    auto stage = command_stage();
    TestServices services;
    stage->services = &services;
    show_wait_server_ok(*stage, "Hold", 7, 3.0f);
    stage->tree.input.frame_time = 1.0f;
    handle_outer_input(*stage, kGroupWait, stage->wait.page);
    EXPECT_EQ(stage->wait.kind, 7);
    EXPECT_FLOAT_EQ(stage->wait.time_left, 2.0f);
    EXPECT_EQ(ui::text_box_paragraph_text(stage->tree, stage->wait.text_box, 0), "Hold");
}

TEST(Commands, ActionByControlId) {
    auto stage = command_stage();
    select_outer_item(*stage, kWaitPage);
    stage->wait.kind = kDeleteCountdownKind;
    stage->select.pending_delete = 3;
    run_outer_action(*stage, stage->wait.page, 99, kCmdActivated);  // no such control
    EXPECT_TRUE(outer_page_visible(*stage, kWaitPage));
    run_outer_action(*stage, stage->wait.page, 5, kCmdActivated);
    EXPECT_FALSE(outer_page_visible(*stage, kWaitPage));
    EXPECT_FALSE(stage->select.pending_delete);
}

TEST(Commands, HighIdsAndNoFlagsDoNothing) {
    auto stage = command_stage();
    stage->create.ready = true;
    const std::size_t w = stage->create.create_window;
    const std::size_t quit = child(*stage, w, 9);
    act(*stage, w, quit, 0);
    EXPECT_FALSE(outer_message_box_visible(*stage));
    stage->tree.node(quit).numeric_id = kCmdControlLimit + 9;
    act(*stage, w, quit, kClick);
    EXPECT_FALSE(outer_message_box_visible(*stage));
}

}  // namespace page_commands_test
}  // namespace vanto::lobby

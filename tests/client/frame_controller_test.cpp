// The screen controller through the program's own paths: the join hand-over
// against the loopback peer, the game stage's entry, the input brought into
// interface units, the touch keyboard's buttons and bar, the touch login form
// driven by taps and typed text, and the language change that waits for the
// game stage.
#include "game/game_state.hpp"
#include "client/frame_road.hpp"

#include <algorithm>

#include "client/frame_controller.hpp"
#include "client/loading_screen.hpp"
#include "data/game_text.hpp"
#include "land/maps_list.hpp"
#include "lobby/accessory_bar.hpp"
#include "lobby/soft_keyboard.hpp"
#include "lobby/register_page.hpp"
#include "lobby/touch_login.hpp"
#include "net/protocol.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "ui/edit_state.hpp"
#include "ui/touch_widgets.hpp"
#include "support/draw_lists.hpp"

namespace vanto::client {
namespace frame_controller_test {

using test::find_image;
using test::has_text;
using test::texts_of;

constexpr std::uint32_t kJoinMap = 0x00010002;  // the peer's join names map 2/1

// A game stage of the test: a world, and what it was told.
struct FixtureGame final : GameScreen {
    FixtureGame() : GameScreen(std::make_unique<game::GameState>()) {}
    bool world = true;
    int frames = 0;
    int texts_replaced_calls = 0;
    int tables_reloaded_calls = 0;
    int font_changes = 0;
    std::string first_word;
    void input(const ui::FrameInput&) override {}
    void update() override { ++frames; }
    void draw(ui::UiDrawList& list) override { list.push_back(ui::TextCmd{"in game", 0, 0, 0, 0}); }
    ScreenLook look() const override { return {world}; }
    void texts_replaced(const lobby::GameTexts& texts) override {
        ++texts_replaced_calls;
        first_word = data::get_game_text(texts[0], "SELECT_SERVER_CONNECT", 0);
    }
    void tables_reloaded(const std::shared_ptr<const rules::GameLogicData>&) override { ++tables_reloaded_calls; }
    void font_style_changed() override { ++font_changes; }
};


class Controller : public FrameRoad {
protected:
    // Calls of the game stage's entry: the frame it came in and the record's map.
    struct Entry {
        int frame = 0;
        std::uint32_t map = 0;
    };
    std::vector<Entry> entries;
    int frames = 0;
    FixtureGame* game = nullptr;

    void redraw_counted() {
        ++frames;
        redraw();
    }
    // The entry records each call; `enter` gives a game stage, else the record is taken and dropped.
    void record_entries(bool enter) {
        controller().set_enter_game_stage([this, enter](std::unique_ptr<net::JoinRecord>& e) {
            entries.push_back({frames, e->map_id});
            e.reset();
            if (!enter) return std::unique_ptr<GameScreen>();
            auto g = std::make_unique<FixtureGame>();
            game = g.get();
            return std::unique_ptr<GameScreen>(std::move(g));
        });
    }
};

// Log in, choose the character, join: the frame in which the join completes
// draws the loading screen of map 2/1's entry (the instance map 2/0's picture
// and name); the next frame hands the record to the game stage's entry.
TEST_F(Controller, TheJoinIsHandedOverBehindTheLoadingScreen) {
    start(false, 1024, 768);
    record_entries(false);
    ASSERT_NO_FATAL_FAILURE(join());
    ASSERT_TRUE(controller().pending_entry());
    EXPECT_EQ(controller().pending_entry()->map_id, kJoinMap);
    EXPECT_TRUE(entries.empty());

    const auto maps = land::load_maps_list(dir.path(), client->shell->keys);
    const auto* entry = land::find_map_entry(maps, land::MapId{kJoinMap});
    ASSERT_NE(entry, nullptr);
    const LoadingDescription want = describe_loading_screen(client->files, client->shell->texts[0], entry);
    EXPECT_EQ(want.picture, "loading_sample_field.tga");
    EXPECT_EQ(want.title, "< Sample Field >");
    EXPECT_EQ(controller().loading()->description, want);
    ui::UiDrawList expected;
    build_loading_screen(want, 1, *client->fonts, 1024, 768, expected);
    ASSERT_EQ(list().size(), expected.size());
    EXPECT_EQ(texts_of(list()), texts_of(expected));
    EXPECT_NE(find_image(list(), "loading_sample_field.tga"), nullptr);
    EXPECT_FALSE(has_text(list(), "in game"));

    const int join_frame = frames;
    redraw_counted();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].frame, join_frame + 1);
    EXPECT_EQ(entries[0].map, kJoinMap);
}

// An entry that cannot enter leaves the record where it is: it stays pending
// behind the loading screen and is offered again each frame.
TEST_F(Controller, AnEntryThatCannotEnterWaitsBehindTheLoadingScreen) {
    start(false, 1024, 768);
    int offered = 0;
    controller().set_enter_game_stage([&offered](std::unique_ptr<net::JoinRecord>&) {
        ++offered;
        return std::unique_ptr<GameScreen>();
    });
    ASSERT_NO_FATAL_FAILURE(join());
    for (int i = 0; i < 3; ++i) redraw();
    EXPECT_EQ(offered, 3);
    ASSERT_TRUE(controller().pending_entry());
    EXPECT_TRUE(controller().loading());
    EXPECT_TRUE(has_text(list(), "< Sample Field >"));
    EXPECT_EQ(controller().game(), nullptr);
}

// Without an entry of the test's own, the program's entry builds the game
// stage from the join: the next frame holds the game screen.
TEST_F(Controller, TheProgramsEntryBuildsTheGameStage) {
    start(false, 1024, 768);
    ASSERT_NO_FATAL_FAILURE(join());
    redraw();
    ASSERT_NE(controller().game(), nullptr);
    ASSERT_NE(controller().game()->state(), nullptr);
    EXPECT_EQ(controller().game()->state()->own_id, 101u);
    EXPECT_EQ(controller().pending_entry(), nullptr);
}

// A join record and a pending entry in the same frame: the entry is taken at
// the start of the frame, the record becomes the next entry.
TEST_F(Controller, AJoinRecordAndAPendingEntryInOneFrame) {
    start(false, 1024, 768);
    record_entries(false);
    ASSERT_NO_FATAL_FAILURE(join());
    // The lobby's handler leaves a second record (another completed join).
    auto second = std::make_unique<net::JoinRecord>();
    second->map_id = land::MapId::from_parts(3, 0).value;
    stage->select.game_join = std::move(second);
    redraw_counted();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].map, kJoinMap);
    ASSERT_TRUE(controller().pending_entry());
    EXPECT_EQ(controller().pending_entry()->map_id, land::MapId::from_parts(3, 0).value);
    EXPECT_EQ(controller().loading()->description.title, "< Sample Town >");
}

// With scale 2 the cursor and every active pointer slot are divided and
// truncated toward zero; at scale 1 the input is passed unchanged.
TEST_F(Controller, InputIsBroughtIntoInterfaceUnits) {
    struct Case {
        const char* scale;
        std::array<std::int32_t, 2> first, second;
    };
    for (const Case& c : {Case{"2", {400, 2}, {500, 1}}, Case{"1", {801, 5}, {1001, 3}}}) {
        SCOPED_TRACE(c.scale);
        start(true, 1280, 720);
        test::ScopedEnv scale_env("VANTO_UI_SCALE", std::string(c.scale));
        record_entries(true);
        auto record = std::make_unique<net::JoinRecord>();
        record->map_id = kJoinMap;
        stage->select.game_join = std::move(record);
        redraw_counted();
        redraw_counted();
        ASSERT_NE(controller().game(), nullptr);
        EXPECT_TRUE(client->in_game());  // the client state's stage slot holds it
        EXPECT_FLOAT_EQ(client->ui_scale, std::stof(c.scale));
        send(platform::event::Touch{platform::TouchPhase::started, 801, 5, 1});
        send(platform::event::Touch{platform::TouchPhase::started, 1001, 3, 2});
        redraw_counted();
        const ui::FrameInput& in = controller().frame_input();
        EXPECT_TRUE(in.touches[0].active && in.touches[1].active);
        EXPECT_EQ((std::array{in.touches[0].x, in.touches[0].y}), c.first);
        EXPECT_EQ((std::array{in.touches[1].x, in.touches[1].y}), c.second);
        EXPECT_EQ(in.cursor, c.first);  // the first touch drives the pointer
        EXPECT_GT(game->frames, 0);
    }
}

// On a magnified window (scale 2 at 2048 x 1536) clicks reach the pages at
// the interface units they are laid out in.
TEST_F(Controller, ClicksOnAMagnifiedWindowReachThePages) {
    start(false, 2048, 1536);
    ASSERT_FLOAT_EQ(client->ui_scale, 2.0f);
    ASSERT_NO_FATAL_FAILURE(to_login_page(false));
}

// The keyboard's bar over an edit box of the server page: placed above the
// keyboard for its covered fraction, never above the window's top.
TEST_F(Controller, TheAccessoryBarSitsAboveTheKeyboard) {
    struct Case {
        std::uint32_t height;
        std::optional<float> report;
        float top;
    };
    for (const Case& c : {Case{720, std::nullopt, 106.4f}, Case{720, 0.95f, 106.4f}, Case{720, 0.3f, 200.0f},
                          Case{100, std::nullopt, 0.0f}}) {
        SCOPED_TRACE(c.height);
        start(true, 1280, c.height);
        test::ScopedEnv scale_env("VANTO_UI_SCALE", std::string("2"));
        controller().set_keyboard_report(c.report);
        ASSERT_NO_FATAL_FAILURE(tap_into_a_typed_box());
        const auto bar = lobby::touch_input_bar_rect(*stage, controller().pre_game().entry());
        ASSERT_TRUE(bar);
        EXPECT_NEAR(bar->top, c.top, 1e-3);
        EXPECT_FLOAT_EQ(bar->width, 640.0f);
        EXPECT_FLOAT_EQ(bar->height, 52.0f);
        bool drawn = false;
        for (const auto& cmd : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->colour == 0xF20B0E11)
                drawn = std::fabs(i->corners[0].y - c.top) < 1e-3;
        EXPECT_TRUE(drawn);
    }
}

// Done on the bar copies the typed text into the box and closes the keyboard
// on a release only; a held touch there is swallowed. A password box shows
// one "*" per character in the bar.
TEST_F(Controller, TheBarsDoneClosesTheKeyboardOnARelease) {
    start(true, 1280, 720);
    test::ScopedEnv scale_env("VANTO_UI_SCALE", std::string("2"));
    ASSERT_NO_FATAL_FAILURE(tap_into_a_typed_box());
    ui::edit_box_payload(stage->tree, stage->message.edit).password = true;
    type("abc");
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("***")));
    EXPECT_FALSE(has_text(list(), ui::mark_untranslated("abc")));

    const auto done = lobby::keyboard_button_rect(*stage, controller().pre_game().entry());
    ASSERT_TRUE(done);
    const float x = done->left + done->width / 2, y = done->top + done->height / 2;
    touch_down(x, y);
    EXPECT_TRUE(client->ime_allowed);
    EXPECT_EQ(stage->tree.input.left, 0);
    EXPECT_EQ(stage->tree.input.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    touch_up(x, y);
    EXPECT_FALSE(client->ime_allowed);
    EXPECT_EQ(window.switches.back(), false);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, stage->message.edit).text, "abc");
}

// Without a bar (no shown box has the focus) the Hide keyboard button stands
// at the top right: a release there closes the keyboard, a held touch does not.
TEST_F(Controller, HideKeyboardClosesTheKeyboardOnlyOnARelease) {
    start(true, 1280, 720);
    test::ScopedEnv scale_env("VANTO_UI_SCALE", std::string("2"));
    ASSERT_NO_FATAL_FAILURE(tap_into_a_typed_box());
    stage->tree.node(stage->message.edit).visible = false;  // its page took it away
    redraw();
    const auto& entry = controller().pre_game().entry();
    EXPECT_FALSE(lobby::touch_input_bar_rect(*stage, entry));
    const auto hide = lobby::keyboard_button_rect(*stage, entry);
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->left, 514.0f);
    EXPECT_EQ(hide->top, 24.0f);
    EXPECT_EQ(hide->bottom, 58.0f);
    EXPECT_TRUE(has_text(list(), "Hide keyboard"));
    touch_down(hide->left + 1, hide->top + 1);
    EXPECT_TRUE(client->ime_allowed);
    EXPECT_EQ(stage->tree.input.cursor, (std::array<std::int32_t, 2>{-1, -1}));
    touch_up(hide->left + 1, hide->top + 1);
    EXPECT_FALSE(client->ime_allowed);
    redraw();
    EXPECT_FALSE(client->ime_allowed);  // and it stays down
}

// The touch login form through taps and typed text: a tap on the ID field
// brings the keyboard up, the ID reaches its box through the entry sheet, a
// tap on the password field drops what was typed into the ID field and not
// committed, a second tap on the focused field only asks for the keyboard,
// and the Login button sends the login the peer receives. No bar and no Hide
// keyboard button while the form shows.
TEST_F(Controller, TheTouchLoginFormTakesTapsAndText) {
    start(true, 800, 600);
    ASSERT_NO_FATAL_FAILURE(to_login_page(true));
    const auto size = interface_size();
    const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
    const auto layout = lobby::login_page_layout(W, H);
    const auto sheet = ui::entry_sheet_layout(W, H, lobby::kDefaultKeyboardFraction);
    const auto id_box = *ui::find_child_by_id(stage->tree, stage->login.edit_manager, 7);
    const auto pw_box = *ui::find_child_by_id(stage->tree, stage->login.edit_manager, 8);
    // The retained page stepped aside; the form is drawn in its place.
    EXPECT_LT(stage->tree.node(stage->login.page).placed_rect.left, -1000.0f);
    EXPECT_TRUE(has_text(list(), "Account Login"));

    tap(layout.fields[0]);
    EXPECT_TRUE(client->ime_allowed);
    EXPECT_TRUE(ui::edit_box_payload(stage->tree, id_box).focused);
    EXPECT_FALSE(lobby::keyboard_button_rect(*stage, controller().pre_game().entry()));
    EXPECT_FALSE(has_text(list(), "Hide keyboard"));
    type("tester");
    EXPECT_TRUE(has_text(list(), "ID   \xC2\xB7   1 / 2"));
    EXPECT_TRUE(has_text(list(), ui::mark_untranslated("tester")));
    EXPECT_FALSE(has_text(list(), "Account Login"));  // the sheet stands in for the page
    tap(sheet.done);
    EXPECT_FALSE(client->ime_allowed);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, id_box).text, "tester");

    type("zz");  // a hardware keyboard, not committed
    // It reached the box: what the tap below drops was really there.
    ASSERT_EQ(ui::edit_box_payload(stage->tree, id_box).text, "testerzz");
    tap(layout.fields[1]);
    EXPECT_TRUE(ui::edit_box_payload(stage->tree, pw_box).focused);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, id_box).text, "tester");
    EXPECT_TRUE(client->ime_allowed);
    type("secret");
    EXPECT_TRUE(has_text(list(), "Password   \xC2\xB7   2 / 2"));
    EXPECT_TRUE(has_text(list(), "Login"));  // the last field's action
    tap(sheet.done);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, pw_box).text, "secret");

    const auto switches = window.switches.size();
    tap(layout.fields[1]);
    EXPECT_EQ(window.switches.size(), switches + 1);
    EXPECT_EQ(window.switches.back(), true);
    EXPECT_TRUE(ui::edit_box_payload(stage->tree, pw_box).focused);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, pw_box).text, "secret");
    tap(sheet.done);

    EXPECT_EQ(received(net::msg::kLogin), 0u);
    tap(layout.buttons[0]);
    ASSERT_TRUE(redraw_until([&] { return received(net::msg::kLogin) == 1; }));
    for (const test::PeerBytes& m : peer.received(test::PeerRole::game))
        if (m.size() >= net::msg::kLoginSize && (m[4] | m[5] << 8) == static_cast<int>(net::msg::kLogin)) {
            const auto user = peer.reveal(m, net::msg::kLoginUserOffset, net::msg::kLoginWindow);
            EXPECT_EQ(std::string(reinterpret_cast<const char*>(user.data())), "tester");
        }
}

// With registration switched off the Register button is grey and ignores taps.
TEST_F(Controller, ARegistrationSwitchedOffGreysTheRegisterButton) {
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "config.ini",
                                            std::string_view("[GAME_FEATURE]\r\nbFeatureRegister = 0\r\n")));
    start(true, 800, 600);
    ASSERT_NO_FATAL_FAILURE(to_login_page(true));
    const auto size = interface_size();
    const auto layout = lobby::login_page_layout(static_cast<float>(size[0]), static_cast<float>(size[1]));
    bool grey = false;
    for (const auto& cmd : list())
        if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->name == ui::kTouchAtlas && i->colour == 0xFF808080)
            grey = i->corners[0].x == layout.buttons[1].left && i->corners[0].y == layout.buttons[1].top;
    EXPECT_TRUE(grey);
    tap(layout.buttons[1]);
    redraw();
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kLoginPage));
    EXPECT_FALSE(outer_page_shown(client->outer, lobby::kRegisterPage));
}

// The registration page draws its own touch form: its retained page steps
// aside, and a field being typed into shows no keyboard bar (a text form is open).
TEST_F(Controller, TheRegistrationPageShowsNoKeyboardBarOnATouchScreen) {
    ASSERT_NO_FATAL_FAILURE(tap_to_register_page());
    const auto size = interface_size();
    const float W = static_cast<float>(size[0]), H = static_cast<float>(size[1]);
    redraw();
    EXPECT_LT(stage->tree.node(stage->registration.page).placed_rect.left, -1000.0f);
    const auto box = ui::find_child_by_id(stage->tree, stage->registration.edit_manager, 6);
    ASSERT_TRUE(box);
    tap(lobby::register_page_layout(W, H).fields[0]);
    EXPECT_TRUE(ui::edit_box_payload(stage->tree, *box).focused);
    EXPECT_TRUE(client->ime_allowed);
    EXPECT_FALSE(lobby::keyboard_button_rect(*stage, controller().pre_game().entry()));
    EXPECT_FALSE(has_text(list(), "Hide keyboard"));
}

// Enter with no focused field does nothing in the form and leaves the key for
// the handlers after it.
TEST_F(Controller, EnterWithoutAFocusedFieldIsLeftForOthers) {
    start(true, 800, 600);
    ASSERT_NO_FATAL_FAILURE(to_login_page(true));
    ui::edit_manager_blur(stage->tree, stage->login.edit_manager);
    const auto focused_before = stage->tree.focused_box;
    send(platform::event::KeyboardInput{SDL_SCANCODE_RETURN, platform::ElementState::pressed, false});
    redraw();
    EXPECT_NE(stage->tree.input.keys[ui::kKeyReturn] & ui::kKeyPressed, 0);
    EXPECT_EQ(stage->tree.focused_box, focused_before);
    EXPECT_EQ(received(net::msg::kLogin), 0u);
}

// A language chosen before the game stage waits for it; in the game stage
// the four text tables are read again and replaced, and the tables reloaded.
TEST_F(Controller, ALanguageChangeWaitsForTheGameStage) {
    start(false, 1024, 768);
    ASSERT_NE(client->options, nullptr);
    client->options->language = 1;
    const std::string before = data::get_game_text(client->shell->texts[0], "SELECT_SERVER_CONNECT", 0);
    redraw_counted();
    EXPECT_EQ(client->language, 0);
    EXPECT_EQ(data::get_game_text(client->shell->texts[0], "SELECT_SERVER_CONNECT", 0), before);

    record_entries(true);
    auto record = std::make_unique<net::JoinRecord>();
    record->map_id = kJoinMap;
    stage->select.game_join = std::move(record);
    redraw_counted();  // the loading screen and the pending entry
    redraw_counted();  // the game stage, then the language
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(client->language, 1);
    EXPECT_EQ(game->texts_replaced_calls, 1);
    EXPECT_EQ(game->tables_reloaded_calls, 1);
    EXPECT_EQ(game->first_word, "Bağlan");
    EXPECT_EQ(data::get_game_text(client->shell->texts[0], "SELECT_SERVER_CONNECT", 0), "Bağlan");
    redraw_counted();
    EXPECT_EQ(game->texts_replaced_calls, 1);  // once per change
    data::set_interface_language(0);

    // A font style change in the game stage reaches the game screen in the same frame.
    client->options->ui_font = client->options->ui_font == 1 ? 2 : 1;
    redraw_counted();
    EXPECT_EQ(game->font_changes, 1);
    redraw_counted();
    EXPECT_EQ(game->font_changes, 1);
}

}  // namespace frame_controller_test
}  // namespace vanto::client

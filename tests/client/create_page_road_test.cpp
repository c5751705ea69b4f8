// The character creation page of the touch layout as a player uses it: taps
// and typed text through the window's own events, the pre-game screen's frame
// input and its forms, against the scripted servers on the loopback
// interface. Log in by taps, press NEW, choose, style, name and create.
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "client/frame_controller.hpp"
#include "lobby/create_page.hpp"
#include "lobby/create_page_preview.hpp"
#include "lobby/lobby_scene.hpp"
#include "lobby/touch_login.hpp"
#include "platform/gpu.hpp"
#include "sample/sample_game.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/loopback_peer.hpp"
#include "ui/edit_state.hpp"
#include "ui/touch_widgets.hpp"

namespace vanto::client {
namespace create_page_road_test {

using test::has_text;
using test::has_text_starting;
using test::texts_of;

using test::PeerBytes;
using test::PeerMessage;

// The last text command of that text: the page draws over the retained pages.
const ui::TextCmd* text_cmd(const ui::UiDrawList& list, std::string_view text) {
    const ui::TextCmd* found = nullptr;
    for (const auto& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text == text) found = t;
    return found;
}

class CreatePageRoad : public FrameRoad {
protected:
    lobby::CreatePageLayout L;
    float W = 0, H = 0;

    // The touch road up to character select: server, channel, id and password
    // typed on the entry sheet, Login.
    void touch_log_in(std::uint32_t width = 1280, std::uint32_t height = 720) {
        start(true, width, height);
        if (HasFatalFailure()) return;
        ASSERT_NO_FATAL_FAILURE(to_login_page(true));
        const auto size = interface_size();
        W = static_cast<float>(size[0]);
        H = static_cast<float>(size[1]);
        const auto login = lobby::login_page_layout(W, H);
        tap(login.fields[0]);
        type("tester");
        tap(sheet().done);
        tap(login.fields[1]);
        type("secret");
        tap(sheet().done);
        tap(login.buttons[0]);
        ASSERT_TRUE(redraw_until([&] {
            return stage->login.logged_in && stage->select.character_records.size() == 2 &&
                   outer_page_shown(client->outer, lobby::kSelectPage) && !lobby::outer_message_box_visible(*stage);
        }));
        L = lobby::create_page_layout(static_cast<std::uint16_t>(W), static_cast<std::uint16_t>(H));
    }
    ui::EntrySheetLayout sheet() const { return ui::entry_sheet_layout(W, H, lobby::kDefaultKeyboardFraction); }
    void open_page() {
        tap(stage->tree.node(stage->select.new_button).placed_rect);
        ASSERT_TRUE(outer_page_shown(client->outer, lobby::kCreatePage));
    }
    // School, gender and class by taps, then Next.
    void choose(std::size_t school, std::size_t gender, std::size_t cell) {
        tap(L.school_cards[school]);
        tap(L.gender_buttons[gender]);
        tap(L.class_cells[cell]);
        tap(L.next_button);
        ASSERT_FALSE(stage->create.choice_step);
    }
    void touch_move(float x, float y) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), y * scale(), touch_id});
        redraw();
    }
    ui::UiRect row(std::size_t r, std::size_t part) const { return L.style_rows[r * 4 + part]; }
    // A tap, then the lobby world's frame over what the pages left. The
    // windowed frame does not run the lobby world yet (the scene driver
    // will); this is the same per-frame step the outer screens run.
    void tap_and_world(const ui::UiRect& r) {
        tap(r);
        lobby::update_lobby_world(client->outer.world, *stage, client->outer.world_sources, 0.02f);
    }
    std::string box_text() const {
        std::string text;
        for (const ui::TextBoxParagraph& p : ui::text_box_of(stage->tree, stage->message.text).paragraphs)
            text += p.source.value_or("");
        return text;
    }
    void confirm_box() {
        ASSERT_TRUE(lobby::outer_message_box_visible(*stage));
        tap(stage->tree.node(child(stage->message.window, 7)).placed_rect);
        ASSERT_FALSE(lobby::outer_message_box_visible(*stage));
    }
    std::vector<PeerBytes> sent(std::uint32_t type) const {
        std::vector<PeerBytes> out;
        for (const PeerBytes& m : peer.received(test::PeerRole::game))
            if (m.size() >= 8 && (m[4] | m[5] << 8) == static_cast<int>(type)) out.push_back(m);
        return out;
    }
};

// The page stands in for the retained creation window, which keeps out of sight.
TEST_F(CreatePageRoad, NewOpensThePageInPlaceOfTheCreationWindow) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    EXPECT_LT(stage->tree.node(stage->create.create_window).placed_rect.left, -1000.0f);
    EXPECT_TRUE(stage->create.choice_step);
    EXPECT_TRUE(has_text(list(), "Choose a school"));  // the title of step 0, its stars stripped
    EXPECT_TRUE(has_text(list(), "1  School"));
}

TEST_F(CreatePageRoad, ChoiceStepTaps) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    const lobby::CreateChoice& choice = stage->create.choice;

    // No school: a gender tap is refused; no gender: a filled class cell is
    // refused and an empty one does nothing.
    tap(L.gender_buttons[0]);
    EXPECT_EQ(box_text(), "Choose a school first.");
    ASSERT_NO_FATAL_FAILURE(confirm_box());
    tap(L.school_cards[1]);
    EXPECT_EQ(choice, (lobby::CreateChoice{1, -1, -1}));
    tap(L.class_cells[0]);
    EXPECT_EQ(box_text(), "Choose the sex first.");
    ASSERT_NO_FATAL_FAILURE(confirm_box());
    tap(L.class_cells[7]);  // beyond the five offered classes
    EXPECT_FALSE(lobby::outer_message_box_visible(*stage));

    // The chosen school or gender again keeps what follows; another clears it.
    tap(L.gender_buttons[1]);
    tap(L.class_cells[2]);  // the female list: 6, 7, 2, ...
    EXPECT_EQ(choice, (lobby::CreateChoice{1, 1, 2}));
    tap(L.gender_buttons[1]);
    tap(L.school_cards[1]);
    EXPECT_EQ(choice, (lobby::CreateChoice{1, 1, 2}));
    EXPECT_TRUE(stage->create.new_character.valid);
    EXPECT_TRUE(has_text(list(), "Style your character"));  // step 3 on the choice step
    EXPECT_TRUE(has_text(list(), "\xE2\x9C\x93 School"));
    tap(L.gender_buttons[0]);
    EXPECT_EQ(choice, (lobby::CreateChoice{1, 0, -1}));
    EXPECT_FALSE(stage->create.new_character.valid);
    tap(L.class_cells[2]);  // the male list: 0, 1, 8, ...
    EXPECT_EQ(choice, (lobby::CreateChoice{1, 0, 8}));
    tap(L.school_cards[2]);
    EXPECT_EQ(choice, (lobby::CreateChoice{2, -1, -1}));

    // Next with a class goes on to the style step, without the keyboard.
    tap(L.gender_buttons[0]);
    tap(L.class_cells[1]);
    tap(L.next_button);
    EXPECT_FALSE(stage->create.choice_step);
    EXPECT_FALSE(client->ime_allowed);
    EXPECT_TRUE(has_text_starting(list(), "Tap to type"));
}

TEST_F(CreatePageRoad, HeaderButtonAsksAndReturnsToTheServers) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    tap(L.header_button);
    EXPECT_EQ(box_text(), "Back to the server list?");
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kCreatePage));
    ASSERT_NO_FATAL_FAILURE(confirm_box());
    ASSERT_TRUE(redraw_until([&] { return outer_page_shown(client->outer, lobby::kServerPage); }));
    EXPECT_FALSE(outer_page_shown(client->outer, lobby::kCreatePage));
}

TEST_F(CreatePageRoad, BackLeavesForTheCharacterList) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    tap(L.back_button);
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kSelectPage));
    EXPECT_FALSE(outer_page_shown(client->outer, lobby::kCreatePage));
}

// The archer (class 2) has four faces and three hair styles in the sample.
TEST_F(CreatePageRoad, StyleStepSteppers) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));
    const lobby::NewCharacter& look = stage->create.new_character;
    ASSERT_EQ(look.class_number, 2u);

    // Face wraps both ways.
    tap(row(lobby::kStyleFaceRow, lobby::kStyleRowMinus));
    EXPECT_EQ(look.looks[lobby::kLookFace], 3);
    tap(row(lobby::kStyleFaceRow, lobby::kStyleRowPlus));
    EXPECT_EQ(look.looks[lobby::kLookFace], 0);
    EXPECT_TRUE(has_text(list(), "1 / 4"));
    // Hair wraps and picks its position's colour; style 2 of palette C.
    tap(row(lobby::kStyleHairRow, lobby::kStyleRowMinus));
    EXPECT_EQ(look.looks[lobby::kLookHair], 2);
    EXPECT_EQ(look.looks[lobby::kLookHairColour], 31503);
    tap(row(lobby::kStyleHairRow, lobby::kStyleRowPlus));
    EXPECT_EQ(look.looks[lobby::kLookHair], 0);

    // The first colour tap picks entry 0; the colour stops at 0 and 19.
    tap(row(lobby::kStyleColourRow, lobby::kStyleRowPlus));
    EXPECT_EQ(stage->create.style_colour_index, 0);
    EXPECT_EQ(look.looks[lobby::kLookHairColour], 18008);
    tap(row(lobby::kStyleColourRow, lobby::kStyleRowMinus));
    EXPECT_EQ(stage->create.style_colour_index, 0);
    for (int i = 0; i < 21; ++i) tap(row(lobby::kStyleColourRow, lobby::kStyleRowPlus));
    EXPECT_EQ(stage->create.style_colour_index, 19);
    EXPECT_EQ(look.looks[lobby::kLookHairColour], 20831);

    // Size in steps of 0.015, between 0.88 and 1.12.
    tap(row(lobby::kStyleSizeRow, lobby::kStyleRowPlus));
    EXPECT_FLOAT_EQ(look.scale, 1.015f);
    for (int i = 0; i < 12; ++i) tap(row(lobby::kStyleSizeRow, lobby::kStyleRowPlus));
    EXPECT_FLOAT_EQ(look.scale, 1.12f);
    for (int i = 0; i < 20; ++i) tap(row(lobby::kStyleSizeRow, lobby::kStyleRowMinus));
    EXPECT_FLOAT_EQ(look.scale, 0.88f);

    // Back to the choice step, another class: the look and the steppers start again.
    tap(L.back_button);
    ASSERT_TRUE(stage->create.choice_step);
    tap(L.class_cells[0]);
    EXPECT_EQ(look.class_number, 6u);
    EXPECT_FLOAT_EQ(look.scale, 1.0f);
    EXPECT_EQ(stage->create.style_colour_index, -1);
    EXPECT_FLOAT_EQ(stage->create.size_setting, 1.0f);
}

// Holding turn button 0: x from 0.1 to 4 (held there by frame 40), z from 2
// to 0.5 (by frame 31); the lobby scene sees the held pointer no more.
TEST_F(CreatePageRoad, HoldingATurnButtonTurnsThePreview) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    const auto& facing = stage->create.new_character.facing;
    ASSERT_FLOAT_EQ(facing[0], 0.1f);
    const ui::UiRect& b = L.turn_buttons[0];
    const float x = b.left + b.width / 2, y = b.top + b.height / 2;
    touch_down(x, y);
    int frames = 1;
    std::optional<int> x_held, z_held;
    while (frames < 60) {
        if (!x_held && facing[0] == lobby::kTurnLimitX) x_held = frames;
        if (!z_held && facing[2] == lobby::kTurnLimitZ) z_held = frames;
        redraw();
        ++frames;
    }
    touch_up(x, y);
    EXPECT_FLOAT_EQ(facing[0], 4.0f);
    EXPECT_FLOAT_EQ(facing[2], 0.5f);
    ASSERT_TRUE(x_held && z_held);
    EXPECT_LE(*x_held, 40);
    EXPECT_LE(*z_held, 31);
    EXPECT_GE(*x_held, 39);
    EXPECT_GE(*z_held, 30);
}

// Dragging on the scene left of the panel turns the preview as the turn
// buttons do: right as button 0, left as button 1, one step per move of more
// than 3 pixels from the last step; a drag that starts on the panel or under
// a message box turns nothing.
TEST_F(CreatePageRoad, DraggingOnTheSceneTurnsThePreview) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    const auto& facing = stage->create.new_character.facing;
    const float y = (L.summary_card.bottom + L.turn_buttons[0].top) / 2;
    ASSERT_LT(y, L.turn_buttons[0].top);
    struct Step {
        float x, facing_x, facing_z;
    };
    // Whole interface pixels in the free area left of the panel.
    const float a = std::floor(L.panel.left / 2);
    const Step steps[] = {
        {a, 0.1f, 2.0f},            // the press starts the drag
        {a + 3, 0.1f, 2.0f},        // 3 pixels: not yet
        {a + 4, 0.2f, 1.95f},       // 4 from the press: one step right
        {a + 1, 0.2f, 1.95f},       // 3 back from the last step: nothing
        {a - 10, 0.1f, 1.9f},       // left: one step back
        {a - 100, 0.0f, 1.85f},     // one step however far
    };
    touch_down(steps[0].x, y);
    for (const Step& s : steps) {
        touch_move(s.x, y);
        EXPECT_NEAR(facing[0], s.facing_x, 1e-5f) << s.x;
        EXPECT_NEAR(facing[2], s.facing_z, 1e-5f) << s.x;
    }
    touch_up(a - 100, y);
    // A new press starts a new drag from its own point.
    touch_down(a + 50, y);
    touch_move(a + 48, y);
    EXPECT_NEAR(facing[0], 0.0f, 1e-5f);
    touch_move(a + 55, y);
    EXPECT_NEAR(facing[0], 0.1f, 1e-5f);
    touch_up(a + 55, y);

    // Pressed on the panel, the pointer is the page's.
    const float px = L.panel.left + 4, py = (L.next_button.top + L.class_cells[7].bottom) / 2;
    touch_down(px, py);
    touch_move(px + 40, py);
    touch_up(px + 40, py);
    EXPECT_NEAR(facing[0], 0.1f, 1e-5f);

    // Under a message box nothing turns.
    tap(L.header_button);
    ASSERT_TRUE(lobby::outer_message_box_visible(*stage));
    touch_down(a, y);
    touch_move(a + 20, y);
    touch_move(a + 40, y);
    touch_up(a + 40, y);
    EXPECT_NEAR(facing[0], 0.1f, 1e-5f);
}

TEST_F(CreatePageRoad, NameOnTheEntrySheetAndTheCreateRequest) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));
    tap(row(lobby::kStyleFaceRow, lobby::kStyleRowPlus));
    tap(row(lobby::kStyleSizeRow, lobby::kStyleRowPlus));

    // Three letters with spaces around are too short once trimmed.
    tap(L.name_box);
    EXPECT_TRUE(client->ime_allowed);
    type("  abc  ");
    EXPECT_TRUE(has_text(list(), "Character name   \xC2\xB7   3 / 32 bytes (any language)"));
    EXPECT_FALSE(has_text(list(), "hold to turn"));  // no turn buttons under the sheet
    tap(sheet().action);
    EXPECT_EQ(box_text(), "The name is too short: use at least 4 letters (2 Thai / Chinese / Korean ones), without spaces.");
    EXPECT_TRUE(sent(2143).empty());
    ASSERT_NO_FATAL_FAILURE(confirm_box());

    // A four-byte name by Enter, then the page's Done sends it.
    tap(L.name_box);
    ASSERT_TRUE(ui::edit_box_payload(stage->tree, stage->create.name_edit).focused);
    for (int i = 0; i < 7; ++i) key(SDL_SCANCODE_BACKSPACE);
    type("Lyra");
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(client->ime_allowed);
    EXPECT_EQ(ui::edit_box_payload(stage->tree, stage->create.name_edit).text, "Lyra");
    tap(L.next_button);
    ASSERT_TRUE(redraw_until([&] { return sent(2143).size() == 1; }));
    const PeerBytes want = PeerMessage(2143, 64)
                               .u32(8, 2)        // archer (female)
                               .u16(12, 1)       // school
                               .u16(14, 1)       // face
                               .u16(16, 0)       // hair style
                               .u16(18, 18008)   // the class's first colour
                               .u16(20, 0)       // not male
                               .f32(24, 1.015f)
                               .text(28, "Lyra");
    EXPECT_EQ(sent(2143)[0], want);

    // The answer, then the new character in the list.
    ASSERT_TRUE(redraw_until([&] { return box_text() == "The character was created."; }));
    ASSERT_NO_FATAL_FAILURE(confirm_box());
    ASSERT_TRUE(redraw_until([&] { return stage->select.character_records.size() == 3; }));
    EXPECT_EQ(stage->select.character_records[2].name, "Lyra");
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kSelectPage));
    EXPECT_FALSE(outer_page_shown(client->outer, lobby::kCreatePage));
}

// While the request waits the Done button is grey and the page takes no taps.
TEST_F(CreatePageRoad, APendingRequestGreysDoneAndIgnoresTaps) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    tap(L.name_box);
    type("Brom");
    tap(sheet().done);
    peer.script.enabled = false;  // the answer does not come
    tap(L.next_button);
    ASSERT_TRUE(redraw_until([&] { return !peer.received(test::PeerRole::game).empty() && sent(2143).size() == 1; }));
    EXPECT_FALSE(stage->create.ready);
    const std::uint16_t face = stage->create.new_character.looks[lobby::kLookFace];
    tap(row(lobby::kStyleFaceRow, lobby::kStyleRowPlus));
    tap(L.next_button);
    for (int i = 0; i < 5; ++i) redraw();
    EXPECT_EQ(stage->create.new_character.looks[lobby::kLookFace], face);
    EXPECT_EQ(sent(2143).size(), 1u);
    const ui::TextCmd* done = text_cmd(list(), lobby::create_page_text(*stage, "CHARACTER_CREATE_PAGE_BUTTON", 1, "Done"));
    ASSERT_NE(done, nullptr);
    EXPECT_EQ(done->colour, 0xFFA8ACACu);
}

// The preview wears its pieces' effects under the owner key "create"; the
// characters of the list, not drawn behind the page, wear none meanwhile.
TEST_F(CreatePageRoad, ThePreviewWearsItsPiecesEffects) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));
    tap_and_world(row(lobby::kStyleFaceRow, lobby::kStyleRowValue));
    for (int i = 0; i < 5; ++i) redraw();
    const lobby::LobbyWorld& world = client->outer.world;
    ASSERT_TRUE(world.creation.model.has_value());
    ASSERT_TRUE(world.effects.has_value());
    std::size_t preview = 0, listed = 0;
    for (const auto& [key, entry] : world.effects->char_groups) {
        preview += key.starts_with("create/") ? 1 : 0;
        listed += key.starts_with("lobby") ? 1 : 0;
    }
    for (const auto& [key, entry] : world.effects->line_to_bone) {
        preview += key.starts_with("create/") ? 1 : 0;
        listed += key.starts_with("lobby") ? 1 : 0;
    }
    EXPECT_EQ(preview, 3u);  // the body's embers, its sparkling arm lines and the blade's glow
    EXPECT_EQ(listed, 0u);
}

// The lobby world's preview follows the page's look: colour and size reach the
// model in the frame of the tap without a rebuild; face and hair rebuild it;
// an incomplete choice drops it; leaving and coming back builds it anew.
TEST_F(CreatePageRoad, ThePreviewFollowsTheLook) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    lobby::update_lobby_world(client->outer.world, *stage, client->outer.world_sources, 0.02f);
    const lobby::CreationPreview& preview = client->outer.world.creation;
    EXPECT_FALSE(preview.model.has_value());
    ASSERT_NO_FATAL_FAILURE(choose(1, 1, 2));
    tap_and_world(row(lobby::kStyleFaceRow, lobby::kStyleRowValue));
    ASSERT_TRUE(preview.model.has_value());
    EXPECT_EQ(preview.builds, 1u);
    const float initial = preview.model->initial_scale;

    tap_and_world(row(lobby::kStyleColourRow, lobby::kStyleRowPlus));
    tap_and_world(row(lobby::kStyleColourRow, lobby::kStyleRowPlus));
    tap_and_world(row(lobby::kStyleSizeRow, lobby::kStyleRowMinus));
    EXPECT_EQ(preview.builds, 1u);
    const auto& hair = preview.model->pieces[lobby::kHairPieceSlot];
    if (hair.filled) { EXPECT_EQ(hair.colours[0], look::look_colour(30278)); }  // palette C, entry 1
    EXPECT_FLOAT_EQ(preview.model->scale, 0.985f * initial);

    tap_and_world(row(lobby::kStyleFaceRow, lobby::kStyleRowPlus));
    EXPECT_EQ(preview.builds, 2u);
    tap_and_world(row(lobby::kStyleHairRow, lobby::kStyleRowPlus));
    EXPECT_EQ(preview.builds, 3u);

    tap_and_world(L.back_button);  // to the choice step
    tap_and_world(L.gender_buttons[0]);
    EXPECT_FALSE(preview.model.has_value());
    EXPECT_FALSE(preview.built);
    tap_and_world(L.class_cells[0]);
    EXPECT_TRUE(preview.model.has_value());
    EXPECT_EQ(preview.builds, 4u);
    tap_and_world(L.back_button);  // to character select: the preview goes
    EXPECT_FALSE(preview.model.has_value());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(1, 0, 0));
    tap_and_world(row(lobby::kStyleFaceRow, lobby::kStyleRowValue));
    EXPECT_EQ(preview.builds, 5u);
}

// The creation lists the client root holds dress the preview of the school
// and class chosen by taps: the sample's blade in the right hand, in every
// school, and nothing in the other worn slots.
TEST_F(CreatePageRoad, ThePreviewWearsTheCreationListsItems) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    const rules::GameLogicData& logic = *client->outer.world.logic;
    ASSERT_EQ(logic.classes.creation_items.size(), 3u) << "the lists the rule files hold";
    for (const auto& [school, gender, cell] : {std::tuple{0u, 0u, 0u}, std::tuple{2u, 1u, 2u}}) {
        ASSERT_NO_FATAL_FAILURE(open_page());
        ASSERT_NO_FATAL_FAILURE(choose(school, gender, cell));
        tap_and_world(row(lobby::kStyleFaceRow, lobby::kStyleRowValue));
        const lobby::CreationPreview& preview = client->outer.world.creation;
        ASSERT_TRUE(preview.model.has_value()) << school;
        const net::CharacterLook look = lobby::creation_character_look(logic, stage->create.new_character);
        for (std::size_t slot = 0; slot < look.worn.size(); ++slot)
            EXPECT_EQ(look.worn[slot].item_id, slot == 5 ? sample::kSampleTwinBlade : net::kNoWornItem) << slot;
        const auto blades = std::ranges::count_if(preview.model->pieces, [](const skin::PieceSlot& p) {
            return p.filled && p.piece && p.piece->file_name == "sample_sword.cps";
        });
        EXPECT_EQ(blades, 1) << "school " << school;
        tap_and_world(L.back_button);  // to the choice step
        tap_and_world(L.back_button);  // to character select
    }
}

// Looks the page cannot make, against the lobby world's own library and rules.
TEST_F(CreatePageRoad, PreviewBuildsOnlyForAShownClass) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    lobby::LobbyWorld& world = client->outer.world;
    lobby::update_lobby_world(world, *stage, client->outer.world_sources, 0.02f);
    ASSERT_TRUE(world.library && world.logic);
    lobby::CreationPreview preview;
    lobby::NewCharacter look;
    look.class_number = 1;
    look.valid = true;
    look.scale = 0.0f;  // no size: the model's own scale
    lobby::update_creation_preview(preview, *world.library, *world.logic, look);
    ASSERT_TRUE(preview.model.has_value());
    EXPECT_FLOAT_EQ(preview.model->scale, preview.model->initial_scale);
    look.scale = -2.0f;
    lobby::update_creation_preview(preview, *world.library, *world.logic, look);
    EXPECT_FLOAT_EQ(preview.model->scale, preview.model->initial_scale);
    EXPECT_EQ(preview.builds, 1u);
    look.class_number = lobby::kNoClass;  // shown, but no class
    lobby::update_creation_preview(preview, *world.library, *world.logic, look);
    EXPECT_FALSE(preview.model.has_value());
    EXPECT_FALSE(preview.built);
}

// The creation lists dress only the body and weapon slots, a later item for a
// slot replaces an earlier one, and a school or class beyond them dresses nothing.
TEST(CreationLook, TheCreationListsDressTheLook) {
    rules::GameLogicData logic;
    logic.classes.creation_items = {{}, {{}, {}, {{0, 70}, {7, 71}, {5, 72}, {5, 73}, {1, 74}, {12, 75}, {21, 76}}}};
    lobby::NewCharacter look;
    look.class_number = 2;
    look.looks = {1, 3, 0x1234, 2, 0};
    look.scale = 1.05f;
    const net::CharacterLook out = lobby::creation_character_look(logic, look);
    ASSERT_EQ(out.worn.size(), lobby::kCreationWornSlots);
    for (std::size_t slot = 0; slot < out.worn.size(); ++slot) {
        const std::uint32_t want = slot == 5 ? 73 : slot == 1 ? 74 : slot == 12 ? 75 : net::kNoWornItem;
        EXPECT_EQ(out.worn[slot].item_id, want) << slot;
        EXPECT_EQ(out.worn[slot].look_item_id, net::kNoWornItem) << slot;
    }
    EXPECT_EQ(out.class_flags, 1u << 2);
    EXPECT_EQ(out.hair, 3);
    EXPECT_EQ(out.face, 2);
    EXPECT_EQ(out.hair_colour, 0x1234);
    EXPECT_FLOAT_EQ(out.size_factor, 1.05f);
    for (const auto& [school, cls] : {std::pair{0, 2}, std::pair{1, 3}, std::pair{5, 2}}) {
        look.looks[lobby::kLookSchool] = static_cast<std::uint16_t>(school);
        look.class_number = static_cast<std::uint64_t>(cls);
        const net::CharacterLook bare = lobby::creation_character_look(logic, look);
        for (const net::WornPart& part : bare.worn) EXPECT_EQ(part.item_id, net::kNoWornItem) << school << "/" << cls;
    }
}

TEST(CreationLook, TheTurnFacesThePoint) {
    struct Case {
        std::array<float, 3> facing;
        float angle;
    } cases[] = {{{0, 0, -1}, 0.0f}, {{0, 0, 1}, 3.14159265f}, {{1, 0, 0}, -1.57079633f}, {{-1, 0, 0}, 1.57079633f},
                 {{0, 0, 0}, 3.14159265f}};
    for (const Case& c : cases)
        EXPECT_NEAR(lobby::creation_preview_turn(c.facing), c.angle, 1e-5) << c.facing[0] << "," << c.facing[2];
}

// A refused name leaves the page working: Back goes to the choice step again.
TEST_F(CreatePageRoad, ARefusedCreateLeavesThePageWorking) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    peer.script.create_result = 2;  // the name is taken
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    tap(L.name_box);
    type("Brom");
    tap(sheet().done);
    tap(L.next_button);
    ASSERT_TRUE(redraw_until([&] { return box_text() == "That name is taken."; }));
    ASSERT_NO_FATAL_FAILURE(confirm_box());
    EXPECT_TRUE(stage->create.ready);
    tap(L.back_button);
    EXPECT_TRUE(stage->create.choice_step);
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kCreatePage));
}

// A missing or blank step title, or one of only "*" and spaces, gives the
// built-in title; the stars around a real title go.
TEST_F(CreatePageRoad, ABlankOrStarredStepTitleShowsTheBuiltInOne) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    auto& tables = stage->texts[2].entries;
    const struct Case {
        std::optional<std::vector<std::string>> texts;
        std::string_view title;
    } cases[] = {
        {std::nullopt, "Select a school"},
        {std::vector<std::string>{""}, "Select a school"},
        {std::vector<std::string>{"   "}, "Select a school"},
        {std::vector<std::string>{"***"}, "Select a school"},
        {std::vector<std::string>{" * ** * "}, "Select a school"},
        {std::vector<std::string>{"** Pick a school **"}, "Pick a school"},
        {std::vector<std::string>{"Pick * one"}, "Pick * one"},
    };
    for (const Case& c : cases) {
        if (c.texts) tables["NEW_CHAR_SELECT_STAGE_DEC"] = *c.texts;
        else tables.erase("NEW_CHAR_SELECT_STAGE_DEC");
        redraw();
        EXPECT_TRUE(has_text(list(), c.title)) << (c.texts ? c.texts->front() : "(none)");
    }
}

// The byte counter under a typed name: red below 4 and above 32 bytes (the
// trimmed text counts), green between; an empty box shows the placeholder
// and no counter.
TEST_F(CreatePageRoad, TheNameCounterColoursByLength) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    const auto counters = [&] {
        std::vector<const ui::TextCmd*> out;
        for (const auto& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.ends_with("/32")) out.push_back(t);
        return out;
    };
    redraw();
    EXPECT_TRUE(has_text_starting(list(), "Tap to type"));
    EXPECT_TRUE(counters().empty());

    const std::string han = "\xED\x95\x9C";  // three bytes
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += han;
    const struct Case {
        std::string typed;
        std::string counter;
        std::uint32_t colour;
    } cases[] = {
        {"abc", "3/32", 0xFFE07A6Au},
        {"  ab  ", "2/32", 0xFFE07A6Au},
        {"abcd", "4/32", 0xFF9CE89Au},
        {eleven.substr(0, 30) + "ab", "32/32", 0xFF9CE89Au},
        {eleven, "33/32", 0xFFE07A6Au},
    };
    for (const Case& c : cases) {
        tap(L.name_box);
        for (int i = 0; i < 16; ++i) key(SDL_SCANCODE_BACKSPACE);
        type(c.typed);
        tap(sheet().done);
        ASSERT_EQ(ui::edit_box_payload(stage->tree, stage->create.name_edit).text, c.typed);
        const auto found = counters();
        ASSERT_EQ(found.size(), 1u) << c.typed;
        EXPECT_EQ(found[0]->text, c.counter);
        EXPECT_EQ(found[0]->colour, c.colour) << c.typed;
    }
}

// Pages at several window sizes.
struct WindowSize {
    std::uint32_t width, height;
};
class CreatePageSizes : public CreatePageRoad, public ::testing::WithParamInterface<WindowSize> {};

// Class cells lower than 44 pixels have no caption strip and their emblem
// takes the whole cell; taller cells keep a 14-pixel strip at their foot.
class CreatePageCells : public CreatePageSizes {};
TEST_P(CreatePageCells, ShortClassCellsHaveNoCaptionStrip) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in(GetParam().width, GetParam().height));
    ASSERT_NO_FATAL_FAILURE(open_page());
    redraw();
    const ui::UiRect& cell = L.class_cells[0];
    const bool short_cells = cell.height < 44.0f;
    EXPECT_EQ(short_cells, GetParam().height == 400u) << cell.height;
    std::size_t strips = 0;
    for (const auto& c : list())
        if (const auto* q = std::get_if<ui::ImageCmd>(&c);
            q && q->name.empty() && (q->colour == 0xA0080A0Cu || q->colour == 0xC0463A22u))
            ++strips;
    EXPECT_EQ(strips, short_cells ? 0u : lobby::creatable_classes(*stage).count);
    EXPECT_EQ(has_text(list(), "Brawler"), !short_cells);
    // The emblem of the first cell (the brawler, no gender chosen yet).
    const ui::ControlCfg* cfg = ui::find_ui_control(stage->tree.config, "CREATE_CHAR_CLASS_BRAWLER_MALE_OFF");
    ASSERT_NE(cfg, nullptr);
    std::optional<float> middle;
    for (const auto& c : list())
        if (const auto* q = std::get_if<ui::ImageCmd>(&c);
            q && q->name == cfg->texture && q->corners[0].x >= cell.left && q->corners[2].x <= cell.right &&
            q->corners[0].y >= cell.top && q->corners[2].y <= cell.bottom)
            middle = (q->corners[0].y + q->corners[2].y) / 2;
    ASSERT_TRUE(middle);
    EXPECT_NEAR(*middle, cell.top + (cell.height - (short_cells ? 0.0f : 14.0f)) / 2, 0.5f);
}
INSTANTIATE_TEST_SUITE_P(Windows, CreatePageCells, ::testing::Values(WindowSize{1280, 720}, WindowSize{800, 400}));

// "hold to turn" sits between the turn buttons only when they are more than
// 40 pixels apart (a portrait screen 472 wide leaves exactly 40). The window
// turns narrow once the page is up: the server page needs more room.
class CreatePageTurnHint : public CreatePageSizes {};
TEST_P(CreatePageTurnHint, TheHintNeedsMoreThanFortyPixels) {
    const std::uint32_t width = GetParam().width;
    ASSERT_NO_FATAL_FAILURE(touch_log_in());
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 0));
    send(platform::event::Resized{static_cast<int>(width), static_cast<int>(GetParam().height)});
    redraw();
    const auto size = interface_size();
    W = static_cast<float>(size[0]);
    H = static_cast<float>(size[1]);
    ASSERT_EQ(W, static_cast<float>(width));
    L = lobby::create_page_layout(static_cast<std::uint16_t>(W), static_cast<std::uint16_t>(H));
    const float gap = L.turn_buttons[1].left - L.turn_buttons[0].right;
    EXPECT_EQ(gap, width == 472u ? 40.0f : 42.0f);
    // The hint is cut to its room with an ellipsis.
    bool hint = false;
    for (const std::string& t : texts_of(list())) hint = hint || t.starts_with("ho");
    EXPECT_EQ(hint, width == 474u);
}
INSTANTIATE_TEST_SUITE_P(Windows, CreatePageTurnHint, ::testing::Values(WindowSize{472, 700}, WindowSize{474, 700}));

// Whole frames of the page: the choice step with school, gender and class
// chosen and the style step, at 1280 x 720 and 800 x 600.
// VANTO_UPDATE_GOLDENS=1 writes them anew.
class CreatePageGoldens : public PictureFrames<CreatePageRoad> {
protected:
    void SetUp() override {
        CreatePageRoad::SetUp();
        draw_on_gl();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
    void expect_golden(const std::string& file) {
        redraw_seen();
        expect_window_picture(file);
    }
};

TEST_F(CreatePageGoldens, ChoiceAndStyleSteps) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in(1280, 720));
    ASSERT_NO_FATAL_FAILURE(open_page());
    tap(L.school_cards[1]);
    tap(L.gender_buttons[1]);
    tap(L.class_cells[2]);
    expect_golden("create_page_choice_1280x720.png");
    tap(L.next_button);
    tap(row(lobby::kStyleHairRow, lobby::kStyleRowPlus));
    tap(row(lobby::kStyleSizeRow, lobby::kStyleRowPlus));
    expect_golden("create_page_style_1280x720.png");
}

TEST_F(CreatePageGoldens, StyleStepAt800x600) {
    ASSERT_NO_FATAL_FAILURE(touch_log_in(800, 600));
    ASSERT_NO_FATAL_FAILURE(open_page());
    ASSERT_NO_FATAL_FAILURE(choose(0, 0, 1));
    expect_golden("create_page_style_800x600.png");
}

}  // namespace create_page_road_test
}  // namespace vanto::client

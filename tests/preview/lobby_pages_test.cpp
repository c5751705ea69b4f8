// The account and character pages of the developer preview, run in this
// process on the sample client: what the outer stage holds after the run's
// frames, and what it logged.
#include "preview/lobby_pages.hpp"

#include <gtest/gtest.h>

#include "lobby/outer_stage.hpp"
#include "net/session.hpp"
#include "preview_run.hpp"
#include "ui/edit_state.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::preview {
namespace {

using test::run_sample_preview;

lobby::OuterStage& stage_of(client::ClientState& c) { return *c.outer.stage; }

std::string box_text(const lobby::OuterStage& stage, std::size_t manager, std::uint32_t id) {
    const auto box = ui::find_child_by_id(stage.tree, manager, id);
    return box ? ui::edit_box_payload(stage.tree, *box).text : std::string("<no box>");
}

// The box's text as its words hold it (the spaces between them are the layout's).
std::string message_text(const lobby::OuterStage& stage) { return ui::text_box_text(stage.tree, stage.message.text); }
std::string without_spaces(std::string s) {
    std::erase(s, ' ');
    return s;
}

std::size_t login_manager(const lobby::OuterStage& stage) {
    const auto root = lobby::find_outer_page(stage, lobby::kLoginPage);
    const auto manager = root ? ui::find_child_by_id(stage.tree, *root, 10) : std::nullopt;
    return manager.value_or(0);
}

// The keyboard over the registration form or (VANTO_KB_LOGIN) the login
// form, the sample typed into the chosen row; the keyboard is up with the
// custom fraction whatever row was asked for.
TEST(LobbyPages, KeyboardPage) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        bool registration;
        std::optional<std::uint32_t> typed_box;  // the box holding the sample, none: no box
    } const cases[] = {
        {"no variables", {}, true, 7},
        {"login id", {{"VANTO_KB_LOGIN", "1"}, {"VANTO_REG_ROW", "0"}}, false, 7},
        {"login password", {{"VANTO_KB_LOGIN", ""}, {"VANTO_REG_ROW", "3"}}, false, 8},
        {"row past the form", {{"VANTO_REG_ROW", "12"}}, true, std::nullopt},
        {"row not a number", {{"VANTO_REG_ROW", "two"}}, true, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bool looked = false;
        auto run = run_sample_preview("regkb", c.env, [&](client::ClientState& client, client::ClientFrame& frame) {
            looked = true;
            lobby::OuterStage& stage = stage_of(client);
            EXPECT_EQ(lobby::outer_page_visible(stage, lobby::kRegisterPage), c.registration);
            EXPECT_TRUE(client.touch);
            const lobby::TouchEntry& entry = frame.controller().pre_game().entry();
            EXPECT_TRUE(entry.keyboard_open) << "dismissed " << client.keyboard_dismissed << " editing "
                                             << stage.tree.editing.active << " asked " << client.touch_keyboard_request;
            EXPECT_EQ(entry.keyboard_report, std::optional<float>(0.5f));
            const std::size_t manager = c.registration ? stage.registration.edit_manager : login_manager(stage);
            const std::uint32_t first = c.registration ? 6 : 7, last = c.registration ? 14 : 8;
            for (std::uint32_t id = first; id <= last; ++id)
                EXPECT_EQ(box_text(stage, manager, id) == kSampleRegisterText, c.typed_box == id) << "box " << id;
            if (c.typed_box) EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), kSampleRegisterText);
        });
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        EXPECT_TRUE(looked);
        EXPECT_TRUE(std::filesystem::exists(run.picture));
    }
}

// VANTO_CREATE: three integers choose school, sex and class; a fourth other
// than 0 swaps the button groups; fewer than three change nothing. With
// VANTO_CREATE_KB the name box takes the sample name under the keyboard.
TEST(LobbyPages, CreatePage) {
    struct Case {
        const char* value;
        lobby::CreateChoice choice;
        bool swapped;
    } const cases[] = {
        {"2,1,3", {2, 1, 3}, false},
        {" 2 ,x, 1,3 , 1", {2, 1, 3}, true},
        {"2,1,3,0", {2, 1, 3}, false},
        {"1,2", {-1, -1, -1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        auto run = run_sample_preview("create", {{"VANTO_CREATE", c.value}},
                                      [&](client::ClientState& client, client::ClientFrame&) {
                                          lobby::OuterStage& stage = stage_of(client);
                                          EXPECT_TRUE(lobby::outer_page_visible(stage, lobby::kCreatePage));
                                          EXPECT_EQ(stage.create.choice, c.choice);
                                          EXPECT_EQ(stage.tree.node(stage.create.panel_a).visible, !c.swapped);
                                          EXPECT_EQ(stage.tree.node(stage.create.panel_b).visible, c.swapped);
                                          EXPECT_FALSE(client.touch);
                                      },
                                      test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
    }
    auto kb = run_sample_preview("create", {{"VANTO_CREATE", "2,1,3"}, {"VANTO_CREATE_KB", "1"}},
                                 [&](client::ClientState& client, client::ClientFrame& frame) {
                                     lobby::OuterStage& stage = stage_of(client);
                                     EXPECT_TRUE(client.touch);
                                     EXPECT_TRUE(ui::edit_box_payload(stage.tree, stage.create.name_edit).focused);
                                     EXPECT_EQ(ui::to_utf8(stage.tree.editing.characters), kSampleCharacterName);
                                     EXPECT_EQ(kSampleCharacterName.size(), 7u);
                                     const lobby::TouchEntry& entry = frame.controller().pre_game().entry();
                                     EXPECT_TRUE(entry.keyboard_open);
                                     EXPECT_EQ(entry.keyboard_report, std::optional<float>(0.5f));
                                 });
    ASSERT_TRUE(kb.outcome.has_value()) << kb.outcome.error().message;
}

TEST(LobbyPages, CreateChoiceNumbers) {
    EXPECT_EQ(create_choice_numbers("2,x,1,3,1"), (std::vector<std::int32_t>{2, 1, 3, 1}));
    EXPECT_EQ(create_choice_numbers(" -1 ,+2,2147483648, 3.0,"), (std::vector<std::int32_t>{-1, 2}));
    EXPECT_TRUE(create_choice_numbers("").empty());
}

// The delete pages: the confirmation over the first character with "kiwi7"
// in its box; "delete_done" deletes in demo mode (the character is gone from
// the list the frames drew); another page beginning with "delete" stops at
// the wait page and sends nothing.
TEST(LobbyPages, DeletePages) {
    struct Case {
        const char* page;
        const char* lobby;
        bool confirmation, waiting, deleted;
    } const cases[] = {
        {"delete", "2;3", true, false, false},
        {"deletex", "2;3", false, true, false},
        {"delete_done", "2;3", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        auto run = run_sample_preview(c.page, {{"VANTO_LOBBY", c.lobby}},
                                      [&](client::ClientState& client, client::ClientFrame&) {
                                          lobby::OuterStage& stage = stage_of(client);
                                          EXPECT_EQ(client.shell->net.demo, c.deleted);
                                          std::vector<std::string> names;
                                          for (const auto& r : stage.select.character_records) names.push_back(r.name);
                                          const std::vector<std::string> want =
                                              c.deleted ? std::vector<std::string>{"Test1"} : std::vector<std::string>{"Test0", "Test1"};
                                          EXPECT_EQ(names, want);
                                          if (c.confirmation) {
                                              EXPECT_EQ(stage.select.selected_character, std::optional<std::uint32_t>(100));
                                              EXPECT_TRUE(lobby::outer_message_box_visible(stage));
                                              EXPECT_EQ(message_text(stage), without_spaces("Delete Test0?\nThis can't be undone."));
                                              EXPECT_EQ(ui::edit_box_payload(stage.tree, stage.message.edit).text, "kiwi7");
                                          }
                                          if (c.waiting) {
                                              EXPECT_TRUE(lobby::outer_page_visible(stage, lobby::kWaitPage));
                                          }
                                      },
                                      test::kStateOnlySize);
        ASSERT_TRUE(run.outcome.has_value()) << run.outcome.error().message;
        EXPECT_EQ(run.logged("[demo] SndDelCharacter 100"), c.deleted);
        EXPECT_FALSE(run.logged("kiwi7"));
    }
    // No character: nothing is selected, and the check still runs (its box
    // says that none is selected).
    auto none = run_sample_preview("delete", {{"VANTO_LOBBY", ""}}, [&](client::ClientState& client, client::ClientFrame&) {
        lobby::OuterStage& stage = stage_of(client);
        EXPECT_EQ(stage.select.selected_character, std::nullopt);
        EXPECT_EQ(stage.select.pending_delete, std::nullopt);
        EXPECT_TRUE(lobby::outer_message_box_visible(stage));
        EXPECT_EQ(message_text(stage).find("Delete"), std::string::npos);
    }, test::kStateOnlySize);
    ASSERT_TRUE(none.outcome.has_value()) << none.outcome.error().message;
}

}  // namespace
}  // namespace vanto::preview

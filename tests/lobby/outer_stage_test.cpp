#include <gtest/gtest.h>

#include <algorithm>

#include "lobby/outer_controls.hpp"
#include "lobby/outer_stage.hpp"
#include "outer_fixture.hpp"
#include "platform/log.hpp"
#include "ui/textbox.hpp"

namespace vanto::lobby {
namespace outer_stage_test {

using test::box_text;
using test::built_outer_stage;
using test::page_ids;

bool visible(const OuterStage& stage, std::uint32_t page) { return outer_page_visible(stage, page); }

std::size_t root(const OuterStage& stage, std::uint32_t page) {
    auto r = find_outer_page(stage, page);
    EXPECT_TRUE(r.has_value()) << "page " << page;
    return r.value_or(0);
}

// Nodes that carry the active mark.
std::vector<std::size_t> active_marks(const OuterStage& stage) {
    std::vector<std::size_t> marked;
    for (std::size_t i = 0; i < stage.tree.nodes.size(); ++i)
        if (stage.tree.nodes[i].input_active) marked.push_back(i);
    return marked;
}

TEST(OuterBuild, StartsOnServerSelect) {
    auto stage = built_outer_stage();
    ASSERT_FALSE(stage->open_pages.empty());
    EXPECT_EQ(stage->open_pages.back().id, kServerPage);
    EXPECT_EQ(stage->active_page, root(*stage, kServerPage));
    EXPECT_EQ(active_marks(*stage), std::vector<std::size_t>{root(*stage, kServerPage)});
    EXPECT_TRUE(visible(*stage, kServerPage));
    for (std::uint32_t hidden : {5u, 6u, 7u, 8u, 9u, 10u, 11u, 15u, 16u, 19u, 23u})
        EXPECT_FALSE(visible(*stage, hidden)) << "page " << hidden;
    for (std::uint32_t shown : {3u, 12u, 13u, 14u, 21u, 22u}) EXPECT_TRUE(visible(*stage, shown)) << "page " << shown;
    EXPECT_EQ(page_ids(stage->backdrop_pages), (std::vector<std::uint32_t>{12, 13, 3, 21, 22}));
    EXPECT_EQ(page_ids(stage->overlay_pages), (std::vector<std::uint32_t>{19, 14}));
    // The channel pane is hidden inside the open page.
    EXPECT_FALSE(stage->tree.node(stage->server.channel_pane).visible);
    EXPECT_EQ(stage->tree.node(stage->server.channel_pane).parent, root(*stage, kServerPage));
    EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), "< Server >");
    EXPECT_EQ(stage->server.selected_group, -1);
    EXPECT_EQ(stage->server.selected_channel, -1);
}

TEST(OuterBuild, PageTableOrderAndListsWithoutPages15And20) {
    auto stage = built_outer_stage();
    EXPECT_EQ(page_ids(stage->page_table),
              (std::vector<std::uint32_t>{1, 5, 23, 19, 20, 6, 11, 12, 13, 3, 14, 15, 16, 21, 22, 7, 8, 9, 10}));
    for (std::uint32_t off_list : {15u, 20u}) {
        for (const auto* list : {&stage->backdrop_pages, &stage->open_pages, &stage->overlay_pages}) {
            const auto ids = page_ids(*list);
            EXPECT_EQ(std::ranges::count(ids, off_list), 0) << "page " << off_list;
        }
    }
    for (const auto* list : {&stage->backdrop_pages, &stage->open_pages, &stage->overlay_pages}) {
        auto ids = page_ids(*list);
        std::ranges::sort(ids);
        EXPECT_EQ(std::ranges::adjacent_find(ids), ids.end()) << "a page id twice in one list";
    }
    // Every page root answers to its id.
    for (const OuterPage& p : stage->page_table) {
        EXPECT_EQ(stage->tree.node(p.root).numeric_id, p.id);
        EXPECT_FALSE(stage->tree.node(p.root).parent.has_value());
    }
}

TEST(OuterBuild, MissingLayoutsStillBuildEveryPage) {
    log::Capture cap(log::Level::warn);
    auto stage = built_outer_stage({.with_config = false});
    EXPECT_TRUE(cap.contains("[INTERFACE] OUTER_WINDOW not found"));
    EXPECT_EQ(stage->page_table.size(), 19u);
    EXPECT_EQ(stage->open_pages.back().id, kServerPage);
    for (const OuterPage& p : stage->page_table) EXPECT_EQ(stage->tree.node(p.root).numeric_id, p.id);
}

TEST(OuterBuild, LoginPageButtonsAndRegistrationSwitch) {
    for (bool enabled : {true, false}) {
        auto stage = built_outer_stage({.register_enabled = enabled});
        const std::size_t login = stage->login.page;
        const auto ok = test::child_by_number(*stage, login, 5);
        const auto cancel = test::child_by_number(*stage, login, 6);
        const auto reg = test::child_by_number(*stage, login, 12);
        const auto forgot = test::child_by_number(*stage, login, 13);
        const auto wait_ok = test::child_by_number(*stage, stage->wait.page, 5);
        ASSERT_TRUE(ok && cancel && reg && forgot && wait_ok);
        EXPECT_EQ(button_of(*stage, *ok).hotkey1, kKeyReturn);
        EXPECT_EQ(button_of(*stage, *ok).hotkey2, kKeyPadEnter);
        EXPECT_EQ(button_of(*stage, *cancel).hotkey1, kKeyEscape);
        EXPECT_EQ(button_of(*stage, *cancel).hotkey2, 0);
        // The waiting page's button takes Return only.
        EXPECT_EQ(button_of(*stage, *wait_ok).hotkey1, kKeyReturn);
        EXPECT_EQ(button_of(*stage, *wait_ok).hotkey2, 0);
        EXPECT_EQ(stage->tree.node(*reg).visible, enabled);
        EXPECT_EQ(stage->tree.node(*forgot).visible, enabled);
        EXPECT_EQ(stage->tree.node(*ok).numeric_id, 5u);
        EXPECT_EQ(stage->tree.node(*reg).numeric_id, 12u);
        // The caption is its own text box; the pressed look starts hidden.
        const OuterButton& b = button_of(*stage, *ok);
        ASSERT_TRUE(b.caption && b.pressed_group);
        EXPECT_EQ(box_text(*stage, *b.caption), "OK");
        EXPECT_FALSE(stage->tree.node(*b.pressed_group).visible);
    }
}

TEST(OuterBuild, SaveIdCheckFollowsTheSetting) {
    for (bool save : {false, true}) {
        auto stage = built_outer_stage({.save_id = save});
        const OuterButton& check = button_of(*stage, stage->login.save_id_button);
        EXPECT_EQ(check.state, save);
        EXPECT_EQ(check.behaviour, 4);
        ASSERT_TRUE(check.state_image);
        EXPECT_EQ(stage->tree.node(*check.state_image).visible, save);
    }
}

struct LimitCase {
    bool login;
    std::uint32_t id;
    std::size_t limit;
    bool masked;
};

TEST(OuterBuild, EditLimitsAndMasks) {
    auto stage = built_outer_stage();
    const LimitCase cases[] = {
        {true, 7, 14, false},  {true, 8, 14, true},   {false, 6, 11, false}, {false, 7, 11, true},
        {false, 8, 11, true},  {false, 9, 11, true},  {false, 10, 11, true}, {false, 11, 50, false},
        {false, 12, 11, true}, {false, 13, 11, true}, {false, 14, 7, false},
    };
    for (const LimitCase& c : cases) {
        const std::size_t manager = c.login ? stage->login.edit_manager : stage->registration.edit_manager;
        const auto box = find_edit_box(*stage, manager, c.id);
        ASSERT_TRUE(box) << c.id;
        const std::string long_text(60, 'x');
        edit_box_set_text(*stage, *box, long_text);
        EXPECT_EQ(edit_box_of(*stage, *box).text.size(), c.limit) << "box " << c.id;
        edit_box_set_text(*stage, *box, "ab\xC3\xA9");  // three characters, four bytes
        EXPECT_EQ(edit_box_shown_text(*stage, *box), c.masked ? "***" : "ab\xC3\xA9") << "box " << c.id;
    }
    // Tab positions follow the field order.
    std::uint32_t tab = 1;
    for (std::size_t child : stage->tree.node(stage->registration.edit_manager).children)
        EXPECT_EQ(edit_box_of(*stage, child).tab_index, tab++);
    EXPECT_EQ(edit_box_of(*stage, stage->message.edit).max_length, 16u);
}

TEST(OuterBuild, LimitCountsCharactersNotBytes) {
    auto stage = built_outer_stage();
    const auto box = find_edit_box(*stage, stage->registration.edit_manager, 14);  // 7 characters
    ASSERT_TRUE(box);
    edit_box_set_text(*stage, *box, "\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C\xED\x95\x9C");
    EXPECT_EQ(edit_box_of(*stage, *box).text.size(), 21u);  // seven three-byte characters, none cut in half
}

// -- Navigation ---------------------------------------------------------------

TEST(OuterNav, SelectRaisesAndHideSinks) {
    auto stage = built_outer_stage();
    show_login_page(*stage);
    EXPECT_EQ(stage->open_pages.back().id, kLoginPage);
    EXPECT_EQ(stage->open_pages[stage->open_pages.size() - 2].id, kKeyboardPage);
    EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), "< Login >");
    EXPECT_FALSE(visible(*stage, kServerPage));

    // Hiding the top page: the one below becomes active and the hidden page sinks.
    hide_outer_page(*stage, kLoginPage);
    EXPECT_EQ(stage->open_pages.front().id, kLoginPage);
    EXPECT_EQ(stage->open_pages.back().id, kKeyboardPage);
    EXPECT_EQ(stage->active_page, root(*stage, kKeyboardPage));
    EXPECT_EQ(active_marks(*stage), std::vector<std::size_t>{root(*stage, kKeyboardPage)});

    // A page that is not on the stack leaves the active page alone.
    stage->tree.node(root(*stage, kNoticePage)).visible = true;
    hide_outer_page(*stage, kNoticePage);
    EXPECT_FALSE(visible(*stage, kNoticePage));
    EXPECT_EQ(stage->active_page, root(*stage, kKeyboardPage));

    // Unknown ids do nothing.
    const auto before = stage->open_pages;
    select_outer_item(*stage, 99);
    hide_outer_page(*stage, 99);
    EXPECT_EQ(stage->open_pages, before);
}

TEST(OuterNav, RegistrationSetUpRunsOnEverySelectAndCloseSendsOnce) {
    auto stage = built_outer_stage();
    log::Capture cap(log::Level::info);
    const auto count = [&](std::string_view text) {
        const auto lines = cap.lines();
        return std::ranges::count_if(lines, [&](const std::string& l) { return l.find(text) != std::string::npos; });
    };
    select_outer_item(*stage, kRegisterPage);
    select_outer_item(*stage, kRegisterPage);
    EXPECT_EQ(count("[demo] RegisterInit 1 channel=0"), 2);
    EXPECT_EQ(box_text(*stage, stage->registration.captcha_text), stage->registration.check_number);
    EXPECT_EQ(stage->registration.check_number.size(), 5u);
    hide_outer_page(*stage, kRegisterPage);
    hide_outer_page(*stage, kRegisterPage);
    EXPECT_EQ(count("[demo] RegisterInit 0 channel=0"), 1);
}

TEST(OuterNav, TitleByPage) {
    auto stage = built_outer_stage();
    const std::pair<std::uint32_t, std::string_view> cases[] = {
        {1, "< Server >"}, {2, "< Server >"}, {5, "< Login >"}, {7, "< Characters >"},
        {8, "< New character >"}, {23, "< Register >"}, {3, ""}, {16, ""},
    };
    for (const auto& [page, want] : cases) {
        set_outer_title_text(*stage, page);
        EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), want) << "page " << page;
        EXPECT_TRUE(visible(*stage, kTitlePage));
    }
    // A hidden title page is shown again.
    stage->tree.node(root(*stage, kTitlePage)).visible = false;
    set_outer_title_text(*stage, kLoginPage);
    EXPECT_TRUE(visible(*stage, kTitlePage));
    EXPECT_EQ(std::ranges::count(page_ids(stage->backdrop_pages), kTitlePage), 1);
}

// -- Message box ---------------------------------------------------------------

struct KindCase {
    std::uint32_t kind;
    std::vector<std::string_view> shown;  // buttons in the order left, right (or one)
    bool edit;
};

TEST(OuterMessageBox, ButtonsByKind) {
    auto stage = built_outer_stage();
    const MessageBox& s = stage->message;
    const std::pair<std::string_view, std::size_t> buttons[] = {
        {"ok", s.ok}, {"cancel", s.cancel}, {"yes", s.yes}, {"no", s.no}};
    const KindCase cases[] = {
        {0, {"ok", "cancel"}, false}, {1, {"yes", "no"}, false},       {2, {"ok"}, false},
        {3, {"cancel"}, false},       {4, {"ok", "cancel"}, true},     {5, {}, false},
        {7, {}, false},
    };
    for (const KindCase& c : cases) {
        show_outer_message_box(*stage, "Hello", c.kind, 40 + c.kind);
        EXPECT_TRUE(outer_message_box_visible(*stage)) << c.kind;
        EXPECT_EQ(stage->open_pages.back().id, kMessagePage);
        EXPECT_EQ(stage->message.kind, c.kind);
        EXPECT_EQ(stage->message.action, 40 + c.kind);
        EXPECT_EQ(box_text(*stage, s.text), "Hello");
        std::vector<std::string_view> shown;
        for (const auto& [name, node] : buttons)
            if (stage->tree.node(node).visible) shown.push_back(name);
        std::vector<std::string_view> want = c.shown;
        std::ranges::sort(want);
        std::ranges::sort(shown);
        EXPECT_EQ(shown, want) << "kind " << c.kind;
        EXPECT_EQ(stage->tree.node(s.edit).visible, c.edit) << "kind " << c.kind;
        EXPECT_EQ(stage->tree.node(s.edit_frame).visible, c.edit) << "kind " << c.kind;
        if (c.edit) {
            EXPECT_TRUE(edit_box_of(*stage, s.edit).focused);
            EXPECT_EQ(edit_box_of(*stage, s.edit).text, "");
        }
    }
}

TEST(OuterMessageBox, ButtonsSitInTheirSlots) {
    auto stage = built_outer_stage();
    const MessageBox& s = stage->message;
    const ui::UiRect window = stage->tree.node(s.window).placed_rect;
    // 300 x 140 centred on 800 x 600.
    EXPECT_FLOAT_EQ(window.left, 250);
    EXPECT_FLOAT_EQ(window.top, 230);
    show_outer_message_box(*stage, "One", 2, 0);
    EXPECT_FLOAT_EQ(stage->tree.node(s.ok).placed_rect.left, 250 + 115);
    EXPECT_FLOAT_EQ(stage->tree.node(s.ok).placed_rect.top, 230 + 100);
    EXPECT_FLOAT_EQ(stage->tree.node(s.ok).placed_rect.width, 70);
    show_outer_message_box(*stage, "Two", 1, 0);
    EXPECT_FLOAT_EQ(stage->tree.node(s.yes).placed_rect.left, 250 + 60);
    EXPECT_FLOAT_EQ(stage->tree.node(s.no).placed_rect.left, 250 + 170);
    // The caption moves with its button.
    const OuterButton& yes = button_of(*stage, s.yes);
    EXPECT_FLOAT_EQ(stage->tree.node(*yes.caption).placed_rect.left, 250 + 60);
}

TEST(OuterMessageBox, EditBoxTakesTheFocusFromThePageBelow) {
    auto stage = built_outer_stage();
    show_login_page(*stage);
    const std::size_t id_box = *find_edit_box(*stage, stage->login.edit_manager, 7);
    ASSERT_EQ(focused_edit_box(*stage), id_box);
    show_outer_message_box(*stage, "Name?", 4, 0);
    EXPECT_EQ(focused_edit_box(*stage), stage->message.edit);
    EXPECT_FALSE(edit_box_of(*stage, id_box).focused);
    EXPECT_FALSE(stage->tree.node(*edit_box_of(*stage, id_box).caret).visible);
}

TEST(OuterMessageBox, SecondBoxReplacesTheFirst) {
    auto stage = built_outer_stage();
    show_outer_message_box(*stage, "First", 4, 3);
    edit_box_set_text(*stage, stage->message.edit, "typed");
    show_outer_message_box(*stage, "Second", 2, 9);
    EXPECT_EQ(box_text(*stage, stage->message.text), "Second");
    EXPECT_EQ(stage->message.action, 9u);
    EXPECT_EQ(stage->message.kind, 2u);
    EXPECT_FALSE(stage->tree.node(stage->message.edit).visible);
    EXPECT_FALSE(stage->tree.node(stage->message.cancel).visible);
    const auto ids = page_ids(stage->open_pages);
    EXPECT_EQ(std::ranges::count(ids, kMessagePage), 1);
    EXPECT_EQ(ids.back(), kMessagePage);
    // A fresh edit box again for a second kind-4 box.
    show_outer_message_box(*stage, "Third", 4, 0);
    EXPECT_EQ(edit_box_of(*stage, stage->message.edit).text, "");
    EXPECT_TRUE(edit_box_of(*stage, stage->message.edit).focused);
}

// -- Gauges ---------------------------------------------------------------

TEST(OuterGauge, FillIsClampedAndCutsTheImage) {
    auto stage = built_outer_stage();
    const ProgressBar& gauge = stage->select.exp_bar;
    struct Case {
        float fraction;
        float width;
        float u_right;
    };
    for (const Case& c : {Case{1.5f, 200, 0.75f}, Case{-0.2f, 0, 0.25f}, Case{0.5f, 100, 0.5f},
                          Case{0.333f, 66, 0.25f + 0.333f * 0.5f}, Case{1.0f, 200, 0.75f}}) {
        set_gauge_fill(*stage, gauge, c.fraction);
        const ui::ControlNode& n = stage->tree.node(gauge.node);
        EXPECT_FLOAT_EQ(n.design_rect.width, c.width) << c.fraction;
        EXPECT_FLOAT_EQ(n.design_rect.right, n.design_rect.left + c.width) << c.fraction;
        EXPECT_FLOAT_EQ(n.placed_rect.width, c.width) << c.fraction;
        EXPECT_FLOAT_EQ(n.texture_rect.left, 0.25f);
        EXPECT_NEAR(n.texture_rect.right, c.u_right, 1e-6) << c.fraction;
        EXPECT_FLOAT_EQ(n.design_rect.height, 10);
    }
}

TEST(OuterGauge, BrightnessThumb) {
    auto stage = built_outer_stage();
    for (const auto& [fraction, left] : {std::pair{0.0f, 10.0f}, {0.5f, 105.0f}, {1.0f, 200.0f}}) {
        set_brightness_thumb(*stage, fraction);
        const ui::ControlNode& thumb = stage->tree.node(stage->select.bright_thumb);
        EXPECT_FLOAT_EQ(thumb.design_rect.left, left);
        EXPECT_FLOAT_EQ(thumb.design_rect.width, 10);
        const ui::UiRect parent = stage->tree.node(*thumb.parent).placed_rect;
        EXPECT_FLOAT_EQ(thumb.placed_rect.left, parent.left + left);
    }
}

// -- Screens ---------------------------------------------------------------

TEST(OuterScreens, LoginToCharactersAndBack) {
    auto stage = built_outer_stage();
    show_login_page(*stage);
    reset_outer_pages(*stage, kLoginPage);
    EXPECT_EQ(stage->open_pages.back().id, kSelectPage);
    EXPECT_TRUE(visible(*stage, kSelectPage));
    for (std::uint32_t page : {1u, 3u, 5u, 6u, 23u}) EXPECT_FALSE(visible(*stage, page)) << page;
    EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), "< Characters >");

    log_out_to_server_select(*stage);
    EXPECT_TRUE(stage->login.reconnect);  // demo mode counts as connected
    EXPECT_EQ(stage->open_pages.back().id, kServerPage);
    EXPECT_FALSE(visible(*stage, kSelectPage));
    EXPECT_TRUE(visible(*stage, kNoticePage));
    EXPECT_FALSE(stage->tree.node(stage->server.channel_pane).visible);
    EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), "< Server >");
}

TEST(OuterScreens, ServerSelectFromLoginClosesTheKeyboard) {
    auto stage = built_outer_stage();
    show_login_page(*stage);
    stage->server.selected_group = 4;
    stage->server.list_built = true;
    ui::text_box_add_paragraph(stage->tree, stage->server.list, "Old server", kLabelColour);
    return_to_server_select(*stage, kLoginPage);
    EXPECT_FALSE(visible(*stage, kLoginPage));
    EXPECT_FALSE(visible(*stage, kKeyboardPage));
    EXPECT_TRUE(visible(*stage, kServerPage));
    EXPECT_EQ(stage->server.selected_group, -1);
    EXPECT_FALSE(stage->server.list_built);
    EXPECT_EQ(box_text(*stage, stage->server.list), "");
}

TEST(OuterScreens, RegisterSwitch) {
    auto stage = built_outer_stage();
    show_login_page(*stage);
    switch_to_register_page(*stage);
    EXPECT_EQ(stage->open_pages.back().id, kRegisterPage);
    EXPECT_FALSE(visible(*stage, kLoginPage));
    EXPECT_FALSE(visible(*stage, kKeyboardPage));
    EXPECT_EQ(box_text(*stage, stage->backdrop.title_text), "< Register >");
    // The form starts masked, empty and focused on the user box.
    const std::size_t manager = stage->registration.edit_manager;
    EXPECT_EQ(focused_edit_box(*stage), find_edit_box(*stage, manager, 6));
    EXPECT_TRUE(edit_box_of(*stage, *find_edit_box(*stage, manager, 7)).password);
}

TEST(OuterScreens, RealignOnALargerScreen) {
    auto stage = built_outer_stage();
    stage->tree.screen_width = 1024;
    stage->tree.screen_height = 768;
    realign_outer_pages(*stage);
    // The 300 x 200 login window stays centred; the lower band keeps its distance to the bottom.
    const ui::UiRect login = stage->tree.node(stage->login.page).placed_rect;
    EXPECT_FLOAT_EQ(login.left, (1024 - 300) / 2.0f);
    EXPECT_FLOAT_EQ(login.top, (768 - 200) / 2.0f);
    // The bands grow with the screen (layout flags 0x60).
    EXPECT_FLOAT_EQ(stage->tree.node(stage->backdrop.lower_image).placed_rect.height, 60 + 168);
    EXPECT_FLOAT_EQ(stage->tree.node(stage->backdrop.upper_image).placed_rect.width, 800 + 224);
}

// -- Forms ---------------------------------------------------------------

TEST(OuterForms, LoginResetFillsThePendingOrSavedId) {
    auto stage = built_outer_stage({.save_id = true});
    const std::size_t manager = stage->login.edit_manager;
    const std::size_t id_box = *find_edit_box(*stage, manager, 7);
    const std::size_t pw_box = *find_edit_box(*stage, manager, 8);

    stage->login.saved_user_id = "Saved";
    show_login_page(*stage);
    EXPECT_EQ(edit_box_of(*stage, id_box).text, "Saved");
    EXPECT_EQ(focused_edit_box(*stage), pw_box);

    edit_box_set_text(*stage, pw_box, "secret");
    stage->login.pending_login = "UserA";
    select_outer_item(*stage, kLoginPage);
    EXPECT_EQ(edit_box_of(*stage, id_box).text, "usera");
    EXPECT_EQ(edit_box_of(*stage, pw_box).text, "");
    EXPECT_EQ(focused_edit_box(*stage), pw_box);
    EXPECT_TRUE(stage->login.pending_login.empty());

    clear_login_fields(*stage);
    EXPECT_EQ(edit_box_of(*stage, id_box).text, "");
}

TEST(OuterForms, LoginResetWithoutSavedIdFocusesTheIdBox) {
    auto stage = built_outer_stage({.save_id = false});
    stage->login.saved_user_id = "Saved";
    stage->login.reconnect = true;
    show_login_page(*stage);
    const std::size_t id_box = *find_edit_box(*stage, stage->login.edit_manager, 7);
    EXPECT_EQ(edit_box_of(*stage, id_box).text, "");
    EXPECT_EQ(focused_edit_box(*stage), id_box);
    EXPECT_FALSE(stage->login.reconnect);
    // Closing the login page takes the focus away.
    hide_outer_page(*stage, kLoginPage);
    EXPECT_FALSE(focused_edit_box(*stage).has_value());
}

TEST(OuterForms, ShowButtonsUnmaskAndRelabel) {
    auto stage = built_outer_stage();
    switch_to_register_page(*stage);
    const std::size_t manager = stage->registration.edit_manager;
    const std::uint32_t ids[] = {7, 8, 9, 10, 12, 13};
    for (std::size_t i = 0; i < 6; ++i) {
        const std::size_t box = *find_edit_box(*stage, manager, ids[i]);
        const std::size_t button = stage->registration.show_buttons[i];
        stage->registration.checks[i] = true;
        show_register_page(*stage, i);
        EXPECT_FALSE(edit_box_of(*stage, box).password) << i;
        EXPECT_EQ(focused_edit_box(*stage), box);
        EXPECT_EQ(box_text(*stage, *button_of(*stage, button).caption), "Hide");
        stage->registration.checks[i] = false;
        show_register_page(*stage, i);
        EXPECT_TRUE(edit_box_of(*stage, box).password) << i;
        EXPECT_EQ(box_text(*stage, *button_of(*stage, button).caption), "Show");
    }
}

TEST(OuterForms, CheckNumber) {
    using namespace std::chrono;
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(-5))), 32655u);
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(-1'000'000'000))), 32655u);
    for (std::int64_t s = 0; s < 4'000'000'000; s += 7'777'777) {
        for (std::int64_t us : {0, 1, 999'999}) {
            const auto t = system_clock::time_point(seconds(s) + microseconds(us));
            const std::uint32_t n = make_check_number(t);
            EXPECT_GE(n, 10001u);
            EXPECT_LE(n, 42000u);
        }
    }
    // Worked by hand: s = 2, f = 0 gives x = 2; s = 3, f = 5,000,000 gives x = 3 ^ 500,000,000.
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(2))), 23262u);
    EXPECT_EQ(make_check_number(system_clock::time_point(seconds(3) + milliseconds(500))), 11565u);
}

}  // namespace outer_stage_test
}  // namespace vanto::lobby

namespace vanto::lobby {
namespace outer_stage_more_test {

using test::box_text;
using test::built_outer_stage;

TEST(OuterNav, EachRegistrationOpeningMakesANewCheckNumber) {
    auto stage = built_outer_stage();
    platform::Clock clock;
    clock.set_wall(std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000)));
    stage->clock = &clock;
    select_outer_item(*stage, kRegisterPage);
    const std::string first = stage->registration.check_number;
    clock.advance_wall(std::chrono::seconds(1));
    select_outer_item(*stage, kRegisterPage);
    EXPECT_NE(stage->registration.check_number, first);
    EXPECT_EQ(box_text(*stage, stage->registration.captcha_text), stage->registration.check_number);
    EXPECT_EQ(ui::text_box_of(stage->tree, stage->registration.captcha_text).paragraphs.front().colour, kCheckNumberColour);
}

TEST(OuterNav, KeyboardShowsTheCapsLockState) {
    auto stage = built_outer_stage();
    for (bool caps : {true, false}) {
        stage->keyboard.caps_lock = caps;
        select_outer_item(*stage, kKeyboardPage);
        EXPECT_EQ(stage->tree.node(stage->keyboard.upper_chars).visible, caps);
        EXPECT_EQ(stage->tree.node(stage->keyboard.lower_chars).visible, !caps);
        EXPECT_EQ(button_of(*stage, stage->keyboard.caps_lock_led).state, caps);
        EXPECT_EQ(stage->keyboard.caps_lock_shown, caps);
    }
    // Ten digits and 26 letters numbered by their character codes.
    for (std::uint32_t code : {48u, 57u, 65u, 90u})
        EXPECT_TRUE(test::child_by_number(*stage, stage->keyboard.page, code).has_value()) << code;
}

TEST(OuterControls, TextButtonNumbers) {
    const std::pair<std::size_t, std::uint32_t> cases[] = {{0, 14}, {2, 161}, {3, 18}, {4, 19}, {5, 191}, {6, 22}, {10, 41}};
    for (const auto& [size_class, number] : cases) EXPECT_EQ(text_button_number(size_class), number);
    EXPECT_ANY_THROW(text_button_number(11));  // a broken invariant: the thread unwinds
}

TEST(OuterControls, NextFieldSkipsHiddenBoxes) {
    auto stage = built_outer_stage();
    const std::size_t manager = stage->registration.edit_manager;
    const auto box = [&](std::uint32_t id) { return *find_edit_box(*stage, manager, id); };
    edit_manager_focus(*stage, manager, 6);
    stage->tree.node(box(7)).visible = false;
    edit_manager_next_field(*stage, manager);
    EXPECT_EQ(focused_edit_box(*stage), box(8));
    EXPECT_FALSE(edit_box_of(*stage, box(6)).focused);
    // After the last field the focus wraps to the first.
    edit_manager_focus(*stage, manager, 14);
    edit_manager_next_field(*stage, manager);
    EXPECT_EQ(focused_edit_box(*stage), box(6));
    // A caret shows only on the focused box.
    EXPECT_TRUE(stage->tree.node(*edit_box_of(*stage, box(6)).caret).visible);
    EXPECT_FALSE(stage->tree.node(*edit_box_of(*stage, box(14)).caret).visible);
}

TEST(OuterControls, HeldTextButtonShiftsItsPressedLook) {
    auto stage = built_outer_stage();
    const std::size_t ok = stage->message.ok;
    const OuterButton& b = button_of(*stage, ok);
    const ui::UiRect normal = stage->tree.node(*b.normal_group).placed_rect;
    const ui::UiRect anchor = stage->tree.node(*b.caption_anchor).placed_rect;
    button_set_state(*stage, ok, true);
    EXPECT_TRUE(stage->tree.node(*b.pressed_group).visible);
    EXPECT_FALSE(stage->tree.node(*b.normal_group).visible);
    EXPECT_FLOAT_EQ(stage->tree.node(*b.pressed_group).placed_rect.left, normal.left + 1);
    EXPECT_FLOAT_EQ(stage->tree.node(*b.caption).placed_rect.top, anchor.top + 1);
    button_set_state(*stage, ok, false);
    EXPECT_FALSE(stage->tree.node(*b.pressed_group).visible);
    EXPECT_TRUE(stage->tree.node(*b.normal_group).visible);
}

}  // namespace outer_stage_more_test
}  // namespace vanto::lobby

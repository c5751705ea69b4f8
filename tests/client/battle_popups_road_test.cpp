// The battlefield ranking popups in a running program against the loopback
// peer: the end-of-battle TOP ranking opens from the server's ranking, takes
// the frame (the battlefield path), scrolls by the wheel and by a finger,
// switches schools and leaves the battlefield when closed; the Capture the
// Flag result leaves the battle and repeats its leave; the TOP 10 popups over
// the competition window; and their pictures.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <limits>
#include <string>
#include <variant>

#include "battle/battle_feature.hpp"
#include "battle/battle_popup_step.hpp"
#include "battle/battle_popups.hpp"
#include "client/frame_road.hpp"
#include "platform/files.hpp"
#include "support/battle_messages.hpp"

namespace vanto::client {
namespace {

namespace tb = test::battle;
using test::PeerRole;

class BattlePopupsRoad : public FrameRoad {
protected:
    battle::BattleFeature* feature = nullptr;
    std::uint32_t own = 0;

    void enter(bool touch = false, std::uint32_t w = 1280, std::uint32_t h = 720) {
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(touch, w, h));
        feature = state().services.find<battle::BattleFeature>();
        ASSERT_NE(feature, nullptr);
        own = state().own_info->character_id;
    }
    battle::BattleState& b() { return feature->state(); }
    void to_peer(const std::vector<test::PeerBytes>& messages) {
        for (const test::PeerBytes& m : messages) peer.send(PeerRole::game, m);
    }
    std::size_t requests(std::uint32_t type) {
        peer.step();
        return peer.received_of(PeerRole::game, type).size();
    }
    // Row i's name: "Fighter 01" for the first.
    std::array<std::string, 40> names = [] {
        std::array<std::string, 40> n;
        for (std::size_t i = 0; i < n.size(); ++i) n[i] = "Fighter " + std::string(i < 9 ? "0" : "") + std::to_string(i + 1);
        return n;
    }();
    // `n` rows ranked in order, schools in turn, the own character at `own_at`.
    std::vector<tb::PeerRow> rows(std::size_t n, std::size_t own_at) {
        std::vector<tb::PeerRow> out;
        std::array<std::uint16_t, 3> per_school{};
        for (std::size_t i = 0; i < n; ++i) {
            tb::PeerRow r;
            r.character_id = i == own_at ? own : 0x5000 + static_cast<std::uint32_t>(i);
            r.name = i == own_at ? std::string_view("Self") : std::string_view(names[i]);
            r.school = static_cast<std::uint16_t>(i % 3);
            r.class_index = static_cast<std::uint16_t>(i == 2 ? 20 : i % 4);
            r.team = static_cast<std::uint16_t>(i % 2);
            r.rank = static_cast<std::uint16_t>(i + 1);
            r.school_rank = ++per_school[r.school];
            r.score = 5000 - 10 * static_cast<std::uint32_t>(i);
            r.kills = static_cast<std::uint16_t>(40 - i);
            r.damage = 90000 - 1000 * static_cast<std::uint32_t>(i);
            out.push_back(r);
        }
        return out;
    }
    // A ranking of `n` rows in messages of at most 26, then its end.
    void ranking(tb::Field field, std::size_t n, std::size_t own_at) {
        const std::vector<tb::PeerRow> all = rows(n, own_at);
        for (std::size_t from = 0; from < n; from += 26) {
            const std::vector<tb::PeerRow> part(all.begin() + static_cast<std::ptrdiff_t>(from),
                                                all.begin() + static_cast<std::ptrdiff_t>(std::min(n, from + 26)));
            to_peer({tb::ranking_rows(field, static_cast<std::uint16_t>(part.size()), part)});
        }
        to_peer({tb::ranking_end(field)});
    }
    battle::PopupFrame& popups() { return *state().services.find<battle::PopupFrame>(); }
    const ui::UiConfig& config() { return *stage_frame()->loan().config; }
    battle::TopRankingLayout top_layout() {
        const auto size = interface_size();
        return battle::top_ranking_popup_layout(config(), size[0], size[1], state().settings.touch_layout);
    }
    battle::CtfResultLayout ctf_layout() {
        const auto size = interface_size();
        return battle::ctf_result_layout(size[0], size[1], state().settings.touch_layout);
    }
    void wheel_at(const ui::UiRect& r, int notches) {
        send(platform::event::CursorMoved{(r.left + r.width / 2) * scale(), (r.top + r.height / 2) * scale()});
        send(platform::event::MouseWheel{0.0f, static_cast<float>(notches)});
        redraw();
    }
    std::vector<const ui::TextCmd*> texts(std::string_view text) {
        std::vector<const ui::TextCmd*> out;
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) {
                std::string_view v = t->text;
                if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
                if (v == text) out.push_back(t);
            }
        return out;
    }
    std::size_t quads(std::uint32_t colour) {
        return static_cast<std::size_t>(std::count_if(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->name.empty() && i->colour == colour;
        }));
    }
    std::optional<hud::ExclusivePath> path() { return stage_frame()->last_result().path; }
    // The rank cell's text in the row of `name`.
    std::string rank_beside(std::string_view name, const battle::TopRankingLayout& l) {
        const auto found = texts(name);
        if (found.empty()) return "no row";
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c);
                t && t->y == found[0]->y && t->x >= l.list.left && t->x < l.list.left + l.columns[0].width) {
                std::string_view v = t->text;
                if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
                return std::string(v);
            }
        return "no rank";
    }
    // The scroll bar's thumb: gold, 4 pixels wide, 2 inside the list's right edge.
    std::size_t thumbs(const battle::TopRankingLayout& l) {
        return static_cast<std::size_t>(std::count_if(list().begin(), list().end(), [&](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && i->name.empty() && i->colour == 0xFFD5B479 && i->corners[1].x == l.list.right - 2 &&
                   i->corners[0].x == l.list.right - 6;
        }));
    }
    std::size_t class_pictures() {
        return static_cast<std::size_t>(std::count_if(list().begin(), list().end(), [](const ui::UiDrawCmd& c) {
            const auto* i = std::get_if<ui::ImageCmd>(&c);
            return i && std::string_view(i->name).starts_with("rank_");
        }));
    }
};

TEST_F(BattlePopupsRoad, SchoolWarsRankingScrollsSwitchesSchoolsAndLeaves) {
    ASSERT_NO_FATAL_FAILURE(enter());
    to_peer({tb::land_description(0, 1, 0)});
    ranking(tb::Field::school_wars, 40, 37);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    redraw();
    EXPECT_EQ(b().window.top_ranking_tab, 0u);
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
    EXPECT_TRUE(shows("School Wars"));
    EXPECT_EQ(path(), hud::ExclusivePath::battlefield);
    // The own row far down the list: only in the own-row slot, in its colour.
    ASSERT_EQ(texts("Self").size(), 1u);
    EXPECT_EQ(texts("Self")[0]->colour, battle::kOwnRowColour);
    const battle::TopRankingLayout l = top_layout();
    EXPECT_EQ(thumbs(l), 1u);

    // The wheel over the list: a row a step, within 0 and 40 − 10.
    wheel_at(l.list, -1);
    EXPECT_EQ(b().window.top_ranking_scroll, 1u);
    wheel_at(l.list, 1);
    wheel_at(l.list, 1);
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
    for (int i = 0; i < 35; ++i) wheel_at(l.list, -1);
    EXPECT_EQ(b().window.top_ranking_scroll, 30u);
    // The last page shows the own row in its slot too.
    const auto own_rows = texts("Self");
    ASSERT_EQ(own_rows.size(), 2u);
    EXPECT_EQ(own_rows[0]->colour, battle::kOwnRowColour);
    // The wheel outside the list moves nothing.
    wheel_at(l.title, 1);
    EXPECT_EQ(b().window.top_ranking_scroll, 30u);

    // The second school's tab: its rows with their school ranks, back at the top.
    click(l.tabs[2]);
    EXPECT_EQ(b().window.top_ranking_tab, 2u);
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
    redraw();
    // 13 rows of school 1: the second row of all is the first of its school.
    EXPECT_TRUE(texts("Fighter 01").empty());  // school 0
    EXPECT_EQ(rank_beside("Fighter 02", l), "1");
    EXPECT_EQ(rank_beside("Fighter 05", l), "2");
    wheel_at(l.list, -5);
    wheel_at(l.list, -1);
    wheel_at(l.list, -1);
    wheel_at(l.list, -1);
    EXPECT_EQ(b().window.top_ranking_scroll, 3u);

    // Escape leaves: in the School Wars battle its leave goes out.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    const auto leaves = peer_got(4647, 1, PeerRole::game);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].size(), 12u);
    EXPECT_NE(path(), hud::ExclusivePath::battlefield);
}

TEST_F(BattlePopupsRoad, ZurodivRankingCountsDownAndLeavesFromOutside) {
    ASSERT_NO_FATAL_FAILURE(enter());
    to_peer({tb::phase_change(tb::Field::zurodiv, 3, 65.9f)});
    ranking(tb::Field::zurodiv, 10, 20);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    redraw();
    EXPECT_TRUE(shows("Zurodiv Wars"));
    EXPECT_TRUE(shows("< Exit in 01:05 >"));
    // As many rows as slots: no scroll bar, and the wheel keeps the top.
    const battle::TopRankingLayout l = top_layout();
    EXPECT_EQ(thumbs(l), 0u);
    wheel_at(l.list, -1);
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
    EXPECT_EQ(quads(0x20FFFFFF), 5u);  // the odd slots' bands
    // Classes 0, 1, 20, 3, 0, 1, 2, 3, 0, 1: the sample pictures four classes, class 20 has none.
    EXPECT_EQ(class_pictures(), 9u);

    // The server's School Wars leave is not asked: the player is not in School Wars.
    click(l.close);
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    const auto leaves = peer_got(4537, 1, PeerRole::game);
    ASSERT_EQ(leaves.size(), 1u);
    EXPECT_EQ(leaves[0].size(), 12u);
    EXPECT_EQ(requests(4647), 0u);

    // School Wars rows outside the School Wars battle: closing sends nothing.
    ranking(tb::Field::school_wars, 12, 3);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    click(top_layout().close);
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_EQ(requests(4647), 0u);
    EXPECT_EQ(requests(4537), 1u);
}

// The server's seconds left past what a clock can show (phase 3 by 4524 and
// by the full state 4529): the exit countdown stops at 2^32 - 1 seconds, as
// the pages' clocks do.
TEST_F(BattlePopupsRoad, TheExitCountdownSaturatesAtTheServersHugeTimes) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        const char* what;
        test::PeerBytes message;
    };
    tb::ZurodivFull full;
    full.phase = 3;
    full.seconds = std::numeric_limits<float>::infinity();
    const Case cases[] = {{"4524 with 1e20 s", tb::phase_change(tb::Field::zurodiv, 3, 1e20f)},
                          {"4529 with +inf s", tb::zurodiv_full(full)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        to_peer({c.message});
        ranking(tb::Field::zurodiv, 10, 20);
        ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
        redraw();
        EXPECT_TRUE(shows("< Exit in 71582788:15 >"));
        click(top_layout().close);
        EXPECT_EQ(b().flags.top_ranking_open, 0);
    }
}

TEST_F(BattlePopupsRoad, CaptureTheFlagResultLeavesTheBattleAndRepeats) {
    ASSERT_NO_FATAL_FAILURE(enter());
    to_peer({tb::land_description(0, 0, 1)});
    ASSERT_TRUE(redraw_until([&] { return b().flags.ctf_in_battle == 1; }));
    to_peer({tb::last_result(tb::Field::capture_flag, 1, rows(10, 3))});
    ranking(tb::Field::capture_flag, 20, 3);
    ASSERT_TRUE(redraw_until([&] { return b().ctf.ranking_open == 1; }));
    redraw();
    EXPECT_EQ(path(), hud::ExclusivePath::battlefield);
    EXPECT_TRUE(shows("Capture the Flag - Result"));
    EXPECT_TRUE(shows("Blue Team wins"));
    EXPECT_TRUE(shows("Leave Battlefield"));
    EXPECT_EQ(quads(0x40ECB04A), 1u);  // the own row's band

    // A press on the world does nothing while the popup owns the screen.
    click_at(20, 20);
    EXPECT_EQ(b().ctf.ranking_open, 1);
    click(ctf_layout().button);
    EXPECT_EQ(b().ctf.ranking_open, 0);
    ASSERT_EQ(peer_got(4688, 1, PeerRole::game).size(), 1u);
    // The peer stays silent: three more, 4 s apart, then no more.
    const auto alerts = [&] {
        return std::ranges::count_if(state().player_state.notices.history, [](const auto& n) {
            return n.text == "The battlefield has not sent you out yet - it moves everyone out when the battle ends";
        });
    };
    redraw_for(std::chrono::milliseconds(13000));
    EXPECT_EQ(requests(4688), 4u);
    redraw_for(std::chrono::milliseconds(5000));
    EXPECT_EQ(requests(4688), 4u);
    EXPECT_EQ(alerts(), 1);
}

TEST_F(BattlePopupsRoad, CaptureTheFlagResultClosesOutsideTheBattleWithoutALeave) {
    ASSERT_NO_FATAL_FAILURE(enter());
    for (const char* how : {"close box edge", "escape"}) {
        SCOPED_TRACE(how);
        ranking(tb::Field::capture_flag, 20, 3);
        ASSERT_TRUE(redraw_until([&] { return b().ctf.ranking_open == 1; }));
        redraw();
        EXPECT_TRUE(shows("Close"));
        const battle::CtfResultLayout l = ctf_layout();
        if (std::string_view(how) == "escape") key(SDL_SCANCODE_ESCAPE);
        else click_at(l.close.right + 7, l.close.top - 7);  // inside the 8-pixel margin
        redraw();
        EXPECT_EQ(b().ctf.ranking_open, 0);
    }
    redraw_for(std::chrono::milliseconds(500));
    EXPECT_EQ(requests(4688), 0u);
}

TEST_F(BattlePopupsRoad, FingerDragScrollsRowByRow) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ranking(tb::Field::school_wars, 40, 37);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    redraw();
    EXPECT_EQ(path(), hud::ExclusivePath::battlefield);
    const battle::TopRankingLayout l = top_layout();
    const float h = l.slots[0].height;
    const float x = l.slots[5].left + 300, y = l.slots[5].top + 5;
    touch_down(x, y);
    for (int step = 1; step <= 5; ++step) {
        send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), (y - 0.5f * h * step) * scale(), touch_id});
        redraw();
    }
    EXPECT_EQ(b().window.top_ranking_scroll, 2u);
    ASSERT_TRUE(b().window.press_origin.has_value());
    EXPECT_NEAR((*b().window.press_origin)[1] - (y - 2.5f * h), 0.5f * h, 1.0f);
    // A little over half a slot more makes the third row (the pointer lies on whole pixels).
    send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), (y - 3.1f * h) * scale(), touch_id});
    redraw();
    EXPECT_EQ(b().window.top_ranking_scroll, 3u);
    touch_up(x, y - 3.1f * h);
    EXPECT_FALSE(b().window.press_origin.has_value());
    EXPECT_EQ(b().flags.top_ranking_open, 1);
    // The touch wheel moves three rows a step.
    wheel_at(l.list, -1);
    EXPECT_EQ(b().window.top_ranking_scroll, 6u);
}

// The client's first slot control with no height: the finger drag counts as
// if no slot height were given (30), both while the finger rests on its press
// point and as it moves.
TEST_F(BattlePopupsRoad, AFlatFirstSlotDragsByTheBuiltInSlotHeight) {
    const std::filesystem::path gui = dir.path() / "data" / "gui";
    ASSERT_TRUE(platform::write_file_atomic(gui / "flat_slot.xml",
                                            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<INTERFACE>\n"
                                            "  <CONTROL Local=\"Common\" Id=\"CTF_RESULT_RANKSLOT_SLOT_0\">"
                                            "<WINDOW_POS X=\"1\" Y=\"26\" W=\"704\" H=\"0\"/>"
                                            "<WINDOW_ALIGN X=\"LEFT\" Y=\"TOP\"/></CONTROL>\n</INTERFACE>\n")
                    .has_value());
    const auto list_file = platform::read_file(gui / "xmllist.ini");
    ASSERT_TRUE(list_file.has_value());
    ASSERT_TRUE(platform::write_file_atomic(gui / "xmllist.ini",
                                            std::string(list_file->begin(), list_file->end()) + "NOR=flat_slot.xml\r\n")
                    .has_value());
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    ranking(tb::Field::school_wars, 40, 37);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    redraw();
    const battle::TopRankingLayout l = top_layout();
    ASSERT_EQ(l.slots[0].height, 0.0f);
    const float x = l.slots[5].left + 300, y = l.slots[5].top + 5;
    touch_down(x, y);
    redraw();
    redraw();  // held on its press point
    EXPECT_EQ(b().window.top_ranking_scroll, 0u);
    send(platform::event::Touch{platform::TouchPhase::moved, x * scale(), (y - 75) * scale(), touch_id});
    redraw();
    EXPECT_EQ(b().window.top_ranking_scroll, 2u);
    touch_up(x, y - 75);
    EXPECT_EQ(b().flags.top_ranking_open, 1);
}

// A ranking that ends while the own character lies dead waits for the
// revive; open, it owns the frame also over an open window and its TOP 10.
TEST_F(BattlePopupsRoad, ARankingEndingWhileDeadOpensAfterTheRevive) {
    ASSERT_NO_FATAL_FAILURE(enter());
    state().own_actor.dead = 1;
    ranking(tb::Field::zurodiv, 12, 5);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_pending == 1; }));
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    EXPECT_NE(path(), hud::ExclusivePath::battlefield);
    state().own_actor.dead = 0;
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    b().window.open = 1;
    popups().toggle_top10(0);
    redraw();
    EXPECT_EQ(path(), hud::ExclusivePath::battlefield);
    EXPECT_TRUE(shows("Zurodiv Wars"));
    // Escape belongs to the TOP ranking: the TOP 10 stays.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(b().flags.top_ranking_open, 0);
    EXPECT_EQ(b().window.zurodiv_top_open, 1);
    EXPECT_NE(path(), hud::ExclusivePath::battlefield);
}

TEST_F(BattlePopupsRoad, Top10PopupsOverTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1280, 720));
    // The history ranking buttons of the window's School Wars tab and of Capture the Flag's.
    b().window.open = 1;
    b().window.tab = 1;
    popups().toggle_top10(1);
    popups().toggle_top10(2);
    redraw();
    EXPECT_TRUE(shows("School Wars TOP 10"));
    // Escape closes only the popup (both flags), the window stays.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(b().schoolwars.schoolwars_top_open, 0);
    EXPECT_EQ(b().ctf.ctf_top_open, 0);
    EXPECT_EQ(b().window.open, 1);
    EXPECT_FALSE(shows("School Wars TOP 10"));

    // The Zurodiv Wars popup: its close button closes it.
    b().window.tab = 0;
    popups().toggle_top10(0);
    redraw();
    EXPECT_TRUE(shows("TOP 10 Rank"));
    const auto size = interface_size();
    const battle::ZurodivTop10Layout z =
        battle::zurodiv_top10_layout(false, config(), battle::centred_window_anchor(size[0], size[1]), size[0], size[1]);
    click(z.close);
    EXPECT_EQ(b().window.zurodiv_top_open, 0);
}

TEST_F(BattlePopupsRoad, Top10ClosesOnATapOutsideOnTheTouchLayout) {
    ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
    b().window.open = 1;
    b().window.tab = 2;
    popups().toggle_top10(2);
    redraw();
    const auto size = interface_size();
    const battle::Top10Layout l = battle::top10_popup_layout(
        battle::kTop10CaptureFlag, battle::PopupUi{config(), *stage_frame()->loan().texts, *client->fonts}, true,
        battle::centred_window_anchor(size[0], size[1]), size[0], size[1]);
    tap(l.line_box);  // inside: taken, stays open
    EXPECT_EQ(b().ctf.ctf_top_open, 1);
    tap(ui::xywh(l.popup.right + 20, l.popup.top + 20, 10, 10));
    EXPECT_EQ(b().ctf.ctf_top_open, 0);
}

// The popups as pictures with the sample client's controls and texts.
class BattlePopupPictures : public BattlePopupsRoad {
protected:
    void SetUp() override {
        BattlePopupsRoad::SetUp();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
    // The window (when open) and its popups drawn alone, as the frame draws them.
    void expect_popups(const std::string& name) {
        redraw();
        const auto size = interface_size();
        hud::FramePass pass;
        pass.width = size[0];
        pass.height = size[1];
        pass.touch_layout = state().settings.touch_layout;
        ui::UiDrawList l;
        popups().draw(pass, l);
        ASSERT_FALSE(l.empty());
        expect_picture_of(name, l);
    }
    void end_of_battle(bool touch);
};

TEST_F(BattlePopupPictures, Top10Popups) {
    ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    to_peer({tb::last_result(tb::Field::zurodiv, 1, rows(10, 4)), tb::last_result(tb::Field::school_wars, 2, rows(10, 4)),
             tb::last_result(tb::Field::capture_flag, 0, rows(10, 4))});
    ASSERT_TRUE(redraw_until([&] { return b().ctf.result_rows.rows.size() == 10 && b().schoolwars.result_rows.rows.size() == 10; }));
    b().window.open = 1;
    b().window.tab = 0;
    popups().toggle_top10(0);
    expect_popups("battle_zurodiv_top10_1024x768.png");
    b().window.tab = 1;
    popups().toggle_top10(1);
    expect_popups("battle_schoolwars_top10_1024x768.png");
    b().window.tab = 2;
    popups().toggle_top10(2);
    expect_popups("battle_ctf_top10_1024x768.png");
}

// The TOP ranking scrolled a row with the own row pinned, then the Capture the Flag result.
void BattlePopupPictures::end_of_battle(bool touch) {
    ASSERT_NO_FATAL_FAILURE(enter(touch, 1280, 720));
    ranking(tb::Field::school_wars, 40, 37);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 1; }));
    wheel_at(top_layout().list, -1);
    ASSERT_NO_FATAL_FAILURE(expect_popups(touch ? "battle_top_ranking_touch_1280x720.png" : "battle_top_ranking_1280x720.png"));
    key(SDL_SCANCODE_ESCAPE);
    ASSERT_TRUE(redraw_until([&] { return b().flags.top_ranking_open == 0; }));
    to_peer({tb::land_description(0, 0, 1), tb::last_result(tb::Field::capture_flag, 0, rows(10, 3))});
    ranking(tb::Field::capture_flag, 20, 3);
    ASSERT_TRUE(redraw_until([&] { return b().ctf.ranking_open == 1 && b().flags.ctf_in_battle == 1; }));
    expect_popups(touch ? "battle_ctf_result_touch_1280x720.png" : "battle_ctf_result_1280x720.png");
}

TEST_F(BattlePopupPictures, EndOfBattlePointer) { end_of_battle(false); }
TEST_F(BattlePopupPictures, EndOfBattleTouch) { end_of_battle(true); }

}  // namespace
}  // namespace vanto::client

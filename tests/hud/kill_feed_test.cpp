// The kill feed: the field server's 1230 messages through the session's
// decoder and the dispatcher into the game state, aged by the world update;
// and the PK announcement panel's rows drawn from the feed.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"

#include <algorithm>
#include <string>

#include "data/fsys.hpp"
#include "hud/kill_feed.hpp"
#include "stage_road.hpp"
#include "support/world_messages.hpp"

namespace vanto::hud {
namespace {

namespace wm = ::vanto::test::world;
using test_road::HudRoad;

class KillFeedRoad : public HudRoad {
protected:
    static ::vanto::test::PeerBytes kill(std::uint32_t killer, std::uint32_t victim) {
        return wm::kill_feed({.killer_id = killer,
                              .victim_id = victim,
                              .killer_class = 3,
                              .victim_class = 12,
                              .killer_school = 1,
                              .victim_school = 2,
                              .killer_name = "k" + std::to_string(killer),
                              .victim_name = "v" + std::to_string(victim)});
    }
    const KillFeed& feed() const { return st->tick.kill_feed; }
};

TEST_F(KillFeedRoad, ElevenKillsKeepTheLastTenOldestFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    std::vector<::vanto::test::PeerBytes> kills;
    for (std::uint32_t i = 1; i <= 11; ++i) kills.push_back(kill(i, 100 + i));
    deliver(kills);
    ASSERT_EQ(feed().size(), 10u);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(feed()[i].killer_id, i + 2) << i;
        EXPECT_EQ(feed()[i].killer_name, "k" + std::to_string(i + 2)) << i;
    }
    const KillFeedEntry& e = feed().back();
    EXPECT_EQ(e.victim_id, 111u);
    EXPECT_EQ(e.victim_name, "v111");
    EXPECT_EQ(e.killer_class, 3);
    EXPECT_EQ(e.victim_class, 12);
    EXPECT_EQ(e.killer_school, 1);
    EXPECT_EQ(e.victim_school, 2);
}

TEST_F(KillFeedRoad, AnEntryLivesUntilItsAgeReachesSevenSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    deliver({kill(1, 2)});
    ASSERT_EQ(feed().size(), 1u);
    step(idle(6.9f));
    ASSERT_EQ(feed().size(), 1u);
    EXPECT_FLOAT_EQ(feed()[0].age, 6.9f);
    step(idle(0.1f));
    EXPECT_TRUE(feed().empty());
}

TEST_F(KillFeedRoad, NamesAreCutToTheirFieldAndCleanedAndShortMessagesAreDropped) {
    ASSERT_NO_FATAL_FAILURE(enter_hud());
    ::vanto::test::PeerBytes m = kill(1, 2);
    // A killer name filling its whole field with Latin-1 letters, a victim name with control characters.
    for (std::size_t i = 0; i < 33; ++i) m[20 + i] = 0xE9;
    const std::string dirty = "Bo\x01" "b\x7F";
    std::fill(m.begin() + 53, m.begin() + 86, 0);
    std::copy(dirty.begin(), dirty.end(), m.begin() + 53);
    deliver({m, wm::kill_feed({.killer_id = 9, .killer_name = "short"}, 85)});
    ASSERT_EQ(feed().size(), 1u);
    EXPECT_EQ(feed()[0].victim_name, "Bob");
    EXPECT_LE(feed()[0].killer_name.size(), 33u);
    EXPECT_EQ(feed()[0].killer_name.size() % 2, 0u);  // whole two-byte characters only
    EXPECT_EQ(feed()[0].killer_name.substr(0, 2), "\xC3\xA9");
}

// ---- The panel ----

struct PanelCase {
    const char* name;
    bool touch;
    std::uint32_t w, h;
    std::size_t entries;
    float u, row_width, row_height, pitch;
    std::size_t rows;
    std::uint32_t points;
};

KillFeed entries(std::size_t n) {
    KillFeed f;
    for (std::size_t i = 1; i <= n; ++i)
        f.push_back({.killer_name = "k" + std::to_string(i), .victim_name = "v" + std::to_string(i),
                     .killer_id = static_cast<std::uint32_t>(i), .victim_id = static_cast<std::uint32_t>(100 + i)});
    return f;
}

TEST(PkPanelLayout, ScaleRowsAndCaps) {
    const PanelCase cases[] = {
        {"pointer", false, 1024, 768, 12, 1, 319, 22, 25, 10, 8},
        {"touch 1280x800", true, 1280, 800, 12, 1.6f, 510.4f, 35.2f, 40, 5, 13},
        {"touch 600x400", true, 600, 400, 2, 300.0f / 319, 300, 22 * 300.0f / 319, 25 * 300.0f / 319, 2, 8},
        {"pointer, too short for all", false, 1024, 400, 12, 1, 319, 22, 25, 2, 8},
    };
    for (const PanelCase& c : cases) {
        const KillFeed feed = entries(c.entries);
        const PkPanelLayout l = pk_panel_layout({.feed = &feed, .touch_layout = c.touch}, c.w, c.h);
        EXPECT_FLOAT_EQ(l.u, c.u) << c.name;
        EXPECT_FLOAT_EQ(l.row_width, c.row_width) << c.name;
        EXPECT_FLOAT_EQ(l.row_height, c.row_height) << c.name;
        EXPECT_FLOAT_EQ(l.pitch, c.pitch) << c.name;
        EXPECT_EQ(l.rows, c.rows) << c.name;
        EXPECT_EQ(l.points, c.points) << c.name;
    }
}

TEST(PkPanelLayout, TheFeedMovesBelowAQuestTrackerOverIt) {
    const KillFeed feed = entries(3);
    PkPanelView view{.feed = &feed};
    const PkPanelLayout plain = pk_panel_layout(view, 1024, 768);
    EXPECT_FLOAT_EQ(plain.top, 180);
    EXPECT_FLOAT_EQ(plain.x, 1024 - 8 - 319);
    view.quest_tracker = ui::UiRect{800, 1000, 150, 240, 200, 90};
    EXPECT_FLOAT_EQ(pk_panel_layout(view, 1024, 768).top, 246);
    view.quest_tracker = ui::UiRect{10, 200, 150, 240, 190, 90};  // beside the feed
    EXPECT_FLOAT_EQ(pk_panel_layout(view, 1024, 768).top, 180);
}

class PkPanelDraw : public ::testing::Test {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiDrawList list;
    std::vector<const ui::ImageCmd*> images() const {
        std::vector<const ui::ImageCmd*> out;
        for (const auto& c : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&c)) out.push_back(i);
        return out;
    }
    std::vector<const ui::TextCmd*> texts() const {
        std::vector<const ui::TextCmd*> out;
        for (const auto& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) out.push_back(t);
        return out;
    }
    const ui::TextCmd* text(std::string_view s) const {
        for (const ui::TextCmd* t : texts())
            if (t->text == s || t->text == ui::mark_untranslated(s)) return t;
        return nullptr;
    }
};

TEST_F(PkPanelDraw, TwelveEntriesOnThePointerLayoutDrawTheNewestTen) {
    const KillFeed feed = entries(12);
    draw_pk_announcements(list, fonts, {.feed = &feed}, 1024, 768);
    EXPECT_EQ(text("k1"), nullptr);
    EXPECT_EQ(text("k2"), nullptr);
    for (int i = 3; i <= 12; ++i) {
        const ui::TextCmd* k = text("k" + std::to_string(i));
        ASSERT_NE(k, nullptr) << i;
        EXPECT_LT(k->y, 180 + 25 * (i - 3) + 22) << i;
        EXPECT_GE(k->y, 180 + 25 * (i - 3)) << i;
    }
    list.clear();
    draw_pk_announcements(list, fonts, {.feed = &feed, .enabled = false}, 1024, 768);
    EXPECT_TRUE(list.empty());
}

TEST_F(PkPanelDraw, FadeHighlightsAndPlaceholders) {
    KillFeed feed = entries(1);
    feed[0].age = 6.5f;
    feed[0].killer_class = 12;
    feed[0].killer_school = 1;
    feed[0].victim_class = 40;  // out of range: no cell
    feed[0].victim_school = 7;
    draw_pk_announcements(list, fonts, {.feed = &feed, .own_id = 101}, 1024, 768);
    const auto img = images();
    ASSERT_FALSE(img.empty());
    EXPECT_EQ(img[0]->colour, 0x40000000u);  // the row's background at half its fade
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(img[e]->colour, 0x7F808080u) << e;  // the grey frame of an own death
    const ui::TextCmd* tag = text("AS");
    ASSERT_NE(tag, nullptr);
    EXPECT_EQ(tag->colour, 0x7FD5B479u);
    EXPECT_EQ(img[5]->colour, 0x7F292524u);
    EXPECT_FLOAT_EQ(img[5]->corners[0].x, 1024 - 8 - 319 + 1);
    EXPECT_EQ(text("SH"), nullptr);       // the victim's class is out of range
    EXPECT_EQ(text("TS"), nullptr);       // and so is its school
    ASSERT_NE(text("VK"), nullptr);       // the killer's school (1) and the versus cell stay
    ASSERT_NE(text("VS"), nullptr);
    ASSERT_NE(text("v1"), nullptr);
    EXPECT_EQ(text("v1")->colour, 0x7FFF7060u);
    EXPECT_EQ(text("k1")->colour, 0x7FFFFFFFu);
    // Background, four edges, then the cells: killer portrait, killer school, versus.
    EXPECT_EQ(img.size(), 1u + 4u + 3u);
}

TEST_F(PkPanelDraw, AnOwnKillIsFramedInGreenAndAFoundPortraitIsAnImage) {
    KillFeed feed = entries(1);
    data::TextureIndex textures;
    textures.by_name["sh_w.png"] = "textures/sh_w.png";
    textures.by_stem["sh_w"] = "textures/sh_w.png";
    feed[0].killer_class = 3;
    draw_pk_announcements(list, fonts, {.feed = &feed, .own_id = 1, .textures = &textures}, 1024, 768);
    const auto img = images();
    ASSERT_GE(img.size(), 6u);
    for (int e = 1; e <= 4; ++e) EXPECT_EQ(img[e]->colour, 0xFFADFF2Fu) << e;
    EXPECT_EQ(img[5]->name, "sh_w.png");
    EXPECT_EQ(img[5]->colour, 0xFFFFFFFFu);
    EXPECT_EQ(text("k1")->colour, 0xFFADFF2Fu);
    EXPECT_EQ(text("v1")->colour, 0xFFFFFFFFu);
}

TEST(KillFeedPush, TheEleventhPushDropsTheOldest) {
    KillFeed feed;
    for (std::uint32_t i = 1; i <= 11; ++i) push_kill_feed(feed, {.killer_id = i});
    ASSERT_EQ(feed.size(), kKillFeedCapacity);
    EXPECT_EQ(feed.front().killer_id, 2u);
    EXPECT_EQ(feed.back().killer_id, 11u);
}

}  // namespace
}  // namespace vanto::hud

// The talk page's menu rows by screen height, and the greeting it draws: the
// NPC's own, else for a bus NPC the ticket hint, else none.
#include "quest/npc_window_draw.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "ui/font.hpp"

namespace vanto::quest {
namespace {

TEST(NpcTalkPage, MenuRowsFollowTheScreenHeight) {
    struct Case {
        std::uint32_t height;
        std::uint64_t rows;
    };
    for (const Case c : {Case{200, 1}, Case{283, 1}, Case{300, 1}, Case{327, 1}, Case{328, 2}, Case{459, 4},
                         Case{460, 5}, Case{768, 5}, Case{2160, 5}})
        EXPECT_EQ(npc_talk_layout(1024, c.height).rows, c.rows) << c.height;
}

std::vector<std::string> npc_draw_texts(const NpcServiceWindow& w) {
    ui::FontSystem system;
    if (!ui::set_font_style(system, 3)) return {};
    ui::FontCell fonts(std::move(system));
    ui::UiDrawList list;
    draw_npc_service_window(w, NpcWindowLook{"", false}, fonts, 1024, 768, list);
    std::vector<std::string> texts;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) texts.emplace_back(t->text.view());
    return texts;
}

TEST(NpcTalkPage, TheGreetingOrTheBusHint) {
    constexpr std::string_view kHint = "Use a Bus Ticket to travel to another area.";
    struct Case {
        const char* what;
        std::string greeting;
        std::uint64_t service;
        bool hint;
    };
    const Case cases[] = {
        {"a bus NPC without a greeting", "", kServiceBusTravel, true},
        {"a bus NPC with a blank greeting", "  \n ", kServiceBusTravel, true},
        {"a bus NPC with its own greeting", "Hello there.", kServiceBusTravel, false},
        {"another NPC without a greeting", "", kServiceBuySell, false},
    };
    for (const Case& c : cases) {
        NpcServiceWindow w;
        w.window_open = 1;
        w.npc_bound = 1;
        w.npc_name = "Ardel";
        w.greeting = c.greeting;
        w.services = {{"Service", std::nullopt, true, 0, c.service}};
        const std::vector<std::string> texts = npc_draw_texts(w);
        ASSERT_FALSE(texts.empty()) << "built-in fonts missing";
        // The hint may wrap: its first line begins it.
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const std::string& t) {
            return !t.empty() && kHint.starts_with(t) && t.starts_with("Use a Bus");
        });
        EXPECT_EQ(shown, c.hint) << c.what;
        if (!c.greeting.empty() && c.greeting.find_first_not_of(" \n") != std::string::npos) {
            EXPECT_NE(std::find(texts.begin(), texts.end(), c.greeting), texts.end()) << c.what;
        }
    }
}

// The greeting's lines are kept between frames: one kept store drawn frame
// after frame draws what a fresh one draws, whatever changed in between (the
// NPC's greeting, the window's width, the page, a bus NPC losing its text).
TEST(NpcTalkPage, KeptGreetingLinesFollowWhatTheyRead) {
    ui::FontSystem system;
    ASSERT_TRUE(ui::set_font_style(system, 3)) << "built-in fonts missing";
    ui::FontCell fonts(std::move(system));
    // Each text with its place and style.
    const auto texts_of = [](const ui::UiDrawList& list) {
        std::vector<std::tuple<std::string, float, float, std::size_t>> texts;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c)) texts.emplace_back(t->text.view(), t->x, t->y, t->style);
        return texts;
    };
    struct Step {
        const char* what;
        std::string greeting;
        std::uint32_t width;
        NpcWindowPage page;
    };
    const std::string kLong = "Welcome, traveller. The roads are long and the wolves are hungry this season, "
                              "so rest a while before the next stage of the journey.\nAsk me for a ride.";
    const Step steps[] = {
        {"first frame", kLong, 1024, NpcWindowPage::Talk},
        {"same again", kLong, 1024, NpcWindowPage::Talk},
        {"narrower window", kLong, 800, NpcWindowPage::Talk},
        {"another NPC's greeting", "Mind the gate.\nIt sticks.", 800, NpcWindowPage::Talk},
        {"the travel page between", "Mind the gate.\nIt sticks.", 800, NpcWindowPage::TravelList},
        {"back on the talk page", "Mind the gate.\nIt sticks.", 800, NpcWindowPage::Talk},
        {"no greeting: the bus hint", "", 800, NpcWindowPage::Talk},
        {"wider again", kLong, 1280, NpcWindowPage::Talk},
    };
    NpcWindowTexts kept;
    for (const Step& step : steps) {
        NpcServiceWindow w;
        w.window_open = 1;
        w.npc_bound = 1;
        w.npc_name = "Ardel";
        w.page = step.page;
        w.greeting = step.greeting;
        w.services = {{"Bus / travel", std::nullopt, true, 0, kServiceBusTravel}};
        w.destinations = {{"Sample Field", "North Gate", 1, 2}, {"Sample Town", "Market", 2, 3}};
        const NpcWindowLook look{"Respawn point updated", true};
        ui::UiDrawList fresh, reused;
        draw_npc_service_window(w, look, fonts, step.width, 768, fresh);
        draw_npc_service_window(w, look, fonts, step.width, 768, reused, kept);
        EXPECT_EQ(texts_of(reused), texts_of(fresh)) << step.what;
        EXPECT_EQ(reused.size(), fresh.size()) << step.what;
    }
}

}  // namespace
}  // namespace vanto::quest

// The party finder's rules on their own: the filter and its order, the pages,
// the per-frame upkeep, both layouts and the join prompt's place.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "social/party_finder.hpp"
#include "social/social_text.hpp"

namespace vanto::social {
namespace party_finder_test {

PartyListing finder_listing(std::uint32_t party, std::uint16_t members = 2, std::uint32_t map = 22,
                            std::uint16_t school = 0, std::string leader = "L") {
    PartyListing l;
    l.party_id = party;
    l.leader_id = 1000 + party;
    l.member_count = members;
    l.map_id = map;
    l.school = school;
    l.leader_name = std::move(leader);
    return l;
}

std::vector<std::uint32_t> finder_ids(const PartyFinderState& f) {
    std::vector<std::uint32_t> out;
    for (const PartyListing& l : f.results) out.push_back(l.party_id);
    return out;
}

TEST(PartyFinderFilter, KeepsTheLatestListingOfAPartyByAreaMembersAndSchoolHighestFirst) {
    struct Case {
        const char* name;
        std::vector<PartyListing> listings;
        std::size_t area;
        bool all_schools;
        std::vector<std::uint32_t> expected;
    };
    const std::vector<Case> cases = {
        {"order by id, highest first", {finder_listing(3), finder_listing(9), finder_listing(5)}, 0, false, {9, 5, 3}},
        {"the later of one party id wins",
         {finder_listing(4, 2, 22, 0, "old"), finder_listing(7), finder_listing(4, 3, 22, 0, "new")}, 0, false, {7, 4}},
        {"a later listing with no members hides the party", {finder_listing(4), finder_listing(4, 0)}, 0, false, {}},
        {"member count 0 never shows", {finder_listing(2, 0), finder_listing(1)}, 0, false, {1}},
        {"another school only with all schools", {finder_listing(2, 2, 22, 1), finder_listing(1)}, 0, false, {1}},
        {"all schools shows it", {finder_listing(2, 2, 22, 1), finder_listing(1)}, 0, true, {2, 1}},
        {"area 1 is the marketplace, map 22 by its low half",
         {finder_listing(2, 2, 0x00050016), finder_listing(1, 2, 23)}, 1, false, {2}},
        {"area 5 is map 16", {finder_listing(2, 2, 16), finder_listing(1, 2, 22)}, 5, false, {2}},
        {"area 18 is map 222", {finder_listing(6, 2, 222)}, 18, false, {6}},
    };
    for (const Case& c : cases) {
        PartyFinderState f;
        f.listings = c.listings;
        f.selected_area = c.area;
        f.all_schools = c.all_schools;
        f.page = 3;
        f.selected_slot = 2;
        filter_party_listings(f, 0);
        EXPECT_EQ(finder_ids(f), c.expected) << c.name;
        EXPECT_EQ(f.page, 1u) << c.name;
        EXPECT_FALSE(f.selected_slot) << c.name;
    }
    PartyFinderState f;
    f.listings = {finder_listing(4, 2, 22, 0, "old"), finder_listing(4, 3, 22, 0, "new")};
    filter_party_listings(f, 0);
    ASSERT_EQ(f.results.size(), 1u);
    EXPECT_EQ(f.results[0].leader_name, "new");
}

TEST(PartyFinderPages, PagesAndTheSpanOfEachPage) {
    struct Case {
        std::size_t results, per_page;
        std::uint64_t page;
        std::size_t pages, first, count;
    };
    for (const Case& c : {Case{9, 8, 1, 2, 0, 8}, Case{9, 8, 2, 2, 8, 1}, Case{0, 8, 1, 1, 0, 0},
                          Case{8, 8, 1, 1, 0, 8}, Case{7, 6, 0, 2, 0, 6}, Case{3, 8, 5, 1, 3, 0}}) {
        PartyFinderState f;
        f.results.resize(c.results);
        f.page = c.page;
        EXPECT_EQ(finder_pages(c.results, c.per_page), c.pages) << c.results << " " << c.page;
        const auto [first, count] = finder_page_span(f, c.per_page);
        EXPECT_EQ(first, c.first) << c.results << " " << c.page;
        EXPECT_EQ(count, c.count) << c.results << " " << c.page;
    }
}

TEST(PartyFinderUpkeep, AskedPartiesTheListTimeOutAndTheErrorAge) {
    PartyFinderState f;
    f.asked_parties = {{1, 0.0f}, {2, 9.5f}};
    f.search_state = 1;
    party_finder_upkeep(f, 0.5f, false);
    ASSERT_EQ(f.asked_parties.size(), 1u);  // 10 s reached: askable again
    EXPECT_EQ(f.asked_parties[0].party_id, 1u);
    EXPECT_EQ(f.search_state, 1u);
    party_finder_upkeep(f, 5.5f, false);  // exactly 6 s: not past it
    EXPECT_EQ(f.search_state, 1u);
    party_finder_upkeep(f, 0.01f, false);
    EXPECT_EQ(f.search_state, 0u);
    ASSERT_TRUE(f.error_text);
    EXPECT_EQ(*f.error_text, kFinderListFailedText);
    // The text aged 0.01 s in the frame that set it.
    party_finder_upkeep(f, 5.98f, false);
    EXPECT_TRUE(f.error_text);
    party_finder_upkeep(f, 0.02f, false);
    EXPECT_FALSE(f.error_text);
    f.asked_parties = {{5, 0.0f}};
    party_finder_upkeep(f, 0.0f, true);  // in a party nobody stays asked
    EXPECT_TRUE(f.asked_parties.empty());
}

TEST(PartyFinderLayout, ScalesTextSizesAndColumns) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
        float s;
        std::uint32_t text;
    };
    for (const Case c : {Case{1920, 1080, false, 1.4f, 10}, Case{800, 600, false, 1.0f, 9},
                         Case{481, 900, false, 0.6f, 9}, Case{1280, 720, true, 1.5f, 11}}) {
        const PartyFinderLayout l = party_finder_layout(c.w, c.h, c.touch);
        EXPECT_FLOAT_EQ(l.s, c.s) << c.w << "x" << c.h;
        EXPECT_EQ(l.text_size, c.text) << c.w << "x" << c.h;
    }
    const PartyFinderLayout big = party_finder_layout(1920, 1080, false);
    EXPECT_FLOAT_EQ(big.window.width, 1078.0f);
    EXPECT_NEAR(big.window.height, 716.8f, 1e-3);
    EXPECT_EQ(big.window.left, std::floor((1920 - 1078.0f) / 2));
    EXPECT_EQ(big.slot_count, 8u);
    const PartyFinderLayout touch = party_finder_layout(1280, 720, true);
    EXPECT_FLOAT_EQ(touch.area_list.width, 260.0f);
    EXPECT_FLOAT_EQ(touch.results_header.left, 286.0f);
    // Slot rows fill the room above the bottom row: B = 720 - 8 - 66 - 2.
    const float b = 720 - 8 - 44 * 1.5f - 2;
    const std::size_t rows = touch.slot_count / 2;
    EXPECT_LE(touch.slots[touch.slot_count - 1].bottom, b);
    EXPECT_GT(touch.slots[touch.slot_count - 1].bottom + 92 * 1.5f + 6, b);
    EXPECT_GE(rows, 1u);
    // Join areas sit inside their slots.
    for (const PartyFinderLayout* l : {&big, &touch}) {
        const ui::UiRect j = finder_join_rect(*l, l->slots[0]);
        EXPECT_GE(j.left, l->slots[0].left);
        EXPECT_LE(j.right, l->slots[0].right);
        EXPECT_LE(j.bottom, l->slots[0].bottom);
    }
}

TEST(PartyFinderLayout, TheJoinPromptIsCentredWithItsButtons) {
    const JoinPromptLayout p = join_prompt_layout(1920, 1080, false);
    EXPECT_FLOAT_EQ(p.p, 1.4f);
    EXPECT_NEAR(p.prompt.width, 373.8f, 1e-3);
    EXPECT_NEAR(p.prompt.height, 252.0f, 1e-3);
    EXPECT_EQ(p.prompt.left, std::floor((1920 - 373.8f) / 2));
    EXPECT_EQ(p.prompt.top, std::floor((1080 - 252.0f) / 2));
    EXPECT_NEAR(p.ok.width, 89.6f, 1e-3);
    EXPECT_NEAR(p.ok.height, 25.2f, 1e-3);
    EXPECT_NEAR(p.cancel.left - p.ok.right, 12 * 1.4f, 1e-3);
    EXPECT_NEAR(p.prompt.bottom - p.ok.bottom, 10 * 1.4f, 1e-3);
    // A narrow screen keeps 8 px each side.
    EXPECT_FLOAT_EQ(join_prompt_layout(250, 600, false).prompt.width, 234.0f);
    EXPECT_FLOAT_EQ(join_prompt_layout(250, 600, false).prompt.left, 8.0f);
}

TEST(PartyFinderText, ClassMasksReadAsTheFinderShowsThem) {
    struct Case {
        std::uint32_t mask;
        std::string text;
    };
    for (const Case& c : {Case{0x0402, "Swordsman, Gunner"}, Case{0x0041, "Brawler"}, Case{0xFFFF, "All Class"},
                          Case{0x10000, ""}})
        EXPECT_EQ(format_class_mask(c.mask), c.text) << c.mask;
}

TEST(PartyFinderGate, TheWindowCoversThePointerOnlyWhereItShows) {
    PartyFinderState f;
    const PartyFinderLayout l = party_finder_layout(1024, 768, false);
    EXPECT_FALSE(party_finder_window_contains(f, l.window.left, l.window.top, 1024, 768, false));
    f.open = true;
    EXPECT_TRUE(party_finder_window_contains(f, l.window.left, l.window.top, 1024, 768, false));  // edge
    EXPECT_TRUE(party_finder_window_contains(f, l.window.right, l.window.bottom, 1024, 768, false));
    EXPECT_FALSE(party_finder_window_contains(f, l.window.right + 1, l.window.bottom, 1024, 768, false));
    EXPECT_TRUE(party_finder_window_contains(f, 1, 1, 1024, 768, true));
    f.open = false;
    f.pending_request = JoinRequestPrompt{};
    EXPECT_TRUE(party_finder_window_contains(f, 1, 1, 1024, 768, false));
}

}  // namespace party_finder_test
}  // namespace vanto::social

// The item summon's search over an item table of the test's own: how a query
// is read (two numbers, one number, words), what it matches, the order, the
// cap of the shown rows and the cache that keeps a steady query from
// searching again; and the fields' filters.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gm/gm_summon.hpp"
#include "ui/edit_state.hpp"

namespace vanto::gm {
namespace {

constexpr std::uint32_t id(std::uint16_t main, std::uint16_t sub) { return std::uint32_t{sub} << 16 | main; }

GmItemTable table() {
    GmItemTable t;
    const auto add = [&t](std::uint16_t main, std::uint16_t sub, std::string name) {
        rules::ItemData d;
        d.id = id(main, sub);
        d.name = std::move(name);
        t.insert(d.id, d);
    };
    // Out of order on purpose: the results come sorted by main id, then sub id.
    add(25, 7, "Great Red Potion");
    add(25, 3, "Red Potion");
    add(26, 3, "Red Stone");
    add(25, 4, "Sword");
    add(3, 25, "Wolf Pelt");
    add(2, 0, "Small HP Potion");
    add(7, 0, "Elixir 25a");
    add(8, 0, "ÉPÉE Rouge");
    return t;
}

std::vector<std::uint32_t> search(std::string query, const GmItemTable& t) {
    GmSummonState s;
    s.fields.stored[kGmSearchField] = std::move(query);
    refresh_gm_search(s, t);
    return s.results;
}

TEST(GmItemSearch, QueriesFindTheirItemsInOrder) {
    const GmItemTable t = table();
    struct Case {
        std::string query;
        std::vector<std::uint32_t> found;
    };
    const std::vector<Case> cases = {
        {"25 3", {id(25, 3)}},
        {"25,3", {id(25, 3)}},
        {"25-3", {id(25, 3)}},
        {"25/3", {id(25, 3)}},
        {"25_3", {id(25, 3)}},
        {"  25 3  ", {id(25, 3)}},
        {"25", {id(25, 3), id(25, 4), id(25, 7)}},
        {"25 3 7", {id(25, 3)}},
        {"70000", {}},
        {"25a", {id(7, 0)}},
        {"Red potion", {id(25, 3), id(25, 7)}},
        {"potion red", {id(25, 3), id(25, 7)}},
        {"RED", {id(25, 3), id(25, 7), id(26, 3)}},
        {"épée", {id(8, 0)}},
        {"", {}},
        {"   ", {}},
        {"dragon", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(search(c.query, t), c.found) << '"' << c.query << '"';
}

TEST(GmItemSearch, ShowsFourHundredOfManyAndSearchesOnlyWhenTheQueryChanges) {
    GmItemTable t;
    for (std::uint16_t sub = 0; sub < 1000; ++sub) {
        rules::ItemData d;
        d.id = id(40, sub);
        d.name = "Blue Potion";
        t.insert(d.id, d);
    }
    GmSummonState s;
    s.fields.stored[kGmSearchField] = "potion";
    refresh_gm_search(s, t);
    EXPECT_EQ(s.results.size(), 1000u);
    EXPECT_EQ(s.shown, 400u);
    EXPECT_EQ(s.searches, 1u);
    s.list_scroll = 120;
    s.selected = id(40, 3);
    refresh_gm_search(s, t);
    EXPECT_EQ(s.searches, 1u);
    EXPECT_EQ(s.list_scroll, 120.0f);
    // A new query starts the list at the top and keeps the pick.
    s.fields.stored[kGmSearchField] = "potion 9";
    refresh_gm_search(s, t);
    EXPECT_EQ(s.searches, 2u);
    EXPECT_EQ(s.list_scroll, 0.0f);
    EXPECT_EQ(s.selected, id(40, 3));
    EXPECT_TRUE(s.results.empty());
}

TEST(GmItemFields, EachFieldKeepsOnlyWhatItsFilterLets) {
    struct Case {
        std::size_t field;
        std::u32string typed;
        std::string stored;
    };
    const std::vector<Case> cases = {
        {kGmSearchField, U"red potion", "red potion"},
        {kGmSearchField, std::u32string(50, U'a'), std::string(40, 'a')},
        {kGmQuantityField, U"1a2b3", "123"},
        {kGmQuantityField, U"1234567", "12345"},
        {kGmPasswordField, U"pa\u0007ss\u0085w\u007f", "passw"},
        {kGmPasswordField, std::u32string(45, U'x'), std::string(40, 'x')},
    };
    for (const Case& c : cases) {
        GmSummonState s;
        ui::EditState entry;
        focus_gm_field(s, entry, c.field);
        entry.characters.assign(c.typed.begin(), c.typed.end());
        gm_search_box_input(s, entry.characters);
        EXPECT_EQ(s.fields.stored[c.field], c.stored) << c.field;
    }
}

}  // namespace
}  // namespace vanto::gm

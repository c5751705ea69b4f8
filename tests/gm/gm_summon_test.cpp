// The item summon's search over an item table of the test's own: how a query
// is read (two numbers, one number, words), what it matches, the order, the
// cap of the shown rows and the cache that keeps a steady query from
// searching again; and the fields' filters.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "game/reply_records.hpp"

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

// The summon's answers by what is picked and typed; the amounts of the
// requests it sends. A pick the table lacks sends nothing and says nothing.
TEST(GmItemSummon, SendsByThePickTheQuantityAndThePile) {
    GmItemTable t;
    for (const auto& [item, pile, name] : {std::tuple{id(25, 3), 100, "Red Potion"}, std::tuple{id(25, 4), 1, "Sword"}}) {
        rules::ItemData d;
        d.id = item;
        d.max_stack = static_cast<std::uint16_t>(pile);
        d.name = name;
        t.insert(d.id, d);
    }
    struct Case {
        std::optional<std::uint32_t> pick;
        std::string quantity, password;
        std::vector<std::uint16_t> amounts;
        std::string status, quantity_after;
    };
    const std::vector<Case> cases = {
        {std::nullopt, "5", "pw", {}, "Pick an item first.", "5"},
        {id(99, 9), "5", "pw", {}, "before", "5"},
        {id(25, 3), "5", "", {}, "Enter the item password.", "5"},
        {id(25, 3), "0", "pw", {1}, "Summoning Red Potion x1\u2026", "1"},
        {id(25, 3), "", "pw", {1}, "Summoning Red Potion x1\u2026", "1"},
        {id(25, 3), "250", "pw", {100}, "Summoning Red Potion x100\u2026", "100"},
        {id(25, 4), "3", "pw", {1, 1, 1}, "Summoning 3 x Sword\u2026", "3"},
        {id(25, 4), "50", "pw", std::vector<std::uint16_t>(20, 1), "Summoning 20 x Sword\u2026", "20"},
    };
    for (const Case& c : cases) {
        GmSummonState s;
        s.selected = c.pick;
        s.fields.stored[kGmQuantityField] = c.quantity;
        s.fields.stored[kGmPasswordField] = c.password;
        game::GmToolState status;
        status.status_text = "before";
        std::vector<std::uint16_t> amounts;
        const GmSender sender{+[](void* o, const GmBytes& m) {
                                  static_cast<std::vector<std::uint16_t>*>(o)->push_back(
                                      static_cast<std::uint16_t>(m[12] | m[13] << 8));
                              },
                              &amounts};
        EXPECT_EQ(send_gm_item_summon(s, &t, status, sender), c.amounts.size()) << c.quantity;
        EXPECT_EQ(amounts, c.amounts) << c.quantity;
        EXPECT_EQ(status.status_text, c.status) << c.quantity;
        EXPECT_EQ(s.quantity(), c.quantity_after) << c.quantity;
    }
}

}  // namespace
}  // namespace vanto::gm

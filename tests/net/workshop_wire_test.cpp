#include "net/workshop_wire.hpp"

#include <gtest/gtest.h>

#include "support/workshop_messages.hpp"

namespace vanto::net {
namespace {

namespace w = test::workshop;
using K = WorkshopResultKind;

ByteView view(const test::PeerBytes& b) { return ByteView(b.data(), b.size()); }

// Every result at, below and above its least size.
TEST(WorkshopWire, EachResultIsReadFromItsLeastSizeOn) {
    struct Case {
        test::PeerBytes (*make)(std::size_t);
        std::size_t least;
        K kind;
    };
    const Case cases[] = {
        {[](std::size_t n) { return w::rando_card_answer(5, n); }, 12, K::rando_card_answer},
        {[](std::size_t n) { return w::gear_answer(3, 4, n); }, 12, K::gear_answer},
        {[](std::size_t n) { return w::seal_card_answer(77, n); }, 12, K::seal_card_answer},
        {[](std::size_t n) { return w::rebuild_fee(1500, n); }, 16, K::rebuild_fee},
        {[](std::size_t n) { return w::gold_answer(2000, n); }, 16, K::gold_answer},
        {[](std::size_t n) { return w::rebuild_result(2, std::nullopt, n); }, 36, K::rebuild_result},
        {[](std::size_t n) { return w::costume_result(3391, 1, n); }, 12, K::costume_attach_result},
        {[](std::size_t n) { return w::costume_result(3444, 1, n); }, 12, K::costume_wash_result},
        {[](std::size_t n) { return w::costume_result(3480, 1, n); }, 12, K::costume_remove_result},
        {[](std::size_t n) { return w::enchant_result(false, false, 0, 1, n); }, 18, K::enchant_result},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(decode_workshop_result(view(c.make(c.least - 1)))) << c.least;
        for (std::size_t n : {c.least, c.least + 1}) {
            const auto e = decode_workshop_result(view(c.make(n)));
            ASSERT_TRUE(e) << n;
            EXPECT_EQ(e->kind, c.kind);
        }
    }
    const auto gear = decode_workshop_result(view(w::gear_answer(3, 4)));
    EXPECT_EQ(gear->x, 3);
    EXPECT_EQ(gear->y, 4);
    EXPECT_EQ(decode_workshop_result(view(w::rebuild_fee(-2)))->value, -2);
    EXPECT_EQ(decode_workshop_result(view(w::seal_card_answer(77)))->code, 77u);
}

TEST(WorkshopWire, TheRebuildResultCarriesItsItemOnlyFromItsFullSizeAndWithAnItemId) {
    test::item::Item sword;
    sword.id = 0x5A;
    sword.serial = 99;
    sword.options = {{{1, 300}, {3, 60}, {0, 0}, {0, 0}}};
    struct Case {
        std::size_t size;
        bool with_item;
        bool result;
        bool item;
    };
    const Case cases[] = {{35, true, false, false}, {36, true, true, false}, {115, true, true, false},
                          {116, true, true, true},  {120, true, true, true}, {116, false, true, false}};
    for (const Case& c : cases) {
        const auto e = decode_workshop_result(view(w::rebuild_result(7, c.with_item ? std::optional(sword) : std::nullopt, c.size)));
        ASSERT_EQ(e.has_value(), c.result) << c.size;
        if (!e) continue;
        EXPECT_EQ(e->code, 7u);
        ASSERT_EQ(e->item.has_value(), c.item) << c.size;
        if (e->item) {
            EXPECT_EQ(e->item->item_id, 0x5Au);
            EXPECT_EQ(e->item->serial, 99u);
            EXPECT_EQ(e->item->options[0], (ItemOption{1, 300}));
        }
    }
}

TEST(WorkshopWire, EnchantFlagsReadAsTheirOwnBytes) {
    const auto e = decode_workshop_result(view(w::enchant_result(true, true, 2, 1)));
    ASSERT_TRUE(e);
    EXPECT_TRUE(e->reset && e->destroyed && e->protected_ && e->success);
    const auto f = decode_workshop_result(view(w::enchant_result(false, false, 1, 2)));
    EXPECT_FALSE(f->reset || f->destroyed || f->protected_ || f->success);
}

TEST(WorkshopWire, TheGoalsAnswerIsTakenOnlyWhole) {
    const w::GoalsSpec good{.seq = 4, .x = 1, .y = 5, .item_id = 0x5A, .serial = 5025, .goals = {{1, 100, 400}, {3, 50, 120}}};
    const auto a = decode_workshop_goals(view(w::goals_answer(good)));
    ASSERT_TRUE(a);
    EXPECT_EQ(a->seq, 4u);
    EXPECT_EQ(a->serial, 5025u);
    ASSERT_EQ(a->count, 2u);
    EXPECT_EQ(a->goals[1].option_type, 3);
    EXPECT_EQ(a->goals[1].high, 120);
    struct Case {
        const char* what;
        w::GoalsSpec spec;
        std::size_t size;
    };
    auto with = [&](auto change) {
        w::GoalsSpec s = good;
        change(s);
        return s;
    };
    const Case bad[] = {
        {"151 bytes", good, 151},
        {"153 bytes", good, 153},
        {"a size field other than its length", with([](w::GoalsSpec& s) { s.size_field = 150; }), 152},
        {"21 announced", with([](w::GoalsSpec& s) { s.count = 21; }), 152},
        {"type 256", with([](w::GoalsSpec& s) { s.goals[0].type = 256; }), 152},
        {"type 0", with([](w::GoalsSpec& s) { s.goals[1].type = 0; }), 152},
        {"low above high", with([](w::GoalsSpec& s) { s.goals[1].low = 121; }), 152},
    };
    for (const Case& c : bad) EXPECT_FALSE(decode_workshop_goals(view(w::goals_answer(c.spec, c.size)))) << c.what;
    w::GoalsSpec twenty = good;
    twenty.goals.assign(20, {9, -5, 5});
    EXPECT_EQ(decode_workshop_goals(view(w::goals_answer(twenty)))->count, 20u);
}

TEST(WorkshopWire, TheRebuildRequestCarriesTheEmptyItemRecord) {
    const NetMessage m = build_rebuild_message(0x701, 2, {1, 3, 0, 0, 0});
    const test::PeerBytes b(m.begin(), m.end());
    ASSERT_EQ(b.size(), 116u);
    const w::RebuildRequest r = w::read_rebuild(b);
    EXPECT_EQ(r.npc_id, 0x701u);
    EXPECT_EQ(r.kind, 2u);
    EXPECT_EQ(r.locked, (std::array<std::uint32_t, 5>{1, 3, 0, 0, 0}));
    EXPECT_TRUE(r.empty_record);
}

}  // namespace
}  // namespace vanto::net

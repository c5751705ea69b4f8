// The codex window's rules over a small book: the slot states, the display
// item, the filter, the totals, the hit test and the input step (press and
// release, drags, the wheel, Escape, the dialog), and the server's answers.
#include "quest/codex_input.hpp"
#include "quest/codex_window.hpp"

#include <gtest/gtest.h>

#include "game/game_state.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "support/store_items.hpp"

namespace vanto::quest {
namespace {

constexpr std::uint32_t kCodexTestW = 1024, kCodexTestH = 768;
constexpr rules::CodexRequirement kCodexTestEmpty{};

ui::FrameInput codex_input_at(float x, float y, std::uint8_t left = ui::kButtonUp) {
    ui::FrameInput in;
    in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
    in.left = left;
    return in;
}

class CodexWindow : public ::testing::Test {
protected:
    game::GameState st;
    net::NetSession session;
    game::CodexBook book;
    rules::CodexTable table;
    rules::CodexAmounts amounts;
    rules::ItemTable items;
    game::BagList bag;
    CodexWindowState w;
    bool touch = false;

    void SetUp() override {
        rules::ItemData potion;
        potion.id = 100;
        potion.max_stack = 100;
        items.insert(100, potion);
        rules::ItemData blade;
        blade.id = 101;
        blade.is_equipment = 1;
        blade.equip_kind = 5;
        blade.max_stack = 1;
        items.insert(101, blade);
        rules::ItemData cap;
        cap.id = 102;
        cap.is_equipment = 1;
        cap.equip_kind = 0;
        items.insert(102, cap);
        // Slot 0 in the bag, slot 1 in the bag at another count, slot 2
        // registered, slot 3 empty, slot 4 an item the table lacks.
        table.records.push_back({1, 0, "First", {{{100, 1, 0}, {101, 2, 3}, {102, 1, 0}, kCodexTestEmpty, {999, 1, 0}}}, 30});
        table.records.push_back({2, 3, "Empty", {{kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty}}, 4});
        table.records.push_back({3, 3, "Third", {{{100, 1, 0}, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty}}, 6});
        for (std::uint32_t id = 4; id <= 9; ++id)
            table.records.push_back({id, 5, "More", {{{100, 1, 0}, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty, kCodexTestEmpty}}, 1});
        bag.push_back(item(100, 1, 0, 0));
        bag.push_back(item(101, 5, 3, 0));
        game::CodexRecord progress;
        progress.codex_id = 1;
        progress.flags[2] = game::kCodexSlotComplete;
        book.in_progress[1] = progress;
        w.open = true;
    }
    static net::ItemRecord item(std::uint32_t id, std::uint16_t count, std::uint8_t attack, std::uint8_t defense) {
        net::ItemRecord r = test::store::bag_record(id, count, 0, 0);
        r.attack_grade = attack;
        r.defense_grade = defense;
        return r;
    }
    CodexView view() const { return CodexView{book, table, &amounts, &items, bag, touch}; }
    ui::TwoPaneLayout layout() const { return ui::compute_two_pane_layout(kCodexTestW, kCodexTestH, touch); }
    ui::UiPoint slot_centre(std::size_t row, std::size_t slot) const {
        const ui::UiRect r = codex_row_rects(layout(), row, w.scroll).slots[slot];
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
    bool step(const ui::FrameInput& in) {
        return handle_codex_input(w, view(), CodexNotices{st, nullptr}, session, in, kCodexTestW, kCodexTestH);
    }
    // A press at one point, held moves, and a release at the last.
    void press_release(ui::UiPoint from, ui::UiPoint to) {
        step(codex_input_at(from.x, from.y, ui::kButtonPressed));
        step(codex_input_at(to.x, to.y, ui::kButtonHeld));
        step(codex_input_at(to.x, to.y, ui::kButtonReleased));
    }
    std::vector<std::string> notice_tags() const {
        std::vector<std::string> out;
        for (const auto& n : st.player_state.notices.on_screen) out.push_back(n.tag.value_or(""));
        return out;
    }
};

TEST_F(CodexWindow, SlotStatesFollowTheBookAndTheBagExactly) {
    const struct {
        std::uint64_t slot;
        std::uint8_t state;
        bool valid;
    } cases[] = {{0, 1, true}, {1, 2, true}, {2, 0, true}, {3, 2, false}, {4, 2, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(codex_entry_state(view(), table.records[0], c.slot), c.state) << c.slot;
        EXPECT_EQ(codex_slot_valid(view(), table.records[0], c.slot), c.valid) << c.slot;
    }
    // The larger grade byte counts: the same blade at grade 3 in the second byte matches too.
    bag[1] = item(101, 2, 0, 3);
    EXPECT_EQ(codex_entry_state(view(), table.records[0], 1), 1);
    // A completed record's flags win over the one in progress.
    book.completed[1] = game::CodexRecord{};
    EXPECT_EQ(codex_entry_state(view(), table.records[0], 2), 2);
}

// The frame's bag index answers as the walk over the bag does: the first
// match in bag order, by id, larger grade byte and exact count.
TEST_F(CodexWindow, TheBagIndexFindsTheFirstMatchInBagOrderAsTheWalkDoes) {
    bag = {item(7, 2, 0, 0), item(7, 3, 0, 0), item(9, 1, 4, 0), item(7, 3, 0, 2),
           item(7, 3, 0, 0), item(5, 3, 0, 0)};
    constexpr std::ptrdiff_t kNone = -1;
    const struct {
        rules::CodexRequirement slot;
        std::ptrdiff_t position;
    } cases[] = {{{7, 3, 0}, 1},  {{7, 3, 2}, 3},   {{7, 2, 0}, 0},     {{9, 1, 4}, 2},
                 {{9, 1, 3}, kNone}, {{8, 1, 0}, kNone}, {{5, 3, 0}, 5}, {kCodexTestEmpty, kNone}};
    CodexBagIndex index;
    index.build(bag);
    CodexView indexed = view();
    indexed.bag_index = &index;
    for (const auto& c : cases) {
        const auto at = [&](const net::ItemRecord* it) {
            return it ? std::ranges::find_if(bag, [&](const net::ItemRecord& r) { return &r == it; }) - bag.begin() : kNone;
        };
        EXPECT_EQ(at(codex_bag_match(indexed, c.slot)), c.position) << c.slot.item_id << " " << c.slot.grade;
        EXPECT_EQ(at(codex_bag_match(view(), c.slot)), c.position) << c.slot.item_id << " " << c.slot.grade;
    }
    // Built again over another bag, it forgets the first.
    bag = {item(5, 3, 0, 0)};
    index.build(bag);
    EXPECT_EQ(codex_bag_match(indexed, {7, 3, 0}), nullptr);
    EXPECT_EQ(codex_bag_match(indexed, {5, 3, 0}), &bag[0]);
}

TEST_F(CodexWindow, TheDisplayItemTakesTheStackAndTheGradeByWearSlot) {
    const net::ItemRecord potion = codex_slot_item(view(), table.records[0], 0);
    EXPECT_EQ(potion.count, 100);
    const net::ItemRecord blade = codex_slot_item(view(), table.records[0], 1);
    EXPECT_EQ(blade.count, 2);
    EXPECT_EQ(blade.attack_grade, 0);
    EXPECT_EQ(blade.defense_grade, 3);
    table.records[0].requirements[2].grade = 4;
    const net::ItemRecord cap = codex_slot_item(view(), table.records[0], 2);
    EXPECT_EQ(cap.attack_grade, 4);
    EXPECT_EQ(cap.count, 1);
}

TEST_F(CodexWindow, AFilterShowsOneKindAndTotalsCountCompletedEntriesByKind) {
    w.type_filter = 4;
    const auto attack = codex_entries_of_type(w, table);
    ASSERT_EQ(attack.size(), 2u);
    EXPECT_EQ(attack[0]->id, 2u);
    EXPECT_EQ(attack[1]->id, 3u);
    w.type_filter = 11;
    EXPECT_TRUE(codex_entries_of_type(w, table).empty());
    EXPECT_EQ(codex_kind_name(3), "Attack");
    EXPECT_EQ(codex_kind_name(11), "Codex");
    // A table record counts its own amount under its kind; an id the table
    // lacks counts its known amount under the kind the server gave.
    book.completion_values[3] = 0;
    book.completion_values[77] = 9;
    amounts[77] = 12;
    book.completion_values[78] = 2;  // no amount known anywhere
    const auto totals = codex_totals(view());
    EXPECT_EQ(totals[3], 6u);
    EXPECT_EQ(totals[9], 12u);
    EXPECT_EQ(totals[2], 0u);
}

TEST_F(CodexWindow, APendingRegistrationMakesTheDialogModal) {
    w.pending = CodexSlotRef{1, 0};
    const CodexDialogRects d = codex_dialog_rects(layout(), kCodexTestW, kCodexTestH);
    const auto hit_at = [&](float x, float y) { return build_codex_list(w, view(), kCodexTestW, kCodexTestH, x, y).kind; };
    EXPECT_EQ(hit_at(d.yes.left, d.yes.bottom), 6);  // edges are inside
    EXPECT_EQ(hit_at(d.no.right, d.no.top), 7);
    EXPECT_EQ(hit_at(d.dialog.left + 2, d.dialog.top + 2), 8);
    EXPECT_EQ(hit_at(2, 2), 7);
    const ui::UiPoint p = slot_centre(0, 0);
    EXPECT_EQ(hit_at(p.x, p.y), 7);  // the slot behind the dialog is not hit
    w.pending.reset();
    EXPECT_EQ(build_codex_list(w, view(), kCodexTestW, kCodexTestH, p.x, p.y), (CodexHit{5, 0, 0, 0}));
    EXPECT_EQ(hit_at(2, 2), kCodexNoHit);
    w.open = false;
    EXPECT_EQ(hit_at(p.x, p.y), kCodexNoHit);
}

TEST_F(CodexWindow, ASlotClickNeedsThePressOnTheSameSlotAndNoDrag) {
    press_release(slot_centre(0, 0), slot_centre(0, 1));
    EXPECT_FALSE(w.pending);
    const ui::UiPoint a = slot_centre(0, 0);
    press_release(a, {a.x, a.y + 6});
    ASSERT_TRUE(w.pending);
    EXPECT_EQ(*w.pending, (CodexSlotRef{1, 0}));
    EXPECT_EQ(w.selected, w.pending);
    w.pending.reset();
    press_release(a, {a.x, a.y - 7});
    EXPECT_FALSE(w.pending);
    EXPECT_FLOAT_EQ(w.scroll, 7.0f);
    EXPECT_EQ(w.drag.phase, ui::ListDragPhase::idle);
}

TEST_F(CodexWindow, TheWheelScrollsOneRowAFrameWithinTheList) {
    const ui::TwoPaneLayout l = layout();
    const float pitch = l.row_height + l.row_gap;
    const float top = 9.0f * pitch - l.row_gap - l.list.height;
    const ui::UiPoint p = slot_centre(0, 0);
    ui::FrameInput in = codex_input_at(p.x, p.y);
    in.wheel = -360;
    EXPECT_TRUE(step(in));
    EXPECT_FLOAT_EQ(w.scroll, pitch);
    for (int i = 0; i < 12; ++i) step(in);
    EXPECT_FLOAT_EQ(w.scroll, top);
    in.wheel = 120;
    for (int i = 0; i < 12; ++i) step(in);
    EXPECT_FLOAT_EQ(w.scroll, 0.0f);
    // With the dialog up the wheel does nothing and no drag starts.
    w.pending = CodexSlotRef{1, 0};
    in.wheel = -120;
    step(in);
    EXPECT_FLOAT_EQ(w.scroll, 0.0f);
    step(codex_input_at(p.x, p.y, ui::kButtonPressed));
    EXPECT_EQ(w.drag.phase, ui::ListDragPhase::idle);
}

TEST_F(CodexWindow, EscapeClosesTheDialogThenTheTypeListThenTheWindow) {
    ui::FrameInput esc = codex_input_at(2, 2);
    esc.keys[platform::kKeyEscape] = ui::kKeyPressed;
    w.pending = CodexSlotRef{1, 0};
    w.selector_open = true;
    EXPECT_TRUE(step(esc));
    EXPECT_FALSE(w.pending);
    EXPECT_TRUE(w.selector_open);
    step(esc);
    EXPECT_FALSE(w.selector_open);
    EXPECT_TRUE(w.open);
    step(esc);
    EXPECT_FALSE(w.open);
}

TEST_F(CodexWindow, ARegisteredSlotSaysDoneAndOpensNothing) {
    const ui::UiPoint p = slot_centre(0, 2);
    press_release(p, p);
    EXPECT_FALSE(w.pending);
    EXPECT_EQ(notice_tags(), std::vector<std::string>{"EMREQ_REGISTER_CODEX_FB_DONE"});
    EXPECT_TRUE(st.player_state.notices.on_screen.back().alert);
}

TEST_F(CodexWindow, AFilterResetsTheScrollAndATabDoesNot) {
    w.scroll = 40.0f;
    const ui::TwoPaneLayout l = layout();
    const ui::UiRect& s = l.type_selector;
    press_release({s.left + 4, s.top + 4}, {s.left + 4, s.top + 4});
    ASSERT_TRUE(w.selector_open);
    const float ih = 20.0f * l.scale;
    const ui::UiPoint option{s.left + 4, s.bottom + 2 + 6.5f * ih};  // option 6: kind 5
    press_release(option, option);
    EXPECT_FALSE(w.selector_open);
    EXPECT_EQ(w.type_filter, 6u);
    EXPECT_FLOAT_EQ(w.scroll, 0.0f);

    touch = true;  // the narrow touch form at 960 x 600
    w.scroll = 30.0f;
    w.type_filter = 0;
    const ui::TwoPaneLayout t = ui::compute_two_pane_layout(960, 600, true);
    ASSERT_TRUE(t.narrow);
    const ui::UiPoint tab{t.tabs[1].left + 4, t.tabs[1].top + 4};
    for (std::uint8_t b : {ui::kButtonPressed, ui::kButtonReleased})
        handle_codex_input(w, view(), CodexNotices{st, nullptr}, session, codex_input_at(tab.x, tab.y, b), 960, 600);
    EXPECT_EQ(w.tab, 1);
    EXPECT_FLOAT_EQ(w.scroll, 30.0f);
}

TEST_F(CodexWindow, YesChecksTheBagAndTheEntryBeforeAnyRequest) {
    const CodexDialogRects d = codex_dialog_rects(layout(), kCodexTestW, kCodexTestH);
    const ui::UiPoint yes{d.yes.left + 4, d.yes.top + 4};
    const struct {
        CodexSlotRef pending;
        const char* notice;
    } cases[] = {{{1, 1}, "EMREQ_REGISTER_CODEX_FB_NOITEM"}, {{3, 0}, "EMREQ_REGISTER_CODEX_FB_DONE"}};
    for (const auto& c : cases) {
        st.player_state.notices = {};
        w.pending = c.pending;
        press_release(yes, yes);
        EXPECT_FALSE(w.pending);
        EXPECT_EQ(notice_tags(), std::vector<std::string>{c.notice});
    }
    // A registration whose entry left the table goes before the frame's input.
    w.pending = CodexSlotRef{50, 0};
    const ui::UiPoint p = slot_centre(0, 0);
    press_release(p, p);
    ASSERT_TRUE(w.pending);
    EXPECT_EQ(w.pending->codex_id, 1u);
}

TEST_F(CodexWindow, ResultsProgressAndCompletionFromTheServer) {
    const struct {
        std::uint32_t result;
        const char* key;
        bool alert;
    } cases[] = {{1, "EMREQ_REGISTER_CODEX_FB_OK", false},     {2, "EMREQ_REGISTER_CODEX_FB_NOITEM", true},
                 {3, "EMREQ_REGISTER_CODEX_FB_NOBOX", true},   {4, "EMREQ_REGISTER_CODEX_FB_EMPTY", true},
                 {5, "EMREQ_REGISTER_CODEX_FB_NOTINVEN", true}, {6, "EMREQ_REGISTER_CODEX_FB_DONE", true},
                 {0, "EMREQ_REGISTER_CODEX_FB_FAIL", true},    {7, "EMREQ_REGISTER_CODEX_FB_FAIL", true}};
    for (const auto& c : cases) {
        net::Bytes m(12, 0);
        m[8] = static_cast<std::uint8_t>(c.result);
        apply_codex_result(CodexNotices{st, nullptr}, m);
        ASSERT_FALSE(st.player_state.notices.on_screen.empty());
        EXPECT_EQ(st.player_state.notices.on_screen.back().tag, c.key);
        EXPECT_EQ(st.player_state.notices.on_screen.back().alert, c.alert) << c.result;
    }
    // Progress: the codex id @8, the five flags @48; only entries in progress.
    net::Bytes progress(88, 0);
    progress[8] = 1;
    progress[48] = 1;
    progress[56] = 1;
    apply_codex_progress(book, progress);
    ASSERT_EQ(book.notices.size(), 1u);
    EXPECT_EQ(book.notices[0], (game::CodexNotice{0, 1, 0.0f}));
    EXPECT_EQ(book.in_progress.at(1).flags[0], 1u);
    progress[8] = 3;
    apply_codex_progress(book, progress);
    EXPECT_FALSE(book.in_progress.contains(3));
    EXPECT_EQ(book.notices.size(), 1u);
    // A short message changes nothing.
    apply_codex_progress(book, net::Bytes(87, 0));
    // Completion moves the entry with its marks and the highlight.
    progress[8] = 1;
    progress[52] = 1;
    apply_codex_completed(st, book, progress);
    EXPECT_FALSE(book.in_progress.contains(1));
    EXPECT_TRUE(book.completed.contains(1));
    EXPECT_EQ(book.notices.size(), 2u);
    EXPECT_EQ(book.result_marker.codex_id, 1u);
    EXPECT_EQ(book.result_marker.shown, 1u);
}

}  // namespace
}  // namespace vanto::quest

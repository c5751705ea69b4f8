// The quick item slots: their squares on both layouts, their pointer and
// touch input, the chooser the bag's Assign action opens, and what the bar
// and the chooser draw. Requests are read off the field connection.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bag_fixture.hpp"
#include "game/auto_potion.hpp"
#include "game/hostility_facts.hpp"
#include "hud/hud_panel.hpp"
#include "inven/quick_item.hpp"
#include "settings/key_bindings.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::inven::test {
namespace {

constexpr std::uint32_t kPetCard = 0x108;

struct QuickStage : Bag {
    game::Shortcuts shortcuts;
    ui::InputGate gate;
    bool bag_open = false;
    QuickSlotPress press;
    bool touch = false;
    settings::HudLayout layout;

    QuickStage() {
        rules::ItemData& card = add_item(kPetCard);
        card.name = "Wolf Card";
        card.item_type = 35;
        publish();
        state->services.offer<game::Shortcuts>(&shortcuts, "automation");
        gate.register_entry(ui::GateEntry::bag,
                            ui::GateHook{+[](const void* o) { return *static_cast<const bool*>(o); }, nullptr, &bag_open});
        state->settings.key_bindings = settings::key_action_names();
    }
    QuickSlotFrame frame(std::uint32_t w = 1024, std::uint32_t h = 768) {
        return QuickSlotFrame{.session = session, .w = w, .h = h, .touch = touch, .layout = &layout, .gate = &gate};
    }
    ui::UiRect slot(std::size_t k, std::uint32_t w = 1024, std::uint32_t h = 768) {
        return quick_slot_rect(&layout, w, h, touch, k);
    }
    static ui::FrameInput at(const ui::UiRect& r, std::uint8_t left, float dt = 0.02f) {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
        in.left = left;
        in.frame_time = dt;
        return in;
    }
    bool step(const ui::FrameInput& in) { return update_quick_slots(*state, press, frame(), in); }
    bool click(const ui::UiRect& r) {
        step(at(r, ui::kButtonPressed));
        return step(at(r, ui::kButtonReleased));
    }
    bool choose(const ui::FrameInput& in) { return update_shortcut_chooser(*state, frame(), in); }
    void open_choice(std::uint16_t x, std::uint16_t y) {
        window.quick_slot_choose = QuickSlotChoose{1, std::uint32_t{x} | std::uint32_t{y} << 16, at_item(x, y)};
    }
    std::uint32_t at_item(std::uint16_t x, std::uint16_t y) { return at(x, y) ? at(x, y)->item_id : net::kNoItem; }
    using Bag::at;
    void hold(std::uint32_t item_id) { state->inventory.equip_slots[kHoldEntry].item_id = item_id; }
    // The shortcut wait advanced as the in-game step does, with no keys.
    void tick(float dt) {
        ui::FrameInput idle;
        idle.frame_time = dt;
        game::run_shortcut_keys(*state, session, shortcuts, idle, dt);
    }
};

// The pointer row at the top-left and the touch squares of the wide panel,
// each placed as its own HUD element.
TEST(QuickSlotRect, PointerRowAndTouchSquares) {
    struct Case {
        std::uint32_t w, h;
        float x0, side;
    };
    for (const Case& c : {Case{1024, 768, 205, 31}, Case{1280, 720, 205, 34}, Case{300, 400, 97, 31},
                          Case{4000, 2000, 205, 34}, Case{100, 100, 0, 31}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
        const float pitch = c.side + 2;
        for (std::size_t k = 0; k < game::kQuickSlots; ++k) {
            const ui::UiRect r = quick_slot_rect(nullptr, c.w, c.h, false, k);
            EXPECT_FLOAT_EQ(r.left, c.x0 + pitch * static_cast<float>(k));
            EXPECT_FLOAT_EQ(r.right, c.x0 + pitch * static_cast<float>(k) + c.side);
            EXPECT_FLOAT_EQ(r.top, 4);
            EXPECT_FLOAT_EQ(r.height, c.side);
        }
    }
    // Touch: slot k of the wide panel, the panel's slot size square.
    const ui::WidePanelLayout m = ui::compute_wide_panel_scale(1280, 720);
    settings::HudLayout layout;
    for (std::size_t k = 0; k < game::kQuickSlots; ++k) {
        const ui::UiRect r = quick_slot_rect(&layout, 1280, 720, true, k);
        EXPECT_FLOAT_EQ(r.left, m.first_slot.x - m.slot_size / 2 + m.pitch * static_cast<float>(k));
        EXPECT_FLOAT_EQ(r.top, m.first_slot.y - m.slot_size / 2);
        EXPECT_FLOAT_EQ(r.width, m.slot_size);
    }
    // Moving HUD element 16 moves slot 1 only.
    std::array<ui::UiRect, game::kQuickSlots> before;
    for (std::size_t k = 0; k < before.size(); ++k) before[k] = quick_slot_rect(&layout, 1280, 720, true, k);
    layout.elements[16] = settings::ElementPlacement{1, 0.5f, 0.5f, 1.5f};
    for (std::size_t k = 0; k < before.size(); ++k) {
        const ui::UiRect r = quick_slot_rect(&layout, 1280, 720, true, k);
        if (k != 1) {
            EXPECT_FLOAT_EQ(r.left, before[k].left) << k;
            continue;
        }
        EXPECT_FLOAT_EQ((r.left + r.right) / 2, 640.0f);
        EXPECT_FLOAT_EQ((r.top + r.bottom) / 2, 360.0f);
        EXPECT_FLOAT_EQ(r.width, 1.5f * m.slot_size);
    }
}

// One row from 454 px on the pointer layout, two rows of three below; the
// touch layout scales by the short side.
TEST(ShortcutChooserLayout, RowsPanelAndButton) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
        float scale;
        bool one_row;
    };
    for (const Case& c : {Case{454, 600, false, 1, true}, Case{453, 600, false, 1, false}, Case{1024, 768, false, 1, true},
                          Case{1280, 720, true, 720.0f / 420.0f, true}, Case{400, 900, true, 1, false}}) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << (c.touch ? " touch" : ""));
        const ShortcutChooserLayout l = shortcut_chooser_layout(c.w, c.h, c.touch);
        const float s = c.scale, q = 58 * s;
        EXPECT_FLOAT_EQ(l.scale, s);
        const float rows = c.one_row ? 1 : 2;
        EXPECT_FLOAT_EQ(l.panel.height, rows * (q + 30 * s) + 92 * s + q);
        EXPECT_FLOAT_EQ(l.panel.left, std::floor((static_cast<float>(c.w) - l.panel.width) / 2));
        EXPECT_FLOAT_EQ(l.slots[0].top, l.panel.top + 92 * s);
        EXPECT_FLOAT_EQ(l.slots[0].width, q);
        EXPECT_FLOAT_EQ(l.slots[1].left - l.slots[0].left, q + 10 * s);
        if (c.one_row) {
            EXPECT_FLOAT_EQ(l.slots[5].top, l.slots[0].top);
        } else {
            EXPECT_FLOAT_EQ(l.slots[3].left, l.slots[0].left);
            EXPECT_FLOAT_EQ(l.slots[3].top, l.slots[0].top + q + 30 * s);
        }
        // The row block is centred in the panel.
        const float last_right = c.one_row ? l.slots[5].right : l.slots[2].right;
        EXPECT_NEAR(l.slots[0].left - l.panel.left, l.panel.right - last_right, 0.01f);
        EXPECT_FLOAT_EQ(l.button.width, 140 * s);
        EXPECT_FLOAT_EQ(l.button.height, 34 * s);
        EXPECT_FLOAT_EQ(l.button.top, l.panel.bottom - 50 * s);
        EXPECT_NEAR(l.button.left - l.panel.left, l.panel.right - l.button.right, 0.01f);
    }
}

TEST(QuickSlotCount, StacksOfZeroCountOne) {
    Bag bag;
    bag.put_in_bag(kPotion, 0, 0, 0);
    bag.put_in_bag(kPotion, 1, 0, 5);
    bag.put_in_bag(kPotion, 2, 0, 0);
    bag.put_in_bag(kHerb, 3, 0, 7);
    EXPECT_EQ(quick_slot_count(*bag.state, kPotion), 7u);
    EXPECT_EQ(quick_slot_count(*bag.state, kSword), 0u);
}

// A click uses the slot's first bag item; a right click clears the slot; a
// click while the hold slot holds an item puts that item on the slot at once.
TEST(QuickSlotInput, ClickUsesRightClickClearsHeldItemAssigns) {
    QuickStage q;
    q.go_online();
    q.put_in_bag(kPotion, 4, 2, 3);
    q.state->quick_item_slots[0] = {1, kPotion};
    EXPECT_TRUE(q.click(q.slot(0)));
    auto sent = q.sent();
    ASSERT_EQ(Bag::types(sent), (std::vector<std::uint32_t>{game::kPotionUseType}));
    EXPECT_EQ(net::get_u16(sent[0], 8), 4u);
    EXPECT_EQ(net::get_u16(sent[0], 10), 2u);
    // Right button released over slot 0: 3328 of 10 bytes, and the wait.
    ui::FrameInput right = QuickStage::at(q.slot(0), ui::kButtonUp);
    right.right = ui::kButtonReleased;
    EXPECT_TRUE(q.step(right));
    sent = q.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bag::type_of(sent[0]), game::kQuickSlotClearType);
    EXPECT_EQ(sent[0].size(), game::kQuickSlotClearSize);
    EXPECT_EQ(net::get_u16(sent[0], 8), 0u);
    EXPECT_EQ(q.shortcuts.pending.state, 0u);
    // While it waits clicks are taken and start nothing.
    EXPECT_TRUE(q.click(q.slot(3)));
    EXPECT_TRUE(q.sent().empty());
    game::set_quick_slot(*q.state, q.shortcuts, 0, 0, net::kNoItem);
    ASSERT_EQ(q.shortcuts.pending.state, game::kShortcutNone);
    // The hold slot holds the pet card: a click on slot 5 assigns it (3327 at once).
    q.hold(kPetCard);
    EXPECT_TRUE(q.click(q.slot(5)));
    sent = q.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bag::type_of(sent[0]), game::kQuickSlotSetType);
    EXPECT_EQ(sent[0].size(), game::kQuickSlotSetSize);
    EXPECT_EQ(net::get_u16(sent[0], 8), 5u);
    EXPECT_EQ(net::get_u16(sent[0], 10), 1u);
    EXPECT_EQ(q.shortcuts.pending.state, 1u);
    EXPECT_EQ(q.shortcuts.pending.item_id, kPetCard);
    // A right click on an empty slot sends nothing; the pointer elsewhere is not taken.
    game::set_quick_slot(*q.state, q.shortcuts, 5, 1, kPetCard);
    right = QuickStage::at(q.slot(2), ui::kButtonUp);
    right.right = ui::kButtonReleased;
    EXPECT_TRUE(q.step(right));
    EXPECT_FALSE(q.step(QuickStage::at(ui::xywh(500, 500, 2, 2), ui::kButtonReleased)));
    EXPECT_TRUE(q.sent().empty());
}

// With a touch pointer, a press of 0.55 s clears an assigned slot, one of
// 0.54 s uses it; a chosen or held item keeps the long press a use.
TEST(QuickSlotInput, LongTouchClearsShortTouchUses) {
    struct Case {
        float half;  // two held frames of this many seconds
        bool touch;
        bool held;
        std::uint32_t sends;
    };
    for (const Case& c : {Case{0.275f, true, false, game::kQuickSlotClearType},
                          Case{0.27f, true, false, game::kPotionUseType},
                          Case{0.275f, false, false, game::kPotionUseType},
                          Case{0.275f, true, true, game::kQuickSlotSetType}}) {
        SCOPED_TRACE(testing::Message() << c.half << (c.touch ? " touch" : " mouse") << (c.held ? " held" : ""));
        QuickStage q;
        q.go_online();
        q.put_in_bag(kPotion, 1, 1, 2);
        q.state->quick_item_slots[2] = {1, kPotion};
        if (c.held) q.hold(kPetCard);
        const ui::UiRect r = q.slot(2);
        const auto frame = [&](std::uint8_t left, float dt) {
            ui::FrameInput in = QuickStage::at(r, left, dt);
            in.touches[0].active = c.touch;
            return q.step(in);
        };
        EXPECT_TRUE(frame(ui::kButtonPressed, 0.02f));
        EXPECT_TRUE(frame(ui::kButtonHeld, c.half));
        EXPECT_TRUE(frame(ui::kButtonHeld, c.half));
        EXPECT_TRUE(frame(ui::kButtonReleased, 0.02f));
        const auto sent = q.sent();
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(Bag::type_of(sent[0]), c.sends);
        EXPECT_EQ(q.press.active, 0u);
    }
}

// The bar is neither drawn nor clickable on the touch layout while the bag is open.
TEST(QuickSlotInput, TouchBarHidesWhileTheBagIsOpen) {
    QuickStage q;
    q.touch = true;
    q.go_online();
    q.put_in_bag(kPotion, 0, 0, 2);
    q.state->quick_item_slots[0] = {1, kPotion};
    q.bag_open = true;
    EXPECT_FALSE(quick_slots_shown(*q.state, q.frame()));
    EXPECT_FALSE(q.click(q.slot(0)));
    EXPECT_TRUE(q.sent().empty());
    ui::FontCell fonts(builtin_fonts());
    ui::UiDrawList list;
    draw_quick_slot_bar(list, *q.state, fonts, q.frame());
    EXPECT_TRUE(list.empty());
    q.bag_open = false;
    EXPECT_TRUE(q.click(q.slot(0)));
    EXPECT_EQ(q.sent().size(), 1u);
    draw_quick_slot_bar(list, *q.state, fonts, q.frame());
    EXPECT_FALSE(list.empty());
    // The pointer layout keeps the bar with the bag open.
    q.touch = false;
    q.bag_open = true;
    EXPECT_TRUE(quick_slots_shown(*q.state, q.frame()));
}

// The own character held by an exclusive activity: the busy flag only stops
// using a slot; a running activity or an open activity session also stops
// assigning and hides the bar. Each path is the program's: a click on the
// bar, the Q key through the in-game step, the hold slot's click.
struct QuickStanding final : game::OwnStandingFacts {
    game::OwnStanding own;
    game::OwnStanding own_standing(const game::GameState&) const override { return own; }
};

TEST(QuickSlotInput, AnOccupiedCharacterNeitherUsesNorAssigns) {
    struct Case {
        const char* name;
        void (*set)(game::OwnStanding&);
        bool hidden;  // the bar hides and takes no assignment
    };
    const Case cases[] = {
        {"busy flag", [](game::OwnStanding& o) { o.busy = 1; }, false},
        {"running activity", [](game::OwnStanding& o) { o.activity_counter = 1; }, true},
        {"first session", [](game::OwnStanding& o) { o.activity_a = 0u; }, true},
        {"second session", [](game::OwnStanding& o) { o.activity_b = 7u; }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuickStage q;
        QuickStanding standing;
        q.state->services.offer<game::OwnStandingFacts>(&standing, "standing");
        q.go_online();
        q.put_in_bag(kPotion, 4, 2, 3);
        q.put_in_bag(kPetCard, 1, 0);
        q.state->quick_item_slots[0] = {1, kPotion};
        c.set(standing.own);
        EXPECT_EQ(quick_slots_shown(*q.state, q.frame()), !c.hidden);
        q.click(q.slot(0));
        ui::FrameInput key;
        key.frame_time = 0.02f;
        key.keys[game::kShortcutKeys[0]] = ui::kButtonPressed;  // Q
        game::run_shortcut_keys(*q.state, q.session, q.shortcuts, key, 0.02f);
        EXPECT_TRUE(q.sent().empty());
        EXPECT_EQ(q.state->player_state.notices.history.size(), 0u);
        // The held card on slot 3: only the busy flag lets the assignment go.
        q.hold(kPetCard);
        q.click(q.slot(3));
        const auto sent = q.sent();
        if (c.hidden) {
            EXPECT_TRUE(sent.empty());
            EXPECT_EQ(q.shortcuts.pending.state, game::kShortcutNone);
        } else {
            EXPECT_EQ(Bag::types(sent), (std::vector<std::uint32_t>{game::kQuickSlotSetType}));
        }
        // Idle again, the same click uses the slot.
        q.hold(net::kNoItem);
        game::set_quick_slot(*q.state, q.shortcuts, 3, 1, kPetCard);
        standing.own = {};
        EXPECT_TRUE(q.click(q.slot(0)));
        EXPECT_EQ(Bag::types(q.sent()), (std::vector<std::uint32_t>{game::kPotionUseType}));
    }
}

// In the chooser Escape or the right button closes it; a release on box 4
// with the chosen item still at its cell assigns slot 4; a chosen item that
// has left its cell ends the choice silently; a release outside closes it.
TEST(ShortcutChooser, ClosesAssignsOrEndsSilently) {
    QuickStage q;
    q.go_online();
    q.put_in_bag(kPetCard, 2, 3);
    const ShortcutChooserLayout l = shortcut_chooser_layout(1024, 768, false);
    // Not open: nothing is taken.
    EXPECT_FALSE(q.choose(QuickStage::at(l.slots[4], ui::kButtonReleased)));
    struct Case {
        const char* what;
        ui::FrameInput in;
        bool still_open;
    };
    ui::FrameInput escape;
    escape.keys[platform::kKeyEscape] = ui::kKeyPressed;
    ui::FrameInput right = QuickStage::at(l.slots[0], ui::kButtonUp);
    right.right = ui::kButtonReleased;
    for (const Case& c : {Case{"escape", escape, false}, Case{"right", right, false},
                          Case{"press only", QuickStage::at(l.slots[1], ui::kButtonPressed), true},
                          Case{"inside, no box", QuickStage::at(ui::xywh(l.panel.left + 4, l.panel.bottom - 6, 2, 2), ui::kButtonReleased), true},
                          Case{"outside", QuickStage::at(ui::xywh(2, 2, 2, 2), ui::kButtonReleased), false},
                          Case{"cancel", QuickStage::at(l.button, ui::kButtonReleased), false}}) {
        SCOPED_TRACE(c.what);
        q.open_choice(2, 3);
        EXPECT_TRUE(q.choose(c.in));
        EXPECT_EQ(q.window.quick_slot_choose.flag != 0, c.still_open);
        EXPECT_TRUE(q.sent().empty());
    }
    // Box 4: the pet card goes to the hold slot first (3195 with its cell).
    q.open_choice(2, 3);
    EXPECT_TRUE(q.choose(QuickStage::at(l.slots[4], ui::kButtonReleased)));
    EXPECT_EQ(q.window.quick_slot_choose.flag, 0u);
    auto sent = q.sent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(Bag::type_of(sent[0]), game::kHoldBagItemType);
    EXPECT_EQ(sent[0].size(), game::kHoldBagItemSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), 2u | 3u << 16);
    EXPECT_EQ(q.shortcuts.pending.slot, 4u);
    q.shortcuts.pending = {};
    // The card left its cell: the choice ends, nothing is sent or said.
    q.open_choice(2, 3);
    q.state->inventory.bag.clear();
    q.put_in_bag(kPetCard, 0, 0);
    EXPECT_TRUE(q.choose(QuickStage::at(l.slots[4], ui::kButtonReleased)));
    EXPECT_EQ(q.window.quick_slot_choose.flag, 0u);
    EXPECT_TRUE(q.sent().empty());
    EXPECT_TRUE(q.state->player_state.notices.history.empty());
}

// A HUD slot click while the choice is open is the choice: the chosen item
// goes on that slot instead of the slot being used.
TEST(ShortcutChooser, ASlotClickEndsTheChoice) {
    QuickStage q;
    q.put_in_bag(kPetCard, 1, 0);
    q.put_in_bag(kPotion, 2, 0, 4);
    q.state->quick_item_slots[3] = {1, kPotion};
    q.open_choice(1, 0);
    EXPECT_TRUE(q.click(q.slot(3)));
    EXPECT_EQ(q.window.quick_slot_choose.flag, 0u);
    EXPECT_EQ(q.state->quick_item_slots[3], (game::QuickSlot{1, kPetCard}));
    EXPECT_EQ(q.at(2, 0)->count, 4u);
}

// Offline, assigning and clearing change the slot at once and send nothing.
TEST(QuickSlotAssign, OfflineChangesAtOnce) {
    QuickStage q;
    q.put_in_bag(kPetCard, 1, 0);
    q.state->quick_item_slots[2] = {1, kPotion};
    ui::FrameInput right = QuickStage::at(q.slot(2), ui::kButtonUp);
    right.right = ui::kButtonReleased;
    EXPECT_TRUE(q.step(right));
    EXPECT_EQ(q.state->quick_item_slots[2].set, 0u);
    game::assign_quick_slot(*q.state, q.session, q.shortcuts, 2, game::BagCell{1, 0});
    EXPECT_EQ(q.state->quick_item_slots[2], (game::QuickSlot{1, kPetCard}));
    q.hold(kPotion);
    EXPECT_TRUE(q.click(q.slot(1)));
    EXPECT_EQ(q.state->quick_item_slots[1], (game::QuickSlot{1, kPotion}));
    EXPECT_EQ(q.shortcuts.pending.state, game::kShortcutNone);
    EXPECT_FALSE(q.session.field_connected);
}

// The refusals of an assignment, and the wait's road: 3195, then 3327 once
// the hold slot holds the item; an answer for another item does not end the
// wait, none within 5.0 s gives up with a notice.
TEST(QuickSlotAssign, RefusalsAndTheWait) {
    QuickStage q;
    q.go_online();
    q.put_in_bag(kPetCard, 1, 0);
    q.put_in_bag(kSword, 2, 0);
    struct Refusal {
        std::uint16_t x;
        std::uint32_t held;
        std::string_view text;
    };
    for (const Refusal& r : {Refusal{1, kPotion, game::kHeldItemFirstText}, Refusal{2, net::kNoItem, game::kShortcutKindText}}) {
        SCOPED_TRACE(r.text);
        q.hold(r.held);
        game::assign_quick_slot(*q.state, q.session, q.shortcuts, 0, game::BagCell{r.x, 0});
        EXPECT_EQ(q.last_notice(), r.text);
        EXPECT_TRUE(q.state->player_state.notices.history.back().alert);
        EXPECT_TRUE(q.sent().empty());
        EXPECT_EQ(q.shortcuts.pending.state, game::kShortcutNone);
    }
    q.hold(net::kNoItem);
    game::assign_quick_slot(*q.state, q.session, q.shortcuts, 2, game::BagCell{1, 0});
    auto sent = q.sent();
    ASSERT_EQ(Bag::types(sent), (std::vector<std::uint32_t>{game::kHoldBagItemType}));
    EXPECT_EQ(sent[0].size(), 12u);
    q.tick(1.0f);
    EXPECT_TRUE(q.sent().empty());
    q.hold(kPetCard);
    q.tick(0.02f);
    sent = q.sent();
    ASSERT_EQ(Bag::types(sent), (std::vector<std::uint32_t>{game::kQuickSlotSetType}));
    EXPECT_EQ(sent[0].size(), 12u);
    EXPECT_EQ(net::get_u16(sent[0], 8), 2u);
    EXPECT_EQ(net::get_u16(sent[0], 10), 1u);
    game::set_quick_slot(*q.state, q.shortcuts, 2, 1, kPotion);
    EXPECT_EQ(q.shortcuts.pending.state, 1u);
    for (int i = 0; i < 49; ++i) q.tick(0.1f);
    EXPECT_NE(q.last_notice(), game::kShortcutFailedText);
    q.tick(0.11f);
    EXPECT_EQ(q.shortcuts.pending.state, game::kShortcutNone);
    EXPECT_EQ(q.last_notice(), game::kShortcutFailedText);
}

// The bar: an item out of stock draws its icon dimmed with the count "0";
// a slot a request waits on is lit; the key labels follow the bindings.
TEST(QuickSlotDraw, OutOfStockDimmedAndWaitingSlotLit) {
    QuickStage q;
    for (std::uint32_t id : {kPotion, kPetCard}) {
        rules::ItemData d = *q.logic.items.find(id);
        d.icon_sheet = "item_icons.dds";
        q.logic.items.insert(id, d);
    }
    q.publish();
    q.put_in_bag(kPetCard, 0, 0);
    q.state->quick_item_slots[0] = {1, kPotion};
    q.state->quick_item_slots[1] = {1, kPetCard};
    q.shortcuts.pending = {.state = 1, .item_id = kPetCard, .slot = 1, .awaiting = 0, .timer = 0};
    ui::FontCell fonts(builtin_fonts());
    ui::UiDrawList list;
    draw_quick_slot_bar(list, *q.state, fonts, q.frame());
    std::vector<std::uint32_t> icon_colours;
    std::vector<std::string> texts;
    std::vector<std::uint32_t> edges;
    for (const ui::UiDrawCmd& c : list) {
        if (const auto* img = std::get_if<ui::ImageCmd>(&c); img && img->name == "item_icons.dds")
            icon_colours.push_back(img->colour);
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) texts.push_back(t->text.str());
    }
    EXPECT_EQ(icon_colours, (std::vector<std::uint32_t>{0x77999999u, 0xFFFFFFFFu}));
    // Counts then labels per slot: "0" Q, "1" W, then the empty slots' labels.
    EXPECT_EQ(texts, (std::vector<std::string>{"0", "Q", "1", "W", "E", "A", "S", "D"}));
    // The edge of slot 1 is the lit colour, slot 0's the plain one.
    const auto edge_of = [&](std::size_t k) {
        const ui::UiRect r = q.slot(k);
        for (const ui::UiDrawCmd& c : list)
            if (const auto* img = std::get_if<ui::ImageCmd>(&c);
                img && img->name.empty() && img->corners[0].x == r.left && img->corners[0].y == r.top &&
                img->corners[2].y == r.top + 1)
                return img->colour;
        return 0u;
    };
    EXPECT_EQ(edge_of(0), 0xB3D3CABAu);
    EXPECT_EQ(edge_of(1), 0xFFD5B479u);
}

}  // namespace
}  // namespace vanto::inven::test

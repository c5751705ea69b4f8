// The bag window's dialogs and checks with the items feature attached: the
// split-stack dialog (opened from the Split action, typed into and pressed
// through the window's input, drawn by the window, sent on the field
// connection and ended by the loopback peer's answers), the sort's fit check
// behind the Sort button and the detail panel's tooltip with its information block.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "bag_fixture.hpp"
#include "game/auto_potion.hpp"
#include "inven_fixture.hpp"
#include "hud/pending_text.hpp"
#include "net/item_wire.hpp"
#include "net/protocol.hpp"
#include "net/wire.hpp"
#include "platform/key_codes.hpp"
#include "platform/socket.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace bag_dialogs_test {

using test::InvenStage;
namespace im = vanto::test::item;

constexpr std::uint32_t kPotion = 0x61, kBig = 0x62;
constexpr std::uint64_t kSerial = 0xABCDEF01;

class SplitStage : public InvenStage {
protected:
    std::uint32_t w = 1280, h = 720;
    ui::FontCell fonts{test::builtin_fonts()};
    data::GameTextTable texts;
    TooltipUi tip{&texts, &texts, nullptr, &fonts};

    void SetUp() override {
        InvenStage::SetUp();
        rules::ItemData& potion = add_item(kPotion);
        potion.name = "Blue Potion";
        potion.item_type = 2;
        potion.max_stack = 10;
        potion.stackable = 1;
        rules::ItemData& big = add_item(kBig);
        big.name = "Crate";
        big.bag_width = big.bag_height = 2;
        publish();
        texts.entries["ITEM_TURN_INFO"] = {"Stack"};
        texts.entries["ITEM_ADVANCED_INFO_CONDITION"] = {"Level"};
        state->offline = false;
        window().ui.inventory_open = true;
        go_online();
    }
    InventoryWindow& window() { return *inventory_window(*state); }
    InventoryUiState& ui() { return window().ui; }

    ui::FrameInput input(ui::UiPoint p, std::uint8_t left) const {
        ui::FrameInput in;
        in.cursor = {static_cast<std::int32_t>(std::lround(p.x)), static_cast<std::int32_t>(std::lround(p.y))};
        in.left = left;
        return in;
    }
    bool frame(const ui::FrameInput& in) { return update_inventory_window(window(), *state, s, in, w, h); }
    void click(ui::UiPoint p) {
        frame(input(p, ui::kButtonPressed));
        frame(input(p, ui::kButtonReleased));
    }
    void key(std::uint8_t code, std::uint8_t bits = ui::kKeyPressed) {
        ui::FrameInput in = input({0, 0}, ui::kButtonUp);
        in.keys[code] = bits;
        frame(in);
    }
    void type(std::string_view digits) {
        static constexpr std::uint8_t kRow[10] = {0x0B, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08, 0x09, 0x0A};
        for (const char c : digits) key(kRow[c - '0']);
    }
    InventoryLayout layout() const { return compute_inventory_layout(w, h, state->settings.touch_layout); }
    ui::UiPoint cell(std::uint16_t col, std::uint16_t row) const {
        const InventoryLayout l = layout();
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (col + 0.5f) * c,
                l.inventory_rect.top + 82.0f * l.scale + (row + 0.5f) * c};
    }
    ui::UiPoint action(std::size_t k, std::size_t n) const {
        const ui::UiRect& d = layout().detail_rect;
        const float p = (d.width - 16.0f) / static_cast<float>(n);
        return {d.left + 8.0f + static_cast<float>(k) * p + p / 2.0f, d.bottom - 30.0f};
    }
    // The dialog's geometry on a wide screen.
    struct Geometry {
        float L, T, W, H, X0, T1, S;
    };
    Geometry geometry() const {
        const bool wide = w >= 680;
        const float W = wide ? 660.0f : std::min(static_cast<float>(w) - 24.0f, 440.0f);
        const float H = std::min(wide ? 336.0f : 594.0f, static_cast<float>(h) - 16.0f);
        const float L = (static_cast<float>(w) - W) / 2.0f, T = (static_cast<float>(h) - H) / 2.0f;
        const float R = wide ? L + 318.0f : L + W - 16.0f;
        return {L, T, W, H, L + 16.0f, T + 58.0f, R - L - 16.0f};
    }
    ui::UiPoint split_button() const {
        const Geometry g = geometry();
        const float b = (g.S - 8.0f) / 2.0f;
        const float top = w >= 680 ? g.T + g.H - 60.0f : g.T1 + 189.0f + 220.0f;
        return {g.X0 + b + 8.0f + b / 2.0f, top + 22.0f};
    }
    ui::UiPoint preset(int k) const {
        const Geometry g = geometry();
        const float p = (g.S - 12.0f) / 3.0f;
        return {g.X0 + static_cast<float>(k) * (p + 6.0f) + p / 2.0f, g.T1 + 143.0f};
    }
    // The potion stack at (0, 0), selected, and Split pressed on its action row.
    void open_on_stack(std::uint16_t count) {
        put_in_bag(kPotion, 0, 0, count).serial = kSerial;
        click(cell(0, 0));
        click(action(0, 6));
    }
    ui::UiPoint sort_button() const {
        const ui::UiRect& i = layout().inventory_rect;
        return {i.left + 60.0f, i.bottom - 30.0f};
    }
    static const ui::TextCmd* containing(const ui::UiDrawList& list, std::string_view t) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text.find(t) != std::string::npos) return x;
        return nullptr;
    }
    ui::UiDrawList drawn() {
        ui::UiDrawList list;
        draw_inventory_window(window(), *state, tip, w, h, list);
        return list;
    }
    // The text drawn inside the quantity box.
    const ui::TextCmd* quantity_text(const ui::UiDrawList& list) const {
        const Geometry g = geometry();
        const ui::TextCmd* found = nullptr;
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->x >= g.X0 && x->x <= g.X0 + g.S &&
                                                              x->y >= g.T1 + 70.0f && x->y <= g.T1 + 116.0f)
                found = x;
        return found;
    }
    static const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view t) {
        for (const ui::UiDrawCmd& c : list)
            if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == t) return x;
        return nullptr;
    }
    // The field connection is one end of a socket pair; the test reads the other.
    platform::TcpSocket far_end;
    std::vector<std::uint8_t> pending;
    void go_online() {
        auto pair = platform::TcpSocket::pair();
        ASSERT_TRUE(pair.has_value());
        s.field.socket = std::move(pair->first);
        s.field_connected = true;
        far_end = std::move(pair->second);
    }
    // The field messages of a type sent since the last call, without the filler token.
    std::vector<std::vector<std::uint8_t>> sent(std::uint32_t type) {
        std::vector<std::vector<std::uint8_t>> out = test::drain_field_messages(far_end, pending);
        std::erase_if(out, [&](const auto& m) { return m.size() < 8 || net::get_u32(net::ByteView(m.data(), 8), 4) != type; });
        return out;
    }
    static std::uint32_t u16(const std::vector<std::uint8_t>& m, std::size_t at) { return m[at] | m[at + 1] << 8; }
    static std::uint32_t u32(const std::vector<std::uint8_t>& m, std::size_t at) {
        return u16(m, at) | u16(m, at + 2) << 16;
    }
};

TEST_F(SplitStage, OpeningValuesPresetsAndTheAllowedRange) {
    struct Case {
        std::uint16_t count, limit;
        std::string opens, half, most;
    } cases[] = {{2, 10, "1", "1", "1"}, {7, 10, "3", "3", "6"}, {50, 20, "20", "20", "20"}};
    for (const Case& c : cases) {
        state->inventory.bag.clear();
        rules::ItemData potion = *logic.items.find(kPotion);
        potion.max_stack = c.limit;
        logic.items.insert(kPotion, potion);
        publish();
        open_on_stack(c.count);
        ASSERT_NE(ui().split_press, kSplitClosed) << c.count;
        EXPECT_EQ(ui().split_amount_text, c.opens) << c.count;
        click(preset(1));
        EXPECT_EQ(ui().split_amount_text, c.half) << c.count;
        click(preset(2));
        EXPECT_EQ(ui().split_amount_text, c.most) << c.count;
        click(preset(0));
        EXPECT_EQ(ui().split_amount_text, "1") << c.count;
        key(platform::kKeyEscape, ui::kKeyReleased);
        EXPECT_EQ(ui().split_press, kSplitClosed);
    }
    // Typing 7 into a stack of 7: red, and the allowed range instead of the sum.
    state->inventory.bag.clear();
    rules::ItemData potion = *logic.items.find(kPotion);
    potion.max_stack = 10;
    logic.items.insert(kPotion, potion);
    publish();
    open_on_stack(7);
    const ui::UiDrawList before = drawn();
    ASSERT_NE(text(before, "Keep 4  +  New 3  =  7"), nullptr);
    ASSERT_NE(quantity_text(before), nullptr);
    EXPECT_EQ(quantity_text(before)->text, "3");
    EXPECT_EQ(quantity_text(before)->colour, 0xFFE8E8E8u);
    type("7");
    const ui::UiDrawList after = drawn();
    ASSERT_NE(quantity_text(after), nullptr);
    EXPECT_EQ(quantity_text(after)->text, "7");
    EXPECT_EQ(quantity_text(after)->colour, 0xFFF06A5Au);
    ASSERT_NE(text(after, "Allowed: 1 to 6"), nullptr);
    EXPECT_EQ(text(after, "Keep 0  +  New 7  =  7"), nullptr);
}

TEST_F(SplitStage, QuantityParsing) {
    struct Case {
        std::string_view text;
        std::optional<std::uint16_t> value;
    } cases[] = {{"+5", 5}, {"5", 5}, {"-5", std::nullopt}, {"5a", std::nullopt}, {"", std::nullopt},
                 {"+", std::nullopt}, {"65535", 65535}, {"65536", std::nullopt}, {" 5", std::nullopt}};
    for (const Case& c : cases) EXPECT_EQ(parse_split_quantity(c.text), c.value) << c.text;
}

TEST_F(SplitStage, AnEmptyFieldIsARedZeroAndSubmittingNamesTheRange) {
    open_on_stack(7);
    key(platform::kKeyBackspace);
    ASSERT_TRUE(ui().split_amount_text.empty());
    const ui::UiDrawList list = drawn();
    const ui::TextCmd* zero = quantity_text(list);
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->text, "0");
    EXPECT_EQ(zero->colour, 0xFFF06A5Au);
    key(platform::kKeyReturn);
    EXPECT_EQ(ui().split_message, "Choose 1 to 6.");
    EXPECT_NE(ui().split_press, kSplitClosed);
    EXPECT_TRUE(sent(net::kSplitStackType).empty());
}

TEST_F(SplitStage, TheKeypadSitsRightWhenWideAndBelowWhenNarrow) {
    // The first key, "1", and the info line: right of the quantity at 680, below it at 679.
    for (const std::uint32_t width : {679u, 680u}) {
        w = width;
        h = 720;
        state->inventory.bag.clear();
        open_on_stack(7);
        const Geometry g = geometry();
        const ui::UiDrawList list = drawn();
        const ui::TextCmd* info = text(list, "Keep 4  +  New 3  =  7");
        ASSERT_NE(info, nullptr) << width;
        // The keypad's "Clear" label: left of the dialog's middle when narrow.
        const ui::TextCmd* clear = text(list, "Clear");
        ASSERT_NE(clear, nullptr) << width;
        if (width >= 680) {
            EXPECT_GT(clear->x, g.X0 + g.S) << width;
            EXPECT_LT(clear->y, info->y) << width;
        } else {
            EXPECT_LT(clear->x, g.X0 + g.S / 2.0f) << width;
            EXPECT_GT(clear->y, info->y) << width;
        }
        key(platform::kKeyEscape, ui::kKeyReleased);
    }
}

TEST_F(SplitStage, SplitSendsTheRequestWaitsAndTheAnswerClosesIt) {
    open_on_stack(7);
    click(split_button());  // the opening 3
    const auto m = sent(net::kSplitStackType);
    ASSERT_EQ(m.size(), 1u);
    ASSERT_EQ(m[0].size(), 28u);
    EXPECT_EQ(u16(m[0], 8), 0u);
    EXPECT_EQ(u16(m[0], 10), 0u);
    EXPECT_EQ(u16(m[0], 12), 3u);
    EXPECT_EQ(u32(m[0], 14), kPotion);
    EXPECT_EQ(u32(m[0], 18), static_cast<std::uint32_t>(kSerial));
    EXPECT_EQ(u32(m[0], 22), 0u);
    EXPECT_EQ(u16(m[0], 26), 7u);
    EXPECT_EQ(text(drawn(), "Waiting…") != nullptr, true);
    // Another press while waiting sends nothing more (checked at the end).
    key(platform::kKeyReturn);
    // The bag changes under the waiting dialog: the count shown is the request's.
    state->inventory.bag.front().count = 4;
    EXPECT_NE(text(drawn(), "Current stack: 7"), nullptr);
    deliver({im::split_result({0, 0, 3, kPotion, kSerial, 7}, 1)});
    EXPECT_EQ(ui().split_press, kSplitClosed);
    EXPECT_EQ(last_notice(), "Stack split");
    EXPECT_TRUE(sent(net::kSplitStackType).empty());
}

TEST_F(SplitStage, RefusalsKeepTheDialogAndSayWhy) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string message;
    } cases[] = {
        {"moved", [this] { state->inventory.bag.front().cell_x = 3; },
         "The stack changed. Select the item again."},
        {"dead", [this] { state->own_actor.dead = 1; }, "Finish the current action before splitting."},
        {"trading", [this] { state->tick.trade.active = 1; },
         "Finish the current action before splitting."},
        {"holding", [this] { wear(game::kHoldSlot, kBig); }, "Finish the current action before splitting."},
        {"full", [this] {
             for (std::uint16_t i = 1; i < 24; ++i) put_in_bag(kBig, i % 6, i / 6);  // every other cell taken
         },
         "Free up space for the new stack first."},
        {"no field", [this] { net::close_field_connection(s); }, "Connect to the game server first."},
    };
    for (Case& c : cases) {
        state->inventory.bag.clear();
        state->own_actor.dead = 0;
        state->tick.trade.active = 0;
        state->inventory.equip_slots[game::kHoldSlot] = net::empty_item_record();
        open_on_stack(7);
        ASSERT_NE(ui().split_press, kSplitClosed) << c.name;
        c.arrange();
        click(split_button());
        EXPECT_EQ(ui().split_message, c.message) << c.name;
        EXPECT_NE(ui().split_press, kSplitClosed) << c.name;
        EXPECT_FALSE(ui().split_sent_at) << c.name;
        key(platform::kKeyEscape, ui::kKeyReleased);
    }
    EXPECT_TRUE(sent(net::kSplitStackType).empty());
}

TEST_F(SplitStage, OfflineTheStackSplitsAtOnce) {
    state->offline = true;
    put_in_bag(kBig, 0, 1);
    open_on_stack(7);
    click(preset(1));  // Half: 3
    click(split_button());
    EXPECT_EQ(ui().split_press, kSplitClosed);
    ASSERT_NE(at(0, 0), nullptr);
    EXPECT_EQ(at(0, 0)->count, 4);
    ASSERT_NE(at(1, 0), nullptr);  // the first free place
    EXPECT_EQ(at(1, 0)->item_id, kPotion);
    EXPECT_EQ(at(1, 0)->count, 3);
    EXPECT_EQ(last_notice(), "Stack split");
}

TEST_F(SplitStage, SortIsRefusedWhenTheSortedBagWouldNotFit) {
    constexpr std::uint32_t kTower = 0x63;
    rules::ItemData& tower = add_item(kTower);
    tower.bag_height = 4;
    tower.item_type = 7;
    logic.items.find(kBig);
    publish();
    // A full bag the server's order cannot pack again: the blocks go first and
    // leave no column four cells high.
    put_in_bag(kTower, 0, 0);
    put_in_bag(kTower, 5, 0);
    for (const auto [x, y] : {std::pair{1, 0}, {3, 0}, {1, 2}, {3, 2}})
        put_in_bag(kBig, static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y));
    click(sort_button());
    EXPECT_EQ(ui().status_message, "Free up inventory space before sorting");
    EXPECT_TRUE(sent(net::kInventorySortType).empty());
    // Without the towers the sorted bag fits and the request goes out.
    state->inventory.bag.erase(state->inventory.bag.begin(), state->inventory.bag.begin() + 2);
    ui().status_message = {};
    click(sort_button());
    EXPECT_EQ(sent(net::kInventorySortType).size(), 1u);
}

TEST_F(SplitStage, TheDetailTooltipShowsTheInformationBlockAndFollowsTheViewer) {
    rules::ItemData potion = *logic.items.find(kPotion);
    potion.has_potion = true;
    potion.req_level_min = 20;
    logic.items.insert(kPotion, potion);
    publish();
    state->player_state.level = 10;
    put_in_bag(kPotion, 0, 0, 7);
    click(cell(0, 0));
    const ui::UiDrawList first = drawn();
    ASSERT_NE(containing(first, "7/10"), nullptr);
    const ui::TextCmd* level = containing(first, "Level 20");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->colour, 0xFFFF0000u);
    // The kept tooltip is composed again when the viewer or the item changes.
    state->player_state.level = 20;
    const ui::UiDrawList second = drawn();
    ASSERT_NE(containing(second, "Level 20"), nullptr);
    EXPECT_EQ(containing(second, "Level 20")->colour, 0xFFFFFFFFu);
    state->inventory.bag.front().count = 5;
    EXPECT_NE(containing(drawn(), "5/10"), nullptr);
}

// Every text of a list with where it stands.
std::vector<std::string> kept_view_texts(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* t = std::get_if<ui::TextCmd>(&c))
            out.push_back(std::string(t->text.view()) + " @" + std::to_string(t->x) + "," + std::to_string(t->y));
    return out;
}

// The panel keeps its tooltip as drawn; the wheel over the text still moves
// it, within the height, and a change of the item still shows.
TEST_F(SplitStage, TheKeptDetailTooltipFollowsTheScrollAndTheItem) {
    rules::ItemData potion = *logic.items.find(kPotion);
    potion.has_potion = true;  // the information block shows the stack
    for (int i = 0; i < 40; ++i) potion.description += "Line " + std::to_string(i) + " of the potion's tale\n";
    logic.items.insert(kPotion, potion);
    publish();
    put_in_bag(kPotion, 0, 0, 7);
    click(cell(0, 0));
    const auto y_of = [&](const ui::UiDrawList& list, std::string_view t) {
        const ui::TextCmd* c = containing(list, t);
        return c ? c->y : -1.0f;
    };
    const ui::UiDrawList top = drawn();
    ASSERT_GT(y_of(top, "Line 3 "), 0.0f);
    ASSERT_NE(containing(top, "7/10"), nullptr);
    ASSERT_GT(ui().detail_max_scroll, 34.0f);
    EXPECT_EQ(kept_view_texts(drawn()), kept_view_texts(top));  // a steady frame draws the same

    const ui::UiRect& d = layout().detail_rect;
    ui::FrameInput in = input({d.left + d.width / 2.0f, d.top + 120.0f}, ui::kButtonUp);
    in.wheel = -120;
    frame(in);
    ASSERT_EQ(ui().detail_scroll, 34.0f);
    const ui::UiDrawList down = drawn();
    EXPECT_FLOAT_EQ(y_of(down, "Line 3 "), y_of(top, "Line 3 ") - 34.0f);
    // Far past the end: the last page, and the record's scroll is kept.
    ui().detail_scroll = 100000.0f;
    const ui::UiDrawList last = drawn();
    EXPECT_EQ(containing(last, "Line 3 "), nullptr);
    EXPECT_NE(containing(last, "Line 39 "), nullptr);
    EXPECT_EQ(ui().detail_scroll, 100000.0f);
    ui().detail_scroll = 0;
    EXPECT_EQ(kept_view_texts(drawn()), kept_view_texts(top));
    state->inventory.bag.front().count = 5;
    EXPECT_NE(containing(drawn(), "5/10"), nullptr);
}

// ---- The item cards ----

constexpr std::uint32_t kRenameCard = 0x71, kPetCard = 0x72, kSchoolCard = 0x73;

class CardStage : public SplitStage {
protected:
    void SetUp() override {
        SplitStage::SetUp();
        const auto card = [&](std::uint32_t id, std::uint32_t type) {
            rules::ItemData& d = add_item(id);
            d.name = "Card" + std::to_string(type);
            d.item_type = type;
            d.max_stack = 5;
            d.stackable = 1;
        };
        card(kRenameCard, kCharacterRenameCard);
        card(kPetCard, kPetRenameCard);
        card(kSchoolCard, kSchoolChangeCard);
        publish();
        state->own_actor.label = "Ann";
        state->own_actor.school = 1;
    }
    // The texts the checks queued, as the frame would show them.
    std::vector<std::string> queued() {
        std::vector<std::string> out;
        for (const hud::PendingText& p : state->frame_feedback.pending_texts)
            out.push_back(hud::resolve_pending_text(texts, p));
        state->frame_feedback.pending_texts.clear();
        return out;
    }
    static std::string text_at(const std::vector<std::uint8_t>& m, std::size_t at, std::size_t width) {
        std::string out(m.begin() + static_cast<std::ptrdiff_t>(at), m.begin() + static_cast<std::ptrdiff_t>(at + width));
        return out.substr(0, out.find('\0'));
    }
};

TEST_F(CardStage, NamesAreRefusedForBlanksSymbolsAndControlsButAnyScriptPasses) {
    put_in_bag(kRenameCard, 2, 1);
    struct Case {
        std::string name;
        bool passes;
    };
    const Case cases[] = {{"Mira2", true},     {"  Mira  ", true},      {"Bo Bo", false},    {"   ", false},
                          {"", false},         {"Bo!", false},          {"Bo\x01", false},   {"Bo\xC2\x85", false},
                          {"Bo\x7F", false},   {"a'b", false},          {"a\\b", false},     {"a\"b", false},
                          {"a.b", false},      {"a=b", true},           {"a-b_c", true},
                          {"\xE0\xB8\xAA\xE0\xB8\xA1", true},  // Thai
                          {"\xEB\xAF\xB8\xEB\x9D\xBC", true}};  // Korean
    for (const Case& c : cases) {
        EXPECT_EQ(check_card_name(*state, false, 2, 1, c.name), c.passes) << c.name;
        const std::vector<std::string> q = queued();
        if (c.passes) EXPECT_TRUE(q.empty()) << c.name;
        else EXPECT_EQ(q, std::vector<std::string>{std::string(kBadNameText)}) << c.name;
    }
}

TEST_F(CardStage, TheCardMustStillLieAtItsCellAndBeOfItsKind) {
    put_in_bag(kRenameCard, 0, 0);
    put_in_bag(kPetCard, 1, 0);
    put_in_bag(kPotion, 2, 0);
    struct Case {
        bool pet;
        std::uint16_t x;
        std::string name;
        bool passes;
    };
    const Case cases[] = {{false, 0, "Mira", true},  {false, 1, "Mira", false}, {false, 2, "Mira", false},
                          {false, 3, "Mira", false}, {true, 1, "Rex", true},    {true, 0, "Rex", false},
                          {true, 1, "Rexxxxxxxxxxx", false}};
    for (const Case& c : cases) {
        EXPECT_EQ(check_card_name(*state, c.pet, c.x, 0, c.name), c.passes) << c.pet << " " << c.x << " " << c.name;
        const std::vector<std::string> q = queued();
        if (c.passes) continue;
        ASSERT_EQ(q.size(), 1u);
        EXPECT_EQ(q[0], c.name.size() > 12 ? "The pet name is too long." : std::string(kNameCardGoneText));
    }
}

TEST_F(CardStage, OnlineTheRenamesAndTheSchoolChangeGoOutAsTheirRequests) {
    put_in_bag(kRenameCard, 4, 3);
    put_in_bag(kPetCard, 5, 2);
    put_in_bag(kSchoolCard, 0, 1);
    submit_card_name(*state, s, false, 4, 3, " Mira2 ");
    const auto rename = sent(net::kCardRenameType);
    ASSERT_EQ(rename.size(), 1u);
    ASSERT_EQ(rename[0].size(), 45u);
    EXPECT_EQ(text_at(rename[0], 8, 33), "Mira2");
    EXPECT_EQ(rename[0][40], 0);
    EXPECT_EQ(u16(rename[0], 41), 4u);
    EXPECT_EQ(u16(rename[0], 43), 3u);
    submit_card_name(*state, s, true, 5, 2, "Rex");
    const auto pet = sent(net::kPetRenameType);
    ASSERT_EQ(pet.size(), 1u);
    ASSERT_EQ(pet[0].size(), 25u);
    EXPECT_EQ(text_at(pet[0], 8, 13), "Rex");
    EXPECT_EQ(u16(pet[0], 21), 5u);
    EXPECT_EQ(u16(pet[0], 23), 2u);
    submit_card_name(*state, s, false, 4, 3, "Bo Bo");  // refused: nothing goes out
    EXPECT_TRUE(sent(net::kCardRenameType).empty());
    queued();
    // The school change: refusals first, then one request with the index.
    struct Case {
        std::uint8_t school;
        std::string refusal;
    };
    const Case cases[] = {{3, "Select a school first."}, {1, "That is already your school."}, {2, ""}};
    for (const Case& c : cases) {
        change_school_input(*state, s, 7, 7, c.school);  // the card lies elsewhere in the bag
        const std::vector<std::string> q = queued();
        if (c.refusal.empty()) EXPECT_TRUE(q.empty());
        else EXPECT_EQ(q, std::vector<std::string>{c.refusal});
    }
    const auto school = sent(net::kSchoolChangeType);
    ASSERT_EQ(school.size(), 1u);
    ASSERT_EQ(school[0].size(), 10u);
    EXPECT_EQ(u16(school[0], 8), 2u);
    EXPECT_EQ(state->inventory.bag.size(), 3u) << "the server spends the cards";
    state->inventory.bag.clear();
    change_school_input(*state, s, 0, 1, 2);
    EXPECT_EQ(queued(), std::vector<std::string>{"You don't have a school change card."});
    EXPECT_TRUE(sent(net::kSchoolChangeType).empty());
}

TEST_F(CardStage, OfflineACardIsSpentAndTheNameOrSchoolChangesAtOnce) {
    state->offline = true;
    struct Case {
        std::uint16_t count;
        std::size_t left;  // cards at the cell after the use
    };
    for (const Case c : {Case{3, 2}, Case{1, 0}}) {
        state->inventory.bag.clear();
        put_in_bag(kRenameCard, 1, 1, c.count);
        submit_card_name(*state, s, false, 1, 1, "Mira2");
        const net::ItemRecord* card = at(1, 1);
        EXPECT_EQ(card ? card->count : 0u, c.left) << c.count;
        EXPECT_EQ(state->own_actor.label, "Mira2");
        EXPECT_EQ(queued(), std::vector<std::string>{"Name changed to [Mira2]"});
        state->own_actor.label = "Ann";
    }
    EXPECT_TRUE(sent(net::kCardRenameType).empty());
    put_in_bag(kSchoolCard, 3, 0);
    change_school_input(*state, s, 3, 0, 0);
    EXPECT_EQ(state->own_actor.school, 0);
    EXPECT_EQ(at(3, 0), nullptr);
    EXPECT_EQ(state->frame_feedback.modal_box, hud::kSchoolChangedBox);
    EXPECT_EQ(queued(), std::vector<std::string>{"Change School Success, Character will logout."});
    EXPECT_TRUE(sent(net::kSchoolChangeType).empty());
}

}  // namespace bag_dialogs_test
}  // namespace vanto::inven

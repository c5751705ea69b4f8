// The split-stack dialog: its drawing and its request. The bag window's input
// types into it and presses its buttons; the server's answers end the wait.
#include <algorithm>
#include <charconv>
#include <optional>
#include <string>

#include <fmt/format.h>

#include "game/auto_potion.hpp"
#include "game/name_plates.hpp"
#include "game/sinks.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "net/session.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_buttons.hpp"
#include "ui/window_text.hpp"

namespace vanto::inven {

namespace stack_split_detail {

constexpr std::uint32_t kText = 0xFFE8E8E8, kGrey = 0xFF8C9098, kGold = 0xFFD8B46A, kGreen = 0xFF5EE0A0,
                        kRed = 0xFFF06A5A, kWell = 0xF00E1012, kFrame = 0xFF74654D;

constexpr std::string_view kChangedText = "The stack changed. Select the item again.";
constexpr std::string_view kBusyText = "Finish the current action before splitting.";
constexpr std::string_view kNoRoomText = "Free up space for the new stack first.";
constexpr std::string_view kOfflineText = "Connect to the game server first.";
constexpr std::string_view kWaitingText = "Waiting for the server…";
constexpr std::string_view kHintText = "Choose a quantity. One item stays in the original stack.";
constexpr std::string_view kChangedHintText = "The stack changed. Cancel and select it again.";

bool holding(const game::GameState& state) {
    const auto& eq = state.inventory.equip_slots;
    return eq.size() > game::kHoldSlot && !eq[game::kHoldSlot].empty();
}

}  // namespace stack_split_detail

const net::ItemRecord* split_source(const InventoryUiState& ui, const game::GameState& state) {
    const net::ItemRecord* item = find_bag_item(state, ui.split_cell_x, ui.split_cell_y);
    if (!item || item->item_id != ui.split_item_id || item->serial != ui.split_serial) return nullptr;
    return item;
}

std::uint32_t split_stack_limit(const game::GameState& state, std::uint32_t item_id) {
    const rules::ItemData* d = game::item_data_of(state, item_id);
    if (!d || d->stack_kind == 2) return 1;
    return std::max<std::uint32_t>(d->max_stack, 1);
}

std::uint32_t split_most(const InventoryUiState& ui, const game::GameState& state, std::uint32_t count) {
    return std::min(split_stack_limit(state, ui.split_item_id), count > 0 ? count - 1 : 0u);
}

std::optional<std::uint16_t> parse_split_quantity(std::string_view text) {
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint16_t v = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return v;
}

void draw_split_stack_dialog(const InventoryUiState& ui, const game::GameState& state, ui::FontCell& fonts,
                             std::uint32_t w, std::uint32_t h, ui::UiDrawList& list) {
    using namespace stack_split_detail;
    if (ui.split_press == kSplitClosed) return;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const bool wide = w >= 680;
    const float W = wide ? 660.0f : std::min(fw - 24.0f, 440.0f);
    const float H = std::min(wide ? 336.0f : 594.0f, fh - 16.0f);
    const float L = (fw - W) / 2.0f, T = (fh - H) / 2.0f;
    // A narrow dialog cut short by a low screen keeps every row inside it: its
    // vertical measures shrink with its height.
    const float k = H / (wide ? 336.0f : 594.0f);
    const float X0 = L + 16.0f, T1 = T + 58.0f * k;
    const float R = wide ? L + 318.0f : L + W - 16.0f;
    const float S = R - X0;
    const bool waiting = ui.split_sent_at.has_value();

    ui::push_quad_command(list, ui::xywh(0, 0, fw, fh), 0xC005080B);
    ui::push_bordered_rect(list, ui::xywh(L, T, W, H), 0xF5111417, kFrame);
    ui::push_quad_command(list, ui::xywh(L, T, W, 44.0f * k), 0xFF252D32);
    ui::push_text_top_left(list, fonts, ui::xywh(L + 16.0f, T + 12.0f * k, W - 32.0f, 24.0f), "SPLIT STACK", 17, kGold);

    const net::ItemRecord* source = split_source(ui, state);
    const std::uint32_t count = waiting ? ui.split_count_before : source ? source->count : 0u;
    const std::uint32_t most = split_most(ui, state, count);
    const std::optional<std::uint16_t> q = parse_split_quantity(ui.split_amount_text);
    const bool valid = source && q && *q >= 1 && *q < count && *q <= split_stack_limit(state, ui.split_item_id);

    ui::push_bordered_rect(list, ui::xywh(X0, T1, 60.0f * k, 60.0f * k), kWell, kFrame);
    if (const rules::ItemData* d = game::item_data_of(state, ui.split_item_id))
        push_item_data_icon(list, *d, ui::xywh(X0 + 4.0f * k, T1 + 4.0f * k, 52.0f * k, 52.0f * k), 0xFFFFFFFF);
    ui::push_text_top_left(list, fonts, ui::xywh(X0 + 72.0f, T1 + 4.0f * k, R - X0 - 84.0f, 28.0f),
                           item_name_of(state, ui.split_item_id), 12, kText);
    ui::push_text_top_left(list, fonts, ui::xywh(X0 + 72.0f, T1 + 35.0f * k, R - X0 - 84.0f, 18.0f),
                           fmt::format("Current stack: {}", count), 11, kGrey);

    ui::push_bordered_rect(list, ui::xywh(X0, T1 + 70.0f * k, S, 46.0f * k), kWell, kGold);
    ui::push_text_top_left(list, fonts, ui::xywh(X0 + 12.0f, T1 + 70.0f * k + (46.0f * k - 26.0f) / 2.0f, S - 24.0f, 26.0f),
                           ui.split_amount_text.empty() ? std::string_view("0") : std::string_view(ui.split_amount_text),
                           20, valid ? kText : kRed);

    const float preset = (S - 12.0f) / 3.0f;
    static constexpr std::array<std::string_view, 3> kPresets{"1", "Half", "Max"};
    for (std::size_t i = 0; i < kPresets.size(); ++i)
        ui::draw_labeled_box(list, fonts, ui::xywh(X0 + static_cast<float>(i) * (preset + 6.0f), T1 + 124.0f * k, preset, 38.0f * k),
                             kPresets[i], !waiting, false);

    if (valid)
        ui::push_text_top_left(list, fonts, ui::xywh(X0, T1 + 171.0f * k, S, 18.0f),
                               fmt::format("Keep {}  +  New {}  =  {}", count - *q, *q, count), 11, kGreen);
    else
        ui::push_text_top_left(list, fonts, ui::xywh(X0, T1 + 171.0f * k, S, 18.0f), fmt::format("Allowed: 1 to {}", most),
                               11, kGold);
    const float B = T1 + 189.0f * k;

    static constexpr std::array<std::string_view, 12> kKeys{"1", "2", "3", "4", "5", "6", "7", "8", "9", "Clear", "0", "Back"};
    const float key_w = wide ? 90.0f : (W - 44.0f) / 3.0f;
    const float pad_left = wide ? L + W - 298.0f : X0;
    const float pad_top = wide ? T1 : B + 12.0f * k;
    for (std::size_t i = 0; i < kKeys.size(); ++i) {
        const float col = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        ui::draw_labeled_box(list, fonts, ui::xywh(pad_left + col * (key_w + 6.0f), pad_top + row * 50.0f * k, key_w, 44.0f * k),
                             kKeys[i], !waiting, false);
    }

    const float button = (S - 8.0f) / 2.0f;
    const float button_top = wide ? T + H - 60.0f : B + 220.0f * k;
    ui::draw_labeled_box(list, fonts, ui::xywh(X0, button_top, button, 44.0f * k), "Cancel", !waiting, false);
    ui::draw_labeled_box(list, fonts, ui::xywh(X0 + button + 8.0f, button_top, button, 44.0f * k),
                         waiting ? "Waiting…" : "Split", !waiting && valid, true);

    std::string_view message = ui.split_message;
    if (message.empty()) message = source ? kHintText : kChangedHintText;
    const std::size_t style = ui::game_text_style(fonts, 9);
    const float line_h = ui::measure_window_text(fonts, style, "Ag").height + 2.0f;
    const std::vector<std::string> lines = ui::wrap_text_lines(fonts, style, message, wide ? 282.0f : W - 32.0f);
    float y = wide ? T1 + 204.0f : button_top + 54.0f * k;
    for (std::size_t i = 0; i < std::min<std::size_t>(lines.size(), 2); ++i, y += line_h)
        ui::push_text_top_left(list, fonts, ui::xywh(pad_left, y, wide ? 282.0f : W - 32.0f, line_h), lines[i], 9,
                               valid ? kGrey : kGold);
}

void submit_split_stack(InventoryUiState& ui, game::GameState& state, net::NetSession& session) {
    using namespace stack_split_detail;
    if (ui.split_press == kSplitClosed || ui.split_sent_at) return;
    const net::ItemRecord* source = split_source(ui, state);
    if (!source) {
        ui.split_message = kChangedText;
        return;
    }
    const std::uint32_t most = split_most(ui, state, source->count);
    const std::uint32_t q = parse_split_quantity(ui.split_amount_text).value_or(0);
    if (q < 1 || q > most) {
        ui.split_message = fmt::format("Choose 1 to {}.", most);
        return;
    }
    const game::PersonalStores* stores = state.services.find<game::PersonalStores>();
    const bool store_in_use = state.personal_store_open || (stores && stores->store_in_use(state));
    if (state.own_actor.dead != 0 || state.tick.trade.active != 0 || store_in_use || holding(state)) {
        ui.split_message = kBusyText;
        return;
    }
    const rules::ItemData* d = game::item_data_of(state, source->item_id);
    const auto spot = d ? find_free_bag_spots(state, d->bag_width, d->bag_height, 1) : std::nullopt;
    if (!spot || spot->empty()) {
        ui.split_message = kNoRoomText;
        return;
    }
    const auto quantity = static_cast<std::uint16_t>(q);
    if (state.offline) {
        net::ItemRecord copy = *source;
        for (net::ItemRecord& r : state.inventory.bag)
            if (r.cell_x == ui.split_cell_x && r.cell_y == ui.split_cell_y) r.count = static_cast<std::uint16_t>(r.count - quantity);
        copy.count = quantity;
        put_bag_item(state, copy, spot->front().first, spot->front().second);
        ui.split_press = kSplitClosed;
        ui.split_amount_text.clear();
        ui.split_message.clear();
        game::push_notice_owned(state.player_state.notices, std::nullopt, "Stack split", false);
        return;
    }
    if (!net::field_open(session)) {
        ui.split_message = kOfflineText;
        return;
    }
    net::send_split_stack(session, ui.split_cell_x, ui.split_cell_y, quantity, source->item_id, source->serial,
                          source->count);
    ui.split_sent_at = state.status.clock ? state.status.clock->now() : platform::SteadyClock::now();
    ui.split_count_before = source->count;
    ui.split_amount = quantity;
    ui.split_source_done = 0;
    ui.split_new_done = 0;
    ui.split_message = kWaitingText;
}

}  // namespace vanto::inven

#include "inven/quick_item.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/state_lookups.hpp"
#include "hud/client.hpp"
#include "hud/hud.hpp"
#include "hud/hud_panel.hpp"
#include "hud/touch_routing.hpp"
#include "inven/inven.hpp"
#include "rules/icon_fields.hpp"
#include "rules/items.hpp"
#include "settings/key_bindings.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/key_names.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::inven {

namespace quick_item_detail {

constexpr std::uint32_t kSlotWhite = 0xFFFFFFFF;
constexpr std::uint32_t kHighlightEdge = 0xFFD5B479;
constexpr std::uint32_t kPlainEdge = 0xB3D3CABA;
constexpr std::uint32_t kSlotFill = 0xE3171B20;
constexpr std::uint32_t kTouchHighlightTint = 0xFFFFD58A;
constexpr std::uint32_t kOutOfStockTint = 0x77999999;
constexpr std::uint32_t kTouchLabel = 0x99FFFFFF;
constexpr std::uint32_t kChooserShade = 0x9A000000;
constexpr std::uint32_t kChooserFill = 0xF2121518;
constexpr std::uint32_t kChooserEdge = 0xFF5A5442;
constexpr std::uint32_t kChosenEdge = 0xFF8E8361;
constexpr std::uint32_t kChosenName = 0xFFF0E6AE;
constexpr std::uint32_t kChooserPrompt = 0xFFB7B7B9;
constexpr std::uint32_t kBoxFill = 0xFF1B1F24;
constexpr std::uint32_t kBoxIconTint = 0x99FFFFFF;
constexpr std::uint32_t kCancelFill = 0xFF24272B;
constexpr std::uint32_t kCancelEdge = 0xFF6B6F73;
constexpr std::uint32_t kCancelText = 0xFFE7E5DD;
constexpr std::string_view kSlotSprite = "@hud-slot.png";

const rules::ItemData* slot_item_data(const game::GameState& state, std::uint32_t id) {
    return game::item_data_of(state, id);
}


ui::UiRect inset_by(const ui::UiRect& r, float by) {
    return ui::ltrb(r.left + by, r.top + by, r.right - by, r.bottom - by);
}

float label_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return static_cast<float>(ui::measure_ui_text(*held, style, text).width);
}

void push_slot_text(ui::UiDrawList& list, std::size_t style, float x, float y, std::uint32_t colour, std::string_view text) {
    list.emplace_back(ui::TextCmd{ui::DrawString(text), style, std::floor(x), std::floor(y), colour});
}

// The label of the first binding of quick slot k, empty when none.
std::string key_label(const game::GameState& state, std::size_t slot) {
    for (const settings::KeyBinding& b : state.settings.key_bindings)
        if (b.kind == settings::KeyBindingKind::quick_item && b.index == slot)
            return ui::key_display_name(b.device == settings::kDeviceMouse, b.code);
    return {};
}

struct Digits {
    std::array<char, 24> buf{};
    std::size_t n = 0;
    explicit Digits(std::uint64_t v) {
        n = static_cast<std::size_t>(std::to_chars(buf.data(), buf.data() + buf.size(), v).ptr - buf.data());
    }
    std::string_view view() const { return {buf.data(), n}; }
};

std::uint32_t round_size(float v, std::uint32_t lo, std::uint32_t hi) {
    return std::clamp(static_cast<std::uint32_t>(std::max(0.0f, std::round(v))), lo, hi);
}

const QuickSlotChoose* choice(const game::GameState& state) {
    const InventoryWindow* w = inventory_window(state);
    return w && w->quick_slot_choose.flag != 0 ? &w->quick_slot_choose : nullptr;
}

game::Shortcuts* shortcuts_of(game::GameState& state) { return state.services.find<game::Shortcuts>(); }
const game::Shortcuts* shortcuts_of(const game::GameState& state) { return state.services.find<game::Shortcuts>(); }

bool waiting(const game::GameState& state) {
    const game::Shortcuts* s = shortcuts_of(state);
    return s && s->pending.state != game::kShortcutNone;
}

bool touch_active(const ui::FrameInput& in) {
    return std::any_of(in.touches.begin(), in.touches.end(), [](const ui::TouchSlot& t) { return t.active; });
}

// Clears slot k: offline at once, online 3328 and the wait for the answer.
void clear_slot(game::GameState& state, net::NetSession& session, std::size_t slot) {
    if (state.quick_item_slots[slot].set != 1) return;
    if (game::Shortcuts* s = shortcuts_of(state)) game::assign_quick_slot(state, session, *s, slot, std::nullopt);
}

}  // namespace quick_item_detail

void quick_slot_rect(ui::UiRect& out, const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, bool touch,
                     std::size_t slot) {
    const float k = static_cast<float>(slot);
    if (!touch) {
        const float s = w < 1280 ? 33.0f : 36.0f;
        const float x0 = std::min(std::max(static_cast<float>(w) - 6.0f * s - 5.0f, 0.0f), 205.0f);
        out = ui::xywh(x0 + k * s, 4.0f, s - 2.0f, s - 2.0f);
        return;
    }
    const ui::WidePanelLayout m = ui::compute_wide_panel_scale(w, h);
    const float d = m.slot_size;
    out = ui::xywh(k * m.pitch + m.first_slot.x - d / 2.0f, m.first_slot.y - d / 2.0f, d, d);
    if (layout)
        out = hud::layout_hud_panel(*layout, kFirstQuickSlotElement + static_cast<std::uint32_t>(slot), out, w, h,
                                    false);
}

ui::UiRect quick_slot_rect(const settings::HudLayout* layout, std::uint32_t w, std::uint32_t h, bool touch,
                           std::size_t slot) {
    ui::UiRect r;
    quick_slot_rect(r, layout, w, h, touch, slot);
    return r;
}

ShortcutChooserLayout shortcut_chooser_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    ShortcutChooserLayout l;
    const float s = touch ? std::clamp(std::min(W, H) / 420.0f, 1.0f, 2.2f) : 1.0f;
    l.scale = s;
    const float q = 58.0f * s;
    const bool one_row = W - 16.0f >= 438.0f * s;
    const float rows = one_row ? 1.0f : 2.0f;
    const float row_width = one_row ? 6.0f * q + 50.0f * s : 3.0f * q + 20.0f * s;
    const float pw = std::min(std::max(row_width + 40.0f * s, 300.0f * s), W - 16.0f);
    const float ph = rows * (q + 30.0f * s) + 92.0f * s + q;
    l.panel = ui::xywh(std::floor((W - pw) / 2.0f), std::floor((H - ph) / 2.0f), pw, ph);
    const float x0 = l.panel.left + (pw - row_width) / 2.0f;
    for (std::size_t k = 0; k < l.slots.size(); ++k) {
        const std::size_t per_row = one_row ? 6 : 3;
        const float column = static_cast<float>(k % per_row), row = static_cast<float>(k / per_row);
        l.slots[k] = ui::xywh(x0 + column * (q + 10.0f * s), l.panel.top + 92.0f * s + row * (q + 30.0f * s), q, q);
    }
    l.button = ui::xywh(l.panel.left + (pw - 140.0f * s) / 2.0f, l.panel.bottom - 50.0f * s, 140.0f * s, 34.0f * s);
    return l;
}

std::uint64_t quick_slot_count(const game::GameState& state, std::uint32_t item_id) {
    std::uint64_t n = 0;
    for (const net::ItemRecord& r : state.inventory.bag)
        if (!r.empty() && r.item_id == item_id) n += r.count == 0 ? 1 : r.count;
    return n;
}

bool quick_slots_shown(const game::GameState& state, const QuickSlotFrame& frame) {
    if (game::own_activity_under_way(game::own_standing(state))) return false;
    if (!frame.gate) return true;
    using E = ui::GateEntry;
    const ui::InputGate& g = *frame.gate;
    const bool bag = g.is_open(E::bag), character = g.is_open(E::character);
    if (frame.touch && (bag || character)) return false;
    if (character) {
        // The narrow upright placement shows the bag in front of the character window.
        const InventoryWindow* w = inventory_window(state);
        const bool bag_in_front = w && !w->ui.narrow_tab_character;
        if (!(frame.w < 760 && frame.h > frame.w && bag && bag_in_front)) return false;
    }
    return !(g.is_open(E::npc_shop) || g.is_open(E::npc_talk) || g.is_open(E::pet) || g.is_open(E::destiny_box));
}

namespace quick_item_detail {
// The chosen cell while the bag item there still has the chosen id.
std::optional<game::BagCell> chosen_cell_holding_item(const game::GameState& state, const QuickSlotChoose& c) {
    const auto x = static_cast<std::uint16_t>(c.cell & 0xFFFF), y = static_cast<std::uint16_t>(c.cell >> 16);
    const net::ItemRecord* item = find_bag_item(state, x, y);
    if (item && item->item_id == c.item_id) return game::BagCell{x, y};
    return std::nullopt;
}
}  // namespace quick_item_detail

bool take_chosen_cell(game::GameState& state, std::optional<game::BagCell>& cell) {
    InventoryWindow* w = inventory_window(state);
    if (!w || w->quick_slot_choose.flag == 0) return false;
    QuickSlotChoose& c = w->quick_slot_choose;
    c.flag = 0;
    cell = quick_item_detail::chosen_cell_holding_item(state, c);
    return true;
}

void drop_stale_choice(game::GameState& state) {
    InventoryWindow* w = inventory_window(state);
    if (!w || w->quick_slot_choose.flag == 0) return;
    if (!quick_item_detail::chosen_cell_holding_item(state, w->quick_slot_choose)) w->quick_slot_choose.flag = 0;
}

bool assign_chosen_to_slot(game::GameState& state, net::NetSession& session, std::size_t slot) {
    std::optional<game::BagCell> cell;
    if (!take_chosen_cell(state, cell)) return false;
    game::Shortcuts* s = quick_item_detail::shortcuts_of(state);
    if (cell && s) game::assign_quick_slot(state, session, *s, slot, cell);
    return true;
}

bool update_quick_slots(game::GameState& state, QuickSlotPress& press, const QuickSlotFrame& frame,
                        const ui::FrameInput& input) {
    using namespace quick_item_detail;
    const float px = static_cast<float>(input.cursor[0]), py = static_cast<float>(input.cursor[1]);
    if (!quick_slots_shown(state, frame) ||
        (frame.gate && ui::is_world_input_blocked(*frame.gate, px, py, frame.w, frame.h))) {
        press = {};
        return false;
    }
    // 1. The slot under the pointer.
    std::optional<std::size_t> under;
    for (std::size_t k = 0; k < game::kQuickSlots && !under; ++k)
        if (ui::rect_contains_inclusive(quick_slot_rect(frame.layout, frame.w, frame.h, frame.touch, k), px, py))
            under = k;
    if (!under) {
        press = {};
        return false;
    }
    const std::size_t k = *under;
    // 2. The press being watched.
    bool watched = false;
    if (ui::button_pressed(input.left)) {
        press = {1, k, 0};
        watched = true;
    } else if (press.active != 0) {
        if (press.slot == k) {
            watched = true;
            if (ui::button_held(input.left)) press.held_time += input.frame_time;
        } else {
            press = {};
        }
    }
    // 3. A release ends the press: a click on k, long from 0.55 s on.
    bool click = false, long_press = false;
    if (ui::button_released(input.left)) {
        click = watched && press.active != 0 && press.slot == k;
        long_press = click && press.held_time >= kQuickSlotLongPress;
        press = {};
    }
    // 4. While a slot request waits the slots take the pointer and do nothing.
    if (waiting(state)) return true;
    // 5. Clearing: a right click, or a long touch with nothing chosen or held.
    const bool right = ui::button_released(input.right);
    if (right || (long_press && touch_active(input) && !choice(state) && !game::hold_slot_occupied(state))) {
        clear_slot(state, frame.session, k);
        return true;
    }
    // 6. A click chooses for the bag's choice, puts the held item on, or uses.
    if (!click) return true;
    if (assign_chosen_to_slot(state, frame.session, k)) return true;
    game::Shortcuts* s = shortcuts_of(state);
    if (game::hold_slot_occupied(state)) {
        if (s) game::assign_hold_slot_to_quick_slot(state, frame.session, *s, k);
    } else {
        game::use_quick_slot(state, frame.session, k);
    }
    return true;
}

bool update_shortcut_chooser(game::GameState& state, const QuickSlotFrame& frame, const ui::FrameInput& input) {
    InventoryWindow* w = inventory_window(state);
    if (!w || w->quick_slot_choose.flag == 0) return false;
    if (ui::key_pressed(input, platform::kKeyEscape) || ui::button_released(input.right)) {
        w->quick_slot_choose.flag = 0;
        return true;
    }
    if (!ui::button_released(input.left)) return true;
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    const ShortcutChooserLayout l = shortcut_chooser_layout(frame.w, frame.h, frame.touch);
    for (std::size_t g = 0; g < l.slots.size(); ++g)
        if (ui::rect_contains_inclusive(l.slots[g], x, y)) {
            assign_chosen_to_slot(state, frame.session, g);
            return true;
        }
    if (ui::rect_contains_inclusive(l.button, x, y) || !ui::rect_contains_inclusive(l.panel, x, y))
        w->quick_slot_choose.flag = 0;
    return true;
}

void draw_quick_slots(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts,
                      const QuickSlotFrame& frame) {
    using namespace quick_item_detail;
    const bool choosing = choice(state) != nullptr;
    const game::Shortcuts* s = shortcuts_of(state);
    const bool touch = frame.touch;
    for (std::size_t k = 0; k < game::kQuickSlots; ++k) {
        ui::UiRect r;
        quick_slot_rect(r, frame.layout, frame.w, frame.h, touch, k);
        const bool lit = choosing || (s && s->pending.state != game::kShortcutNone && s->pending.slot == k);
        const std::uint32_t edge = lit ? kHighlightEdge : kPlainEdge;
        if (touch)
            ui::push_sprite_quad(list, kSlotSprite, r, ui::UiRect{0, 1, 0, 1, 1, 1}, lit ? kTouchHighlightTint : kSlotWhite);
        else
            ui::push_bordered_rect(list, r, kSlotFill, edge);
        const game::QuickSlot& q = state.quick_item_slots[k];
        const rules::ItemData* item = q.set == 1 ? slot_item_data(state, q.item_id) : nullptr;
        if (item) {
            const std::uint64_t count = quick_slot_count(state, q.item_id);
            push_item_data_icon(list, *item, inset_by(r, touch ? 0.11f * r.width : 3.0f), count > 0 ? kSlotWhite : kOutOfStockTint);
            const std::uint32_t size = touch ? round_size(r.width / 5.0f, 8, 12) : 8;
            const float x = r.left + (touch ? 0.14f * r.width : 4.0f);
            const float y = r.bottom - static_cast<float>(size) - (touch ? 0.1f * r.width : 6.0f);
            push_slot_text(list, ui::game_text_style(fonts, size), x, y, kSlotWhite, Digits(count).view());
        }
        const std::string label = key_label(state, k);
        if (label.empty()) continue;
        const std::uint32_t size = touch ? round_size(r.width / 5.6f, 8, 11) : 9;
        const std::size_t style = ui::game_text_style(fonts, size);
        const float right = r.right - (touch ? 0.12f * r.width : 3.0f);
        const float top = r.top + (touch ? 0.07f * r.width : 1.0f);
        const std::uint32_t colour = touch && !lit ? kTouchLabel : edge;
        push_slot_text(list, style, right - label_width(fonts, style, label), top, colour, label);
    }
}

void draw_quick_slot_bar(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts,
                         const QuickSlotFrame& frame) {
    if (!quick_slots_shown(state, frame)) return;
    draw_quick_slots(list, state, fonts, frame);
}

void draw_shortcut_chooser(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts, std::uint32_t w,
                           std::uint32_t h, bool touch) {
    using namespace quick_item_detail;
    const QuickSlotChoose* c = choice(state);
    if (!c) return;
    const ShortcutChooserLayout l = shortcut_chooser_layout(w, h, touch);
    const float m = l.scale;
    const ui::UiRect& P = l.panel;
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), kChooserShade);
    ui::push_bordered_rect(list, P, kChooserFill, kChooserEdge);
    ui::push_quad_command(list, ui::xywh(P.left + 1.0f, P.top + 1.0f, P.width - 2.0f, 3.0f * m), kHighlightEdge);
    if (const rules::ItemData* item = slot_item_data(state, c->item_id)) {
        const ui::UiRect square = ui::xywh(P.left + 20.0f * m, P.top + 18.0f * m, 44.0f * m, 44.0f * m);
        ui::push_bordered_rect(list, square, kBoxFill, kChosenEdge);
        push_item_data_icon(list, *item, inset_by(square, 1.0f), kSlotWhite);
        const float x = square.right + 14.0f * m;
        const std::uint32_t name_size = std::max<std::uint32_t>(8, round_size(11.0f * m, 0, 1000));
        const ui::DrawString name = ui::ellipsize_text(fonts, name_size, item_name_of(state, c->item_id), P.width - 100.0f * m);
        push_slot_text(list, ui::game_text_style(fonts, name_size), x, P.top + 4.0f * m, kChosenName, name);
        const std::uint32_t prompt_size = std::max<std::uint32_t>(8, round_size(9.0f * m, 0, 1000));
        push_slot_text(list, ui::game_text_style(fonts, prompt_size), x, P.top + 26.0f * m, kChooserPrompt, kChooseSlotText);
    }
    const std::uint32_t label_size = std::max<std::uint32_t>(8, round_size(12.0f * m, 0, 1000));
    const std::size_t label_style = ui::game_text_style(fonts, label_size);
    for (std::size_t g = 0; g < l.slots.size(); ++g) {
        const ui::UiRect& box = l.slots[g];
        ui::push_bordered_rect(list, box, kBoxFill, kHighlightEdge);
        const game::QuickSlot& q = state.quick_item_slots[g];
        if (const rules::ItemData* item = q.set == 1 ? slot_item_data(state, q.item_id) : nullptr)
            push_item_data_icon(list, *item, inset_by(box, 6.0f * m), kBoxIconTint);
        const std::string label = key_label(state, g);
        if (label.empty()) continue;
        const float x = box.left + (box.width - label_width(fonts, label_style, label)) / 2.0f;
        push_slot_text(list, label_style, x, box.bottom + 4.0f * m, kHighlightEdge, label);
    }
    ui::push_bordered_rect(list, l.button, kCancelFill, kCancelEdge);
    const std::uint32_t cancel_size = std::max<std::uint32_t>(8, round_size(10.0f * m, 0, 1000));
    ui::push_text_centered_full(list, fonts, cancel_size, l.button, kCancelText, kChooserCancelText);
}

// ---- The feature ----

QuickItemsFeature::QuickItemsFeature(ui::FontCell* fonts, ActiveLayout active_layout)
    : fonts_(fonts), active_layout_(std::move(active_layout)) {}

void QuickItemsFeature::attach(game::StageHost& host) {
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    const ui::InputGate* gate = &host.frame().gate();
    const auto frame = [this, &state, &session, gate](std::uint32_t w, std::uint32_t h) {
        return QuickSlotFrame{.session = session,
                              .w = w,
                              .h = h,
                              .touch = state.settings.touch_layout,
                              .layout = active_layout_ ? active_layout_() : &state.settings.hud_layout,
                              .gate = gate};
    };
    // The chooser is modal while the bag's choice is open; else the slots
    // take their clicks. The keys stay with the in-game step.
    host.input_slot(hud::InputSlot::quick_slot_click, [this, &state, frame](hud::FramePass& pass, const ui::FrameInput& in) {
        const QuickSlotFrame f = frame(pass.width, pass.height);
        if (update_shortcut_chooser(state, f, in)) {
            press_ = {};
            return true;
        }
        return update_quick_slots(state, press_, f, in);
    });
    host.draw_slot(hud::DrawSlot::quick_items, [this, &state, frame](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (fonts_) draw_quick_slot_bar(list, state, *fonts_, frame(pass.width, pass.height));
    });
    host.draw_slot(hud::DrawSlot::quick_slot_chooser, [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (fonts_) draw_shortcut_chooser(list, state, *fonts_, pass.width, pass.height, state.settings.touch_layout);
    });
    // The layout editor finds the six squares where the bar draws them, laid
    // out from the layout it edits.
    hud::HudProviders& providers = host.hud_providers();
    for (std::uint32_t k = 0; k < hud::kQuickSlotElements; ++k)
        providers.element_rect[hud::kFirstQuickSlotElement + k] =
            [&state, k](const settings::HudLayout& layout, std::uint32_t w,
                        std::uint32_t h) -> std::optional<ui::UiRect> {
            if (!state.settings.touch_layout) return std::nullopt;
            return quick_slot_rect(&layout, w, h, true, k);
        };
    // On the touch layout the shown squares are the HUD, and the chooser the
    // whole screen while it is open.
    host.hit_shapes([&state, frame](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (const InventoryWindow* win = inventory_window(state); win && win->quick_slot_choose.flag != 0) {
            table.add_rect(ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)));
            return;
        }
        const QuickSlotFrame f = frame(w, h);
        if (!f.touch || !quick_slots_shown(state, f)) return;
        for (std::size_t k = 0; k < game::kQuickSlots; ++k) table.add_rect(quick_slot_rect(f.layout, w, h, true, k));
    });
}

void QuickItemsFeature::connection_lost(game::GameState&) { press_ = {}; }

}  // namespace vanto::inven

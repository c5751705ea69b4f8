#include "lobby/accessory_bar.hpp"

#include <algorithm>
#include <cmath>

#include "platform/secret.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace accessory_detail {

constexpr std::uint32_t kFill = 0xF0171C21;
constexpr std::uint32_t kGold = 0xFFD5B479;
constexpr std::uint32_t kLight = 0xFFE9E4D8;

// The focused edit box when it and every control above it are visible.
std::optional<std::size_t> visible_focused_box(const OuterStage& stage) {
    const auto& tree = stage.tree;
    const auto box = tree.focused_box;
    if (!box) return std::nullopt;
    for (std::optional<std::size_t> n = *box; n; n = tree.node(*n).parent)
        if (!tree.node(*n).visible) return std::nullopt;
    return box;
}

ui::UiRect hide_button(const TouchEntry& e) {
    const float a = std::max(e.screen_width - 126.0f, 4.0f);
    return ui::UiRect::from_xywh(a, 24.0f, 114.0f, 34.0f);
}

ui::UiRect done_button(const ui::UiRect& bar) {
    return ui::UiRect::from_xywh(bar.right - 104.0f, bar.top + 7.0f, 96.0f, bar.height - 14.0f);
}

// The field's name on the bar: the login and registration boxes' labels.
std::string field_name(const OuterStage& stage, std::size_t box) {
    const auto parent = stage.tree.node(box).parent;
    const std::uint32_t id = stage.tree.node(box).numeric_id;
    for (bool registration : {false, true}) {
        const std::size_t manager = registration ? stage.registration.edit_manager : stage.login.edit_manager;
        if (!parent || manager == 0 || *parent != manager) continue;
        for (const FormFieldLabel& f : account_form_fields(stage, registration))
            if (f.field_id == id) return f.label;
    }
    return {};
}

}  // namespace accessory_detail

bool keyboard_buttons_shown(const OuterStage& stage, const TouchEntry& entry) {
    return entry.touch_active && entry.keyboard_open && stage.tree.editing.active && !outer_text_form_open(stage);
}

std::optional<ui::UiRect> touch_input_bar_rect(const OuterStage& stage, const TouchEntry& entry) {
    if (!keyboard_buttons_shown(stage, entry)) return std::nullopt;
    if (!accessory_detail::visible_focused_box(stage)) return std::nullopt;
    const float top = std::max((1.0f - entry.keyboard_fraction) * entry.screen_height - kAccessoryBarHeight, 0.0f);
    return ui::UiRect::from_xywh(0.0f, top, entry.screen_width, kAccessoryBarHeight);
}

std::optional<ui::UiRect> keyboard_button_rect(const OuterStage& stage, const TouchEntry& entry) {
    if (!keyboard_buttons_shown(stage, entry)) return std::nullopt;
    if (auto bar = touch_input_bar_rect(stage, entry)) return accessory_detail::done_button(*bar);
    return accessory_detail::hide_button(entry);
}

void draw_accessory_bar(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    using namespace accessory_detail;
    if (!keyboard_buttons_shown(stage, entry) || !stage.tree.fonts) return;
    ui::FontCell& fonts = *stage.tree.fonts;
    const auto bar = touch_input_bar_rect(stage, entry);
    if (!bar) {
        const ui::UiRect b = hide_button(entry);
        ui::push_bordered_rect(list, b, kFill, kGold);
        ui::push_text_top_left(list, fonts, ui::UiRect::from_xywh(b.left + 8.0f, 33.0f, 98.0f, 22.0f), "Hide keyboard",
                               10, kLight);
        return;
    }
    const ui::UiRect& r = *bar;
    ui::push_quad_command(list, r, 0xF20B0E11);
    ui::push_quad_command(list, ui::UiRect::from_xywh(r.left, r.top, r.width, 1.0f), 0xC0D5B479);
    const std::size_t box = *stage.tree.focused_box;
    float x = r.left + 14.0f;
    if (const std::string name = field_name(stage, box); !name.empty()) {
        const std::size_t style = ui::game_text_style(fonts, 10);
        ui::TextSize s;
        {
            auto held = fonts.hold();
            s = ui::measure_ui_text(*held, style, name);
        }
        list.emplace_back(ui::TextCmd{name, style, x, std::round(r.top + (r.height - static_cast<float>(s.height)) / 2.0f), kGold});
        x += static_cast<float>(s.width) + 14.0f;
    }
    const ui::UiRect field =
        ui::UiRect::from_xywh(x, r.top + 8.0f, std::max(r.right - 116.0f - x, 40.0f), r.height - 16.0f);
    ui::push_bordered_rect(list, field, 0xFF151A1E, 0xFF5A4C36);

    std::string text = ui::to_utf8(stage.tree.editing.characters);
    if (ui::edit_box_payload(stage.tree, box).password) {
        const std::size_t n = stage.tree.editing.characters.size();
        platform::wipe(text);
        text.assign(n, '*');
    }
    std::string shown = ui::mark_untranslated(text);
    platform::wipe(text);
    const std::size_t mark = std::min(ui::kUntranslatedMark.size(), shown.size());
    const std::size_t style = ui::game_text_style(fonts, 12);
    ui::TextSize s;
    auto measure = [&] {
        auto held = fonts.hold();
        s = ui::measure_ui_text(*held, style, shown);
    };
    measure();
    while (shown.size() > mark && static_cast<float>(s.width) > field.width - 20.0f) {
        std::size_t pos = mark;
        ui::next_code_point(shown, pos);
        shown.erase(mark, pos - mark);
        measure();
    }
    const float text_width = shown.size() > mark ? static_cast<float>(s.width) : 0.0f;
    {
        ui::TextSize ag;
        {
            auto held = fonts.hold();
            ag = ui::measure_ui_text(*held, style, "Ag");
        }
        list.emplace_back(ui::TextCmd{std::move(shown), style, field.left + 10.0f,
                                      std::round(field.top + (field.height - static_cast<float>(ag.height)) / 2.0f),
                                      kLight});
    }
    if (ui::caret_blink_on(entry.wall)) {
        const float cx =
            std::min(field.left + 10.0f + std::min(text_width, field.width - 20.0f) + 2.0f, field.right - 4.0f);
        ui::push_quad_command(list, ui::UiRect::from_xywh(cx, field.top + 7.0f, 2.0f, field.height - 14.0f), kGold);
    }
    const ui::UiRect done = done_button(r);
    ui::push_bordered_rect(list, done, kFill, kGold);
    ui::draw_centered_label(fonts, list, done, "Done", 11, kGold);
}

}  // namespace vanto::lobby

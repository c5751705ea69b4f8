#include "hud/key_input.hpp"

#include <algorithm>
#include <cmath>

#include "ui/cfg_widgets.hpp"
#include "ui/ui_icons.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::hud {

namespace key_input_detail {

// The button of a mouse code: 0 left, 1 right, 2 middle.
std::uint8_t* button(ui::FrameInput& in, std::uint8_t code) {
    switch (code) {
        case 0: return &in.left;
        case 1: return &in.right;
        case 2: return &in.middle;
        default: return nullptr;
    }
}
std::uint8_t button_state(const ui::FrameInput& in, std::uint8_t code) {
    switch (code) {
        case 0: return in.left;
        case 1: return in.right;
        case 2: return in.middle;
        default: return 0;
    }
}

float clampf(float v, float lo, float hi) { return std::min(std::max(v, lo), hi); }

}  // namespace key_input_detail

KeyBindingList make_key_binding_list(std::vector<settings::KeyBinding> bindings) {
    KeyBindingList list{std::move(bindings), true};
    for (const settings::KeyBinding& b : list.bindings)
        if (b.default_device != settings::kDeviceKey) list.mouse_pass_through = false;
    return list;
}

ui::FrameInput apply_key_bindings(const KeyBindingList& list, const ui::FrameInput& input) {
    using key_input_detail::button;
    using key_input_detail::button_state;
    ui::FrameInput out = input;
    if (list.bindings.empty()) {
        if (!list.mouse_pass_through) out.left = out.middle = out.right = 0;
        return out;
    }
    // Every key that takes part in a binding starts with no state.
    for (const settings::KeyBinding& b : list.bindings) {
        if (b.default_device == settings::kDeviceKey) out.keys[b.default_code] = 0;
        if (b.device == settings::kDeviceKey) out.keys[b.code] = 0;
    }
    if (list.mouse_pass_through) {
        for (const settings::KeyBinding& b : list.bindings) {
            const std::uint8_t value = b.device == settings::kDeviceKey ? input.keys[b.code] : 0;
            if (b.default_device == settings::kDeviceKey) out.keys[b.default_code] = value;
        }
        return out;
    }
    ui::FrameInput buttons;
    buttons.left = buttons.middle = buttons.right = 0;
    for (const settings::KeyBinding& b : list.bindings) {
        const std::uint8_t value = b.device == settings::kDeviceKey ? input.keys[b.code] : button_state(input, b.code);
        if (b.default_device == settings::kDeviceKey) {
            out.keys[b.default_code] = value;
        } else if (std::uint8_t* target = button(buttons, b.default_code)) {
            *target = value;
        }
    }
    out.left = buttons.left;
    out.middle = buttons.middle;
    out.right = buttons.right;
    return out;
}

bool game_menu_hidden(const ui::InputGate& gate, bool touch_layout) {
    using E = ui::GateEntry;
    if (gate.is_open(E::game_menu)) return false;
    if (gate.is_open(E::skill) || gate.is_open(E::bag) || gate.is_open(E::character)) return true;
    if (!touch_layout) return false;
    constexpr E covering[] = {E::party,         E::friends,    E::chat,      E::auto_hunt,  E::personal_store,
                              E::auto_potion,   E::mall_shop,  E::mall_bank, E::crafting,   E::key_binding,
                              E::world_map,     E::inspect,    E::pet,       E::destiny_box, E::workshop,
                              E::codex,         E::pandora,    E::ranking,   E::trade,      E::incoming_request,
                              E::outgoing_request};
    return std::any_of(std::begin(covering), std::end(covering), [&](E e) { return gate.is_open(e); });
}

bool run_skill_bar_step(const HudView& view, EditorRects* editor, const SkillBarStep& skill_bar,
                        const ui::FrameInput& input, std::uint32_t w, std::uint32_t h) {
    if (editor && view.editing) {
        for (std::size_t i = 0; i < kEditorElements; ++i) {
            const std::uint32_t e = kFirstEditorElement + static_cast<std::uint32_t>(i);
            std::optional<ui::UiRect> d;
            if (e <= kLastHudPanel) {
                d = default_hud_element_rect(view, e, w, h);
            } else {
                // The two round buttons stand on the touch action dock.
                const ui::WidePanelLayout dock = ui::compute_wide_panel_scale(w, h);
                const ui::UiPoint c = dock.buttons[e == kAutoHuntElement ? kAutoHuntDockButton : kBattleIdleDockButton];
                d = ui::UiRect::from_xywh(c.x - dock.radius, c.y - dock.radius, 2 * dock.radius, 2 * dock.radius);
            }
            (*editor)[i] = d ? layout_hud_panel(*view.editing, e, *d, w, h, !view.touch_layout) : ui::UiRect{};
        }
    }
    return skill_bar ? skill_bar(input, w, h) : false;
}

ui::UiRect pet_status_panel_rect(const HudView& view, std::uint32_t w, std::uint32_t h) {
    const BuffIconLayout icons = layout_buff_icons(view, w, h);
    return ui::UiRect::from_xywh(icons.rect.left, icons.rect.bottom + 8.0f, kPetPanelWidth, kPetPanelHeight);
}

void draw_pet_status_panel(ui::UiDrawList& list, const HudView& view, const std::optional<PetStatus>& pet,
                           const ui::UiConfig& config, ui::FontCell& fonts, std::uint32_t w, std::uint32_t h) {
    if (!pet) return;
    const ui::UiRect panel = pet_status_panel_rect(view, w, h);
    const float left = panel.left, top = panel.top;
    ui::push_bordered_rect(list, panel, kPetPanelFill, kPetPanelBorder);
    float d = 5.0f;
    if (pet->card_icon) {
        ui::push_item_icon(list, *pet->card_icon, ui::UiRect::from_xywh(left + 3.0f, top + 3.0f, 26.0f, 26.0f),
                           0xFFFFFFFFu);
        d = 34.0f;
    }
    const float width = kPetPanelWidth - d - 5.0f;
    ui::DrawString name = ui::ellipsize_text(fonts, kPetNamePoints, pet->name, width);
    std::size_t style = 0;
    {
        auto held = fonts.hold();
        style = ui::get_text_style(*held, "GameText", kPetNamePoints, kGameTextStyleWord);
    }
    list.push_back(ui::TextCmd{std::move(name), style, left + d, top + 3.0f, kPetNameColour});
    ui::draw_progress_bar_cfg(list, config, ui::UiRect::from_xywh(left + d, top + 20.0f, width, 8.0f), pet->satiety);
}

QuestWindowLayout quest_window_layout(std::uint32_t w, std::uint32_t h, bool touch) {
    using key_input_detail::clampf;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    QuestWindowLayout q;
    q.touch = touch ? 1 : 0;
    if (touch) {
        const float ww = std::min(W - 16.0f, 980.0f), wh = std::min(H - 12.0f, 640.0f);
        const float x = std::floor((W - ww) / 2.0f), y = std::floor((H - wh) / 2.0f);
        const float xr = x + ww, yb = y + wh;
        q.window = ui::UiRect::from_xywh(x, y, ww, wh);
        q.header = ui::UiRect::from_xywh(x, y, ww, 44.0f);
        q.close = ui::UiRect::from_xywh(xr - 52.0f, y + 2.0f, 48.0f, 40.0f);
        const float u = clampf(0.36f * ww, 220.0f, 360.0f);
        const float k = (u - 6.0f) / 2.0f;
        q.first_tab = ui::UiRect::from_xywh(x + 10.0f, y + 50.0f, k, 40.0f);
        q.second_tab = ui::UiRect::from_xywh(x + 10.0f + k + 6.0f, y + 50.0f, k, 40.0f);
        q.list = ui::UiRect::from_xywh(x + 10.0f, y + 96.0f, u, yb - 10.0f - (y + 96.0f));
        q.row_height = 46.0f;
        const float dl = x + 10.0f + u + 10.0f, dr = xr - 10.0f;
        const float bt = yb - 52.0f;
        q.detail = ui::UiRect::from_xywh(dl, y + 50.0f, dr - dl, bt - 8.0f - (y + 50.0f));
        const float m = (q.detail.width - 18.0f) / 4.0f;
        for (std::size_t i = 0; i < q.actions.size(); ++i)
            q.actions[i] = ui::UiRect::from_xywh(dl + static_cast<float>(i) * (m + 6.0f), bt, m, 42.0f);
        q.text_size = H < 520.0f ? 11 : 12;
        return q;
    }
    const float a = clampf(H / 620.0f, 1.0f, 1.5f);
    const float ww = std::min(W - 8.0f, 620.0f * a), wh = std::min(H - 8.0f, 440.0f * a);
    const float x = std::floor((W - ww) / 2.0f), y = std::floor((H - wh) / 2.0f);
    const float xr = x + ww, yb = y + wh;
    q.window = ui::UiRect::from_xywh(x, y, ww, wh);
    q.header = ui::UiRect::from_xywh(x, y, ww, 30.0f * a);
    q.close = ui::UiRect::from_xywh(xr - 30.0f * a, y + 3.0f, 26.0f * a, 24.0f * a);
    const float u = std::floor(0.36f * ww);
    const float k = (u - 4.0f) / 2.0f;
    const float tab_top = y + 30.0f * a + 6.0f;
    q.first_tab = ui::UiRect::from_xywh(x + 8.0f, tab_top, k, 26.0f * a);
    q.second_tab = ui::UiRect::from_xywh(x + 8.0f + k + 4.0f, tab_top, k, 26.0f * a);
    const float list_top = q.first_tab.bottom + 4.0f;
    q.list = ui::UiRect::from_xywh(x + 8.0f, list_top, u, yb - 8.0f - list_top);
    q.row_height = 28.0f * a;
    const float dl = x + 8.0f + u + 8.0f, dr = xr - 8.0f;
    const float bt = yb - 8.0f - 28.0f * a;
    q.detail = ui::UiRect::from_xywh(dl, tab_top, dr - dl, bt - 6.0f - tab_top);
    const float m = (q.detail.width - 12.0f) / 4.0f;
    for (std::size_t i = 0; i < q.actions.size(); ++i)
        q.actions[i] = ui::UiRect::from_xywh(dl + static_cast<float>(i) * (m + 4.0f), bt, m, 28.0f * a);
    q.text_size = a >= 1.3f ? 11 : 10;
    return q;
}

}  // namespace vanto::hud

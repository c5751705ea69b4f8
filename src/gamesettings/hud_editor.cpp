// The HUD layout editor: the working copy, its button grid, selecting and
// dragging elements, and the editor's drawing.
#include <algorithm>
#include <cmath>
#include <span>
#include <string>
#include <utility>

#include <fmt/format.h>

#include "gamesettings/settings_layout.hpp"
#include "gamesettings/settings_windows.hpp"
#include "gamesettings/window_text.hpp"
#include "hud/hud_panel.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::gamesettings {
namespace hud_editor_detail {

constexpr std::string_view kNames[settings::kHudElementCount] = {
    "Joystick", "Skill 1", "Skill 2", "Skill 3", "Skill 4", "Skill 5", "Skill 6", "Skill 7", "Skill 8", "Attack",
    "Loot", "Change target", "Walk / run", "Ride", "Skill page", "Item Q", "Item W", "Item E", "Item A", "Item S",
    "Item D", "Menu", "Force PK", "Skill 9", "Skill 10", "Status bars & buffs", "Chat", "Mini map", "Quest tracker",
    "Party list", "Target", "Kill feed", "Voice chat", "Auto hunt", "Battle / idle", "Auto potion", "Quick chat",
};

constexpr std::string_view kPcButtons[] = {"Previous", "Next", "Smaller", "Larger", "Reset", "Reset all", "Cancel", "Save"};
constexpr std::string_view kTouchButtons[] = {"Previous",  "Next",   "Smaller",  "Larger",
                                              "Reset",     "Reset all", "Cancel", "Save",
                                              "Skills \xE2\x88\x92", "Skills +", "Reset skills"};

constexpr float kGridMaxWidth = 590;
constexpr float kButtonHeight = 44;
constexpr float kRowStep = 48;
constexpr float kBoxAbove = 58;  // the editor box over the grid
constexpr float kPcBand = 96, kTouchBand = 144;
constexpr std::uint32_t kGold = 0xFFD5B479;

settings::ElementPlacement& placement(settings::HudLayout& layout, std::uint32_t element, bool touch) {
    if (!touch && is_hud_panel(element)) return layout.pc_panels[element - settings::kFirstPcPanel];
    return layout.elements[element];
}
const settings::ElementPlacement& placement(const settings::HudLayout& layout, std::uint32_t element, bool touch) {
    return placement(const_cast<settings::HudLayout&>(layout), element, touch);
}

bool visible(const ui::UiRect& r) { return r.height > 0; }
float area(const ui::UiRect& r) { return r.width * r.height; }
ui::UiPoint centre(const ui::UiRect& r) { return {r.left + r.width / 2, r.top + r.height / 2}; }

// The element under the point: in the touch layout the last control holding
// it, else the smallest panel holding it; the PC layout has only panels.
std::optional<std::uint32_t> element_at(std::span<const ui::UiRect> rects, bool touch, float x, float y) {
    if (touch) {
        std::optional<std::uint32_t> last;
        for (std::uint32_t e = 0; e < rects.size(); ++e) {
            if (!is_hud_panel(e) && visible(rects[e]) && ui::rect_contains_inclusive(rects[e], x, y)) last = e;
        }
        if (last) return last;
    }
    std::optional<std::uint32_t> best;
    for (std::uint32_t e = settings::kFirstPcPanel; e < settings::kFirstPcPanel + settings::kPcPanelCount; ++e) {
        if (e >= rects.size() || !visible(rects[e]) || !ui::rect_contains_inclusive(rects[e], x, y)) continue;
        if (!best || area(rects[e]) < area(rects[*best])) best = e;
    }
    return best;
}

void press_button(SettingsWindows& windows, SettingsTarget& target, std::string_view label,
                  std::span<const ui::UiRect> rects, std::uint32_t w, std::uint32_t h) {
    HudEditorState& ed = windows.editor;
    settings::HudLayout& lay = *ed.working;
    const bool touch = target.hud.touch_layout;
    const std::uint32_t n = static_cast<std::uint32_t>(settings::kHudElementCount);
    const std::uint32_t first = settings::kFirstPcPanel, panels = settings::kPcPanelCount;
    auto resize = [&](float step) {
        const ui::UiRect& r = rects[ed.selected];
        if (!visible(r)) return;
        settings::ElementPlacement& p = placement(lay, ed.selected, touch);
        const float old = p.custom != 0 ? p.scale : 1.0f;
        const ui::UiPoint c = centre(r);
        p = {1, c.x / static_cast<float>(w), c.y / static_cast<float>(h),
             std::clamp(old + step, settings::kMinPlacementScale, settings::kMaxPlacementScale)};
    };
    if (label == "Previous") {
        ed.selected = touch ? (ed.selected + n - 1) % n
                            : first + ((std::clamp(ed.selected, first, first + panels - 1) - first + panels - 1) % panels);
    } else if (label == "Next") {
        ed.selected = touch ? (ed.selected + 1) % n
                            : first + ((std::clamp(ed.selected, first, first + panels - 1) - first + 1) % panels);
    } else if (label == "Smaller") {
        resize(-kPlacementScaleStep);
    } else if (label == "Larger") {
        resize(kPlacementScaleStep);
    } else if (label == "Reset") {
        settings::ElementPlacement& p = placement(lay, ed.selected, touch);
        p.custom = 0;
        p.scale = 0;
    } else if (label == "Reset all") {
        lay.pc_panels.fill({});
        if (touch) {
            lay.elements.fill({});
            lay.skill_scale = 1.0f;
        }
    } else if (label == "Cancel") {
        ed.working.reset();
    } else if (label == "Save") {
        target.hud.layout = lay;
        ed.working.reset();
        settings::save_options_file(target.hud);
    } else if (label == kTouchButtons[8]) {
        lay.skill_scale = std::clamp(lay.skill_scale - kSkillScaleStep, settings::kMinSkillScale, settings::kMaxSkillScale);
    } else if (label == "Skills +") {
        lay.skill_scale = std::clamp(lay.skill_scale + kSkillScaleStep, settings::kMinSkillScale, settings::kMaxSkillScale);
    } else if (label == "Reset skills") {
        lay.skill_scale = 1.0f;
    }
}

using ui::ltrb;

// A panel's name inside its top-left corner, cut to stay inside the panel.
void push_panel_name(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& r, std::uint32_t colour,
                     std::string_view name) {
    ui::push_text_top_left(list, fonts, ltrb(r.left + 4, r.top + 4, r.right - 4, r.bottom), name, 9, colour);
}

}  // namespace hud_editor_detail

std::string_view hud_element_name(std::uint32_t element) {
    return element < settings::kHudElementCount ? hud_editor_detail::kNames[element] : std::string_view{};
}

bool is_hud_panel(std::uint32_t element) {
    return element >= settings::kFirstPcPanel && element < settings::kFirstPcPanel + settings::kPcPanelCount;
}

void start_hud_editor(HudEditorState& editor, const settings::HudSettings& hud) {
    editor = HudEditorState{};
    editor.working = hud.layout;
    editor.selected = hud.touch_layout ? kAttackElement : kChatElement;
}

std::array<ui::UiRect, settings::kHudElementCount> hud_element_rects(const settings::HudLayout& layout, bool touch,
                                                                     const HudElementDefaults& defaults,
                                                                     std::uint32_t w, std::uint32_t h) {
    std::array<ui::UiRect, settings::kHudElementCount> out{};
    if (!defaults) return out;
    for (std::uint32_t e = 0; e < out.size(); ++e) {
        const HudElementDefault d = defaults(layout, e, w, h);
        if (!d.shown || d.rect.height <= 0) continue;
        out[e] = d.placed ? d.rect : hud::layout_hud_panel(layout, e, d.rect, w, h, !touch);
    }
    return out;
}

std::vector<EditorButton> hud_settings_panel(std::uint32_t selected, bool pc_layout, std::uint32_t w, std::uint32_t h,
                                             std::span<const ui::UiRect> rects) {
    using namespace hud_editor_detail;
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    const float G = std::min(W - 20, kGridMaxWidth);
    const float X = (W - G) / 2;
    const float E = pc_layout ? kPcBand : kTouchBand;
    float t = std::clamp(0.34f * H, 64.0f, 170.0f);
    if (selected < rects.size() && visible(rects[selected])) {
        const ui::UiRect& r = rects[selected];
        auto reaches = [&](float top) { return r.bottom >= top - kBoxAbove && r.top <= top + E; };
        if (reaches(t)) {
            const float t2 = std::max(t, H - 10 - E);
            if (!reaches(t2) || centre(r).y < H / 2) t = t2;
        }
    }
    const std::span<const std::string_view> labels =
        pc_layout ? std::span<const std::string_view>(kPcButtons) : std::span<const std::string_view>(kTouchButtons);
    std::vector<EditorButton> out;
    out.reserve(labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const float left = X + static_cast<float>(i % 4) * G / 4;
        const float top = t + static_cast<float>(i / 4) * kRowStep;
        out.push_back({labels[i], ui::UiRect::from_xywh(left, top, G / 4 - 3, kButtonHeight)});
    }
    return out;
}

void handle_hud_editor_input(SettingsWindows& windows, SettingsTarget& target, const ui::FrameInput& input,
                             std::uint32_t w, std::uint32_t h) {
    using namespace hud_editor_detail;
    HudEditorState& ed = windows.editor;
    if (!ed.working) return;
    if (ui::key_pressed(input, kKeyEscape)) {
        ed = HudEditorState{};
        return;
    }
    const bool touch = target.hud.touch_layout;
    const float x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    auto rects = hud_element_rects(*ed.working, touch, target.element_defaults, w, h);
    const auto buttons = hud_settings_panel(ed.selected, !touch, w, h, rects);
    auto button_at = [&]() -> std::optional<std::size_t> {
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            if (ui::rect_contains_inclusive(buttons[i].rect, x, y)) return i;
        }
        return std::nullopt;
    };
    if ((input.left & ui::kButtonPressed) != 0) {
        ed.drag.active = false;
        if (!button_at()) {
            if (const auto e = element_at(rects, touch, x, y)) ed.selected = *e;
            if (ed.selected < rects.size() && visible(rects[ed.selected])) {
                ed.drag.active = true;
                ed.drag.press = {x, y};
                ed.drag.centre = centre(rects[ed.selected]);
            }
        }
    } else if ((input.left & ui::kButtonHeld) != 0 && ed.drag.active) {
        const float dx = x - ed.drag.press.x, dy = y - ed.drag.press.y;
        if (std::fabs(dx) + std::fabs(dy) > 1.0f) {
            settings::ElementPlacement& p = placement(*ed.working, ed.selected, touch);
            const float scale = p.custom != 0 ? p.scale : 1.0f;
            p = {1, std::clamp((ed.drag.centre.x + dx) / static_cast<float>(w), 0.0f, 1.0f),
                 std::clamp((ed.drag.centre.y + dy) / static_cast<float>(h), 0.0f, 1.0f), scale};
        }
    }
    if ((input.left & ui::kButtonReleased) == 0) return;
    // Buttons act on the release over them, wherever the press began; a
    // release that ends a drag moves the panel and nothing else.
    const bool dragged = std::exchange(ed.drag.active, false);
    if (dragged) return;
    if (const auto b = button_at()) press_button(windows, target, buttons[*b].label, rects, w, h);
}

void draw_hud_layout_editor(ui::UiDrawList& list, const HudEditorState& editor, bool touch, ui::FontCell& fonts,
                            std::uint32_t w, std::uint32_t h, std::span<const ui::UiRect> rects) {
    using namespace hud_editor_detail;
    if (!editor.working) return;
    const settings::HudLayout& lay = *editor.working;
    // 1-2: the panels, then the selection over them.
    for (std::uint32_t e = settings::kFirstPcPanel; e < settings::kFirstPcPanel + settings::kPcPanelCount; ++e) {
        if (e == editor.selected || e >= rects.size() || !visible(rects[e])) continue;
        ui::push_bordered_rect(list, rects[e], 0x18FFFFFF, 0xA0A08A60);
        push_panel_name(list, fonts, rects[e], 0xFFE9E4D8, hud_element_name(e));
    }
    if (editor.selected < rects.size() && visible(rects[editor.selected])) {
        const ui::UiRect& r = rects[editor.selected];
        ui::push_bordered_rect(list, r, 0x225E4E20, kGold);
        if (is_hud_panel(editor.selected)) {
            push_panel_name(list, fonts, r, kGold, hud_element_name(editor.selected));
        }
    }
    const auto buttons = hud_settings_panel(editor.selected, !touch, w, h, rects);
    // 3-5: the box over the grid with the element's name and scale.
    const float t = buttons.front().rect.top;
    const float G = std::min(static_cast<float>(w) - 20, kGridMaxWidth);
    const float X = (static_cast<float>(w) - G) / 2;
    const ui::UiRect box = ltrb(X, t - kBoxAbove, X + G, t - 3);
    ui::push_bordered_rect(list, box, 0xF316191C, 0xFF514532);
    const settings::ElementPlacement& p = placement(lay, editor.selected, touch);
    const int percent = static_cast<int>(std::lround((p.custom != 0 ? p.scale : 1.0f) * 100));
    std::string first = fmt::format("{}  \xC2\xB7  {}%", hud_element_name(editor.selected), percent);
    if (touch) {
        first += fmt::format("     All skills  \xC2\xB7  {}%", static_cast<int>(std::lround(lay.skill_scale * 100)));
    }
    ui::push_text_at(list, fonts, 12, box.left + 10, box.top + 8, kGold, std::move(first));
    ui::push_text_at(list, fonts, 9, box.left + 10, box.top + 32, 0xFFE9E4D8,
                     touch ? "Drag a control or panel to move it. Smaller / Larger resize it."
                           : "Drag a panel to move it; Smaller / Larger resize it.");
    // 6: the buttons.
    for (const EditorButton& b : buttons) {
        const bool save = b.label == "Save";
        ui::push_bordered_rect(list, b.rect, save ? 0xEC3C3020 : 0xF0171C21, save ? kGold : 0xFF514532);
        push_text_centred(list, fonts, 10, ui::kStandardStyleWord, b.rect, save ? kGold : 0xFFE9E4D8, b.label);
    }
}

}  // namespace vanto::gamesettings

#include "hud/map_move.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "hud/key_input.hpp"
#include "ui/font.hpp"

namespace vanto::hud {

namespace map_move_detail {

bool within(float v, float a, float b) { return v >= std::min(a, b) && v <= std::max(a, b); }

}  // namespace map_move_detail

const MoveGate* active_move_gate(const MapMoveView& view) {
    using map_move_detail::within;
    if (view.move_pending || view.gates_ready != 1 || view.time_on_map < kMapMoveQuietTime || view.dead)
        return nullptr;
    const auto& p = view.position;
    for (const MoveGate& g : view.gates)
        if ((g.flags & kMoveGateFlag) != 0 && within(p[0], g.corner_a[0], g.corner_b[0]) &&
            within(p[1], g.corner_a[1], g.corner_b[1]) && within(p[2], g.corner_a[2], g.corner_b[2]))
            return &g;
    return nullptr;
}

MapMoveLayout map_move_layout(const MapMoveView& view, std::uint32_t w, std::uint32_t h) {
    const float W = static_cast<float>(w), H = static_cast<float>(h);
    MapMoveLayout l;
    if (view.touch_layout) {
        const float bw = std::min(W - 24, 420.0f), bh = 112;
        const float top = std::min(H - bh - 12, std::max(view.status_bottom + 12, 0.38f * H));
        l.box = ui::UiRect::from_xywh((W - bw) / 2, top, bw, bh);
        l.button = ui::UiRect::from_xywh(l.box.left + (bw - 160) / 2, top + 56, 160, 44);
        l.points = 12;
        l.message_y = 18;
    } else {
        const float bw = 295, bh = 62;
        const float top = (H - bh) / 2 - 90;
        l.box = ui::UiRect::from_xywh((W - bw) / 2, top, bw, bh);
        l.button = ui::UiRect::from_xywh(l.box.left + 117.5f, top + 38, 60, 14);
    }
    return l;
}

bool handle_map_move_input(const MapMoveView& view, const ui::FrameInput& input, std::uint32_t w, std::uint32_t h,
                           const std::function<void(const MoveGate&)>& send) {
    const MoveGate* gate = active_move_gate(view);
    if (!gate) return false;
    if (ui::key_pressed(input, kSpaceKey)) {
        send(*gate);
        return true;
    }
    const MapMoveLayout l = map_move_layout(view, w, h);
    const auto x = static_cast<float>(input.cursor[0]), y = static_cast<float>(input.cursor[1]);
    if (x < l.box.left || x > l.box.right || y < l.box.top || y > l.box.bottom) return false;
    if ((input.left & ui::kButtonReleased) != 0 && x >= l.button.left && x <= l.button.right && y >= l.button.top &&
        y <= l.button.bottom) {
        send(*gate);
        return true;
    }
    return input.left != 0;
}

void draw_map_move_dialog(ui::UiDrawList& list, const MapMoveView& view, const MapMoveLook& look, std::uint32_t w,
                          std::uint32_t h) {
    if (!active_move_gate(view)) return;
    const MapMoveLayout l = map_move_layout(view, w, h);
    const ui::UiRect& box = l.box;
    const auto image = [&](std::string_view id, const ui::UiRect& dest) {
        if (!look.config) return;
        if (const ui::ControlCfg* c = ui::find_ui_control(*look.config, id))
            ui::push_sprite_quad(list, c->texture, dest, c->texture_rect, 0xFFFFFFFF);
    };
    image("BASIC_LINE_BOX_BODY_MAPMOVE", box);
    image("BASIC_LINE_BOX_LEFT_MAPMOVE", ui::UiRect::from_xywh(box.left, box.top, 1, box.height));
    image("BASIC_LINE_BOX_RIGHT_MAPMOVE", ui::UiRect::from_xywh(box.right - 1, box.top, 1, box.height));
    image("BASIC_LINE_BOX_TOP_MAPMOVE", ui::UiRect::from_xywh(box.left, box.top, box.width, 1));
    image("BASIC_LINE_BOX_BOTTOM_MAPMOVE", ui::UiRect::from_xywh(box.left, box.bottom - 1, box.width, 1));
    const ui::UiRect& b = l.button;
    image("BASIC_TEXT_BUTTON_IMAGE_LEFT14", ui::UiRect::from_xywh(b.left, b.top, 5, b.height));
    image("BASIC_TEXT_BUTTON_IMAGE_CENTER14", ui::UiRect::from_xywh(b.left + 5, b.top, b.width - 10, b.height));
    image("BASIC_TEXT_BUTTON_IMAGE_RIGHT14", ui::UiRect::from_xywh(b.right - 5, b.top, 5, b.height));
    if (!look.fonts) return;
    std::string message(look.label);
    std::string button;
    if (look.texts) {
        message += data::get_game_text(*look.texts, "MAPMOVE_MESSAGE", 0);
        button = data::get_game_text(*look.texts, "MAPMOVE_OKBUTTON", 0);
    }
    if (button.empty()) button = std::string(kMapMoveButtonFallback);
    auto fonts = look.fonts->hold();
    const std::size_t style = ui::get_text_style(*fonts, "GameText", l.points, kGameTextStyleWord);
    const ui::TextSize m = ui::measure_ui_text(*fonts, style, message);
    list.push_back(ui::TextCmd{std::move(message), style, box.left + (box.width - static_cast<float>(m.width)) / 2,
                               box.top + l.message_y, 0xFFFFFFFF});
    const ui::TextSize t = ui::measure_ui_text(*fonts, style, button);
    list.push_back(ui::TextCmd{std::move(button), style, b.left + (b.width - static_cast<float>(t.width)) / 2,
                               b.top + (b.height - static_cast<float>(t.height)) / 2, 0xFFFFFFFF});
}

}  // namespace vanto::hud

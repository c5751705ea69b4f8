#include "voice/mic_prompt.hpp"

#include <algorithm>
#include <cmath>

#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"

namespace vanto::voice {

namespace {

float prompt_round(double v) { return static_cast<float>(std::round(v)); }

}  // namespace

MicPromptLayout layout_mic_prompt(bool touch, std::uint32_t w, std::uint32_t h) {
    const double W = w, H = h;
    const double s = touch ? std::clamp(H / 540.0, 0.9, 1.6) : 1.0;
    const double pw = std::min(440.0 * s, W - 20.0), ph = std::min(210.0 * s, H - 20.0);
    MicPromptLayout out;
    out.scale = static_cast<float>(s);
    out.panel = ui::xywh(prompt_round((W - pw) / 2), prompt_round((H - ph) / 2), prompt_round(pw), prompt_round(ph));
    const double bw = std::round(std::min((pw - 42.0 * s) / 2.0, 160.0 * s));
    const double bh = std::round(44.0 * s);
    const double u = (pw - (2.0 * bw + 10.0 * s)) / 2.0 + out.panel.left;
    const float top = static_cast<float>(out.panel.top + out.panel.height - bh - 14.0 * s);
    out.buttons[0] = {ui::xywh(prompt_round(u), top, static_cast<float>(bw), static_cast<float>(bh)), kMicPromptContinue};
    out.buttons[1] = {ui::xywh(prompt_round(u + 10.0 * s + bw), top, static_cast<float>(bw), static_cast<float>(bh)),
                      kMicPromptNotNow};
    return out;
}

std::uint32_t mic_prompt_text_size(float scale) {
    return static_cast<std::uint32_t>(std::clamp(std::round(10.0 * static_cast<double>(scale)), 9.0, 16.0));
}

int mic_prompt_hit(const MicPromptLayout& layout, float x, float y) {
    for (std::size_t i = 0; i < layout.buttons.size(); ++i)
        if (ui::rect_contains_inclusive(layout.buttons[i].rect, x, y)) return static_cast<int>(i);
    return -1;
}

void draw_mic_permission_prompt(ui::UiDrawList& list, ui::FontCell& fonts, bool shown, bool touch, std::uint32_t w,
                                std::uint32_t h) {
    if (!shown) return;
    const MicPromptLayout l = layout_mic_prompt(touch, w, h);
    const float s = l.scale;
    const ui::UiRect& P = l.panel;
    const std::uint32_t v = mic_prompt_text_size(s);
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)), 0x88000000);
    ui::draw_frame_panel(list, P, 36.0f * s, 8.0f);
    const float i = prompt_round(32.0 * s);
    ui::push_sprite_quad(list, "@voice-icons.png", ui::xywh(P.left + 12 * s, P.top + 2 * s, i, i),
                         ui::ltrb(0.0f, 0.0f, 1.0f / 6.0f, 1.0f), 0xFFFFFFFF);
    ui::push_text_aligned(list, fonts, v + 2, ui::xywh(P.left + 18 * s + i, P.top + 2 * s, P.width, i), 0xFFD5B479,
                          kMicPromptTitle, false);
    for (std::size_t k = 0; k < kMicPromptBody.size(); ++k)
        ui::push_text_aligned(list, fonts, v,
                              ui::xywh(P.left + 16 * s, P.top + 50 * s + 19 * s * static_cast<float>(k),
                                       P.width - 32 * s, 19 * s),
                              0xFFE9E4D8, kMicPromptBody[k], true);
    for (std::size_t b = 0; b < l.buttons.size(); ++b) {
        ui::push_sprite_quad(list, "@inventory-slots.png", l.buttons[b].rect, ui::ltrb(0.75f, 0.5f, 1.0f, 0.75f),
                             0xFFFFFFFF);
        ui::push_text_aligned(list, fonts, v + 1, l.buttons[b].rect, b == 0 ? 0xFFD5B479 : 0xFFE9E4D8,
                              l.buttons[b].label, true);
    }
}

}  // namespace vanto::voice

#include "hud/damage.hpp"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/log.hpp"

namespace vanto::hud {

namespace damage_detail {

constexpr std::string_view kLog = "VantoClient::hud";

const ui::ControlCfg* find(const ui::UiConfig& config, std::string_view id) {
    const ui::ControlCfg* c = ui::find_ui_control(config, id);
    if (!c) log::debug(kLog, "[INTERFACE] {} not found", id);
    return c;
}

void image(ui::UiDrawList& list, const ui::ControlCfg& c, float x, float y, float w, float h, std::uint32_t colour) {
    ui::push_sprite_quad(list, c.texture, ui::UiRect::from_xywh(x, y, w, h), c.texture_rect, colour);
}

std::uint32_t alpha_colour(float age) {
    const float a = std::isnan(age) ? 0.0f : 255.0f * std::clamp(1.0f - age, 0.0f, 1.0f);
    return (static_cast<std::uint32_t>(std::min(a, 255.0f)) << 24) | 0xFFFFFFu;
}

}  // namespace damage_detail

void draw_damage_numbers(ui::UiDrawList& list, std::span<const DamageFigure> figures, const ui::UiConfig& config) {
    using namespace damage_detail;
    const ui::ControlCfg* dummy = ui::find_ui_control(config, "DAMAGE_DISPLAY_DUMMY");
    const float h0 = dummy ? std::floor(dummy->rect.height / 2.0f) : kDefaultWordHeight;
    char id[40];
    for (const DamageFigure& d : figures) {
        if (d.placed == 0) continue;
        const std::uint32_t c = alpha_colour(d.age);
        float x = d.screen_x;
        const float y = d.screen_y - d.rise;
        if (d.amount == 0) {
            const std::string_view word = (d.flags & kAbsorbFlag) != 0    ? "DAMAGE_DISPLAY_ABSORB"
                                          : (d.flags & kImmuneFlag) != 0 ? "DAMAGE_DISPLAY_IMMUNE"
                                                                         : "DAMAGE_DISPLAY_MISS";
            if (const ui::ControlCfg* w = find(config, word))
                image(list, *w, x, y, std::floor(0.5f * w->rect.width), h0, c);
            continue;
        }
        float k = kDigitScale;
        const auto word = [&](std::uint32_t flag, std::string_view name) {
            if ((d.flags & flag) == 0) return;
            if (const ui::ControlCfg* w = find(config, name)) {
                const float ww = std::floor(0.5f * w->rect.width);
                image(list, *w, x, y, ww, h0, c);
                x += ww;
            }
            k = kStrongDigitScale;
        };
        word(kCriticalFlag, "DAMAGE_DISPLAY_CRITICAL");
        word(kCrushingBlowFlag, "DAMAGE_DISPLAY_CRUSHING_BLOW");
        // The absolute value, in 64 bits so the lowest amount has one too.
        char digits[16];
        std::uint64_t v = d.amount < 0 ? static_cast<std::uint64_t>(-static_cast<std::int64_t>(d.amount))
                                       : static_cast<std::uint64_t>(d.amount);
        std::size_t n = 0;
        do {
            digits[n++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v != 0);
        const std::string_view colour = d.red == 1 ? "RED" : "BLUE";
        for (std::size_t i = n; i-- > 0;) {
            const std::string_view prefix = "DAMAGE_DISPLAY_NUMBER_";
            std::size_t len = 0;
            for (char ch : prefix) id[len++] = ch;
            for (char ch : colour) id[len++] = ch;
            id[len++] = '_';
            id[len++] = digits[i];
            const ui::ControlCfg* g = find(config, std::string_view(id, len));
            if (!g) continue;
            const float w = std::floor(k * g->rect.width), h = std::floor(k * g->rect.height);
            image(list, *g, x, y, w, h, c);
            x += w;
        }
    }
}

}  // namespace vanto::hud

#include "ui/keypad_layout.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::ui {

void locker_amount_dialog_layout(AmountKeypadLayout& out, std::uint32_t width, std::uint32_t height, bool touch) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    // k scales every inner size; the outer size is set apart per layout.
    float k = 0, dw = 0, nominal = 0;
    if (touch) {
        k = 1.7f;
        dw = std::min(W - 24, 357.0f);
        nominal = std::min(H - 16, 363.8f);
    } else {
        k = std::clamp(H / 620, 1.0f, 1.6f);
        dw = 210 * k;
        nominal = 214 * k;
    }
    const float left = std::floor((W - dw) / 2);
    const float top = std::floor((H - nominal) / 2);
    const float mg = 8 * k;
    const float iw = dw - 2 * mg;
    const float x = left + mg;
    out = AmountKeypadLayout{};
    out.title = xywh(x, top + 6 * k, iw, 28 * k);
    out.value_field = xywh(x, out.title.bottom + 2 * k, iw, 20 * k);
    const float gap = 4 * k;
    const float kw = (iw - 2 * gap) / 3;
    const float first_row = out.value_field.bottom + 6 * k;
    for (std::size_t i = 0; i < kAmountKeys; ++i)
        out.keys[i] = xywh(x + static_cast<float>(i % 3) * (kw + gap), first_row + static_cast<float>(i / 3) * 28 * k,
                           kw, 24 * k);
    const float by = first_row + 116 * k;
    const float bw = (iw - 6 * k) / 2;
    out.first_button = xywh(x, by, bw, 20 * k);
    out.second_button = xywh(x + bw + 6 * k, by, bw, 20 * k);
    out.dialog = ltrb(left, top, left + dw, out.first_button.bottom + mg);
    out.text_size = touch ? 13 : k >= 1.3f ? 10 : 9;
}

AmountKeypadLayout locker_amount_dialog_layout(std::uint32_t width, std::uint32_t height, bool touch) {
    AmountKeypadLayout out;
    locker_amount_dialog_layout(out, width, height, touch);
    return out;
}

}  // namespace vanto::ui

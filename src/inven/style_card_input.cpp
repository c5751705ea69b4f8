// The style card window's input: it takes the whole frame while a card is
// open, browses and picks the look on the editing page, turns the preview
// under a drag, and gives a request up after eight seconds without an answer.
#include <algorithm>
#include <chrono>
#include <cmath>

#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "inven/inven.hpp"
#include "ui/frame_input.hpp"

namespace vanto::inven {

namespace style_card_input_detail {

constexpr float kTurnPerPixel = -0.012f;
constexpr std::string_view kNoAnswerText = "The server didn't answer";

bool inside(const ui::UiRect& r, float x, float y) {
    return r.width > 0 && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// A click: the left button released inside the rectangle, and when a press
// was seen, that press inside it too.
struct Clicks {
    bool released = false;
    float x = 0, y = 0;
    const StyleCardState* card = nullptr;
    bool on(const ui::UiRect& r) const {
        if (!released || !inside(r, x, y)) return false;
        return card->press == 0 || inside(r, card->press_pos[0], card->press_pos[1]);
    }
};

// Puts the starting look back on the character after a request that got no
// answer (the gender card previews nothing on the character).
void restore_after_silence(game::GameState& state, StyleCardState& card) {
    auto& look = state.own_actor.look;
    if (card.kind != kGenderCard && look &&
        (look->hair != card.saved_style || look->face != card.saved_face || look->hair_colour != card.saved_color)) {
        look->hair = card.saved_style;
        look->face = card.saved_face;
        look->hair_colour = card.saved_color;
        inven::rebuild_player_model(state);
    }
    if (look) {
        card.saved_style = look->hair;
        card.saved_face = look->face;
        card.saved_color = look->hair_colour;
    }
    card.message = std::string(kNoAnswerText);
}

void set_channel(game::GameState& state, StyleCardState& card, int channel, int value) {
    const int shift = 10 - 5 * channel;
    card.preview_color =
        static_cast<std::uint16_t>((card.preview_color & ~(0x1F << shift)) | (std::clamp(value, 0, 31) << shift));
    show_style_preview(state);
}

void edit(game::GameState& state, StyleCardState& card, const ui::WindowColumnsLayout& l, const Clicks& click,
          const ui::FrameInput& in) {
    if (ui::key_pressed(in, platform::kKeyLeft)) step_style_preview(state, 0, -1);
    if (ui::key_pressed(in, platform::kKeyRight)) step_style_preview(state, 0, +1);
    if (card.kind == kHairColorCard) {
        for (std::size_t k = 0; k < l.cells.size(); ++k)
            if (click.on(l.cells[k])) {
                card.preview_color = style_palette_color(style_class_index(state), k);
                show_style_preview(state);
            }
        for (int c = 0; c < 3; ++c) {
            const StyleChannelButtons b = style_channel_buttons(l.value_rows[static_cast<std::size_t>(c)]);
            if (click.on(b.minus)) step_color_channel(state, c, -1);
            else if (click.on(b.plus)) step_color_channel(state, c, +1);
            else if (click.on(b.bar)) {
                const float f = std::clamp((click.x - b.bar.left) / b.bar.width, 0.0f, 1.0f);
                set_channel(state, card, c, static_cast<int>(std::lround(31.0f * f)));
            }
        }
        return;
    }
    const int rows = card.kind == kGenderCard ? 2 : 1;
    for (int row = 0; row < rows; ++row) {
        const StyleBrowseButtons b = style_browse_buttons(row == 0 ? l.option_row_1 : l.option_row_2);
        if (click.on(b.previous)) step_style_preview(state, row, -1);
        else if (click.on(b.next)) step_style_preview(state, row, +1);
    }
}

}  // namespace style_card_input_detail

void run_style_card_input(game::GameState& state, net::NetSession& session, StyleCardState& card,
                          hud::FramePass& pass) {
    using namespace style_card_input_detail;
    if (card.kind == kNoStyleCard) return;
    const ui::FrameInput& in = pass.main;
    if (card.step != kNoStyleCard) {
        if (card.sent_at && pass.now - *card.sent_at > std::chrono::duration<double>(kStyleCardWait)) {
            card.sent_at.reset();
            restore_after_silence(state, card);
        }
        const ui::WindowColumnsLayout l = style_card_layout(state, card, pass.width, pass.height);
        const auto cx = static_cast<float>(in.cursor[0]), cy = static_cast<float>(in.cursor[1]);
        if (ui::button_pressed(in.left)) {
            card.press = 1;
            card.press_pos = {cx, cy};
        }
        const Clicks click{ui::button_released(in.left), cx, cy, &card};
        if (l.preview_shown) {
            if (ui::button_pressed(in.left) && inside(l.preview, cx, cy)) {
                card.dragging = 1;
                card.drag_x = cx;
            }
            if (card.dragging != 0 && ui::button_down(in.left)) {
                card.turn += (cx - card.drag_x) * kTurnPerPixel;
                card.drag_x = cx;
            } else {
                card.dragging = 0;
            }
        }
        const bool escape = ui::key_pressed(in, platform::kKeyEscape);
        const bool enter = ui::enter_pressed(in);
        if (!card.sent_at) {
            if (card.step == kGenderDoneStep) {
                if (enter || escape || click.on(l.second_button) || click.on(l.close)) {
                    reset_style_card(state);
                    pass.logout_request = 0;  // back to the character list
                }
            } else if (escape || click.on(l.close) || click.on(l.first_button)) {
                close_style_card(state);
            } else if (card.step == kGenderWarningStep) {
                if (enter || click.on(l.second_button)) card.step = kStyleChoosingStep;
            } else if (enter || click.on(l.second_button)) {
                apply_style_card(state, session);
            } else {
                edit(state, card, l, click, in);
            }
        }
        if (ui::button_released(in.left)) card.press = 0;
    }
    pass.consume(false);
}

}  // namespace vanto::inven

// The creation page's geometry, its choice rules and its input.
#include <algorithm>
#include <cmath>

#include "lobby/character_choice.hpp"
#include "lobby/create_page.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_helpers.hpp"
#include "lobby/page_layers.hpp"
#include "ui/touch_widgets.hpp"
#include "ui/widgets.hpp"

namespace vanto::lobby {

namespace create_page_detail {


constexpr std::array<std::uint32_t, 8> kMaleList = {0, 1, 8, 9, 4, 10, 12, 14};
constexpr std::array<std::uint32_t, 8> kFemaleList = {6, 7, 2, 3, 5, 11, 13, 15};

using ui::ltrb;


bool chosen_school(const OuterStage& stage) { return static_cast<std::uint32_t>(stage.create.choice.school) <= 2; }
bool chosen_gender(const OuterStage& stage) { return static_cast<std::uint32_t>(stage.create.choice.sex) <= 1; }

// Word-table texts, as the step check shows them.
void show_choice_error(OuterStage& stage, std::string_view key) {
    show_outer_message_box(stage, word_text(stage, key, 0), 2, 0);
}

}  // namespace create_page_detail

CreatePageLayout create_page_layout(std::uint16_t width, std::uint16_t height) {
    using create_page_detail::ltrb;
    const auto r = [](float v) { return std::round(v); };
    const float W = width, H = height;
    CreatePageLayout L;
    const float g = std::min(W - 16.0f, std::clamp(0.47f * W, 300.0f, 520.0f));
    const float x0 = W - g - 8.0f, xr = W - 8.0f;
    const float o = x0 + 10.0f, l = g - 20.0f, xe = o + l;
    const float d = H - 58.0f;
    const float k = std::min(std::max((d - 88.0f) / 292.0f, 0.6f), 1.6f);
    const float R = std::min(std::max((d - 92.0f) / 5.0f, 40.0f), 62.0f);
    const float m = std::min((l - 16.0f) / 3.0f, 60.0f * k);
    const float c = (l - 18.0f) / 4.0f;
    const float v = (l - 10.0f) / 2.0f;
    const float gh = 54.0f * k, gw = std::min(3.2f * gh, v);
    const float gx = o + (l - 2.0f * gw - 10.0f) / 2.0f;
    const float a = m + 122.0f, F = m + 142.0f, G = F + gh + 6.0f, I = G + 20.0f;
    const float ch = std::clamp((d - 8.0f - (G + 20.0f) - 6.0f) / 2.0f, 30.0f, 70.0f);
    const float K = I + ch + 6.0f;
    const float M = o + (l - 3.0f * m - 16.0f) / 2.0f;
    const float P = r(0.34f * l);
    const float V = std::min(std::max(R - 8.0f, 40.0f), 52.0f);
    const float S = R - 6.0f;
    const float Y = l - P - 2.0f * V - 12.0f;
    const float f = W - g - 16.0f;

    for (std::size_t row = 0; row < 4; ++row) {
        const float top = 82.0f + static_cast<float>(row) * R;
        ui::UiRect* q = &L.style_rows[row * 4];
        q[kStyleRowLabel] = ui::UiRect::from_xywh(o, top, P, S);
        q[kStyleRowMinus] = ui::UiRect::from_xywh(o + P, top, V, S);
        q[kStyleRowValue] = ui::UiRect::from_xywh(o + P + V + 6.0f, top, Y, S);
        q[kStyleRowPlus] = ui::UiRect::from_xywh(xe - V, top, V, S);
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const float left = o + static_cast<float>(i) * (c + 6.0f);
        L.class_cells[i] = ui::UiRect::from_xywh(left, I, c, ch);
        L.class_cells[4 + i] = ui::UiRect::from_xywh(left, K, c, ch);
        L.step_tabs[i] = ui::UiRect::from_xywh(left, 50.0f, c, 24.0f);
    }
    L.gender_buttons[0] = ui::UiRect::from_xywh(gx, F, gw, gh);
    L.gender_buttons[1] = ui::UiRect::from_xywh(gx + gw + 10.0f, F, gw, gh);
    L.turn_buttons[0] = ui::UiRect::from_xywh(std::max(f / 2.0f - 84.0f, 8.0f), H - 68.0f, 54.0f, 54.0f);
    L.turn_buttons[1] = ui::UiRect::from_xywh(std::min(f / 2.0f + 30.0f, f - 54.0f), H - 68.0f, 54.0f, 54.0f);
    L.panel = ltrb(x0, 6.0f, xr, H - 6.0f);
    L.panel_header = ltrb(x0, 6.0f, xr, 44.0f);
    L.header_button = ltrb(xr - 104.0f, 11.0f, xr - 8.0f, 39.0f);
    L.back_button = ui::UiRect::from_xywh(o, d, v, 44.0f);
    L.next_button = ui::UiRect::from_xywh(o + v + 10.0f, d, v, 44.0f);
    for (std::size_t j = 0; j < 3; ++j)
        L.school_cards[j] = ui::UiRect::from_xywh(M + static_cast<float>(j) * (m + 8.0f), 100.0f, m, m);
    L.section_labels[0] = ui::UiRect::from_xywh(o, 80.0f, l, 18.0f);
    L.section_labels[1] = ui::UiRect::from_xywh(o, a, l, 18.0f);
    L.section_labels[2] = ui::UiRect::from_xywh(o, G, l, 18.0f);
    const float name_top = 82.0f + 4.0f * R;
    L.name_label = ui::UiRect::from_xywh(o, name_top, P, S);
    L.name_box = ui::UiRect::from_xywh(o + P, name_top, l - P, S);
    L.summary_card = ui::UiRect::from_xywh(10.0f, 46.0f, std::min(f - 20.0f, 280.0f), 64.0f);
    return L;
}

TouchCreateLayout style_tap_layout(const CreatePageLayout& L) {
    const auto row = [&](std::size_t r, std::size_t part) { return L.style_rows[r * 4 + part]; };
    TouchCreateLayout t;
    t.back = L.back_button;
    t.create = L.next_button;
    t.fourth_previous = row(kStyleFaceRow, kStyleRowMinus);
    t.fourth_next = row(kStyleFaceRow, kStyleRowPlus);
    t.second_previous = row(kStyleHairRow, kStyleRowMinus);
    t.second_next = row(kStyleHairRow, kStyleRowPlus);
    t.colour_previous = row(kStyleColourRow, kStyleRowMinus);
    t.colour_next = row(kStyleColourRow, kStyleRowPlus);
    t.zoom_out = row(kStyleSizeRow, kStyleRowMinus);
    t.zoom_in = row(kStyleSizeRow, kStyleRowPlus);
    t.name_field = L.name_box;
    t.name_field_alt = L.name_label;
    return t;
}

CreatableClasses creatable_classes(const OuterStage& stage) {
    const auto& list = stage.create.choice.sex == 1 ? create_page_detail::kFemaleList : create_page_detail::kMaleList;
    CreatableClasses out;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (i == 0 || class_available(stage, list[i])) out.numbers[out.count++] = list[i];
    return out;
}

std::uint32_t create_step(const OuterStage& stage) {
    using namespace create_page_detail;
    if (!chosen_school(stage)) return 0;
    if (!chosen_gender(stage)) return 1;
    return static_cast<std::uint32_t>(stage.create.choice.class_number) < kClassCount ? 3 : 2;
}

bool create_page_shown(const OuterStage& stage) {
    return outer_page_visible(stage, kCreatePage) && stage.create.create_window != 0;
}

void handle_create_choice_tap(OuterStage& stage, const CreatePageLayout& L, float x, float y) {
    using namespace create_page_detail;
    CreateChoice& choice = stage.create.choice;
    if (ui::rect_takes_point(L.back_button, x, y)) {
        stage.create.new_character.valid = false;
        reset_outer_pages(stage, kCreatePage);
        return;
    }
    if (ui::rect_takes_point(L.next_button, x, y)) {
        const bool was_choosing = stage.create.choice_step;
        set_character_page_buttons(stage);
        // On the touch page the name is typed when its box is tapped: the
        // steppers come first, not the keyboard.
        if (was_choosing && !stage.create.choice_step) {
            if (ui::edit_box_payload(stage.tree, stage.create.name_edit).focused)
                ui::edit_box_blur(stage.tree, stage.create.name_edit);
            stage.layers.text_input_request = false;
        }
        return;
    }
    for (std::int32_t j = 0; j < 3; ++j) {
        if (!ui::rect_takes_point(L.school_cards[static_cast<std::size_t>(j)], x, y) || choice.school == j) continue;
        choice.school = j;
        choice.sex = -1;
        choice.class_number = -1;
    }
    for (std::int32_t g = 0; g < 2; ++g) {
        if (!ui::rect_takes_point(L.gender_buttons[static_cast<std::size_t>(g)], x, y) || choice.sex == g) continue;
        if (!chosen_school(stage)) {
            show_choice_error(stage, "NEW_CHAR_SELECT_SCHOOL_ERROR");
            return;
        }
        choice.sex = g;
        choice.class_number = -1;
    }
    const CreatableClasses classes = creatable_classes(stage);
    for (std::size_t i = 0; i < classes.count; ++i) {
        if (!ui::rect_takes_point(L.class_cells[i], x, y)) continue;
        if (!chosen_gender(stage)) {
            show_choice_error(stage, "NEW_CHAR_SELECT_SEX_ERROR");
            return;
        }
        choice.class_number = static_cast<std::int32_t>(classes.numbers[i]);
    }
}

void handle_create_style_tap(OuterStage& stage, const CreatePageLayout& layout, float x, float y) {
    handle_mobile_create_tap(stage, style_tap_layout(layout), x, y);
}

void create_page_input(OuterStage& stage, TouchEntry& entry) {
    using namespace create_page_detail;
    if (!create_page_shown(stage) || outer_message_box_visible(stage)) return;
    auto& in = stage.tree.input;
    const bool tap = (in.left & ui::kButtonReleased) != 0 && in.cursor[0] >= 0;
    const bool down = (in.left & (ui::kButtonPressed | ui::kButtonHeld)) != 0 && in.cursor[0] >= 0;
    const float x = static_cast<float>(in.cursor[0]), y = static_cast<float>(in.cursor[1]);
    const auto clear_pointer = [&] {
        in.left = ui::kButtonUp;
        in.cursor = {-1, -1};
    };

    const std::size_t name_box = stage.create.name_edit;
    const bool name_focused = name_box != 0 && ui::edit_box_payload(stage.tree, name_box).focused;
    if (name_focused && entry.sheet_mode) {
        const bool enter = ui::enter_pressed(in);
        // Done and Enter close the keyboard over the typed name.
        if (enter) {
            sync_focused_edit_box(stage);
            entry.keyboard_done = true;
        } else if (tap) {
            const auto sheet = ui::entry_sheet_layout(entry.screen_width, entry.screen_height, entry.keyboard_fraction);
            const auto in_row = [&](const ui::UiRect& r) {
                return x >= r.left && x <= r.right && y >= sheet.done.top && y <= sheet.done.bottom;
            };
            if (in_row(sheet.done)) {
                sync_focused_edit_box(stage);
                entry.keyboard_done = true;
            } else if (in_row(sheet.action)) {
                if (stage.create.ready) {
                    sync_focused_edit_box(stage);
                    entry.keyboard_done = true;
                    validate_character_name(stage);
                }
            } else if (ui::rect_takes_point(sheet.field, x, y)) {
                entry.keyboard_wanted = true;
            }
        }
        in.keys[ui::kKeyReturn] = 0;
        in.keys[ui::kKeyPadEnter] = 0;
        clear_pointer();
        return;
    }

    const CreatePageLayout L = create_page_layout(static_cast<std::uint16_t>(entry.screen_width),
                                                  static_cast<std::uint16_t>(entry.screen_height));
    const bool on_turn0 = ui::rect_takes_point(L.turn_buttons[0], x, y), on_turn1 = ui::rect_takes_point(L.turn_buttons[1], x, y);
    if (in.cursor[0] < 0 || !(ui::rect_takes_point(L.panel, x, y) || on_turn0 || on_turn1)) return;

    NewCharacter& look = stage.create.new_character;
    if (down && look.valid && (on_turn0 || on_turn1)) {
        if (on_turn0) look.facing[0] = std::min(look.facing[0] + kTurnStepX, kTurnLimitX);
        else look.facing[0] = std::max(look.facing[0] - kTurnStepX, -kTurnLimitX);
        look.facing[2] = std::max(look.facing[2] - kTurnStepZ, kTurnLimitZ);
    }
    if (tap && stage.create.ready) {
        if (ui::rect_takes_point(L.header_button, x, y))
            show_outer_message_box(stage, ex_game_text(stage, "CHARACTERSTAGE_6"), 0, kActionLogOutToServers);
        else if (stage.create.choice_step)
            handle_create_choice_tap(stage, L, x, y);
        else {
            handle_create_style_tap(stage, L, x, y);
            // The name row asks for the keyboard, focused already or not.
            if (ui::rect_takes_point(L.name_box, x, y) || ui::rect_takes_point(L.name_label, x, y)) entry.keyboard_wanted = true;
        }
    }
    clear_pointer();
}

bool CreationPage::shown(const OuterStage& stage) const { return create_page_shown(stage); }
void CreationPage::input(OuterStage& stage, TouchEntry& entry) { create_page_input(stage, entry); }
void CreationPage::draw(OuterStage& stage, const TouchEntry& entry, ui::UiDrawList& list) {
    draw_create_page(stage, entry, list);
}

}  // namespace vanto::lobby

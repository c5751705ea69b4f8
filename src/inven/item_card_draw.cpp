// The item cards' windows: the rename dialog with its name field, the school
// change window with its three school cards and the closing dialog of a school
// change. The card dialogs (hud::CardDialogs) own the state and the input;
// this only draws it, in the same rectangles their input uses.
#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "data/text.hpp"
#include "game/game_state.hpp"
#include "hud/card_dialogs.hpp"
#include "inven/inven.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"
#include "ui/window_text.hpp"

namespace vanto::inven {

namespace item_card_draw_detail {

constexpr std::uint32_t kWhite = 0xFFFFFFFF, kLabel = 0xFFE9E4D8, kGold = 0xFFD5B479, kHint = 0xFFA8ACAC;
constexpr std::uint32_t kDialogFill = 0xF0121619, kDialogEdge = 0xFF514532;
constexpr std::uint32_t kButtonFill = 0xF02A2F33, kButtonEdge = 0xFFB0955F;
constexpr std::uint32_t kAccentFill = 0xF0463A22, kAccentEdge = 0xFFD5B479;
constexpr std::string_view kPanelImage = "@field-npc.png";

struct SchoolLook {
    std::string_view code;
    std::uint32_t colour;
};
constexpr std::array<SchoolLook, 3> kSchools{{{"OV", 0xFFC8463C}, {"VK", 0xFF3C7CC8}, {"TS", 0xFFD8AA34}}};

const data::GameTextTable& table_or_empty(const data::GameTextTable* t) {
    static const data::GameTextTable empty;
    return t ? *t : empty;
}

// The built-in panel picture under the dialog's box.
void push_dialog_back(ui::UiDrawList& list, const ui::UiRect& r) {
    ui::push_sprite_quad(list, kPanelImage, r, ui::xywh(0, 0, 1, 1), kWhite);
    ui::push_bordered_rect(list, r, kDialogFill, kDialogEdge);
}

void push_button(ui::UiDrawList& list, ui::FontCell& fonts, const ui::UiRect& r, std::uint32_t fill,
                 std::uint32_t edge, std::string_view label, std::uint32_t colour, std::uint32_t size) {
    ui::push_bordered_rect(list, r, fill, edge);
    ui::push_text_centered_in_rect(list, fonts, size, r, colour, label);
}

// A word-list text, or the built-in text when the list has none.
std::string word_list_or(const data::GameTextTable& words, std::string_view key, std::string_view fallback) {
    std::string text = data::lookup_trimmed_word_list(words, key);
    return text.empty() ? std::string(fallback) : text;
}

// The first character of each word.
std::string initials_of(std::string_view name) {
    std::string out;
    bool word_start = true;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::size_t from = pos;
        const std::uint32_t c = data::next_code_point(name, pos);
        const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000 || c == 0xA0;
        if (!blank && word_start) out.append(name.substr(from, pos - from));
        word_start = blank;
    }
    return out;
}

// A school's description text (the word table's), carriage returns out and
// trimmed; empty when the client has none (no log line each frame).
std::string school_description(const data::GameTextTable& texts, std::size_t index) {
    const std::string key = "NEW_CHAR_SELECT_SCHOOL_DEC" + std::to_string(index);
    if (!texts.entries.contains(key)) return {};
    std::string text = data::get_multiline_text(texts, key);
    std::erase(text, '\r');
    const auto first = text.find_first_not_of(" \t\n");
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\n") - first + 1);
}

float text_height(ui::FontCell& fonts, std::uint32_t size) {
    return ui::measure_window_text(fonts, ui::game_text_style(fonts, size), "Ag").height;
}

void draw_rename(ui::UiDrawList& list, const game::GameState& state, const hud::CardDialogs& cards,
                 const hud::RenameCard& card, const TooltipUi& ui, std::uint32_t w, std::uint32_t h, bool touch) {
    ui::FontCell& fonts = *ui.fonts;
    const data::GameTextTable& words = table_or_empty(ui.words);
    const data::GameTextTable& texts = table_or_empty(ui.sentences);
    const ui::ModalDialogLayout l =
        ui::compute_modal_dialog_rect(w, h, touch, hud::kRenameDialogWidth, hud::kRenameDialogHeight, touch);
    const std::uint32_t size = touch ? 12 : 9;
    const float step = touch ? 19.0f : 16.0f;
    push_dialog_back(list, l.dialog);

    std::string prompt = word_list_or(words, "INVEN_CHAR_RENAME", "Please Insert Name");
    if (card.pet && state.own_pet) prompt += "\n[" + state.own_pet->name + "]";
    const std::vector<std::string> lines =
        ui::wrap_text_lines(fonts, ui::game_text_style(fonts, size), prompt, l.message.width);
    for (std::size_t k = 0; k < std::min<std::size_t>(lines.size(), 3); ++k)
        ui::push_text_at(list, fonts, size, l.message.left, l.message.top + static_cast<float>(k) * step, kWhite,
                         lines[k]);

    const bool focus = cards.name_entry_started();
    ui::push_bordered_rect(list, l.input, 0xFF0A0C0E, focus ? 0xFFD5B479 : 0xFF5A5040);
    if (focus) {
        // The whole buffer, not the name cut for sending: what was typed shows.
        std::string text = cards.entry() ? ui::to_utf8(cards.entry()->characters) : std::string();
        if (std::fmod(cards.caret_clock(), 1.0f) < 0.5f) text += '|';
        const float y = l.input.top + (l.input.height - text_height(fonts, size)) / 2.0f;
        ui::push_text_at(list, fonts, size, l.input.left + 6.0f, y, kWhite, text);
    }
    push_button(list, fonts, l.left_button, kButtonFill, kButtonEdge, ui::game_text_or_default(texts, "MODAL_BUTTON", 0, "OK"),
                kLabel, size);
    push_button(list, fonts, l.right_button, kButtonFill, kButtonEdge,
                ui::game_text_or_default(texts, "MODAL_BUTTON", 1, "Cancel"), kLabel, size);
}

void draw_school_card(ui::UiDrawList& list, const game::GameState& state, const TooltipUi& ui, const ui::UiRect& r,
                      std::size_t school, bool selected, bool hovered, std::uint32_t t) {
    ui::FontCell& fonts = *ui.fonts;
    const std::uint32_t fill = selected ? 0xF0302A1E : 0xE0161A1C;
    const std::uint32_t edge = selected ? 0xFFD5B479 : hovered ? 0xFFB0955F : 0xFF45494B;
    ui::push_bordered_rect(list, r, fill, edge);
    const float label_h = static_cast<float>(t) + 10.0f;
    const float area_w = r.width - 12.0f, area_h = r.height - label_h - 10.0f;
    const float side = std::max(0.0f, std::min(area_w, area_h));
    const ui::UiRect mark =
        ui::xywh(r.left + 6.0f + (area_w - side) / 2.0f, r.top + 6.0f + (area_h - side) / 2.0f, side, side);
    const std::string name = school_display_name(table_or_empty(ui.words), state, school);
    const std::string id =
        std::string("KYN_CHANGE_SCHOOL_MARK_") + std::string(kSchools[school].code) + (selected ? "_ON" : "_OFF");
    const ui::ControlCfg* c = ui.config ? ui::find_ui_control(*ui.config, id) : nullptr;
    if (c && !c->texture.empty() && c->texture_rect.width > 0 && c->texture_rect.height > 0) {
        ui::push_sprite_quad(list, c->texture, mark, c->texture_rect, kWhite);
    } else {
        const std::uint32_t colour = (kSchools[school].colour & 0x00FFFFFFu) | (selected ? 0xFF000000u : 0x90000000u);
        ui::push_bordered_rect(list, mark, colour, selected ? kWhite : 0xFF2A2F33);
        ui::push_text_centered_full(list, fonts, t + 6, mark, kWhite, initials_of(name));
    }
    const bool own = state.own_actor.school == school;
    ui::push_text_centered_in_rect(list, fonts, t, ui::xywh(r.left, r.bottom - label_h - 2.0f, r.width, label_h),
                                   selected ? kGold : kLabel, own ? name + " *" : name);
}

void draw_school_change(ui::UiDrawList& list, const game::GameState& state, const hud::CardDialogs& cards,
                        const hud::SchoolChangeCard& card, const TooltipUi& ui, std::uint32_t w, std::uint32_t h,
                        bool touch) {
    ui::FontCell& fonts = *ui.fonts;
    const data::GameTextTable& texts = table_or_empty(ui.sentences);
    const data::GameTextTable& words = table_or_empty(ui.words);
    const ui::DialogLayout l = ui::compute_dialog_layout(w, h, touch);
    const std::uint32_t t = l.text_size;
    push_dialog_back(list, l.window);
    ui::push_quad_command(list, ui::xywh(l.title.left + 1.0f, l.title.top + 1.0f, l.title.width - 2.0f, l.title.height - 1.0f),
                          0xFF1E2327);
    ui::push_text_vcentered(list, fonts, t + 1, ui::xywh(l.title.left + 10.0f, l.title.top, l.title.width - 60.0f, l.title.height),
                            kGold, ui::game_text_or_default(texts, "KYN_CHANGE_SCHOOL_WINDOW", 0, "Change Character School"));
    push_button(list, fonts, l.close, 0xFF2A2F33, kDialogEdge, "X", kLabel, t);
    for (std::size_t i = 0; i < l.cards.size(); ++i)
        draw_school_card(list, state, ui, l.cards[i], i, card.chosen && card.school == i, cards.hover() == i, t);

    const ui::UiRect& panel = l.text_area;
    ui::push_bordered_rect(list, panel, 0x90080A0C, 0xFF3A3328);
    const float tx = panel.left + 8.0f, ty = panel.top + 6.0f, tw = panel.width - 16.0f;
    const float line_h = static_cast<float>(t) + 6.0f;
    const std::size_t style = ui::game_text_style(fonts, t);
    if (card.chosen) {
        ui::push_text_at(list, fonts, t + 2, tx, ty, kWhite, school_display_name(words, state, card.school));
        const std::vector<std::string> lines = ui::wrap_text_lines(fonts, style, school_description(words, card.school), tw);
        const float room = std::floor((panel.height - 12.0f - line_h - 8.0f) / line_h);
        const std::size_t shown = room > 0 ? std::min(lines.size(), static_cast<std::size_t>(room)) : 0;
        for (std::size_t k = 0; k < shown; ++k)
            ui::push_text_at(list, fonts, t, tx, ty + line_h + 8.0f + static_cast<float>(k) * line_h, kWhite, lines[k]);
    } else {
        const std::string hint = "Your school: " + school_display_name(words, state, state.own_actor.school) +
                                 ". Pick the new school, then Save. You go back to the character select afterwards.";
        const std::vector<std::string> lines = ui::wrap_text_lines(fonts, style, hint, tw);
        for (std::size_t k = 0; k < lines.size(); ++k)
            ui::push_text_at(list, fonts, t, tx, ty + static_cast<float>(k) * line_h, kHint, lines[k]);
    }
    const std::string save = ui::game_text_or_default(texts, "KYN_CHANGE_SCHOOL_WINDOW", 2, "Save");
    if (card.chosen) push_button(list, fonts, l.left_button, kAccentFill, kAccentEdge, save, kLabel, t);
    else push_button(list, fonts, l.left_button, 0xE0161819, 0xFF45494B, save, kHint, t);
    push_button(list, fonts, l.right_button, kButtonFill, kButtonEdge,
                ui::game_text_or_default(texts, "KYN_CHANGE_SCHOOL_WINDOW", 1, "Cancel"), kLabel, t);
}

void draw_school_done(ui::UiDrawList& list, const TooltipUi& ui, std::uint32_t w, std::uint32_t h, bool touch) {
    ui::FontCell& fonts = *ui.fonts;
    const ui::ModalDialogLayout l =
        ui::compute_modal_dialog_rect(w, h, touch, hud::kRenameDialogWidth, hud::kMessageDialogHeight, false);
    const std::uint32_t size = touch ? 12 : 9;
    const float step = touch ? 19.0f : 16.0f;
    push_dialog_back(list, l.dialog);
    const std::string message = word_list_or(table_or_empty(ui.words), "EMFB_CHANGE_SCHOOL_DONE",
                                             "Change School Success, Character will logout.");
    const std::vector<std::string> lines =
        ui::wrap_text_lines(fonts, ui::game_text_style(fonts, size), message, l.message.width);
    const float block = static_cast<float>(lines.size()) * step;
    const float top = l.message.top + std::max(0.0f, (l.left_button.top - l.message.top - 8.0f - block) / 2.0f);
    for (std::size_t k = 0; k < lines.size(); ++k)
        ui::push_text_centered_in_rect(list, fonts, size,
                                       ui::xywh(l.message.left, top + static_cast<float>(k) * step, l.message.width, step),
                                       kWhite, lines[k]);
    push_button(list, fonts, hud::message_dialog_ok(l), kAccentFill, kAccentEdge,
                ui::game_text_or_default(table_or_empty(ui.sentences), "MODAL_BUTTON", 0, "OK"), kLabel, size);
}

}  // namespace item_card_draw_detail

void draw_item_card_window(ui::UiDrawList& list, const game::GameState& state, const hud::CardDialogs& cards,
                           const TooltipUi& ui, std::uint32_t w, std::uint32_t h, bool touch) {
    using namespace item_card_draw_detail;
    if (!ui.fonts || !cards.dialog()) return;
    const hud::CardDialog& dialog = *cards.dialog();
    if (const auto* rename = std::get_if<hud::RenameCard>(&dialog)) draw_rename(list, state, cards, *rename, ui, w, h, touch);
    else if (const auto* school = std::get_if<hud::SchoolChangeCard>(&dialog))
        draw_school_change(list, state, cards, *school, ui, w, h, touch);
    else draw_school_done(list, ui, w, h, touch);
}

}  // namespace vanto::inven

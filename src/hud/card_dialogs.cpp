#include "hud/card_dialogs.hpp"

#include <cmath>

#include "data/text.hpp"
#include "ui/text_templates.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::hud {

namespace card_detail {

bool escape(const ui::FrameInput& in) { return ui::key_pressed(in, platform::kKeyEscape); }

}  // namespace card_detail

std::string cut_card_name(const std::vector<char32_t>& characters, std::size_t max_bytes) {
    std::size_t count = characters.size();
    std::string name = ui::to_utf8(characters, 0, count);
    while (name.size() > max_bytes && count > 0) name = ui::to_utf8(characters, 0, --count);
    return name;
}

ui::UiRect message_dialog_ok(const ui::ModalDialogLayout& l) {
    const ui::UiRect& ok = l.left_button;
    return ui::UiRect::from_xywh(l.dialog.left + (l.dialog.width - ok.width) / 2.0f, ok.top, ok.width, ok.height);
}

void CardDialogs::open_rename(std::uint16_t x, std::uint16_t y, bool pet) {
    dialog_ = RenameCard{x, y, pet};
    name_started_ = false;
}
void CardDialogs::open_school_change(std::uint16_t x, std::uint16_t y) { dialog_ = SchoolChangeCard{false, 0, x, y}; }
void CardDialogs::open_message() { dialog_ = MessageCard{}; }

void CardDialogs::release_entry() {
    if (name_started_ && env_.entry) {
        env_.entry->characters.clear();
        env_.entry->caret = 0;
        env_.entry->active = false;
        env_.entry->submitted = false;
    }
    name_started_ = false;
}

void CardDialogs::close() {
    release_entry();
    dialog_.reset();
    press_.reset();
}

void CardDialogs::reset() {
    close();
    hover_.reset();
    name_.clear();
}

bool CardDialogs::clicked(const FramePass& pass, const ui::UiRect& r) const {
    if (!(r.width > 0.0f) || (pass.main.left & ui::kButtonReleased) == 0) return false;
    const float x = static_cast<float>(pass.main.cursor[0]), y = static_cast<float>(pass.main.cursor[1]);
    if (!ui::rect_contains_inclusive(r, x, y)) return false;
    return !press_ || ui::rect_contains_inclusive(r, (*press_)[0], (*press_)[1]);
}

void CardDialogs::show_pending() {
    taken_.clear();
    taken_.swap(feedback().pending_texts);
    for (const PendingText& entry : taken_) {
        std::string text = env_.texts ? resolve_pending_text(*env_.texts, entry)
                                      : resolve_pending_text(data::GameTextTable{}, entry);
        if (env_.notice) env_.notice(std::move(text), entry.alert);
    }
    taken_.clear();
}

void CardDialogs::run(FramePass& pass) {
    clock_ = std::fmod(clock_ + pass.main.frame_time, kNoticeClockPeriod);
    show_pending();
    FrameFeedback& fb = feedback();
    if (fb.card_request_since && pass.now - *fb.card_request_since >= kCardRequestWait) fb.card_request_since.reset();
    // A finished school change ends in the message dialog.
    if (fb.modal_box == kSchoolChangedBox) {
        fb.modal_box = kNoModalBox;
        close();
        open_message();
    }
    if (!dialog_) return;
    // A fallen character's card dialog closes; the message stays.
    if (env_.own_dead && env_.own_dead() && !std::holds_alternative<MessageCard>(*dialog_)) {
        close();
        return;
    }
    if ((pass.main.left & ui::kButtonPressed) != 0)
        press_ = std::array<float, 2>{static_cast<float>(pass.main.cursor[0]), static_cast<float>(pass.main.cursor[1])};
    const CardDialog dialog = *dialog_;
    if (const auto* rename = std::get_if<RenameCard>(&dialog)) run_rename(pass, *rename);
    else if (const auto* school = std::get_if<SchoolChangeCard>(&dialog)) run_school(pass, *school);
    else run_message(pass);
    if ((pass.main.left & ui::kButtonReleased) != 0) press_.reset();
    // Up or just closed, the dialog had this frame's input.
    pass.consume(true);
}

void CardDialogs::run_rename(FramePass& pass, const RenameCard& card) {
    const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(pass.width, pass.height, pass.touch_layout,
                                                                  kRenameDialogWidth, kRenameDialogHeight,
                                                                  pass.touch_layout);
    if (!name_started_ && (!press_ || clicked(pass, l.input)) && env_.entry) {
        ui::EditState& e = *env_.entry;
        e.characters.clear();
        e.caret = 0;
        e.submitted = false;
        e.active = true;
        name_started_ = true;
    }
    name_ = env_.entry ? cut_card_name(env_.entry->characters, card.pet ? kMaxPetNameBytes : kMaxCardNameBytes)
                       : std::string{};
    if (card_detail::escape(pass.main) || clicked(pass, l.right_button)) {
        close();
        return;
    }
    const bool submitted = name_started_ && env_.entry && env_.entry->submitted;
    if (clicked(pass, l.left_button) || ui::enter_pressed(pass.main) || submitted) {
        if (env_.requests && !env_.requests->check_card_name(card.pet, card.x, card.y, name_)) {
            if (env_.entry) env_.entry->submitted = false;
            return;
        }
        close();
        feedback().card_request_since = pass.now;
        if (env_.requests) env_.requests->submit_card_name(card.pet, card.x, card.y, name_);
    }
}

void CardDialogs::run_school(FramePass& pass, const SchoolChangeCard& card) {
    const ui::DialogLayout l = ui::compute_dialog_layout(pass.width, pass.height, pass.touch_layout);
    const float x = static_cast<float>(pass.main.cursor[0]), y = static_cast<float>(pass.main.cursor[1]);
    hover_.reset();
    for (std::uint8_t i = 0; i < l.cards.size(); ++i)
        if (ui::rect_contains_inclusive(l.cards[i], x, y)) {
            hover_ = i;
            break;
        }
    for (std::uint8_t i = 0; i < l.cards.size(); ++i)
        if (clicked(pass, l.cards[i])) {
            dialog_ = SchoolChangeCard{true, i, card.x, card.y};
            return;  // the choice takes the frame
        }
    if (card_detail::escape(pass.main) || clicked(pass, l.right_button) || clicked(pass, l.close)) {
        close();
        return;
    }
    if (!clicked(pass, l.left_button) && !ui::enter_pressed(pass.main)) return;
    if (!card.chosen) {
        push_pending_text(feedback().pending_texts, kSchoolNotSelectedKey, kSchoolNotSelectedText, {}, false, true);
    } else if (env_.own_school && env_.own_school() == card.school) {
        push_pending_text(feedback().pending_texts, kSameSchoolKey, kSameSchoolText, {}, false, true);
    } else {
        close();
        feedback().card_request_since = pass.now;
        if (env_.requests) env_.requests->change_school_input(card.x, card.y, card.school);
    }
}

void CardDialogs::run_message(FramePass& pass) {
    const ui::ModalDialogLayout l = ui::compute_modal_dialog_rect(pass.width, pass.height, pass.touch_layout,
                                                                  kRenameDialogWidth, kMessageDialogHeight, false);
    if (!clicked(pass, message_dialog_ok(l)) && !ui::enter_pressed(pass.main) && !card_detail::escape(pass.main)) return;
    close();
    pass.logout_request = 0;  // back to the character list
}

}  // namespace vanto::hud

// The three item cards that open a dialog: the rename card, the pet rename
// card and the school change card. The dialogs (hud::CardDialogs) take the
// input; these are the checks and the requests behind them.
#include <algorithm>
#include <string>

#include "data/text.hpp"
#include "game/movement.hpp"
#include "game/own_rename.hpp"
#include "game/state_lookups.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/pending_text.hpp"
#include "inven/inven.hpp"
#include "net/item_wire.hpp"
#include "platform/log.hpp"

namespace vanto::inven {

namespace item_card_detail {

constexpr std::string_view kForbidden = " ~!@#$%^&*+|:?><,.;[]{}()\n\t\v\b\r\a\\'\"";
constexpr std::string_view kBlanks = " \t\n\v\f\r";
constexpr std::size_t kPetNameBytes = 12;

std::string_view trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

void refuse(game::GameState& state, std::string_view key, std::string_view text, bool multi_line = false) {
    hud::push_pending_text(state.frame_feedback.pending_texts, key, text, {}, multi_line, true);
}

bool card_at(const game::GameState& state, std::uint16_t x, std::uint16_t y, std::uint32_t kind) {
    const net::ItemRecord* item = find_bag_item(state, x, y);
    if (!item) return false;
    const rules::ItemData* d = game::item_data_of(state, item->item_id);
    return d && d->item_type == kind;
}

bool any_card(const game::GameState& state, std::uint32_t kind) {
    return std::ranges::any_of(state.inventory.bag, [&](const net::ItemRecord& item) {
        const rules::ItemData* d = game::item_data_of(state, item.item_id);
        return d && d->item_type == kind;
    });
}

}  // namespace item_card_detail

bool card_name_allowed(std::string_view name) {
    using namespace item_card_detail;
    if (name.empty()) return false;
    for (std::size_t pos = 0; pos < name.size();) {
        const std::uint32_t c = data::next_code_point(name, pos);
        if (c <= 0x1F || (c >= 0x7F && c <= 0x9F)) return false;
        if (c < 0x80 && kForbidden.find(static_cast<char>(c)) != std::string_view::npos) return false;
    }
    return true;
}

bool check_card_name(game::GameState& state, bool pet, std::uint16_t x, std::uint16_t y, std::string_view name) {
    using namespace item_card_detail;
    const std::string_view n = trimmed(name);
    if (!card_name_allowed(n)) {
        refuse(state, kBadNameKey, kBadNameText, true);
        return false;
    }
    if (pet && n.size() > kPetNameBytes) {
        refuse(state, "EMPET_REQ_RENAME_FB_TOOLONG", "The pet name is too long.");
        return false;
    }
    // Any item at the cell is not enough: it must be a card of this kind.
    if (!card_at(state, x, y, pet ? kPetRenameCard : kCharacterRenameCard)) {
        refuse(state, pet ? "EMPET_REQ_RENAME_FB_FB_NOITEM" : "EMINVEN_RENAME_FB_NOITEM", kNameCardGoneText);
        return false;
    }
    return true;
}

void submit_card_name(game::GameState& state, net::NetSession& session, bool pet, std::uint16_t x, std::uint16_t y,
                      std::string_view name) {
    if (!check_card_name(state, pet, x, y, name)) return;
    const std::string_view n = item_card_detail::trimmed(name);
    if (!state.offline) {
        if (pet) net::send_pet_rename(session, n, x, y);
        else net::send_card_rename(session, n, x, y);
        return;
    }
    state.frame_feedback.card_request_since.reset();
    consume_bag_item(state, x, y);
    if (!pet) return apply_own_rename(state, n);
    std::string fresh(n);
    if (std::optional<std::string> old = game::rename_pet_record(state, 0, 0, fresh))
        hud::push_pending_text(state.frame_feedback.pending_texts, "EMPET_REQ_RENAME_FB_FB_OK",
                               "Pet name changed from \"%s\" to \"%s\"", {std::move(*old), std::move(fresh)});
}

void change_school_input(game::GameState& state, net::NetSession& session, std::uint16_t x, std::uint16_t y,
                         std::uint8_t school) {
    using namespace item_card_detail;
    if (school >= 3) return refuse(state, hud::kSchoolNotSelectedKey, hud::kSchoolNotSelectedText);
    if (school == state.own_actor.school) return refuse(state, hud::kSameSchoolKey, hud::kSameSchoolText);
    const bool at_cell = card_at(state, x, y, kSchoolChangeCard);
    if (!at_cell && !any_card(state, kSchoolChangeCard))
        return refuse(state, "EMFB_CHANGE_SCHOOL_NOT_CARD", "You don't have a school change card.");
    if (!state.offline) return net::send_school_change(session, school);
    state.frame_feedback.card_request_since.reset();
    // A card found elsewhere in the bag stays: only the one used is spent.
    if (at_cell) consume_bag_item(state, x, y);
    state.own_actor.school = school;
    hud::push_pending_text(state.frame_feedback.pending_texts, "EMFB_CHANGE_SCHOOL_DONE",
                           "Change School Success, Character will logout.");
    state.frame_feedback.modal_box = hud::kSchoolChangedBox;
}

void apply_own_rename(game::GameState& state, std::string_view name) {
    // The server's name is cleaned as a chat name is: no control may turn
    // the text after it around, and a name of nothing visible names no one.
    const std::string clean = data::clean_received_name(name);
    if (clean.empty()) {
        log::warn(kGameInvenLog, "a rename without a name: the own name stays \"{}\"", state.own_actor.label);
        return;
    }
    state.own_actor.label = clean;
    if (state.own_actor.look) state.own_actor.look->name = clean;
    state.services.each<game::OwnRenamed>([&](game::OwnRenamed& r) { r.own_renamed(state, clean); });
    hud::push_pending_text(state.frame_feedback.pending_texts, "EMINVEN_RENAME_FB_OK", "Name changed to [%s]", {clean});
}

}  // namespace vanto::inven

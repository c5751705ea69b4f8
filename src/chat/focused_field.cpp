#include "chat/focused_field.hpp"

#include <variant>

#include "chat/chat_macro.hpp"
#include "game/club_text_field.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/shop_search.hpp"
#include "hud/card_dialogs.hpp"
#include "hud/hud.hpp"
#include "social/social.hpp"
#include "ui/keypad_layout.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::chat {

std::optional<ui::UiRect> focused_text_field_rect(const game::GameState& state, const ChatScreen& screen,
                                                  const hud::HudView& view) {
    const bool touch = state.settings.touch_layout;
    if (auto r = chat_panel_rect(state, screen, view)) return r;
    if (const auto* friends = state.services.find<social::FriendAddBox>(); friends && friends->add_box_focused())
        return friends->add_box_rect(screen.width, screen.height);
    const game::ChatMacroState& macros = state.settings.chat_macros;
    if (macros.open && macros.editing && *macros.editing < kMacroRows) {
        const ChatMacroLayout l = chat_macro_window_layout(screen.width, screen.height, touch);
        return macro_edit_box(l, *macros.editing);
    }
    // The locker's keypad is typed into with the keyboard only in the pointer layout.
    if (const auto* keypad = state.services.find<ui::LockerKeypadField>(); !touch && keypad && keypad->keypad_open())
        return ui::locker_amount_dialog_layout(screen.width, screen.height, false).value_field;
    // The personal store's field, then the club's text boxes, the rename
    // card's name; the NPC shop's search box is the last candidate. The
    // message that ends a school change never has the name field: the card
    // dialogs release it when the rename or school dialog gives way.
    if (const auto* stores = state.services.find<game::PersonalStores>())
        if (auto r = stores->focused_field_rect(state, screen.width, screen.height)) return r;
    if (const auto* club = state.services.find<game::ClubTextField>())
        if (auto r = club->club_text_field_rect(state, screen.width, screen.height)) return r;
    if (const auto* cards = state.services.find<hud::CardDialogs>();
        cards && cards->dialog() && cards->name_entry_started() &&
        std::holds_alternative<hud::RenameCard>(*cards->dialog())) {
        return ui::compute_modal_dialog_rect(screen.width, screen.height, touch, hud::kRenameDialogWidth,
                                             hud::kRenameDialogHeight, touch)
            .input;
    }
    if (const auto* shop = state.services.find<game::ShopSearchField>())
        if (auto r = shop->search_field_rect(state, screen.width, screen.height)) return r;
    return std::nullopt;
}

}  // namespace vanto::chat

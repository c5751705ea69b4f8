// The style cards: a modal window browses a new hair style, hair colour,
// face or (for the gender card) a face and hair for the other gender on the
// own character and a turning preview, then asks the server to apply it.
// The preview only gates the interface; the server decides.
#include "game/status_state.hpp"
#include "inven/inven.hpp"

namespace vanto::inven {

namespace style_card_detail {

void drop_preview(game::GameState& state) {
    game::CardPreview& p = state.status.card_preview;
    p.open = 0;
    p.mode = game::kNoCardPreview;
}

}  // namespace style_card_detail

StyleCardState* style_card_state(game::GameState& state) { return state.services.find<StyleCardState>(); }

void reset_style_card(game::GameState& state) {
    if (StyleCardState* card = style_card_state(state)) *card = StyleCardState{};
    style_card_detail::drop_preview(state);
}

void close_style_card(game::GameState& state) {
    StyleCardState* card = style_card_state(state);
    if (!card) return;
    if (card->kind != kGenderCard && card->kind != kNoStyleCard) {
        auto& look = state.own_actor.look;
        if (look && (look->hair != card->saved_style || look->face != card->saved_face ||
                     look->hair_colour != card->saved_color)) {
            look->hair = card->saved_style;
            look->face = card->saved_face;
            look->hair_colour = card->saved_color;
            inven::rebuild_player_model(state);
        }
    }
    reset_style_card(state);
}

}  // namespace vanto::inven

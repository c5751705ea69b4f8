// The style cards: a modal window browses a new hair style, hair colour,
// face or (for the gender card) a face and hair for the other gender on the
// own character and a turning preview, then asks the server to apply it.
// The preview only gates the interface; the server decides.
#include <algorithm>
#include <bit>
#include <cmath>

#include <fmt/format.h>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "game/status_state.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"

namespace vanto::inven {

namespace style_card_detail {

constexpr std::size_t kClasses = 16;
constexpr std::array<std::size_t, kClasses> kOtherGenderClass{6, 7, 8, 9, 5, 4, 0, 1, 2, 3, 11, 10, 13, 12, 15, 14};
constexpr std::uint32_t kMostHairStyles = 20;
constexpr std::uint32_t kMostFaces = 0xFFFF;
constexpr std::size_t kStyleRequestSize = 14;
constexpr std::size_t kGenderRequestSize = 16;
constexpr std::string_view kCardGoneText = "The card is no longer in your bag";

// Entries 0..7 differ by class group; 8..19 are shared.
constexpr std::array<std::uint16_t, 12> kSharedPalette{0x0000, 0x7C00, 0x7C1F, 0x03E0, 0x03FF, 0x001F,
                                                       0x7FE0, 0x7DE0, 0x3C1F, 0x31FA, 0x7EF3, 0x515F};
constexpr std::array<std::array<std::uint16_t, 8>, 4> kClassPalettes{{
    {0x598B, 0x77FF, 0x7EE6, 0x5F7F, 0x7E02, 0x7F52, 0x7BFF, 0x7FFF},
    {0x77FF, 0x598B, 0x7EE6, 0x5F7F, 0x7E02, 0x7F52, 0x7BFF, 0x7FFF},
    {0x4658, 0x7646, 0x7B0F, 0x5DC4, 0x7EE8, 0x6A6D, 0x6ECC, 0x7FFF},
    {0x7646, 0x4658, 0x7B0F, 0x5DC4, 0x7EE8, 0x6A6D, 0x6ECC, 0x7FFF},
}};
// The palette group of each class.
constexpr std::array<std::uint8_t, kClasses> kPaletteGroup{0, 1, 2, 3, 0, 2, 3, 2, 1, 0, 1, 2, 1, 2, 1, 2};

std::size_t own_class(const game::GameState& state) {
    std::uint32_t bits = state.own_info ? state.own_info->class_bits : 0;
    if (state.own_actor.look) bits = state.own_actor.look->class_flags;
    return bits == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(bits)) % kClasses;
}

std::uint32_t limited(std::uint64_t n, std::uint32_t most) {
    return static_cast<std::uint32_t>(std::clamp<std::uint64_t>(n, 1, most));
}

// n mod m as the non-negative remainder.
std::uint16_t wrap(std::int64_t n, std::uint32_t m) {
    const std::int64_t r = n % static_cast<std::int64_t>(m);
    return static_cast<std::uint16_t>(r < 0 ? r + m : r);
}

void drop_preview(game::GameState& state) {
    game::CardPreview& p = state.status.card_preview;
    p.open = 0;
    p.mode = game::kNoCardPreview;
}

// The off-screen figure follows the card's values.
void sync_preview(game::GameState& state, const StyleCardState& card) {
    game::CardPreview& p = state.status.card_preview;
    p.open = 1;
    p.mode = card.kind;
    p.current = {card.saved_style, card.saved_face, card.saved_color};
    p.previewed = {card.preview_style, card.preview_face, card.preview_color};
}

// Sets one of the look's values; true when it changed.
bool set_look(game::GameState& state, std::uint16_t net::CharacterLook::*field, std::uint16_t value) {
    auto& look = state.own_actor.look;
    if (!look || (*look).*field == value) return false;
    (*look).*field = value;
    return true;
}

}  // namespace style_card_detail

StyleCardState* style_card_state(game::GameState& state) { return state.services.find<StyleCardState>(); }

std::size_t style_class_index(const game::GameState& state) { return style_card_detail::own_class(state); }

std::optional<std::uint8_t> style_card_kind(std::uint32_t item_type) {
    switch (item_type) {
    case kHairStyleCardType: return kHairStyleCard;
    case kHairColorCardType: return kHairColorCard;
    case kFaceCardType: return kFaceCard;
    case kGenderCardType: return kGenderCard;
    default: return std::nullopt;
    }
}

StyleCounts style_counts(const game::GameState& state) {
    using namespace style_card_detail;
    StyleCounts out;
    if (!state.logic) return out;
    const std::size_t c = own_class(state);
    const rules::ClassRecord* own = state.logic->classes.record(c);
    const rules::ClassRecord* other = state.logic->classes.record(kOtherGenderClass[c]);
    if (own) {
        out.faces = limited(own->head_num, kMostFaces);
        out.hair = limited(own->hair_num, kMostHairStyles);
    }
    if (other) {
        out.other_faces = limited(other->head_num, kMostFaces);
        out.other_hair = limited(other->hair_num_select, kMostHairStyles);
    }
    return out;
}

std::uint16_t style_palette_color(std::size_t class_index, std::size_t swatch) {
    using namespace style_card_detail;
    const std::size_t i = std::min<std::size_t>(swatch, kHairPalette - 1);
    if (i >= 8) return kSharedPalette[i - 8];
    return kClassPalettes[kPaletteGroup[class_index % kClasses]][i];
}

void reset_style_card(game::GameState& state) {
    if (StyleCardState* card = style_card_state(state)) *card = StyleCardState{};
    style_card_detail::drop_preview(state);
}

void open_style_card(game::GameState& state, std::uint16_t x, std::uint16_t y, std::uint8_t kind) {
    StyleCardState* card = style_card_state(state);
    if (!card || card->sent_at) return;
    *card = StyleCardState{};
    card->kind = kind;
    card->step = kind == kGenderCard ? kGenderWarningStep : kStyleChoosingStep;
    card->card_x = x;
    card->card_y = y;
    if (const auto& look = state.own_actor.look) {
        card->saved_style = look->hair;
        card->saved_face = look->face;
        card->saved_color = look->hair_colour;
    }
    card->preview_style = kind == kGenderCard ? 0 : card->saved_style;
    card->preview_face = kind == kGenderCard ? 0 : card->saved_face;
    card->preview_color = card->saved_color;
    game::halt_own_character(state);
    style_card_detail::sync_preview(state, *card);
}

void step_style_preview(game::GameState& state, int row, std::int32_t delta) {
    using namespace style_card_detail;
    StyleCardState* card = style_card_state(state);
    if (!card) return;
    const StyleCounts counts = style_counts(state);
    bool changed = false;
    switch (card->kind) {
    case kHairStyleCard:
        card->preview_style = wrap(std::int64_t{card->preview_style} + delta, counts.hair);
        changed = set_look(state, &net::CharacterLook::hair, card->preview_style);
        break;
    case kFaceCard:
        card->preview_face = wrap(std::int64_t{card->preview_face} + delta, counts.faces);
        changed = set_look(state, &net::CharacterLook::face, card->preview_face);
        break;
    case kHairColorCard: changed = set_look(state, &net::CharacterLook::hair_colour, card->preview_color); break;
    case kGenderCard:
        if (row == 0)
            card->preview_face = wrap(std::int64_t{card->preview_face} + delta, counts.other_faces);
        else
            card->preview_style = wrap(std::int64_t{card->preview_style} + delta, counts.other_hair);
        break;
    default: return;
    }
    if (changed) inven::rebuild_player_model(state);
    sync_preview(state, *card);
}

void show_style_preview(game::GameState& state) {
    using namespace style_card_detail;
    StyleCardState* card = style_card_state(state);
    if (!card) return;
    bool changed = false;
    switch (card->kind) {
    case kHairStyleCard: changed = set_look(state, &net::CharacterLook::hair, card->preview_style); break;
    case kHairColorCard: changed = set_look(state, &net::CharacterLook::hair_colour, card->preview_color); break;
    case kFaceCard: changed = set_look(state, &net::CharacterLook::face, card->preview_face); break;
    default: return;
    }
    if (changed) inven::rebuild_player_model(state);
    sync_preview(state, *card);
}

void step_color_channel(game::GameState& state, int channel, int delta) {
    StyleCardState* card = style_card_state(state);
    if (!card || card->kind != kHairColorCard || channel < 0 || channel > 2) return;
    const int shift = 10 - 5 * channel;
    const int value = (card->preview_color >> shift) & 0x1F;
    const int next = std::clamp(value + delta, 0, 31);
    if (next == value) return;
    card->preview_color = static_cast<std::uint16_t>((card->preview_color & ~(0x1F << shift)) | (next << shift));
    show_style_preview(state);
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

void apply_style_card(game::GameState& state, net::NetSession& session) {
    using namespace style_card_detail;
    StyleCardState* card = style_card_state(state);
    if (!card || card->kind == kNoStyleCard) return;
    const auto& bag = state.inventory.bag;
    if (std::none_of(bag.begin(), bag.end(),
                     [&](const net::ItemRecord& r) { return r.cell_x == card->card_x && r.cell_y == card->card_y; })) {
        card->message = kCardGoneText;
        return;
    }
    if (state.offline) {
        switch (card->kind) {
        case kHairStyleCard: set_look(state, &net::CharacterLook::hair, card->preview_style); break;
        case kHairColorCard: set_look(state, &net::CharacterLook::hair_colour, card->preview_color); break;
        case kFaceCard: set_look(state, &net::CharacterLook::face, card->preview_face); break;
        default: break;
        }
        reset_style_card(state);
        inven::rebuild_player_model(state);
        return;
    }
    const bool gender = card->kind == kGenderCard;
    const std::uint32_t type = card->kind == kHairStyleCard ? kHairStyleRequest
                               : card->kind == kHairColorCard ? kHairColorRequest
                               : card->kind == kFaceCard      ? kFaceRequest
                                                              : kGenderRequest;
    net::MessageBuilder b(type, gender ? kGenderRequestSize : kStyleRequestSize);
    b.u16(net::kHeaderSize, card->card_x).u16(net::kHeaderSize + 2, card->card_y);
    const std::uint16_t value = card->kind == kHairStyleCard ? card->preview_style
                                : card->kind == kHairColorCard ? card->preview_color
                                                               : card->preview_face;
    b.u16(net::kHeaderSize + 4, value);
    if (gender) b.u16(net::kHeaderSize + 6, card->preview_style);
    net::send_field(session, b.view());
    card->sent_at = state.clock->now();
    card->message.clear();
}

std::string school_display_name(const data::GameTextTable& texts, const game::GameState& state, std::uint64_t index) {
    // Looked up without the miss's log line: a window draws it every frame.
    const auto names = texts.entries.find(std::string_view("NEW_CHAR_SELECT_SCHOOL_NAME"));
    std::string text = names != texts.entries.end() && index < names->second.size()
                           ? names->second[static_cast<std::size_t>(index)]
                           : std::string();
    const auto first = text.find_first_not_of(" \t\r\n");
    text = first == std::string::npos ? std::string() : text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
    if (!text.empty() && text.front() != '?') return text;
    if (state.logic && index < state.logic->constants.school_names.size())
        return state.logic->constants.school_names[static_cast<std::size_t>(index)];
    return fmt::format("School {}", index + 1);
}

}  // namespace vanto::inven

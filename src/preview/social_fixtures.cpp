#include "preview/social_fixtures.hpp"
#include "preview/server_feed.hpp"

#include <fmt/format.h>

#include <vector>

#include "chat/chat.hpp"
#include "chat/chat_window.hpp"
#include "game/dispatch.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "inven/inven.hpp"
#include "net/chat_wire.hpp"
#include "net/inven_wire.hpp"
#include "pet/actions.hpp"
#include "pet/pet_window.hpp"
#include "preview/fixture_owner.hpp"
#include "preview/fixtures.hpp"
#include "preview/lobby_fixture.hpp"
#include "preview/preview_input.hpp"
#include "social/party.hpp"

namespace vanto::preview {

namespace {

constexpr std::uint32_t kPetCardType = 35;

struct ChatLine {
    std::string_view sender, text;
    std::uint32_t kind;
};
constexpr std::array kChatLines{
    ChatLine{"Aeryn", "Anyone heading to the campus?", 2},
    ChatLine{"Morwennah", "I\u2019m by the entrance.", 3},
    ChatLine{"Caelwynne", "Ready when you are.", 4},
};

}  // namespace

std::optional<std::uint32_t> pet_card_of(std::string_view value) {
    const auto pieces = split_text(value, '/');
    if (pieces.size() != 2) return std::nullopt;
    const auto main = parse_u64(pieces[0]), sub = parse_u64(pieces[1]);
    if (!main || !sub || *main > 0xFFFF || *sub > 0xFFFF || pieces[0].starts_with('+') || pieces[1].starts_with('+'))
        return std::nullopt;
    return static_cast<std::uint32_t>(*main | *sub << 16);
}

std::optional<std::uint32_t> default_pet_card(const rules::GameLogicData& logic) {
    std::optional<std::uint32_t> best;
    for (const rules::ItemData& d : logic.items)
        if (d.item_type == kPetCardType && d.pet_card_flag != 0 && logic.pet_kinds.find(d.pet_id) &&
            (!best || d.id < *best))
            best = d.id;
    return best;
}

Result<void> preview_party(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kPartyVariable);
    if (!state || !value) return {};
    auto* book = state->services.find<social::PartyBook>();
    if (!book) {
        log_missing_owner(kPartyVariable, "party");
        return {};
    }
    book->state().gate.open = true;
    if (*value == "empty") return {};
    std::vector<social::PartyMember> members;
    social::PartyMember own;
    const net::JoinRecord* info = state->own_info.get();
    own.name = info ? info->name : state->own_actor.label;
    own.hp = info ? info->points[0] : state->own_actor.points;
    own.hp_max = info ? info->points[1] : state->own_actor.max_points;
    own.character_id = state->own_id;
    own.class_flags = info ? info->class_bits : 0;
    own.school = info ? info->school : state->own_actor.school;
    own.level = info ? info->level : state->own_actor.level;
    members.push_back(own);
    for (std::uint32_t i = 1; i <= kPartyPreviewMembers; ++i) {
        social::PartyMember m;
        m.name = fmt::format("PartyMember{}", i);
        m.hp = kPartyPreviewHp;
        m.hp_max = kPartyPreviewHpMax;
        m.character_id = kPartyPreviewFirstId + i;
        m.class_flags = 1u << (i % 8);
        m.school = static_cast<std::uint16_t>(i % 3);
        m.level = static_cast<std::uint16_t>(230 + i);
        members.push_back(std::move(m));
    }
    std::uint32_t leader = state->own_id;
    if (*value == "names") {
        book->state().gate.open = false;
        std::optional<std::uint32_t> first;
        for (const auto& [id, player] : state->player_map)
            if (!first || id < *first) first = id;
        if (first) {
            social::PartyMember m;
            m.name = state->player_map.at(*first).label;
            m.character_id = *first;
            members.push_back(std::move(m));
            leader = *first;
        }
    }
    book->set_party(kPartyPreviewId, leader, social::PartyRules{kPartyPreviewLoot, kPartyPreviewLoot}, std::move(members));
    if (*value == "loot") book->state().open_drop_down = 0;
    return {};
}

Result<void> preview_pet(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kPetVariable);
    if (!state || !value) return {};
    auto* summoner = state->services.find<pet::PetSummoner>();
    if (!summoner) {
        log_missing_owner(kPetVariable, "pets");
        return {};
    }
    std::optional<std::uint32_t> card = pet_card_of(*value);
    if (!card && state->logic) card = default_pet_card(*state->logic);
    if (!card) return {};
    // The card the player would use: put into the bag as the server puts an
    // item (unless one is there), then used as a card is.
    const auto in_bag = [&]() -> const net::ItemRecord* {
        for (const net::ItemRecord& r : state->inventory.bag)
            if (r.item_id == *card) return &r;
        return nullptr;
    };
    if (!in_bag()) {
        const auto cell = inven::first_free_bag_cell(*state);
        if (!cell) return {};
        put_item_in_bag(*state, *card, cell->first, cell->second);
    }
    const net::ItemRecord* used = in_bag();
    if (!used) return {};
    summoner->request_pet_summon(*state, ctx.session, {used->serial, used->item_id, used->cell_x, used->cell_y});
    if (*value == "status") return {};
    auto* window = state->services.find<pet::PetWindowActions>();
    if (!window) {
        log_missing_owner(kPetVariable, "pet window");
        return {};
    }
    // One step of the window with its key (L) let go, as the frame's input
    // pass hands it a tap: the window opens on the summoned pet and loads
    // its model. No pointer, no button.
    ui::FrameInput input;
    input.keys.fill(ui::kKeyUp);
    input.keys[pet::kPetWindowKey] = ui::kKeyReleased;
    input.cursor = {-1, -1};
    input.frame_time = 0.0f;
    window->run_pet_window_actions(*state, ctx.session, input, ctx.screen[0], ctx.screen[1]);
    return {};
}

Result<void> preview_chat(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || !state->offline) return {};
    for (const ChatLine& line : kChatLines) {
        net::ChatEvent e;
        e.value = net::chat_event::Message{std::string(line.sender), std::string(line.text), std::nullopt, line.kind};
        game::dispatch_game_event(*state, std::move(e));
    }
    game::push_notice(state->player_state.notices, std::nullopt, kChatPreviewNotice, false);
    if (!chat_preview_is_compose(preview_variable(kChatVariable))) return {};
    auto* chat = state->services.find<chat::ChatFeature>();
    if (!chat) {
        log_missing_owner(kChatVariable, "chat");
        return {};
    }
    chat::ChatContext c = chat->context(*state);
    chat::set_chat_input_text(c, kChatComposeText);
    return {};
}

Result<void> preview_split(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    if (!state || !state->offline) return {};
    auto* window = state->services.find<inven::InventoryWindow>();
    if (!window) {
        log_missing_owner(kSplitVariable, "inventory window");
        return {};
    }
    inven::prepare_split_preview(window->ui, *state);
    return {};
}

}  // namespace vanto::preview

#include "game/previews.hpp"

#include <algorithm>
#include <bit>
#include <utility>

#include "game/game_state.hpp"
#include "game/movement.hpp"
#include "game/own_status.hpp"
#include "look/assembly.hpp"
#include "net/status_wire.hpp"
#include "skin/anim.hpp"

namespace vanto::game {

namespace previews_detail {

// The style card's gender change: the class index of the own class bits
// gives the class shown and the fourth style value.
constexpr std::array<std::uint8_t, 16> kGenderClass{6, 7, 8, 9, 5, 4, 0, 1, 2, 3, 11, 10, 13, 12, 15, 14};
constexpr std::array<std::uint8_t, 16> kGenderStyle{0, 0, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 0, 1};
constexpr std::uint8_t kCardGenderChange = 3;

constexpr std::uint64_t kFnvOffset = 0xCBF29CE484222325ull;
constexpr std::uint64_t kFnvPrime = 0x100000001B3ull;

void mix(std::uint64_t& h, std::uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        h ^= (v >> (8 * i)) & 0xFF;
        h *= kFnvPrime;
    }
}

void empty_slot(net::CharacterLook& look, std::size_t slot) {
    if (look.worn.size() > slot) look.worn[slot] = net::WornPart{net::kNoWornItem, net::kNoWornItem, 0, 0};
}

// Builds the figure from the look; the old one and its render data go first.
void build_figure(GameState& state, PreviewFigure& figure, const net::CharacterLook& look, bool reset_tree) {
    figure.release();
    if (!state.logic) return;
    figure.model = look::build_lobby_character(state.skin_index, *state.logic, state.logic->items, look);
    if (figure.model && reset_tree) {
        if (FigureNodeReset* pets = state.services.find<FigureNodeReset>()) pets->reset_node_tree(*figure.model);
    }
}

bool can_send(const GameState& state, const net::NetSession& session) {
    return !state.offline && net::field_open(session);
}

void send_inspect(GameState& state, net::NetSession& session) {
    InspectPreview& in = state.status.inspect;
    request_entity_info(state, session, in.id);
    in.status = kInspectAsked;
    in.retry = 0;
    in.sent_at = in.clock;
    ++in.tries;
}

void own_step(GameState& state, net::NetSession& session, float dt, std::int32_t w, std::int32_t h) {
    StatusState& st = state.status;
    OwnPreview& op = st.own_preview;
    if (!character_figure_fits(op, w, h)) {
        op.active = 0;
        return;
    }
    if (op.active == 0) {
        op.active = 1;
        op.build_tried = 0;
        if (!state.offline && op.hold == 0 && !st.own_info_record) {
            request_entity_info(state, session, state.own_id);
            op.asked = 1;
        }
    }
    if (!op.figure.model && state.own_actor.look) {
        if (op.build_tried) return;
        op.build_tried = 1;
        build_figure(state, op.figure, preview_look(*state.own_actor.look, state.own_actor.weapon_set != 0), true);
    } else if (op.figure.model) {
        pose_preview_model(*op.figure.model, dt);
    }
}

void inspect_step(GameState& state, net::NetSession& session, float dt) {
    InspectPreview& in = state.status.inspect;
    if (in.open != 1 || in.mode == 0) return;
    in.clock += dt;
    if (in.status == kInspectAsked && !in.record && in.retry == 0 && in.clock - in.sent_at > kInspectResendAfter) {
        if (!can_send(state, session) || in.tries >= kInspectMaxTries) in.status = kInspectGivenUp;
        else send_inspect(state, session);
    } else if (in.retry == 1 && in.clock >= in.retry_at) {
        if (!can_send(state, session)) in.status = kInspectGivenUp;
        else send_inspect(state, session);
    }
    const std::optional<std::uint64_t> key = ensure_entity_name_hash(state, in.id);
    if (key && (!in.look_key || *in.look_key != *key)) {
        in.look_key = key;
        in.figure.release();
        in.build_tried = 0;
        if (!(in.status == kInspectAsked && in.retry == 1)) {
            in.tries = 0;
            if (in.mode == 1) {
                if (can_send(state, session)) send_inspect(state, session);
                else in.status = kInspectGivenUp;
            }
        }
    }
    // A player out of view has no figure to show: the window says she is too
    // far away, and the figure is built again when she comes back.
    if (in.figure.model && !state.player_map.contains(in.id)) {
        in.figure.release();
        in.build_tried = 0;
    }
    if (!in.figure.model && in.record && in.record->private_flag == 0) {
        auto it = state.player_map.find(in.id);
        if (it != state.player_map.end() && it->second.look && !in.build_tried) {
            in.build_tried = 1;
            build_figure(state, in.figure, preview_look(*it->second.look, in.record->second_weapon_set != 0), false);
        }
    } else if (in.figure.model) {
        pose_preview_model(*in.figure.model, dt);
    }
}

void card_step(GameState& state, float dt) {
    CardPreview& c = state.status.card_preview;
    if (c.mode == kNoCardPreview || c.open == 0) {
        c.figure.release();
        c.built.valid = 0;
        return;
    }
    if (!state.own_actor.look) return;
    // The key alone each frame; the look (its lists copied) only when it changed.
    const CardPreview::Key key = style_card_key(*state.own_actor.look, c);
    const bool same = c.built.valid && c.built.class_bits == key.class_bits && c.built.style2 == key.style2 &&
                      c.built.style1 == key.style1 && c.built.style4 == key.style4;
    if (!same) {
        const PreviewLook prepared =
            style_card_look(*state.own_actor.look, c.own_style3, state.own_actor.weapon_set != 0, c);
        const bool drop_cache = !c.built.valid || c.built.class_bits != key.class_bits;
        c.built = key;
        auto cache = std::move(c.figure.draw_cache);
        c.figure.model.reset();
        if (state.logic)
            c.figure.model =
                look::build_lobby_character(state.skin_index, *state.logic, state.logic->items, prepared.look);
        if (!drop_cache) c.figure.draw_cache = std::move(cache);
        c.last = prepared;
    }
    if (c.figure.model) pose_preview_model(*c.figure.model, dt);
}

void wear_step(GameState& state, float dt) {
    WearPreview& w = state.status.wear_preview;
    if (w.open == 0) return;
    if (w.built == 0) {
        w.built = 1;
        if (w.look) build_figure(state, w.figure, *w.look, false);
    }
    if (w.figure.model) pose_preview_model(*w.figure.model, dt);
}

}  // namespace previews_detail

void request_entity_info(GameState& state, net::NetSession& session, std::uint32_t id) {
    auto& ring = state.status.info_request_ring;
    if (ring.size() >= kInfoRequestRing) ring.pop_front();
    ring.push_back(id);
    net::send_info_request(session, id);
}

std::optional<std::uint64_t> ensure_entity_name_hash(const GameState& state, std::uint32_t id) {
    using previews_detail::mix;
    auto it = state.player_map.find(id);
    if (it == state.player_map.end() || !it->second.look) return std::nullopt;
    const net::CharacterLook& look = *it->second.look;
    std::uint64_t h = previews_detail::kFnvOffset;
    mix(h, look.worn.size(), 8);
    for (const net::WornPart& p : look.worn) {
        mix(h, p.item_id, 4);
        mix(h, p.look_item_id, 4);
        mix(h, p.colour1, 2);
        mix(h, p.colour2, 2);
    }
    mix(h, look.grades.size(), 8);
    for (std::uint8_t g : look.grades) mix(h, g, 1);
    return h;
}

net::CharacterLook preview_look(const net::CharacterLook& look, bool second_weapon_set) {
    net::CharacterLook copy = look;
    if (second_weapon_set && copy.worn.size() >= 13) {
        for (std::size_t i = 0; i < 2; ++i) std::swap(copy.worn[kFirstSetWeapons[i]], copy.worn[kSecondSetWeapons[i]]);
        if (copy.grades.size() >= 13)
            for (std::size_t i = 0; i < 2; ++i)
                std::swap(copy.grades[kFirstSetWeapons[i]], copy.grades[kSecondSetWeapons[i]]);
    }
    for (std::size_t slot : kFirstSetWeapons) previews_detail::empty_slot(copy, slot);
    return copy;
}

PreviewLook style_card_look(const net::CharacterLook& own, std::uint16_t own_style3, bool second_weapon_set,
                            const CardPreview& card) {
    using namespace previews_detail;
    PreviewLook out{preview_look(own, second_weapon_set), own_style3};
    net::CharacterLook& l = out.look;
    for (std::size_t slot : kSecondSetWeapons) empty_slot(l, slot);
    if (card.mode != kCardGenderChange) {
        empty_slot(l, kHeadSlot);
        for (std::size_t slot : kFurtherWornSlots) empty_slot(l, slot);
    }
    // style 1 = hair, style 2 = face, style 4 = hair colour.
    l.hair = card.current[0];
    l.face = card.current[1];
    l.hair_colour = card.current[2];
    switch (card.mode) {
    case 0: l.hair = card.previewed[0]; break;
    case 1: l.hair_colour = card.previewed[2]; break;
    case 2: l.face = card.previewed[1]; break;
    case kCardGenderChange: {
        l.hair = card.previewed[0];
        l.face = card.previewed[1];
        const std::size_t i = own.class_flags == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(own.class_flags)) & 15;
        l.class_flags = 1u << kGenderClass[i];
        out.style3 = kGenderStyle[i];
        break;
    }
    default: break;
    }
    return out;
}

CardPreview::Key style_card_key(const net::CharacterLook& own, const CardPreview& card) {
    CardPreview::Key key{1, own.class_flags, card.current[1], card.current[0], card.current[2]};
    switch (card.mode) {
    case 0: key.style1 = card.previewed[0]; break;
    case 1: key.style4 = card.previewed[2]; break;
    case 2: key.style2 = card.previewed[1]; break;
    case previews_detail::kCardGenderChange: {
        key.style1 = card.previewed[0];
        key.style2 = card.previewed[1];
        const std::size_t i = own.class_flags == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(own.class_flags)) & 15;
        key.class_bits = 1u << previews_detail::kGenderClass[i];
        break;
    }
    default: break;
    }
    return key;
}

bool character_figure_fits(const OwnPreview& p, std::int32_t w, std::int32_t h) {
    if (p.char_window.shown != 1) return false;
    const bool narrow = w <= kNarrowCharacterView && w < h;
    return !(narrow && p.char_window.bag_panel != 0 && p.char_window.side_panel == 0);
}

void open_inspect(GameState& state, net::NetSession& session, std::uint32_t id) {
    // The common close first: the inspection it would close is the one that opens now.
    close_game_windows(state);
    InspectPreview& in = state.status.inspect;
    in.figure.release();
    in.record.reset();
    const auto known = state.player_map.find(id);
    in.name = known != state.player_map.end() ? known->second.label : std::string();
    in.open = 1;
    in.mode = 1;
    in.id = id;
    in.retry = 0;
    in.clock = 0;
    in.tries = 0;
    in.build_tried = 0;
    in.status = kInspectNothingSent;
    in.look_key = ensure_entity_name_hash(state, id);
    if (previews_detail::can_send(state, session)) previews_detail::send_inspect(state, session);
    else in.status = kInspectGivenUp;
}

void pose_preview_model(skin::SkinnedModel& model, float dt) {
    const skin::ClipSlot saved = model.current_slot;
    skin::advance_character_animation(model, dt);
    model.current_slot = saved;
    // A standing figure makes no sounds or effects of its clip's events.
    model.fired_events.clear();
    model.blend_factor = 1.0f;
    model.previous_slot.present = false;
}

void update_previews(GameState& state, net::NetSession& session, float dt, std::int32_t view_width,
                     std::int32_t view_height) {
    using namespace previews_detail;
    own_step(state, session, dt, view_width, view_height);
    inspect_step(state, session, dt);
    card_step(state, dt);
    wear_step(state, dt);
}

}  // namespace vanto::game

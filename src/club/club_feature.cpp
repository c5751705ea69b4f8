#include "club/club_feature.hpp"

#include <utility>

#include "club/club_draw.hpp"
#include "club/club_handler.hpp"
#include "club/club_window.hpp"
#include "ui/edit_state.hpp"
#include "ui/input_gate.hpp"
#include "game/game_state.hpp"
#include "net/club_wire.hpp"
#include "net/world_wire.hpp"

namespace vanto::club {

namespace club_feature_detail {
void on_club_event(game::GameState& state, net::ClubEvent& e) {
    if (ClubFeature* club = state.services.find<ClubFeature>())
        handle_club_battle_messages(state, club->state(), std::move(e));
}
}  // namespace club_feature_detail

ClubFeature::ClubFeature() : ClubFeature(ClubLoan{}) {}

ClubFeature::ClubFeature(ClubLoan loan) : loan_(loan) {
    if (!loan_.entry) {
        own_entry_ = std::make_unique<ui::EditState>();
        loan_.entry = own_entry_.get();
    }
}

ClubFeature::~ClubFeature() = default;

void ClubFeature::attach(game::StageHost& host) {
    game_ = &host.state();
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    session_ = &session;
    hud::GameFrame& frame = host.frame();
    // The club key and the game menu's Club entry raise the frame's request;
    // the window takes it with the rest of its upkeep.
    host.input_slot(hud::InputSlot::club_window, [this, &state, &session, &frame](hud::FramePass& pass,
                                                                                   const ui::FrameInput& in) {
        ClubContext c{state, club_, session, *loan_.entry, loan_.texts, own_character_id(state)};
        const ClubFrame f{pass.width, pass.height, std::exchange(frame.club_window_request, 0) != 0, loan_.fonts};
        return update_club_window(c, f, in);
    });
    const auto draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !club_surface_open(club_)) return;
        draw_club_dialogs(ClubDrawContext{state, club_, *loan_.entry, loan_.texts, *loan_.fonts,
                                          own_character_id(state), pass.width, pass.height},
                          list);
    };
    host.draw_slot(hud::DrawSlot::club_dialogs, draw);
    hud::ExclusiveWindow& path = frame.exclusive(hud::ExclusivePath::club_dialogs);
    path.guard = [this](const hud::FramePass&) { return club_surface_open(club_); };
    path.draw = draw;
    path.companions = true;
    frame.gate().register_entry(
        ui::GateEntry::club_modal,
        ui::GateHook{+[](const void* c) { return club_modal_open(*static_cast<const ClubState*>(c)); }, nullptr, &club_});
    host.events().rows.on<net::ClubEvent>(club_feature_detail::on_club_event);
    game::ServiceTable& services = host.services();
    services.offer<ClubFeature>(this, name());
    services.offer<game::ClubMarks>(this, name());
    services.offer<game::ClubWars>(this, name());
    services.offer<game::ClubNames>(this, name());
    services.offer<ui::ClubBadgeRegistry>(&club_.badge_cache.entries, name());
    services.join<game::PlayerAppeared>(this, name());
    services.join<game::ObjectLeft>(this, name());
    services.join<game::GameWindows>(this, name());
}

void ClubFeature::map_changed(game::GameState&) { club_.players.clear(); }

void ClubFeature::close_game_windows(game::GameState& state) {
    if (!session_) return;
    ClubContext c{state, club_, *session_, *loan_.entry, loan_.texts, own_character_id(state)};
    close_club_surfaces(c);
}

void ClubFeature::find_or_request_club_mark(game::ClubPart&, std::uint32_t club_id, std::uint32_t badge_version) {
    const double now = game_ ? club_clock_seconds(*game_) : 0.0;
    club::find_or_request_club_mark(club_.badge_cache, club_.badge_requests, club_id, badge_version, now);
}

game::ClubWarFacts ClubFeature::club_war_facts(const game::GameState&) const {
    game::ClubWarFacts f;
    f.battle_list_active = !club_.info.battles.empty();
    return f;
}

bool ClubFeature::allied_club(const game::GameState&, std::uint32_t club) const {
    return club != 0 && club_.info.club_id != 0 && club_.info.alliance_clubs.contains(club);
}

std::optional<std::uint8_t> ClubFeature::club_battle_kind(const game::GameState&, std::uint32_t club) const {
    auto it = club_.info.battles.find(club);
    if (it == club_.info.battles.end()) return std::nullopt;
    return static_cast<std::uint8_t>(it->second.alliance ? 1 : 0);
}

std::string_view ClubFeature::club_name(const game::GameState& state, std::uint32_t player) const {
    if (!state.player_map.contains(player)) return {};
    auto p = club_.players.find(player);
    if (p == club_.players.end() || p->second.club_id == 0) return {};
    const std::uint32_t id = p->second.club_id;
    const ClubInfo& info = club_.info;
    if (info.club_id != 0 && id == info.club_id) return info.name;
    if (auto a = info.alliance_clubs.find(id); a != info.alliance_clubs.end()) return a->second;
    if (auto b = info.battles.find(id); b != info.battles.end()) return b->second.opponent_name;
    return {};
}

void ClubFeature::player_appeared(game::GameState&, const net::PlayerRecord& record) {
    // Every record names the club (0: none), a refresh too; what the club
    // messages told of the player since stays while the club does.
    if (record.club_id == 0) {
        club_.players.erase(record.id);
        return;
    }
    PlayerClubMarks& marks = club_.players[record.id];
    if (marks.club_id != record.club_id) marks = PlayerClubMarks{};
    marks.club_id = record.club_id;
    marks.badge_version = record.badge_version;
}

void ClubFeature::object_left(game::GameState&, std::uint16_t kind, std::uint32_t id) {
    if (kind == game::kKindPlayer) club_.players.erase(id);
}

}  // namespace vanto::club

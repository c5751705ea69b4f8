#include "club/club_feature.hpp"

#include "club/club_layout.hpp"

#include <utility>

#include "club/badge_chooser.hpp"
#include "club/club_draw.hpp"
#include "club/club_handler.hpp"
#include "club/club_requests.hpp"
#include "club/club_window.hpp"
#include "game/feature.hpp"
#include "hud/client.hpp"
#include "ui/edit_state.hpp"
#include "ui/text_templates.hpp"
#include "ui/input_gate.hpp"
#include "game/game_state.hpp"
#include "game/hostility_facts.hpp"
#include "quest/npc_service_menu.hpp"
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

// The gallery worker of a stage that goes stops at its next picture.
ClubFeature::~ClubFeature() { close_badge_chooser(club_); }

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
        const ClubFrame f{pass.width, pass.height, std::exchange(frame.club_window_request, 0) != 0, loan_.fonts,
                          &drawn_buttons_};
        return update_club_window(c, f, in);
    });
    const auto draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts || !club_surface_open(club_)) return;
        draw_club_dialogs(ClubDrawContext{state, club_, *loan_.entry, loan_.texts, *loan_.fonts,
                                          own_character_id(state), pass.width, pass.height, &drawn_rows_,
                                          &drawn_buttons_, &drawn_row_words_},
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
    services.join<game::OwnRenamed>(&own_rename_, name());
    services.offer<game::ClubMenu>(this, name());
    services.offer<inven::ClubRequestList>(this, name());
    services.offer<game::ClubTextField>(this, name());
    war_stage_.attach(host, club_, loan_.texts, loan_.fonts);
}

void ClubFeature::link(game::StageHost& host) {
    war_stage_.link(host, club_);
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    actions->register_action(quest::kServiceCreateClub, [this](quest::NpcServiceCall& c) {
        quest::close_npc_service_window(c.window);
        open_club_create_dialog(club_, c.npc_id);
    });
    actions->register_action(quest::kServiceUpgradeClub, [this](quest::NpcServiceCall& c) {
        quest::close_npc_service_window(c.window);
        request_club_rank_up(c.state, club_, c.session, c.npc_id);
    });
    actions->register_action(quest::kServiceCommission, [this](quest::NpcServiceCall& c) {
        quest::close_npc_service_window(c.window);
        if (club_.text_focus != kNoTextFocus && session_) {
            ClubContext cc{c.state, club_, *session_, *loan_.entry, loan_.texts, own_character_id(c.state)};
            end_club_text_edit(cc);
        }
        open_commission_dialog(club_, c.npc_id);
    });
}

void ClubFeature::club_entries(const game::GameState& state, std::uint32_t target,
                               std::vector<std::string_view>& out) const {
    const ClubInfo& info = club_.info;
    if (info.club_id == 0 || !state.player_map.contains(target)) return;
    const std::uint32_t own = own_character_id(state);
    const bool master = is_club_master(info, own);
    if (!has_club_power(info, own, kPowerRecruit)) return;
    out.push_back(hud::kMenuClub);
    // The target leads a club when its character is its club's master; what
    // the server tells of the player decides, never a guess.
    const std::optional<game::PlayerStanding> standing = game::player_standing(state, target);
    std::uint32_t target_club = standing ? standing->club_id : 0;
    std::uint32_t target_master = standing ? standing->club_master : 0;
    if (auto p = club_.players.find(target); p != club_.players.end()) {
        if (target_club == 0) target_club = p->second.club_id;
        if (target_master == 0) target_master = p->second.master_id;
    }
    const bool target_leads = standing && target_club != 0 && standing->character_number != 0 &&
                              standing->character_number == target_master;
    const rules::GameConstants* k = state.logic ? &state.logic->constants : nullptr;
    if (master && target_leads) {
        if (info.alliance_id == 0 || info.alliance_id == info.club_id) out.push_back(hud::kMenuAlliance);
        if (k && k->club_battle) out.push_back(hud::kMenuClubBattle);
    }
    if (k && k->club_battle_alliance && is_alliance_chief(info) && target_leads && standing->alliance_id != 0 &&
        standing->alliance_id == target_club)
        out.push_back(hud::kMenuAllianceBattle);
}

void ClubFeature::club_confirmation(game::GameState&, game::ClubConfirmation confirmation) {
    push_club_question(club_,
                       ClubQuestion{kQuestionYesNo, confirmation.kind, confirmation.target, std::move(confirmation.text)});
}

void ClubFeature::club_battle(game::GameState& state, game::ClubBattleDeclaration declaration) {
    if (!session_) return;
    ClubContext c{state, club_, *session_, *loan_.entry, loan_.texts, own_character_id(state)};
    open_club_battle_application(c, declaration.target, std::move(declaration.club_name), declaration.alliance);
}

std::uint32_t ClubFeature::club_battle_setting(const game::GameState& state) const {
    return state.logic ? state.logic->constants.club_battle_time_min : 0;
}

void ClubFeature::map_changed(game::GameState&) {
    const std::vector<std::uint32_t> seen = clubs_in_view(club_);
    club_.players.clear();
    for (const std::uint32_t id : seen) club_left_view(club_, id);
}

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
    f.battle_land = club_.war.region_club_battle && club_.war.cw_active;
    f.deathmatch_land = club_.war.region_death_match && club_.war.cdm_active;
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

void ClubFeature::player_appeared(game::GameState& state, const net::PlayerRecord& record) {
    // Every record names the club (0: none), a refresh too; what the club
    // messages told of the player since stays while the club does.
    if (record.club_id == 0) {
        object_left(state, game::kKindPlayer, record.id);
        return;
    }
    PlayerClubMarks& marks = club_.players[record.id];
    const std::uint32_t before = marks.club_id;
    if (marks.club_id != record.club_id) marks = PlayerClubMarks{};
    marks.club_id = record.club_id;
    marks.badge_version = record.badge_version;
    if (before != record.club_id) club_left_view(club_, before);
}

void ClubFeature::object_left(game::GameState&, std::uint16_t kind, std::uint32_t id) {
    if (kind != game::kKindPlayer) return;
    const auto it = club_.players.find(id);
    if (it == club_.players.end()) return;
    const std::uint32_t left = it->second.club_id;
    club_.players.erase(it);
    club_left_view(club_, left);
}

std::optional<ui::UiRect> ClubFeature::club_text_field_rect(const game::GameState& state, std::uint32_t width,
                                                            std::uint32_t height) const {
    return club_focused_field_rect(state, club_, width, height);
}

std::size_t ClubFeature::club_request_count() const { return club_.questions.size(); }

inven::ClubRequestEntry ClubFeature::club_request(std::size_t index) const {
    inven::ClubRequestEntry e;
    if (index >= club_.questions.size()) return e;
    const ClubQuestion& q = club_.questions[index];
    // Only yes/no questions are answers the box can give.
    e.kind = q.variant == kQuestionYesNo ? static_cast<std::uint8_t>(q.code & 0xFF) : 0;
    const std::uint16_t code = static_cast<std::uint16_t>(q.code);
    for (std::size_t i = 0; i < 4; ++i) e.args[i] = static_cast<std::uint8_t>(q.target_id >> (8 * i));
    e.args[4] = static_cast<std::uint8_t>(code);
    e.args[5] = static_cast<std::uint8_t>(code >> 8);
    if (request_texts_.size() < club_.questions.size()) request_texts_.resize(club_.questions.size());
    ExpandedText& t = request_texts_[index];
    if (t.reference != q.text) {
        t.reference = q.text;
        t.text = loan_.texts ? ui::format_game_text(*loan_.texts, q.text) : std::string{};
    }
    e.text = t.text;
    return e;
}

void ClubFeature::remove_club_request(std::size_t index) {
    if (index >= club_.questions.size()) return;
    club_.questions.erase(club_.questions.begin() + static_cast<std::ptrdiff_t>(index));
    if (index < request_texts_.size())
        request_texts_.erase(request_texts_.begin() + static_cast<std::ptrdiff_t>(index));
}

void ClubFeature::answer_club_notice(game::GameState& state, net::NetSession& session, std::uint8_t,
                                     std::span<const std::uint8_t, 8> args, bool accepted) {
    std::uint32_t target = 0;
    for (std::size_t i = 0; i < 4; ++i) target |= std::uint32_t{args[i]} << (8 * i);
    const std::uint32_t code = std::uint32_t{args[4]} | std::uint32_t{args[5]} << 8;
    perform_club_action(state, club_, session, club_action_code(code, target), accepted ? 1 : 0);
}

}  // namespace vanto::club

#include "club/war_notices.hpp"

#include <algorithm>
#include <array>
#include <type_traits>
#include <utility>
#include <variant>

#include "club/badge_cache.hpp"
#include "club/club_handler.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"

namespace vanto::club {

namespace war_notices_detail {

namespace n = net::club_war_notice;

constexpr std::array<std::string_view, 17> kCertifyKeys{
    "EMCDCERTIFY_FAIL",          "EMCDCERTIFY_OK",           "EMCDCERTIFY_BADNPC",
    "EMCDCERTIFY_NOTMASTER",     "EMCDCERTIFY_AREADYCERTIFY", "EMCDCERTIFY_OTHERCERTIFING",
    "EMCDCERTIFY_AREADYGUID",    "EMCDCERTIFY_NOTTIME",      "EMCDCERTIFY_DISTANCE",
    "EMCDCERTIFY_NOTITEM",       "EMCDCERTIFY_NOTCONDITION", "EMCDCERTIFY_AREADY",
    "EMCDCERTIFY_HAVEGUIDCLUB",  "EMCDCERTIFY_ING_TIMEOUT",  "EMCDCERTIFY_ING_DISTANCE",
    "EMCDCERTIFY_ING_DIE",       "EMCDCERTIFY_COMPLETE",
};
constexpr std::array<std::string_view, 6> kCommissionKeys{
    "EMGUIDCOMMISSION_FB_FAIL",    "EMGUIDCOMMISSION_FB_OK",      "EMGUIDCOMMISSION_FB_RANGE",
    "EMGUIDCOMMISSION_FB_NOTCLUB", "EMGUIDCOMMISSION_FB_ALREADY", "EMGUIDCOMMISSION_FB_BATTLE",
};
constexpr std::uint32_t kCertifyStarted = 1;
constexpr std::uint32_t kCertifyComplete = 16;

// The ended certification's keys by reason 13, 14, 15: three names, four names.
constexpr std::array<std::array<std::string_view, 2>, 3> kCertifyEndKeys{{
    {"EMCDCERTIFY_ING_TIMEOUT_EX", "EMCDCERTIFY_ING_TIMEOUT_EX_ALLI"},
    {"EMCDCERTIFY_ING_DISTANCE_EX", "EMCDCERTIFY_ING_DISTANCE_EX_ALLI"},
    {"EMCDCERTIFY_ING_DIE_EX", "EMCDCERTIFY_ING_DIE_EX_ALLI"},
}};

// The name the own record knows for a club: the own club, an allied club or a battle opponent.
std::string_view known_club_name(const ClubInfo& info, std::uint32_t club_id) {
    if (club_id == 0) return {};
    if (info.club_id == club_id) return info.name;
    if (auto a = info.alliance_clubs.find(club_id); a != info.alliance_clubs.end()) return a->second;
    if (auto b = info.battles.find(club_id); b != info.battles.end()) return b->second.opponent_name;
    return {};
}

net::NoticePart rate_part(float rate) { return net::NoticePart{static_cast<double>(rate)}; }

void apply_certify_progress(game::GameState& state, const n::CertifyProgress& p) {
    const bool four = !p.names[3].empty();
    std::string_view key;
    if (!p.ended) {
        key = four ? "CLUB_BATTLE_CERTIFY_START_EX" : "CLUB_BATTLE_CERTIFY_START";
    } else {
        if (p.reason < 13 || p.reason > 15) return;
        key = kCertifyEndKeys[p.reason - 13][four ? 1 : 0];
    }
    std::vector<net::NoticePart> args{p.names[0]};
    if (four) args.emplace_back(p.names[3]);
    args.emplace_back(p.names[2]);
    args.emplace_back(p.names[1]);
    post_war_line(state, key, std::move(args));
}

void apply_certify_result(game::GameState& state, ClubState& club, std::uint32_t code) {
    if (code > kCertifyComplete) return;
    ClubWarState& w = club.war;
    if (code == kCertifyComplete && club.info.club_id != 0 && w.region_club_battle)
        set_region_owner_club(state, club, club.info.club_id, club.info.badge_version, club.info.name);
    if (code == kCertifyStarted || code >= 13) w.certify_seconds = 0;
    if (code == kCertifyStarted) w.certifying = true;
    if (code >= 13) w.certifying = false;
    post_war_line(state, kCertifyKeys[code]);
}

void apply_club_certified(game::GameState& state, ClubState& club, const n::ClubCertified& c) {
    post_war_line(state, "EMGUIDCLUB_CERTIFIED", {c.club_name, c.map_name});
    // The map-list name and the loaded map's own name both name the current map.
    const std::string_view map = data::trim_white_space(c.map_name);
    if (map.empty() || (map != data::trim_white_space(state.current_map.map_name) &&
                        map != data::trim_white_space(state.map.name)))
        return;
    const ClubInfo& info = club.info;
    if (info.club_id != 0 && c.club_name == info.name) {
        set_region_owner_club(state, club, info.club_id, info.badge_version, c.club_name);
        return;
    }
    for (const auto& [player, unused] : state.player_map) {
        auto marks = club.players.find(player);
        if (marks == club.players.end() || marks->second.club_id == 0) continue;
        if (known_club_name(info, marks->second.club_id) != c.club_name) continue;
        set_region_owner_club(state, club, marks->second.club_id, marks->second.badge_version, c.club_name);
        return;
    }
    club.war.region_owner_name = c.club_name;
}

CwRankRow cw_row(const net::CwRankEntry& e) {
    return CwRankRow{e.name, static_cast<std::uint32_t>(e.slot), e.char_id, e.kills, e.deaths};
}

}  // namespace war_notices_detail

void post_war_line(game::GameState& state, std::string_view key, std::vector<net::NoticePart> args) {
    game::post_game_text_line(state.pending_system_lines, key, std::move(args));
}

std::string_view certify_result_key(std::uint32_t code) {
    return code < war_notices_detail::kCertifyKeys.size() ? war_notices_detail::kCertifyKeys[code] : std::string_view{};
}
std::string_view commission_result_key(std::uint32_t code) {
    return code < war_notices_detail::kCommissionKeys.size() ? war_notices_detail::kCommissionKeys[code]
                                                             : std::string_view{};
}

void update_club_cert_state(game::GameState& state, ClubState& club, const net::ClubWarNotice& notice) {
    namespace d = war_notices_detail;
    namespace n = net::club_war_notice;
    ClubWarState& w = club.war;
    std::visit(
        [&](const auto& k) {
            using K = std::decay_t<decltype(k)>;
            if constexpr (std::is_same_v<K, n::CwStart>) {
                if (k.minutes == 0) w.cw_active = true;
            } else if constexpr (std::is_same_v<K, n::CwEnd>) {
                w.cw_active = false;
                w.cw_seconds = 0;
                w.cw_panel_ready = false;
                state.hostile_clubs.clear();
            } else if constexpr (std::is_same_v<K, n::CwSeconds>) {
                w.cw_seconds = static_cast<float>(k.seconds);
            } else if constexpr (std::is_same_v<K, n::CwActive>) {
                w.cw_active = k.on;
            } else if constexpr (std::is_same_v<K, n::CdmStart>) {
                if (k.value == 0) w.cdm_active = true;
            } else if constexpr (std::is_same_v<K, n::CdmEnd>) {
                w.cdm_active = false;
                w.cdm_seconds = 0;
                state.hostile_clubs.clear();
            } else if constexpr (std::is_same_v<K, n::CdmSeconds>) {
                w.cdm_seconds = static_cast<float>(k.seconds);
            } else if constexpr (std::is_same_v<K, n::CdmActive>) {
                w.cdm_active = k.on;
            } else if constexpr (std::is_same_v<K, n::CdmKill>) {
                std::uint16_t& count = k.killed ? w.own_cdm_row.kills : w.own_cdm_row.deaths;
                if (count < 0xFFFF) ++count;
                w.cdm_panel_ready = true;
            } else if constexpr (std::is_same_v<K, n::OwnCdmRow>) {
                w.own_cdm_row = CdmRankRow{k.row.name, k.row.rank, k.row.kills, k.row.deaths};
                w.cdm_panel_ready = true;
            } else if constexpr (std::is_same_v<K, n::CdmRows>) {
                for (const net::CdmRankEntry& e : k.entries) {
                    if (e.position < 0 || static_cast<std::size_t>(e.position) >= kMaxCdmRows) continue;
                    const auto at = static_cast<std::size_t>(e.position);
                    if (at >= w.cdm_rows.size()) w.cdm_rows.resize(at + 1);
                    w.cdm_rows[at] = CdmRankRow{e.name, e.rank, e.kills, e.deaths};
                }
                w.cdm_panel_ready = true;
            } else if constexpr (std::is_same_v<K, n::CwRanking>) {
                w.cw_title_index = k.title_index;
                w.cw_rows = {};
                w.own_cw_row.reset();
                for (const net::CwRankEntry& e : k.entries)
                    if (e.slot >= 0 && static_cast<std::size_t>(e.slot) < kCwRankSlots)
                        w.cw_rows[static_cast<std::size_t>(e.slot)] = d::cw_row(e);
                w.want_own_cw_row = true;
            } else if constexpr (std::is_same_v<K, n::OwnCwRow>) {
                if (k.row.slot >= 0) w.own_cw_row = d::cw_row(k.row);
                else w.own_cw_row.reset();
                w.cw_panel_ready = true;
            } else if constexpr (std::is_same_v<K, n::CertifyProgress>) {
                d::apply_certify_progress(state, k);
            } else if constexpr (std::is_same_v<K, n::CertifyResult>) {
                d::apply_certify_result(state, club, k.code);
            } else if constexpr (std::is_same_v<K, n::CommissionResult>) {
                const std::string_view key = commission_result_key(k.code);
                if (key.empty()) return;
                if (k.code == 1) post_war_line(state, key, {d::rate_part(k.rate)});
                else post_war_line(state, key);
            } else if constexpr (std::is_same_v<K, n::ClubCertified>) {
                d::apply_club_certified(state, club, k);
            } else if constexpr (std::is_same_v<K, n::CommissionChanged>) {
                state.commission_rate = k.rate;
                post_war_line(state, "LAND_TRADE_NEW_COMMISSION", {d::rate_part(k.rate)});
            } else {
                static_assert(std::is_same_v<K, n::RvCommissionChanged>);
                post_war_line(state, "LAND_TRADE_NEW_RV_COMMISSION", {d::rate_part(k.rate)});
            }
        },
        notice.kind);
}

void update_club_battle_land(game::GameState& state, ClubState& club, std::uint32_t region_id, bool club_battle,
                             bool flag_b, bool death_match, bool flag_d) {
    ClubWarState& w = club.war;
    w.region_id = region_id;
    w.region_club_battle = club_battle;
    w.region_flag_b = flag_b;
    w.region_death_match = death_match;
    w.region_flag_d = flag_d;
    if (w.cw_active) {
        w.want_cw_ranking = true;
        if (club_battle) w.cw_panel_ready = true;
    } else {
        w.cw_panel_ready = club_battle;
    }
    if (death_match) {
        const bool no_rows = w.cdm_rows.empty();
        if (no_rows) w.want_cdm_ranking = true;
        if (club_battle) post_war_line(state, "CLUB_BATTLE_LAND");
        if (no_rows) post_war_line(state, "CLUB_DEATHMATCH_LAND");
    } else {
        w.cdm_rows.clear();
        w.own_cdm_row = CdmRankRow{};
        w.cdm_panel_ready = false;
        if (club_battle) post_war_line(state, "CLUB_BATTLE_LAND");
    }
}

void set_region_owner_club(game::GameState& state, ClubState& club, std::uint32_t club_id,
                           std::uint32_t badge_version, std::string name) {
    ClubWarState& w = club.war;
    w.region_owner_club_id = club_id;
    w.region_owner_badge_version = badge_version;
    w.region_owner_name = club_id != 0 ? std::move(name) : std::string{};
    if (club_id != 0)
        find_or_request_club_mark(club.badge_cache, club.badge_requests, club_id, badge_version,
                                  club_clock_seconds(state));
}

}  // namespace vanto::club

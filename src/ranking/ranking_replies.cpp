#include "ranking/ranking_replies.hpp"

#include <fmt/format.h>

#include <cmath>

#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "game/stage_build.hpp"
#include "net/feedback_wire.hpp"
#include "ui/font.hpp"

namespace vanto::ranking {

namespace {

constexpr std::size_t kNameWidth = 33;

net::ByteView record_at(net::ByteView m, std::size_t at, std::size_t size) {
    if (at >= m.size()) return {};
    return m.subspan(at, std::min(size, m.size() - at));
}

}  // namespace

RankingPlayer read_ranking_row(net::ByteView r, std::size_t form) {
    RankingPlayer p;
    p.character_id = net::get_u32(r, 0);
    p.name = net::read_wire_text_kept(r, 4, kNameWidth);
    p.level = net::get_u16(r, 38);
    p.class_flags = net::get_u32(r, 40);
    p.school = net::get_u16(r, 44);
    p.online = net::get_u32(r, 48) != 0 ? 1 : 0;
    const std::uint32_t club = net::get_u32(r, 52);
    p.club_id = static_cast<std::uint16_t>(club & 0xFFFFu);
    p.badge_version = static_cast<std::uint16_t>(club >> 16);
    // The reader stops at the record's end, which may cut the club name short.
    p.club_name = net::read_wire_text_kept(r, 56, kNameWidth);
    if (form == kPlayerRecordPage) {
        p.gold = net::get_u64(r, 96);
    } else {
        p.kills = net::get_u32(r, 92);
        p.deaths = net::get_u32(r, 96);
    }
    // Drawn as plain text: a name is never looked up as a translation key.
    p.label = ui::mark_untranslated(p.name);
    p.club_label = ui::mark_untranslated(p.club_name);
    return p;
}

RankingClub read_ranking_club(net::ByteView r) {
    RankingClub c;
    c.club_id = net::get_u16(r, 0);
    c.name = net::read_wire_text_kept(r, 2, kNameWidth);
    c.grade = net::get_u16(r, 36);
    c.badge_version = net::get_u16(r, 38);
    c.alliance = net::get_u16(r, 40);
    c.online_members = net::get_u16(r, 42);
    c.wins = net::get_u32(r, 44);
    c.losses = net::get_u32(r, 48);
    c.draws = net::get_u32(r, 52);
    c.label = ui::mark_untranslated(c.name);
    return c;
}

void ranking_updates(net::ByteView m, std::vector<RankingUpdate>& out) {
    using namespace net::feedback_msg;
    out.clear();
    const std::uint32_t type = net::message_type(m);
    if (type == kRankingRow) {
        const std::uint32_t kind = net::get_u32(m, 8);
        const std::size_t position = net::get_u16(m, 14);
        if (kind < 2 || kind > 8 || position >= kRankingPositions) return;
        // Kind 2 is the Kill list; kinds 3..8 are the class lists of the same index.
        const std::size_t category = kind == 2 ? kKillCategory : kind;
        out.push_back({category, position, read_ranking_row(record_at(m, 16, kPlayerRecordRow), kPlayerRecordRow)});
        return;
    }
    const bool rich = type == kRankingRichPage;
    if (!rich && type != kRankingClubPage) return;
    if (net::get_u16(m, 8) != (rich ? kRichPageMarker : kClubPageMarker)) return;
    const std::size_t page = net::get_u16(m, 10);
    const std::size_t size = rich ? kPlayerRecordPage : kClubRecord;
    for (std::size_t k = 0; k < kRankingPageRecords; ++k) {
        const std::size_t position = page * kRankingPageRecords + k;
        if (m.size() < kRankingPageHeader + size * (k + 1) || position >= kRankingPositions) break;
        const net::ByteView r = m.subspan(kRankingPageHeader + size * k, size);
        if (rich) {
            RankingPlayer p = read_ranking_row(r, kPlayerRecordPage);
            if (p.character_id != 0) out.push_back({kRichCategory, position, std::move(p)});
        } else {
            RankingClub c = read_ranking_club(r);
            if (c.club_id != 0) out.push_back({kGuildCategory, position, std::move(c)});
        }
    }
}

void apply_ranking_updates(RankingState& s, std::vector<RankingUpdate>& updates, std::vector<BadgePair>& badges) {
    badges.clear();
    if (s.categories.size() != kRankingCategories) s.categories.assign(kRankingCategories, {});
    if (!s.rows_fresh) {
        // The first answer after a request starts from nothing.
        s.rows_fresh = true;
        for (RankingCategory& c : s.categories) c.clear();
    }
    s.loading = false;
    s.waiting = false;
    s.has_data = true;
    s.data_age = 0.0f;
    for (RankingUpdate& u : updates) {
        RankingCategory& c = s.categories[u.category];
        if (u.position >= c.size()) c.resize(u.position + 1);
        if (const auto* p = std::get_if<RankingPlayer>(&u.row)) badges.push_back({p->club_id, p->badge_version});
        if (const auto* k = std::get_if<RankingClub>(&u.row)) badges.push_back({k->club_id, k->badge_version});
        c[u.position] = std::move(u.row);
    }
}

std::string ranking_wait_text(float seconds) { return fmt::format("Please wait {:.1f} sec(s).", seconds); }

bool apply_ranking_wait(RankingState& s, net::ByteView m, std::string& notice) {
    if (net::get_u32(m, 8) != 1) return false;
    s.loading = false;
    s.waiting = true;
    // A wait that is no number would never end; the client waits none then.
    const float wait = net::get_f32(m, 12);
    s.wait_time = std::isfinite(wait) ? wait : 0.0f;
    s.wait_elapsed = 0.0f;
    notice = ranking_wait_text(s.wait_time);
    return true;
}

void handle_ranking_reply(game::GameState& state, RankingState& s, net::ByteView m) {
    if (net::message_type(m) == net::feedback_msg::kRankingWait) {
        std::string notice;
        if (apply_ranking_wait(s, m, notice)) game::push_notice_owned(state.player_state.notices, std::nullopt,
                                                                      std::move(notice), true);
        return;
    }
    std::vector<RankingUpdate> updates;
    std::vector<BadgePair> badges;
    ranking_updates(m, updates);
    apply_ranking_updates(s, updates, badges);
    game::ClubMarks* marks = state.services.find<game::ClubMarks>();
    if (!marks) return;
    for (const BadgePair& b : badges) marks->find_or_request_club_mark(state.club, b.club_id, b.version);
}

}  // namespace vanto::ranking

#include "support/ranking_messages.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>

#include "sample/sample_ranking.hpp"

namespace vanto::test::ranking {

namespace {

constexpr std::size_t kName = 33;

std::string field(std::string_view text) { return std::string(text.substr(0, kName - 1)); }

PeerBytes cut_to(PeerMessage& m, std::size_t size) { return size == 0 ? m.bytes() : m.cut(size); }

}  // namespace

PeerBytes player_record(const Player& p, std::size_t form) {
    // A record is built as a message whose 8-byte header is dropped.
    PeerMessage m(0, 8 + form);
    m.u32(8 + 0, p.character_id).text(8 + 4, field(p.name)).u16(8 + 38, p.level).u32(8 + 40, p.class_flags);
    m.u16(8 + 44, p.school).u32(8 + 48, p.online);
    m.u32(8 + 52, static_cast<std::uint32_t>(p.club_id) | static_cast<std::uint32_t>(p.badge_version) << 16);
    m.text(8 + 56, field(p.club_name));
    if (form == 104) m.u64(8 + 96, p.gold);
    else m.u32(8 + 92, p.kills).u32(8 + 96, p.deaths);
    PeerBytes b = m.bytes();
    return PeerBytes(b.begin() + 8, b.end());
}

PeerBytes club_record(const Club& c) {
    PeerMessage m(0, 8 + 56);
    m.u16(8 + 0, c.club_id).text(8 + 2, field(c.name)).u16(8 + 36, c.grade).u16(8 + 38, c.badge_version);
    m.u16(8 + 40, c.alliance).u16(8 + 42, c.online_members).u32(8 + 44, c.wins).u32(8 + 48, c.losses);
    m.u32(8 + 52, c.draws);
    PeerBytes b = m.bytes();
    return PeerBytes(b.begin() + 8, b.end());
}

PeerBytes wait_order(float seconds, std::uint32_t flag, std::size_t size) {
    PeerMessage m(5958, 16);
    m.u32(8, flag).f32(12, seconds);
    return size >= 16 ? m.bytes() : m.cut(size);
}

PeerBytes player_row(std::uint32_t kind, std::uint16_t position, const Player& p, std::size_t size) {
    PeerMessage m(5960, 116);
    m.u32(8, kind).u16(14, position).raw(16, player_record(p, 100));
    return size >= 116 ? m.bytes() : m.cut(size);
}

PeerBytes rich_page(std::uint16_t page, const std::vector<Player>& players, std::uint16_t marker, std::size_t size) {
    PeerMessage m(5962, 14 + 104 * players.size());
    m.u16(8, marker).u16(10, page);
    for (std::size_t k = 0; k < players.size(); ++k) m.raw(14 + 104 * k, player_record(players[k], 104));
    return cut_to(m, size);
}

PeerBytes club_page(std::uint16_t page, const std::vector<Club>& clubs, std::uint16_t marker, std::size_t size) {
    PeerMessage m(5963, 14 + 56 * clubs.size());
    m.u16(8, marker).u16(10, page);
    for (std::size_t k = 0; k < clubs.size(); ++k) m.raw(14 + 56 * k, club_record(clubs[k]));
    return cut_to(m, size);
}

std::vector<PeerBytes> sample_answer(std::uint32_t own_character, std::string_view own_name, std::uint16_t own_club,
                                     std::string_view own_club_name) {
    const auto player = [&](const sample::SampleRankPlayer& r) {
        Player p{r.character_id, std::string(r.name), r.level, r.class_flags, r.school, r.online, r.club_id, 1,
                 std::string(r.club_name), r.kills, r.deaths, r.gold};
        if (r.club_id == 0) p.badge_version = 0;
        if (r.own) {
            p.character_id = own_character;
            p.name = std::string(own_name);
        }
        if (r.own_club) {
            p.club_id = own_club;
            p.club_name = std::string(own_club_name);
            p.badge_version = 1;
        }
        return p;
    };
    std::vector<Player> rich;
    for (const auto& r : sample::sample_rich_list()) rich.push_back(player(r));
    std::vector<Club> clubs;
    for (const auto& c : sample::sample_club_list())
        clubs.push_back({c.own ? own_club : c.club_id, c.own ? std::string(own_club_name) : std::string(c.name),
                         c.grade, 1, c.alliance, c.online_members, c.wins, c.losses, c.draws});
    std::vector<PeerBytes> out;
    out.push_back(rich_page(0, {rich.begin(), rich.begin() + std::min<std::ptrdiff_t>(10, std::ssize(rich))}));
    if (rich.size() > 10) out.push_back(rich_page(1, {rich.begin() + 10, rich.end()}));
    out.push_back(club_page(0, clubs));
    for (const auto& r : sample::sample_ranking_rows()) out.push_back(player_row(r.kind, r.position, player(r.player)));
    return out;
}

}  // namespace vanto::test::ranking

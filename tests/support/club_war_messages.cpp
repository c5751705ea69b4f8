#include "support/club_war_messages.hpp"

namespace vanto::test::club_war {

namespace {
constexpr std::size_t kWarName = 33;
constexpr std::size_t kCdmName = 11;

PeerMessage u32_notice(std::uint32_t type, std::uint32_t value) { return PeerMessage(type, 12).u32(8, value); }
PeerMessage u8_notice(std::uint32_t type, bool on) { return PeerMessage(type, 9).u8(8, on ? 1 : 0); }
PeerMessage f32_notice(std::uint32_t type, float value) { return PeerMessage(type, 12).f32(8, value); }
std::string_view cut(std::string_view s, std::size_t width) { return s.substr(0, width - 1); }

void put_cw_entry(PeerMessage& m, std::size_t at, const PeerCwEntry& e) {
    m.u32(at, static_cast<std::uint32_t>(e.slot)).u32(at + 4, e.char_id).u16(at + 8, e.kills).u16(at + 10, e.deaths);
    m.text(at + 12, cut(e.name, kWarName));
}
PeerMessage names_notice(std::uint32_t type, std::size_t size, std::size_t first,
                         const std::array<std::string_view, 4>& names) {
    PeerMessage m(type, size);
    for (std::size_t i = 0; i < 4; ++i) m.text(first + kWarName * i, cut(names[i], kWarName));
    return m;
}
}  // namespace

PeerMessage cw_start(std::uint32_t minutes, std::string_view club) {
    if (club.empty()) return u32_notice(3669, minutes);
    return PeerMessage(3669, 12 + kWarName).u32(8, minutes).text(12, cut(club, kWarName));
}
PeerMessage cw_end(std::string_view first, std::string_view second) {
    if (first.empty() && second.empty()) return PeerMessage(3671, 8);
    return PeerMessage(3671, 74).text(8, cut(first, kWarName)).text(41, cut(second, kWarName));
}
PeerMessage cw_seconds(std::uint32_t seconds) { return u32_notice(3667, seconds); }
PeerMessage cw_active(bool on) { return u8_notice(3894, on); }
PeerMessage cdm_start(std::uint32_t value) { return u32_notice(4479, value); }
PeerMessage cdm_end() { return PeerMessage(4481, 8); }
PeerMessage cdm_seconds(std::uint32_t seconds) { return u32_notice(4476, seconds); }
PeerMessage cdm_active(bool on) { return u8_notice(4482, on); }
PeerMessage cdm_kill(bool killed) { return u8_notice(4484, killed); }
PeerMessage own_cdm_row(std::uint16_t rank, std::uint16_t kills, std::uint16_t deaths, std::string_view name) {
    const std::string_view n = name.substr(0, kCdmName);
    return PeerMessage(4485, 14 + n.size()).u16(8, rank).u16(10, kills).u16(12, deaths).text(14, n);
}
PeerMessage cdm_rows(const std::vector<PeerCdmEntry>& entries) {
    PeerMessage m(4486, 10 + 24 * entries.size());
    m.u16(8, static_cast<std::uint16_t>(entries.size()));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t at = 10 + 24 * i;
        const PeerCdmEntry& e = entries[i];
        m.u32(at, static_cast<std::uint32_t>(e.position)).u16(at + 4, e.rank).text(at + 6, e.name.substr(0, kCdmName - 1));
        m.u16(at + 18, e.kills).u16(at + 20, e.deaths);
    }
    return m;
}
PeerMessage cw_ranking(std::uint32_t title_index, const std::vector<PeerCwEntry>& entries) {
    PeerMessage m(4800, 12 + 48 * entries.size());
    m.u32(8, title_index);
    for (std::size_t i = 0; i < entries.size(); ++i) put_cw_entry(m, 12 + 48 * i, entries[i]);
    return m;
}
PeerMessage own_cw_row(const PeerCwEntry& entry) {
    PeerMessage m(4802, 56);
    put_cw_entry(m, 8, entry);
    return m;
}
PeerMessage certify_progress(const std::array<std::string_view, 4>& names) { return names_notice(3673, 140, 8, names); }
PeerMessage certify_ended(std::uint32_t reason, const std::array<std::string_view, 4>& names) {
    PeerMessage m = names_notice(3674, 144, 12, names);
    m.u32(8, reason);
    return m;
}
PeerMessage certify_result(std::uint32_t code) { return u32_notice(3672, code); }
PeerMessage commission_result(std::uint32_t code, float rate) { return PeerMessage(3683, 16).u32(8, code).f32(12, rate); }
PeerMessage club_certified(std::string_view club, std::string_view map) {
    return PeerMessage(4766, 74).text(8, cut(club, kWarName)).text(41, cut(map, kWarName));
}
PeerMessage commission_changed(float rate) { return f32_notice(3685, rate); }
PeerMessage rv_commission_changed(float rate) { return f32_notice(3701, rate); }

PeerMessage war_region(std::uint32_t region_id, std::array<std::uint8_t, 4> flags, std::uint32_t owner_club,
                       std::uint32_t badge_version, float commission, std::string_view owner_name) {
    PeerMessage m(1119, 65);
    m.u8(8, 15);
    for (std::size_t i = 0; i < 4; ++i) m.u8(9 + i, flags[i]);
    return m.u32(16, region_id).u32(20, owner_club).u32(24, badge_version).f32(28, commission)
        .text(32, cut(owner_name, kWarName));
}

}  // namespace vanto::test::club_war

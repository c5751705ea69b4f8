#include "support/battle_messages.hpp"

#include <bit>

#include <algorithm>
#include <cstring>

namespace vanto::test::battle {

namespace {

struct FieldTypes {
    std::uint32_t phase1, phase0, schedule, register_result, registered, queue_number, rejoin, rows, end, result,
        winner;
    std::size_t end_size;
};
constexpr FieldTypes kZurodiv{4522, 4525, 4527, 4531, 4532, 4533, 4536, 4548, 4549, 4551, 4546, 14};
constexpr FieldTypes kSchoolWars{4632, 4635, 4637, 4641, 4642, 4643, 4645, 4658, 4659, 4655, 4657, 8};
constexpr FieldTypes kCtf{4672, 4675, 4677, 4681, 0, 0, 4686, 4692, 4693, 4691, 4703, 12};

const FieldTypes& types(Field f) {
    return f == Field::zurodiv ? kZurodiv : f == Field::school_wars ? kSchoolWars : kCtf;
}

void put_schedule(PeerMessage& m, const PeerSchedule& s) {
    m.u32(8, static_cast<std::uint32_t>(s.id));
    const PeerClock clocks[4] = {s.last_start, s.last_end, s.start, s.end};
    for (std::size_t i = 0; i < 4; ++i) m.u16(18 + 4 * i, clocks[i].hour).u16(20 + 4 * i, clocks[i].minute);
}

std::uint32_t u32_of(const PeerBytes& m, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= m.size()) std::memcpy(&v, m.data() + at, 4);
    return v;
}
std::uint16_t u16_of(const PeerBytes& m, std::size_t at) {
    std::uint16_t v = 0;
    if (at + 2 <= m.size()) std::memcpy(&v, m.data() + at, 2);
    return v;
}
std::uint64_t u64_of(const PeerBytes& m, std::size_t at) {
    std::uint64_t v = 0;
    if (at + 8 <= m.size()) std::memcpy(&v, m.data() + at, 8);
    return v;
}

// Row strides and field places by battlefield (docs/protocol.md "Battlefields").
std::size_t stride(Field f) { return f == Field::zurodiv ? 72 : f == Field::school_wars ? 68 : 76; }

void put_row(PeerMessage& m, std::size_t r, Field f, const PeerRow& row) {
    m.u32(r, row.character_id).text(r + 4, row.name.substr(0, 33)).u16(r + 38, row.school).u16(r + 40, row.class_index);
    if (f == Field::capture_flag) {
        m.u16(r + 42, row.team).u16(r + 44, row.rank).u16(r + 46, row.school_rank).u16(r + 48, row.flags);
        m.u16(r + 50, row.kills).u16(r + 52, row.deaths).u32(r + 56, row.damage).u32(r + 60, row.heal);
        m.u16(r + 64, row.rebirths).u32(r + 68, row.score).u16(r + 72, row.contribution);
        return;
    }
    m.u16(r + 42, row.rank).u16(r + 44, row.school_rank).u16(r + 46, row.kills).u16(r + 48, row.deaths);
    if (f == Field::zurodiv) {
        m.u32(r + 52, row.damage).u32(r + 56, row.heal).u16(r + 60, row.rebirths).u32(r + 64, row.score);
        m.u16(r + 68, row.contribution);
    } else {
        m.u32(r + 52, row.heal).u16(r + 56, row.rebirths).u32(r + 60, row.score).u16(r + 64, row.contribution);
    }
}

}  // namespace

PeerMessage phase_change(Field field, std::uint8_t phase, float seconds) {
    const FieldTypes& t = types(field);
    if (phase == 0) return PeerMessage(t.phase0, 8);
    return PeerMessage(t.phase1 + phase - 1, 12).f32(8, seconds);
}

PeerMessage schedule(Field field, const PeerSchedule& s) {
    PeerMessage m(types(field).schedule, 34);
    put_schedule(m, s);
    return m;
}

PeerMessage zurodiv_full(const ZurodivFull& f) {
    PeerMessage m(4529, 52);
    put_schedule(m, f.schedule);
    m.u32(36, f.phase).f32(40, f.seconds).u16(44, f.min_level).u16(46, f.per_school).u8(48, f.registered);
    m.u8(49, f.queued).u16(50, f.queue_position);
    return m;
}

PeerMessage schoolwars_full(const SchoolWarsFull& f) {
    PeerMessage m(4639, 64);
    put_schedule(m, f.schedule);
    m.u32(36, f.phase).f32(40, f.seconds).u16(44, f.min_level).u64(46, f.min_contribution).u16(54, f.per_school);
    m.u16(56, f.kills_to_win).u16(58, f.rule_extra).u8(60, f.registered).u8(61, f.queued).u16(62, f.queue_position);
    return m;
}

PeerMessage ctf_full(const CtfFull& f) {
    PeerMessage m(4679, 67);
    put_schedule(m, f.schedule);
    m.u32(36, f.phase).f32(40, f.seconds).u16(44, f.min_level).u64(46, f.min_contribution).u16(54, f.per_team);
    m.u16(56, f.score_to_win).u16(58, f.duration).u8(60, f.registered).u16(61, f.registered_team);
    m.u16(63, f.red).u16(65, f.blue);
    return m;
}

PeerMessage register_result(Field field, std::uint32_t code, std::uint16_t queue_number, std::uint16_t red,
                            std::uint16_t blue) {
    if (field == Field::capture_flag) return PeerMessage(4681, 18).u32(8, code).u16(14, red).u16(16, blue);
    return PeerMessage(types(field).register_result, 14).u32(8, code).u16(12, queue_number);
}
PeerMessage rejoin_result(Field field, std::uint32_t code) { return PeerMessage(types(field).rejoin, 12).u32(8, code); }
PeerMessage registered(Field field) { return PeerMessage(types(field).registered, 8); }
PeerMessage queue_number(Field field, std::uint16_t number) {
    return PeerMessage(types(field).queue_number, 10).u16(8, number);
}

PeerMessage ranking_rows(Field field, std::uint16_t count, const std::vector<PeerRow>& rows) {
    PeerMessage m(types(field).rows, 10 + stride(field) * std::max<std::size_t>(rows.size(), 0));
    m.u16(8, count);
    for (std::size_t i = 0; i < rows.size(); ++i) put_row(m, 10 + stride(field) * i, field, rows[i]);
    return m;
}

PeerMessage ranking_end(Field field) { return PeerMessage(types(field).end, types(field).end_size); }

PeerMessage last_result(Field field, std::uint16_t winner, const std::vector<PeerRow>& rows,
                        std::array<std::uint32_t, 4> skills) {
    const std::size_t size = field == Field::zurodiv ? 746 : 10 + stride(field) * rows.size();
    PeerMessage m(types(field).result, size);
    m.u16(8, winner);
    for (std::size_t i = 0; i < rows.size(); ++i) put_row(m, 10 + stride(field) * i, field, rows[i]);
    if (field == Field::zurodiv)
        for (std::size_t i = 0; i < 4; ++i) m.u32(730 + 4 * i, skills[i]);
    return m;
}

PeerMessage winner(Field field, std::uint16_t side, bool full_capture) {
    return PeerMessage(types(field).winner, 14).u16(8, side).u32(10, full_capture ? 1 : 0);
}

PeerMessage tower_capture(std::uint16_t school, std::uint16_t tower, std::uint16_t kind) {
    return PeerMessage(4541, 14).u16(8, school).u16(10, tower).u16(12, kind);
}
PeerMessage player_side(std::uint32_t id, std::uint16_t side) { return PeerMessage(4562, 14).u32(8, id).u16(12, side); }

PeerBytes land_description(std::uint8_t zurodiv, std::uint8_t school_wars, std::uint8_t capture_flag,
                             std::size_t size) {
    PeerMessage m(3027, std::max<std::size_t>(size, 65));
    m.u8(62, zurodiv).u8(63, school_wars).u8(64, capture_flag);
    return m.cut(size);
}

PeerMessage score_update(std::array<std::array<std::uint16_t, 2>, 3> scores) {
    PeerMessage m(4653, 26);
    for (std::size_t i = 0; i < 3; ++i) m.u16(8 + 6 * i + 2, scores[i][0]).u16(8 + 6 * i + 4, scores[i][1]);
    return m;
}
PeerMessage team_assignment(std::uint32_t field_id, std::uint16_t team) {
    return PeerMessage(4684, 14).u32(8, field_id).u16(12, team);
}
PeerMessage flag_carrier(std::uint32_t field_id, bool carrying) {
    return PeerMessage(4707, 13).u32(8, field_id).u8(12, carrying ? 1 : 0);
}
PeerMessage flag_event(std::uint32_t kind, std::uint16_t team, bool red_away, bool blue_away, std::string_view name,
                       std::size_t size) {
    PeerMessage m(4706, size == 0 ? 22 + 33 : size);
    m.u32(8, kind).u16(12, team).u32(14, red_away ? 1 : 0).u32(18, blue_away ? 1 : 0);
    const std::size_t room = (size == 0 ? 22 + 33 : size) - 22;
    m.text(22, name.substr(0, room));
    return m;
}
PeerMessage marker(std::uint32_t id, bool marked) { return PeerMessage(4712, 13).u32(8, id).u8(12, marked ? 1 : 0); }
PeerMessage team_scores(std::uint16_t red, std::uint16_t blue) {
    return PeerMessage(4701, 24).u16(10, red).u16(18, blue);
}
PeerMessage ctf_score_board(std::uint16_t winner, std::uint16_t red, std::uint16_t blue, bool red_away, bool blue_away) {
    return PeerMessage(4696, 34).u16(8, winner).u16(12, red).u16(20, blue).u32(26, red_away ? 1 : 0).u32(30, blue_away ? 1 : 0);
}
PeerMessage flag_positions(const FlagSpot& red, const FlagSpot& blue) {
    PeerMessage m(4708, 48);
    std::size_t at = 8;
    for (const FlagSpot* f : {&red, &blue}) {
        m.u16(at, f->kind).u32(at + 4, f->holder);
        for (std::size_t i = 0; i < 3; ++i) m.u32(at + 8 + 4 * i, std::bit_cast<std::uint32_t>(f->at[i]));
        at += 20;
    }
    return m;
}
PeerMessage schoolwars_score_board(std::array<std::array<std::uint16_t, 2>, 3> scores, std::uint16_t winner,
                                   float clock, bool double_points) {
    PeerMessage m(4650, 33);
    for (std::size_t i = 0; i < 3; ++i) m.u16(8 + 6 * i + 2, scores[i][0]).u16(8 + 6 * i + 4, scores[i][1]);
    return m.u16(26, winner).u32(28, std::bit_cast<std::uint32_t>(clock)).u8(32, double_points ? 1 : 0);
}
PeerMessage tower_owners(std::array<std::uint16_t, 3> owners, std::uint16_t winner) {
    return PeerMessage(4543, 16).u16(8, owners[0]).u16(10, owners[1]).u16(12, owners[2]).u16(14, winner);
}
PeerMessage player_values(std::uint32_t id, std::uint64_t a, std::uint32_t b) {
    return PeerMessage(4563, 24).u32(8, id).u32(12, static_cast<std::uint32_t>(a)).u32(16, static_cast<std::uint32_t>(a >> 32)).u32(20, b);
}

ReadRequest read_request(const PeerBytes& m) {
    ReadRequest r;
    r.size = u32_of(m, 0);
    r.type = u32_of(m, 4);
    r.character = u32_of(m, 8);
    if (r.type == 4530) {
        r.level = u16_of(m, 12);
        r.action = u32_of(m, 14);
    } else if (r.type == 4640 || r.type == 4680) {
        r.level = u16_of(m, 12);
        r.contribution = u64_of(m, 14);
        r.action = u32_of(m, 22);
        if (r.type == 4680) r.team = u16_of(m, 26);
    }
    return r;
}

}  // namespace vanto::test::battle

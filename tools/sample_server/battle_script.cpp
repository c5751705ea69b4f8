#include "battle_script.hpp"

#include <cstdio>
#include <algorithm>
#include <cstring>
#include <algorithm>
#include <string_view>

namespace sample_battle {

namespace {

constexpr std::size_t kZurodiv = 0, kSchoolWars = 1, kCtf = 2;
constexpr std::array<std::uint32_t, 3> kPhase1Types{4522, 4632, 4672};
constexpr std::array<std::uint32_t, 3> kPhase0Types{4525, 4635, 4675};
constexpr std::array<std::string_view, 3> kNames{"Zurodiv Wars", "School Wars", "Capture the Flag"};

// A zero-filled message with its header; little-endian writes.
struct Out {
    Bytes b;
    Out(std::uint32_t type, std::size_t size) : b(size) { u32(0, std::uint32_t(size)).u32(4, type); }
    Out& u8(std::size_t at, std::uint8_t v) {
        b[at] = v;
        return *this;
    }
    Out& u16(std::size_t at, std::uint16_t v) { return u8(at, std::uint8_t(v)).u8(at + 1, std::uint8_t(v >> 8)); }
    Out& u32(std::size_t at, std::uint32_t v) { return u16(at, std::uint16_t(v)).u16(at + 2, std::uint16_t(v >> 16)); }
    Out& u64(std::size_t at, std::uint64_t v) { return u32(at, std::uint32_t(v)).u32(at + 4, std::uint32_t(v >> 32)); }
    Out& f32(std::size_t at, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        return u32(at, u);
    }
};

std::uint32_t u32_of(const Bytes& m, std::size_t at) {
    std::uint32_t v = 0;
    if (at + 4 <= m.size()) std::memcpy(&v, m.data() + at, 4);
    return v;
}
std::uint16_t u16_of(const Bytes& m, std::size_t at) {
    std::uint16_t v = 0;
    if (at + 2 <= m.size()) std::memcpy(&v, m.data() + at, 2);
    return v;
}

// The schedule block: id 1, the last battle 19:00 to 19:30, the next 21:00 to 21:30.
Out& schedule(Out& m) {
    m.u32(8, 1).u16(18, 19).u16(22, 19).u16(24, 30).u16(26, 21).u16(30, 21).u16(32, 30);
    return m;
}

// The match's players and towers.
constexpr std::uint32_t kKestrel = 0x5A1, kWren = 0x5A2;
constexpr std::array<std::uint32_t, 3> kTowers{0x5B1, 0x5B2, 0x5B3};
constexpr std::uint32_t kTowerClass = 0x00060002;  // crow 002/006, of type 2
constexpr std::uint32_t kSampleMap = 0x00010002;
constexpr std::uint32_t kNoItem = 0xFFFFFFFFu;
constexpr std::uint16_t kRed = 0, kBlue = 1, kNoSchool = 3;

// A player in view (1100) of the other team, on foot, with a sword.
Bytes player(std::uint32_t id, std::string_view name, float x, float z) {
    Out m(1100, 1620);
    m.u8(9, 1).u32(12, id).u32(16, kSampleMap).u32(28, 1u << 3).u32(32, 100).u32(36, 120).u16(42, 8);
    m.f32(44, x).f32(52, z).f32(64, -1.0f).u8(93, 2);
    std::memcpy(m.b.data() + 104, name.data(), std::min<std::size_t>(name.size(), 33));
    m.u32(900, 21);
    for (std::size_t i = 0; i < 21; ++i) m.u32(904 + 12 * i, i == 5 ? 1u : kNoItem).u32(908 + 12 * i, kNoItem);
    m.u32(1228, kNoItem).u32(1232, kNoItem);
    for (std::size_t i = 0; i < 7; ++i) m.u32(1236 + 12 * i, kNoItem).u32(1240 + 12 * i, kNoItem);
    m.f32(1412, 1.0f);
    return m.b;
}
// A tower in view (1101) with its Zurodiv values: the owning school and the
// capture progress of the three schools as f32s.
Bytes tower(std::uint32_t id, float x, float z, std::uint16_t owner, std::array<float, 3> progress) {
    Out m(1101, 108);
    m.u32(8, kSampleMap).u32(12, id).u32(16, kTowerClass).f32(20, x).f32(28, z).f32(40, -1.0f).f32(44, 1.0f).u32(48, 100);
    m.u8(58, 1).u16(92, owner).f32(96, progress[0]).f32(100, progress[1]).f32(104, progress[2]);
    return m.b;
}
// A flag event (4706) by a player of `team` with the flags away.
Bytes flag_event(std::uint32_t kind, std::uint16_t team, bool red_away, bool blue_away, std::string_view name) {
    Out m(4706, 22 + 33);
    m.u32(8, kind).u16(12, team).u32(14, red_away).u32(18, blue_away);
    std::memcpy(m.b.data() + 22, name.data(), std::min<std::size_t>(name.size(), 32));
    return m.b;
}
// The two flag targets (4708): kind, holder, x, y, z each.
Bytes flag_positions(std::array<float, 3> red, std::array<float, 3> blue) {
    Out m(4708, 48);
    for (std::size_t t = 0; t < 2; ++t) {
        const auto& at = t == 0 ? red : blue;
        for (std::size_t i = 0; i < 3; ++i) m.f32(8 + 20 * t + 8 + 4 * i, at[i]);
    }
    return m.b;
}

// The sample's fighters, by row number.
constexpr std::array<std::string_view, 40> kFighters{
    "Arwen",  "Borin",  "Cael",   "Dara",   "Eldric", "Fenna",  "Garrik", "Hale",   "Ilsa",   "Joren",
    "Kestra", "Lorcan", "Maren",  "Nyx",    "Orrin",  "Perrin", "Quill",  "Rhosyn", "Soren",  "Talia",
    "Ulric",  "Vessa",  "Wren",   "Xander", "Yara",   "Zeph",   "Aldous", "Brisa",  "Corwin", "Delphine",
    "Edda",   "Faolan", "Greer",  "Hollis", "Isolde", "Jasper", "Kaia",   "Leif",   "Mira",   "Niall"};

// One ranking row (docs/protocol.md "Battlefields"): Zurodiv Wars (stride
// 72), School Wars (68) or Capture the Flag (76), at `at` of the message.
struct SampleRow {
    std::uint32_t id;
    std::string_view name;
    std::uint16_t school, cls, team, rank, school_rank, kills, deaths, rebirths, contribution, flags;
    std::uint32_t damage, heal, score;
};
constexpr std::array<std::size_t, 3> kStrides{72, 68, 76};
void put_row(Out& m, std::size_t field, std::size_t at, const SampleRow& r) {
    m.u32(at, r.id);
    for (std::size_t i = 0; i < r.name.size() && i < 32; ++i) m.u8(at + 4 + i, std::uint8_t(r.name[i]));
    m.u16(at + 38, r.school).u16(at + 40, r.cls);
    if (field == 2) {
        m.u16(at + 42, r.team).u16(at + 44, r.rank).u16(at + 46, r.school_rank).u16(at + 48, r.flags);
        m.u16(at + 50, r.kills).u16(at + 52, r.deaths).u32(at + 56, r.damage).u32(at + 60, r.heal);
        m.u16(at + 64, r.rebirths).u32(at + 68, r.score).u16(at + 72, r.contribution);
        return;
    }
    m.u16(at + 42, r.rank).u16(at + 44, r.school_rank).u16(at + 46, r.kills).u16(at + 48, r.deaths);
    if (field == 0) {
        m.u32(at + 52, r.damage).u32(at + 56, r.heal).u16(at + 60, r.rebirths).u32(at + 64, r.score).u16(at + 68, r.contribution);
    } else {
        m.u32(at + 52, r.heal).u16(at + 56, r.rebirths).u32(at + 60, r.score).u16(at + 64, r.contribution);
    }
}

void say(const char* what, unsigned a = 0) {
    std::printf("sample server: battlefield %s %u\n", what, a);
    std::fflush(stdout);
}

}  // namespace

Bytes BattleScript::membership() const {
    return Out(3027, 65).u8(62, fields_[kZurodiv].in_battle).u8(63, fields_[kSchoolWars].in_battle)
        .u8(64, fields_[kCtf].in_battle).b;
}

void BattleScript::results(std::size_t f, std::vector<Bytes>& out) const {
    // The ranking: scores falling with the rank, schools in turn, the own
    // character near the end; School Wars ranks each school on its own.
    const std::size_t total = f == kCtf ? 20 : 40;
    const std::size_t own_at = f == kCtf ? 6 : 35;
    std::vector<SampleRow> rows;
    std::array<std::uint16_t, 3> per_school{};
    for (std::size_t i = 0; i < total; ++i) {
        const std::uint16_t school = std::uint16_t(i % 3);
        const std::uint16_t n = std::uint16_t(i);
        rows.push_back(SampleRow{i == own_at ? own_ : 0x5000u + n, i == own_at ? std::string_view("You") : kFighters[i],
                                 school, std::uint16_t((i * 5) % 16), std::uint16_t(i % 2), std::uint16_t(n + 1),
                                 ++per_school[school], std::uint16_t(30 - n / 2), std::uint16_t(n / 3),
                                 std::uint16_t(n / 4), std::uint16_t(200 - 4 * n), std::uint16_t(i < 6 ? 3 - i / 2 : 0),
                                 98000u - 2100u * n, 4000u + 150u * n, 5000u - 110u * n});
    }
    const std::uint32_t result_type = f == kZurodiv ? 4551 : f == kSchoolWars ? 4655 : 4691;
    const std::uint32_t rows_type = f == kZurodiv ? 4548 : f == kSchoolWars ? 4658 : 4692;
    const std::size_t stride = kStrides[f];
    // The result: the winner and the first ten rows (Zurodiv Wars with its four reward skills).
    Out result(result_type, f == kZurodiv ? 746 : 10 + 10 * stride);
    result.u16(8, f == kCtf ? 0 : 1);
    for (std::size_t i = 0; i < 10; ++i) put_row(result, f, 10 + i * stride, rows[i]);
    if (f == kZurodiv) result.u32(730, 0x00010004).u32(734, 12).u32(738, 0x7001).u32(742, 0x7002);
    out.push_back(result.b);
    // The ranking in messages of at most 26 rows, then its end.
    for (std::size_t from = 0; from < rows.size(); from += 26) {
        const std::size_t n = std::min<std::size_t>(26, rows.size() - from);
        Out list(rows_type, 10 + n * stride);
        list.u16(8, std::uint16_t(n));
        for (std::size_t i = 0; i < n; ++i) put_row(list, f, 10 + i * stride, rows[from + i]);
        out.push_back(list.b);
    }
    out.push_back(Out(f == kZurodiv ? 4549 : f == kSchoolWars ? 4659 : 4693, f == kZurodiv ? 14 : f == kSchoolWars ? 8 : 12).b);
    say("results sent for field", unsigned(f));
}

void BattleScript::landed(std::vector<Bytes>& out, std::uint32_t own) {
    own_ = own;
    for (std::uint32_t type : {4527u, 4637u, 4677u}) {
        Out m(type, 34);
        out.push_back(schedule(m).b);
    }
    Out z(4529, 52);
    schedule(z).u32(36, fields_[kZurodiv].phase).f32(40, 600).u16(44, 10).u16(46, 5).u8(48, fields_[kZurodiv].registered);
    out.push_back(z.b);
    Out s(4639, 64);
    schedule(s).u32(36, fields_[kSchoolWars].phase).f32(40, 600).u16(44, 10).u64(46, 100).u16(54, 5).u16(56, 30);
    s.u8(60, fields_[kSchoolWars].registered);
    out.push_back(s.b);
    Out c(4679, 67);
    schedule(c).u32(36, fields_[kCtf].phase).f32(40, 600).u16(44, 10).u16(54, 10).u16(56, 3).u16(58, 900);
    c.u8(60, fields_[kCtf].registered).u16(61, 2).u16(63, ctf_counts_[0]).u16(65, ctf_counts_[1]);
    out.push_back(c.b);
    out.push_back(membership());
    out.push_back(zurodiv_last_result());
}

// The last Zurodiv battle: school 1 won, "Dorin" ranked first, and four
// reward buffs of which the sample client's skill table holds the first two
// (the heal and the focus) and not the others.
Bytes BattleScript::zurodiv_last_result() const {
    constexpr std::size_t kRows = 10, kStride = 72, kFirst = 10;
    Out r(4551, 746);
    r.u16(8, 1);
    for (std::size_t i = 0; i < kRows; ++i) r.u32(kFirst + kStride * i, 0xFFFFFFFFu);
    constexpr std::string_view kBest = "Dorin";
    r.u32(kFirst, 77);
    for (std::size_t i = 0; i < kBest.size(); ++i) r.u8(kFirst + 4 + i, std::uint8_t(kBest[i]));
    r.u16(kFirst + 38, 1).u16(kFirst + 42, 1).u16(kFirst + 44, 1);
    r.u32(730, 0x00000002).u32(734, 0x00020006).u32(738, 0x00090009).u32(742, 0x000A0009);
    return r.b;
}

void BattleScript::enter_phase(std::size_t f, std::uint8_t phase, Clock::time_point now, std::vector<Bytes>& out) {
    Field& field = fields_[f];
    field.phase = phase;
    std::printf("sample server: %s enters phase %u\n", kNames[f].data(), unsigned(phase));
    std::fflush(stdout);
    switch (phase) {
        case 2:
            field.in_battle = field.registered;
            field.next = now + kBattleTime;
            out.push_back(Out(kPhase1Types[f] + 1, 12).f32(8, float(kBattleTime.count())).b);
            out.push_back(membership());
            if (field.in_battle) start_match(f, now, out);
            break;
        case 3:
            field.next = now + kRewardTime;
            out.push_back(Out(kPhase1Types[f] + 2, 12).f32(8, float(kRewardTime.count())).b);
            results(f, out);
            break;
        case 0:
            field = Field{0, false, false, now};  // the registration opens again at once
            if (f == kCtf) ctf_counts_ = {3, 4};
            out.push_back(Out(kPhase0Types[f], 8).b);
            out.push_back(membership());
            break;
        default:
            field.next.reset();
            out.push_back(Out(kPhase1Types[f], 12).f32(8, 600).b);
            break;
    }
}

void BattleScript::start_match(std::size_t f, Clock::time_point now, std::vector<Bytes>& out) {
    using std::chrono::seconds;
    say("match starts", unsigned(f));
    if (f == kZurodiv) {
        out.push_back(Out(4543, 16).u16(8, 0).u16(10, kNoSchool).u16(12, kNoSchool).u16(14, kNoSchool).b);
        field_out.push_back(tower(kTowers[0], 30, 30, 0, {40, 0, 100}));
        field_out.push_back(tower(kTowers[1], -35, 25, kNoSchool, {40, 0, 100}));
        field_out.push_back(tower(kTowers[2], 0, 45, kNoSchool, {40, 0, 100}));
        // The own school takes the second tower: it holds two of three.
        later(now + seconds(6), Out(4541, 14).u16(8, 0).u16(10, 1).u16(12, 2).b);
        later(now + seconds(6), Out(4543, 16).u16(8, 0).u16(10, 0).u16(12, kNoSchool).u16(14, kNoSchool).b);
    } else if (f == kSchoolWars) {
        const auto scores = [](std::array<std::uint16_t, 3> s) {
            Out m(4653, 26);
            for (std::size_t i = 0; i < 3; ++i) m.u16(8 + 6 * i + 2, s[i]);
            return m.b;
        };
        out.push_back(scores({3, 5, 1}));
        later(now + seconds(5), scores({8, 6, 2}));  // the own school takes the lead
        Out board(4650, 33);
        for (std::size_t i = 0; i < 3; ++i) board.u16(8 + 6 * i + 2, std::array<std::uint16_t, 3>{8, 6, 2}[i]);
        board.u16(26, kNoSchool).f32(28, 0).u8(32, 1);
        later(now + seconds(10), board.b);
    } else {
        out.push_back(Out(4684, 14).u32(8, own_).u16(12, kRed).b);
        field_out.push_back(player(kKestrel, "Kestrel", 35, -30));
        field_out.push_back(player(kWren, "Wren", -30, -35));
        out.push_back(Out(4684, 14).u32(8, kKestrel).u16(12, kBlue).b);
        out.push_back(Out(4684, 14).u32(8, kWren).u16(12, kBlue).b);
        out.push_back(Out(4701, 24).u16(10, 1).u16(18, 2).b);
        out.push_back(flag_positions({60, 0, 40}, {-60, 0, -40}));
        out.push_back(Out(4712, 13).u32(8, kWren).u8(12, 1).b);
        // Kestrel takes the red flag, brings it home 8 s later.
        later(now + seconds(3), flag_event(4, kBlue, true, false, "Kestrel"));
        later(now + seconds(3), Out(4707, 13).u32(8, kKestrel).u8(12, 1).b);
        later(now + seconds(11), flag_event(5, kBlue, false, false, "Kestrel"));
        later(now + seconds(11), Out(4707, 13).u32(8, kKestrel).u8(12, 0).b);
        later(now + seconds(11), Out(4696, 34).u16(8, 2).u16(12, 1).u16(20, 3).b);
        // The own character carries the blue flag for 40 s.
        later(now + seconds(15), Out(4707, 13).u32(8, own_).u8(12, 1).b);
        later(now + seconds(55), Out(4707, 13).u32(8, own_).u8(12, 0).b);
    }
}

void BattleScript::timers(Clock::time_point now, std::vector<Bytes>& out) {
    for (auto it = later_.begin(); it != later_.end();) {
        if (now < it->due) {
            ++it;
            continue;
        }
        (it->to_field ? field_out : out).push_back(std::move(it->bytes));
        it = later_.erase(it);
    }
    if (zurodiv_registered_due && now >= *zurodiv_registered_due) {
        zurodiv_registered_due.reset();
        out.push_back(Out(4532, 8).b);
    }
    for (std::size_t f = 0; f < fields_.size(); ++f) {
        Field& field = fields_[f];
        if (!field.next || now < *field.next) continue;
        enter_phase(f, field.phase == 3 ? 0 : std::uint8_t(field.phase + 1), now, out);
    }
}

bool BattleScript::answer(std::uint32_t type, const Bytes& m, Clock::time_point now, std::vector<Bytes>& out) {
    const auto registered = [&](std::size_t f) {
        fields_[f].registered = true;
        if (fields_[f].phase == 1 && !fields_[f].next) fields_[f].next = now + kToBattle;
    };
    switch (type) {
        case 4530:  // Zurodiv Wars: queued as second, registered 5 s later; a cancel is taken
            say("Zurodiv Wars register, action", u32_of(m, 14));
            if (u32_of(m, 14) == 1) {
                out.push_back(Out(4531, 14).u32(8, 8).u16(12, 2).b);
                zurodiv_registered_due = now + std::chrono::seconds(5);
                registered(kZurodiv);
            } else {
                out.push_back(Out(4531, 14).u32(8, 10).b);
                fields_[kZurodiv].registered = false;
                fields_[kZurodiv].next.reset();
            }
            return true;
        case 4640:
            say("School Wars register");
            out.push_back(Out(4641, 14).u32(8, 9).b);
            registered(kSchoolWars);
            return true;
        case 4680: {
            const std::uint16_t team = u16_of(m, 26) == 1 ? 1 : 0;
            say("Capture the Flag register, team", team);
            if (u32_of(m, 22) == 1) {
                ++ctf_counts_[team];
                out.push_back(Out(4681, 18).u32(8, team == 0 ? 11 : 12).u16(14, ctf_counts_[0]).u16(16, ctf_counts_[1]).b);
                registered(kCtf);
            } else {
                if (ctf_counts_[team] > 0) --ctf_counts_[team];
                out.push_back(Out(4681, 18).u32(8, 15).u16(14, ctf_counts_[0]).u16(16, ctf_counts_[1]).b);
                fields_[kCtf].registered = false;
                fields_[kCtf].next.reset();
            }
            return true;
        }
        case 4535:
        case 4644:
        case 4685: {  // a rejoin: back into a running battle, else refused
            const std::size_t f = type == 4535 ? kZurodiv : type == 4644 ? kSchoolWars : kCtf;
            say("rejoin", type);
            const std::uint32_t result_type = f == kZurodiv ? 4536 : f == kSchoolWars ? 4645 : 4686;
            if (fields_[f].phase != 2 || !fields_[f].registered) {
                out.push_back(Out(result_type, 12).u32(8, 1).b);
            } else {
                fields_[f].in_battle = true;
                out.push_back(membership());
            }
            return true;
        }
        case 4688:  // the Capture the Flag leave: taken on its second try
            say("Capture the Flag leave", ++ctf_leaves_);
            if (ctf_leaves_ % 2 == 0) {
                fields_[kCtf].in_battle = false;
                out.push_back(membership());
            }
            return true;
        case 4537:
        case 4647:
        case 4542:
        case 4649:
        case 4695:  // leaves of the ranking popups and the in-battle syncs: noted
            say("request", type);
            return true;
        default: return false;
    }
}

}  // namespace sample_battle

#include "club/club_results.hpp"

#include <array>
#include <span>
#include <utility>
#include <vector>

#include <fmt/format.h>

namespace vanto::club {

namespace club_results_detail {

enum class Arg : std::uint8_t {
    none,
    name,
    party_num,
    rank0_level,
    rank0_living,
    rank0_money,
    joinblock_day,
    dissolution_day,
    deathmatch_mem,
    value,
    member_and_club,
    date,
    time_min,
    time_max,
};

// Which codes carry the alert flag.
enum class Alert : std::uint8_t { unless_one, always, unless_one_or_three };

struct Row {
    std::string_view key;  // a suffix where the table has prefixes
    Arg arg = Arg::none;
};

struct Table {
    std::span<const Row> rows;
    Row fallback;
    Alert alert = Alert::unless_one;
    std::string_view club_prefix;      // empty: the rows hold whole keys
    std::string_view alliance_prefix;
};

constexpr Row kCreate[] = {
    {"EMCLUB_NEW_FB_FAIL"},
    {"EMCLUB_NEW_FB_OK", Arg::name},
    {"EMCLUB_NEW_FB_ALREADY"},
    {"EMCLUB_NEW_FB_NOTMASTER"},
    {"EMCLUB_NEW_FB_NOTMEMBER", Arg::party_num},
    {"EMCLUB_NEW_FB_NOTEXIST_MEM", Arg::party_num},
    {"EMCLUB_NEW_FB_MEM_ALREADY"},
    {"EMCLUB_NEW_FB_MASTER_LVL", Arg::rank0_level},
    {"EMCLUB_NEW_FB_AVER_LIVING", Arg::rank0_living},
    {"EMCLUB_NEW_FB_NOTMONEY", Arg::rank0_money},
    {"EMCLUB_NEW_FB_NAME", Arg::name},
    {"EMCLUB_NEW_FB_BADNAME", Arg::name},
    {"EMCLUB_NEW_FB_OTHERSCHOOL"},
    {"EMCLUB_NEW_FB_THAICHAR_ERROR"},
    {"EMCLUB_NEW_FB_VNCHAR_ERROR"},
};
constexpr Row kJoin[] = {
    {"EMCLUB_MEMBER_REQ_FB_FAIL", Arg::name},
    {"EMCLUB_MEMBER_REQ_FB_OK", Arg::name},
    {"EMCLUB_MEMBER_REQ_FB_REFUSE", Arg::name},
    {"EMCLUB_MEMBER_REQ_FB_ALREADY", Arg::name},
    {"EMCLUB_MEMBER_REQ_FB_MAXNUM"},
    {"EMCLUB_MEMBER_REQ_FB_SECEDED", Arg::joinblock_day},
    {"EMCLUB_MEMBER_REQ_FB_OTHERSCHOOL", Arg::name},
    {"EMCLUB_MEMBER_REQ_FB_CLUBBATTLE"},
};
constexpr Row kRankUp[] = {
    {"EMCLUB_RANK_FB_FAIL"},
    {"EMCLUB_RANK_FB_OK"},
    {"EMCLUB_RANK_FB_MAX"},
    {"EMCLUB_RANK_FB_MASTER_LVL", Arg::value},
    {"EMCLUB_RANK_FB_AVER_LIVING", Arg::value},
    {"EMCLUB_RANK_FB_NOTMONEY", Arg::value},
};
constexpr Row kNickname[] = {
    {"EMCLUB_MEMBER_NICK_FB_FAIL"},          {"EMCLUB_MEMBER_NICK_FB_OK"},
    {"EMCLUB_MEMBER_NICK_FB_BADNAME"},       {"EMCLUB_MEMBER_NICK_FB_THAICHAR_ERROR"},
    {"EMCLUB_MEMBER_NICK_FB_VNCHAR_ERROR"},
};
constexpr Row kExpel[] = {{"EMCLUB_MEMBER_DEL_FB_FAIL"}, {"EMCLUB_MEMBER_DEL_FB_OK"}};
constexpr Row kDissolve[] = {
    {"EMCLUB_DIS_FB_FAIL"},
    {"EMCLUB_DIS_FB_OK", Arg::dissolution_day},
    {"EMCLUB_DIS_FB_CANCEL"},
    {"EMCLUB_DIS_FB_CLUBBATTLE"},
};
// Code 1 is two notices of its own (push_club_result).
constexpr Row kSecede[] = {{"EMCLUB_MEMBER_SECEDE_FB_FAIL"}};
constexpr Row kNotice[] = {{"EMCLUB_NOTICE_FB_FAIL"}, {"EMCLUB_NOTICE_FB_OK"}, {"EMCLUB_NOTICE_FB_NOTMATER"}};
constexpr Row kSubMaster[] = {
    {"EMCLUBSUBMASTER_FB_FAIL"},  {"EMCLUBSUBMASTER_FB_OK"},     {"EMCLUBSUBMASTER_FB_NOTMASTER"},
    {"EMCLUBSUBMASTER_FB_RESET"}, {"EMCLUBSUBMASTER_FB_BATTLE"}, {"EMCLUBSUBMASTER_FB_CDM"},
    {"EMCLUBSUBMASTER_FB_CDM_MEM", Arg::deathmatch_mem},
};
constexpr Row kAuthority[] = {
    {"EMCLUB_AUTHORITY_REQ_FB_FAIL"},
    {"EMCLUB_AUTHORITY_REQ_FB_OK", Arg::member_and_club},
    {"EMCLUB_AUTHORITY_REQ_FB_REFUSE"},
    {"EMCLUB_AUTHORITY_REQ_FB_NOMASTER"},
    {"EMCLUB_AUTHORITY_REQ_FB_NOONLINE"},
    {"EMCLUB_AUTHORITY_REQ_FB_ALLIANCE"},
    {"EMCLUB_AUTHORITY_REQ_FB_CLUBBATTLE"},
    {"EMCLUB_AUTHORITY_REQ_FB_CONFING"},
    {"EMCLUB_AUTHORITY_REQ_FB_TIME", Arg::date},
    {"EMCLUB_AUTHORITY_REQ_FB_GUIDNBATTLE"},
};
constexpr Row kAllianceRequest[] = {
    {"EMCLUB_ALLIANCE_REQ_FB_FAIL"},
    {"EMCLUB_ALLIANCE_REQ_FB_OK"},
    {"EMCLUB_ALLIANCE_REQ_FB_NOTMASTER"},
    {"EMCLUB_ALLIANCE_REQ_FB_NOTCHIEF"},
    {"EMCLUB_ALLIANCE_REQ_FB_TARNOTMASTER"},
    {"EMCLUB_ALLIANCE_REQ_FB_ALREADY"},
    {"EMCLUB_ALLIANCE_REQ_FB_MAX"},
    {"EMCLUB_ALLIANCE_REQ_FB_REFUSE"},
    {"EMCLUB_ALLIANCE_REQ_FB_DISTIME", Arg::date},
    {"EMCLUB_ALLIANCE_REQ_FB_SECTIME", Arg::date},
    {"EMCLUB_ALLIANCE_REQ_FB_TOSECTIME", Arg::date},
    {"EMCLUB_ALLIANCE_REQ_FB_OTHERSCHOOL"},
    {"EMCLUB_ALLIANCE_REQ_FB_BOTHGUID"},
    {"EMCLUB_ALLIANCE_REQ_FB_GUIDMAP"},
    {"EMCLUB_ALLIANCE_REQ_FB_DISSOLUTION"},
    {"EMCLUB_ALLIANCE_REQ_FB_DISSOLUTION2"},
    {"EMCLUB_ALLIANCE_REQ_FB_CLUBBATTLE"},
    {"EMCLUB_ALLIANCE_REQ_FB_TARCLUBBATTLE"},
};
constexpr Row kAllianceExpel[] = {
    {"EMCLUB_ALLIANCE_DEL_FB_FAIL"},     {"EMCLUB_ALLIANCE_DEL_FB_OK"},      {"EMCLUB_ALLIANCE_DEL_FB_NOTMASTER"},
    {"EMCLUB_ALLIANCE_DEL_FB_NOTCHIEF"}, {"EMCLUB_ALLIANCE_DEL_FB_GUIDMAP"}, {"EMCLUB_ALLIANCE_DEL_FB_BATTLE"},
};
constexpr Row kAllianceSecede[] = {
    {"EMCLUB_ALLIANCE_SEC_FB_FAIL"},     {"EMCLUB_ALLIANCE_SEC_FB_OK"},      {"EMCLUB_ALLIANCE_SEC_FB_NOTMASTER"},
    {"EMCLUB_ALLIANCE_SEC_FB_ALLIANCE"}, {"EMCLUB_ALLIANCE_SEC_FB_GUIDMAP"}, {"EMCLUB_ALLIANCE_SEC_FB_BATTLE"},
};
constexpr Row kAllianceDissolve[] = {
    {"EMCLUB_ALLIANCE_DIS_FB_FAIL"},     {"EMCLUB_ALLIANCE_DIS_FB_OK"},      {"EMCLUB_ALLIANCE_DIS_FB_NOTMASTER"},
    {"EMCLUB_ALLIANCE_DIS_FB_NOTCHIEF"}, {"EMCLUB_ALLIANCE_DIS_FB_GUIDMAP"}, {"EMCLUB_ALLIANCE_DIS_FB_BATTLE"},
};
constexpr Row kBattleRequest[] = {
    {"FAIL"},   {"OK"},          {"NOTMASTER"},    {"TARNOTMASTER"}, {"ALREADY"},  {"ALREADY2"},
    {"MAX"},    {"TARMAX"},      {"REFUSE"},       {"GUIDMAP"},      {"DISSOLUTION"}, {"DISSOLUTION2"},
    {"ALLIANCE"}, {"RANK"},      {"TARRANK"},      {"CONFT"},        {"TARCONFT"}, {"GUIDNBATTLE"},
    {"TIMEMIN", Arg::time_min}, {"TIMEMAX", Arg::time_max}, {"CDMMAP"},
};
constexpr Row kArmistice[] = {{"FAIL"},    {"OK"},      {"NOTMASTER"}, {"OFFMASTER"}, {"REFUSE"},
                              {"GUIDMAP"}, {"NOBATTLE"}, {"DISTIME"},  {"CDMMAP"}};
constexpr Row kSubmission[] = {{"FAIL"}, {"OK"}, {"NOTMASTER"}, {"GUIDMAP"}, {"NOBATTLE"}, {"DISTIME"}, {"CDMMAP"}};

// By ClubResult.
constexpr std::array<Table, 17> kTables = {{
    {kCreate, kCreate[0], Alert::unless_one, "", ""},
    {kJoin, kJoin[0], Alert::unless_one, "", ""},
    {kRankUp, {"EMCLUB_RANK_FB_FAIL", Arg::value}, Alert::unless_one, "", ""},
    {kNickname, kNickname[0], Alert::unless_one, "", ""},
    {kExpel, kExpel[0], Alert::always, "", ""},
    {kDissolve, kDissolve[0], Alert::always, "", ""},
    {kSecede, kSecede[0], Alert::always, "", ""},
    {kNotice, kNotice[0], Alert::unless_one, "", ""},
    {kSubMaster, kSubMaster[0], Alert::unless_one_or_three, "", ""},
    {kAuthority, kAuthority[0], Alert::unless_one, "", ""},
    {kAllianceRequest, kAllianceRequest[0], Alert::unless_one, "", ""},
    {kAllianceExpel, kAllianceExpel[0], Alert::unless_one, "", ""},
    {kAllianceSecede, kAllianceSecede[0], Alert::unless_one, "", ""},
    {kAllianceDissolve, kAllianceDissolve[0], Alert::unless_one, "", ""},
    {kBattleRequest, kBattleRequest[0], Alert::unless_one, "EMCLUB_BATTLE_REQ_FB_", "EMALLIANCE_BATTLE_REQ_FB_"},
    {kArmistice, kArmistice[0], Alert::unless_one, "EMCLUB_BATTLE_ARMISTICE_FB_", "EMALLIANCE_BATTLE_ARMISTICE_FB_"},
    {kSubmission, kSubmission[0], Alert::unless_one, "EMCLUB_BATTLE_SUBMISSION_FB_",
     "EMALLIANCE_BATTLE_SUBMISSION_FB_"},
}};

std::string decimal(std::uint64_t v) { return fmt::format("{}", v); }

// Hours and minutes of a battle length in minutes.
void hours_minutes(std::vector<std::string>& out, std::uint32_t minutes) {
    out.push_back(decimal(minutes / 60));
    out.push_back(decimal(minutes % 60));
}

// The data may define no club rank: the code's key then goes without its argument.
void rank0(std::vector<std::string>& out, const rules::GameConstants& c, std::uint32_t rules::ClubRank::*field) {
    if (!c.club_ranks.empty()) out.push_back(decimal(c.club_ranks.front().*field));
}

std::vector<std::string> arguments(Arg arg, const rules::GameConstants& c, const ClubResultFacts& f) {
    std::vector<std::string> out;
    switch (arg) {
    case Arg::none: break;
    case Arg::name: out.emplace_back(f.name); break;
    case Arg::party_num: out.push_back(decimal(c.club_partynum)); break;
    case Arg::rank0_level: rank0(out, c, &rules::ClubRank::master_level); break;
    case Arg::rank0_living: rank0(out, c, &rules::ClubRank::average_living_points); break;
    case Arg::rank0_money: rank0(out, c, &rules::ClubRank::money); break;
    case Arg::joinblock_day: out.push_back(decimal(c.club_joinblock_day)); break;
    case Arg::dissolution_day: out.push_back(decimal(c.club_dissolution_day)); break;
    case Arg::deathmatch_mem: out.push_back(decimal(c.club_deathmatch_mem)); break;
    case Arg::value: out.push_back(decimal(f.value)); break;
    case Arg::member_and_club:
        out.emplace_back(f.name);
        out.emplace_back(f.own_club_name);
        break;
    case Arg::date: out.push_back(club_result_date(f.time)); break;
    case Arg::time_min: hours_minutes(out, c.club_battle_time_min); break;
    case Arg::time_max: hours_minutes(out, c.club_battle_time_max); break;
    }
    return out;
}

bool alert_of(Alert alert, std::uint32_t code) {
    switch (alert) {
    case Alert::always: return true;
    case Alert::unless_one_or_three: return code != 1 && code != 3;
    case Alert::unless_one: break;
    }
    return code != 1;
}

std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    const std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace club_results_detail

void push_club_result(ClubState& club, const rules::GameConstants& constants, ClubResult kind, std::uint32_t code,
                      const ClubResultFacts& facts) {
    using namespace club_results_detail;
    if (kind == ClubResult::secede && code == 1) {
        push_secede_notice(club, 0, {});
        push_secede_notice(club, 1, {decimal(constants.club_joinblock_day)});
        return;
    }
    const Table& t = kTables[static_cast<std::size_t>(kind)];
    const Row& row = code < t.rows.size() ? t.rows[code] : t.fallback;
    std::string key;
    if (!t.club_prefix.empty()) key = facts.alliance ? t.alliance_prefix : t.club_prefix;
    key += row.key;
    push_club_notice(club, std::move(key), arguments(row.arg, constants, facts), alert_of(t.alert, code));
}

ClubTime split_club_time(std::int64_t seconds) {
    using namespace club_results_detail;
    const std::int64_t days = floor_div(seconds, 86400);
    const std::int64_t rest = seconds - days * 86400;
    // Days to a civil date (the era form of the proleptic Gregorian calendar).
    const std::int64_t z = days + 719468;
    const std::int64_t era = floor_div(z, 146097);
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const std::int64_t day = doy - (153 * mp + 2) / 5 + 1;
    const std::int64_t month = mp < 10 ? mp + 3 : mp - 9;
    const std::int64_t year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    return ClubTime{year, static_cast<std::uint32_t>(month), static_cast<std::uint32_t>(day),
                    static_cast<std::uint32_t>(rest / 3600), static_cast<std::uint32_t>(rest % 3600 / 60)};
}

std::string club_result_date(std::int64_t seconds) {
    using namespace club_results_detail;
    const ClubTime t = split_club_time(seconds);
    const std::int64_t yy = (t.year % 100 + 100) % 100;
    return fmt::format("{:02}/{:02}/{:02} {:02}:{:02}", yy, t.month, t.day, t.hour, t.minute);
}

}  // namespace vanto::club

// The competition window's page texts: the clock texts, the number filler,
// the battle pages' status and button by phase, registration and channel,
// the history rows and the information lines, with the built-in texts (no
// text table) and with game texts that hold other directives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "battle/competition_texts.hpp"
#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "rules/logic.hpp"

namespace vanto::battle {
namespace {

TEST(CompetitionTexts, RemainingClockTruncatesSaturatesAndKeepsAllMinutes) {
    struct Case {
        float seconds;
        std::string_view text;
    };
    for (const Case& c : {Case{299.9f, "04:59"}, Case{300.0f, "05:00"}, Case{6000.0f, "100:00"}, Case{-5.0f, "00:00"},
                          Case{0.5f, "00:00"}, Case{1e12f, "71582788:15"}})
        EXPECT_EQ(remaining_clock_text(c.seconds), c.text) << c.seconds;
    EXPECT_EQ(clock_text(net::BattleClock{7, 5}), "07:05");
}

TEST(CompetitionTexts, FirstNumberDirectiveReplacesOneAndCopiesTheRest) {
    struct Case {
        std::string_view tpl;
        std::int64_t value;
        std::string_view want;
    };
    for (const Case& c : {Case{"%d / %d", 7, "7 / %d"}, Case{"%02d", 5, "05"}, Case{"%u", -3, "-3"},
                          Case{"no directive", 4, "no directive"}, Case{"a %u then %d", 9, "a 9 then %d"},
                          Case{"%d and %02d", 3, "%d and 03"}, Case{"%s %d", 1, "%s 1"}})
        EXPECT_EQ(fill_first_number_directive(c.tpl, c.value), c.want) << c.tpl;
}

TEST(CompetitionTexts, SchoolBattlePageByPhaseRegistrationAndChannel) {
    struct Case {
        std::uint8_t phase;
        float left;
        std::uint8_t registered, queued;
        std::uint16_t position;
        std::int32_t channel;
        std::string_view phase_text, remaining;
        std::uint32_t remaining_colour;
        std::string_view status;
        std::uint32_t status_colour;
        std::string_view button;
    };
    const Case cases[] = {
        {2, 299.9f, 1, 0, 0, 0, "Battle Progress", "04:59", kTextRed, "Join Battle", kTextOrange, "Join Battle"},
        {2, 300.0f, 0, 0, 0, 0, "Battle Progress", "05:00", kTextWhite, "Not Possible", kTextRed, "Participate"},
        {0, 120.0f, 0, 0, 0, 0, "Progress", "00:00", kTextWhite, "Not Possible", kTextRed, "Participate"},
        {1, 600.0f, 1, 1, 3, 0, "Registration", "10:00", kTextWhite, "Entry In Queue:03", kTextOrange, "Cancel"},
        {1, 600.0f, 1, 0, 0, 0, "Registration", "10:00", kTextWhite, "Entry Stand By", kTextOrange, "Cancel"},
        {1, 600.0f, 0, 0, 0, 0, "Registration", "10:00", kTextWhite, "Registration Possible", kTextGreenYellow,
         "Participate"},
        {3, 60.0f, 1, 0, 0, 0, "Reward Progress", "01:00", kTextRed, "Join Battle", kTextOrange, "Participate"},
        {1, 600.0f, 0, 0, 0, 1, "Registration", "10:00", kTextWhite, "Channel 0", kTextRed, "Participate"},
        {3, 60.0f, 1, 0, 0, 1, "Reward Progress", "01:00", kTextRed, "Channel 0", kTextRed, "Participate"},
    };
    for (const Case& c : cases) {
        SchoolWarsState sw;
        sw.phase = c.phase;
        sw.time_left = c.left;
        sw.registered = c.registered;
        sw.queued = c.queued;
        sw.queue_position = c.position;
        sw.channel = c.channel;
        const BattlePageTexts t = schoolwars_battle_texts(sw, nullptr);
        SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " registered " << int(c.registered));
        EXPECT_EQ(t.phase, c.phase_text);
        EXPECT_EQ(t.phase_colour, c.phase == 0 ? kTextWhite : kTextOrange);
        EXPECT_EQ(t.remaining, c.remaining);
        EXPECT_EQ(t.remaining_colour, c.remaining_colour);
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(t.status_colour, c.status_colour);
        EXPECT_EQ(t.button, c.button);
        // No schedule: both clocks read 00:00.
        EXPECT_EQ(t.start, "00:00");
        EXPECT_EQ(t.end, "00:00");
    }
    // Zurodiv Wars is School Wars' twin under its own keys.
    ZurodivState z;
    EXPECT_EQ(zurodiv_battle_texts(z, nullptr).phase, "Progress Status");
    z.schedule.schedule_id = 1;
    z.schedule.start = {21, 0};
    z.schedule.end = {21, 30};
    EXPECT_EQ(zurodiv_battle_texts(z, nullptr).start, "21:00");
    EXPECT_EQ(zurodiv_battle_texts(z, nullptr).end, "21:30");
}

TEST(CompetitionTexts, CaptureTheFlagButtonsAndStatusByTeam) {
    struct Case {
        std::uint8_t phase, registered;
        std::uint16_t team;
        std::int32_t channel;
        std::string_view red, blue, status;
        std::uint32_t status_colour;
    };
    const Case cases[] = {
        {1, 1, kRedTeam, 0, "Cancel", "Not Possible", "Red Team Stand By", kTextOrange},
        {2, 1, kRedTeam, 0, "Join Battle", "Not Possible", "Red Team Join Battle", kTextOrange},
        {1, 1, kBlueTeam, 0, "Not Possible", "Cancel", "Blue Team Stand By", kTextOrange},
        {1, 1, kNoTeam, 0, "Not Possible", "Not Possible", "Entry Stand By", kTextOrange},
        {2, 1, kNoTeam, 0, "Not Possible", "Not Possible", "Join Battle", kTextOrange},
        {3, 1, kRedTeam, 0, "Participate", "Not Possible", "Red Team Join Battle", kTextOrange},
        {1, 0, kNoTeam, 0, "Participate", "Participate", "Registration Possible", kTextGreenYellow},
        {2, 0, kNoTeam, 0, "Participate", "Participate", "Not Possible", kTextRed},
        {1, 0, kNoTeam, 1, "Participate", "Participate", "Channel 0", kTextRed},
    };
    for (const Case& c : cases) {
        CtfState ctf;
        ctf.phase = c.phase;
        ctf.registered = c.registered;
        ctf.registered_team = c.team;
        ctf.channel = c.channel;
        SCOPED_TRACE(testing::Message() << "phase " << int(c.phase) << " team " << c.team);
        EXPECT_EQ(ctf_battle_button_label(ctf, nullptr, kRedTeam), c.red);
        EXPECT_EQ(ctf_battle_button_label(ctf, nullptr, kBlueTeam), c.blue);
        const BattlePageTexts t = ctf_battle_texts(ctf, nullptr);
        EXPECT_EQ(t.status, c.status);
        EXPECT_EQ(t.status_colour, c.status_colour);
        EXPECT_TRUE(t.button.empty());
    }
}

TEST(CompetitionTexts, HistoryRowsNameWinnersAndTheBestPlayer) {
    game::GameState st;
    // No school names: the winner of a school is empty, 3 is "None", above is empty.
    SchoolWarsState sw;
    sw.winner = 3;
    EXPECT_EQ(schoolwars_history_texts(st, sw, nullptr).winner, "None");
    sw.winner = 5;
    EXPECT_EQ(schoolwars_history_texts(st, sw, nullptr).winner, "");
    EXPECT_EQ(schoolwars_history_texts(st, sw, nullptr).time_span, "00:00~00:00");
    EXPECT_EQ(schoolwars_history_texts(st, sw, nullptr).best_player, "[NO.1] None");

    auto logic = std::make_shared<rules::GameLogicData>();
    logic->constants.school_names = {"Orvane"};
    st.logic = logic;
    ZurodivState z;
    z.winner = 1;  // the list has no entry for it
    EXPECT_EQ(zurodiv_history_texts(st, z, nullptr).winner, "");
    z.winner = 0;
    EXPECT_EQ(zurodiv_history_texts(st, z, nullptr).winner, "Orvane");
    z.winner = 3;
    EXPECT_EQ(zurodiv_history_texts(st, z, nullptr).winner, "None");

    // The first result row: a rank of 0 or the empty id gives the "none" word.
    BattleRankRow row;
    row.character_id = 9;
    row.rank = 0;
    const std::string_view name = "Dorin";
    std::copy(name.begin(), name.end(), row.name.bytes.begin());
    row.name.size = static_cast<std::uint8_t>(name.size());
    z.result_rows.rows = {row};
    z.schedule.schedule_id = 2;
    z.schedule.last_start = {19, 0};
    z.schedule.last_end = {19, 30};
    HistoryRowTexts h = zurodiv_history_texts(st, z, nullptr);
    EXPECT_EQ(h.best_player, "[NO.1] None");
    EXPECT_EQ(h.time_span, "19:00~19:30");
    z.result_rows.rows[0].rank = 1;
    EXPECT_EQ(zurodiv_history_texts(st, z, nullptr).best_player, "[NO.1] Dorin");
    z.result_rows.rows[0].character_id = 0xFFFFFFFFu;
    EXPECT_EQ(zurodiv_history_texts(st, z, nullptr).best_player, "[NO.1] None");

    CtfState ctf;
    for (const auto& [winner, text] : {std::pair<std::uint16_t, std::string_view>{0, "Red Team"},
                                       {1, "Blue Team"}, {2, "None"}, {7, ""}}) {
        ctf.winner = winner;
        EXPECT_EQ(ctf_history_texts(ctf, nullptr).winner, text) << winner;
    }
}

TEST(CompetitionTexts, InformationLinesFillTheirNumbers) {
    CtfState ctf;
    ctf.duration = 599;
    ctf.players_per_team = 10;
    ctf.min_contribution = 5000000000ull;
    const ui::RichText c = ctf_info_lines(ctf, nullptr);
    ASSERT_EQ(c.size(), 7u);
    EXPECT_EQ(c[1][0].text, "Match : Red Team vs Blue Team");
    EXPECT_EQ(c[2][0].text, "Participants : 10 players each team");
    EXPECT_EQ(c[3][0].text, "Contribution Requirement: 5000000000 or higher");
    EXPECT_EQ(c[6][0].text, "Duration : 9 Minutes");

    // Zurodiv Wars fills one directive only; School Wars fills every one.
    data::GameTextTable texts;
    texts.entries["COMPETITION_CTF_BATTLE_INFO_PLAYERS"] = {"%d / %d"};
    texts.entries["COMPETITION_SCHOOLWARS_BATTLE_INFO_PLAYERS"] = {"%d / %d"};
    ZurodivState z;
    z.players_per_school = 5;
    const ui::RichText zl = zurodiv_info_lines(z, &texts);
    ASSERT_EQ(zl.size(), 6u);
    EXPECT_EQ(zl[4][1].text, "5 / %d");
    EXPECT_EQ(zl[1][1].text, "Occupy 3 Bases");
    SchoolWarsState sw;
    sw.players_per_school = 5;
    const ui::RichText sl = schoolwars_info_lines(sw, &texts);
    ASSERT_EQ(sl.size(), 8u);
    EXPECT_EQ(sl[4][1].text, "5 / ");
    // An empty game text falls back to the built-in one.
    texts.entries["PVP_CAPTURE_THE_FLAG_INFO_TEXT"] = {""};
    EXPECT_EQ(ctf_target_lines(&texts)[0][0].text, "Target");
    EXPECT_EQ(ctf_target_lines(&texts)[1][0].text,
              "Get points by stealing enemy's flag and then bringing back to home base.");
    EXPECT_EQ(zurodiv_reward_lines(nullptr)[1][3].text, "4 Random Buffs");
}


// The window keeps its texts between frames: after any change of what they
// read (a record field, the shown second, the school names, the table, the
// tab) the kept texts equal texts built afresh, and a new second on the
// clock changes the remaining time alone.
TEST(CompetitionTexts, KeptTextsFollowEveryFieldTheyRead) {
    using Change = std::function<void(game::GameState&, BattleState&, const data::GameTextTable*&)>;
    data::GameTextTable table;
    table.entries["COMPETITION_CTF_BATTLE_TEXT"] = {"Join", "Leave"};
    table.entries["COMPETITION_WINDOW"] = {"Fields"};
    BattleRankRow best;
    best.character_id = 4;
    best.rank = 1;
    best.name.bytes[0] = 'K';
    best.name.size = 1;
    struct Case {
        std::string_view name;
        std::uint64_t tab;
        Change change;
    };
    const Case cases[] = {
        {"registered", 0, [](auto&, BattleState& b, auto&) { b.zurodiv.registered = 1; }},
        {"queue position", 0, [](auto&, BattleState& b, auto&) { b.zurodiv.queue_position = 4; }},
        {"phase", 0, [](auto&, BattleState& b, auto&) { b.zurodiv.phase = kPhaseBattle; }},
        {"channel", 0, [](auto&, BattleState& b, auto&) { b.zurodiv.channel = 1; }},
        {"a new second", 0, [](auto&, BattleState& b, auto&) { b.zurodiv.time_left = 598.9f; }},
        {"the last minutes", 1, [](auto&, BattleState& b, auto&) { b.schoolwars.time_left = 299.5f; }},
        {"schedule", 1, [](auto&, BattleState& b, auto&) { b.schoolwars.schedule.start = {21, 15}; }},
        {"winner", 1, [](auto&, BattleState& b, auto&) { b.schoolwars.winner = 0; }},
        {"school name in place", 0,
         [](game::GameState& s, auto&, auto&) {
             std::const_pointer_cast<rules::GameLogicData>(s.logic)->constants.school_names[0] = "Velkar";
         }},
        {"best player", 1, [&](auto&, BattleState& b, auto&) { b.schoolwars.result_rows.rows = {best}; }},
        {"contribution", 1, [](auto&, BattleState& b, auto&) { b.schoolwars.min_contribution = 77; }},
        {"team count", 2, [](auto&, BattleState& b, auto&) { b.ctf.team_player_counts[1] = 9; }},
        {"team", 2,
         [](auto&, BattleState& b, auto&) {
             b.ctf.registered = 1;
             b.ctf.registered_team = kBlueTeam;
         }},
        {"duration", 2, [](auto&, BattleState& b, auto&) { b.ctf.duration = 1200; }},
        {"table", 0, [&](auto&, auto&, const data::GameTextTable*& t) { t = &table; }},
        {"tab", 0, [](auto&, BattleState& b, auto&) { b.window.tab = 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game::GameState st;
        auto logic = std::make_shared<rules::GameLogicData>();
        logic->constants.school_names = {"Orvane"};
        st.logic = logic;
        BattleState b;
        b.window.tab = c.tab;
        for (auto* phase : {&b.zurodiv.phase, &b.schoolwars.phase, &b.ctf.phase}) *phase = kPhaseRegistration;
        b.zurodiv.time_left = b.schoolwars.time_left = b.ctf.time_left = 599.5f;
        b.zurodiv.winner = 0;  // "Orvane"
        b.schoolwars.winner = 1;  // no name
        const data::GameTextTable* t = nullptr;
        const CompetitionTexts before = competition_texts(st, b, t);
        c.change(st, b, t);
        const CompetitionTexts kept = competition_texts(st, b, t);
        BattleState fresh = b;
        fresh.window.texts = {};
        EXPECT_EQ(kept, competition_texts(st, fresh, t));
        EXPECT_NE(kept, before);
    }
    // A new second: the remaining time only.
    game::GameState st;
    BattleState b;
    b.zurodiv.phase = kPhaseRegistration;
    b.zurodiv.time_left = 61.2f;
    CompetitionTexts before = competition_texts(st, b, nullptr);
    b.zurodiv.time_left = 60.9f;
    EXPECT_EQ(&competition_texts(st, b, nullptr), &b.window.texts);
    CompetitionTexts after = b.window.texts;
    EXPECT_EQ(before.battle.remaining, "01:01");
    EXPECT_EQ(after.battle.remaining, "01:00");
    before.battle.remaining = after.battle.remaining;
    before.key.clock = after.key.clock;
    EXPECT_EQ(before, after);
    // The same shown second keeps everything.
    b.zurodiv.time_left = 60.1f;
    EXPECT_EQ(competition_texts(st, b, nullptr), after);
}

}  // namespace
}  // namespace vanto::battle

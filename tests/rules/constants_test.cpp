#include "rules/constants.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>

namespace vanto::rules::constants_test {
namespace {

struct ColourCase {
    const char* line;
    std::optional<std::uint32_t> want;
};

TEST(TooltipColours, ValueRules) {
    const ColourCase cases[] = {
        {"dwMoney 300 128 0", 0xFFFF8000u},
        {"dwMoney 300 128", std::nullopt},
        {"dwMoney 1 -2 3", std::nullopt},
        {"dwMoney +5 6 7", 0xFF050607u},
        {"dwMoney 1 2 3 4", 0xFF010203u},       // only the first three tokens count
        {"dwMoney 1 x 2 3", std::nullopt},      // the fourth token does not stand in
        {"dwMoney", std::nullopt},
        {"dwMoney 0 0 0", 0xFF000000u},
        {"dwMoney 4294967295 0 0", 0xFFFF0000u},  // clamped to 255
        {"dwMoney { 10, 20, 30 }", 0xFF0A141Eu},
        {"dwMoney 1 2 3f", std::nullopt},
    };
    for (const auto& c : cases) {
        auto table = decode_tooltip_colours(data::parse_glconst_text(c.line, data::kGlconstBracketDelimiters));
        EXPECT_EQ(table.find("dwMoney"), c.want) << c.line;
        EXPECT_EQ(table.colours.size(), c.want ? 1u : 0u) << c.line;
    }
}

TEST(TooltipColours, EveryKeyIsReadAndOtherKeysAreNot) {
    std::string text = "dwDefault +5 6 7\ndwUnknown 1 2 3\n";
    for (auto key : kTooltipColourKeys) text += std::string(key) + " 1 2 3\n";
    auto table = decode_tooltip_colours(data::parse_glconst_text(text));
    EXPECT_EQ(table.colours.size(), kTooltipColourKeys.size());
    EXPECT_EQ(table.find("dwDefault"), 0xFF050607u);  // the first line of a key wins
    EXPECT_EQ(table.find("dwSetItem"), 0xFF010203u);
    EXPECT_EQ(table.find("dwUnknown"), std::nullopt);
}

TEST(GameConstants, EmptyTextGivesDefaults) {
    auto c = decode_game_constants("");
    EXPECT_EQ(c.grade_max, 15);
    EXPECT_EQ(c.grade_max_regi, 15);
    EXPECT_EQ(c.use_grade_num, (std::array<std::uint16_t, 6>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(c.damage_grade_top, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(c.defense_grade_top, (std::array<float, 6>{1, 1, 1, 1, 1, 1}));
    EXPECT_TRUE(c.exp_rate_table.empty());
    EXPECT_TRUE(c.player_kill_grades.empty());
    EXPECT_TRUE(c.sound_keys.empty());
    EXPECT_EQ(c.conft_state_type, (std::array<float, 8>{}));
    EXPECT_EQ(c.conft_rc_type, (std::array<std::uint16_t, 10>{}));
    for (const auto& e : c.enchant_rates) EXPECT_FALSE(e.present);
    EXPECT_EQ(c.pk_normal_name_colour, 0xFFFFFFFFu);
}

struct GradeCase {
    const char* line;
    std::uint8_t want;
};

TEST(GameConstants, GradeMaxClamp) {
    const GradeCase cases[] = {
        {"", 15}, {"wGRADE_MAX 5", 9}, {"wGRADE_MAX 20", 15}, {"wGRADE_MAX 12", 12}, {"wGRADE_MAX 10", 10},
        {"wGRADE_MAX 9", 9}, {"wGRADE_MAX 15", 15}, {"wGRADE_MAX -4", 9}, {"wGRADE_MAX abc", 15},
        {"wGRADE_MAX", 15}, {"wGRADE_MAX 99999999999999999999", 15},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode_game_constants(c.line).grade_max, c.want) << c.line;
        std::string regi = std::string(c.line);
        if (!regi.empty()) regi.replace(0, 10, "wGRADE_MAX_REGI");
        EXPECT_EQ(decode_game_constants(regi).grade_max_regi, c.want) << regi;
    }
}

TEST(GameConstants, UseGradeNum) {
    EXPECT_EQ(decode_game_constants("wUSE_GRADE_NUM 0 7 3").use_grade_num,
              (std::array<std::uint16_t, 6>{1, 7, 3, 4, 5, 6}));
    EXPECT_EQ(decode_game_constants("wUSE_GRADE_NUM 2 2 2 2 2 2 2 2").use_grade_num,
              (std::array<std::uint16_t, 6>{2, 2, 2, 2, 2, 2}));
    EXPECT_EQ(decode_game_constants("wUSE_GRADE_NUM x -5 70000").use_grade_num,
              (std::array<std::uint16_t, 6>{1, 1, 0xFFFF, 4, 5, 6}));
}

TEST(GameConstants, DuelTables) {
    auto c = decode_game_constants(
        "wCONFT_RC_TYPE 1 70000 -3 4 5 6 7 8 9 10 11\n"
        "wCONFT_STATE_TYPE 1.0 1.2 1.5 1.6 2.0 2.5 3.0 4.0 9.0\n");
    EXPECT_EQ(c.conft_rc_type, (std::array<std::uint16_t, 10>{1, 0xFFFF, 0, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(c.conft_state_type, (std::array<float, 8>{1.0f, 1.2f, 1.5f, 1.6f, 2.0f, 2.5f, 3.0f, 4.0f}));

    // Fewer values: the rest 0. A value that is not positive and finite keeps its place at 0.
    auto d = decode_game_constants("wCONFT_RC_TYPE 3\nwCONFT_STATE_TYPE 2.0 -1 0 x 1e99 5\n");
    EXPECT_EQ(d.conft_rc_type, (std::array<std::uint16_t, 10>{3}));
    EXPECT_EQ(d.conft_state_type, (std::array<float, 8>{2.0f, 0, 0, 0, 0, 5.0f, 0, 0}));
}

TEST(GameConstants, GradeTopAndEnchantTables) {
    auto c = decode_game_constants(
        "fDAMAGE_GRADE_TOP 2.0 2.5 3.0\n"
        "fDEFENSE_GRADE_TOP { 1.5, x, 2.5, 3, 4, 5, 6, 7 }\n"
        "fGRADE_RATE 100 90.5f x 80\n"
        "fGRADE_RESET_RATE 0 1 2\n"
        "fGRADE_TERMINATE_RATE 0 0 0 5\n"
        "bENCHANT_TERMINATE_ITEM 1\n");
    EXPECT_EQ(c.damage_grade_top, (std::array<float, 6>{2.0f, 2.5f, 3.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(c.defense_grade_top, (std::array<float, 6>{1.5f, 1.0f, 2.5f, 3.0f, 4.0f, 5.0f}));
    EXPECT_EQ(c.enchant_rates[0], (EnchantRate{true, 100.0f, 0.0f, 0.0f}));
    EXPECT_EQ(c.enchant_rates[1], (EnchantRate{true, 90.5f, 1.0f, 0.0f}));
    EXPECT_FALSE(c.enchant_rates[2].present);
    EXPECT_EQ(c.enchant_rates[3], (EnchantRate{true, 80.0f, 0.0f, 5.0f}));
    EXPECT_FALSE(c.enchant_rates[4].present);
    EXPECT_TRUE(c.enchant_terminate_item);
}

TEST(GameConstants, ScalarKeys) {
    auto c = decode_game_constants(
        "fCONFRONT_ONE_DIST 50.5f\nfCONFRONT_PY_DIST 80\nfCONFRONT_CLB_DIST 100\n"
        "strCONFRONT_BOUND \"bound(1).egp\"\nstrPET_GEN_EFFECT pet_gen.egp // summon\n"
        "strCOMPLETE_ACTIVITY_EFFECT done.egp\nfVehicleBoosterAddSpeed 25\n"
        "wDAMAGE_GRADE 3\nwDEFENSE_GRADE 2\nfDAMAGE_GRADE 1.5\nfDEFENSE_GRADE 0.5\n"
        "wRESIST_FIRE_GRADE 1\nwRESIST_SPIRIT_GRADE 5\nfCDCERTIFY_TIME 45\nfMAX_COMMISSION 20\n"
        "dwCLUB_PARTYNUM 12\ndwCLUB_BATTLE_DIS_TIME 7\nbCLUB_BATTLE true\nbCLUB_BATTLE_ALLIANCE 0\n"
        "fEXP_RATE_TABLE 0.0 0.5 1 x 2\nPK_NORMAL_NAME_COLOR 0xFF00FF00\n"
        "strBLOW_STUN_EFFECT stun.egp\nstrBLOW_BODY_CURSE_EFFECT curse.effskin\n");
    EXPECT_FLOAT_EQ(c.confront_one_dist, 50.5f);
    EXPECT_FLOAT_EQ(c.confront_py_dist, 80.0f);
    EXPECT_FLOAT_EQ(c.confront_clb_dist, 100.0f);
    EXPECT_EQ(c.confront_bound, "bound(1).egp");  // texts keep their brackets
    EXPECT_EQ(c.pet_gen_effect, "pet_gen.egp");
    EXPECT_EQ(c.complete_activity_effect, "done.egp");
    EXPECT_FLOAT_EQ(c.vehicle_booster_add_speed, 25.0f);
    EXPECT_EQ(c.damage_grade, 3u);
    EXPECT_EQ(c.defense_grade, 2u);
    EXPECT_FLOAT_EQ(c.damage_grade_rate, 1.5f);
    EXPECT_FLOAT_EQ(c.defense_grade_rate, 0.5f);
    EXPECT_EQ(c.resist_grades, (std::array<std::uint32_t, 5>{1, 0, 0, 0, 5}));
    EXPECT_FLOAT_EQ(c.cd_certify_time, 45.0f);
    EXPECT_FLOAT_EQ(c.max_commission, 20.0f);
    EXPECT_EQ(c.club_partynum, 12u);
    EXPECT_EQ(c.club_battle_dis_time, 7u);
    EXPECT_TRUE(c.club_battle);
    EXPECT_FALSE(c.club_battle_alliance);
    EXPECT_EQ(c.exp_rate_table, (std::vector<float>{0.0f, 0.5f, 1.0f}));
    EXPECT_EQ(c.pk_normal_name_colour, 0xFF00FF00u);
    EXPECT_EQ(c.blow_effects[2], "stun.egp");
    EXPECT_EQ(c.blow_body_effects[8], "curse.effskin");
    EXPECT_EQ(c.blow_effects[0], "");
    EXPECT_EQ(constant_text(c, "strPET_GEN_EFFECT"), "pet_gen.egp");
    EXPECT_EQ(constant_f32(c, "fEXP_RATE_TABLE", 1), 0.5f);
    EXPECT_EQ(constant_f32(c, "fEXP_RATE_TABLE", 9), std::nullopt);
}

TEST(GameConstants, PlayerKillLinesInFileOrder) {
    auto c = decode_game_constants(
        "PLAYERKILL -1 0xFFFF0000 110 90 Outlaw\n"
        "PLAYERKILL x 1\n"  // unreadable threshold: skipped
        "PLAYERKILL -50 16711680\n"
        "PK_NORMAL_NAME_COLOR 1 2 3\n");
    ASSERT_EQ(c.player_kill_grades.size(), 2u);
    EXPECT_EQ(c.player_kill_grades[0], (PlayerKillGrade{-1, 0xFFFF0000u, 110.0f, 90.0f, "Outlaw"}));
    EXPECT_EQ(c.player_kill_grades[1], (PlayerKillGrade{-50, 0x00FF0000u, 0.0f, 0.0f, ""}));
    EXPECT_EQ(c.pk_normal_name_colour, 0xFF010203u);
}

TEST(GameConstants, SoundKeysInFileOrderFirstLineWins) {
    auto c = decode_game_constants(
        "strPICKUP_ITEM pickup.wav\n"
        "strLEVELUP_EFFECT levelup.egp\n"  // not a sound
        "strPKCOMBO_DOUBLE null\n"         // named: kept even without a sound file
        "strDOOR_OPEN door.OGG\n"
        "strPICKUP_ITEM other.wav\n"
        "dwSOUND x.wav\n");
    EXPECT_EQ(c.sound_keys, (std::vector<SoundKey>{{"PICKUP_ITEM", "pickup.wav"},
                                                   {"PKCOMBO_DOUBLE", "null"},
                                                   {"DOOR_OPEN", "door.OGG"}}));
    EXPECT_EQ(c.pkcombo_double, "null");
}

namespace club_rank_test {

struct ClubRankCase {
    const char* text;
    std::vector<ClubRank> ranks;
};

TEST(GameConstants, ClubRanksRunUpToTheFirstMissingOrUnreadableLine) {
    const std::vector<ClubRankCase> cases = {
        {"", {}},
        {"GLCLUBRANK_0 10 0 100000\nGLCLUBRANK_1 { 20, 5, 500000 }\nGLCLUBRANK_2 30 10 1000000\n",
         {{10, 0, 100000}, {20, 5, 500000}, {30, 10, 1000000}}},
        // A gap ends the table: rank 2 is never reached.
        {"GLCLUBRANK_0 10 0 100\nGLCLUBRANK_2 30 0 300\n", {{10, 0, 100}}},
        // Too few values, or one that does not read, end it too.
        {"GLCLUBRANK_0 10 0 100\nGLCLUBRANK_1 20 5\nGLCLUBRANK_2 30 0 300\n", {{10, 0, 100}}},
        {"GLCLUBRANK_0 10 -1 100\n", {}},
        {"GLCLUBRANK_1 10 0 100\n", {}},
    };
    for (const ClubRankCase& c : cases) {
        SCOPED_TRACE(c.text);
        const GameConstants k = decode_game_constants(c.text);
        EXPECT_EQ(k.club_ranks, c.ranks);
        EXPECT_EQ(k.club_rank_count, c.ranks.size());
    }
    std::string many;
    for (std::size_t n = 0; n < kMaxClubRanks + 5; ++n) many += fmt::format("GLCLUBRANK_{} {} 0 1\n", n, n);
    EXPECT_EQ(decode_game_constants(many).club_ranks.size(), kMaxClubRanks);
}

}  // namespace club_rank_test

}  // namespace
}  // namespace vanto::rules::constants_test

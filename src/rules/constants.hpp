#pragma once
// The game constants: the values of the game-constant file default.charclass
// as the rest of the client reads them, and the tooltip colour table kept in
// the same file. Every field has a default that holds when its key is missing,
// so a client root without the file still plays.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/token.hpp"

namespace vanto::rules {

inline constexpr std::string_view kGameConstantsFile = "default.charclass";

// ---------------------------------------------------------------- tooltip colours

// The 22 colour keys, in table order.
inline constexpr std::array<std::string_view, 22> kTooltipColourKeys = {
    "dwDefault",     "dwItemRank0",     "dwItemRank1",        "dwItemRank2",  "dwItemRank3",  "dwItemRank4",
    "dwItemRank5",   "dwReqWrong",      "dwInchant1",         "dwInchant2",   "dwEquipCostum", "dwRankUp1",
    "dwRankUp2",     "dwSPReduce",      "dwAddAbility",       "dwRandomAbility", "dwElementalAbility",
    "dwTrade",       "dwLimitTime",     "dwAddDisguise",      "dwMoney",      "dwSetItem"};

// Colour key text -> 0xAARRGGBB. A key the file lacks (or writes badly) is
// absent; readers apply their own defaults.
struct TooltipColourTable {
    data::TokenMap<std::uint32_t> colours;

    std::optional<std::uint32_t> find(std::string_view key) const;
    bool operator==(const TooltipColourTable&) const = default;
};

// The colour of one key's values: of the first three tokens, those that read as
// unsigned 32-bit decimals (optional '+') are taken; with exactly three taken
// (red, green, blue, each clamped to 255) the colour is opaque RGB, else none.
std::optional<std::uint32_t> tooltip_colour_from_tokens(std::span<const std::string> tokens);

// Fills the table from the token text of default.charclass.
TooltipColourTable decode_tooltip_colours(const data::GlconstText& text);

// ---------------------------------------------------------------- constants record

// One PLAYERKILL line: the player-kill (brightness) stage table. The name
// colour of plates, the shop price rates and the grade names all read it.
struct PlayerKillGrade {
    std::int32_t threshold = 0;
    std::uint32_t colour = 0;
    float buy_rate = 0.0f;   // shop price rate, percent
    float sell_rate = 0.0f;  // percent
    std::string name;
    bool operator==(const PlayerKillGrade&) const = default;
};

struct EnchantRate {
    bool present = false;
    float success = 0.0f;  // percents
    float reset = 0.0f;
    float destroy = 0.0f;
    bool operator==(const EnchantRate&) const = default;
};

struct ResistanceGrade {
    std::uint8_t highest = 0;
    std::int32_t gain = 0;
    bool operator==(const ResistanceGrade&) const = default;
};

struct SoundKey {
    std::string name;  // the key without its "str" prefix
    std::string file;
    bool operator==(const SoundKey&) const = default;
};

// The most club ranks read from the game data.
inline constexpr std::size_t kMaxClubRanks = 32;

struct ClubRank {
    std::uint32_t master_level = 0;
    std::uint32_t average_living_points = 0;
    std::uint32_t money = 0;
    bool operator==(const ClubRank&) const = default;
};

inline constexpr std::size_t kBlowKinds = 9;  // entry 0 is "no blow"
inline constexpr std::array<std::string_view, kBlowKinds> kBlowKindNames = {
    "", "NUMB", "STUN", "STONE", "BURN", "FROZEN", "MAD", "POISON", "CURSE"};

inline constexpr std::size_t kEnchantGrades = 15;   // grades 0..14
inline constexpr std::size_t kTopGrades = 6;        // grades 10..15
inline constexpr std::size_t kUseGradeCounts = 6;   // grades 9..14 and above
inline constexpr std::size_t kResistElements = 5;   // fire, ice, electric, poison, spirit
inline constexpr std::size_t kDuelStateTypes = 8;
inline constexpr std::size_t kDuelRecoveryTypes = 10;
inline constexpr std::uint8_t kDefaultGradeMax = 15;

struct GameConstants {
    // Both readings of the file, for keys no field below covers yet: without
    // extra delimiters, and with "{}[]()|".
    data::GlconstText plain;
    data::GlconstText bracketed;

    // Experience and player kills.
    std::vector<float> exp_rate_table;  // fEXP_RATE_TABLE, index = level gap + 30
    std::uint32_t pk_normal_name_colour = 0xFFFFFFFF;  // PK_NORMAL_NAME_COLOR
    std::vector<PlayerKillGrade> player_kill_grades;   // PLAYERKILL lines, file order
    std::vector<std::string> school_names;             // up to three, by school

    // Duels.
    std::array<float, kDuelStateTypes> conft_state_type{};        // wCONFT_STATE_TYPE
    std::array<std::uint16_t, kDuelRecoveryTypes> conft_rc_type{};  // wCONFT_RC_TYPE
    float confront_one_dist = 0.0f;  // fCONFRONT_ONE_DIST
    float confront_py_dist = 0.0f;   // fCONFRONT_PY_DIST
    float confront_clb_dist = 0.0f;  // fCONFRONT_CLB_DIST
    float confront_time = 0.0f;      // fCONFRONT_TIME
    std::string confront_bound;      // strCONFRONT_BOUND

    // Effects and sounds.
    std::string pet_gen_effect;            // strPET_GEN_EFFECT
    std::string pet_summon_effect;
    std::string complete_activity_effect;  // strCOMPLETE_ACTIVITY_EFFECT
    // Capture the Flag's carrier markers and the own direction arrow, by team.
    std::string ctf_flag_effect_red;    // strCTF_FLAG_EFFECT_RED
    std::string ctf_flag_effect_blue;   // strCTF_FLAG_EFFECT_BLUE
    std::string ctf_arrow_effect_red;   // strCTF_ARROW_EFFECT_RED
    std::string ctf_arrow_effect_blue;  // strCTF_ARROW_EFFECT_BLUE
    std::string revive_effect;
    std::string level_up_effect;
    std::string vehicle_effect;
    std::string target_marker_effect;
    std::string hit_effect;
    std::array<std::string, 9> strike_effects;  // by weapon type 0..8
    std::vector<std::string> effect_music;      // by quest-item effect kind
    std::array<std::string, kBlowKinds> blow_effects;       // strBLOW_<K>_EFFECT
    std::array<std::string, kBlowKinds> blow_body_effects;  // strBLOW_BODY_<K>_EFFECT
    std::vector<SoundKey> sound_keys;                       // file order
    std::string pkcombo_double;   // strPKCOMBO_DOUBLE
    std::string pkcombo_triple;   // strPKCOMBO_TRIPLE
    std::string pkcombo_ultra;    // strPKCOMBO_ULTRA
    std::string pkcombo_rampage;  // strPKCOMBO_RAMPAGE

    // Movement and bodies.
    float vehicle_booster_add_speed = 0.0f;  // fVehicleBoosterAddSpeed, percent
    float default_walk_speed = 0.0f;
    float default_run_speed = 0.0f;
    std::uint16_t player_body_radius = 0;
    float creature_value_a = 0.0f;  // the two creature constants: f32 pair and u32
    float creature_value_b = 0.0f;
    std::uint32_t creature_value_c = 0;

    // Items.
    std::uint16_t level_allowance = 0;
    std::uint16_t bare_hand_value = 0;

    // Grades and enchanting.
    std::array<std::uint16_t, kUseGradeCounts> use_grade_num{1, 2, 3, 4, 5, 6};  // wUSE_GRADE_NUM
    std::uint8_t grade_max = kDefaultGradeMax;       // wGRADE_MAX, 9..15
    std::uint8_t grade_max_regi = kDefaultGradeMax;  // wGRADE_MAX_REGI, 9..15
    bool enchant_terminate_item = false;             // bENCHANT_TERMINATE_ITEM
    std::array<EnchantRate, kEnchantGrades> enchant_rates{};  // fGRADE_RATE, fGRADE_RESET_RATE, fGRADE_TERMINATE_RATE
    std::uint32_t damage_grade = 0;       // wDAMAGE_GRADE
    std::uint32_t defense_grade = 0;      // wDEFENSE_GRADE
    float damage_grade_rate = 0.0f;       // fDAMAGE_GRADE
    float defense_grade_rate = 0.0f;      // fDEFENSE_GRADE
    std::array<float, kTopGrades> damage_grade_top{1, 1, 1, 1, 1, 1};   // fDAMAGE_GRADE_TOP
    std::array<float, kTopGrades> defense_grade_top{1, 1, 1, 1, 1, 1};  // fDEFENSE_GRADE_TOP
    // wRESIST_FIRE_GRADE, wRESIST_ICE_GRADE, wRESIST_ELEC_GRADE, wRESIST_POISON_GRADE, wRESIST_SPIRIT_GRADE
    std::array<std::uint32_t, kResistElements> resist_grades{};
    std::array<ResistanceGrade, kResistElements> resistance_grades{};

    // Clubs.
    float cd_certify_time = 0.0f;  // fCDCERTIFY_TIME, seconds
    float max_commission = 0.0f;   // fMAX_COMMISSION, percent
    std::uint32_t club_partynum = 0;           // dwCLUB_PARTYNUM
    std::uint32_t club_dissolution_day = 0;    // dwCLUB_DISSOLUTION_DAY
    std::uint32_t club_joinblock_day = 0;      // dwCLUB_JOINBLOCK_DAY
    std::uint32_t club_battle_time_min = 0;    // dwCLUB_BATTLE_TIMEMIN, minutes
    std::uint32_t club_battle_time_max = 0;    // dwCLUB_BATTLE_TIMEMAX, minutes
    std::uint32_t club_battle_dis_time = 0;    // dwCLUB_BATTLE_DIS_TIME, minutes
    std::uint32_t club_deathmatch_mem = 0;     // dwCLUB_DEATHMATCH_MEM
    bool club_battle = false;                  // bCLUB_BATTLE
    bool club_battle_alliance = false;         // bCLUB_BATTLE_ALLIANCE
    std::uint32_t club_rank_count = 0;
    std::vector<ClubRank> club_ranks;

    // The highest grade a clamp of wGRADE_MAX gives for a raw value: below 10
    // reads 9, above 15 reads 15.
    static std::uint8_t clamp_grade_max(std::int64_t raw);
};

// Decodes the constants from the file's text (both readings are made here).
GameConstants decode_game_constants(std::string_view text);

// The value of a key as the numeric fields read it (the bracketed reading),
// or a text field (the plain reading, so names keep any brackets they hold).
// Exposed for readers that need a key no field covers yet.
std::optional<float> constant_f32(const GameConstants& c, std::string_view key, std::size_t index = 0);
std::optional<std::string_view> constant_text(const GameConstants& c, std::string_view key);

}  // namespace vanto::rules

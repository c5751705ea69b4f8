#include "rules/constants.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <variant>

#include <fmt/format.h>

#include "data/text.hpp"
#include "rules/numbers.hpp"

namespace vanto::rules {
namespace constants_detail {

using Tokens = std::span<const std::string>;

std::optional<Tokens> find_tokens(const data::GlconstText& text, std::string_view key) {
    if (key.empty()) return std::nullopt;
    return data::glconst_get(text, key);
}

// ------------------------------------------------------------------ the key map
//
// Every constant that is a single value is listed here with the key it is read
// from. A field whose key the game data's documentation does not give has an
// empty key: it keeps its default until its key is known and written here, and
// no reader has to change. Numbers and lists come from the bracketed reading,
// texts from the plain one.

using ScalarField = std::variant<float GameConstants::*, std::uint32_t GameConstants::*,
                                 std::uint16_t GameConstants::*, bool GameConstants::*,
                                 std::string GameConstants::*>;

struct ScalarKey {
    std::string_view key;
    ScalarField field;
};

const ScalarKey kScalarKeys[] = {
    {"fCONFRONT_ONE_DIST", &GameConstants::confront_one_dist},
    {"fCONFRONT_PY_DIST", &GameConstants::confront_py_dist},
    {"fCONFRONT_CLB_DIST", &GameConstants::confront_clb_dist},
    {"fCONFRONT_TIME", &GameConstants::confront_time},
    {"strCONFRONT_BOUND", &GameConstants::confront_bound},
    {"strPET_GEN_EFFECT", &GameConstants::pet_gen_effect},
    {"strCOMPLETE_ACTIVITY_EFFECT", &GameConstants::complete_activity_effect},
    {"strCTF_FLAG_EFFECT_RED", &GameConstants::ctf_flag_effect_red},
    {"strCTF_FLAG_EFFECT_BLUE", &GameConstants::ctf_flag_effect_blue},
    {"strCTF_ARROW_EFFECT_RED", &GameConstants::ctf_arrow_effect_red},
    {"strCTF_ARROW_EFFECT_BLUE", &GameConstants::ctf_arrow_effect_blue},
    {"strPKCOMBO_DOUBLE", &GameConstants::pkcombo_double},
    {"strPKCOMBO_TRIPLE", &GameConstants::pkcombo_triple},
    {"strPKCOMBO_ULTRA", &GameConstants::pkcombo_ultra},
    {"strPKCOMBO_RAMPAGE", &GameConstants::pkcombo_rampage},
    {"fVehicleBoosterAddSpeed", &GameConstants::vehicle_booster_add_speed},
    {"bENCHANT_TERMINATE_ITEM", &GameConstants::enchant_terminate_item},
    {"wDAMAGE_GRADE", &GameConstants::damage_grade},
    {"wDEFENSE_GRADE", &GameConstants::defense_grade},
    {"fDAMAGE_GRADE", &GameConstants::damage_grade_rate},
    {"fDEFENSE_GRADE", &GameConstants::defense_grade_rate},
    {"fCDCERTIFY_TIME", &GameConstants::cd_certify_time},
    {"fMAX_COMMISSION", &GameConstants::max_commission},
    {"dwCLUB_PARTYNUM", &GameConstants::club_partynum},
    {"dwCLUB_DISSOLUTION_DAY", &GameConstants::club_dissolution_day},
    {"dwCLUB_JOINBLOCK_DAY", &GameConstants::club_joinblock_day},
    {"dwCLUB_BATTLE_TIMEMIN", &GameConstants::club_battle_time_min},
    {"dwCLUB_BATTLE_TIMEMAX", &GameConstants::club_battle_time_max},
    {"dwCLUB_BATTLE_DIS_TIME", &GameConstants::club_battle_dis_time},
    {"dwCLUB_DEATHMATCH_MEM", &GameConstants::club_deathmatch_mem},
    {"bCLUB_BATTLE", &GameConstants::club_battle},
    {"bCLUB_BATTLE_ALLIANCE", &GameConstants::club_battle_alliance},
    // Keys not known yet (docs/rules.md lists them): the defaults stand.
    {"", &GameConstants::pet_summon_effect},
    {"", &GameConstants::revive_effect},
    {"", &GameConstants::level_up_effect},
    {"", &GameConstants::vehicle_effect},
    {"", &GameConstants::target_marker_effect},
    {"", &GameConstants::hit_effect},
    {"", &GameConstants::default_walk_speed},
    {"", &GameConstants::default_run_speed},
    {"", &GameConstants::player_body_radius},
    {"", &GameConstants::creature_value_a},
    {"", &GameConstants::creature_value_b},
    {"", &GameConstants::creature_value_c},
    {"", &GameConstants::level_allowance},
    {"", &GameConstants::bare_hand_value},
};

constexpr std::array<std::string_view, kResistElements> kResistGradeKeys = {
    "wRESIST_FIRE_GRADE", "wRESIST_ICE_GRADE", "wRESIST_ELEC_GRADE", "wRESIST_POISON_GRADE",
    "wRESIST_SPIRIT_GRADE"};

// Sound keys the game names; any other "str" key whose file is a sound file
// (".wav", ".ogg") is taken too.
constexpr std::array<std::string_view, 6> kNamedSoundKeys = {
    "strPKCOMBO_DOUBLE", "strPKCOMBO_TRIPLE", "strPKCOMBO_ULTRA", "strPKCOMBO_RAMPAGE",
    "strGRINDING_SUCCEED", "strPICKUP_ITEM"};

// The school names, one token a school (0..2), under a key of our own: the
// game's files name none.
constexpr std::string_view kSchoolNamesKey = "strSCHOOL_NAME";
// Lists without a known key: strike effect names, effect music. They stay
// empty (readers fall back to their own texts).
constexpr std::string_view kStrikeEffectsKey = "";
constexpr std::string_view kEffectMusicKey = "";

constexpr std::string_view kPlayerKillKey = "PLAYERKILL";
constexpr std::string_view kPkNormalColourKey = "PK_NORMAL_NAME_COLOR";

// ------------------------------------------------------------------ value rules

std::uint16_t clamp_u16(std::int64_t v) {
    return static_cast<std::uint16_t>(std::clamp<std::int64_t>(v, 0, 0xFFFF));
}

void apply_scalar(GameConstants& c, const ScalarKey& entry) {
    std::visit(
        [&](auto member) {
            using T = std::remove_reference_t<decltype(c.*member)>;
            if constexpr (std::is_same_v<T, std::string>) {
                auto tokens = find_tokens(c.plain, entry.key);
                if (tokens && !tokens->empty()) c.*member = (*tokens)[0];
            } else {
                auto tokens = find_tokens(c.bracketed, entry.key);
                if (!tokens || tokens->empty()) return;
                const std::string& t = (*tokens)[0];
                if constexpr (std::is_same_v<T, float>) {
                    if (auto v = parse_token_f32(t)) c.*member = *v;
                } else if constexpr (std::is_same_v<T, bool>) {
                    if (auto v = parse_token_bool(t)) c.*member = *v;
                } else if constexpr (std::is_same_v<T, std::uint16_t>) {
                    if (auto v = parse_token_i64(t)) c.*member = clamp_u16(*v);
                } else {
                    if (auto v = parse_token_u32(t)) c.*member = *v;
                }
            }
        },
        entry.field);
}

// Every value token of a list key, in order; each parsed or none.
std::vector<std::optional<float>> f32_list(const GameConstants& c, std::string_view key) {
    std::vector<std::optional<float>> out;
    if (auto tokens = find_tokens(c.bracketed, key)) {
        for (const auto& t : *tokens) out.push_back(parse_token_f32(t));
    }
    return out;
}

std::vector<std::string> text_list(const GameConstants& c, std::string_view key) {
    if (auto tokens = find_tokens(c.plain, key)) return {tokens->begin(), tokens->end()};
    return {};
}

void decode_lists(GameConstants& c) {
    // fEXP_RATE_TABLE: the values up to the first that does not read as a
    // number (readers take a short list as "not 0").
    for (const auto& v : f32_list(c, "fEXP_RATE_TABLE")) {
        if (!v) break;
        c.exp_rate_table.push_back(*v);
    }

    // Duel tables: position i takes value i; a value that is not taken leaves 0.
    auto state = f32_list(c, "wCONFT_STATE_TYPE");
    for (std::size_t i = 0; i < kDuelStateTypes && i < state.size(); ++i) {
        if (state[i] && *state[i] > 0.0f) c.conft_state_type[i] = *state[i];
    }
    if (auto tokens = find_tokens(c.bracketed, "wCONFT_RC_TYPE")) {
        for (std::size_t i = 0; i < kDuelRecoveryTypes && i < tokens->size(); ++i) {
            if (auto v = parse_token_i64((*tokens)[i])) c.conft_rc_type[i] = clamp_u16(*v);
        }
    }

    // wUSE_GRADE_NUM: defaults 1..6 where missing or unreadable, each at least 1.
    if (auto tokens = find_tokens(c.bracketed, "wUSE_GRADE_NUM")) {
        for (std::size_t i = 0; i < kUseGradeCounts && i < tokens->size(); ++i) {
            if (auto v = parse_token_i64((*tokens)[i])) c.use_grade_num[i] = std::max<std::uint16_t>(1, clamp_u16(*v));
        }
    }

    for (auto [key, field] : {std::pair{"wGRADE_MAX", &GameConstants::grade_max},
                              std::pair{"wGRADE_MAX_REGI", &GameConstants::grade_max_regi}}) {
        if (auto tokens = find_tokens(c.bracketed, key); tokens && !tokens->empty()) {
            if (auto v = parse_token_i64((*tokens)[0])) c.*field = GameConstants::clamp_grade_max(*v);
        }
    }

    auto rate = f32_list(c, "fGRADE_RATE");
    auto reset = f32_list(c, "fGRADE_RESET_RATE");
    auto destroy = f32_list(c, "fGRADE_TERMINATE_RATE");
    for (std::size_t g = 0; g < kEnchantGrades; ++g) {
        EnchantRate& e = c.enchant_rates[g];
        if (g >= rate.size() || !rate[g]) continue;
        e.present = true;
        e.success = *rate[g];
        if (g < reset.size() && reset[g]) e.reset = *reset[g];
        if (g < destroy.size() && destroy[g]) e.destroy = *destroy[g];
    }

    for (auto [key, field] : {std::pair{"fDAMAGE_GRADE_TOP", &GameConstants::damage_grade_top},
                              std::pair{"fDEFENSE_GRADE_TOP", &GameConstants::defense_grade_top}}) {
        auto values = f32_list(c, key);
        for (std::size_t i = 0; i < kTopGrades && i < values.size(); ++i) {
            if (values[i]) (c.*field)[i] = *values[i];
        }
    }

    for (std::size_t i = 0; i < kResistElements; ++i) {
        auto tokens = find_tokens(c.bracketed, kResistGradeKeys[i]);
        if (tokens && !tokens->empty()) {
            if (auto v = parse_token_u32((*tokens)[0])) c.resist_grades[i] = *v;
        }
    }

    for (std::size_t k = 1; k < kBlowKinds; ++k) {
        std::string name(kBlowKindNames[k]);
        if (auto t = find_tokens(c.plain, "strBLOW_" + name + "_EFFECT"); t && !t->empty()) c.blow_effects[k] = (*t)[0];
        if (auto t = find_tokens(c.plain, "strBLOW_BODY_" + name + "_EFFECT"); t && !t->empty()) {
            c.blow_body_effects[k] = (*t)[0];
        }
    }

    c.school_names = text_list(c, kSchoolNamesKey);
    if (c.school_names.size() > 3) c.school_names.resize(3);
    c.effect_music = text_list(c, kEffectMusicKey);
    auto strikes = text_list(c, kStrikeEffectsKey);
    for (std::size_t i = 0; i < c.strike_effects.size() && i < strikes.size(); ++i) c.strike_effects[i] = strikes[i];
}

// PK_NORMAL_NAME_COLOR: one number (decimal or 0x-hex), or red, green and blue
// as the tooltip colours write them.
void decode_player_kills(GameConstants& c) {
    if (auto tokens = find_tokens(c.bracketed, kPkNormalColourKey); tokens && !tokens->empty()) {
        if (tokens->size() >= 3) {
            if (auto rgb = tooltip_colour_from_tokens(*tokens)) c.pk_normal_name_colour = *rgb;
        } else if (auto v = parse_token_u32_or_hex((*tokens)[0])) {
            c.pk_normal_name_colour = *v;
        }
    }
    // PLAYERKILL <threshold> <colour> <buy rate> <sell rate> [name]: the one
    // place that knows the column order.
    auto lines = c.bracketed.all_by_key.find(kPlayerKillKey);
    if (lines == c.bracketed.all_by_key.end()) return;
    for (const auto& values : lines->second) {
        if (values.size() < 2) continue;
        auto threshold = parse_token_i64(values[0]);
        auto colour = parse_token_u32_or_hex(values[1]);
        if (!threshold || !colour) continue;
        PlayerKillGrade g;
        g.threshold = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            *threshold, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        g.colour = *colour;
        if (values.size() > 2) g.buy_rate = parse_token_f32(values[2]).value_or(0.0f);
        if (values.size() > 3) g.sell_rate = parse_token_f32(values[3]).value_or(0.0f);
        if (values.size() > 4) g.name = values[4];
        c.player_kill_grades.push_back(std::move(g));
    }
}

// GLCLUBRANK_<n> <master level> <average living points> <money>, for n from 0
// up: the ranks are the lines up to the first missing or unreadable one.
void decode_club_ranks(GameConstants& c) {
    for (std::size_t n = 0; n < kMaxClubRanks; ++n) {
        auto tokens = find_tokens(c.bracketed, fmt::format("GLCLUBRANK_{}", n));
        if (!tokens || tokens->size() < 3) break;
        auto level = parse_token_u32((*tokens)[0]);
        auto living = parse_token_u32((*tokens)[1]);
        auto money = parse_token_u32((*tokens)[2]);
        if (!level || !living || !money) break;
        c.club_ranks.push_back(ClubRank{*level, *living, *money});
    }
    c.club_rank_count = static_cast<std::uint32_t>(c.club_ranks.size());
}

bool is_sound_file(std::string_view file) {
    std::string lower = data::ascii_lower(file);
    return lower.ends_with(".wav") || lower.ends_with(".ogg");
}

// Sound keys in the order their first line appears in the file.
void decode_sound_keys(GameConstants& c, std::string_view text) {
    data::TokenMap<bool> seen;
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        auto parsed = data::parse_glconst_text(line);
        if (parsed.by_key.empty()) continue;
        const auto& [key, values] = *parsed.by_key.begin();
        if (!key.starts_with("str") || seen.contains(key)) continue;
        seen.emplace(key, true);
        bool named = std::find(kNamedSoundKeys.begin(), kNamedSoundKeys.end(), key) != kNamedSoundKeys.end();
        std::string file = values.empty() ? std::string() : values[0];
        if (named || is_sound_file(file)) c.sound_keys.push_back({key.substr(3), std::move(file)});
    }
}

}  // namespace constants_detail

std::optional<std::uint32_t> TooltipColourTable::find(std::string_view key) const {
    auto it = colours.find(key);
    if (it == colours.end()) return std::nullopt;
    return it->second;
}

std::optional<std::uint32_t> tooltip_colour_from_tokens(std::span<const std::string> tokens) {
    std::uint32_t rgb[3] = {};
    std::size_t taken = 0;
    for (std::size_t i = 0; i < 3 && i < tokens.size(); ++i) {
        // Plain decimals only: the 'f' suffix that other values forgive is not a colour.
        if (tokens[i].ends_with('f')) continue;
        auto v = parse_token_u32(tokens[i]);
        if (!v) continue;
        rgb[taken++] = std::min<std::uint32_t>(*v, 255);
    }
    if (taken != 3) return std::nullopt;
    return 0xFF000000u + rgb[0] * 65536u + rgb[1] * 256u + rgb[2];
}

TooltipColourTable decode_tooltip_colours(const data::GlconstText& text) {
    TooltipColourTable table;
    for (auto key : kTooltipColourKeys) {
        auto tokens = data::glconst_get(text, key);
        if (!tokens) continue;
        if (auto colour = tooltip_colour_from_tokens(*tokens)) table.colours.emplace(std::string(key), *colour);
    }
    return table;
}

std::uint8_t GameConstants::clamp_grade_max(std::int64_t raw) {
    if (raw < 10) return 9;
    if (raw > 15) return 15;
    return static_cast<std::uint8_t>(raw);
}

GameConstants decode_game_constants(std::string_view text) {
    GameConstants c;
    c.plain = data::parse_glconst_text(text);
    c.bracketed = data::parse_glconst_text(text, data::kGlconstBracketDelimiters);
    for (const auto& entry : constants_detail::kScalarKeys) constants_detail::apply_scalar(c, entry);
    constants_detail::decode_lists(c);
    constants_detail::decode_player_kills(c);
    constants_detail::decode_club_ranks(c);
    constants_detail::decode_sound_keys(c, text);
    return c;
}

std::optional<float> constant_f32(const GameConstants& c, std::string_view key, std::size_t index) {
    auto tokens = data::glconst_get(c.bracketed, key);
    if (!tokens || index >= tokens->size()) return std::nullopt;
    return parse_token_f32((*tokens)[index]);
}

std::optional<std::string_view> constant_text(const GameConstants& c, std::string_view key) {
    auto tokens = data::glconst_get(c.plain, key);
    if (!tokens || tokens->empty()) return std::nullopt;
    return std::string_view((*tokens)[0]);
}

}  // namespace vanto::rules

// The item tooltip's sections after the requirements: add-ons and the element
// row, random options, the inflicted ailment, notes and trade rights, expiry,
// the rebuild line, box contents and the comparison with the worn item.
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "data/text.hpp"
#include "game/actors.hpp"
#include "game/movement.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "inven/itemtip_detail.hpp"
#include "rules/keyed_text.hpp"
#include "ui/font.hpp"
#include "ui/text_lookups.hpp"
#include "ui/text_templates.hpp"

namespace vanto::inven {

namespace itemtip_detail {

std::string word(const TooltipUi& ui, std::string_view key, std::size_t index) {
    return ui.words ? data::get_game_text(*ui.words, key, index) : std::string();
}

std::string sentence(const TooltipUi& ui, std::string_view key, std::size_t index) {
    return ui.sentences ? data::get_game_text(*ui.sentences, key, index) : std::string();
}

const rules::ItemData* costume_of(const game::GameState& state, const net::ItemRecord& instance) {
    if (instance.costume_id == 0 || instance.costume_id == net::kNoItem) return nullptr;
    return game::item_data_of(state, instance.costume_id);
}

std::int16_t random_option(const net::ItemRecord& instance, std::uint8_t type) {
    for (const net::ItemOption& o : instance.options)
        if (o.kind == type) return o.value;
    return 0;
}

float comment_scale(const game::GameState& state, std::string_view key, std::uint64_t index, std::uint64_t column) {
    if (!state.logic) return 1.0f;
    std::string_view text = rules::game_text_str(state.logic->comment_table, key, index, column);
    while (text.ends_with('f')) text.remove_suffix(1);
    float v = 0.0f;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || end != text.data() + text.size() || text.empty() || !std::isfinite(v)) return 1.0f;
    return v;
}

std::int64_t saturate_i64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9223372036854775807.0) return std::numeric_limits<std::int64_t>::max();
    if (v <= -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(v);
}

}  // namespace itemtip_detail

namespace {

using itemtip_detail::random_option;
using itemtip_detail::sentence;
using itemtip_detail::word;

constexpr std::uint32_t kCostumeCarriesStats = 0x10;
constexpr std::uint32_t kGmLineColour = 0xFFFFD700;
constexpr std::uint32_t kPreviewColour = 0xFF1E90FF;
constexpr std::uint32_t kPreviewFlag = 1u << 12;
constexpr std::uint8_t kNoLifetime = 2;
constexpr std::uint16_t kNoTradeExtraKind = 76;
constexpr std::uint32_t kBoxType = 12;
constexpr std::uint32_t kSelectBoxType = 20;
constexpr std::int64_t kYear1971 = 31536000;
// 9999-12-31 23:59 UTC: later dates are shown as this.
constexpr std::int64_t kLastShownTime = 253402300740;
constexpr std::size_t kLastOptionType = 35;

// Spirit, Fire, Ice, Electric, Poison from the record's Fire, Ice, Electric,
// Poison, Spirit.
constexpr std::array<std::size_t, 5> kElementSource{4, 0, 1, 2, 3};

constexpr std::array<std::string_view, 21> kComparisonStatNames{
    "Pow",      "Dex",      "Int",       "Vit",        "Stm", "Min Attack", "Max Attack",
    "Defense",  "Melee",    "Missile",   "Energy",     "Hit Rate", "Avoid Rate", "HP",
    "MP",       "SP",       "Fire",      "Ice",        "Electric", "Poison", "Wind"};
constexpr std::array<std::string_view, 21> kSlotNames{
    "Head",   "Upper",    "Lower",        "Gloves",      "Shoes",       "Right hand", "Left hand",
    "Necklace", "Bracelet", "Ring R",     "Ring L",      "Right hand 2", "Left hand 2", "Vehicle",
    "Earring", "Accessory L", "Accessory R", "Ornament", "Belt",        "Face",       "Miscellaneous"};

std::int32_t truncate_i32(float v) {
    if (std::isnan(v)) return 0;
    if (v >= 2147483647.0f) return std::numeric_limits<std::int32_t>::max();
    if (v <= -2147483648.0f) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

// A column of the comment table's "BLOW" row of a blow type.
std::string_view game_text_column(const game::GameState& state, std::uint32_t type, std::uint64_t column) {
    return state.logic ? rules::game_text_str(state.logic->comment_table, "BLOW", type, column) : std::string_view();
}

std::string two_decimals_trimmed(double v) { return ui::trim_decimal_zeros(fmt::format("{:.2f}", v)); }

TooltipLine label_value_line(std::string label, std::string value, std::uint32_t colour) {
    return {{fmt::format("{} :", label), colour}, {std::move(value), colour}};
}

// The costume that adds its stats: found, and marked to carry them.
const rules::ItemData* counting_costume(const game::GameState& state, const net::ItemRecord& instance) {
    const rules::ItemData* c = itemtip_detail::costume_of(state, instance);
    return c && (c->item_flags & kCostumeCarriesStats) != 0 ? c : nullptr;
}

void push_volume(const TooltipUi& ui, std::uint32_t colour, TooltipSection& lines, std::uint32_t type, float value) {
    const ui::TooltipTextContext context{
        [&ui](std::string_view key, std::size_t index) { return word(ui, key, index); }, colour};
    ui::RichText rich;
    ui::add_special_add_line(context, rich, type, value);
    for (ui::RichLine& line : rich) {
        TooltipLine out;
        for (ui::TextRun& run : line) out.push_back({std::move(run.text), run.colour});
        lines.push_back(std::move(out));
    }
}

std::int64_t saturating_end(std::uint64_t creation, std::int64_t lifetime) {
    const __int128 end = static_cast<__int128>(creation) + lifetime;
    if (end > std::numeric_limits<std::int64_t>::max()) return std::numeric_limits<std::int64_t>::max();
    if (end < std::numeric_limits<std::int64_t>::min()) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(end);
}

std::string expiry_text(const TooltipUi& ui, std::int64_t seconds) {
    return ui.words ? ui::format_expire_date(*ui.words, std::min(seconds, kLastShownTime)) : std::string();
}

}  // namespace

AddonSection build_addon_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                               const net::ItemRecord& instance) {
    AddonSection out;
    if ((item.is_equipment & 1) == 0) return out;
    const std::uint32_t A = tooltip_color(state, "dwAddAbility");
    const rules::ItemData* costume = counting_costume(state, instance);
    const bool costume_stats = costume && (costume->is_equipment & 1) != 0;

    // Add-on sums by type.
    std::array<std::int64_t, 21> sums{};
    float base16 = 0.0f;
    for (const rules::ItemAddon& a : item.addons) {
        if (a.type < 1 || a.type > 20) continue;
        sums[a.type] += a.value;
        if (a.type == 16) base16 += static_cast<float>(a.value);
    }
    for (std::uint8_t t : {5, 6, 7}) sums[t] += random_option(instance, t);
    {
        const float p = static_cast<float>(random_option(instance, 1)) * 0.01f;
        const auto f = static_cast<float>(random_option(instance, 18));
        const auto g = static_cast<float>(random_option(instance, 29));
        float v = base16 + f;
        if (p != 0.0f) v = static_cast<float>(truncate_i32((base16 + f) * (p + 100.0f) * 0.01f));
        sums[16] = truncate_i32(v + g);
    }
    if (costume_stats)
        for (const rules::ItemAddon& a : costume->addons)
            if (a.type >= 1 && a.type <= 20) sums[a.type] += a.value;
    for (std::size_t type = 1; type <= 20; ++type) {
        if (sums[type] == 0) continue;
        std::string value = sums[type] >= 1 ? fmt::format("+{}", sums[type]) : fmt::format("{}", sums[type]);
        out.lines.push_back(label_value_line(word(ui, "ITEM_ADDON_INFO", type), std::move(value), A));
    }

    // Special add-ons: types 1 to 4 show their total on every slot.
    std::array<float, 5> totals{};
    for (const rules::ItemAddonF& s : item.special_addons)
        if (s.type >= 1 && s.type <= 4) totals[s.type] += s.value;
    for (std::uint8_t t = 1; t <= 4; ++t)
        totals[t] += static_cast<float>(random_option(instance, static_cast<std::uint8_t>(t + 7))) * 0.0001f;
    for (const rules::ItemAddonF& s : item.special_addons) {
        if (s.type == 0) continue;
        const float value = s.type <= 4 ? totals[s.type] : s.value;
        const float scale = itemtip_detail::comment_scale(state, "ITEMVAR", s.type, 1);
        std::string text = fmt::format("{} : {:2.2f}", word(ui, "ITEM_ADVANCED_INFO_SPECIAL_ADD", s.type),
                                       static_cast<double>(scale * value));
        if (scale == 100.0f) text += '%';
        out.lines.push_back({{std::move(text), A}});
    }

    // The special-EX multiplier.
    float m = item.special_ex_multiplier == 0.0f ? 1.0f : item.special_ex_multiplier;
    if (costume) {
        const float cm = costume->special_ex_multiplier == 0.0f ? 1.0f : costume->special_ex_multiplier;
        m = m + cm - 1.0f;
        if (!(m > 1.0f)) m = 1.0f;
    }
    if (m != 1.0f)
        out.lines.push_back(label_value_line(word(ui, "ITEM_ADVANCED_INFO_SPECIAL_EX", 0),
                                             fmt::format("+{}%", two_decimals_trimmed(m * 100.0f - 100.0f)), A));

    // Add-on volumes, the costume's merged in.
    const std::uint32_t ti = item.addon_volume.type;
    const float vi = item.addon_volume.value;
    const std::uint32_t tc = costume_stats ? costume->addon_volume.type : 0;
    const float vc = costume_stats ? costume->addon_volume.value : 0.0f;
    const std::int16_t r17 = random_option(instance, 17);
    const auto boost = [r17](float x) {
        return r17 == 0 ? x : (static_cast<float>(r17) * 0.01f + 100.0f) * x * 0.01f;
    };
    if (ti != 0 && tc != 0 && ti != tc) {
        push_volume(ui, A, out.lines, ti, ti == 5 ? boost(vi) : vi);
        push_volume(ui, A, out.lines, tc, tc == 5 ? boost(vc) : vc);
    } else if (ti != 0 || tc != 0) {
        push_volume(ui, A, out.lines, ti != 0 ? ti : tc, ti == 5 || tc == 5 ? boost(vi) : vi + vc);
    }

    // The element row.
    ElementRow row;
    bool any = false;
    const std::array<std::uint8_t, 5> grades = net::item_resist_grades(instance);
    const std::int16_t r16 = random_option(instance, 16);
    for (std::size_t e = 0; e < row.pairs.size(); ++e) {
        const std::size_t src = kElementSource[e];
        const std::int32_t base = item.resists[src];
        std::int64_t bonus = 0;
        if (state.logic) {
            const rules::ResistanceGrade& g = state.logic->constants.resistance_grades[src];
            bonus += static_cast<std::int64_t>(std::min(grades[src], g.highest)) * g.gain;
        }
        if (r16 != 0) bonus += static_cast<std::int64_t>(r16);
        if (costume_stats) bonus += costume->resists[src];
        row.pairs[e] = {base, static_cast<std::int32_t>(
                                  std::clamp<std::int64_t>(bonus, std::numeric_limits<std::int32_t>::min(),
                                                           std::numeric_limits<std::int32_t>::max()))};
        any = any || base != 0 || row.pairs[e].bonus != 0;
    }
    if (any) {
        out.element_row = row;
        out.lines.push_back({{" ", A}});
    }
    return out;
}

TooltipSection build_random_option_lines(const game::GameState& state, const TooltipUi& ui,
                                         const net::ItemRecord& instance) {
    TooltipSection lines;
    const std::uint32_t R = tooltip_color(state, "dwRandomAbility");
    const game::RandomOptionValues* values = state.services.find<game::RandomOptionValues>();
    for (const net::ItemOption& o : instance.options) {
        if (o.kind == 0 || o.kind > kLastOptionType) continue;
        const float shown = values ? values->random_option_display_value(o.kind, o.value) : static_cast<float>(o.value);
        const bool percent = values && values->random_option_is_percent(o.kind);
        if (shown == 0.0f) continue;
        std::string text = shown > 0.0f ? "+" : "-";
        const float magnitude = std::fabs(shown);
        if (percent) {
            text += two_decimals_trimmed(magnitude);
            text += '%';
        } else {
            text += fmt::format("{}", truncate_i32(magnitude));
        }
        lines.push_back(label_value_line(word(ui, "ITEM_RANDOM_OPTION", o.kind), std::move(text), R));
    }
    return lines;
}

TooltipSection build_abnormal_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item) {
    TooltipSection lines;
    const std::uint32_t E = tooltip_color(state, "dwElementalAbility");
    const rules::ItemBlow& blow = item.blow;
    if (item.is_equipment == 1 && blow.type != 0) {
        const float s1 = itemtip_detail::comment_scale(state, "BLOW", blow.type, 2);
        const float s2 = itemtip_detail::comment_scale(state, "BLOW", blow.type, 4);
        const float x1 = blow.value1 * s1;
        float x2 = blow.value2 * s2;
        if (blow.type == 1 && x2 > s2) x2 -= s2;
        const auto neg = [](float v) { return static_cast<double>(v > 0.0f ? -v : v); };
        const double chance = blow.chance, duration = blow.duration;
        std::string text;
        if (blow.type >= 1 && blow.type <= 8) {
            static constexpr std::array<std::string_view, 9> kKeys{
                "",
                "DES_STATE_BLOW_NUMB_KN",
                "DES_STATE_BLOW_STUN_KN",
                "DES_STATE_BLOW_STONE_KN",
                "DES_STATE_BLOW_BURN_KN",
                "DES_STATE_BLOW_FROZEN_KN",
                "DES_STATE_BLOW_MAD_KN",
                "DES_STATE_BLOW_POISON_KN",
                "DES_STATE_BLOW_CURSE_KN"};
            std::array<ui::FormatArg, 4> args{};
            std::size_t n = 0;
            switch (blow.type) {
            case 1: case 5: args = {chance, duration, double{x1}, 0.0}; n = 3; break;
            case 2: args = {chance, duration, 0.0, 0.0}; n = 2; break;
            case 3: args = {chance, duration, double{x1}, double{x2}}; n = 4; break;
            case 4: case 7: args = {chance, duration, neg(x2), 0.0}; n = 3; break;
            case 6: args = {chance, duration, neg(x1), neg(x2)}; n = 4; break;
            default: args = {duration, chance, double{x1}, 0.0}; n = 3; break;
            }
            text = ui::format_tooltip_text(sentence(ui, kKeys[blow.type], 0), std::span(args.data(), n));
        }
        if (!data::trim_white_space(text).empty()) {
            if (blow.type == 1 || blow.type == 5)
                text += x2 > 0.0f ? fmt::format(" +{:2.0f}%", x2) : fmt::format(" {:2.0f}%", x2);
            lines.push_back({{std::move(text), E}});
        } else {
            const std::string name(game_text_column(state, blow.type, 0));
            lines.push_back({{fmt::format("{} :{}", word(ui, "ITEM_ADVANCED_INFO_ABNORMAL", 0), name), E}});
            lines.push_back({{fmt::format("{} :{:.2f}", word(ui, "ITEM_ADVANCED_INFO_ABNORMAL", 1), duration), E}});
            lines.push_back({{fmt::format("{} :{:.2f}%", word(ui, "ITEM_ADVANCED_INFO_ABNORMAL", 2), chance), E}});
            const struct {
                std::uint64_t column;
                float value, scale;
            } values[] = {{1, x1, s1}, {3, x2, s2}};
            for (const auto& v : values) {
                if (v.value == 0.0f) continue;
                const std::string_view label = game_text_column(state, blow.type, v.column);
                lines.push_back({{v.scale == 100.0f ? fmt::format("{} :{:.2f}%", label, v.value)
                                                    : fmt::format("{} :{:.2f}", label, v.value),
                                  E}});
            }
        }
    }
    if (item.item_type != 0 && (item.item_flags & kPreviewFlag) != 0)
        lines.push_back({{word(ui, "ITEM_BASIC_RANDOM_STAT_PREVIEW", 1), kPreviewColour}});
    return lines;
}

std::vector<std::string> wrap_description_words(ui::FontCell& fonts, std::string_view piece, float limit) {
    std::vector<std::string> out;
    std::string cur;
    std::size_t pos = 0;
    for (;;) {
        const std::size_t space = piece.find(' ', pos);
        const std::string_view w = piece.substr(pos, space == std::string_view::npos ? std::string_view::npos : space - pos);
        std::string candidate = cur.empty() ? std::string(w) : fmt::format("{} {}", cur, w);
        if (tooltip_text_width(fonts, candidate) > limit && !cur.empty()) {
            out.push_back(std::move(cur));
            cur = std::string(w);
        } else {
            cur = std::move(candidate);
        }
        if (space == std::string_view::npos) break;
        pos = space + 1;
    }
    out.push_back(std::move(cur));
    return out;
}

TooltipSection build_note_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item,
                                const net::ItemRecord& instance) {
    TooltipSection lines;
    const std::uint32_t D = tooltip_color(state, "dwDefault");
    const std::uint32_t T = tooltip_color(state, "dwTrade");
    const std::uint32_t W = tooltip_color(state, "dwReqWrong");
    const std::uint32_t L = tooltip_color(state, "dwLimitTime");
    const auto empty_line = [&] { lines.push_back({{std::string(), D}}); };
    const std::uint32_t flags = item.item_flags;
    const auto bit = [flags](unsigned b) { return (flags & (1u << b)) != 0; };

    if (!item.description.empty()) {
        const float limit = tooltip_width_limit(ui);
        std::string_view rest = item.description;
        for (;;) {
            const std::size_t lf = rest.find('\n');
            const std::string_view piece = rest.substr(0, lf);
            if (ui.fonts) {
                for (std::string& l : wrap_description_words(*ui.fonts, piece, limit))
                    lines.push_back({{std::move(l), D}});
            } else {
                lines.push_back({{std::string(piece), D}});
            }
            if (lf == std::string_view::npos) break;
            rest.remove_prefix(lf + 1);
        }
        empty_line();
    }

    if (net::item_generation_kind(instance) == net::kGmGeneration) {
        lines.push_back({{sentence(ui, "ITEM_INFO_GM_GEN", 0), kGmLineColour}});
    } else {
        const std::uint32_t sale = bit(2) ? D : T;
        TooltipLine trade{{word(ui, "ITEM_INFO_TRADE_KN", 0), bit(0) ? D : T},
                          {" / ", D},
                          {word(ui, "ITEM_INFO_TRADE_KN", 1), sale},
                          {" / ", D},
                          {word(ui, "ITEM_INFO_TRADE_KN", 6), sale},
                          {" / ", D},
                          {word(ui, "ITEM_INFO_TRADE_KN", 3), bit(1) ? D : T}};
        const bool no_costume = instance.costume_id == 0 || instance.costume_id == net::kNoItem;
        if (!bit(3) && !bit(4) && item.req_activity_points == 0 && item.req_contribution_points == 0 &&
            (!bit(5) || item.time_limit_kind == kNoLifetime || item.lifetime == 0) && !bit(8) &&
            item.extra_kind != kNoTradeExtraKind && (item.item_type == 45 || item.item_type == 0) && no_costume &&
            !bit(1) && (item.is_equipment & 0xFF) != 0) {
            trade.push_back({" / ", D});
            trade.push_back({word(ui, "ITEM_INFO_TRADE_KN", 5), D});
        }
        lines.push_back(std::move(trade));
    }

    if (item.req_activity_points != 0 || item.req_contribution_points != 0) {
        empty_line();
        const std::uint32_t activity = state.own_info ? state.own_info->activity_points : 0;
        const std::uint64_t contribution = state.own_info ? state.own_info->contribution_points : 0;
        if (item.req_activity_points != 0)
            lines.push_back({{fmt::format("{} : {}", word(ui, "ITEM_ADVANCED_INFO_CONDITION", 3),
                                          item.req_activity_points),
                              item.req_activity_points > activity ? W : D}});
        if (item.req_contribution_points != 0)
            lines.push_back({{fmt::format("{} :{}", word(ui, "ITEM_ADVANCED_INFO_CONDITION", 4),
                                          item.req_contribution_points),
                              contribution >= item.req_contribution_points ? D : W}});
    }

    const std::uint64_t expiry = net::item_expiry_time(instance);
    if (expiry != 0 && expiry >= static_cast<std::uint64_t>(kYear1971)) {
        empty_line();
        const auto seconds = static_cast<std::int64_t>(std::min<std::uint64_t>(expiry, kLastShownTime));
        lines.push_back({{fmt::format("{} :{}", word(ui, "ITEM_BASIC_INFO", 7), expiry_text(ui, seconds)), L}});
    }
    if (bit(5) && item.time_limit_kind != kNoLifetime && item.lifetime != 0) {
        const std::int64_t end = saturating_end(net::item_creation_time(instance), item.lifetime);
        if (end >= kYear1971) {
            empty_line();
            lines.push_back({{fmt::format("{} :{}", word(ui, "ITEM_BASIC_INFO", 4), expiry_text(ui, end)), L}});
        }
    }
    return lines;
}

TooltipSection build_reform_lines(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item) {
    TooltipSection lines;
    if (data::trim_white_space(item.rebuild_option_set).size() >= 4)
        lines.push_back({{word(ui, "ITEM_REFORM_SHOW", 0), tooltip_color(state, "dwDefault")}});
    return lines;
}

BoxContents build_box_contents(const game::GameState& state, const TooltipUi& ui, const rules::ItemData& item) {
    BoxContents out;
    if (item.item_type == kBoxType || item.item_type == kSelectBoxType || !item.box_items.empty()) {
        for (const rules::ItemBoxEntry& e : item.box_items)
            if (game::item_data_of(state, e.item_id)) out.entries.push_back({fmt::format("{}", e.count), e.item_id});
        if (item.choice_count >= 1 && item.choice_flag != 0) {
            std::string t = word(ui, "INFO_BOX_CONTENTS_BUTTON_TEXT", 1);
            if (t.find("%d") != std::string::npos) {
                const std::string count = fmt::format("{}", item.choice_count);
                std::string filled;
                std::size_t pos = 0;
                for (std::size_t at; (at = t.find("%d", pos)) != std::string::npos; pos = at + 2) {
                    filled.append(t, pos, at - pos);
                    filled += count;
                }
                filled.append(t, pos);
                out.note = std::move(filled);
            } else {
                out.note = fmt::format("Please select {} item.", item.choice_count);
            }
        }
    }
    if (out.entries.empty() && !item.random_box.empty()) {
        double total = 0.0;
        for (const rules::ItemRandomBoxEntry& e : item.random_box) total += std::max(e.chance, 0.0f);
        const bool fraction = total > 0.0 && total <= 1.0001;
        for (const rules::ItemRandomBoxEntry& e : item.random_box) {
            if (!game::item_data_of(state, e.item_id)) continue;
            const double c = fraction ? 100.0 * e.chance : e.chance;
            out.entries.push_back({two_decimals_trimmed(c) + "%", e.item_id});
        }
    }
    return out;
}

std::vector<StatDelta> stat_deltas(std::span<const std::int64_t> before, std::span<const std::int64_t> after) {
    std::vector<StatDelta> out;
    const std::size_t n = std::min({before.size(), after.size(), kComparisonStatNames.size()});
    for (std::size_t i = 0; i < n; ++i)
        if (after[i] != before[i]) out.push_back({kComparisonStatNames[i], after[i] - before[i]});
    return out;
}

std::optional<EquipComparison> build_equip_comparison(game::GameState& state, const rules::ItemData& item,
                                                      const net::ItemRecord& instance) {
    if ((item.is_equipment & 1) == 0) return std::nullopt;
    const std::uint32_t viewer_bit = state.own_info ? state.own_info->class_bits : 0;
    if (item.class_mask != 0 && (item.class_mask & viewer_bit) == 0) return std::nullopt;
    const auto& worn = state.inventory.equip_slots;
    const SlotCategory slot = item_slot_category(item, worn);
    if (!slot.wearable) return std::nullopt;
    const net::ItemRecord* current = slot.slot < worn.size() ? &worn[slot.slot] : nullptr;
    if (current && current->item_id == instance.item_id && instance.serial != 0 && current->serial == instance.serial)
        return std::nullopt;
    const CharacterStatEntries* entries = state.services.find<CharacterStatEntries>();
    if (!entries) return std::nullopt;

    const std::vector<std::int64_t> before = entries->character_stat_entries(state);
    std::vector<std::int64_t> after;
    {
        // Cleared on every way out, so an exception cannot leave the preview set.
        struct Preview {
            game::GameState& state;
            ~Preview() { game::clear_what_if_equipment(state); }
        } preview{state};
        game::set_what_if_equipment(state, slot.slot, &instance);
        after = entries->character_stat_entries(state);
    }
    EquipComparison out;
    out.deltas = stat_deltas(before, after);
    const rules::ItemData* worn_data = current && !current->empty() ? game::item_data_of(state, current->item_id) : nullptr;
    if (worn_data) {
        out.caption = fmt::format("vs. equipped {}", worn_data->name);
    } else {
        out.caption = fmt::format("{} slot is empty", slot.slot < kSlotNames.size() ? kSlotNames[slot.slot] : "?");
    }
    return out;
}

}  // namespace vanto::inven

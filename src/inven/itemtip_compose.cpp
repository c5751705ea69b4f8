// The item tooltip's composer: the record's frame (title, colours, price, the
// final wrap) and the requirement lines. The other sections are built in
// itemtip_lines.cpp.
#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "data/game_text.hpp"
#include "data/text.hpp"
#include "game/state_lookups.hpp"
#include "inven/inven.hpp"
#include "inven/itemtip_detail.hpp"
#include "ui/font.hpp"

namespace vanto::inven {

namespace {

struct ColourDefault {
    std::string_view key;
    std::uint32_t colour;
};
constexpr std::array<ColourDefault, 14> kColourDefaults{{
    {"dwDefault", 0xFFFFFFFF},
    {"dwItemRank0", 0xFFFFFFFF},
    {"dwItemRank1", 0xFF75FFFF},
    {"dwItemRank2", 0xFFFFFF00},
    {"dwItemRank3", 0xFFEA32BA},
    {"dwItemRank4", 0xFFFF8E2B},
    {"dwItemRank5", 0xFFFF8E2B},
    {"dwReqWrong", 0xFFFF0000},
    {"dwAddAbility", 0xFF00FF00},
    {"dwRandomAbility", 0xFF76EEC6},
    {"dwElementalAbility", 0xFFFFFF00},
    {"dwTrade", 0xFF969696},
    {"dwLimitTime", 0xFFF79646},
    {"dwEquipCostum", 0xFFFFFFFF},
}};
constexpr std::array<std::string_view, 6> kRankKeys{"dwItemRank0", "dwItemRank1", "dwItemRank2",
                                                    "dwItemRank3", "dwItemRank4", "dwItemRank5"};

constexpr std::string_view kLabelControl = "ITEM_INFOR_TOOLTIP_ITEM_LABEL2_KN";
constexpr float kDefaultWidthLimit = 300.0f;
constexpr std::uint32_t kTooltipTextPoints = 9;
constexpr std::uint32_t kTooltipStyleWord = 0x2029;

// Class bits by class index, male bit first.
constexpr std::array<std::uint32_t, 8> kClassPairs{0x41, 0x82, 0x104, 0x208, 0x30, 0xC00, 0x3000, 0xC000};
constexpr std::uint32_t kMaleBits = 0x5713;
constexpr std::uint32_t kFemaleBits = 0xA8EC;
constexpr std::uint32_t kAllClasses = 0xFFFF;
constexpr std::uint32_t kBothSexClasses = 0xFFF;  // classes 0 to 5 of both sexes
constexpr std::size_t kCostumeClassLimit = 5;
constexpr std::uint32_t kAllSchools = 7;
constexpr std::size_t kAnySchoolText = 3;

std::int64_t clamp_stat(std::int64_t v) { return std::clamp<std::int64_t>(v, 0, 0xFFFF); }

}  // namespace

std::uint32_t tooltip_color(const game::GameState& state, std::string_view key) {
    if (state.logic)
        if (const auto c = state.logic->tooltip_colors.find(key)) return *c;
    for (const ColourDefault& d : kColourDefaults)
        if (d.key == key) return d.colour;
    return 0xFFFFFFFF;
}

std::uint32_t item_rank_color(const game::GameState& state, std::uint32_t rank) {
    return tooltip_color(state, kRankKeys[std::min<std::size_t>(rank, kRankKeys.size() - 1)]);
}

PurchasePrice shop_purchase_price(const game::GameState& state, const rules::ItemData& item) {
    float rate = 100.0f;
    const auto brightness = static_cast<std::int32_t>(state.status.brightness);
    if (brightness < 0 && state.logic && !state.logic->constants.player_kill_grades.empty()) {
        const auto& levels = state.logic->constants.player_kill_grades;
        const auto it = std::find_if(levels.begin(), levels.end(),
                                     [&](const rules::PlayerKillGrade& g) { return g.threshold <= brightness; });
        rate = (it != levels.end() ? *it : levels.back()).buy_rate;
    }
    rate += state.commission_rate;
    const std::int64_t scaled = itemtip_detail::saturate_i64(static_cast<double>(item.shop_price) * static_cast<double>(rate));
    std::int64_t price = scaled / 100;
    if (price < 1) price = 0;
    PurchasePrice out;
    out.price = static_cast<std::uint32_t>(std::min<std::int64_t>(price, 0xFFFFFFFF));
    out.affordable = state.inventory.money >= out.price;
    return out;
}

float tooltip_text_width(ui::FontCell& fonts, std::string_view text) {
    auto hold = fonts.hold();
    ui::FontSystem& fs = *hold;
    const std::size_t style = ui::get_text_style(fs, "GameText", kTooltipTextPoints, kTooltipStyleWord);
    const ui::SharedText translated = ui::translate_ui_text(fs, text);
    std::string_view t = translated ? std::string_view(*translated) : text;
    if (t.starts_with(ui::kUntranslatedMark)) t.remove_prefix(ui::kUntranslatedMark.size());
    std::int64_t width = 0;
    std::size_t pos = 0;
    while (pos < t.size()) {
        std::uint32_t c = data::next_code_point(t, pos);
        if (c == '\r' || c == '\n') continue;
        if (c == '\t') c = ' ';
        width += ui::glyph_advance(fs, style, c);
    }
    return static_cast<float>(width);
}

float tooltip_width_limit(const TooltipUi& ui) {
    if (ui.config)
        if (const ui::ControlCfg* c = ui::find_ui_control(*ui.config, kLabelControl)) return c->rect.width;
    return kDefaultWidthLimit;
}

TooltipSection wrap_tooltip_runs(ui::FontCell& fonts, const TooltipSection& section, float limit) {
    TooltipSection out;
    out.reserve(section.size());
    for (const TooltipLine& line : section) {
        TooltipLine current;
        float width = 0.0f;
        for (const TooltipRun& run : line) {
            const float w = tooltip_text_width(fonts, run.text);
            if (width + w > limit && !current.empty()) {
                out.push_back(std::move(current));
                current = {};
                width = 0.0f;
                if (data::trim_white_space(run.text) == "/") continue;
            }
            current.push_back(run);
            width += w;
        }
        out.push_back(std::move(current));
    }
    return out;
}

std::array<std::uint16_t, 6> effective_base_stats(const game::GameState& state) {
    std::array<std::int64_t, 6> stats{};
    for (std::size_t i = 0; i < stats.size(); ++i) stats[i] = state.status.attributes[i];
    const auto add = [&](std::size_t i, std::int64_t v) { stats[i] = clamp_stat(stats[i] + v); };
    for (const net::ItemRecord& worn : state.inventory.equip_slots) {
        if (worn.empty()) continue;
        const rules::ItemData* data = game::item_data_of(state, worn.item_id);
        if (!data) continue;
        if (data->is_equipment == 1) {
            for (const rules::ItemAddon& a : data->addons) {
                if (a.type >= 8 && a.type <= 13) {
                    add(a.type - 8, a.value);
                } else if (a.type == 17) {
                    add(0, a.value), add(4, a.value), add(3, a.value);
                } else if (a.type == 18) {
                    add(5, a.value), add(1, a.value);
                }
            }
        }
        constexpr std::array<std::pair<std::uint8_t, std::size_t>, 5> kOptionStats{
            {{22, 0}, {23, 1}, {24, 2}, {25, 3}, {26, 5}}};
        for (const auto& [type, stat] : kOptionStats) {
            const auto it = std::find_if(worn.options.begin(), worn.options.end(),
                                         [type](const net::ItemOption& o) { return o.kind == type; });
            if (it != worn.options.end()) add(stat, it->value);
        }
    }
    std::array<std::uint16_t, 6> out{};
    for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint16_t>(stats[i]);
    return out;
}

TooltipSection build_requirement_lines(const game::GameState& state, const TooltipUi& ui,
                                       const rules::ItemData& item, const net::ItemRecord& instance) {
    using itemtip_detail::word;
    const std::uint32_t D = tooltip_color(state, "dwDefault");
    const std::uint32_t W = tooltip_color(state, "dwReqWrong");
    const std::uint32_t viewer_bit = state.own_info ? state.own_info->class_bits : 0;
    TooltipSection lines(2);
    TooltipLine& who = lines[0];
    const auto slash = [&] { who.push_back({"/", D}); };

    // Schools.
    if (item.school_mask == 0 || (item.school_mask & kAllSchools) == kAllSchools) {
        who.push_back({word(ui, "ACADEMY_NAME", kAnySchoolText), D});
        slash();
    } else {
        const std::uint32_t school = std::min<std::uint32_t>(state.own_actor.school, 2);
        const std::uint32_t colour = (item.school_mask & (1u << school)) != 0 ? D : W;
        const std::vector<std::string>* names = state.logic ? &state.logic->constants.school_names : nullptr;
        for (std::size_t i = 0; i < 3; ++i) {
            if ((item.school_mask & (1u << i)) == 0) continue;
            std::string name = names && i < names->size() ? (*names)[i] : std::string();
            if (name.empty()) name = word(ui, "ACADEMY_NAME", i);
            who.push_back({std::move(name), colour});
            slash();
        }
    }

    // Classes and sex.
    const std::uint32_t mask = item.class_mask;
    if (mask != 0) {
        const rules::ItemData* costume = itemtip_detail::costume_of(state, instance);
        const std::uint32_t cmask = costume ? costume->class_mask : 0;
        const auto costume_has = [&](std::uint32_t bits) { return !costume || (cmask & bits) != 0; };
        const std::uint32_t fit = (mask & viewer_bit) != 0 && costume_has(viewer_bit) ? D : W;
        bool sex_part = true;
        if ((mask == kAllClasses || mask == kMaleBits || mask == kFemaleBits) && (!costume || cmask == mask)) {
            who.push_back({word(ui, "ITEM_ALL_CLASS", 0), D});
        } else {
            const std::size_t last = costume ? kCostumeClassLimit : kClassPairs.size() - 1;
            bool first = true;
            for (std::size_t c = 0; c <= last; ++c) {
                const std::uint32_t male = kClassPairs[c] & kMaleBits, female = kClassPairs[c] & kFemaleBits;
                const bool listed = ((mask & male) != 0 && costume_has(male)) ||
                                    ((mask & female) != 0 && costume_has(female));
                if (!listed) continue;
                if (!first) slash();
                first = false;
                who.push_back({word(ui, "ITEM_SHOP_SEARCH_CLASS", c), fit});
            }
            if (mask == kBothSexClasses) sex_part = costume && cmask != kBothSexClasses;
        }
        if (sex_part) {
            const bool male = (mask & kMaleBits) != 0 && costume_has(kMaleBits);
            const bool both = male && (mask & kFemaleBits) != 0 && costume_has(kFemaleBits);
            if (!both) {
                slash();
                const std::uint32_t viewer_sex = male ? kMaleBits : kFemaleBits;
                who.push_back({word(ui, "BASIC_SEX", male ? 0 : 1), (viewer_bit & viewer_sex) != 0 ? D : W});
            }
        }
    }

    // Level and stats.
    TooltipLine& needs = lines[1];
    if (item.req_level_min != 0 || item.req_level_max != 0) {
        std::string text = fmt::format("{} {}", word(ui, "ITEM_ADVANCED_INFO_CONDITION", 0), item.req_level_min);
        if (item.req_level_max != 0) text += fmt::format("~{}", item.req_level_max);
        const std::uint16_t level = state.player_state.level;
        const bool met = item.req_level_min <= level && (item.req_level_max == 0 || level <= item.req_level_max);
        needs.push_back({std::move(text), met ? D : W});
    }
    const std::array<std::uint16_t, 6> effective = effective_base_stats(state);
    for (std::size_t i = 0; i < item.req_stats.size(); ++i) {
        const std::uint16_t required = item.req_stats[i];
        if (required == 0) continue;
        if (!needs.empty()) needs.push_back({"/", D});
        needs.push_back({fmt::format("{} {}", word(ui, "ITEM_ADVANCED_INFO_CONDITION_STATS", i), required),
                         effective[i] < required ? W : D});
    }
    return lines;
}

std::optional<ItemTooltip> build_item_tooltip(game::GameState& state, const TooltipUi& ui,
                                              const net::ItemRecord& item, bool viewing_equipped) {
    const rules::ItemData* data = game::item_data_of(state, item.item_id);
    if (!data) return std::nullopt;
    ItemTooltip tip;
    const std::uint32_t grade = std::max(item.attack_grade, item.defense_grade);
    tip.title = grade > 0 ? fmt::format("+{} {}", grade, data->name) : data->name;
    tip.title_color = item_rank_color(state, data->rank);
    tip.item_id = item.item_id;
    tip.requirement_lines = build_requirement_lines(state, ui, *data, item);
    if (const ItemBasicLines* basic = state.services.find<ItemBasicLines>())
        tip.basic_lines = basic->build_item_basic_lines(state, *data, item, viewing_equipped, ui);
    AddonSection addons = build_addon_lines(state, ui, *data, item);
    tip.addon_lines = std::move(addons.lines);
    tip.element_row = addons.element_row;
    tip.random_option_lines = build_random_option_lines(state, ui, item);
    tip.abnormal_lines = build_abnormal_lines(state, ui, *data);
    tip.note_lines = build_note_lines(state, ui, *data, item);
    tip.reform_lines = build_reform_lines(state, ui, *data);
    BoxContents contents = build_box_contents(state, ui, *data);
    tip.box_contents = std::move(contents.entries);
    tip.contents_note = std::move(contents.note);
    const PurchasePrice price = shop_purchase_price(state, *data);
    tip.purchase_price = price.price;
    tip.purchase_affordable = price.affordable;
    if (!viewing_equipped) tip.comparison = build_equip_comparison(state, *data, item);
    if (ui.fonts) {
        const float limit = tooltip_width_limit(ui);
        for (TooltipSection* s : {&tip.basic_lines, &tip.addon_lines, &tip.random_option_lines, &tip.abnormal_lines,
                                  &tip.note_lines, &tip.reform_lines})
            *s = wrap_tooltip_runs(*ui.fonts, *s, limit);
    }
    return tip;
}

}  // namespace vanto::inven

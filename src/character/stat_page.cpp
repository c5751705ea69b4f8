// The stat page: eleven combat values with the change the pending points
// would bring, the line under them and the five resistances.
#include "character/window_parts.hpp"
#include "game/game_state.hpp"
#include "math/saturate.hpp"

namespace vanto::character {

namespace {

constexpr std::array<std::string_view, kStatTableRows> kRowLabels = {
    "Min Attack", "Max Attack", "Defense", "Melee", "Missile", "Energy", "Hit Rate", "Avoid Rate", "HP", "MP", "SP"};
constexpr std::uint32_t kRise = 0xFF00FF00u;
constexpr std::uint32_t kFall = 0xFFFF0000u;
constexpr std::size_t kCurrentHp = 0, kCurrentMp = 2, kCurrentSp = 4;

std::array<std::int64_t, kStatTableRows> row_values(const StatPageValues& v, const MaxPools& p) {
    return {v.min_attack, v.max_attack, v.defense, v.melee, v.missile, v.energy, v.hit_rate, v.avoid_rate,
            p.hp,         p.mp,         p.sp};
}

}  // namespace

StatComparison compare_stat_page(const game::GameState& state, const StatPoints& pending) {
    StatComparison out;
    out.values = compute_stat_page_values(state);
    out.pools = compute_max_pools(state);
    bool any = false;
    for (std::uint16_t p : pending) any = any || p != 0;
    if (!any) return out;
    const auto before = row_values(out.values, out.pools);
    const auto after = row_values(compute_stat_page_values(state, pending), compute_max_pools(state, pending));
    for (std::size_t i = 0; i < kStatTableRows; ++i) out.differences[i] = math::sub_sat(after[i], before[i]);
    return out;
}

ComparisonText comparison_text(std::int64_t d) {
    ComparisonText t;
    const Line line = d > 0 ? Line("▲ +{}", d) : d < 0 ? Line("▼ {}", d) : Line("-");
    const std::string_view v = line.view();
    t.size = std::min(v.size(), t.buffer.size());
    std::copy_n(v.data(), t.size, t.buffer.data());
    t.colour = d > 0 ? kRise : d < 0 ? kFall : kTextColour;
    return t;
}

void draw_stat_page(DrawCtx& c, ui::UiDrawList& list, const StatTableFrame& f, bool compact) {
    const StatComparison s = compare_stat_page(c.state, c.cw.pending);
    auto values = row_values(s.values, s.pools);
    const auto& points = c.state.player_state.points;
    values[8] = points[kCurrentHp];
    values[9] = points[kCurrentMp];
    values[10] = points[kCurrentSp];
    const float right = f.x0 + f.width;
    for (std::size_t i = 0; i < kStatTableRows; ++i) {
        const float y = f.y0 + static_cast<float>(i) * f.pitch;
        c.text(list, 9, f.x0 + 12, y, kStatTextColour, kRowLabels[i]);
        c.text(list, 9, right - (compact ? 96.0f : 120.0f), y, kStatTextColour, Line("{}", values[i]));
        const ComparisonText t = comparison_text(s.differences[i]);
        c.text(list, 9, right - 10.0f - c.measure(9, t.text()), y, t.colour, t.text());
    }
    const StatTableLine line = stat_table_line(f);
    ui::push_quad_command(list, ui::ltrb(line.x0, line.y0, line.x1, line.y1), line.colour);
    for (std::size_t j = 0; j < kResistances; ++j) {
        const ResistanceCell cell = resistance_cell(f, j, compact);
        c.text(list, 9, cell.label_x, cell.y, kStatTextColour, kResistanceLabels[j]);
        c.text(list, 9, cell.value_x, cell.y, kStatTextColour, Line("{}", s.values.resists[j]));
    }
}

}  // namespace vanto::character

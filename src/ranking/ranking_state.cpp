#include "ranking/ranking_state.hpp"

#include <bit>

#include "net/feedback_wire.hpp"
#include "net/session.hpp"

namespace vanto::ranking {

std::size_t ranking_class_index(std::uint32_t class_flags) {
    if (class_flags == 0) return 0;
    // Bit 15 stands for every class the table does not name.
    return static_cast<std::size_t>(std::countr_zero((class_flags | 0x8000u) & 0xFFFFu));
}

std::string_view ranking_school_name(std::uint16_t school) {
    switch (school) {
        case 0: return "Orvane";
        case 1: return "Velkar";
        case 2: return "Tesmir";
        default: return "?";
    }
}

namespace {

void ensure_categories(RankingState& s) {
    if (s.categories.size() != kRankingCategories) s.categories.assign(kRankingCategories, {});
}

void queue_request(RankingState& s) {
    s.rows_fresh = false;
    s.loading = true;
    s.loading_time = 0.0f;
    s.outbox.push_back(net::ranking_request());
}

}  // namespace

void close_ranking_window(RankingState& s) {
    s.open = false;
    s.pressed = RankingTarget::none;
    s.drag.phase = ui::ListDragPhase::idle;
}

void toggle_ranking_window(RankingState& s) {
    if (s.open) {
        close_ranking_window(s);
        return;
    }
    s.open = true;
    s.pressed = RankingTarget::none;
    s.tapped_row.reset();
    s.waiting = false;
    ensure_categories(s);
    queue_request(s);
}

void request_ranking(RankingState& s) {
    if (s.waiting || s.loading) return;
    queue_request(s);
}

void tick_ranking(RankingState& s, float dt, net::NetSession& session) {
    for (const net::Bytes& m : s.outbox) net::send_agent(session, m);
    s.outbox.clear();
    s.clock += dt;
    if (s.has_data) s.data_age += dt;
    if (s.waiting) {
        s.wait_elapsed += dt;
        if (s.wait_elapsed >= s.wait_time) s.waiting = false;
    }
    if (s.loading) {
        s.loading_time += dt;
        if (s.loading_time > kRankingTimeout) s.loading = false;
    }
}

void collect_ranking_rows(const std::vector<RankingCategory>& categories, std::uint64_t index,
                          std::vector<RankingEntry>& out) {
    out.clear();
    if (index >= categories.size()) return;
    const RankingCategory& c = categories[static_cast<std::size_t>(index)];
    for (std::size_t p = 0; p < c.size(); ++p)
        if (!std::holds_alternative<std::monostate>(c[p])) out.push_back({p, &c[p]});
}

std::vector<RankingEntry> collect_ranking_rows(const std::vector<RankingCategory>& categories,
                                               std::uint64_t index) {
    std::vector<RankingEntry> out;
    collect_ranking_rows(categories, index, out);
    return out;
}

}  // namespace vanto::ranking

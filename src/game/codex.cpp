#include "game/codex.hpp"

#include <algorithm>
#include <cstring>

#include "effect/play.hpp"
#include "game/dispatch.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "net/join_wire.hpp"
#include "net/progress_wire.hpp"

namespace vanto::game {

namespace codex_detail {

constexpr std::uint32_t kNoRequirement = 0xFFFFFFFFu;

// The completion event's record: the id and value it carries, the
// requirement values of the entry in progress, and each slot with a
// requirement marked complete.
void on_completed(GameState& state, net::CodexCompleted& e) {
    CodexFeature* feature = state.services.find<CodexFeature>();
    if (!feature) return;
    CodexBook& book = feature->book();
    CodexRecord r;
    if (auto it = book.in_progress.find(e.codex_id); it != book.in_progress.end()) r = it->second;
    r.codex_id = e.codex_id;
    r.completion_value = e.completion_value;
    for (std::size_t k = 0; k < kCodexSlots; ++k)
        r.flags[k] = r.requirements[k] != 0 && r.requirements[k] != kNoRequirement ? kCodexSlotComplete : 0;
    complete_codex_entry(state, book, r);
}

}  // namespace codex_detail

void complete_codex_entry(GameState& state, CodexBook& book, const CodexRecord& record) {
    if (auto node = book.in_progress.extract(record.codex_id); !node.empty()) {
        const CodexRecord& was = node.mapped();
        for (std::size_t k = 0; k < kCodexSlots; ++k)
            if (record.flags[k] == kCodexSlotComplete && was.flags[k] != kCodexSlotComplete)
                book.notices.push_back(CodexNotice{k, record.codex_id, 0.0f});
    }
    book.completed.insert_or_assign(record.codex_id, record);
    book.completion_values.insert_or_assign(record.codex_id, record.completion_value);
    book.result_marker = CodexBook::ResultMarker{1, record.codex_id, 0.0f};
    if (state.logic && !state.logic->constants.complete_activity_effect.empty())
        effect::spawn_effect(state.effects, state.logic->constants.complete_activity_effect,
                             skin::actor_world_matrix(state.own_actor), std::nullopt);
}

std::optional<CodexRecord> codex_record_of_feedback(net::ByteView m) {
    if (m.size() < kCodexFeedbackLength) return std::nullopt;
    // The message's bytes 8..15, then 20..87, are the record's 76 bytes.
    std::array<std::uint8_t, 76> b{};
    std::memcpy(b.data(), m.data() + 8, 8);
    std::memcpy(b.data() + 8, m.data() + 20, 68);
    CodexRecord r;
    r.codex_id = net::get_u32(b, 0);
    r.completion_value = net::get_u32(b, 4);
    r.value = net::get_u64(b, 8);
    for (std::size_t k = 0; k < 4; ++k) r.requirements[k] = net::get_u32(b, 16 + 4 * k);
    r.requirements[4] = net::get_u32(b, 32);
    for (std::size_t k = 0; k < kCodexSlots; ++k) r.flags[k] = net::get_u32(b, 36 + 4 * k);
    std::copy(b.begin() + 56, b.end(), r.rest.begin());
    return r;
}

void seed_codex_book(CodexBook& book, const net::JoinRecord& join) {
    const auto entry = [](std::uint32_t id) {
        CodexRecord r;
        r.codex_id = id;
        return r;
    };
    for (std::uint32_t id : join.codex_in_progress) book.in_progress.insert_or_assign(id, entry(id));
    for (std::uint32_t id : join.codex_completed) {
        book.completed.insert_or_assign(id, entry(id));
        book.completion_values.insert_or_assign(id, 0u);
    }
}

void age_codex_marks(CodexBook& book, float dt) {
    for (CodexNotice& n : book.notices) n.age += dt;
    std::erase_if(book.notices, [](const CodexNotice& n) { return n.age >= kCodexNoticeLife; });
    if (book.result_marker.shown == 1) {
        book.result_marker.age += dt;
        if (book.result_marker.age > kCodexMarkerLife) book.result_marker.shown = 0;
    }
}

void CodexFeature::attach(StageHost& host) {
    if (const net::JoinRecord* join = host.state().own_info.get()) seed_codex_book(book_, *join);
    host.events().rows.on<net::CodexCompleted>(codex_detail::on_completed);
    host.services().join<StepClock>(this, name());
    host.services().offer<CodexFeature>(this, name());
}

void CodexFeature::run_step_clock(GameState&, net::NetSession&, float dt) { age_codex_marks(book_, dt); }

}  // namespace vanto::game

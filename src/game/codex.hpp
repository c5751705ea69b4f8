#pragma once
// The codex as a feature of the game stage. Entries completing: the entry
// moves from the in-progress book to the completed one, every requirement
// slot that completed with it gets a notice, the codex result marker shows
// it, and the completion effect plays on the own character. The book is the
// feature's own, seeded from the join record when the stage attaches it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/stage_feature.hpp"
#include "game/reply_records.hpp"
#include "game/step.hpp"
#include "net/wire.hpp"

namespace vanto::net {
struct JoinRecord;
}

namespace vanto::game {

struct GameState;

// The codex window's times: a notice lives this long, the result marker
// until its age passes the second.
inline constexpr float kCodexNoticeLife = 1.6f;
inline constexpr float kCodexMarkerLife = 3.5f;

// Completes the entry in `book`; the effect plays in the state's effects.
void complete_codex_entry(GameState& state, CodexBook& book, const CodexRecord& record);

// The record of a feedback message (5966) of at least kCodexFeedbackLength
// bytes: its bytes 8..15, then 20..87; none for a shorter message.
inline constexpr std::size_t kCodexFeedbackLength = 88;
std::optional<CodexRecord> codex_record_of_feedback(net::ByteView message);

// The book at entry: the join record's entries, by id.
void seed_codex_book(CodexBook& book, const net::JoinRecord& join);

// The frame's step: notices age and go at kCodexNoticeLife, the marker
// clears past kCodexMarkerLife.
void age_codex_marks(CodexBook& book, float dt);

class CodexFeature final : public StageFeature, public StepClock {
public:
    std::string_view name() const override { return "codex"; }
    // Seeds the book from the state's join record, registers the completion's
    // row, joins the step's clocks (the marks' ageing) and offers itself.
    void attach(StageHost& host) override;

    void run_step_clock(GameState& state, net::NetSession& session, float dt) override;

    CodexBook& book() { return book_; }
    const CodexBook& book() const { return book_; }

private:
    CodexBook book_;
};

}  // namespace vanto::game

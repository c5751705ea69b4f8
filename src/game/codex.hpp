#pragma once
// Codex entries completing: the entry moves from the in-progress book to the
// completed one, every requirement slot that completed with it gets a
// notice, the codex result marker shows it, and the completion effect plays
// on the own character.
#include <cstddef>
#include <cstdint>
#include <optional>

#include "game/reply_records.hpp"
#include "net/wire.hpp"

namespace vanto::net {
struct JoinRecord;
}

namespace vanto::game {

struct GameState;
class GameEvents;

// The codex window's times: a notice lives this long, the result marker
// until its age passes the second.
inline constexpr float kCodexNoticeLife = 1.6f;
inline constexpr float kCodexMarkerLife = 3.5f;

void complete_codex_entry(GameState& state, const CodexRecord& record);

// The record of a feedback message (5966) of at least kCodexFeedbackLength
// bytes: its bytes 8..15, then 20..87; none for a shorter message.
inline constexpr std::size_t kCodexFeedbackLength = 88;
std::optional<CodexRecord> codex_record_of_feedback(net::ByteView message);

// The book at entry: the join record's entries, by id.
void seed_codex_book(CodexBook& book, const net::JoinRecord& join);

// The frame's step: notices age and go at kCodexNoticeLife, the marker
// clears past kCodexMarkerLife.
void age_codex_marks(CodexBook& book, float dt);

void register_codex_events(GameEvents& events);

}  // namespace vanto::game

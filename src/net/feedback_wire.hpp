#pragma once
// The feedback messages the game stage reads raw: the codex's registration
// request and the server's three codex answers (progress, completion,
// result), and the ranking request with its four answers (a wait order, one
// player row, a page of the richest players, a page of clubs). Zavidid's
// Box's five replies (net/pandora_wire) reach it the same way.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "net/pandora_wire.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace feedback_msg {
inline constexpr std::uint32_t kCodexProgress = 5965;  // code 3073
inline constexpr std::uint32_t kCodexCompleted = 5966;  // code 3074
// Code 3076 both ways: the client's registration request, and the server's
// completion line (the codex name in 33 bytes at 8, the message text from 41).
inline constexpr std::uint32_t kCodexRegister = 5968;
inline constexpr std::uint32_t kCodexCompletionLine = 5968;
inline constexpr std::uint32_t kCodexResult = 5969;  // code 3077
inline constexpr std::size_t kCodexProgressMin = 88;
inline constexpr std::size_t kCodexCompletedMin = 88;
inline constexpr std::size_t kCodexResultMin = 12;
inline constexpr std::size_t kCodexRegisterSize = 20;
inline constexpr std::size_t kCodexCompletionLineMin = 41;
inline constexpr std::size_t kCodexNameWidth = 33;
inline constexpr std::size_t kCodexLineTextAt = 41;
// The ranking: the request (code 3065, agent connection, no body) and the
// server's answers with their least sizes.
inline constexpr std::uint32_t kRankingRequest = 5957;
inline constexpr std::size_t kRankingRequestSize = 8;
inline constexpr std::uint32_t kRankingWait = 5958;  // code 3066
inline constexpr std::size_t kRankingWaitMin = 16;
inline constexpr std::uint32_t kRankingRow = 5960;  // code 3068
inline constexpr std::size_t kRankingRowMin = 116;
inline constexpr std::uint32_t kRankingRichPage = 5962;  // code 3070
inline constexpr std::uint32_t kRankingClubPage = 5963;  // code 3071
inline constexpr std::size_t kRankingPageMin = 14;
}  // namespace feedback_msg

// The received types and their least sizes.
struct FeedbackType {
    std::uint32_t type;
    std::size_t least_size;
};
inline constexpr std::array<FeedbackType, 13> kFeedbackTypes{{
    {feedback_msg::kRankingWait, feedback_msg::kRankingWaitMin},
    {feedback_msg::kRankingRow, feedback_msg::kRankingRowMin},
    {feedback_msg::kRankingRichPage, feedback_msg::kRankingPageMin},
    {feedback_msg::kRankingClubPage, feedback_msg::kRankingPageMin},
    {feedback_msg::kCodexProgress, feedback_msg::kCodexProgressMin},
    {feedback_msg::kCodexCompletionLine, feedback_msg::kCodexCompletionLineMin},
    {feedback_msg::kCodexCompleted, feedback_msg::kCodexCompletedMin},
    {feedback_msg::kCodexResult, feedback_msg::kCodexResultMin},
    {pandora_msg::kSettings, pandora_msg::kSettingsMin},
    {pandora_msg::kOpenResult, pandora_msg::kCodeReplyMin},
    {pandora_msg::kResults, pandora_msg::kResultsPackedMin},
    {pandora_msg::kItemResult, pandora_msg::kCodeReplyMin},
    {pandora_msg::kClearResult, pandora_msg::kCodeReplyMin},
}};

// Registers one bag item into a codex entry's requirement slot: u32 item id
// @8, u32 codex id @12, u16 grade @16, u16 count @18 (20 bytes).
NetMessage codex_register_request(std::uint32_t item_id, std::uint32_t codex_id, std::uint16_t grade,
                                  std::uint16_t count);

// The ranking request: the header alone (8 bytes, type 5957).
NetMessage ranking_request();

// The completion line's codex name and text, control characters kept.
struct CodexCompletionLine {
    std::string name;
    std::string text;
};
CodexCompletionLine read_codex_completion_line(ByteView m);

// Each answer is queued whole as a RawGameMessage.
void register_feedback_family(MessageRegistry& registry);

}  // namespace vanto::net

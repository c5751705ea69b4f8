// The server's small reply families over the program's feature list: each
// code one owner's raw row, the codes no one claims without a row, and the
// codex's completion line in the chat.
#include <gtest/gtest.h>

#include "game/dispatch.hpp"
#include "reply_stage.hpp"
#include "support/status_messages.hpp"

namespace vanto::game {
namespace feedback_rows_test {

using reply_stage::ReplyStage;
namespace sm = test::status;

// 462 (3354) is no feedback code: the party invitation is the requests'
// row, with the trade's and the duel's.
TEST_F(ReplyStage, NeverClaimedFeedbackCodesHaveNoRow) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NE(st->events, nullptr);
    for (std::uint32_t code : {3075u, 3079u, 3082u, 3084u, 3085u, 3067u, 3069u, 463u, 464u, 466u, 468u, 477u})
        EXPECT_EQ(st->events->raw_row(code), nullptr) << code;
    for (std::uint32_t code : {1076u, 1077u, 1715u, 3073u, 3074u, 3076u, 3077u})
        EXPECT_NE(st->events->raw_row(code), nullptr) << code;
}

// 5968: the chat's template names the codex first and then the server's
// text, control characters kept; a message short of 41 bytes adds nothing.
TEST_F(ReplyStage, ACompletedCodexIsAChatLineOfItsTemplate) {
    ASSERT_NO_FATAL_FAILURE(enter());
    texts.entries["KYN_CODEX_COMPLETE"] = {"Codex [%s] complete: %s"};
    const std::size_t before = st->chat.lines.size();
    deliver({sm::codex_completion_line("Fire Codex", "Well done", 40)});
    EXPECT_EQ(st->chat.lines.size(), before);
    deliver({sm::codex_completion_line("Fire Codex", "Well done")});
    ASSERT_EQ(st->chat.lines.size(), before + 1);
    EXPECT_EQ(st->chat.lines.back().text, "[System] Codex [Fire Codex] complete: Well done");
    deliver({sm::codex_completion_line("Ice\tCodex", "Tab\there")});
    ASSERT_EQ(st->chat.lines.size(), before + 2);
    EXPECT_NE(st->chat.lines.back().text.find("Ice\tCodex"), std::string::npos) << st->chat.lines.back().text;
}

}  // namespace feedback_rows_test
}  // namespace vanto::game

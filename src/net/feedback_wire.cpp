#include "net/feedback_wire.hpp"

#include "net/session.hpp"
#include "net/world_wire.hpp"

namespace vanto::net {

namespace feedback_wire_detail {
void raw_feedback(NetSession& s, ByteView m) {
    queue_event(s, RawGameMessage{message_type(m) - kGameMsgBase, Bytes(m.begin(), m.end())});
}
}  // namespace feedback_wire_detail

NetMessage codex_register_request(std::uint32_t item_id, std::uint32_t codex_id, std::uint16_t grade,
                                  std::uint16_t count) {
    using namespace feedback_msg;
    return MessageBuilder(kCodexRegister, kCodexRegisterSize)
        .u32(8, item_id)
        .u32(12, codex_id)
        .u16(16, grade)
        .u16(18, count)
        .take();
}

NetMessage ranking_request() {
    return MessageBuilder(feedback_msg::kRankingRequest, feedback_msg::kRankingRequestSize).take();
}

CodexCompletionLine read_codex_completion_line(ByteView m) {
    using namespace feedback_msg;
    const std::size_t rest = m.size() > kCodexLineTextAt ? m.size() - kCodexLineTextAt : 0;
    return {read_wire_text_kept(m, 8, kCodexNameWidth), read_wire_text_kept(m, kCodexLineTextAt, rest)};
}

void register_feedback_family(MessageRegistry& r) {
    for (const FeedbackType& t : kFeedbackTypes) r.add(t.type, t.least_size, feedback_wire_detail::raw_feedback);
}

}  // namespace vanto::net

#include "net/product_wire.hpp"

#include <cmath>

#include "net/session.hpp"

namespace vanto::net {

namespace product_wire_detail {

void decode_answer(NetSession& s, ByteView m) {
    if (auto e = decode_product_answer(m)) queue_event(s, std::move(*e));
}
void decode_outcome(NetSession& s, ByteView m) {
    if (auto e = decode_product_process_answer(m)) queue_event(s, std::move(*e));
}

}  // namespace product_wire_detail

std::optional<ProductAnswer> decode_product_answer(ByteView m) {
    using namespace product_msg;
    if (m.size() < kAnswerLeast || message_type(m) != kAnswer) return std::nullopt;
    ProductAnswer a;
    a.code = get_u32(m, 8);
    // Fields past the message's end keep their defaults: get_u32 would read 0
    // for the recipe, which is a real id.
    if (m.size() >= 16) a.running = get_u32(m, 12) != 0;
    if (m.size() >= 20) a.recipe = get_u32(m, 16);
    // A time that is not a number would keep the task from ever ending.
    const auto seconds = [&](std::size_t at) {
        const float v = m.size() >= at + 4 ? get_f32(m, at) : 0.0f;
        return std::isfinite(v) ? v : 0.0f;
    };
    a.duration = seconds(20);
    a.elapsed = seconds(24);
    return a;
}

std::optional<ProductProcessAnswer> decode_product_process_answer(ByteView m) {
    using namespace product_msg;
    if (m.size() < kOutcomeLeast || message_type(m) != kOutcome) return std::nullopt;
    return ProductProcessAnswer{get_u32(m, 8)};
}

void send_product_request(NetSession& session, std::uint32_t recipe_id, std::uint32_t amount) {
    using namespace product_msg;
    MessageBuilder m(kRequest, kRequestSize);
    m.u32(8, recipe_id).u32(12, amount);
    send_field(session, m.view());
}

void send_product_cancel(NetSession& session) {
    const MessageBuilder m(product_msg::kCancel, product_msg::kCancelSize);
    send_field(session, m.view());
}

void register_product_family(MessageRegistry& registry) {
    using namespace product_msg;
    using namespace product_wire_detail;
    registry.add(kAnswer, kAnswerLeast, decode_answer);
    registry.add(kOutcome, kOutcomeLeast, decode_outcome);
}

}  // namespace vanto::net

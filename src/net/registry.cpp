#include "net/registry.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "platform/panic.hpp"

namespace vanto::net {

void MessageRegistry::add(std::uint32_t type, std::size_t least_size, MessageDecoder decode) {
    if (!decode) panic(fmt::format("message type {} registered without a decoder", type));
    if (least_size < kHeaderSize || least_size > kMaxMessageSize)
        panic(fmt::format("message type {} registered with a least size of {} bytes", type, least_size));
    auto at = std::ranges::lower_bound(types_, type, {}, &RegisteredType::type);
    if (at != types_.end() && at->type == type) panic(fmt::format("message type {} registered twice", type));
    types_.insert(at, RegisteredType{type, least_size, decode});
}

const RegisteredType* MessageRegistry::find(std::uint32_t type) const {
    auto at = std::ranges::lower_bound(types_, type, {}, &RegisteredType::type);
    return at != types_.end() && at->type == type ? &*at : nullptr;
}

DecodeOutcome MessageRegistry::decode(NetSession& session, ByteView message) const {
    const RegisteredType* t = find(message_type(message));
    if (!t) return {DecodeOutcome::Kind::unknown_type, 0};
    if (message.size() < t->least_size) return {DecodeOutcome::Kind::too_short, t->least_size};
    t->decode(session, message);
    return {DecodeOutcome::Kind::decoded, t->least_size};
}

}  // namespace vanto::net

#include "net/registry.hpp"

#include <algorithm>

#include <fmt/core.h>

#include "platform/panic.hpp"

namespace vanto::net {

void MessageRegistry::add(std::uint32_t type, std::size_t least_size, MessageDecoder decode, MessageRoute route) {
    if (!decode) panic(fmt::format("message type {} registered without a decoder", type));
    if (least_size < kHeaderSize || least_size > kMaxMessageSize)
        panic(fmt::format("message type {} registered with a least size of {} bytes", type, least_size));
    auto at = std::ranges::lower_bound(types_, type, {}, &RegisteredType::type);
    if (at != types_.end() && at->type == type) panic(fmt::format("message type {} registered twice", type));
    if (route == MessageRoute::handshake &&
        std::ranges::any_of(types_, [](const RegisteredType& t) { return t.route == MessageRoute::handshake; }))
        panic(fmt::format("message type {} registered as a second handshake answer", type));
    if (types_.size() >= kMaxRegisteredTypes) panic(fmt::format("more than {} message types registered", kMaxRegisteredTypes));
    const auto from = static_cast<std::size_t>(at - types_.begin());
    types_.insert(at, RegisteredType{type, least_size, decode, route});
    // Only the new type and those after it moved. Every session registers the
    // protocol's types one at a time: rebuilding the whole index for each
    // filled it anew once a type.
    for (std::size_t i = from; i < types_.size(); ++i) {
        const std::uint32_t t = types_[i].type;
        if (t >= kIndexedTypes) break;
        if (index_.size() <= t) index_.resize(t + 1, 0);
        index_[t] = static_cast<std::uint16_t>(i + 1);
    }
}

const RegisteredType* MessageRegistry::find(std::uint32_t type) const {
    if (type < kIndexedTypes) return type < index_.size() && index_[type] ? &types_[index_[type] - 1] : nullptr;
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

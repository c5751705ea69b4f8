#pragma once
// MessageRegistry: the decoder of each received message type, with the least
// size that decoder reads. The session frames and unpacks; the registry checks
// the size once and hands the message to its family's decoder, which queues
// that family's records on the session. A family registers its types from its
// own net/<family>_wire file; register_message_families names every family once.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

// Reads one message of its type, known to be at least the registered size,
// and queues what it holds (or nothing) on the session.
using MessageDecoder = void (*)(NetSession& session, ByteView message);

// Which connection a type may arrive on. The session's own answers come only
// from the login or game server (the agent connection); the handshake answer
// is the one message the agent connection takes before its handshake is done,
// and is dropped once it is.
enum class MessageRoute : std::uint8_t { any, agent, handshake };

struct RegisteredType {
    std::uint32_t type = 0;
    std::size_t least_size = 0;
    MessageDecoder decode = nullptr;
    MessageRoute route = MessageRoute::any;
};

struct DecodeOutcome {
    enum class Kind { decoded, unknown_type, too_short };
    Kind kind = Kind::unknown_type;
    std::size_t least_size = 0;  // the size a too-short message fell below
};

class MessageRegistry {
public:
    // A type registered twice, a least size below the header or above the
    // largest message, or no decoder is a programming error: it panics.
    // A second handshake type is one too.
    void add(std::uint32_t type, std::size_t least_size, MessageDecoder decode,
             MessageRoute route = MessageRoute::any);
    const RegisteredType* find(std::uint32_t type) const;
    std::size_t size() const { return types_.size(); }

    // Checks the message against its type's least size, then runs the decoder.
    DecodeOutcome decode(NetSession& session, ByteView message) const;

    // Types below this are found by index rather than by search; the
    // protocol's types all are.
    static constexpr std::uint32_t kIndexedTypes = 8192;
    // What the index can address.
    static constexpr std::size_t kMaxRegisteredTypes = 0xFFFF;

private:
    std::vector<RegisteredType> types_;  // sorted by type
    std::vector<std::uint16_t> index_;   // by type: position in types_ + 1, 0 for none
};

// Registers every message family of the client: one line per family.
void register_message_families(MessageRegistry& registry);

}  // namespace vanto::net

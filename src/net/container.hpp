#pragma once
// The compressed container and combined messages: one framed message that
// carries whole messages inside it. Layouts are ours (docs/protocol.md
// "Containers"): a combined message's body is a run of whole messages; a
// compressed container holds u32 unpacked length at 8, then a raw deflate
// stream that unpacks to such a run. Containers may nest, below 16 deep.
#include <cstddef>

#include "net/wire.hpp"
#include "platform/error.hpp"

namespace vanto::net {

inline constexpr int kMaxContainerNesting = 16;          // refused at this depth
inline constexpr std::size_t kMaxContainerPayload = 16384;  // unpacked bytes of one container

class MessageSink {
public:
    virtual ~MessageSink() = default;
    virtual void on_message(ByteView message) = 0;
};

bool is_container(ByteView message);

// Hands every plain message inside `message` (or `message` itself when it is
// not a container) to `sink`, in order. Inner messages obey the 8..2048 size
// limit and must fill their container exactly. `depth` is the number of
// containers already around `message`. On error nothing more is handed on;
// messages before the error have been.
Result<void> unpack_messages(ByteView message, MessageSink& sink, int depth = 0);

}  // namespace vanto::net

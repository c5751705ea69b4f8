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

inline constexpr int kMaxContainerNesting = 16;             // refused at this depth
inline constexpr std::size_t kMaxContainerPayload = 16384;  // unpacked bytes of one container
// What one received frame may unpack to across all its nesting. Nested
// compressed containers multiply: 16 KiB at each of 15 levels is far more than
// any honest frame carries (a full 2048-byte frame of honest containers stays
// well below both), so these bound the work one small frame can cause.
inline constexpr std::size_t kMaxUnpackedBytesPerFrame = 256u * 1024;
inline constexpr std::size_t kMaxMessagesPerFrame = 16384;

class MessageSink {
public:
    virtual ~MessageSink() = default;
    // False stops the unpacking at once: nothing more of the frame is read
    // (its connection went away and with it the bytes being read).
    virtual bool on_message(ByteView message) = 0;
};

// What the rest of one received frame may still unpack to.
struct UnpackBudget {
    std::size_t bytes = kMaxUnpackedBytesPerFrame;
    std::size_t messages = kMaxMessagesPerFrame;
};

bool is_container(ByteView message);

// Hands every plain message inside `message` (or `message` itself when it is
// not a container) to `sink`, in order. Inner messages obey the 8..2048 size
// limit and must fill their container exactly; the frame as a whole stays
// within the per-frame budget. On error nothing more is handed on; messages
// before the error have been. A sink that asks to stop ends it with success.
Result<void> unpack_messages(ByteView message, MessageSink& sink);
// The same for a message `depth` containers deep, drawing on `budget`.
Result<void> unpack_messages(ByteView message, MessageSink& sink, UnpackBudget& budget, int depth);

}  // namespace vanto::net

#include "net/container.hpp"

#include <zlib.h>

#include <fmt/core.h>

#include "net/protocol.hpp"

namespace vanto::net {

namespace container_detail {

// Stopping is not an error: the sink asked for it.
struct Stopped {};

// Result<bool>: true to go on, false when the sink stopped.
Result<bool> unpack_run(ByteView run, MessageSink& sink, UnpackBudget& budget, int depth);

Result<bool> unpack_one(ByteView message, MessageSink& sink, UnpackBudget& budget, int depth);

Result<Bytes> inflate_raw(ByteView packed, std::size_t expected) {
    Bytes out(expected);
    z_stream z{};
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return fail("container: inflate unavailable");
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = static_cast<uInt>(packed.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    int rc = inflate(&z, Z_FINISH);
    std::size_t produced = out.size() - z.avail_out;
    bool trailing = z.avail_in != 0;
    inflateEnd(&z);
    if (rc != Z_STREAM_END) {
        if (rc == Z_BUF_ERROR && produced == expected)
            return fail(fmt::format("container: unpacks to more than its stated {} bytes", expected));
        return fail(fmt::format("container: broken deflate stream ({})", rc));
    }
    if (produced != expected)
        return fail(fmt::format("container: unpacks to {} bytes, stated {}", produced, expected));
    if (trailing) return fail("container: bytes after the deflate stream");
    return out;
}

Result<bool> unpack_run(ByteView run, MessageSink& sink, UnpackBudget& budget, int depth) {
    std::size_t pos = 0;
    while (pos < run.size()) {
        ByteView rest = run.subspan(pos);
        if (rest.size() < kHeaderSize)
            return fail(fmt::format("container: {} stray bytes at its end", rest.size()));
        std::uint32_t size = get_u32(rest, 0);
        if (size < kMinMessageSize || size > kMaxMessageSize)
            return fail(fmt::format("container: inner message size {} outside {}..{}", size, kMinMessageSize,
                                    kMaxMessageSize));
        if (size > rest.size())
            return fail(fmt::format("container: inner message of {} bytes overruns it by {}", size,
                                    size - rest.size()));
        if (budget.messages == 0)
            return fail(fmt::format("container: frame unpacks to more than {} messages", kMaxMessagesPerFrame));
        --budget.messages;
        auto r = unpack_one(rest.first(size), sink, budget, depth);
        if (!r || !*r) return r;
        pos += size;
    }
    return true;
}

Result<bool> unpack_one(ByteView message, MessageSink& sink, UnpackBudget& budget, int depth) {
    if (!is_container(message)) return sink.on_message(message);
    int level = depth + 1;
    if (level >= kMaxContainerNesting)
        return fail(fmt::format("container: nested {} deep (limit {})", level, kMaxContainerNesting - 1));
    if (message_type(message) == msg::kCombined) return unpack_run(message.subspan(kHeaderSize), sink, budget, level);
    if (message.size() < kHeaderSize + 4) return fail("container: too short for its unpacked length");
    std::uint32_t expected = get_u32(message, kHeaderSize);
    if (expected > kMaxContainerPayload)
        return fail(fmt::format("container: unpacked length {} over {}", expected, kMaxContainerPayload));
    // Checked before inflating, so a frame past its budget costs no more work.
    if (expected > budget.bytes)
        return fail(fmt::format("container: frame unpacks to more than {} bytes", kMaxUnpackedBytesPerFrame));
    budget.bytes -= expected;
    auto run = inflate_raw(message.subspan(kHeaderSize + 4), expected);
    if (!run) return fail(run.error());
    return unpack_run(*run, sink, budget, level);
}

}  // namespace container_detail

bool is_container(ByteView message) {
    std::uint32_t type = message_type(message);
    return type == msg::kCompressed || type == msg::kCombined;
}

Result<void> unpack_messages(ByteView message, MessageSink& sink, UnpackBudget& budget, int depth) {
    auto r = container_detail::unpack_one(message, sink, budget, depth);
    if (!r) return fail(r.error());
    return {};
}

Result<void> unpack_messages(ByteView message, MessageSink& sink) {
    UnpackBudget budget;
    return unpack_messages(message, sink, budget, 0);
}

}  // namespace vanto::net

// Feeds arbitrary bytes to the join-list reader and the packed item record
// reader. The input is a run of parts, each a u16 length and that many bytes:
// the part's body after the message header (list kind, count, entries).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "net/item_record.hpp"
#include "net/join_wire.hpp"
#include "net/protocol.hpp"
#include "net/wire.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto::net;
    JoinRecord join;
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::size_t n = std::min<std::size_t>(data[at] | (data[at + 1] << 8), size - at - 2);
        at += 2;
        const std::size_t body = std::min(n, kMaxMessageSize - kHeaderSize);
        std::vector<std::uint8_t> m(kHeaderSize + body);
        const auto total = static_cast<std::uint32_t>(m.size());
        for (int i = 0; i < 4; ++i) {
            m[i] = static_cast<std::uint8_t>(total >> (8 * i));
            m[4 + i] = static_cast<std::uint8_t>(msg::kJoinList >> (8 * i));
        }
        std::copy_n(data + at, body, m.begin() + kHeaderSize);
        (void)apply_join_list(join, m);
        const ByteView part(data + at, n);
        (void)read_item_record(part, kSlotRecordSize);
        (void)read_item_record(part, kBagRecordSize);
        at += n;
    }
    return 0;
}

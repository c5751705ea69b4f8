#include "net/game_wire.hpp"

#include "net/protocol.hpp"
#include "net/session.hpp"

namespace vanto::net {

namespace game_wire_detail {

// Built in the queue: a list of records is large, and moving it would copy it.
void named_record_list(NetSession& s, ByteView m) {
    NamedRecords* out = emplace_event<NamedRecords>(s, msg::kNamedRecordList);
    if (!out) return;
    const std::uint32_t count = get_u32(m, 8);
    for (std::uint32_t i = 0; i < count && i < kMaxNamedRecords; ++i) {
        auto r = read_named_record(m, 12 + static_cast<std::size_t>(i) * 48);
        if (!r) break;
        out->records.push_back(*r);
    }
}

void named_record_one(NetSession& s, ByteView m) {
    NamedRecords* out = emplace_event<NamedRecords>(s, msg::kNamedRecordOne);
    if (out) out->records.push_back(*read_named_record(m, 8));
}

}  // namespace game_wire_detail

void register_named_record_family(MessageRegistry& r) {
    r.add(msg::kNamedRecordList, kNamedRecordListMin, game_wire_detail::named_record_list);
    r.add(msg::kNamedRecordOne, kNamedRecordOneMin, game_wire_detail::named_record_one);
}

}  // namespace vanto::net

#pragma once
// The named-record family of the game server (types 1908 and 1910): lists of
// 45-byte named records, kept for the game stage.
#include <cstddef>
#include <cstdint>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

// A 1908 list holds as many records as one message can: 45 bytes every 48
// from offset 12.
inline constexpr std::size_t kMaxNamedRecords = (kMaxMessageSize - 12 - kNamedRecordSize) / 48 + 1;
inline constexpr std::size_t kNamedRecordListMin = 12;  // through the count
inline constexpr std::size_t kNamedRecordOneMin = kHeaderSize + kNamedRecordSize;

struct NamedRecords {
    static constexpr EventScope kScope = EventScope::game;
    // Constructors of our own: value-initialising an aggregate would zero all
    // the record slots first, for every message.
    NamedRecords() {}
    explicit NamedRecords(std::uint32_t message_type) : type(message_type) {}
    std::uint32_t type = 0;  // 1908 or 1910
    FixedList<NamedRecord, kMaxNamedRecords> records;
};

void register_named_record_family(MessageRegistry& registry);

}  // namespace vanto::net

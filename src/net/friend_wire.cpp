#include "net/friend_wire.hpp"

#include <utility>

#include "net/wire.hpp"

namespace vanto::net {

void send_friend_name_message(NetSession& session, std::string_view name) {
    MessageBuilder b(kFriendAddType, kFriendAddSize);
    b.text(kHeaderSize, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_friend_answer(NetSession& session, bool accepted, std::string_view name) {
    MessageBuilder b(kFriendAnswerType, kFriendAnswerSize);
    b.u8(kHeaderSize, accepted ? 1 : 0);
    b.text(kHeaderSize + 1, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_party_answer(NetSession& session, std::uint32_t answer, std::uint32_t party_value, std::uint32_t inviter_id,
                       const std::array<std::uint8_t, kPartyCarriedBytes>& carried) {
    MessageBuilder b(kPartyAnswerType, kPartyAnswerSize);
    b.u32(kHeaderSize, answer).u32(kHeaderSize + 4, party_value).u32(kHeaderSize + 8, inviter_id);
    b.bytes(kHeaderSize + 12, ByteView(carried));
    send_routed(session, b.view());
}

// The file's own helpers and the message numbers they read: in a unity batch
// the names of an unnamed namespace, and what it uses, reach the sources after it.
namespace friend_wire_detail {

using namespace friend_msg;
using namespace friend_event;

// U+202A..U+202E (embeddings, overrides) and U+2066..U+2069 (isolates), as
// their three UTF-8 bytes: a name must not turn the text after it around.
bool bidi_control_at(const std::string& s, std::size_t i) {
    if (i + 2 >= s.size() || static_cast<unsigned char>(s[i]) != 0xE2) return false;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    const auto b2 = static_cast<unsigned char>(s[i + 2]);
    return (b1 == 0x80 && b2 >= 0xAA && b2 <= 0xAE) || (b1 == 0x81 && b2 >= 0xA6 && b2 <= 0xA9);
}

FriendInfo info_at(ByteView m, std::size_t relation, std::size_t channel, std::size_t level, std::size_t online) {
    return FriendInfo{get_u32(m, relation), get_u32(m, channel), get_u16(m, level),
                      static_cast<std::uint8_t>(get_u8(m, online) != 0 ? 1 : 0)};
}

// A coded result followed by a name (2946, 2948, 2952).
template <class R>
std::optional<FriendEvent> coded(ByteView m) {
    std::string name = read_friend_name(m, 12, kFriendNameField);
    if (name.empty()) return std::nullopt;
    return FriendEvent{R{get_u32(m, 8), std::move(name)}};
}

void friend_reply(NetSession& s, ByteView m) {
    if (auto e = decode_friend_reply(m)) queue_event(s, std::move(*e));
}

std::size_t least_of(std::uint32_t type) {
    switch (type) {
        case kRequest: return kRequestLeast;
        case kAddResult: return kAddResultLeast;
        case kRemoveResult: return kRemoveResultLeast;
        case kEntry: return kEntryLeast;
        case kStatus: return kStatusLeast;
        case kBlockResult: return kBlockResultLeast;
        case kMoveResult: return kMoveResultLeast;
        case kRenamed: return kRenamedLeast;
        default: return 0;
    }
}

}  // namespace friend_wire_detail

std::string read_friend_name(ByteView m, std::size_t offset, std::size_t width) {
    using namespace friend_wire_detail;
    std::string name = read_wire_text(m, offset, width);
    std::string out;
    out.reserve(name.size());
    for (std::size_t i = 0; i < name.size();) {
        if (bidi_control_at(name, i)) {
            i += 3;
            continue;
        }
        out += name[i++];
    }
    return out;
}

std::optional<FriendEvent> decode_friend_reply(ByteView m) {
    using namespace friend_wire_detail;
    if (m.size() < kHeaderSize) return std::nullopt;
    const std::uint32_t type = message_type(m);
    const std::size_t least = least_of(type);
    if (least == 0 || m.size() < least) return std::nullopt;
    switch (type) {
        case kEntry: {
            std::string name = read_friend_name(m, 16, kFriendNameField);
            if (name.empty()) return std::nullopt;
            return FriendEvent{FriendEntry{std::move(name), info_at(m, 12, 68, 64, 66)}};
        }
        case kStatus: {
            std::string name = read_friend_name(m, 8, kFriendNameField);
            if (name.empty()) return std::nullopt;
            return FriendEvent{FriendStatus{std::move(name), info_at(m, 42, 47, 51, 46)}};
        }
        case kAddResult: return coded<AddResult>(m);
        case kRemoveResult: return coded<RemoveResult>(m);
        case kBlockResult: return coded<BlockResult>(m);
        case kRequest: {
            std::string name = read_friend_name(m, 8, kFriendNameField);
            if (name.empty()) return std::nullopt;
            return FriendEvent{FriendRequest{std::move(name)}};
        }
        case kMoveResult: return FriendEvent{MoveResult{get_u32(m, 8)}};
        case kRenamed: {
            std::string old_name = read_friend_name(m, 12, kShortNameField);
            std::string new_name = read_friend_name(m, 45, kShortNameField);
            if (old_name.empty() || new_name.empty()) return std::nullopt;
            return FriendEvent{FriendRenamed{std::move(old_name), std::move(new_name)}};
        }
        default: return std::nullopt;
    }
}

void send_friend_remove(NetSession& session, std::string_view name) {
    using namespace friend_wire_detail;
    MessageBuilder b(kRemove, kRemoveSize);
    b.text(kHeaderSize, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_friend_block(NetSession& session, std::string_view name, bool block) {
    using namespace friend_wire_detail;
    MessageBuilder b(kBlock, kBlockSize);
    b.u8(kHeaderSize, block ? 1 : 0);
    b.text(kHeaderSize + 1, name, kFriendNameField - 1);
    send_agent(session, b.view());
}

void send_friend_move(NetSession& session, std::string_view name, std::uint16_t cell_x, std::uint16_t cell_y) {
    using namespace friend_wire_detail;
    MessageBuilder b(kMove, kMoveSize);
    b.text(kHeaderSize, name, kShortNameField - 1);
    b.u16(41, cell_x);
    b.u16(43, cell_y);
    send_agent(session, b.view());
}

void register_friend_family(MessageRegistry& r) {
    using namespace friend_wire_detail;
    for (const std::uint32_t type :
         {kRequest, kAddResult, kRemoveResult, kEntry, kStatus, kBlockResult, kMoveResult, kRenamed})
        r.add(type, least_of(type), friend_reply);
}

}  // namespace vanto::net

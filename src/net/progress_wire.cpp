#include "net/progress_wire.hpp"

#include <algorithm>
#include <optional>

#include "net/session.hpp"
#include "platform/utf8.hpp"

namespace vanto::net {

namespace progress_wire_detail {

// A text field up to its first zero byte, as UTF-8 with each malformed byte
// replaced by U+FFFD.
std::string lossy_text(ByteView m, std::size_t offset, std::size_t width) {
    const ByteView field = m.subspan(offset, width);
    const std::size_t end = static_cast<std::size_t>(std::ranges::find(field, 0) - field.begin());
    std::string out;
    std::size_t i = 0;
    while (i < end) {
        const std::uint8_t c = field[i];
        std::size_t extra = 0;
        std::uint32_t cp = 0;
        if (c < 0x80) {
            out += static_cast<char>(c);
            ++i;
            continue;
        }
        if ((c & 0xE0) == 0xC0) extra = 1, cp = c & 0x1F;
        else if ((c & 0xF0) == 0xE0) extra = 2, cp = c & 0x0F;
        else if ((c & 0xF8) == 0xF0) extra = 3, cp = c & 0x07;
        bool ok = extra > 0 && end - i > extra;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            if ((field[i + k] & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (field[i + k] & 0x3F);
        }
        if (ok && ((extra == 1 && cp < 0x80) || (extra == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
                   (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF))))
            ok = false;
        if (!ok) {
            platform::append_utf8(out, 0xFFFD);
            ++i;
            continue;
        }
        platform::append_utf8(out, cp);
        i += extra + 1;
    }
    return out;
}

void battle_pass(NetSession& s, ByteView m) {
    if (auto record = read_battle_pass_record(m)) queue_event(s, std::move(*record));
}

void codex_completed(NetSession& s, ByteView m) { queue_event(s, CodexCompleted{get_u32(m, 8), get_u32(m, 12)}); }

}  // namespace progress_wire_detail

std::optional<BattlePassRecord> read_battle_pass_record(ByteView m) {
    using namespace progress_wire_detail;
    if (m.size() != progress_msg::kBattlePassSize || message_size_field(m) != progress_msg::kBattlePassSize)
        return std::nullopt;
    BattlePassRecord r;
    r.request_id = get_u32(m, 8);
    r.result = get_u32(m, 12);
    r.server_time = static_cast<std::int64_t>(get_u64(m, 16));
    r.start_time = static_cast<std::int64_t>(get_u64(m, 24));
    r.end_time = static_cast<std::int64_t>(get_u64(m, 32));
    r.claimed_mask = get_u32(m, 40) & kBattlePassDayMask;
    r.unlocked_days = std::min(get_u32(m, 44), kMaxBattlePassDays);
    r.key_item_id = get_u32(m, 48);
    r.state_value = get_u64(m, 52);
    r.pass_id = lossy_text(m, 60, kBattlePassIdField);
    r.title = lossy_text(m, 92, kBattlePassTitleField);
    r.active = get_u8(m, 156) != 0;
    r.enabled = get_u8(m, 157) != 0;
    r.show = get_u8(m, 158) == 1;
    for (std::size_t d = 0; d < kBattlePassDays; ++d)
        r.rewards[d] = BattlePassReward{get_u32(m, 160 + 8 * d), get_u32(m, 164 + 8 * d)};
    return r;
}

void register_progress_family(MessageRegistry& r) {
    using namespace progress_wire_detail;
    r.add(progress_msg::kBattlePass, progress_msg::kBattlePassSize, battle_pass);
    r.add(progress_msg::kCodexCompleted, progress_msg::kCodexCompletedMin, codex_completed);
}

}  // namespace vanto::net

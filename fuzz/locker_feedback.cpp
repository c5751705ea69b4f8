// Drives the locker's feedback: the input is a run of whole messages (each
// with its own size field), each read by the locker family's decoder and,
// when it gives an event, applied to one locker record in a game state built
// from a small join record without a map. After every step each tab holds at
// most one entry per cell, only cells 0..5 x 0..3 and at most 24 entries, and
// a pending request is answered only by a message of its own kind.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <set>
#include <span>
#include <utility>

#include "commerce/locker.hpp"
#include "fuzz_stage.hpp"
#include "fuzz_support.hpp"
#include "game/game_state.hpp"
#include "game/stage_build.hpp"
#include "land/loaded_map.hpp"
#include "net/locker_wire.hpp"
#include "net/session.hpp"
#include "platform/clock.hpp"

namespace vanto::fuzz_locker_feedback {

namespace {

using vanto::commerce::LockerPendingKind;
using vanto::net::LockerEventKind;

// The kind of message that may answer a pending kind.
LockerEventKind answer_of(LockerPendingKind k) {
    switch (k) {
        case LockerPendingKind::remote_open: return LockerEventKind::remote_open_result;
        case LockerPendingKind::gold: return LockerEventKind::gold;
        case LockerPendingKind::split: return LockerEventKind::stack_count;
        case LockerPendingKind::lock_key: return LockerEventKind::lock_key_result;
        default: return LockerEventKind::expansion_result;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    static platform::Clock clock;
    clock.set(platform::SteadyClock::time_point(std::chrono::hours(1)));
    auto state = fuzz::fuzz_game_stage(keys, clock);
    commerce::LockerState locker;
    game::LockerMove hold;
    commerce::Locker l{*state, locker, hold};
    std::span<const std::uint8_t> rest(bytes, size);
    std::uint32_t step = 0;
    while (rest.size() >= net::kHeaderSize) {
        const std::uint32_t length = net::get_u32(rest, 0);
        if (length < net::kHeaderSize || length > rest.size() || length > net::kMaxMessageSize) break;
        const auto event = net::decode_locker_message(rest.first(length));
        rest = rest.subspan(length);
        // Every few steps a request of another kind is pending, and the
        // locker is open or closed in turn.
        ++step;
        commerce::arm_locker_pending(l, static_cast<LockerPendingKind>(step % 5));
        commerce::set_locker_opener(l, static_cast<std::uint16_t>(step % 3 == 0 ? commerce::kLockerClosed : step % 3));
        locker.card_open_pending = static_cast<std::uint8_t>(step & 1);
        if (!event) continue;
        const LockerPendingKind pending = locker.pending.kind;
        commerce::handle_locker_feedback(l, *event);
        if (!locker.pending.waiting() && event->kind != answer_of(pending)) std::abort();
        for (const auto& tab : locker.tabs) {
            if (tab.size() > commerce::kLockerCells) std::abort();
            std::set<std::pair<std::uint16_t, std::uint16_t>> cells;
            for (const net::ItemRecord& r : tab) {
                if (r.cell_x >= commerce::kLockerColumns || r.cell_y >= commerce::kLockerRows) std::abort();
                if (!cells.insert({r.cell_x, r.cell_y}).second) std::abort();
            }
        }
    }
    return 0;
}

}  // namespace vanto::fuzz_locker_feedback

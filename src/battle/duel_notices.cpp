#include "battle/duel_notices.hpp"

#include <string>

#include <fmt/format.h>

#include "audio/named_sound.hpp"
#include "game/game_state.hpp"
#include "game/sinks.hpp"
#include "net/wire.hpp"

namespace vanto::battle {

namespace duel_notices_detail {

constexpr std::string_view kFightPicture = "CONFT_NUMBER_COUNT0";
// The result code is the u32 after the header.
constexpr std::size_t kResultCodeAt = 8;
constexpr std::size_t kResultLeast = 12;

void restart_sound(std::string_view key) {
    auto out = audio::sound_output();
    out->stop_sound_by_id(audio::hash_name(key));
    audio::play_named_sound(audio::named_sound_table(), *out, key);
}

}  // namespace duel_notices_detail

DuelResultCue duel_result_cue(std::uint32_t code) {
    switch (code) {
        case 1: return {"Victory over {}", "CONFT_WIN", false};
        case 2: return {"Defeated by {}", "CONFT_LOSE", true};
        case 3: return {"Duel time expired", "CONFT_DRAW", false};
        case 4: return {"Duel ended: map changed", "CONFT_DRAW", false};
        case 5: return {"Victory: opponent left the duel area", "CONFT_DRAW", false};
        case 6: return {"Defeat: you left the duel area", "CONFT_DRAW", true};
        case 7: return {"Duel ended: party changed", "CONFT_DRAW", false};
        case 10: return {"Duel ended without a winner", "", false};
        default: return {"Duel cancelled", "", false};
    }
}

// The duel row has set the flag, restarted the sound and pushed the notice;
// the picture only stays longer than a count's.
void DuelNoticeService::show_duel_start(game::GameState& state, net::ByteView) {
    using namespace duel_notices_detail;
    if (!state.tick.duel) return;
    if (game::DuelCountdown* c = state.services.find<game::DuelCountdown>())
        c->count_sound = game::DuelCountSound{std::string(kFightPicture), 0.0f, kFightPictureLife};
}

// The row ends the duel's record and markers right after (clear_duel_effects).
void DuelNoticeService::show_duel_result(game::GameState& state, net::ByteView message) {
    using namespace duel_notices_detail;
    if (!state.tick.duel || message.size() < kResultLeast) return;
    const DuelResultCue cue = duel_result_cue(net::get_u32(message, kResultCodeAt));
    std::string notice = cue.notice.find("{}") != std::string_view::npos
                             ? fmt::format(fmt::runtime(cue.notice), state.tick.duel->opponent_name)
                             : std::string(cue.notice);
    state.duel_opponent = 0;
    state.tick.trade.session.duel_box.reset();
    // No result motion is named anywhere: the pending one goes and none is played.
    state.own_actor.clip_request = {};
    game::DuelCountdown* countdown = state.services.find<game::DuelCountdown>();
    if (countdown) countdown->count_sound.reset();
    if (!cue.picture.empty()) {
        restart_sound(cue.picture);
        if (countdown) countdown->count_sound = game::DuelCountSound{std::string(cue.picture), 0.0f, kResultPictureLife};
    }
    game::push_notice_owned(state.player_state.notices, std::nullopt, std::move(notice), cue.alert);
}

}  // namespace vanto::battle

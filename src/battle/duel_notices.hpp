#pragma once
// The duel's fight start and result as the player sees them: the result's
// notice, the picture the duel banner row draws (named by an interface key)
// and its sound. The fight start's notice, sound and flag are the duel row's
// own; here the start only gives its picture the longer life.
#include <cstdint>
#include <optional>
#include <string_view>

#include "game/duel.hpp"

namespace vanto::battle {

// How long the fight start's picture and a result picture stay.
inline constexpr float kFightPictureLife = 0.75f;
inline constexpr float kResultPictureLife = 1.35f;

// One row of the result table: the notice (with "{}" for the opponent's
// name), the picture key (empty: none) and whether the notice is an alert.
struct DuelResultCue {
    std::string_view notice;
    std::string_view picture;
    bool alert = false;
};
DuelResultCue duel_result_cue(std::uint32_t code);

class DuelNoticeService final : public game::DuelNotices {
public:
    void show_duel_start(game::GameState& state, net::ByteView message) override;
    void show_duel_result(game::GameState& state, net::ByteView message) override;
};

}  // namespace vanto::battle

#pragma once
// What the game stage's reply handlers leave for the in-game frame: result
// texts queued as a key, a built-in fallback and arguments (shown as HUD
// notices by the frame, once per frame, in queue order), the time of the
// last card request, and the frame's modal box kind. The game state holds
// one of these and lends it to the frame; the frame resolves and drains it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/game_text.hpp"
#include "platform/clock.hpp"

namespace vanto::hud {

// Which table a pending text's key names.
inline constexpr std::uint8_t kGameTextSource = 0;  // the key's word list
inline constexpr std::uint8_t kMultiLineSource = 1;  // the key's multi-line text

struct PendingText {
    std::vector<std::string> arguments;
    std::string key;
    std::string fallback;
    bool multi_line = false;
    bool alert = false;
};
using PendingTextList = std::vector<PendingText>;

// The frame's modal box kinds.
inline constexpr std::uint8_t kNoModalBox = 0;
// The school change is done: the message dialog that ends in the character list.
inline constexpr std::uint8_t kSchoolChangedBox = 4;

struct FrameFeedback {
    PendingTextList pending_texts;
    // When the last rename, pet rename or school change request went out.
    std::optional<platform::SteadyClock::time_point> card_request_since;
    std::uint8_t modal_box = kNoModalBox;
};

// Queues feedback for the frame's notices.
void push_pending_text(PendingTextList& list, std::string_view key, std::string_view fallback,
                       std::vector<std::string> arguments = {}, bool multi_line = false, bool alert = false);

// The notice text of an entry: the key's multi-line text (CR LF as one
// blank) or its word list joined by blanks, trimmed; the fallback when that
// is empty or begins with "?"; then the arguments filled in by the game's
// template filler (a filled-in argument is never read as a template again,
// and a directive without an argument gives nothing).
std::string resolve_pending_text(const data::GameTextTable& texts, const PendingText& entry);

}  // namespace vanto::hud

#pragma once
// Typed lines and macros become chat here: channel prefixes, whispers and the
// slash commands, with their checks, the requests they send and the echo of
// the own line. The GM tools may take a line first; the friends window is
// opened through the opener its owner offers.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
}

namespace vanto::chat {

// The GM command parser, offered on the stage's services by the GM tools.
// Its answer kGmNotTaken means the line is not a GM command (or the player
// is no GM); anything else means it took the line.
inline constexpr int kGmNotTaken = 2;
class GmCommands {
public:
    virtual ~GmCommands() = default;
    virtual int run_gm_command(game::GameState& state, net::NetSession& session, std::string_view line) = 0;
};

// The friends window's owner opens it (first tab, list at the top).
class FriendsWindowOpener {
public:
    virtual ~FriendsWindowOpener() = default;
    virtual void open_friends_window(game::GameState& state) = 0;
};

inline constexpr std::uint32_t kResetCost = 1000000;
inline constexpr std::size_t kWhisperNameMax = 33;
inline constexpr std::size_t kMessageMax = 99;

inline constexpr std::string_view kHelpLine1 = "@Name whisper   # Party   % Club   ! Alliance   ^ Region   $ Megaphone";
inline constexpr std::string_view kHelpLine2 = "/w Name message   /r reply   /pow /dex /int /vit /stm   /resetstats";
inline constexpr std::string_view kResetLapsedText = "The reset didn't go through.";

// A typed line that carries a secret (the GM item summon's password, "/item
// ..."): the chat keeps no copy of it once it was run.
bool carries_secret(std::string_view line);

// The first word (up to the first white space) and the trimmed rest.
std::pair<std::string_view, std::string_view> split_first_word(std::string_view text);


// A typed line or a macro: true when it was used (sent, echoed, or a command
// carried out), false when it was refused with an alert line or did nothing.
// `edit` is the shared edit box (none: no typing to end).
bool run_chat_command(game::GameState& state, net::NetSession& session, ui::EditState* edit, std::string_view line);

// Ends typing (the typed text stays as the unsent text), closes the chat
// window and puts its view at the newest line.
void close_chat_window(game::GameState& state, ui::EditState* edit);
// Closes the chat and the other windows and opens the friends window alone.
void open_friends_window(game::GameState& state, ui::EditState* edit);

}  // namespace vanto::chat

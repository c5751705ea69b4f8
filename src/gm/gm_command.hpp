#pragma once
// The GM slash commands of the chat line and the "&" notice: a line is
// matched against the command table (word, argument rule, handler), its
// requests are built from the catalogue and sent on the agent or the field
// connection, and its local answers go to the chat log's system channel.
// The account level only chooses what is offered here; the server decides
// what each request may do.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "gm/gm.hpp"
#include "gm/gm_request.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct EditState;
}

namespace vanto::gm {

// The answers of run_gm_command: the line was a GM command (even when it
// sent nothing), or it was not and the chat takes it.
inline constexpr int kGmHandled = 1;
inline constexpr int kGmNotCommand = 2;

// The GM lines' colour in the chat log's system channel.
inline constexpr std::uint32_t kGmLocalLineColour = 0xFFB6E0C8u;

// One effect of a command, dispatched in the order collected.
struct GmAction {
    enum class Kind : std::uint8_t { agent, field, line } kind = Kind::line;
    GmBytes bytes;     // agent and field requests
    std::string text;  // local lines
};

// What a command line works on.
struct GmCommandContext {
    game::GameState& state;
    net::NetSession& session;
    GmWindowState& window;
    std::uint32_t user_level = 0;
    // The shared edit box the chat line types into ("/gm" ends the typing); none: nothing to end.
    ui::EditState* chat_entry = nullptr;
};

// The account level the join answer gave (0 before the join or without it).
std::uint32_t account_user_level(const game::GameState& state);

// Runs one typed line: kGmHandled or kGmNotCommand.
int run_gm_command(const GmCommandContext& c, std::string_view line);

// The command words of the table, in its order (the fuzz seeds and the
// tool window's lists read them).
std::vector<std::string_view> gm_command_words();

}  // namespace vanto::gm

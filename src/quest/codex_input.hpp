#pragma once
// The codex window's controller: opening and closing, the frame's pointer,
// wheel and Escape turned into window actions, the registration request after
// "Yes", and the server's three answers (the registration result, a slot's
// progress and an entry's completion).
#include <cstdint>

#include "net/wire.hpp"
#include "quest/codex_window.hpp"
#include "ui/frame_input.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::quest {

// The notices of the registration results, by result 1..6; any other is the last.
inline constexpr std::array<std::string_view, 7> kCodexResultKeys{
    "EMREQ_REGISTER_CODEX_FB_OK",       "EMREQ_REGISTER_CODEX_FB_NOITEM", "EMREQ_REGISTER_CODEX_FB_NOBOX",
    "EMREQ_REGISTER_CODEX_FB_EMPTY",    "EMREQ_REGISTER_CODEX_FB_NOTINVEN", "EMREQ_REGISTER_CODEX_FB_DONE",
    "EMREQ_REGISTER_CODEX_FB_FAIL"};

// Opening starts at the top with every kind and nothing selected; both close the type list and drop a pending
// registration.
void open_codex_window(CodexWindowState& w);
void close_codex_window(CodexWindowState& w);

// Where the window's notices go: a key's text from the in-game table.
struct CodexNotices {
    game::GameState& state;
    const data::GameTextTable* sentences = nullptr;
    void push(std::string_view key, bool alert) const;
};

// One frame's input while the window is open; true when the codex took the
// pointer. A registration the player confirms goes out through `send`.
bool handle_codex_input(CodexWindowState& w, const CodexView& v, const CodexNotices& notices, net::NetSession& session,
                        const ui::FrameInput& in, std::uint32_t sw, std::uint32_t sh);

// The server's answers (whole messages): 5969 the result, 5965 a slot's
// progress, 5966 an entry completed.
void apply_codex_result(const CodexNotices& notices, net::ByteView message);
void apply_codex_progress(game::CodexBook& book, net::ByteView message);
void apply_codex_completed(game::GameState& state, game::CodexBook& book, net::ByteView message);

}  // namespace vanto::quest

// Runs typed lines through the chat's command parser, and a macro file
// through the macro reader and the macro hot key, against a session whose two
// connections are local socket pairs: everything the parser sends is read
// back from the other ends and must be a message of its stated size, with a
// text of at most 99 bytes and a name of at most 33.
//
// Input: byte 0 sets the scene (bit 0 offline, bit 1 in a whisper channel
// with a target, bit 2 rich with a megaphone in the bag, bit 3 in peace mode,
// bit 4 a reply target, bit 5 an attached link); the rest up to the first NUL
// is the macro file, and every line after it is typed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "chat/chat.hpp"
#include "chat/chat_command.hpp"
#include "chat/chat_macro.hpp"
#include "fuzz_stage.hpp"
#include "fuzz_support.hpp"
#include "socket_drain.hpp"
#include "game/game_state.hpp"
#include "game/stage_build.hpp"
#include "land/loaded_map.hpp"
#include "net/chat_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/clock.hpp"
#include "platform/socket.hpp"
#include "settings/chat_data.hpp"

namespace chat_command_fuzz {

using namespace vanto;

std::size_t text_length(std::span<const std::uint8_t> m, std::size_t at, std::size_t width) {
    std::size_t n = 0;
    while (n < width && at + n < m.size() && m[at + n] != 0) ++n;
    return n;
}

// Every message in the bytes is whole and of its type's size; texts and names
// keep their limits.
void check(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        if (bytes.size() < net::kHeaderSize) std::abort();
        const std::uint32_t size = net::get_u32(bytes, 0);
        const std::uint32_t type = net::get_u32(bytes, 4);
        if (size < net::kHeaderSize || size > bytes.size()) std::abort();
        const auto m = bytes.first(size);
        switch (type) {
            case net::chat_msg::kChatRequest:
                if (size != net::chat_msg::kChatRequestSize) std::abort();
                if (text_length(m, net::chat_msg::kNameAt, net::chat_msg::kNameField) > 33) std::abort();
                if (text_length(m, net::chat_msg::kTextAt, 101) > 99) std::abort();
                break;
            case net::chat_msg::kMegaphoneRequest:
                if (size != net::chat_msg::kMegaphoneRequestSize) std::abort();
                if (text_length(m, net::chat_msg::kMegaphoneTextAt, 101) > 99) std::abort();
                break;
            case net::chat_msg::kRegionalFee: if (size != net::chat_msg::kRegionalFeeSize) std::abort(); break;
            case net::chat_msg::kAttributeReset: if (size != net::chat_msg::kAttributeResetSize) std::abort(); break;
            case net::chat_msg::kGesture: if (size != net::chat_msg::kGestureSize) std::abort(); break;
            case 3279: if (size != 16) std::abort(); break;
            case 2943: if (size != 42) std::abort(); break;
            default: std::abort();  // the parser sends nothing else
        }
        bytes = bytes.subspan(size);
    }
}

}  // namespace chat_command_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    using chat_command_fuzz::check;
    using fuzz::drain;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    if (size < 1) return 0;
    const std::uint8_t scene = data[0];
    const std::string_view input(reinterpret_cast<const char*>(data + 1), size - 1);
    static const platform::Clock clock;

    auto paired = fuzz::paired_session();
    if (!paired) return 0;
    net::NetSession& session = paired->session;

    auto state = fuzz::fuzz_game_stage(keys, clock);
    chat::ChatFeature chat;
    state->services.offer(&chat, chat.name());
    state->offline = (scene & 1) != 0;
    state->stat_points = 100;
    state->settings.emoticons = {{"wave", 1}, {"help", 2}};
    if (scene & 2) {
        state->chat.channel = game::kWhisperChannel;
        state->chat.whisper_target = std::string(40, 'w');
    }
    if (scene & 4) state->inventory.money = 2'000'000;
    if (scene & 8) state->own_actor.map_flag = 1;
    if (scene & 16) state->chat.reply_target = std::string(36, 'r');
    const std::size_t cut = input.find('\0');
    const std::string_view macro_file = input.substr(0, cut);
    std::string_view lines = cut == std::string_view::npos ? std::string_view{} : input.substr(cut + 1);

    state->settings.chat_macros.live = settings::read_chat_macros_text(macro_file);
    for (const std::string& m : state->settings.chat_macros.live)
        if (settings::sanitize_macro_line(m) != m) std::abort();
    for (std::size_t row = 0; row < chat::kMacroRows; ++row) {
        if (scene & 32) state->chat.attached_link = net::ChatLink{.text = std::string(120, 'L'), .item = {}};
        chat::send_chat_macro(*state, session, nullptr, row);
    }
    while (!lines.empty()) {
        const std::size_t nl = lines.find('\n');
        if (scene & 32) state->chat.attached_link = net::ChatLink{.text = std::string(120, 'L'), .item = {}};
        chat::run_chat_command(*state, session, nullptr, lines.substr(0, nl));
        if (nl == std::string_view::npos) break;
        lines.remove_prefix(nl + 1);
        check(drain(paired->agent_end));
        drain(paired->field_end);
    }
    // The agent connection carries the chat lines and the friend request as
    // they are built; the field connection's framing is the session's own.
    check(drain(paired->agent_end));
    drain(paired->field_end);
    if (state->chat.lines.size() > game::kChatLogLines) std::abort();
    return 0;
}

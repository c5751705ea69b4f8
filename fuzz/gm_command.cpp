// Runs typed lines through the chat's command parser with the GM tools
// attached (their commands and the "&" notice), against a session whose two
// connections are local socket pairs: every request read back from the other
// ends must be a GM request of its catalogue type and size (or the notice's
// chat message) and every text field must end in a zero byte.
//
// Input: byte 0 is the account level; byte 1 sets the scene (bit 0 offline,
// bit 1 an attached item link, bit 2 on the trade map); every line after them
// is typed. The state holds two gates, two players, the item 25/3, the crow
// 1/0 and the map 3/0.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>
#include <vector>

#include "chat/chat.hpp"
#include "chat/chat_command.hpp"
#include "fuzz_stage.hpp"
#include "fuzz_support.hpp"
#include "socket_drain.hpp"
#include "game/game_state.hpp"
#include "gm/gm_feature.hpp"
#include "gm/gm_request.hpp"
#include "land/loaded_map.hpp"
#include "net/chat_wire.hpp"
#include "net/session.hpp"
#include "net/wire.hpp"
#include "platform/clock.hpp"
#include "platform/socket.hpp"
#include "rules/logic.hpp"

namespace gm_command_fuzz {

using namespace vanto;

const gm::GmRecord* record_of(std::uint32_t type) {
    for (const gm::GmRecord& r : gm::kGmCatalogue)
        if (r.type() == type) return &r;
    return nullptr;
}

// Every message is whole, of its record's size, with its text fields ended.
// `token`: the connection appends the filler token, counted in the size.
void check(std::span<const std::uint8_t> bytes, bool token) {
    const std::uint32_t extra = token ? 4 : 0;
    while (!bytes.empty()) {
        if (bytes.size() < net::kHeaderSize) std::abort();
        const std::uint32_t size = net::get_u32(bytes, 0);
        const std::uint32_t type = net::get_u32(bytes, 4);
        if (size < net::kHeaderSize + extra || size > bytes.size()) std::abort();
        const auto m = bytes.first(size);
        // The chat's own commands (a line the GM tools did not take) send
        // their requests too: the friend request and the attribute points.
        if (type == net::chat_msg::kChatRequest) {
            if (size != net::chat_msg::kChatRequestSize + extra) std::abort();
        } else if (type == 2943 || type == 3279 || type == net::chat_msg::kGesture ||
                   type == net::chat_msg::kAttributeReset || type == net::chat_msg::kRegionalFee ||
                   type == net::chat_msg::kMegaphoneRequest) {
        } else {
            const gm::GmRecord* r = record_of(type);
            if (!r || r->size + extra != size) std::abort();
            std::size_t at = net::kHeaderSize;
            for (std::size_t f = 0; f < r->field_count; ++f) {
                at += gm::gm_field_width(r->fields[f]);
                if (gm::gm_text_field(r->fields[f]) && m[at - 1] != 0) std::abort();
            }
        }
        bytes = bytes.subspan(size);
    }
}

}  // namespace gm_command_fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    using gm_command_fuzz::check;
    using fuzz::drain;
    const data::DataKeys& keys = fuzz::quiet_with_sample_keys();
    if (size < 2) return 0;
    const std::uint8_t level = data[0];
    const std::uint8_t scene = data[1];
    std::string_view lines(reinterpret_cast<const char*>(data + 2), size - 2);
    static const platform::Clock clock;

    auto paired = fuzz::paired_session();
    if (!paired) return 0;
    net::NetSession& session = paired->session;

    auto logic = std::make_shared<rules::GameLogicData>();
    rules::ItemData potion;
    potion.id = 0x00030019;
    potion.name = "Red Potion";
    logic->items.insert(potion.id, potion);
    auto state = fuzz::fuzz_game_stage(keys, clock, logic);
    state->own_info->user_level = level;
    state->offline = (scene & 1) != 0;
    if (scene & 4) state->map_id = 22;
    land::LandGate in, out;
    in.word1 = 0;
    in.word2 = 1;
    out.word1 = 3;
    out.word2 = 2;
    out.word3 = 3;
    state->map.level_gates = {in, out};
    state->player_map[501].label = "Wanderer";
    state->player_map[502].label = std::string(40, 'S');
    rules::CrowData wolf;
    state->crow_table.insert(1, wolf);
    land::MapEntry town;
    town.id = land::MapId{3};
    town.map_name = "Town";
    state->map_list[town.id] = town;

    chat::ChatFeature chat;
    gm::GmFeature tools;
    state->services.offer(&chat, chat.name());
    state->services.offer<chat::GmCommands>(&tools, tools.name());
    state->services.offer<game::AccountLevel>(&tools, tools.name());
    state->services.offer<gm::GmTools>(&tools, tools.name());

    while (!lines.empty()) {
        const std::size_t nl = lines.find('\n');
        if (scene & 2) state->chat.attached_link = net::ChatLink{.text = std::string(120, 'L'), .item = {}};
        chat::run_chat_command(*state, session, nullptr, lines.substr(0, nl));
        check(drain(paired->agent_end), false);
        check(drain(paired->field_end), true);
        if (nl == std::string_view::npos) break;
        lines.remove_prefix(nl + 1);
    }
    if (state->chat.lines.size() > game::kChatLogLines) std::abort();
    return 0;
}

// Drives the game stage's quest events: the input is a run of whole game
// messages (each with its own size field), decoded by the quest family as the
// session's registry would hand them over, and applied in order to one quest
// book. Any message may be refused; none may overrun, and the book stays whole.
#include <cstdint>
#include <span>
#include <string>

#include "fuzz_support.hpp"
#include "game/quest_book.hpp"
#include "net/quest_wire.hpp"

namespace vanto::fuzz_game_events {

namespace {

struct NullOutlet final : vanto::game::QuestEventOutlet {
    void push_notice_pair(std::string_view, std::string_view, std::string_view, bool) override {}
    std::string item_name_of(std::uint32_t) override { return {}; }
    void rebuild_npc_quest_options() override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    (void)fuzz::quiet_with_sample_keys();
    game::QuestBook book;
    // One defined quest with a step, so the step and objective paths run.
    rules::QuestDefinition wolves;
    wolves.title = "Wolves";
    wolves.steps.resize(2);
    book.definitions.definitions.emplace(7, wolves);
    NullOutlet outlet;
    std::span<const std::uint8_t> rest(bytes, size);
    while (rest.size() >= net::kHeaderSize) {
        const std::uint32_t length = net::get_u32(rest, 0);
        if (length < net::kHeaderSize || length > rest.size() || length > net::kMaxMessageSize) break;
        const auto message = rest.first(length);
        rest = rest.subspan(length);
        const auto least = net::quest_message_least_size(net::message_type(message));
        if (!least || message.size() < *least) continue;
        if (auto event = net::decode_quest_message(message)) game::handle_quest_event(book, *event, outlet);
    }
    // The tracker only ever names a quest in progress.
    if (book.tracked && !book.in_progress.contains(*book.tracked)) std::abort();
    return 0;
}

}  // namespace vanto::fuzz_game_events

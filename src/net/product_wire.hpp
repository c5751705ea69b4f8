#pragma once
// The crafting family of the field server: the answer to a crafting request
// or cancel (4567) and the outcome of a finished task (4568), and the two
// requests (4566 start, 4793 cancel). Layouts: docs/protocol.md "Crafting".
#include <cstddef>
#include <cstdint>
#include <optional>

#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

struct NetSession;

namespace product_msg {
inline constexpr std::uint32_t kRequest = 4566;
inline constexpr std::uint32_t kAnswer = 4567;
inline constexpr std::uint32_t kOutcome = 4568;
inline constexpr std::uint32_t kCancel = 4793;
inline constexpr std::size_t kRequestSize = 16;
inline constexpr std::size_t kCancelSize = 8;
// The answer's running flag, recipe and times are read only when the message
// reaches them; its code is required.
inline constexpr std::size_t kAnswerLeast = 12;
inline constexpr std::size_t kOutcomeLeast = 12;
// The recipe of an answer too short to name one.
inline constexpr std::uint32_t kNoRecipe = 0xFFFFFFFFu;
}  // namespace product_msg

// 4567: whether the task runs, and which and for how long.
struct ProductAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 43;
    std::uint32_t code = 0;
    bool running = false;
    std::uint32_t recipe = product_msg::kNoRecipe;
    float duration = 0;
    float elapsed = 0;
};

// 4568: the outcome of a finished task.
struct ProductProcessAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 44;
    std::uint32_t outcome = 0;
};

std::optional<ProductAnswer> decode_product_answer(ByteView m);
std::optional<ProductProcessAnswer> decode_product_process_answer(ByteView m);

// The amount is sent as given; the caller keeps it to 1..99.
void send_product_request(NetSession& session, std::uint32_t recipe_id, std::uint32_t amount);
void send_product_cancel(NetSession& session);

void register_product_family(MessageRegistry& registry);

}  // namespace vanto::net

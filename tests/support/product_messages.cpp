#include "support/product_messages.hpp"

#include <bit>
#include <cstring>

namespace vanto::test::product {

namespace {
void put(PeerBytes& m, std::size_t at, std::uint32_t v) {
    if (at + 4 > m.size()) return;
    for (std::size_t i = 0; i < 4; ++i) m[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}
std::uint32_t get(const PeerBytes& m, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v |= static_cast<std::uint32_t>(m[at + i]) << (8 * i);
    return v;
}
}  // namespace

PeerBytes answer(std::uint32_t code, bool running, std::uint32_t recipe, float duration, float elapsed,
                 std::size_t size) {
    PeerBytes m(size, 0);
    put(m, 0, static_cast<std::uint32_t>(size));
    put(m, 4, 4567);
    put(m, 8, code);
    put(m, 12, running ? 1u : 0u);
    put(m, 16, recipe);
    put(m, 20, std::bit_cast<std::uint32_t>(duration));
    put(m, 24, std::bit_cast<std::uint32_t>(elapsed));
    return m;
}

PeerBytes outcome(std::uint32_t code) {
    PeerBytes m(12, 0);
    put(m, 0, 12);
    put(m, 4, 4568);
    put(m, 8, code);
    return m;
}

std::optional<Request> read_request(const PeerBytes& m) {
    if (m.size() != 16 || get(m, 0) != 16 || get(m, 4) != 4566) return std::nullopt;
    return Request{get(m, 8), get(m, 12)};
}

bool is_cancel(const PeerBytes& m) { return m.size() == 8 && get(m, 0) == 8 && get(m, 4) == 4793; }

}  // namespace vanto::test::product

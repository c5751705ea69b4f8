// libFuzzer target for the personal store's messages and text helpers: any
// sequence of the nine store messages, at any length, goes through the
// decoders into one store; after each message every store holds at most 24
// listings, all in cells 0..5 x 0..3, and the sellers' map stays within its
// limit. The text helpers take the same bytes as text and as code points.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_support.hpp"
#include "commerce/private_market.hpp"
#include "game/game_state.hpp"
#include "net/private_market_wire.hpp"
#include "ui/text_templates.hpp"

namespace vanto::fuzz_private_market {

namespace {

using namespace vanto;

constexpr std::uint32_t kTypes[] = {3594, 3596, 3598, 3600, 3601, 3604, 3606, 3608, 3609};

void check(const commerce::StoreListings& listings) {
    if (listings.size() > commerce::kMaxStoreListings) std::abort();
    for (const auto& [cell, l] : listings)
        if (!commerce::is_store_grid_cell(cell)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vanto::fuzz::quiet_with_sample_keys();
    game::GameState state;
    state.own_id = 77;
    commerce::PersonalStore store;
    // Messages: a type byte, a length byte (the body's length, header
    // excluded, up to 255), then the body's bytes as far as they go.
    std::size_t at = 0;
    while (at + 2 <= size) {
        const std::uint32_t type = kTypes[data[at] % std::size(kTypes)];
        const std::size_t body = std::min<std::size_t>(data[at + 1], size - at - 2);
        at += 2;
        std::vector<std::uint8_t> m(8 + body);
        const auto total = static_cast<std::uint32_t>(m.size());
        std::memcpy(m.data(), &total, 4);
        std::memcpy(m.data() + 4, &type, 4);
        std::memcpy(m.data() + 8, data + at, body);
        at += body;
        if (const auto e = net::decode_private_market_message(m)) {
            commerce::handle_personal_store_feedback(state, store, *e);
            check(store.own_listings);
            if (store.seller_stores.size() > commerce::kMaxSellerStores) std::abort();
            for (const auto& [id, s] : store.seller_stores) check(s.listings);
        }
    }
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string_view args[] = {text.substr(0, size / 2), "x"};
    const std::string filled = ui::substitute_text_args(text, args);
    if (filled.size() > size + (size / 2 + 1) * (size / 2 + 1)) std::abort();
    const std::string grouped = commerce::group_digit_text(text);
    for (char c : grouped)
        if (c != ',' && (c < '0' || c > '9')) std::abort();
    const std::string digits = commerce::keep_ascii_digits(text);
    if (digits.size() > size) std::abort();
    std::u32string points;
    for (std::size_t i = 0; i + 4 <= size; i += 4) {
        char32_t c = 0;
        std::memcpy(&c, data + i, 4);
        points.push_back(c);
    }
    for (std::uint8_t kind = 0; kind < 4; ++kind) {
        const std::string field = commerce::format_personal_store_field(points, kind);
        if (kind > 0 && field.size() > (kind == 1 ? 12u : 6u)) std::abort();
        if (kind == 0 && field.size() > 40 * 4) std::abort();
    }
    return 0;
}

}  // namespace vanto::fuzz_private_market

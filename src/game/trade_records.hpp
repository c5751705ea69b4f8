#pragma once
// The records of the trade session and of the incoming trade and duel
// requests that the game state keeps (game/trade.hpp fills them; the social
// windows draw them and send the answers).
#include <array>
#include <bit>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "net/item_record.hpp"

namespace vanto::game {

// The options of a duel challenge, in the order their 16 bytes travel.
struct DuelOptions {
    std::uint8_t option_byte = 0;
    std::uint8_t options_set = 0;
    std::uint16_t rc_choice = 0;
    float state_choice_1 = 0;
    float state_choice_2 = 0;
    std::uint16_t option_word_1 = 0;
    std::uint16_t option_word_2 = 0;
    friend bool operator==(const DuelOptions&, const DuelOptions&) = default;
};
inline constexpr std::size_t kDuelOptionsSize = 16;

// One item of a trade offer: the record and the offer cell it sits in.
struct OfferEntry {
    net::ItemRecord item;
    std::uint16_t cell_x = 0;
    std::uint16_t cell_y = 0;
};

// The four bytes an own offer entry carries beside its record, kept as
// received: read as a value, or as the bag cell the item came from.
struct OfferExtra {
    std::uint32_t raw = 0;
    float value() const { return std::bit_cast<float>(raw); }
    std::pair<std::uint16_t, std::uint16_t> source_cell() const {
        return {static_cast<std::uint16_t>(raw & 0xFFFFu), static_cast<std::uint16_t>(raw >> 16)};
    }
    friend bool operator==(const OfferExtra&, const OfferExtra&) = default;
};

// An invitation waiting for an answer.
struct Invitation {
    std::array<std::uint8_t, 8> bytes{};
    std::uint32_t reply_code = 0;
    std::uint32_t key = 0;
    std::uint32_t value = 0;
    std::chrono::steady_clock::time_point arrived{};
};

// The incoming trade or duel request box.
inline constexpr std::uint32_t kTradeRequestBox = 480;
inline constexpr std::uint32_t kDuelRequestBox = 511;
struct RequestBox {
    std::vector<std::uint8_t> payload;
    std::uint32_t kind = 0;
    std::uint32_t requester_id = 0;
    std::uint32_t reserved = 0;
};

// The details of an incoming duel request.
struct DuelBox {
    std::string requester_name;
    std::string own_name;
    DuelOptions options;
};

// The trade session and the request boxes.
struct TradeSession {
    std::uint32_t partner_id = 0;
    std::array<std::vector<OfferEntry>, 2> items;  // 0 own side, 1 partner
    std::vector<OfferExtra> own_item_extra;        // index-aligned with items[0]
    std::array<std::uint64_t, 2> gold{};
    std::string own_gold_text;
    std::array<std::uint8_t, 2> locked{};
    std::array<std::uint8_t, 2> confirmed{};
    std::vector<Invitation> invite_queue;
    std::optional<RequestBox> request_box;
    std::optional<DuelBox> duel_box;
    std::optional<DuelOptions> last_duel_options;
    DuelOptions duel_window_options;
};

}  // namespace vanto::game

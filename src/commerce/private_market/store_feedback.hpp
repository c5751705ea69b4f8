#pragma once
// The server's store messages applied to the store record, with the result
// notices; and the store's texts: every key the store shows with its
// built-in English text, filled once from the game texts.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "commerce/private_market/store_state.hpp"
#include "data/game_text.hpp"
#include "net/private_market_wire.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::commerce {

inline constexpr std::string_view kStoreLog = "VantoClient::private_market";

struct StoreTextRow {
    std::string_view key;
    std::size_t index;
    std::uint8_t source;  // 1 the interface table, 0 the message table
    std::string_view builtin;
};
inline constexpr std::size_t kStoreTextRows = 34;
extern const std::array<StoreTextRow, kStoreTextRows> kStoreTexts;

// The key a row is stored under: its key, with "1" appended for index 1.
std::string store_text_key(const StoreTextRow& row);

// The map's text of the key; else the built-in text of the first row whose
// lookup key it is; else "".
std::string personal_store_text(const PersonalStore& store, std::string_view key);

// The two tables the rows are read from (either may be missing).
struct StoreTextTables {
    const data::GameTextTable* interface_texts = nullptr;
    const data::GameTextTable* message_texts = nullptr;
};
// Fills the map when it is empty: every row's trimmed game text, or its
// built-in text when that leaves nothing.
void fill_personal_store_texts(PersonalStore& store, const StoreTextTables& tables);

// Applies one store message (no message is sent from here).
void handle_personal_store_feedback(game::GameState& state, PersonalStore& store, const net::PersonalStoreEvent& e);

// A notice of the store: the text of the key, alert for refusals.
void push_store_notice(game::GameState& state, const PersonalStore& store, std::string_view key, bool alert);

}  // namespace vanto::commerce

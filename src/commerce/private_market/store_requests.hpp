#pragma once
// The player's store actions turned into requests: a permit opens the title
// dialog, the title names the store, bag items are registered and taken
// back, the store opens and closes, another seller's store is viewed and
// bought from. Each request is checked locally first; a refusal shows a
// notice (or nothing) and sends nothing. The server decides every request:
// the local checks only spare it the ones it would refuse.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "commerce/private_market/store_state.hpp"
#include "net/session.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::commerce {

inline constexpr std::string_view kNoPermitText = "You need a Personal Store permit in your bag.";
// A title keeps at most this many characters.
inline constexpr std::size_t kStoreTitleCharacters = 40;

// The own store shows again while open; else the first permit of the bag is used.
void use_personal_store_permit(game::GameState& state, PersonalStore& store);
// The permit at bag cell (x, y): the title dialog opens when the character may open a store here.
void try_open_personal_store(game::GameState& state, PersonalStore& store, std::uint16_t x, std::uint16_t y);
// The title dialog's OK: the first 40 characters, trimmed; a blank title does nothing.
void confirm_personal_store_title(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                  std::string_view typed);
void check_personal_store_register(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                   std::uint16_t bag_x, std::uint16_t bag_y, std::uint64_t unit_price,
                                   std::uint32_t quantity);
void request_open_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session);
void perform_personal_store_action(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                   StoreTarget target);
void buy_from_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session,
                             std::uint32_t seller, std::uint16_t x, std::uint16_t y, std::uint32_t quantity);
void close_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session);
void request_view_personal_store(game::GameState& state, PersonalStore& store, net::NetSession& session, bool own,
                                 std::uint32_t seller);
// A click or tap on another player with an open store.
void view_store_of_clicked_player(game::GameState& state, PersonalStore& store, net::NetSession& session,
                                  std::uint32_t player);

// A listing of the own store holds the item id.
bool store_has_item_id(const StoreListings& listings, std::uint32_t item_id);
// The first store cell without a listing, row by row; none when all 24 are taken.
std::optional<StoreCell> find_free_store_cell(const StoreListings& listings);
// The character stands idle and alive (no path, swing, skill or action under way).
bool own_character_idle(const game::GameState& state);

}  // namespace vanto::commerce

#pragma once
// The server's five Zavidid's Box replies, read from the whole raw messages:
// the box settings (5970), the open result (5972), the held results (5973),
// the buy or remove result (5975) and the clear result (5978). Each notice is
// a game-text key; a key the texts lack shows as itself.
#include <array>
#include <string_view>

#include "net/wire.hpp"
#include "pandora/pandora_state.hpp"

namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
struct NoticeLists;
}

namespace vanto::pandora {

// The open result's notices by code 0..4 (any other code: code 2's).
inline constexpr std::array<std::string_view, 5> kOpenResultKeys{
    "EMPANDORA_OPEN_BOX_GOLD_FB_OK", "EMPANDORA_OPEN_BOX_PREM_FB_OK", "EMPANDORA_OPEN_BOX_FB_FAILED",
    "EMPANDORA_OPEN_BOX_FB_NOGOLD", "EMPANDORA_OPEN_BOX_FB_NOEP"};
// The buy or remove result's notices by code 0..5 (any other code: code 3's).
inline constexpr std::array<std::string_view, 6> kItemResultKeys{
    "EMPANDORA_ITEM_BUY_GOLD_OK", "EMPANDORA_ITEM_BUY_PREM_OK", "EMPANDORA_ITEM_REMOVE_OK",
    "EMPANDORA_ITEM_BUY_FAILED",  "EMPANDORA_ITEM_BUY_NOGOLD",  "EMPANDORA_ITEM_BUY_NOEP"};
inline constexpr std::string_view kClearFailedKey = "EMPANDORA_CLEAR_RESULT_FAILED";
inline constexpr std::string_view kFullNotice = "Remove 1 or more Zavidid Item to Continue...";

// Where the box's notices go: a key's text from the in-game table.
struct PandoraNotices {
    game::NoticeLists& notices;
    const data::GameTextTable* sentences = nullptr;
    void push_key(std::string_view key, bool alert) const;
    void push_text(std::string_view text, bool alert) const;
};

void apply_pandora_settings(PandoraState& s, net::ByteView message);
void apply_pandora_open_result(PandoraState& s, const PandoraNotices& notices, net::ByteView message);
void apply_pandora_results(PandoraState& s, net::ByteView message);
void apply_pandora_item_result(const PandoraNotices& notices, net::ByteView message);
void apply_pandora_clear_result(PandoraState& s, const PandoraNotices& notices, net::ByteView message);

}  // namespace vanto::pandora

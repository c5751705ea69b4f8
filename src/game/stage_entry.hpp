#pragma once
// Entering the game stage: the state built from the join record, the game's
// named sounds registered, the events that came before the stage applied in
// arrival order, the own character put on the ground and, for a client run
// with no server at all, a test character filled in. The caller installs the
// returned state (the game screen holds it) and re-lays out the interface.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "data/game_text.hpp"
#include "skin/library.hpp"
#include "game/stage_build.hpp"
#include "net/event.hpp"
#include "net/join_wire.hpp"

namespace vanto::game {

struct GameState;

inline constexpr std::string_view kGameInvenLog = "VantoClient::game_inven";

// Money the offline test character gets when it has none.
inline constexpr std::uint64_t kOfflineMoney = 11883366;
// Skill-bar slots the offline test character fills at most.
inline constexpr std::size_t kOfflineBarSlots = 40;
// Bag columns of the offline test character's items.
inline constexpr std::size_t kOfflineBagColumns = 6;

struct StageEntry {
    StageResources resources;
    // The game-word texts ("QUEST_ALARM", "CONFT_WAV_BEGIN", "CONFT_WAV_END").
    const data::GameTextTable& texts;
    // The game data the lobby holds; none: read from the client root here.
    std::shared_ptr<const rules::GameLogicData> logic;
    std::optional<skin::ModelLibrary> skin_index;
    // The game events that came before the stage, in arrival order (taken),
    // and those received while the map loaded, taken after the build.
    std::vector<net::Event> deferred{};
    std::function<std::vector<net::Event>()> take_deferred{};
    // The program runs with --offline (no server at all): fill the test character.
    bool offline = false;
    StageHooks hooks{};
};

std::unique_ptr<GameState> enter_game_stage(StageEntry& entry, std::unique_ptr<net::JoinRecord> join);
// The same in two halves, so the stage can attach its features in between
// and the events that came before it reach the rows they register: the
// state built (steps up to the named sounds), then the early events applied,
// the character put on the ground and the offline character filled.
std::unique_ptr<GameState> build_game_entry(StageEntry& entry, std::unique_ptr<net::JoinRecord> join);
void finish_game_entry(GameState& state, StageEntry& entry);

// The named sounds of the game: the game constants' sound keys, the fixed
// pairs, the quest alarm and the duel count, win, lose and draw sounds.
void register_game_sounds(const rules::GameLogicData* logic, const data::GameTextTable& texts);

// Puts the own character on the navigation mesh (or on the land mesh
// without one); unchanged when neither is under it.
void snap_own_to_ground(GameState& state);

// The offline test character: skills learned and on the bar, a bag of test
// items and money, and the offline mark that keeps requests from being sent.
void fill_offline_character(GameState& state);

}  // namespace vanto::game

#pragma once
// The pre-game screen's 3-D state: the account's characters dressed from their
// looks (rebuilt only when the list changes), the chosen one and their clips.
// The pre-game screen owns one; the game stage may take its loaded data over.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

#include "effect/play.hpp"
#include "lobby/create_page_preview.hpp"
#include "lobby/outer_stage.hpp"
#include "net/character_look.hpp"
#include "rules/logic.hpp"
#include "skin/char.hpp"

namespace vanto::lobby {

// Lobby world states.
inline constexpr std::uint64_t kWorldChosen = 1;
inline constexpr std::uint64_t kWorldLoaded = 0;
inline constexpr std::uint64_t kWorldNotLoaded = 2;
// Spacing of the characters on their row when the scene gives no markers.
inline constexpr float kLobbyRowSpacing = 14.0f;

struct LobbyCharacter {
    std::optional<skin::SkinnedModel> model;
    net::CharacterLook look;
    std::uint32_t number = 0;
    std::uint16_t level = 0;
    std::array<float, 3> position{};
    std::uint32_t stance = 0;  // clip sub-kind of the weapons in hand
    std::uint8_t chosen = 0;   // 0 not chosen, 1 just chosen, 2 chosen and settled
};

// Where the world reads its data from; set by the shell.
struct LobbyWorldSources {
    std::filesystem::path root;
    const data::DataKeys* keys = nullptr;
    std::shared_ptr<const rules::GameLogicData> logic;  // read once at start-up
};

struct LobbyWorld {
    std::uint64_t state = kWorldNotLoaded;
    std::uint64_t chosen_index = 0;
    std::optional<skin::ModelLibrary> library;
    std::shared_ptr<const rules::GameLogicData> logic;
    std::vector<LobbyCharacter> characters;
    std::vector<std::array<float, 3>> slots;  // three marker positions, or none
    CreationPreview creation;                 // the character being made, while the creation page is up
    std::array<float, 9> light{-1.0f / 3, -2.0f / 3, 2.0f / 3, 1, 1, 1, 0.8f, 0.8f, 0.8f};
    // The lobby's own effects, made with the world and advanced every frame.
    std::optional<effect::EffectStore> effects;
};

// The character pages are up (select or create).
bool in_character_stage(const OuterStage& stage);

// One frame of the lobby world after the pages ran: load on the first
// character-stage frame, rebuild the characters when the list changed, follow
// and set the outer choice, Right and Left choose, and the clips and the
// lobby's effects advance by `seconds`. Out of the character stage the characters are dropped.
void update_lobby_world(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources, float seconds);

}  // namespace vanto::lobby

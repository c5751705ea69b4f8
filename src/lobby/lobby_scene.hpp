#pragma once
// The pre-game screen's 3-D state: the account's characters dressed from their
// looks (rebuilt only when the list changes), the chosen one and their clips.
// The pre-game screen owns one; the game stage may take its loaded data over.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "effect/character.hpp"
#include "effect/draw_collect.hpp"
#include "effect/play.hpp"
#include "land/bgscene.hpp"
#include "lobby/create_page_preview.hpp"
#include "lobby/lobby_events.hpp"
#include "lobby/outer_stage.hpp"
#include "math/math.hpp"
#include "net/character_look.hpp"
#include "render/land_buffers_gpu.hpp"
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
    // Read from the environment at start: VANTO_NO_BG (set, even empty: no
    // background worlds) and VANTO_CAM (the placed camera's distance,height).
    bool no_backgrounds = false;
    std::optional<std::string> camera_setting;
};

// The background worlds and their cameras.
inline constexpr std::string_view kLoginWorld = "log_in.wld";
inline constexpr std::string_view kLoginCamera = "login";
inline constexpr std::string_view kSelectWorld = "cha_select.wld";
inline constexpr std::string_view kSelectCamera = "select_character";
inline constexpr std::string_view kCreateCamera = "create_camera";
inline constexpr math::Vec3 kCreateCameraOffset{0.0f, 2.5f, -19.8f};
inline constexpr std::string_view kNoBackgroundEnv = "VANTO_NO_BG";
inline constexpr std::string_view kLobbyCameraEnv = "VANTO_CAM";
// The markers of the character-select world: character[01] .. character[03].
inline constexpr std::uint32_t kLobbyMarkers = 3;

// Detail buffers of a world: not built yet, the world has none, or built.
enum class DetailBuffers : std::uint8_t { not_built, none, built };

// A background world with the GPU buffers its first drawn frame builds.
struct LobbyBackground {
    land::BackgroundScene scene;
    std::vector<SceneBox> boxes;  // the world's named boxes, where the markers are
    std::optional<render::LandBuffers> land_gpu;
    bool land_failed = false;  // logged once, not built again
    DetailBuffers detail_state = DetailBuffers::not_built;
    std::optional<render::LandBuffers> detail_gpu;
};

// The login and character-select worlds, loaded when their pages first show
// and kept for the life of the client.
struct LobbyScenes {
    std::optional<LobbyBackground> login;
    std::optional<LobbyBackground> select;
};

struct LobbyWorld {
    std::uint64_t state = kWorldNotLoaded;
    std::uint64_t chosen_index = 0;
    std::optional<skin::ModelLibrary> library;
    std::shared_ptr<const rules::GameLogicData> logic;
    std::vector<LobbyCharacter> characters;
    std::vector<std::array<float, 3>> slots;  // three marker positions, or none
    // The select world's camera when the slots were taken: the characters
    // face it and the frame looks through it.
    bool camera_set = false;
    math::Vec3 camera_eye;
    math::Vec3 camera_target;
    CreationPreview creation;                 // the character being made, while the creation page is up
    std::array<float, 9> light{-1.0f / 3, -2.0f / 3, 2.0f / 3, 1, 1, 1, 0.8f, 0.8f, 0.8f};
    // The lobby's own effects, made with the world and advanced every frame.
    std::optional<effect::EffectStore> effects;
    // Their draw list and its working storage, kept so a steady frame allocates nothing.
    effect::EffectBatchList effect_list;
    effect::EffectDrawScratch effect_scratch;
    // The effects the posed characters (or the creation preview) wear this
    // frame, as the store's character-effect update takes them.
    effect::CharEffectList character_effects;
    // The frame's character draw records, and the storage they reuse.
    std::vector<skin::MeshDrawRecord> draws;
    skin::MeshRecordStore draw_store;
};

// The character pages are up (select or create).
bool in_character_stage(const OuterStage& stage);

// One frame of the lobby world after the pages ran: load on the first
// character-stage frame, rebuild the characters when the list changed, follow
// and set the outer choice, Right and Left choose, and the clips and the
// lobby's effects advance by `seconds`. Out of the character stage the characters are dropped.
void update_lobby_world(LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources, float seconds);

// The whole per-frame pass: the background world of the pages loaded and its
// camera moved on (unless the backgrounds are off), then the lobby world with
// the markers of the select world and the mouse: a click on a shown
// character that no page took chooses it, a double click also joins.
void update_lobby_scenes(LobbyScenes& scenes, LobbyWorld& world, OuterStage& stage, const LobbyWorldSources& sources,
                         float seconds);

}  // namespace vanto::lobby

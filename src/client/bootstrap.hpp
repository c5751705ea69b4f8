#pragma once
// The bootstrap: turns the launch options into a client ready to show its
// first screen. It finds and checks the client root, indexes it, reads the
// program's options and the game's settings files, loads the game and
// interface texts, the interface configuration and the fonts, opens the login
// connection, builds the outer screens and takes the class data it needs from
// the game-rule tables. Main thread only; log target VantoClient.
#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "client/launch_options.hpp"
#include "settings/legacy_settings.hpp"
#include "client/outer_screens.hpp"
#include "client/shell.hpp"
#include "data/fsys.hpp"
#include "data/game_text.hpp"
#include "platform/error.hpp"
#include "settings/options_file.hpp"
#include "ui/font.hpp"

namespace vanto::rules {
struct GameLogicData;
}

namespace vanto::client {

inline constexpr std::string_view kRootNotFound =
    "client folder not found (expected data/gui); pass --root <client dir>";
inline constexpr std::string_view kSiblingClientFolder = "VANTO CLIENT EP9 (VS2022)";

// The stage slot: the game screen while there is one (client/frame_controller.hpp).
struct GameStage;

struct BootstrapResult {
    // What outlives every screen (clock, session, texts); the screens borrow from it.
    std::unique_ptr<Shell> shell = std::make_unique<Shell>();
    // Empty slot of the game stage: the client is in game exactly while it is filled.
    std::shared_ptr<GameStage> game_stage;
    data::TextureIndex files;  // carries the client root
    OuterScreens outer{shell->loan()};
    std::shared_ptr<ui::FontCell> fonts;  // also referenced by the outer stage's tree
    // The game-rule tables read at start-up; the lobby and the game stage take
    // them from here instead of reading data/glogic again.
    std::shared_ptr<const rules::GameLogicData> logic;
    // The program's one options record, read at start-up (vanto_rs.ini; the
    // defaults without the file, with the font style the fonts start with).
    // The game stage takes this same record, so what its settings window
    // changes is what the frame applies: the font style and shadow choice on
    // every redraw, the language in the game stage, at the next frame.
    std::shared_ptr<settings::ClientOptions> options;
    // The physical surface size, and the size the window was asked for.
    std::array<std::uint32_t, 2> screen_size{1, 1};
    std::array<std::uint32_t, 2> window_screen_size{1, 1};
    float ui_scale = 1.0f;
    float scene_detail = 1.0f;
    bool touch = false;
    data::InterfaceLanguage language = 0;

    const std::filesystem::path& root() const { return files.root; }
    // The game screen holds a game state.
    bool in_game() const;
};

// What the bootstrap reads of the process: the executable's path and the
// current folder, and the touch switch. Tests give their own.
struct BootstrapEnvironment {
    std::optional<std::filesystem::path> executable;
    std::filesystem::path current_folder;
    bool touch = false;  // VANTO_TOUCH exists
};
BootstrapEnvironment process_environment();

// The root candidates in order: --root, the executable's folder, the current
// folder, its sibling and child "VANTO CLIENT EP9 (VS2022)", as written.
std::vector<std::filesystem::path> root_candidates(const LaunchOptions& options, const BootstrapEnvironment& env);
// The first candidate that holds data/gui (any letter case).
std::optional<std::filesystem::path> find_client_root(const std::vector<std::filesystem::path>& candidates);

struct LoginTarget {
    std::string host;
    std::uint16_t port = 0;
    bool operator==(const LoginTarget&) const = default;
};
// The settings' login server with --login over it: "host:port" where the port
// is "+"? digits 0..65535, otherwise the settings' port stays.
LoginTarget resolve_login_target(const settings::LegacySettings& settings, const std::optional<std::string>& login);

// The bootstrap; the only error is kRootNotFound.
Result<BootstrapResult> bootstrap_client(const LaunchOptions& options);
Result<BootstrapResult> bootstrap_client(const LaunchOptions& options, const BootstrapEnvironment& env);

// Recomputes the interface scale for a new surface size, relaying the outer
// pages out when their logical size changed.
void update_bootstrap_ui_scale(BootstrapResult& result, std::uint32_t width, std::uint32_t height,
                               std::uint8_t interface_size);

}  // namespace vanto::client

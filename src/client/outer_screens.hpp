#pragma once
// The outer screens as the shell holds them: the lobby's outer stage with
// everything the bootstrap prepares for it (texts, settings, the network
// session, the version file, the class data). The lobby takes these fields
// over as its stage grows; until then the shell keeps them beside it and the
// two calls below stand in for the lobby's building and its screen controller.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "client/frame_input.hpp"
#include "client/legacy_settings.hpp"
#include "data/game_text.hpp"
#include "lobby/outer_stage.hpp"
#include "net/session.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {

inline constexpr std::size_t kClassNameCount = 16;

// Page kinds the shell looks at.
inline constexpr std::uint32_t kServerPageKind = 1;
inline constexpr std::uint32_t kLoginPageKind = 5;
inline constexpr std::uint32_t kWaitPageKind = 11;

struct OuterScreens {
    lobby::OuterStage stage;  // its tree holds the interface configuration and the text engine
    // Word table, in-game table, extra table, server-text table.
    std::array<data::GameTextTable, 4> texts;
    LegacySettings settings;
    net::NetSession net;
    std::optional<std::vector<std::uint8_t>> client_version;
    std::array<std::string, kClassNameCount> class_names;
    std::vector<std::uint64_t> head_counts;
    std::vector<std::uint64_t> hair_counts;
    std::uint16_t width = 800;
    std::uint16_t height = 600;
};

// Builds the outer pages in place.
void build_outer_screens(OuterScreens& outer);

// One frame of the outer screens: the network session, then the pages; the
// frame's interface draw list.
ui::UiDrawList update_outer_screens(OuterScreens& outer, const FrameInput& input);

// Whether a page of that kind exists and is shown.
bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind);

}  // namespace vanto::client

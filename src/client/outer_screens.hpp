#pragma once
// The outer screens as the shell holds them: the lobby's outer stage (pinned
// behind a pointer, it refers into itself; it borrows the shell's game texts,
// network session and clock) and what the bootstrap prepares beside it (the settings,
// the version file, the class data). `update_outer_screens` is the
// lobby's screen controller: the lobby pass (network, page input and
// updates) and the drawing of the outer pages.
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/frame.hpp"
#include "ui/frame_input.hpp"
#include "settings/legacy_settings.hpp"
#include "lobby/outer_stage.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {

inline constexpr std::size_t kClassNameCount = 16;

// Page kinds the shell looks at.
inline constexpr std::uint32_t kServerPageKind = lobby::kServerPage;
inline constexpr std::uint32_t kLoginPageKind = lobby::kLoginPage;
inline constexpr std::uint32_t kWaitPageKind = lobby::kMessagePage;

struct OuterScreens {
    explicit OuterScreens(lobby::StageLoan loan) : stage(std::make_unique<lobby::OuterStage>(loan)) {}
    std::unique_ptr<lobby::OuterStage> stage;
    settings::LegacySettings settings;
    std::optional<std::vector<std::uint8_t>> client_version;
    std::array<std::string, kClassNameCount> class_names;
    std::vector<std::uint64_t> head_counts;
    std::vector<std::uint64_t> hair_counts;
    std::uint16_t width = 800;  // the window size cut to 16 bits
    std::uint16_t height = 600;
    bool touch = false;  // set before the pages are built
    std::unique_ptr<lobby::OuterServices> services;  // the stage's page services

    // The shell's session, as the pages borrow it.
    net::NetSession& net() { return stage->net; }
    const net::NetSession& net() const { return stage->net; }
};

// Builds the outer pages in place from the prepared record.
void build_outer_screens(OuterScreens& outer);

// One frame of the outer screens: the network session, then the pages; the
// frame's interface draw list.
ui::UiDrawList update_outer_screens(OuterScreens& outer, const ui::FrameInput& input);

// The outer pages as a draw list: backdrops, open pages bottom up, overlays.
ui::UiDrawList draw_outer_screens(const OuterScreens& outer);

// What the pages asked of the shell this frame (quit, full screen), taken.
OuterRequests take_outer_requests(OuterScreens& outer);

// Whether a page of that kind exists and is shown.
bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind);

}  // namespace vanto::client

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

#include "client/screen.hpp"
#include "settings/options_file.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "settings/legacy_settings.hpp"
#include "lobby/lobby_scene.hpp"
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
    // The characters of the character pages, dressed; loaded on the first frame
    // those pages show.
    lobby::LobbyWorld world;
    lobby::LobbyWorldSources world_sources;
    // The login and character-select worlds behind the pages.
    lobby::LobbyScenes scenes;

    // The shell's session, as the pages borrow it.
    net::NetSession& net() { return stage->net; }
    const net::NetSession& net() const { return stage->net; }
};

// Builds the outer pages in place from the prepared record.
void build_outer_screens(OuterScreens& outer);

// One frame of the outer screens without drawing (the idle tick between
// frames): the network session, then the pages.
void run_outer_pages(OuterScreens& outer, const ui::FrameInput& input);
// The same, then the pages drawn into a new list.
ui::UiDrawList update_outer_screens(OuterScreens& outer, const ui::FrameInput& input);

// The outer pages appended to a draw list: backdrops, open pages bottom up, overlays.
void draw_outer_screens(const OuterScreens& outer, ui::UiDrawList& list);

// What the pages asked of the shell this frame (quit, full screen), taken.
ScreenRequests take_outer_requests(OuterScreens& outer);

// The outer pages as a screen of the frame. Before the pages run, the
// program's font option is applied: a changed style re-wraps the text boxes.
class OuterScreen final : public Screen {
public:
    OuterScreen(OuterScreens& outer, std::shared_ptr<ui::FontCell> fonts,
                const std::optional<settings::ClientOptions>& options)
        : outer_(outer), fonts_(std::move(fonts)), options_(options) {}

    void input(const ui::FrameInput& input) override;
    void update() override;
    void draw(ui::UiDrawList& list) override;
    ScreenRequests take_requests() override { return take_outer_requests(outer_); }
    std::optional<TextFocus> text_focus() const override;
    bool text_focus_hit(float scale, std::array<std::int32_t, 2> cursor) const override;
    // The text may be a password: the copy does not outlive its use.
    void sync_text_focus() override;

private:
    OuterScreens& outer_;
    std::shared_ptr<ui::FontCell> fonts_;
    const std::optional<settings::ClientOptions>& options_;
};

// Whether a page of that kind exists and is shown.
bool outer_page_shown(const OuterScreens& outer, std::uint32_t kind);

}  // namespace vanto::client

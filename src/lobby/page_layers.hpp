#pragma once
// The three page layers (open pages, backdrop, overlay) share the frame's
// input from the top page down; an answered message box carries out its
// action. Main thread only.
#include <cstdint>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

enum class PageLayer : std::uint8_t { open = 0, backdrop = 1, overlay = 2 };

// Page node flags the layers read.
inline constexpr std::uint32_t kPageConfirm = 0x8000;
inline constexpr std::uint32_t kPageDecline = 0x10000;
inline constexpr std::uint32_t kPageRaise = 0x4000;
inline constexpr std::uint32_t kPagePointerInside = 0x40;
inline constexpr std::uint32_t kPageActivated = 0x400000;

// Message-box action ids.
inline constexpr std::uint32_t kActionQuit = 1;
inline constexpr std::uint32_t kActionServerList = 2;
inline constexpr std::uint32_t kActionLeavePage = 3;
inline constexpr std::uint32_t kActionCloseAndLeave = 4;
inline constexpr std::uint32_t kActionLogOut = 8;
inline constexpr std::uint32_t kActionLogOutToServers = 9;
inline constexpr std::uint32_t kActionDeleteCharacter = 10;
inline constexpr std::uint32_t kActionLeaveCreate = 11;
inline constexpr std::uint32_t kActionClearLogin = 12;
inline constexpr std::uint32_t kActionDropFocus = 13;
inline constexpr std::uint32_t kActionLeaveGameServer = 1000;
inline constexpr std::uint32_t kActionAbandonJoin = 1001;

// Gives one layer its share of the frame's input; `first` for the first
// call of the frame.
void run_page_layer(OuterStage& stage, PageLayer layer, bool first);

// Carries out the message box's action for an answer (the box page's
// confirm and decline flags).
void carry_out_box_action(OuterStage& stage, std::uint32_t flags);

// Drops the edit focus of the whole tree.
void drop_edit_focus(OuterStage& stage);

}  // namespace vanto::lobby

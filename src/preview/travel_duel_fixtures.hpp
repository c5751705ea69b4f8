#pragma once
// Interactions that need a second party live: VANTO_NPC_PREVIEW puts the
// bus terminal's NPC next to the own character (announced as the server
// announces an actor), talks to it as the player does and, with "travel"
// or "maps", opens its travel list; VANTO_DUEL_PREVIEW challenges the
// nearest-numbered player ("options") or starts a duel with him as the
// field server's messages do, then shows its start or result.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "net/wire.hpp"
#include "preview/npc_skill_fixtures.hpp"
#include "platform/error.hpp"
#include "rules/crows.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kNpcVariable = "VANTO_NPC_PREVIEW";
inline constexpr std::string_view kDuelVariable = "VANTO_DUEL_PREVIEW";
inline constexpr std::string_view kBusTerminalTalk = "npc_1_busteminal.ntk";
inline constexpr std::uint32_t kPreviewNpcActor = 60001;

// The NPC record of smallest id whose talk file is the bus terminal's.
std::optional<std::uint32_t> bus_terminal_npc(const rules::CrowTable& crows);

// The duel-start message (3408) for `opponent` around `centre`: the duel
// begins, its ring shown.
net::NetMessage duel_start_message(std::uint32_t opponent, std::array<float, 3> centre);

Result<void> preview_npc_travel(PreviewContext& ctx);
Result<void> preview_duel(PreviewContext& ctx);

}  // namespace vanto::preview

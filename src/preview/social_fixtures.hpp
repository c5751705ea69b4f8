#pragma once
// The social views with a server's data: VANTO_PARTY (a full party in the
// party window), VANTO_PET_PREVIEW (a pet summoned from a card, as the
// player's use of the card does), VANTO_CHAT_PREVIEW (three chat lines fed
// to the dispatcher, a notice, and with "compose" a typed line) and
// VANTO_SPLIT_PREVIEW (the split dialog on a stack of 999).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/error.hpp"
#include "rules/logic.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kPartyVariable = "VANTO_PARTY";
inline constexpr std::string_view kPetVariable = "VANTO_PET_PREVIEW";
inline constexpr std::string_view kChatVariable = "VANTO_CHAT_PREVIEW";
inline constexpr std::string_view kSplitVariable = "VANTO_SPLIT_PREVIEW";

inline constexpr std::size_t kPartyPreviewMembers = 7;  // besides the own character
inline constexpr std::uint32_t kPartyPreviewHp = 4500, kPartyPreviewHpMax = 5000;
inline constexpr std::uint32_t kPartyPreviewFirstId = 1000;
inline constexpr std::uint32_t kPartyPreviewId = 1;
inline constexpr std::uint32_t kPartyPreviewLoot = 3;

inline constexpr std::string_view kChatPreviewNotice = "You entered Orvane Campus.";
inline constexpr std::string_view kChatComposeText =
    "Hello party! Meet me at the entrance so we can start farming together.";

// A pet card written "main/sub" (two decimal u16 joined by one "/").
std::optional<std::uint32_t> pet_card_of(std::string_view value);
// The lowest item id of type 35 with the pet-card flag whose pet id the pet
// table knows.
std::optional<std::uint32_t> default_pet_card(const rules::GameLogicData& logic);

Result<void> preview_party(PreviewContext& ctx);
Result<void> preview_pet(PreviewContext& ctx);
Result<void> preview_chat(PreviewContext& ctx);
Result<void> preview_split(PreviewContext& ctx);

}  // namespace vanto::preview

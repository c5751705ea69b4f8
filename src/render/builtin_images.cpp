#include "render/builtin_images.hpp"

#include <algorithm>
#include <array>

#include "platform/embed.hpp"

namespace vanto::render {

namespace builtin_detail {

// Sorted by name (byte order) for the binary search.
constexpr std::array<BuiltinImage, kBuiltinImageCount> kImages = {{
    {"@aim-area.png", 512, 512, 4, "images/aim-area.png"},
    {"@aim-lock.png", 128, 128, 4, "images/aim-lock.png"},
    {"@aim-range.png", 512, 512, 4, "images/aim-range.png"},
    {"@auto-potion.png", 256, 256, 4, "images/auto-potion.png"},
    {"@auto-radius.png", 512, 512, 4, "images/auto-radius.png"},
    {"@battlepass-cards.png", 1536, 1024, 3, "images/battlepass-cards.png"},
    {"@battlepass-crest.png", 1254, 1254, 4, "images/battlepass-crest.png"},
    {"@battlepass-hero.png", 1672, 941, 3, "images/battlepass-hero.png"},
    {"@battlepass-lock.png", 1254, 1254, 4, "images/battlepass-lock.png"},
    {"@chat-icon.png", 256, 256, 4, "images/chat-icon.png"},
    {"@chat-ui.png", 256, 128, 4, "images/chat-ui.png"},
    {"@codex-fx.png", 512, 256, 4, "images/codex-fx.png"},
    {"@currency-native-hd.png", 1774, 887, 4, "images/currency-native-hd.png"},
    {"@event-icons.png", 896, 128, 4, "images/event-icons.png"},
    {"@field-actions-flat.png", 627, 627, 4, "images/field-actions-flat.png"},
    {"@field-actions.png", 1254, 1254, 4, "images/field-actions.png"},
    {"@field-hud-flat.png", 627, 627, 4, "images/field-hud-flat.png"},
    {"@field-hud.png", 1254, 1254, 4, "images/field-hud.png"},
    {"@field-npc.png", 1024, 1536, 3, "images/field-npc.png"},
    {"@forge-anvil.png", 600, 106, 4, "images/forge-anvil.png"},
    {"@forge-bg.png", 1024, 512, 3, "images/forge-bg.png"},
    {"@forge-result.png", 1024, 1024, 4, "images/forge-result.png"},
    {"@forge-smith.png", 2048, 768, 4, "images/forge-smith.png"},
    {"@hud-attack-round.png", 256, 256, 4, "images/hud-attack-round.png"},
    {"@hud-attack.png", 256, 256, 4, "images/hud-attack.png"},
    {"@hud-chatbar.png", 512, 64, 4, "images/hud-chatbar.png"},
    {"@hud-flat.png", 1600, 160, 4, "images/hud-flat.png"},
    {"@hud-mini.png", 640, 128, 4, "images/hud-mini.png"},
    {"@hud-ring-edge.png", 128, 128, 4, "images/hud-ring-edge.png"},
    {"@hud-ring.png", 128, 128, 4, "images/hud-ring.png"},
    {"@hud-slot.png", 128, 128, 4, "images/hud-slot.png"},
    {"@inventory-array.png", 64, 64, 4, "images/inventory-array.png"},
    {"@inventory-frame.png", 256, 512, 4, "images/inventory-frame.png"},
    {"@inventory-gray-atlas.png", 1254, 1254, 3, "images/inventory-gray-atlas.png"},
    {"@inventory-icons.png", 1024, 384, 4, "images/inventory-icons.png"},
    {"@inventory-slots.png", 512, 512, 4, "images/inventory-slots.png"},
    {"@map-performance.png", 128, 64, 4, "images/map-performance.png"},
    {"@menu-badge.png", 32, 32, 4, "images/menu-badge.png"},
    {"@menu-codex.png", 256, 256, 4, "images/menu-codex.png"},
    {"@menu-divider.png", 512, 32, 4, "images/menu-divider.png"},
    {"@menu-icons.png", 768, 640, 4, "images/menu-icons.png"},
    {"@menu-pandora.png", 256, 256, 4, "images/menu-pandora.png"},
    {"@menu-panel.png", 384, 1024, 4, "images/menu-panel.png"},
    {"@menu-ranking.png", 256, 256, 4, "images/menu-ranking.png"},
    {"@menu-select.png", 160, 160, 4, "images/menu-select.png"},
    {"@native-gold.png", 13, 13, 4, "images/native-gold.png"},
    {"@native-premium.png", 13, 13, 4, "images/native-premium.png"},
    {"@pandora-box.png", 1536, 1024, 4, "images/pandora-box.png"},
    {"@pandora-fx.png", 1024, 512, 4, "images/pandora-fx.png"},
    {"@party-finder.png", 256, 256, 4, "images/party-finder.png"},
    {"@premium-buff.png", 128, 128, 4, "images/premium-buff.png"},
    {"@quest-flat.png", 256, 256, 4, "images/quest-flat.png"},
    {"@quick-chat.png", 160, 160, 4, "images/quick-chat.png"},
    {"@ranking-medals.png", 384, 128, 4, "images/ranking-medals.png"},
    {"@refinement-chamber.png", 1000, 500, 3, "images/refinement-chamber.png"},
    {"@release-splash.png", 1448, 1086, 3, "images/release-splash.png"},
    {"@screenshot.png", 256, 256, 4, "images/screenshot.png"},
    {"@settings-icons.png", 576, 96, 4, "images/settings-icons.png"},
    {"@stance-battle.png", 256, 256, 4, "images/stance-battle.png"},
    {"@stance-idle.png", 256, 256, 4, "images/stance-idle.png"},
    {"@status-icons.png", 1024, 512, 4, "images/status-icons.png"},
    {"@trade-gold.png", 96, 96, 4, "images/trade-gold.png"},
    {"@voice-icons.png", 1536, 256, 4, "images/voice-icons.png"},
    {"@window-icon.png", 256, 256, 4, "images/window-icon.png"},
}};

}  // namespace builtin_detail

std::span<const BuiltinImage> builtin_images() { return builtin_detail::kImages; }

const BuiltinImage* find_builtin_image(std::string_view name) {
    if (name.size() < kBuiltinNameMin || name.size() > kBuiltinNameMax) return nullptr;
    const auto& t = builtin_detail::kImages;
    auto it = std::lower_bound(t.begin(), t.end(), name,
                               [](const BuiltinImage& e, std::string_view n) { return e.name < n; });
    return it != t.end() && it->name == name ? &*it : nullptr;
}

std::optional<std::span<const std::uint8_t>> builtin_image_bytes(std::string_view name, EmbeddedAssetLookup lookup) {
    const BuiltinImage* image = find_builtin_image(name);
    if (image == nullptr) return std::nullopt;
    return (lookup != nullptr ? lookup : &platform::embedded_asset)(image->asset);
}

}  // namespace vanto::render

#pragma once
// The renderer's one-byte frame settings and the directional-shadow settings
// that the shadow quality and the GPU class choose.
#include <cstdint>

namespace vanto::settings {
struct ClientOptions;
}

namespace vanto::render {

// Settings of the scene renderer read by every scene frame.
struct RendererSettings {
    bool low_end_gpu = false;
    std::uint8_t shadow_quality = 1;  // 0 off .. 3 ultra; above 3 behaves as 3
    bool glow_off = false;
    bool background_decoding = false;
};

inline constexpr std::uint32_t initial_shadow_map_size = 1536;
inline constexpr std::uint8_t max_shadow_quality = 3;

// Copies the player's Shadows option and the adapter check into the renderer.
// Called once per redraw, before the scene frame, so a changed option takes
// effect at the next frame.
void sync_renderer_settings(RendererSettings& settings, int shadows_option, bool low_end_adapter);
// The same from the options record (its Shadows choice) and the client's
// low-end flag from the adapter check.
void sync_renderer_settings(RendererSettings& settings, const settings::ClientOptions& options, bool low_end_adapter);

struct ShadowSettings {
    // The shadow map size the quality wants; 0 for quality 0, which keeps
    // whatever size the map has.
    std::uint32_t map_size = 0;
    float extent = 0;    // world units across the square shadow map
    float strength = 0;  // projected-shadow strength
    float radius = 1;    // filter radius in texels
    float contact_strength = 0.42f;
    float filter_taps = 12;
};

ShadowSettings shadow_settings_for(std::uint8_t quality, bool low_end_gpu);

// The shadow map size to keep for these settings given the current size.
inline std::uint32_t wanted_shadow_map_size(const ShadowSettings& s, std::uint32_t current) {
    return s.map_size == 0 ? current : s.map_size;
}

}  // namespace vanto::render

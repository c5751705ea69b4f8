#include "render/shadow_settings.hpp"

#include <algorithm>

#include "settings/options_file.hpp"

namespace vanto::render {

void sync_renderer_settings(RendererSettings& settings, int shadows_option, bool low_end_adapter) {
    settings.shadow_quality = static_cast<std::uint8_t>(std::clamp(shadows_option, 0, int{max_shadow_quality}));
    settings.low_end_gpu = low_end_adapter;
}

void sync_renderer_settings(RendererSettings& settings, const settings::ClientOptions& options, bool low_end_adapter) {
    sync_renderer_settings(settings, int{options.shadows}, low_end_adapter);
}

ShadowSettings shadow_settings_for(std::uint8_t quality, bool low_end_gpu) {
    ShadowSettings s;
    const std::uint8_t q = std::min(quality, max_shadow_quality);
    switch (q) {
        case 0:
            s.map_size = 0;
            s.extent = 0;
            s.strength = 0;
            s.radius = 1.0f;
            break;
        case 1:
            s.map_size = low_end_gpu ? 1024 : 2048;
            s.extent = 1100;
            s.strength = 0.46f;
            s.radius = low_end_gpu ? 1.2f : 1.6f;
            break;
        case 2:
            s.map_size = low_end_gpu ? 2048 : 4096;
            s.extent = 820;
            s.strength = 0.52f;
            s.radius = low_end_gpu ? 1.6f : 2.4f;
            break;
        default:
            s.map_size = low_end_gpu ? 2048 : 4096;
            s.extent = low_end_gpu ? 900 : 1000;
            s.strength = 0.5f;
            s.radius = low_end_gpu ? 1.6f : 2.6f;
            break;
    }
    s.contact_strength = q <= 1 ? 0.42f : 0.5f;
    s.filter_taps = low_end_gpu ? 4.0f : 12.0f;
    return s;
}

}  // namespace vanto::render

#include "render/scene_shaders.hpp"

#include <string>

#include "platform/embed.hpp"
#include "platform/panic.hpp"

namespace vanto::render {

namespace detail {
std::string_view embedded_shader(std::string_view name) {
    auto text = platform::embedded_text(name);
    // The shaders are built into the program; their absence is a broken build.
    if (!text) panic("embedded shader missing: " + std::string(name));
    return *text;
}
}  // namespace detail

std::string_view scene_shader_source() { return detail::embedded_shader("shaders/scene.glsl"); }
std::string_view glow_shader_source() { return detail::embedded_shader("shaders/glow.glsl"); }

}  // namespace vanto::render

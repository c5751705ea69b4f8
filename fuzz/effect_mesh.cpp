// Drives an effect mesh file through the .x reader, the frame builder and the
// flattening into textured triangle lists.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "effect/effect_mesh.hpp"
#include "fuzz_support.hpp"
#include "skin/xfile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    (void)vanto::fuzz::quiet_with_sample_keys();
    auto parsed = vanto::skin::parse_x_file(std::span(bytes, size));
    if (!parsed) return 0;
    auto frames = vanto::skin::build_x_meshes(*parsed);
    if (!frames) return 0;
    std::vector<vanto::effect::EffectMeshPart> parts;
    for (const auto& f : *frames) vanto::effect::flatten_mesh_frames(f, vanto::math::Mat4::identity(), parts);
    return 0;
}

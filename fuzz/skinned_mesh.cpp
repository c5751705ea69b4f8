// Drives a model's build from one .x file: the skeleton from its frames, the
// mesh containers from its meshes, each container's bones mapped onto the
// skeleton, one pose sampled and every vertex skinned with it. The first byte
// picks the header ("txt ", "bin " or "bzip"), the rest is the body.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/log.hpp"
#include "sample/sample_x.hpp"
#include "skin/anim.hpp"
#include "skin/char.hpp"
#include "skin/mesh.hpp"
#include "skin/skeleton.hpp"

namespace vanto::fuzz_skinned_mesh {

namespace {

using namespace vanto;

// Skins the container's vertices with the posed bones, as the processor road does.
float skin_container(const skin::MeshContainer& c, const skin::SkinnedModel& model) {
    std::vector<math::Mat4> palette;
    for (std::size_t b = 0; b < c.bone_names.size(); ++b) {
        const auto bone = skin::find_bone_index(model.skeleton, c.bone_names[b]);
        const math::Mat4& world = bone ? model.skeleton.bones[*bone].world : model.skeleton.bones[0].world;
        palette.push_back(math::mul_mat4(c.bone_offsets[b], world));
    }
    float sum = 0;
    for (const skin::SkinVertex& v : c.vertices) {
        for (std::size_t k = 0; k < skin::kMaxInfluences; ++k) {
            if (v.weights[k] == 0) continue;
            if (v.bones[k] >= palette.size()) __builtin_trap();  // the build promised a bone
            sum += v.weights[k] * math::transform_point(v.position, palette[v.bones[k]]).x;
        }
    }
    for (std::uint32_t i : *c.indices)
        if (i >= c.vertices.size()) __builtin_trap();
    return sum;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    static const bool quiet = [] {
        log::install(log::Filter{log::Level::off, {}}, log::ColourStyle::never);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::uint8_t pick = bytes[0] % 3;
    std::vector<std::uint8_t> file = sample::x_header(pick == 0 ? "txt " : pick == 1 ? "bin " : "bzip");
    file.insert(file.end(), bytes + 1, bytes + size);
    auto objects = skin::parse_x_file(file);
    if (!objects) return 0;
    skin::SkinnedModel model;
    if (auto skeleton = skin::build_skeleton("fuzz", *objects)) {
        model.skeleton = std::move(*skeleton);
    } else {
        model.skeleton = skin::make_root_skeleton("fuzz");
    }
    skin::sample_skeleton_pose(model, math::Mat4::identity());
    auto nodes = skin::build_x_meshes(*objects);
    if (!nodes) return 0;
    const skin::MeshSet set = skin::build_mesh_set("fuzz", *nodes);
    volatile float sink = 0;
    for (const skin::MeshContainer& c : set.containers) {
        sink = sink + skin_container(c, model);
        (void)skin::make_skin_source(c);
    }
    return 0;
}

}  // namespace vanto::fuzz_skinned_mesh

#pragma once
// A client root with effect groups and meshes written by the test writers, and
// stores built on it the way a scene builds its own.
#include <string>
#include <string_view>
#include <vector>

#include "effect/effect.hpp"
#include "sample/sample_effects.hpp"
#include "support/client_root.hpp"
#include "support/effect_writer.hpp"

namespace vanto::effect::fixture {

using sample::EgpBlock;
using sample::EgpGroup;
using sample::EgpNode;

class EffectRoot {
public:
    void group(std::string_view file, const EgpGroup& g) {
        root.write(std::string("data/effect/") + std::string(file), test::egp_test_file(g));
    }
    void object(std::string_view file, const std::vector<std::uint8_t>& bytes) {
        root.write(std::string("data/object/") + std::string(file), bytes);
    }
    EffectStore store() const { return index_effect_objects(root.path(), &test::effect_test_keys()); }
    test::ClientRoot root;
};

inline math::Mat4 at(float x, float y, float z) {
    math::Mat4 m = math::Mat4::identity();
    m.m[3][0] = x;
    m.m[3][1] = y;
    m.m[3][2] = z;
    return m;
}

inline std::size_t count_containing(const std::vector<std::string>& lines, std::string_view text) {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.find(text) != std::string::npos ? 1 : 0;
    return n;
}

// A group of one node.
inline EgpGroup one(EgpNode n, std::uint32_t flags = 0) {
    EgpGroup g;
    g.flags = flags;
    g.nodes = {std::move(n)};
    return g;
}

}  // namespace vanto::effect::fixture

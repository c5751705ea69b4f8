#include "data/effect_group.hpp"

#include <fmt/core.h>

#include "platform/error.hpp"

namespace vanto::data {

Result<EffectGroupFile> read_effect_group_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                               const DataKeys& keys) {
    VANTO_TRY(file, open_serial_file(std::move(bytes), name, keys));
    EffectGroupFile group;
    group.name = std::string(name);
    VANTO_TRY(version, file.read_u32());
    group.version = version;
    if (version > kLastPlainEffectGroupVersion) switch_encode_type(file, EncodeType::Egp);
    VANTO_TRY(leading, file.read_u32());
    group.leading_value = leading;
    const bool two_vectors = version == 0x100 || version == 0x101;
    const bool stored_backwards = version >= 0x102 && version <= 0x105;
    const bool stored_forwards = version == 0x106 || version == 0x200;
    if (!two_vectors && !stored_backwards && !stored_forwards) {
        return fail(fmt::format("{}: EFF_PROPGROUP version 0x{:x}", name, version));
    }
    SerialVec3* order[3] = {&group.third_vector, &group.second_vector, &group.first_vector};
    if (stored_forwards) {
        order[0] = &group.first_vector;
        order[2] = &group.third_vector;
    }
    for (int i = 0; i < (two_vectors ? 2 : 3); ++i) {
        VANTO_TRY(v, file.read_vec3());
        *order[i] = v;
    }
    VANTO_TRY(has_tree, file.read_u32());
    if (has_tree != 0) {
        VANTO_TRY(argument, file.read_u32());
        VANTO_TRY(root, read_effect_node(file, argument, group.nodes, 0));
        group.nodes.insert(group.nodes.begin(), std::move(root));
    }
    return group;
}

}  // namespace vanto::data

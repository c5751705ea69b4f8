#pragma once
// The effect group file (.egp): a small header with the group's version, a
// leading value and three vectors, then the tree of effect nodes.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_effect.hpp"
#include "platform/error.hpp"

namespace vanto::data {

struct EffectGroupFile {
    std::string name;
    std::vector<EffectNode> nodes;  // the root first, then its following siblings
    std::uint32_t version = 0;
    std::uint32_t leading_value = 0;
    SerialVec3 first_vector{};
    SerialVec3 second_vector{};
    SerialVec3 third_vector{};
};

// Group versions above this are scrambled with encode type Egp after the version.
inline constexpr std::uint32_t kLastPlainEffectGroupVersion = 0x1FF;

Result<EffectGroupFile> read_effect_group_file(std::vector<std::uint8_t> bytes, std::string_view name,
                                               const DataKeys& keys);

}  // namespace vanto::data

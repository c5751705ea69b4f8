#pragma once
// Readers of the effect records: the typed node trees of effect groups (.egp).
// Node properties stay raw bytes; the effect player gives them their meaning.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "data/sfile.hpp"
#include "data/subrec_types.hpp"
#include "platform/error.hpp"

namespace vanto::data {

// Nesting plus sibling position of an effect node.
inline constexpr std::uint32_t kMaxEffectTreeDepth = 200;
// The name form whose name is a fixed 256-byte field.
inline constexpr std::uint16_t kEffectFixedNameForm = 100;

struct EffectResource {
    std::string resource_name;  // trimmed, never empty
    float resource_value1 = 0;
    float resource_value2 = 0;
    bool resource_flag = false;
};

struct EffectNode {
    std::vector<std::uint8_t> properties;
    std::vector<EffectNode> children;
    std::optional<EffectResource> resource;
    std::uint32_t effect_type = 0;
    std::uint32_t version = 0;
};

// The property length of a node of this type and version: fixed for the known
// pairs, otherwise its stored size.
std::uint32_t effect_property_length(std::uint32_t effect_type, std::uint32_t version, std::uint32_t stored_size);

// Reads one node with its children; the node's following siblings are inserted
// at the front of `siblings` (the list that will hold the node itself).
Result<EffectNode> read_effect_node(SerialFile& file, std::uint32_t effect_type,
                                    std::vector<EffectNode>& siblings, std::uint32_t depth);

}  // namespace vanto::data

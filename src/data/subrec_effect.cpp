#include "data/subrec_effect.hpp"

#include <fmt/core.h>

#include <cstdio>
#include <string>

#include "platform/error.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::data {

namespace subrec_effect_detail {

struct FixedLength {
    std::uint32_t type;
    std::uint32_t version;
    std::uint32_t length;
};

constexpr FixedLength kFixedLengths[] = {
    {2, 0x107, 1128}, {3, 0x102, 476},  {4, 0x105, 1304}, {5, 0x102, 536},  {6, 0x101, 460},
    {7, 0x101, 88},   {8, 0x102, 396},  {9, 0x102, 676},  {16, 0x103, 104}, {17, 0x101, 352},
    {18, 0x104, 212}, {19, 0x101, 144}, {20, 0x101, 364},
};

// Everything of a node record before its sibling flag.
Result<EffectNode> read_node_head(SerialFile& file, std::uint32_t effect_type, std::uint32_t depth) {
    const std::uint64_t at = file.position;
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    if (platform::env_var("EGPDBG")) {
        std::fprintf(stderr, "%s",
                     fmt::format("{:{}}type 0x{:x} ver 0x{:x} size {} at {}\n", "", std::size_t{depth} * 2,
                                 effect_type, version, size, at)
                         .c_str());
    }
    EffectNode node;
    node.effect_type = effect_type;
    node.version = version;
    VANTO_TRY(properties, file.read_bytes(effect_property_length(effect_type, version, size)));
    node.properties.assign(properties.begin(), properties.end());

    VANTO_CHECK(file.skip_bytes(2));
    VANTO_TRY(form, file.read_u16());
    VANTO_TRY(value1, file.read_f32());
    VANTO_TRY(value2, file.read_f32());
    std::string name;
    if (form == kEffectFixedNameForm) {
        VANTO_TRY(text, file.read_fixed_string(256));
        VANTO_CHECK(file.skip_bytes(2));
        name = std::move(text);
    } else {
        VANTO_TRY(length, file.read_u32());
        const auto n = static_cast<std::int32_t>(length);
        if (n > 0) {
            VANTO_TRY(text, file.read_fixed_string(static_cast<std::uint64_t>(n)));
            name = std::move(text);
        }
    }
    VANTO_TRY(flag, file.read_u32());
    const std::string_view trimmed = trim_white_space(name);
    if (!trimmed.empty()) node.resource = EffectResource{std::string(trimmed), value1, value2, flag != 0};
    return node;
}


}  // namespace subrec_effect_detail

std::uint32_t effect_property_length(std::uint32_t effect_type, std::uint32_t version, std::uint32_t stored_size) {
    for (const auto& f : subrec_effect_detail::kFixedLengths) {
        if (f.type == effect_type && f.version == version) return f.length;
    }
    return stored_size;
}

Result<EffectNode> read_effect_node(SerialFile& file, std::uint32_t effect_type,
                                    std::vector<EffectNode>& siblings, std::uint32_t depth) {
    // One open node: it is reading either its sibling chain or its children.
    // `owner` is the index of the open node whose children list this node goes
    // to, or -1 for the caller's list.
    struct Open {
        EffectNode node;
        std::uint32_t depth;
        std::ptrdiff_t owner;
        bool reading_children;
    };
    std::vector<Open> open;
    std::uint32_t type = effect_type;
    std::uint32_t d = depth;
    std::ptrdiff_t owner = -1;
    bool enter = true;
    for (;;) {
        if (enter) {
            if (d > kMaxEffectTreeDepth) return fail("effect tree too deep");
            VANTO_TRY(node, subrec_effect_detail::read_node_head(file, type, d));
            open.push_back(Open{std::move(node), d, owner, false});
            VANTO_TRY(has_sibling, file.read_u32());
            if (has_sibling != 0) {
                VANTO_TRY(t2, file.read_u32());
                type = t2;
                ++d;
                continue;  // same owner list
            }
        }
        Open& top = open.back();
        if (!top.reading_children) {
            top.reading_children = true;
            VANTO_TRY(has_child, file.read_u32());
            if (has_child != 0) {
                VANTO_TRY(t3, file.read_u32());
                type = t3;
                d = top.depth + 1;
                owner = static_cast<std::ptrdiff_t>(open.size()) - 1;
                enter = true;
                continue;
            }
        }
        // The node is complete: it goes to the front of its list, or back to the caller.
        EffectNode done = std::move(top.node);
        const std::ptrdiff_t list_owner = top.owner;
        open.pop_back();
        if (open.empty()) return done;
        auto& list = list_owner < 0 ? siblings : open[static_cast<std::size_t>(list_owner)].node.children;
        list.insert(list.begin(), std::move(done));
        enter = false;
    }
}

}  // namespace vanto::data

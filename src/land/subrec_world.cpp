#include "land/subrec_world.hpp"

#include <fmt/core.h>

#include <algorithm>
#include <bit>
#include <utility>

#include "data/fsys.hpp"
#include "platform/error.hpp"

namespace vanto::land {

namespace subrec_world_detail {

Result<std::uint32_t> read_rain_u32_at(data::SerialFile& file, std::uint64_t start, std::uint64_t offset) {
    file.position = start + offset;
    return file.read_u32();
}

Result<LandGate> read_gate_body(data::SerialFile& file, std::uint32_t version) {
    LandGate gate;
    VANTO_TRY(name, file.read_fixed_string(65));
    gate.name = std::move(name);
    if (version == 0x100) {
        VANTO_CHECK(file.skip_bytes(3));
        std::uint32_t k[4] = {};
        for (auto& word : k) {
            VANTO_TRY(v, file.read_u32());
            word = v;
        }
        VANTO_CHECK(file.skip_bytes(8));
        VANTO_TRY(p, file.read_vec3());
        VANTO_TRY(q, file.read_vec3());
        VANTO_TRY(n, file.read_u32());
        VANTO_CHECK(file.skip_bytes(std::uint64_t{n} * 12));
        gate.word1 = k[1];
        gate.point1 = q;
        gate.point2 = p;
        gate.word2 = k[0];
        gate.word3 = k[2];
        gate.word4 = k[3];
        return gate;
    }
    VANTO_CHECK(file.skip_bytes(version == 0x101 ? 3 : 67));
    VANTO_TRY(m1, file.read_u32());
    VANTO_TRY(m2, file.read_u32());
    VANTO_TRY(n, file.read_u32());
    gate.word1 = m1;
    gate.word2 = m2;
    if (version == 0x103) {
        VANTO_CHECK(file.skip_bytes(552));
        VANTO_TRY(e1, file.read_f32x8());
        VANTO_TRY(e2, file.read_f32x8());
        VANTO_CHECK(file.skip_bytes(12));
        gate.word3 = std::bit_cast<std::uint32_t>(e1[0]);
        gate.word4 = std::bit_cast<std::uint32_t>(e2[0]);
    } else {
        VANTO_TRY(m4, file.read_u32());
        VANTO_TRY(m5, file.read_u32());
        VANTO_CHECK(file.skip_bytes(8));
        gate.word3 = m4;
        gate.word4 = m5;
    }
    VANTO_TRY(p, file.read_vec3());
    VANTO_TRY(q, file.read_vec3());
    VANTO_CHECK(file.skip_bytes(std::uint64_t{n} * 12));
    gate.point1 = p;
    gate.point2 = q;
    return gate;
}

Result<void> read_object_octree_node(data::SerialFile& file, std::vector<FrameNode>& frames) {
    // Field by field, so a cut-short node names the field it broke in.
    VANTO_CHECK(file.read_u32());
    VANTO_CHECK(file.skip_bytes(24));
    VANTO_CHECK(file.read_u32());
    VANTO_TRY(size, file.read_u32());
    const std::uint64_t start = file.position;
    // The whole data field must be there before any of it is looked at.
    VANTO_CHECK(file.skip_bytes(size));
    if (size > 3) {
        file.position = start;
        VANTO_TRY(has_frames, file.read_u32());
        if (has_frames != 0) {
            VANTO_TRY(read, read_frame_tree(file, 0));
            for (auto& f : read) frames.push_back(std::move(f));
        }
        file.position = start + size;
    }
    return {};
}

Result<void> read_piece_node(data::SerialFile& file, std::string_view manager_name,
                             std::vector<PieceInstance>& instances) {
    VANTO_CHECK(file.skip_bytes(24));
    VANTO_TRY(stored, file.read_u32());
    const auto count = static_cast<std::int32_t>(stored);
    // One cursor over the instances; the first read that does not fit ends them.
    auto c = file.cursor();
    for (std::int32_t i = 0; i < count; ++i) {
        c.skip(24);
        const data::SerialMatrix4 m = c.matrix4();
        if (!c.ok()) break;
        instances.push_back(PieceInstance{std::string(manager_name), m});
    }
    return file.settle(c);
}

}  // namespace subrec_world_detail

Result<std::string> read_level_header(const std::filesystem::path& client_root, std::string_view level_name, const data::DataKeys& keys) {
    auto bytes = data::read_client_file(client_root, {"data", "glogic", "level", level_name});
    if (!bytes) return fail(fmt::format("level file {} not found", level_name));
    return read_level_header_bytes(std::move(*bytes), level_name, keys);
}

Result<std::string> read_level_header_bytes(std::vector<std::uint8_t> bytes, std::string_view level_name, const data::DataKeys& keys) {
    VANTO_TRY(file, data::open_serial_file(std::move(bytes), level_name, keys));
    if (file.version >= 0x200) {
        data::switch_encode_type(file, data::EncodeType::Level);
    } else if (file.version >= 0x100) {
        data::switch_encode_type(file, data::EncodeType::Old);
    }
    if (file.version != kLevelVersion) {
        return fail(fmt::format("{}: level version 0x{:x} not supported", level_name, file.version));
    }
    VANTO_TRY(head_version, file.read_u32());
    VANTO_CHECK(file.skip_bytes(4));
    VANTO_TRY(a, file.read_string());
    VANTO_TRY(b, file.read_string());
    if (head_version == 0x101) return a;
    if (head_version == 0x102) return b;
    return fail(fmt::format("{}: SLEVEL_HEAD version 0x{:x}", level_name, head_version));
}

Result<RainSettings> read_rain_settings(data::SerialFile& file) {
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    const std::uint64_t start = file.position;
    RainSettings rain;
    // Field number (1..7) at each body offset, in offset order.
    std::vector<std::pair<std::uint64_t, int>> layout;
    switch (version) {
    case 0x101:
    case 0x102:
        layout = {{0, 1}, {20, 7}};
        break;
    case 0x103:
        layout = {{0, 1}, {4, 6}, {8, 3}, {12, 4}, {16, 5}, {20, 7}, {24, 2}};
        break;
    case 0x104:
        layout = {{0, 1}, {4, 2}, {8, 3}, {12, 4}, {16, 5}, {20, 6}, {24, 7}};
        break;
    default:
        break;
    }
    for (auto [offset, field] : layout) {
        VANTO_TRY(word, subrec_world_detail::read_rain_u32_at(file, start, offset));
        const float real = std::bit_cast<float>(word);
        switch (field) {
        case 1: rain.drop_count = word; break;
        case 2: rain.drop_colour = word; break;
        case 3: rain.spawn_height = word; break;
        case 4: rain.drop_length = real; break;
        case 5: rain.speed_scale = real; break;
        case 6: rain.spawn_spread = word; break;
        default: rain.respawn_floor = real; break;
        }
    }
    rain.drop_count = std::min(rain.drop_count, kMaxRainDrops);
    file.position = start + size;
    return rain;
}

Result<void> read_octree(data::SerialFile& file, OctreeNodeSink& sink, std::uint32_t depth) {
    // Subtrees still to read, the next one on top: pre-order needs the first
    // child's whole subtree before the second child.
    std::vector<std::uint32_t> pending{depth};
    while (!pending.empty()) {
        const std::uint32_t d = pending.back();
        pending.pop_back();
        if (d >= kStaticOctreeDepthLimit) return fail("octree too deep");
        VANTO_TRY(present, file.read_u32());
        if (present == 0) continue;
        VANTO_CHECK(sink.read_octree_node(file));
        pending.push_back(d + 1);  // second child
        pending.push_back(d + 1);  // first child
    }
    return {};
}

Result<void> read_object_octree(data::SerialFile& file, std::vector<FrameNode>& frames, std::uint32_t depth) {
    struct Open {
        std::uint32_t depth;
        int children_seen;
    };
    if (depth > kMaxObjectOctreeDepth) return fail("octree too deep");
    VANTO_CHECK(subrec_world_detail::read_object_octree_node(file, frames));
    std::vector<Open> open{{depth, 0}};
    while (!open.empty()) {
        Open& top = open.back();
        if (top.children_seen == 8) {
            open.pop_back();
            continue;
        }
        ++top.children_seen;
        const std::uint32_t child_depth = top.depth + 1;
        VANTO_TRY(present, file.read_u32());
        if (present == 0) continue;
        if (child_depth > kMaxObjectOctreeDepth) return fail("octree too deep");
        VANTO_CHECK(subrec_world_detail::read_object_octree_node(file, frames));
        open.push_back(Open{child_depth, 0});
    }
    return {};
}

Result<void> read_piece_block(data::SerialFile& file, std::vector<PieceInstance>& instances) {
    VANTO_TRY(count, file.read_u32());
    if (count > kMaxPieceManagers) return fail(fmt::format("piece manager count {}", count));
    for (std::uint32_t i = 0; i < count; ++i) {
        VANTO_TRY(name, file.read_string());
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(has_tree, file.read_u32());
        if (has_tree != 0) VANTO_CHECK(read_piece_tree(file, name, instances, 0));
    }
    return {};
}

Result<void> read_piece_tree(data::SerialFile& file, std::string_view manager_name,
                             std::vector<PieceInstance>& instances, std::uint32_t depth) {
    // Depths of the nodes whose first child is being read; each still owes the
    // flag of its second child.
    std::vector<std::uint32_t> owes_second;
    std::uint32_t d = depth;
    for (;;) {
        if (d > kMaxPieceTreeDepth) return fail("piece tree too deep");
        VANTO_CHECK(subrec_world_detail::read_piece_node(file, manager_name, instances));
        VANTO_TRY(has_first, file.read_u32());
        if (has_first != 0) {
            owes_second.push_back(d);
            ++d;
            continue;
        }
        for (;;) {
            VANTO_TRY(has_second, file.read_u32());
            if (has_second != 0) {
                ++d;
                break;
            }
            if (owes_second.empty()) return {};
            d = owes_second.back();
            owes_second.pop_back();
        }
    }
}

Result<std::vector<LandGate>> read_gate_list(data::SerialFile& file) {
    std::vector<LandGate> gates;
    for (;;) {
        VANTO_TRY(more, file.read_u32());
        if (more == 0) return gates;
        if (gates.size() > kGateListLimit) return fail("gate list too long");
        VANTO_TRY(version, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        if (version < 0x100 || version > 0x103) {
            VANTO_CHECK(file.skip_bytes(size));
            continue;
        }
        VANTO_TRY(gate, subrec_world_detail::read_gate_body(file, version));
        gates.push_back(std::move(gate));
    }
}

Result<void> read_wld_node(data::SerialFile& file, WldNodeRecord& node) {
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    auto world = [&]() -> Result<void> {
        VANTO_TRY(present, file.read_u32());
        if (present != 0) return node.read_wld_file(file);
        return {};
    };
    auto extras = [&]() -> Result<void> {
        VANTO_TRY(present, file.read_u32());
        if (present != 0) return skip_node_extras(file, node.frames);
        return {};
    };
    if (version == 0x101) {
        VANTO_CHECK(world());
        return extras();
    }
    if (version >= 0x102 && version <= 0x104) {
        VANTO_CHECK(extras());
        return world();
    }
    file.position += size;
    return {};
}

}  // namespace vanto::land

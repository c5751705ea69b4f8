#include "skin/skeleton.hpp"

#include "math/decompose.hpp"

namespace vanto::skin {

namespace {

bool same_ascii_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

SkinBone fresh_bone(std::optional<std::size_t> parent, std::string name) {
    SkinBone b;
    b.parent = parent;
    b.name = std::move(name);
    return b;
}

}  // namespace

Skeleton make_root_skeleton(std::string name) {
    Skeleton s;
    s.name = std::move(name);
    s.bones.push_back(fresh_bone(std::nullopt, std::string(kRootBoneName)));
    return s;
}

void add_frame_bone(Skeleton& skeleton, std::size_t parent, const XDataObject& frame) {
    if (frame.name.empty()) return;
    const std::size_t index = skeleton.bones.size();
    skeleton.bones.push_back(fresh_bone(parent, frame.name));
    skeleton.index.try_emplace(frame.name, index);
    skeleton.bones[parent].children.push_back(index);
    for (const XDataObject& child : frame.children) {
        if (same_ascii_nocase(child.type_name, "frame")) {
            add_frame_bone(skeleton, index, child);
        } else if (same_ascii_nocase(child.type_name, "FrameTransformMatrix")) {
            std::size_t pos = 0;
            auto m = read_x_matrix(child.values, pos);
            // A short matrix leaves the bone as it was: the frame still counts.
            if (!m) continue;
            SkinBone& bone = skeleton.bones[index];
            bone.local = *m;
            const math::TransformParts parts = math::decompose_matrix(*m);
            bone.bind = BoneTransform{parts.rotation, parts.scale, parts.translation};
            bone.pose = bone.bind;
            bone.blend_pose = bone.bind;
        }
    }
}

Result<Skeleton> build_skeleton(std::string name, std::span<const XDataObject> objects) {
    Skeleton s = make_root_skeleton(std::move(name));
    for (const XDataObject& o : objects) {
        if (same_ascii_nocase(o.type_name, "frame")) add_frame_bone(s, 0, o);
    }
    if (s.bones.size() <= 1) return fail(s.name + ": no bones");
    return s;
}

std::optional<std::size_t> find_bone_index(const Skeleton& skeleton, std::string_view name) {
    auto it = skeleton.index.find(name);
    if (it == skeleton.index.end()) return std::nullopt;
    return it->second;
}

std::optional<std::size_t> or_left_hand_bone(const Skeleton& skeleton, std::optional<std::size_t> found) {
    if (found) return found;
    return find_bone_index(skeleton, "slot_lhand");
}

void bind_track_bones(AnimationClip& clip, const Skeleton& skeleton) {
    for (auto* list : {&clip.first_tracks, &clip.second_tracks}) {
        for (AnimationTrack& t : *list) {
            const auto bone = find_bone_index(skeleton, t.bone_name);
            t.bound = bone.has_value();
            t.bone = bone.value_or(0);
        }
    }
}

}  // namespace vanto::skin

#pragma once
// A small posed model for the character-effect tests: a root, a turned hand
// with a sword piece in slot 4 (named points STRIKE01 and STRIKE02), a tip and
// a chest bone; and writers of the effect record bodies in their stored layouts.
#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "effect/character.hpp"
#include "sample/sample_chareff.hpp"
#include "skin/char.hpp"

namespace vanto::effect::fixture {

// A body of effect-record bytes (the sample writer's), made into a record.
struct Body : sample::EffectRecordBody {
    using sample::EffectRecordBody::EffectRecordBody;
    CharEffectRecord record(std::uint32_t kind, std::uint32_t version) const { return {kind, version, b}; }
};

// Where the fields of a `GroupOnBone` body lie, by version.
struct GroupAt {
    std::size_t size, flags, life, show, scale, name, bone_a, bone_b, ratio;
};
inline GroupAt group_at(std::uint32_t v) {
    if (v <= 0x103) return {348, 0, 0, 332, 340, 4, 264, 296, 344};
    if (v == 0x104) return {356, 4, 8, 340, 348, 12, 272, 304, 352};
    if (v == 0x105) return {352, 0, 4, 336, 344, 8, 268, 300, 348};
    return {v == 0x106 ? 360u : v == 0x107 ? 424u : 428u, 0, 16, 12, 20, 36, 296, 328, 24};
}

struct GroupSpec {
    std::uint32_t version = 0x106;
    std::string name{"glow.egp"};
    std::string bone_a{"STRIKE01"};
    std::string bone_b{};
    std::uint32_t flags{};
    float life{2};
    float scale{1};
    std::uint32_t show{};
    float ratio{};
};
inline CharEffectRecord group_record(const GroupSpec& s) {
    const GroupAt at = group_at(s.version);
    Body body(at.size);
    if (s.version > 0x103) body.u32(at.flags, s.flags).f32(at.life, s.life);
    if (s.version != 0x101) body.f32(at.scale, s.scale);
    body.u32(at.show, s.show).text(at.name, s.name).text(at.bone_a, s.bone_a).text(at.bone_b, s.bone_b);
    if (s.version >= 0x103) body.f32(at.ratio, s.ratio);
    if (s.version >= 0x107) {
        for (int i = 0; i < 16; ++i) body.f32(360 + 4 * static_cast<std::size_t>(i), i % 5 == 0 ? 2.0f : 0.0f);
    }
    body.b.resize(at.size);
    return body.record(kGroupOnBone, s.version);
}

// A `BoneTrail` of version 0x106 and up (or 0x105): seconds at 8.
inline CharEffectRecord trail_record(std::uint32_t version, float seconds, std::string_view a = "STRIKE01",
                                     std::string_view b = "STRIKE02", std::uint32_t flags = 0x10) {
    Body body(220);
    body.u32(0, flags).u32(4, 7).f32(8, seconds).u32(12, 0xFFFFD080u).u32(16, 0x00FF8040u);
    body.text(28, "fx_trail.tga").text(156, a).text(188, b);
    return body.record(kBoneTrail, version);
}
// A `BoneTrail` of version 0x104: a frame count at 72, always shown.
inline CharEffectRecord old_trail_record(std::uint32_t frames) {
    Body body(380);
    body.text(8, "STRIKE01").text(40, "STRIKE02").u32(72, frames).u32(92, 1).text(120, "fx_trail.tga");
    return body.record(kBoneTrail, 0x104);
}

// A `BoneLines` body of version 0x102 or 0x103 (pairs, then names).
inline Body bone_lines_body(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& pairs,
                            const std::vector<std::string>& names, float life = 1.0f, std::uint32_t rate = 30) {
    Body body(232);
    body.u32(4, 2).u32(8, rate).u32(12, 0xFF204080u).u32(16, 0x00FFFFFFu).f32(40, life).f32(48, 0.5f);
    body.f32(84, 0).f32(88, 1).text(104, "fx_spark.tga").text(168, "fx_spark.tga");
    body.b.resize(232);
    body.add(static_cast<std::uint32_t>(pairs.size()));
    for (const auto& [a, b] : pairs) body.add(a).add(b);
    body.add(static_cast<std::uint32_t>(names.size()));
    for (const auto& n : names) body.add_text(n);
    return body;
}

// A `Particles` body: the head, then the point list (version 0x101: a skipped
// list of 12-byte entries first).
inline Body particles_body(std::uint32_t flags, std::uint32_t rate, float l1, float l2,
                           const std::vector<math::Vec3>& points, std::uint32_t colour = 0x80FFFFFFu,
                           std::uint32_t columns = 0, std::uint32_t rows = 0) {
    Body body(124);
    body.u32(0, flags).u32(4, rate).f32(8, 0.5f).u32(12, colour).f32(16, 1).f32(20, 0.5f).f32(24, 2);
    body.f32(28, l1).f32(32, l2).f32(44, 1).f32(48, 3).u32(52, columns).u32(56, rows).text(60, "fx_ember.tga");
    body.b.resize(124);
    body.add(static_cast<std::uint32_t>(points.size()));
    for (const auto& p : points) body.add_f(p.x).add_f(p.y).add_f(p.z).add(0);
    return body;
}

inline math::Mat4 moved(math::Mat4 m, math::Vec3 t) {
    m.m[3][0] = t.x;
    m.m[3][1] = t.y;
    m.m[3][2] = t.z;
    return m;
}
inline math::Vec3 translation(const math::Mat4& m) { return {m.m[3][0], m.m[3][1], m.m[3][2]}; }

// A quarter turn about y.
inline math::Mat4 turned() {
    math::Mat4 r = math::Mat4::identity();
    r.m[0][0] = 0, r.m[0][2] = -1, r.m[2][0] = 1, r.m[2][2] = 0;
    return r;
}

inline constexpr std::size_t kSwordSlot = 4;
inline constexpr std::size_t kHandBone = 1;

struct PosedModel {
    skin::SkinnedModel m;
    std::shared_ptr<skin::PieceFile> piece = std::make_shared<skin::PieceFile>();

    PosedModel() {
        auto bone = [&](std::string name, math::Mat4 world) {
            skin::SkinBone b;
            b.name = name;
            b.world = world;
            if (!m.skeleton.bones.empty()) m.skeleton.index.emplace(name, m.skeleton.bones.size());
            m.skeleton.bones.push_back(std::move(b));
        };
        bone("__ROOT", moved(math::Mat4::identity(), {0.5f, 0, 0.25f}));
        bone("Hand", moved(turned(), {1, 2, 3}));
        bone("Tip", moved(math::Mat4::identity(), {1, 6, 3}));
        bone("Chest", moved(math::Mat4::identity(), {0, 4, 0}));

        piece->file_name = "sword.cps";
        data::TracePoint strike1{"STRIKE01", {0, 1, 0}, {0, 0, 1}, {}};
        data::TracePoint strike2{"STRIKE02", {0, 3, 0}, {0, 0, 1}, {}};
        piece->traces = {strike1, strike2};
        auto set = std::make_shared<skin::MeshSet>();
        set->containers.emplace_back();
        set->containers.back().parent_matrix = moved(math::Mat4::identity(), {0, 0.5f, 0});
        skin::PieceSlot& slot = m.pieces[kSwordSlot];
        slot.filled = true;
        slot.visible = 1;
        slot.piece = piece;
        slot.mesh_set = set;
        slot.attach_bone = kHandBone;
    }
    // Sets the sword piece's records.
    void records(std::vector<CharEffectRecord> r) { piece->records = std::move(r); }

    // A clip of that kind playing at `ticks`, with the given effect entries.
    void play(std::uint32_t kind, float ticks, std::vector<skin::ClipEffect> effects = {}) {
        skin::AnimationClip c;
        c.name = "attack";
        c.kind = kind;
        c.effects = std::move(effects);
        m.clips = {std::move(c)};
        m.current_slot.present = true;
        m.current_slot.clip = 0;
        m.current_slot.time = ticks;
    }

    std::vector<CharEffectDesc> attach(std::string_view owner = "pc7") const {
        CharEffectList list;
        attach_character_effects(m, owner, list);
        return {list.begin(), list.end()};
    }
};

// A clip's animation-effect entry.
inline skin::ClipEffect clip_effect(std::string group, std::string bone_a, std::string bone_b, std::uint32_t flags,
                                    std::uint32_t start, float blend = 0, float scale = 1) {
    skin::ClipEffect e;
    e.names = {std::move(group), std::move(bone_a), std::move(bone_b)};
    e.values = {flags, start, std::bit_cast<std::uint32_t>(blend), std::bit_cast<std::uint32_t>(scale)};
    return e;
}

inline std::vector<std::string> keys_of(const std::vector<CharEffectDesc>& list) {
    std::vector<std::string> out;
    for (const auto& d : list) out.push_back(d.key);
    return out;
}

}  // namespace vanto::effect::fixture

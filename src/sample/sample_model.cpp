#include "sample/sample_model.hpp"

#include "sample/byte_out.hpp"
#include "sample/sample_chareff.hpp"
#include "sample/sample_effskin.hpp"

#include <fmt/core.h>
#include <fmt/format.h>

#include <bit>
#include <cmath>
#include <iterator>
#include <utility>

#include "data/encode_type.hpp"
#include "data/sfile.hpp"
#include "platform/files.hpp"
#include "rules/classes.hpp"
#include "sample/sample_tables.hpp"
#include "sample/sample_x.hpp"
#include "skin/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {

namespace sample_model_detail {

namespace fs = std::filesystem;

using Out = ByteOut;

constexpr std::array<float, 16> kIdentity{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// The serial header: a 128-byte type name and the header version.
Out serial_start(std::string_view type_name, std::uint32_t header_version) {
    Out o;
    o.fixed(type_name, data::kSerialTypeNameSize).u32(header_version);
    return o;
}

// Stores the bytes from `from` on through the key file's table of `type`.
Result<ModelBytes> scrambled(ModelBytes bytes, std::size_t from, data::EncodeType type, const data::DataKeys& keys) {
    const auto& table = keys.encode_tables[static_cast<std::size_t>(type)];
    if (!table) {
        return fail(fmt::format("sample models: encode type {} table is not configured", data::encode_type_name(type)));
    }
    for (std::size_t i = from; i < bytes.size(); ++i) bytes[i] = (*table)[bytes[i]];
    return bytes;
}

// Files that keep their own format version after the header (.chf, .cps, .abl, .abf).
constexpr std::size_t kOwnVersionBody = data::kSerialHeaderSize + 4;

void piece_table(Out& o, const std::vector<std::string>& pieces) {
    o.u32(static_cast<std::uint32_t>(pieces.size()));
    for (const auto& p : pieces) {
        o.u32(p.empty() ? 0 : 1);
        if (!p.empty()) o.text(p);
    }
}

void animation_list(Out& o, const std::vector<std::string>& animations) {
    o.u32(static_cast<std::uint32_t>(animations.size()));
    for (const auto& a : animations) o.text(a);
}

void box(Out& o, const ChfSpec& s) { o.u32(1).floats(s.box_max).floats(s.box_min); }

struct Bone {
    std::string_view name;
    int parent;
    std::array<float, 3> offset;
};

// A standing figure about 20 units tall, feet at the origin.
constexpr std::array<Bone, 16> kBones{{
    {"Root", -1, {0, 0, 0}},
    {"Bip01", 0, {0, 10, 0}},
    {"Pelvis", 1, {0, 0, 0}},
    {"Spine", 2, {0, 3, 0}},
    {"Neck", 3, {0, 4, 0}},
    {"Head", 4, {0, 2, 0}},
    {"L_UpperArm", 3, {3, 3, 0}},
    {"slot_lhand", 6, {0, -6, 0}},
    {"whal_slot", 3, {0, 2, -2}},
    {"R_UpperArm", 3, {-3, 3, 0}},
    {"R_Hand", 9, {0, -6, 0}},
    {"slot_rhand", 10, {0, -1, 0}},
    {"L_Thigh", 2, {1.5f, 0, 0}},
    {"L_Foot", 12, {0, -9, 0}},
    {"R_Thigh", 2, {-1.5f, 0, 0}},
    {"R_Foot", 14, {0, -9, 0}},
}};

std::array<float, 3> bone_position(std::size_t bone) {
    std::array<float, 3> p{0, 0, 0};
    for (int b = static_cast<int>(bone); b >= 0; b = kBones[static_cast<std::size_t>(b)].parent) {
        for (std::size_t i = 0; i < 3; ++i) p[i] += kBones[static_cast<std::size_t>(b)].offset[i];
    }
    return p;
}

std::size_t bone_index(std::string_view name) {
    for (std::size_t i = 0; i < kBones.size(); ++i)
        if (kBones[i].name == name) return i;
    return 0;
}

std::string floats_text(std::span<const float> v) {
    std::string s;
    for (float x : v) fmt::format_to(std::back_inserter(s), "{};", x);
    return s + "\n";
}

void frame_text(std::string& out, std::size_t bone) {
    const auto& b = kBones[bone];
    std::array<float, 16> m = kIdentity;
    m[12] = b.offset[0], m[13] = b.offset[1], m[14] = b.offset[2];
    out += fmt::format("Frame {} {{\nFrameTransformMatrix {{\n{}}}\n", b.name, floats_text(m));
    for (std::size_t c = 0; c < kBones.size(); ++c)
        if (kBones[c].parent == static_cast<int>(bone)) frame_text(out, c);
    out += "}\n";
}

std::string skeleton_text() {
    std::string out = "xof 0303txt 0032\n";
    frame_text(out, 0);
    return out;
}

// A box mesh named `container`, bound whole to `bone`, beside the skeleton's frames.
std::string box_mesh_text(std::string_view container, std::string_view bone, std::array<float, 3> centre,
                          std::array<float, 3> half, std::string_view texture) {
    std::string out = skeleton_text();
    out += fmt::format("Mesh {} {{\n8;\n", container);
    std::vector<float> pos;
    for (int i = 0; i < 8; ++i) {
        pos.push_back(centre[0] + ((i & 1) ? half[0] : -half[0]));
        pos.push_back(centre[1] + ((i & 2) ? half[1] : -half[1]));
        pos.push_back(centre[2] + ((i & 4) ? half[2] : -half[2]));
    }
    out += floats_text(pos);
    out += "6;\n4;0;1;3;2;4;4;6;7;5;4;0;4;5;1;4;2;3;7;6;4;0;2;6;4;4;1;5;7;3;\n";
    out += "MeshTextureCoords {\n8;\n";
    std::vector<float> uv;
    for (int i = 0; i < 8; ++i) uv.insert(uv.end(), {static_cast<float>(i & 1), static_cast<float>((i >> 1) & 1)});
    out += floats_text(uv) + "}\n";
    out += fmt::format("MeshMaterialList {{\n1;6;0;0;0;0;0;0;\nMaterial {}_material {{\n1;1;1;1;8;0.2;0.2;0.2;0;0;0;\n"
                       "TextureFilename {{\n\"{}\";\n}}\n}}\n}}\n",
                       container, texture);
    const auto at = bone_position(bone_index(bone));
    std::array<float, 16> offset = kIdentity;
    offset[12] = -at[0], offset[13] = -at[1], offset[14] = -at[2];
    out += fmt::format("SkinWeights {{\n\"{}\";\n8;\n0;1;2;3;4;5;6;7;\n1;1;1;1;1;1;1;1;\n{}}}\n", bone,
                       floats_text(offset));
    out += "}\n";
    return out;
}

ModelBytes bytes_of(std::string_view s) { return ModelBytes(s.begin(), s.end()); }

Result<void> write(const fs::path& root, std::string_view relative, std::span<const std::uint8_t> bytes) {
    return write_under(root, relative, bytes);
}

Result<void> write_made(const fs::path& root, std::string_view relative, Result<ModelBytes> made) {
    if (!made) return fail(made.error());
    return write(root, relative, *made);
}

struct MeshPart {
    std::string_view file, container, bone;
    std::array<float, 3> centre, half;
    std::string_view texture;
    bool scrambled;
};

constexpr std::array<MeshPart, 11> kMeshes{{
    {"sample_body", "body", "Spine", {0, 14, 0}, {3, 4, 1.5f}, "sample_body.tga", false},
    {"sample_legs", "legs", "Pelvis", {0, 5, 0}, {2.5f, 5, 1.5f}, "sample_legs.tga", false},
    {"sample_head00", "head00", "Head", {0, 19, 0}, {1.5f, 1.5f, 1.5f}, "sample_head.tga", false},
    {"sample_head01", "head01", "Head", {0, 19, 0}, {1.4f, 1.7f, 1.4f}, "sample_head.tga", true},
    {"sample_head02", "head02", "Head", {0, 19, 0}, {1.6f, 1.4f, 1.6f}, "sample_head.tga", false},
    {"sample_head03", "head03", "Head", {0, 19, 0}, {1.5f, 1.8f, 1.3f}, "sample_head.tga", false},
    {"sample_hair00", "hair00", "Head", {0, 20.5f, 0}, {1.6f, 0.5f, 1.6f}, "sample_hair.tga", false},
    {"sample_hair01", "hair01", "Head", {0, 20.5f, -0.5f}, {1.6f, 0.8f, 1.8f}, "sample_hair.tga", false},
    {"sample_hair02", "hair02", "Head", {0, 21, 0}, {1.2f, 1, 1.2f}, "sample_hair.tga", false},
    {"sample_hair03", "hair03", "Head", {0, 20, -1}, {1.7f, 2, 0.6f}, "sample_hair.tga", false},
    {"sample_sword", "sword", "slot_rhand", {0, 3, 0}, {0.2f, 3.5f, 0.5f}, "sample_sword.tga", true},
}};

struct ClipPlan {
    std::string_view animation;  // as the character files name it
    std::string_view clip;       // the configuration's clip name
    std::uint32_t cfg_version, key_version, kind, sub_kind, end;
};

// The clip kinds the lobby, movement and combat use.
constexpr std::array<ClipPlan, 11> kClips{{
    {"sample_stand.ani", "sample_stand", 0x108, 0x101, 0, 0, 4800},
    {"sample_idle.ani", "sample_idle", 0x104, 0x100, 1, 0, 9600},
    {"sample_walk.ani", "sample_walk", 0x110, 0x102, 2, 0, 4800},
    {"sample_run.ani", "sample_run_v2-1", 0x113, 0x104, 3, 0, 3200},
    {"sample_attack.ani", "sample_attack", 0x200, 0x200, 5, 0, 4800},
    {"sample_death.ani", "sample_death", 0x107, 0x103, 6, 0, 7200},
    {"sample_bow.ani", "sample_bow", 0x115, 0x101, 4, 1, 4800},
    {"sample_choose.ani", "sample_choose", 0x105, 0x101, 13, 0, 6000},
    {"sample_swing.ani", "sample_swing", 0x108, 0x101, 4, 0, 4800},
    {"sample_flinch.ani", "sample_flinch", 0x108, 0x101, 11, 0, 2400},
    {"sample_strike.ani", "sample_strike", 0x200, 0x200, kSampleStrikeClipKind, kSampleStrikeClipSubKind, 4800},
}};

CfgSpec clip_spec(const ClipPlan& p) {
    CfgSpec s;
    s.version = p.cfg_version;
    s.name = std::string(p.clip);
    s.kind = p.kind;
    s.sub_kind = p.sub_kind;
    s.end = p.end;
    s.flags = p.kind == 6 ? 0 : 0x10;  // death plays once
    if (p.kind == kSampleStrikeClipKind && p.sub_kind == kSampleStrikeClipSubKind) {
        // The skill Strike: two blows of the main weapon.
        s.hits = {{4, 0, kSampleStrikeFirstTick}, {4, 0, kSampleStrikeSecondTick}};
        s.events = {{"STRIKE01", kSampleStrikeFirstTick}, {"STRIKE02", kSampleStrikeSecondTick}};
    } else if (p.kind == 5) {
        s.hits = {{0, 1, 1800}, {4, 2, 2600}};
        s.events = {{"STRIKE01", 1800}, {"STRIKE02", 2600}};
        // The slash follows the right hand from the swing's start.
        s.effects = {{"slash.egp", "R_Hand", 0x1000, 0, 1.0f}};
    }
    if (p.kind == 4 && p.sub_kind == 0) {
        // The swing of the unarmed and plain-sword stance: the blow lands with
        // the main weapon (slot 4) half-way through.
        s.hits = {{4, 0, 2400}};
        // The blade whooshes as it starts down; the game plays it at the swinger.
        s.events = {{"swing.wav", 1200}};
        s.flags = 0;
    }
    if (p.kind == 11) s.flags = 0;  // the flinch plays once
    if (p.kind == 13) s.flags = 0;  // the lobby's choose clip plays once, then the stance
    return s;
}

struct PiecePlan {
    std::string file;
    CpsSpec spec;
};

// The pieces the class files and the character files name, in several versions.
std::vector<PiecePlan> piece_plans() {
    std::vector<PiecePlan> out;
    const std::array<std::uint32_t, 4> head_versions{0x104, 0x110, 0x115, 0x200};
    const std::array<std::uint32_t, 4> hair_versions{0x108, 0x113, 0x117, 0x201};
    for (std::uint32_t i = 0; i < 4; ++i) {
        out.push_back({fmt::format("head{:02}.cps", i),
                       {head_versions[i], fmt::format("sample_head{:02}.x", i), fmt::format("head{:02}", i),
                        "sample_head.tga", 0, 0, {"HEAD_TOP"}}});
        out.push_back({fmt::format("hair{:02}.cps", i),
                       {hair_versions[i], fmt::format("sample_hair{:02}.x", i), fmt::format("hair{:02}", i),
                        "sample_hair.tga", 8, 0, {}}});
    }
    // Projectiles and hit sparks land at ARROW01, at the chest.
    out.push_back({"sm_body.cps", {0x112, "sample_body.x", "body", "sample_body.tga", 1, 0, {"ARROW01", "CHEST"}}});
    out.back().spec.trace_at = {{0, 9, 0}};
    out.back().spec.records = sample_body_char_effects();
    out.push_back({"sw_body.cps", {0x200, "sample_body.x", "body", "sample_body.tga", 1, 0, {"CHEST"}}});
    out.back().spec.records = sample_body_char_effects();
    out.push_back({"sm_leg.cps", {0x107, "sample_legs.x", "legs", "sample_legs.tga", 2, 0, {}}});
    out.push_back({"sw_leg.cps", {0x116, "sample_legs.x", "legs", "sample_legs.tga", 2, 0, {}}});
    out.push_back({"sample_sword.cps",
                   {0x114, "sample_sword.x", "sword", "sample_sword.tga", 4, 0,
                    {std::string(kSwordStrikeA), std::string(kSwordStrikeB), "ARROW01", "TIP"}}});
    out.back().spec.trace_at = {kSwordStrikeAAt, kSwordStrikeBAt};
    out.back().spec.records = sample_sword_char_effects();
    for (auto& r : sample_sword_piece_records()) out.back().spec.records.push_back(std::move(r));
    out.push_back({"sample_bar.cps", {0x110, "bar_txt.x", "bar", "bar.dds", 0, 0, {}}});
    return out;
}

std::vector<std::string> animation_names() {
    std::vector<std::string> out;
    for (const auto& c : kClips) out.emplace_back(c.animation);
    return out;
}

}  // namespace sample_model_detail

std::vector<std::string> sample_bone_names() {
    std::vector<std::string> out;
    for (const auto& b : sample_model_detail::kBones) out.emplace_back(b.name);
    return out;
}

Result<ModelBytes> chf_file(const ChfSpec& s, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    Out o = serial_start("CHARACTER", 1);
    o.u32(s.version);
    switch (s.version) {
    case 0x103:
        o.f32(s.scale);
        piece_table(o, s.pieces);
        o.text(s.skeleton);
        animation_list(o, s.animations);
        box(o, s);
        o.u32(1).u32(s.flag ? 1 : 0).u32(1).f32(s.height).f32(s.radius).u32(1).zeros(40);
        break;
    case 0x104:
        piece_table(o, s.pieces);
        o.text(s.skeleton);
        animation_list(o, s.animations);
        o.f32(s.scale).u32(1).f32(s.height).f32(s.radius).u32(0);
        box(o, s);
        o.u32(1).u32(s.flag ? 1 : 0);
        break;
    case 0x106:
    case 0x107:
    case 0x108:
        piece_table(o, s.pieces);
        o.text(s.skeleton);
        animation_list(o, s.animations);
        o.f32(s.scale).u32(0).u32(1).f32(s.height).f32(s.radius).u32(1).zeros(12).text("spare");
        box(o, s);
        o.u32(1).u32(s.flag ? 1 : 0);
        break;
    case 0x200:
        o.text(s.skeleton);
        piece_table(o, s.pieces);
        animation_list(o, s.animations);
        o.f32(s.scale).f32(s.height).f32(s.radius).floats(s.box_max).floats(s.box_min).u32(s.flag ? 1 : 0);
        return scrambled(std::move(o.b), kOwnVersionBody, data::EncodeType::Container, keys);
    default: return fail(fmt::format("sample models: no character file writer for version 0x{:x}", s.version));
    }
    return std::move(o.b);
}

Result<ModelBytes> abf_file(const ChfSpec& s, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    Out o = serial_start("ATTACHBONE", 1);
    o.u32(s.version);
    if (s.version == 0x200) {
        o.text(s.skeleton);
        piece_table(o, s.pieces);
        animation_list(o, s.animations);
        o.f32(s.scale).f32(s.height).f32(s.radius).floats(s.box_max).floats(s.box_min).u32(s.flag ? 1 : 0);
        return scrambled(std::move(o.b), kOwnVersionBody, data::EncodeType::Container, keys);
    }
    if (s.version < 0x100 || s.version > 0x102) {
        return fail(fmt::format("sample models: no attached-bone character writer for version 0x{:x}", s.version));
    }
    piece_table(o, s.pieces);
    o.text(s.skeleton);
    animation_list(o, s.animations);
    o.f32(s.scale).u32(1).f32(s.height).f32(s.radius).u32(1).zeros(12).text("spare");
    box(o, s);
    o.u32(1).u32(s.flag ? 1 : 0);
    return std::move(o.b);
}

Result<ModelBytes> cps_file(const CpsSpec& s, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    const std::uint32_t v = s.version;
    Out o = serial_start("PIECE", 1);
    o.u32(v);
    auto texture_list = [&] { o.u32(1).u32(0x101).u32(0).u32(0).u32(100000).text(s.texture); };
    auto trace_list = [&] {
        o.u32(static_cast<std::uint32_t>(s.traces.size()));
        for (std::size_t i = 0; i < s.traces.size(); ++i) {
            const std::array<float, 3> at = i < s.trace_at.size() ? s.trace_at[i] : std::array<float, 3>{};
            o.text(s.traces[i]).u32(0x101).u32(0).zeros(4).floats(std::array<float, 6>{at[0], at[1], at[2], 0, 1, 0});
            // A placed point of a skinned piece moves with the container's first bone.
            if (i < s.trace_at.size()) {
                o.u32(1).u32(0).f32(1.0f);
            } else {
                o.u32(0);
            }
        }
    };
    auto record_list = [&] {
        o.u32(static_cast<std::uint32_t>(s.records.size()));
        for (const auto& r : s.records) {
            o.u32(r.kind).u32(r.version).u32(static_cast<std::uint32_t>(r.data.size()));
            o.b.insert(o.b.end(), r.data.begin(), r.data.end());
        }
    };
    if (v >= 0x104 && v <= 0x107) {
        o.u32(0).text(s.mesh).text("").u32(s.slot_code);
        if (v >= 0x106) o.u32(s.weapon_code);
        o.text(s.container);
        texture_list();
        trace_list();
        record_list();
        if (v >= 0x105) o.u32(0);
        return std::move(o.b);
    }
    const bool known = (v >= 0x108 && v <= 0x110) || (v >= 0x112 && v <= 0x117) || v == 0x200 || v == 0x201;
    if (!known) return fail(fmt::format("sample models: no piece writer for version 0x{:x}", v));
    o.u32(0).text("").text(s.mesh).text(s.container);
    if (v >= 0x112 && v <= 0x117) o.u32(0);
    texture_list();
    o.u32(s.slot_code).u32(s.weapon_code);
    if (v >= 0x112) o.text("grip").floats(kIdentity).u32(0);
    if (v == 0x108) {
        record_list();
        trace_list();
    } else {
        trace_list();
        record_list();
    }
    o.u32(0);
    if (v == 0x116 || v == 0x117) o.u32(0).text("");
    if (v > 0x1FF) return scrambled(std::move(o.b), kOwnVersionBody, data::EncodeType::Piece, keys);
    return std::move(o.b);
}

Result<ModelBytes> abl_file(const AblSpec& s, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    Out o = serial_start("ATTACHLINK", 1);
    o.u32(s.version);
    constexpr std::array<float, 9> kPlace{0, 0, 0, 0, 0, 0, 1, 1, 1};
    if (s.version == 0x200) {
        o.u32(s.slot_code).u32(s.slot_code).u32(s.weapon_code).text(s.piece).text(s.attached).text("").text(s.bone);
        o.floats(kPlace).floats(kPlace);
        return scrambled(std::move(o.b), kOwnVersionBody, data::EncodeType::Container, keys);
    }
    if (s.version != 0x100 && s.version != 0x101) {
        return fail(fmt::format("sample models: no link writer for version 0x{:x}", s.version));
    }
    o.u32(0).text(s.attached).text(s.piece).text("").text(s.bone).u32(0).u32(s.slot_code);
    if (s.version == 0x101) o.u32(s.slot_code);
    o.u32(s.weapon_code).floats(kPlace).floats(kPlace);
    return std::move(o.b);
}

Result<ModelBytes> cfg_file(const CfgSpec& s, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    const std::uint32_t v = s.version;
    const bool counted = v >= 0x111 && v <= 0x115;
    const bool late = (v >= 0x108 && v <= 0x110) || v == 0x200;
    if (!((v >= 0x101 && v <= 0x115) || v == 0x200)) {
        return fail(fmt::format("sample models: no clip configuration writer for version 0x{:x}", v));
    }
    Out o = serial_start("ANIMCONINFO", v);
    if (counted) {
        o.text("").text(s.name).text("").text("");
    } else {
        o.fixed(s.name, 128).fixed("", 128);
    }
    if (late) {
        o.u32(s.flags).u32(s.frame).u32(s.start).u32(s.end).u32(0);
    } else {
        o.u32(s.flags).u32(s.start).u32(s.end).u32(0).u32(s.frame);
    }
    o.u32(s.kind).u32(s.sub_kind);
    if (v >= 0x105) {
        if (!late) o.u16(0).zeros(16);
        o.u16(static_cast<std::uint16_t>(s.hits.size()));
        for (std::size_t j = 0; j < 9; ++j) {
            const HitSpec h = j < s.hits.size() ? s.hits[j] : HitSpec{};
            o.u32(h.type).u32(h.value).u32(h.tick);
        }
        auto events = [&](std::size_t size) {
            ModelBytes block(size, 0);
            const std::size_t n = std::min<std::size_t>(s.events.size(), 10);
            block[0] = static_cast<std::uint8_t>(n);
            const std::size_t ticks = size == 388 ? 364 : 404;
            for (std::size_t i = 0; i < n; ++i) {
                const auto& [name, tick] = s.events[i];
                std::copy_n(name.begin(), std::min<std::size_t>(name.size(), 32), block.begin() + 4 + 32 * i);
                block[ticks + 2 * i] = static_cast<std::uint8_t>(tick);
                block[ticks + 2 * i + 1] = static_cast<std::uint8_t>(tick >> 8);
            }
            o.b.insert(o.b.end(), block.begin(), block.end());
        };
        if (v <= 0x106) {
            events(428);
        } else if (!late) {
            events(388);
        } else {
            o.zeros(18);
        }
        o.u32(static_cast<std::uint32_t>(s.effects.size()));
        for (const auto& e : s.effects) {
            o.u32(0).u32(0).u32(0x100).u32(400).u32(e.flags).u32(e.start).f32(0).f32(e.scale);
            o.fixed(e.group, 128).fixed(e.bone, 128).fixed("", 128);
        }
        if (late) events(388);
    }
    if (v > 0x1FF) return scrambled(std::move(o.b), data::kSerialHeaderSize, data::EncodeType::Cfg, keys);
    return std::move(o.b);
}

Result<ModelBytes> key_file(std::string_view file_name, std::uint32_t version, const std::vector<std::string>& bones,
                            std::uint32_t start, std::uint32_t end, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    const bool v2_1 = file_name.find("v2-1") != std::string_view::npos;
    Out o = serial_start("ANIMCONTAINER", version);
    // A key replaces the bone's local transform: it keeps the bone's own
    // offset from its parent, or the posed skeleton folds onto its root.
    auto packed_key = [&](std::uint32_t tick, const std::array<float, 3>& at, float lift) {
        o.u32(tick).floats(std::array<float, 3>{1, 1, 1}).floats(std::array<float, 3>{at[0], at[1] + lift, at[2]});
        o.u32(0x7FFF7FFF).u32(0x7FFFFFFF);
    };
    auto track = [&](const std::string& bone, std::size_t index) {
        const float lift = index == 1 ? 0.5f : 0.0f;  // the hips bob a little
        const auto& at = kBones[bone_index(bone)].offset;
        if (version == 0x100) {
            o.u32(0x100).u32(0).u32(0).u32(0).u32(2);
            for (std::uint32_t tick : {start, end}) {
                std::array<float, 16> m = kIdentity;
                m[12] = at[0];
                m[13] = at[1] + (tick == start ? 0.0f : lift);
                m[14] = at[2];
                o.u32(tick).zeros(12).floats(m);
            }
            o.text(bone);
            return;
        }
        o.u32(0x103).text(bone).u32(0).u32(0).u32(0).u32(2);
        packed_key(start, at, 0.0f);
        packed_key(end, at, lift);
        o.u32(0).u32(0).u32(0);
    };
    auto list = [&](std::size_t from, std::size_t to) {
        o.u32(static_cast<std::uint32_t>(to - from));
        for (std::size_t i = from; i < to; ++i) track(bones[i], i);
    };
    switch (version) {
    case 0x100: list(0, bones.size()); break;
    case 0x101: list(0, bones.size()), list(0, 0); break;
    case 0x102: list(0, 0), list(0, bones.size()); break;
    case 0x103: list(0, 0), o.u32(0), list(0, bones.size()); break;
    case 0x104: list(0, bones.size()), list(0, 0), list(0, 0); break;
    case 0x200:
        if (v2_1) {
            list(0, bones.size()), list(0, 0), list(0, 0);
        } else {
            list(0, 0), list(0, bones.size());
        }
        break;
    default: return fail(fmt::format("sample models: no key container writer for version 0x{:x}", version));
    }
    if (v2_1) return scrambled(std::move(o.b), data::kSerialHeaderSize, data::EncodeType::Bin, keys);
    if (version > 0x1FF) return scrambled(std::move(o.b), data::kSerialHeaderSize, data::EncodeType::Bin2, keys);
    return std::move(o.b);
}

std::string sample_skin_file_constants() {
    std::string out;
    for (std::size_t i = 0; i < rules::kClassCount; ++i) {
        out += fmt::format("{}.SKINFILE {}\r\n", rules::kClassNames[i],
                           rules::is_male_class(i) ? kSampleMaleChf : kSampleFemaleChf);
    }
    return out;
}

Result<void> write_sample_models(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace sample_model_detail;
    auto mxf = skin::mxf_keys_from(keys);
    if (!mxf) return fail(mxf.error().context("sample models"));

    if (auto r = write(root, fmt::format("data/skeleton/{}", kSampleSkeleton), bytes_of(skeleton_text())); !r) return r;
    for (const auto& m : kMeshes) {
        const auto text = bytes_of(box_mesh_text(m.container, m.bone, m.centre, m.half, m.texture));
        auto r = m.scrambled ? write(root, fmt::format("data/skin/{}.mxf", m.file), skin::scramble_mxf(text, *mxf))
                             : write(root, fmt::format("data/skin/{}.x", m.file), text);
        if (!r) return r;
    }

    const std::string objects = "data/skinobject/";
    for (const auto& p : piece_plans()) {
        if (auto r = write_made(root, objects + p.file, cps_file(p.spec, keys)); !r) return r;
    }
    ChfSpec male;
    male.version = 0x103;
    male.skeleton = std::string(kSampleSkeleton);
    male.pieces = {"head00.cps", "sm_body.cps", "sm_leg.cps", "", "sample_sword.cps", "", "", "", "hair00.cps"};
    male.animations = animation_names();
    male.box_max = {4, 21, 2}, male.box_min = {-4, 0, -2};
    ChfSpec female = male;
    female.version = 0x200;
    female.pieces = {"head01.cps", "sw_body.cps", "sw_leg.cps", "", "", "sample_sword.abl", "", "", "hair01.cps"};
    female.scale = 0.95f;
    female.flag = true;
    ChfSpec wolf = male;
    wolf.version = 0x104;
    wolf.pieces = {"", "sm_body.cps"};
    // The wolf casts Strike too: the field server's wolf uses it on the character.
    wolf.animations = {"sample_stand.ani", "sample_walk.ani",  "sample_run.ani",    "sample_attack.ani",
                       "sample_death.ani", "sample_swing.ani", "sample_flinch.ani", "sample_strike.ani"};
    wolf.scale = 0.8f;
    ChfSpec guard = male;
    guard.version = 0x107;
    guard.pieces = {"head02.cps", "sm_body.cps", "sm_leg.cps", "", "sample_sword.cps", "", "", "", "hair02.cps"};
    guard.scale = 1.1f;
    for (const auto& [name, spec] : {std::pair{kSampleMaleChf, &male}, std::pair{kSampleFemaleChf, &female},
                                     std::pair{std::string_view("sample_wolf.chf"), &wolf},
                                     std::pair{std::string_view("sample_guard.chf"), &guard}}) {
        if (auto r = write_made(root, objects + std::string(name), chf_file(*spec, keys)); !r) return r;
    }
    // A whole second model held in the left hand: the skinned bar on its own skeleton.
    AblSpec link;
    link.version = 0x200;
    link.attached = "sample_sword.abf";
    link.bone = "slot_lhand";
    link.slot_code = 5;
    link.weapon_code = 1;
    if (auto r = write_made(root, objects + "sample_sword.abl", abl_file(link, keys)); !r) return r;
    ChfSpec attached;
    attached.version = 0x101;
    attached.skeleton = std::string(kSampleBarSkeleton.substr(kSampleBarSkeleton.rfind('/') + 1));
    attached.pieces = {"sample_bar.cps"};
    attached.animations = {"sample_stand.ani"};
    if (auto r = write_made(root, objects + "sample_sword.abf", abf_file(attached, keys)); !r) return r;

    const std::vector<std::string> bones = sample_bone_names();
    for (const auto& c : kClips) {
        const CfgSpec spec = clip_spec(c);
        const std::string stem(skin::file_stem(c.animation));
        if (auto r = write_made(root, fmt::format("data/animation/{}.cfg", stem), cfg_file(spec, keys)); !r) return r;
        const std::string container = std::string(skin::file_stem(c.clip)) + ".bin";
        if (auto r = write_made(root, "data/animation/" + container,
                                key_file(container, c.key_version, bones, spec.start, spec.end, keys));
            !r) {
            return r;
        }
    }
    return {};
}

}  // namespace vanto::sample

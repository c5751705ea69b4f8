// Drives the character-effect decoders with arbitrary record bodies on a small
// posed model: the first byte chooses the kind (group on bone, trail,
// particles of three kinds, bone lines, or a surface record) and its version;
// the rest is the body. The model is then attached, the sparkles of its bone
// lines run a few updates, and the store follows the list without effect files.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effect/character.hpp"
#include "effect/line2bone.hpp"
#include "effect/play.hpp"
#include "fuzz_support.hpp"
#include "skin/char.hpp"
#include "skin/effect_layers.hpp"

namespace vanto::fuzz_char_effects {

namespace {

struct Posed {
    vanto::skin::SkinnedModel m;
    std::shared_ptr<vanto::skin::PieceFile> piece = std::make_shared<vanto::skin::PieceFile>();
    Posed() {
        const char* names[] = {"__ROOT", "Hand", "Tip", "Chest"};
        for (int i = 0; i < 4; ++i) {
            vanto::skin::SkinBone b;
            b.name = names[i];
            b.world.m[3][1] = static_cast<float>(i);
            if (i > 0) m.skeleton.index.emplace(names[i], static_cast<std::size_t>(i));
            m.skeleton.bones.push_back(b);
        }
        piece->file_name = "sword.cps";
        piece->traces = {{"STRIKE01", {0, 1, 0}, {0, 0, 1}, {}}, {"STRIKE02", {0, 3, 0}, {0, 0, 1}, {}}};
        auto set = std::make_shared<vanto::skin::MeshSet>();
        set->containers.emplace_back();
        auto& slot = m.pieces[4];
        slot.filled = true;
        slot.visible = 1;
        slot.piece = piece;
        slot.mesh_set = set;
        slot.attach_bone = 1;
    }
};

struct Choice {
    std::uint32_t kind;
    std::array<std::uint32_t, 5> versions;
};
constexpr std::array<Choice, 7> kChoices{{
    {0, {0x103, 0x104, 0x106, 0x107, 0x108}},
    {1, {0x102, 0x103, 0x104, 0x105, 0x106}},
    {22, {0x101, 0x102, 0x103, 0x101, 0x102}},
    {23, {0x100, 0x101, 0x100, 0x101, 0x100}},
    {24, {0x100, 0x101, 0x102, 0x100, 0x101}},
    {27, {0x100, 0x101, 0x102, 0x103, 0x104}},
    {11, {0x102, 0x103, 0x102, 0x103, 0x102}},  // a surface record
}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    (void)vanto::fuzz::quiet_with_sample_keys();
    if (size < 1) return 0;
    const Choice& c = kChoices[bytes[0] % kChoices.size()];
    vanto::data::PieceEffect record{c.kind, c.versions[(bytes[0] / kChoices.size()) % 5], {bytes + 1, bytes + size}};
    if (c.kind == 11) {
        const std::array<vanto::skin::SurfaceFields, 2> fields{{
            {0, {264, 268, 272}, 276, {280, 284}, std::array<std::size_t, 2>{288, 292}, 296},
            {300, {564, 568, 572}, 576, {580, 584}, std::nullopt, 596},
        }};
        (void)vanto::skin::read_effect_surface(record.data, record.version, fields, "mask.dds");
        return 0;
    }
    static Posed posed;
    posed.piece->records = {record};
    vanto::effect::CharEffectList list;
    vanto::effect::attach_character_effects(posed.m, "pc1", list);
    for (const auto& d : list) {
        if (!d.line) continue;
        auto state = vanto::effect::create_line_to_bone(d.key, *d.line);
        for (float dt : {0.0f, 0.1f, 0.5f}) vanto::effect::update_line_to_bone(state, *d.line, dt);
    }
    vanto::effect::EffectStore store;
    for (auto& d : list) d.group.clear();  // no effect files: the group starts are refused
    vanto::effect::update_character_effects(store, list);
    vanto::effect::update_character_effects(store, {});
    return 0;
}

}  // namespace vanto::fuzz_char_effects

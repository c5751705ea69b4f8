#include "sample/sample_chareff.hpp"

#include <bit>
#include <cstdint>
#include <string>
#include <vector>

namespace vanto::sample {
using Body = EffectRecordBody;

std::vector<data::PieceEffect> sample_sword_char_effects() {
    Body glow(360);  // flags 0, show mode 0 (always), life 2, scale 1, no offset
    glow.u32(0, 0).u32(12, 0).f32(16, 2.0f).f32(20, 1.0f).f32(24, 0.0f);
    glow.text(36, kSwordGlowGroup).text(296, kSwordStrikeA);
    glow.b.resize(360);
    Body trail(220);  // always shown (bit 0x10), 0.3 s
    trail.u32(0, 0x10).u32(4, 0).f32(8, 0.3f).u32(12, 0xFFFFD080u).u32(16, 0x00FF8040u);
    trail.text(28, "fx_trail.tga").text(156, kSwordStrikeA).text(188, kSwordStrikeB);
    trail.b.resize(220);
    return {{0, 0x106, glow.b}, {1, 0x106, trail.b}};
}

std::vector<data::PieceEffect> sample_body_char_effects() {
    Body lines(232);
    lines.u32(4, 2).u32(8, 30).u32(12, 0xFFFFF0A0u).u32(16, 0x0060A0FFu);
    // A life that is no whole number of 20 ms frames: a particle never ends on
    // a frame's edge, where rounding of the clock would decide it.
    lines.f32(40, 0.85f).f32(48, 0.6f).f32(60, 1.0f).f32(64, 0.5f);
    lines.f32(84, 0.0f).f32(88, 1.0f).f32(96, -2.0f).f32(100, 2.0f);
    lines.text(104, "fx_spark.tga").text(168, "fx_spark.tga");
    lines.b.resize(232);
    // Neck to each upper arm, each upper arm to its hand.
    lines.add(4).add(0).add(1).add(0).add(2).add(1).add(3).add(2).add(4);
    lines.add(5);
    for (std::string_view name : {"Neck", "L_UpperArm", "R_UpperArm", "slot_lhand", "R_Hand"}) lines.add_text(name);

    Body embers(124);  // flag bit 3: a 2 x 2 sheet
    embers.u32(0, 0x8).u32(4, 20).f32(8, 0.5f).u32(12, 0xC0FFA040u);
    embers.f32(16, 0.6f).f32(20, 0.2f).f32(24, 0.2f).f32(28, 1.0f).f32(32, 1.5f);
    embers.f32(44, 1.0f).f32(48, 2.0f).u32(52, 2).u32(56, 2).text(60, "fx_ember.tga");
    embers.b.resize(124);
    embers.add(4);
    for (const std::array<float, 3> p : {std::array<float, 3>{3, 17, 0}, {-3, 17, 0}, {2, 13, 1}, {-2, 13, 1}})
        embers.add_f(p[0]).add_f(p[1]).add_f(p[2]).add(0);
    embers.add(0);  // the piece file's second list (12-byte entries), not an effect's
    return {{27, 0x102, lines.b}, {22, 0x102, embers.b}};
}

data::PieceEffect sample_chest_particles() {
    Body chest(140);
    chest.u32(0, 0).u32(4, 12).u32(8, 0x80A0E0FFu).f32(12, 0.8f).f32(16, 1.2f);
    chest.f32(28, 0.5f).f32(32, 0.1f).f32(36, 0.1f).f32(40, 0.5f).f32(44, 1.0f);
    chest.text(76, "Spine").text(108, "fx_spark.tga");
    chest.b.resize(140);
    return {23, 0x100, chest.b};
}

}  // namespace vanto::sample

#pragma once
// The character effects the sample pieces wear, as stored effect records: the
// sword's glow on its first strike point and its trail between both strike
// points, the body's sparkling lines between arm bones and its embers above
// the shoulders, and a chest emitter for an effect skin.
#include <array>
#include <bit>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/subrec_types.hpp"

namespace vanto::sample {

// An effect record body written field by field at its offsets, or appended.
struct EffectRecordBody {
    std::vector<std::uint8_t> b;
    explicit EffectRecordBody(std::size_t size = 0) : b(size, 0) {}
    EffectRecordBody& u32(std::size_t at, std::uint32_t v) {
        if (b.size() < at + 4) b.resize(at + 4);
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
    EffectRecordBody& f32(std::size_t at, float v) { return u32(at, std::bit_cast<std::uint32_t>(v)); }
    EffectRecordBody& text(std::size_t at, std::string_view s) {
        if (b.size() < at + s.size() + 1) b.resize(at + s.size() + 1);
        for (std::size_t i = 0; i < s.size(); ++i) b[at + i] = static_cast<std::uint8_t>(s[i]);
        return *this;
    }
    // Appends at the end: a word, a float, or a counted text.
    EffectRecordBody& add(std::uint32_t v) { return u32(b.size(), v); }
    EffectRecordBody& add_f(float v) { return f32(b.size(), v); }
    EffectRecordBody& add_text(std::string_view s) {
        add(static_cast<std::uint32_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
};

// The sword's named points where its effects hang, in the blade's own frame.
inline constexpr std::string_view kSwordStrikeA = "STRIKE01";
inline constexpr std::string_view kSwordStrikeB = "STRIKE02";
inline constexpr std::array<float, 3> kSwordStrikeAAt{0, 1.5f, 0};
inline constexpr std::array<float, 3> kSwordStrikeBAt{0, 6, 0};
inline constexpr std::string_view kSwordGlowGroup = "sword_glow.egp";

// A group on STRIKE01 (always shown, scale 1, life 2) and a 0.3 s trail from
// STRIKE01 to STRIKE02, both of version 0x106.
std::vector<data::PieceEffect> sample_sword_char_effects();
// Bone lines between the arms (version 0x102) and four ember points (version
// 0x102, a 2 x 2 sheet).
std::vector<data::PieceEffect> sample_body_char_effects();
// Particles rising from the chest bone.
data::PieceEffect sample_chest_particles();

}  // namespace vanto::sample

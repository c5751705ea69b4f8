#include "sample/sample_effskin.hpp"

#include <array>
#include <bit>
#include <string>

#include "data/sfile.hpp"
#include <fmt/format.h>
#include "platform/files.hpp"

namespace vanto::sample {

namespace sample_effskin_detail {

struct Bytes {
    std::vector<std::uint8_t> b;
    Bytes& u32(std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
        return *this;
    }
    Bytes& f32(float v) { return u32(std::bit_cast<std::uint32_t>(v)); }
    Bytes& zeros(std::size_t n) {
        b.resize(b.size() + n);
        return *this;
    }
    Bytes& put(std::size_t at, std::string_view text) {
        if (b.size() < at + text.size() + 1) b.resize(at + text.size() + 1);
        for (std::size_t i = 0; i < text.size(); ++i) b[at + i] = static_cast<std::uint8_t>(text[i]);
        return *this;
    }
    Bytes& put_u32(std::size_t at, std::uint32_t v) {
        if (b.size() < at + 4) b.resize(at + 4);
        for (int i = 0; i < 4; ++i) b[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> (8 * i));
        return *this;
    }
};

Bytes header() {
    Bytes o;
    o.put(0, "EFFECTSKIN");
    o.b.resize(data::kSerialTypeNameSize);
    return o.u32(1);
}

void bundle(Bytes& o, const EffectSkinBundle& bundle) {
    o.u32(bundle.first).u32(static_cast<std::uint32_t>(bundle.second.size()));
    for (const data::PieceEffect& r : bundle.second) {
        o.u32(static_cast<std::uint32_t>(12 + r.data.size()));
        o.u32(r.kind).u32(r.version).u32(static_cast<std::uint32_t>(r.data.size()));
        o.b.insert(o.b.end(), r.data.begin(), r.data.end());
    }
}

Result<void> write(const std::filesystem::path& root, std::string_view name, std::span<const std::uint8_t> bytes) {
    const auto dir = root / "data" / "effect" / "char";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    if (ec) return fail(fmt::format("{}: {}", dir.string(), ec.message()));
    return platform::write_file_atomic(dir / std::string(name), bytes);
}

}  // namespace sample_effskin_detail

std::vector<std::uint8_t> effect_skin_file(const EffectSkinBundle& b) {
    auto o = sample_effskin_detail::header();
    sample_effskin_detail::bundle(o, b);
    return std::move(o.b);
}

std::vector<std::uint8_t> effect_skin_array_file(const std::vector<std::vector<EffectSkinBundle>>& slots) {
    auto o = sample_effskin_detail::header();
    o.u32(static_cast<std::uint32_t>(slots.size()));
    for (const auto& slot : slots) {
        o.u32(slot.empty() ? 0 : 1);
        if (!slot.empty()) sample_effskin_detail::bundle(o, slot.front());
    }
    return std::move(o.b);
}

std::vector<data::PieceEffect> sample_sword_effect_records() {
    using sample_effskin_detail::Bytes;
    Bytes glow;  // a translucent orange layer over the blade
    glow.zeros(400).put_u32(0, 0x1000).put_u32(8, 0x80FF8000u).put(12, "sample_sword.tga");
    Bytes fade;  // fades out over a second from ten seconds on
    fade.f32(10.0f).f32(1.0f);
    Bytes trail;  // three snapshots, one per frame, while the idle clip plays
    trail.u32(0).u32(3).u32(160).u32(1).u32(0).u32(0).u32(0x0040A0FFu);
    // Sparks from the point ARROW01, ten a second, living a second; each one a
    // small mesh of the effect folder's.
    Bytes spark;
    spark.u32(0x90 | 0x40).u32(0).u32(1).u32(10);
    spark.f32(0.5f).f32(1.0f).f32(0.5f).f32(0.0f).f32(1.0f).u32(0xC0FFFFFFu);
    spark.put(40, kSampleSparkMesh);
    return {{11, 0x103, glow.b}, {10, 0x101, fade.b}, {18, 0x101, trail.b}, {6, 0x100, spark.b}};
}

std::vector<data::PieceEffect> sample_sword_piece_records() {
    using sample_effskin_detail::Bytes;
    Bytes dye;  // material 0 dyed through the sword's mask
    dye.u32(0).f32(0.8f).f32(0.2f).f32(0.2f).f32(0).u32(0).u32(1);
    const std::size_t entry = dye.b.size();
    dye.zeros(596).put_u32(entry, 1).put(entry + 336, "sample_sword.tga");
    Bytes level;  // an enchant texture for material 0
    level.zeros(292).u32(1);
    const std::size_t lentry = level.b.size();
    level.zeros(596).put_u32(lentry, 1).put(lentry + 336, "sample_sword.tga");
    return {{25, 0x101, dye.b}, {8, 0x105, level.b}};
}

Result<void> write_sample_effect_skins(const std::filesystem::path& root) {
    if (auto r = sample_effskin_detail::write(root, kSampleSwordEffskin,
                                              effect_skin_file({kSampleSwordSlot, sample_sword_effect_records()}));
        !r)
        return r;
    const data::PieceEffect fade_out{10, 0x100, {}};
    const auto aura = effect_skin_array_file({{{1, {fade_out}}}, {}, {{kSampleSwordSlot, {fade_out}}}});
    return sample_effskin_detail::write(root, kSampleAuraEffskin, aura);
}

}  // namespace vanto::sample

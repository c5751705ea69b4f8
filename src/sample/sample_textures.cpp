#include "sample/sample_textures.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "platform/files.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {
namespace sample_textures_detail {

namespace fs = std::filesystem;
using Rgb = std::array<float, 3>;

constexpr Rgb kSkin{228, 186, 152};

// A fixed small noise per texel, -1 .. 1.
float grain(int x, int y, std::uint32_t seed) {
    std::uint32_t h = static_cast<std::uint32_t>(x) * 0x9E3779B1u ^ static_cast<std::uint32_t>(y) * 0x85EBCA77u ^ seed;
    h ^= h >> 15;
    h *= 0x2C1B3C6Du;
    h ^= h >> 12;
    return static_cast<float>(h & 0xFFu) / 127.5f - 1.0f;
}

Rgb shade(Rgb c, float f) { return {c[0] * f, c[1] * f, c[2] * f}; }

// Paints every texel from its centre's (u, v), v = 0 at the bottom row of
// the piece (the first row of the picture).
template <class Paint>
SamplePicture paint(int w, int h, int channels, Paint&& f) {
    SamplePicture p{w, h, channels, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4)};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const float u = (static_cast<float>(x) + 0.5f) / static_cast<float>(w);
            const float v = (static_cast<float>(y) + 0.5f) / static_cast<float>(h);
            const std::array<float, 4> c = f(u, v, x, y);
            std::uint8_t* out = &p.rgba[(static_cast<std::size_t>(y) * w + x) * 4];
            for (int k = 0; k < 4; ++k) out[k] = static_cast<std::uint8_t>(std::clamp(c[k], 0.0f, 255.0f) + 0.5f);
        }
    return p;
}

std::array<float, 4> opaque(Rgb c) { return {c[0], c[1], c[2], 255}; }

bool in_ellipse(float u, float v, float cu, float cv, float ru, float rv) {
    const float du = (u - cu) / ru, dv = (v - cv) / rv;
    return du * du + dv * dv <= 1.0f;
}

// A face: two eyes, brows, a nose and a mouth on skin, darker toward the sides.
SamplePicture head() {
    return paint(64, 64, 3, [](float u, float v, int x, int y) {
        Rgb c = shade(kSkin, 1.0f - 0.18f * std::pow(std::abs(2 * u - 1), 3.0f) + 0.02f * grain(x, y, 1));
        for (const float cu : {0.33f, 0.67f}) {
            if (in_ellipse(u, v, cu, 0.57f, 0.085f, 0.05f)) c = {246, 244, 238};
            if (in_ellipse(u, v, cu, 0.57f, 0.035f, 0.045f)) c = {52, 70, 96};
            if (v > 0.66f && v < 0.70f && std::abs(u - cu) < 0.1f) c = {92, 62, 40};
        }
        if (std::abs(u - 0.5f) < 0.035f && v > 0.40f && v < 0.52f) c = shade(kSkin, 0.86f);
        if (std::abs(u - 0.5f) < 0.11f && v > 0.27f && v < 0.31f) c = {168, 78, 76};
        return opaque(c);
    });
}

// Dark brown strands.
SamplePicture hair() {
    return paint(32, 32, 3, [](float, float v, int x, int y) {
        const float strand = 0.12f * grain(x, 0, 2) + 0.04f * grain(x, y, 3);
        return opaque(shade({74, 47, 29}, 0.85f + 0.2f * v + strand));
    });
}

// A blue tunic with gold edges, a belt with its buckle and an open collar.
SamplePicture body() {
    return paint(64, 64, 3, [](float u, float v, int x, int y) {
        Rgb c = shade({58, 92, 150}, 1.0f + 0.05f * grain(x, y, 4) + 0.04f * ((x + y) % 2 == 0 ? 1.0f : -1.0f));
        const Rgb gold{200, 168, 78};
        if (u < 0.07f || u > 0.93f || v > 0.95f) c = gold;
        if (v > 0.80f && std::abs(u - 0.5f) < (v - 0.80f) * 1.3f) c = kSkin;
        if (v > 0.06f && v < 0.16f) c = {92, 60, 32};
        if (v > 0.05f && v < 0.17f && std::abs(u - 0.5f) < 0.06f) c = {214, 184, 74};
        return opaque(c);
    });
}

// Trousers with the gap between the legs, boots with their cuffs.
SamplePicture legs() {
    return paint(64, 64, 3, [](float u, float v, int x, int y) {
        Rgb c = shade({94, 80, 62}, 1.0f + 0.06f * grain(x, y, 5));
        if (v > 0.30f && std::abs(u - 0.5f) < 0.025f) c = {48, 40, 32};
        if (v < 0.28f) c = shade({54, 40, 31}, 1.0f + 0.05f * grain(x, y, 6));
        if (v >= 0.25f && v < 0.30f) c = {124, 94, 62};
        return opaque(c);
    });
}

// A steel blade with bright edges and a darker fuller, a gold guard, a
// wrapped grip and a gold pommel (the grip at the bottom of the piece).
SamplePicture sword() {
    return paint(16, 64, 3, [](float u, float v, int, int y) {
        if (v < 0.04f) return opaque({206, 172, 64});
        if (v < 0.24f) return opaque(y % 3 == 0 ? Rgb{58, 36, 22} : Rgb{86, 54, 32});
        if (v < 0.30f) return opaque({206, 172, 64});
        const float edge = std::abs(2 * u - 1);
        Rgb c = edge > 0.6f ? Rgb{226, 232, 240} : Rgb{176, 186, 200};
        if (edge < 0.15f) c = {140, 150, 166};
        return opaque(shade(c, 0.92f + 0.08f * v));
    });
}

// The bar the sword carries: amber, brighter toward its end.
SamplePicture bar() {
    return paint(32, 32, 3, [](float, float v, int, int) { return opaque({255, 120 + 80 * v, 40 + 50 * v}); });
}

// Soft diagonal bands the weapon-level layers scroll.
SamplePicture level_flow() {
    return paint(64, 64, 3, [](float u, float v, int, int) {
        const float s = 0.5f + 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * (2.0f * u + 3.0f * v));
        const float i = s * s;
        return opaque({40 + 200 * i, 60 + 190 * i, 90 + 165 * i});
    });
}

// One streak: bright in its middle, see-through toward its sides and its
// tail (the colour is premultiplied, for additive and blended drawing alike).
SamplePicture rain() {
    return paint(8, 32, 4, [](float u, float v, int, int) {
        const float a = std::pow(1.0f - std::abs(2 * u - 1), 1.5f) * (0.35f + 0.65f * v);
        return std::array<float, 4>{255 * a, 255 * a, 255 * a, 255 * a};
    });
}

}  // namespace sample_textures_detail

std::vector<std::pair<std::string_view, SamplePicture>> sample_model_pictures() {
    using namespace sample_textures_detail;
    std::vector<std::pair<std::string_view, SamplePicture>> out;
    out.emplace_back("sample_head.tga", head());
    out.emplace_back("sample_hair.tga", hair());
    out.emplace_back("sample_body.tga", body());
    out.emplace_back("sample_legs.tga", legs());
    out.emplace_back("sample_sword.tga", sword());
    out.emplace_back("bar.tga", bar());
    out.emplace_back("level_flow.tga", level_flow());
    out.emplace_back("rain.tga", rain());
    return out;
}

Result<void> write_sample_model_textures(const std::filesystem::path& root) {
    using namespace sample_textures_detail;
    const fs::path folder = root / "textures";
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return fail(fmt::format("{}: {}", folder.string(), ec.message()));
    for (const auto& [name, p] : sample_model_pictures()) {
        std::vector<std::uint8_t> pixels;
        pixels.reserve(static_cast<std::size_t>(p.width) * p.height * p.channels);
        for (std::size_t i = 0; i < p.rgba.size(); i += 4)
            pixels.insert(pixels.end(), p.rgba.begin() + static_cast<std::ptrdiff_t>(i),
                          p.rgba.begin() + static_cast<std::ptrdiff_t>(i) + p.channels);
        if (auto r = platform::write_file_atomic(folder / name, tga_bytes(p.width, p.height, p.channels, pixels.data())); !r)
            return r;
    }
    return {};
}

}  // namespace vanto::sample

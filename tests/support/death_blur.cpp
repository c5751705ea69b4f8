#include "support/death_blur.hpp"

#include <cmath>

namespace vanto::test {

namespace {

constexpr std::size_t kTapCount = DeathBlur::kTaps.size();

// A byte of a picture as the channel value the checks compare (n / 255).
struct ChannelValues {
    std::array<float, 256> of{};
    ChannelValues() {
        for (int n = 0; n < 256; ++n) of[static_cast<std::size_t>(n)] = static_cast<float>(n) / 255.0f;
    }
};
const ChannelValues kChannel;

}  // namespace

DeathBlur::Along DeathBlur::along(float texel, std::uint32_t count, std::size_t stride) {
    const float f = std::floor(texel);
    const int i = static_cast<int>(f), last = static_cast<int>(count) - 1;
    const auto clamped = [&](int n) { return static_cast<std::size_t>(n < 0 ? 0 : n > last ? last : n) * stride; };
    return {clamped(i), clamped(i + 1), texel - f};
}

DeathBlur::DeathBlur(RgbaRows scene, std::array<std::uint32_t, 2> logical, std::array<std::uint32_t, 2> window)
    : scene_(scene) {
    const float lw = static_cast<float>(logical[0]), lh = static_cast<float>(logical[1]);
    columns_.resize(std::size_t{window[0]} * kTapCount);
    rows_.resize(std::size_t{window[1]} * kTapCount);
    for (std::uint32_t x = 0; x < window[0]; ++x) {
        const float lx = (static_cast<float>(x) + 0.5f) * lw / static_cast<float>(window[0]);
        for (std::size_t k = 0; k < kTapCount; ++k) {
            const float u = (kTaps[k][0] + 8) / lw + lx / lw * (1 - 16 / lw);
            columns_[x * kTapCount + k] = along(u * static_cast<float>(scene.width) - 0.5f, scene.width, 4);
        }
    }
    for (std::uint32_t y = 0; y < window[1]; ++y) {
        const float ly = (static_cast<float>(y) + 0.5f) * lh / static_cast<float>(window[1]);
        for (std::size_t k = 0; k < kTapCount; ++k) {
            const float v = (kTaps[k][1] + 8) / lh + ly / lh * (1 - 16 / lh);
            rows_[y * kTapCount + k] =
                along(v * static_cast<float>(scene.height) - 0.5f, scene.height, std::size_t{scene.width} * 4);
        }
    }
    for (std::size_t k = 0; k < kTapCount; ++k) alphas_[k] = static_cast<float>(255 / (k + 1));
}

std::array<float, 3> DeathBlur::at(std::uint32_t x, std::uint32_t y) const {
    const float* value = kChannel.of.data();
    const Along* column = columns_.data() + std::size_t{x} * kTapCount;
    const Along* row = rows_.data() + std::size_t{y} * kTapCount;
    float c[3] = {0, 0, 0};
    for (std::size_t k = 0; k < kTapCount; ++k) {
        const float ax = column[k].fraction, ay = row[k].fraction;
        const std::uint8_t* a = scene_.pixels + row[k].first + column[k].first;
        const std::uint8_t* b = scene_.pixels + row[k].first + column[k].second;
        const std::uint8_t* cc = scene_.pixels + row[k].second + column[k].first;
        const std::uint8_t* d = scene_.pixels + row[k].second + column[k].second;
        float t[4];
        for (int i = 0; i < 4; ++i)
            t[i] = (value[a[i]] * (1 - ax) + value[b[i]] * ax) * (1 - ay) +
                   (value[cc[i]] * (1 - ax) + value[d[i]] * ax) * ay;
        const float alpha = t[3] * alphas_[k] / 255.0f;
        for (int i = 0; i < 3; ++i) c[i] = c[i] * (1 - alpha) + t[i] * alpha;
    }
    const float va = static_cast<float>(kVeil >> 24) / 255.0f;
    const float veil[3] = {((kVeil >> 16) & 0xFF) / 255.0f, ((kVeil >> 8) & 0xFF) / 255.0f, (kVeil & 0xFF) / 255.0f};
    for (int i = 0; i < 3; ++i) c[i] = c[i] * (1 - va) + veil[i] * va;
    return {c[0], c[1], c[2]};
}

DeathBlur::Difference DeathBlur::against(RgbaRows window, std::uint32_t rows, float tolerance) const {
    const float* value = kChannel.of.data();
    double sum = 0;
    std::size_t close = 0, n = 0;
    for (std::uint32_t y = 0; y < rows; ++y)
        for (std::uint32_t x = 0; x < window.width; ++x) {
            const std::array<float, 3> want = at(x, y);
            const std::uint8_t* p = window.pixels + (std::size_t{y} * window.width + x) * 4;
            float worst = 0;
            for (int i = 0; i < 3; ++i) {
                const float d = std::abs(want[i] - value[p[i]]) * 255.0f;
                sum += d;
                worst = worst < d ? d : worst;
            }
            close += worst <= tolerance;
            ++n;
        }
    if (n == 0) return {};
    return {sum / static_cast<double>(3 * n), static_cast<double>(close) / static_cast<double>(n)};
}

}  // namespace vanto::test

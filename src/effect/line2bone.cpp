#include "effect/line2bone.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::effect {
namespace {

// A uniform value in [0, 1) from a state after a step.
float unit(std::uint32_t x) { return static_cast<float>(x >> 8) * (1.0f / 16777216.0f); }

std::uint32_t channel_of(float v) {
    if (!(v > 0)) return 0;  // negative and NaN
    return v >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(v);
}

struct Random {
    std::uint32_t x;
    std::uint32_t step() { return x = line_random_step(x); }
};

std::array<std::uint32_t, 3> rgb(std::uint32_t c) { return {(c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF}; }

void age_list(std::vector<LineParticle>& list, const LineToBoneState& s, float dt) {
    const BoneLineParams& p = s.params;
    const auto start = rgb(p.start_colour), end = rgb(p.end_colour);
    const float peak = static_cast<float>(p.start_colour >> 24);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        LineParticle& q = list[i];
        q.age += dt;
        if (q.age >= q.life) continue;
        q.position = q.offset + s.previous_root;
        const float f = q.age / q.life;
        q.life_fraction = f;
        std::array<std::uint32_t, 3> c = q.birth_rgb;
        if (p.colour_mode == 2) {
            for (std::size_t k = 0; k < 3; ++k)
                c[k] = channel_of(static_cast<float>(q.birth_rgb[k]) +
                                  f * (static_cast<float>(end[k]) - static_cast<float>(start[k])));
        }
        const float e = f < 0.3f ? f / 0.3f : f <= 0.4f ? 1.0f : (f - 0.4f) / -0.6f + 1.0f;
        const std::uint32_t alpha = channel_of(e * peak);
        q.colour = alpha * 0x1000000u + c[0] * 0x10000u + c[1] * 0x100u + c[2];
        q.spin_angle += q.spin_rate * dt;
        if (kept != i) list[kept] = std::move(q);
        ++kept;
    }
    list.resize(kept);
}

void give_birth(LineToBoneState& s, Random& rnd, const BoneLineSegment& seg, float g) {
    const BoneLineParams& p = s.params;
    const math::Vec3 at = seg.start + g * (seg.end - seg.start);
    const math::Vec3 r = at - s.previous_root;
    const float q = math::length(r);
    const float a = unit(rnd.step()), b = unit(rnd.step()), c = unit(rnd.step());
    float hx = (2 * a - 1) * 0.1f, hz = (2 * c - 1) * 0.1f, y = b * 0.9f + 0.1f;
    if (q > 0) {
        y += r.y / q * 0.05f;
        hx += r.x / q * 0.05f;
        hz += r.z / q * 0.05f;
    }
    LineParticle n;
    n.direction = math::normalize_or_zero({hx, y, hz});
    for (int i = 0; i < 4; ++i) rnd.step();
    const std::uint32_t before_k = rnd.x;
    const float l = unit(rnd.step());
    const auto start = rgb(p.start_colour), end = rgb(p.end_colour);
    if (p.colour_mode == 3) {
        n.birth_rgb = l > 0.5f ? start : end;
    } else if (p.colour_mode == 1) {
        for (std::size_t k = 0; k < 3; ++k) {
            const auto diff = static_cast<std::int64_t>(end[k]) - static_cast<std::int64_t>(start[k]);
            n.birth_rgb[k] = static_cast<std::uint32_t>(static_cast<std::int64_t>(start[k]) +
                                                        static_cast<std::int64_t>(l * static_cast<float>(diff)));
        }
    } else {
        n.birth_rgb = start;
        rnd.x = before_k;  // this mode draws no colour
    }
    n.random_value = unit(rnd.step()) * (p.random_high - p.random_low) + p.random_low;
    if (!p.fixed_spin) n.spin_rate = unit(rnd.step()) * (p.spin_high - p.spin_low) + p.spin_low;
    const bool first = unit(rnd.step()) > 0.5f;
    n.life = p.particle_life;
    n.offset = r;
    n.position = at;
    n.size_value = p.size_value;
    s.particles[first ? 0 : 1].push_back(n);
}

}  // namespace

std::uint32_t line_random_seed(std::string_view bytes) {
    std::uint32_t h = 0x811C9DC5u;
    for (char ch : bytes) {
        h ^= static_cast<std::uint8_t>(ch);
        h *= 16777619u;
    }
    return h | 1u;
}

std::uint32_t line_random_step(std::uint32_t x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
}

LineToBoneState create_line_to_bone(std::string_view key, const BoneLineParams& params) {
    LineToBoneState s;
    s.params = params;
    s.previous_root = params.root;
    s.random = line_random_seed(key);
    return s;
}

void update_line_to_bone(LineToBoneState& s, const BoneLineParams& params, float dt) {
    s.previous_root = s.params.root;
    s.params = params;
    const float step = dt > 0 ? dt : 0.0f;  // NaN steps by 0 too
    s.tick += step;
    for (auto& list : s.particles) age_list(list, s, step);

    // One tick for each whole tick length on the timer, so the birth rate
    // does not depend on the frame rate.
    for (int ticks = 0; s.tick > kLineTickSeconds && ticks < kMostLineTicks; ++ticks) {
        s.emission += static_cast<float>(s.params.emission_rate) * kLineTickSeconds;
        s.tick -= kLineTickSeconds;
    }

    const auto& segs = s.params.segments;
    // Reused storage of the birth distances and segment bounds.
    thread_local std::vector<float> ends;
    thread_local std::vector<float> dists;
    ends.clear();
    float total = 0;
    for (const BoneLineSegment& seg : segs) {
        total += math::length(seg.end - seg.start);
        ends.push_back(total);
    }
    const float owed = std::max(s.emission, 0.0f);
    const std::uint32_t n =
        owed >= 4294967295.0f ? 0xFFFFFFFFu : static_cast<std::uint32_t>(owed);
    s.emission -= static_cast<float>(n);
    if (n == 0 || segs.empty()) return;

    // Room for the lists' expected population (births a second times a
    // particle's life, with headroom), taken once: births do not grow the
    // lists frame after frame while the effect starts.
    const float population = static_cast<float>(s.params.emission_rate) * s.params.particle_life;
    const std::size_t room =
        population > 0 ? static_cast<std::size_t>(std::min(population, static_cast<float>(kMostLineParticles))) + 32
                       : 32;
    for (auto& list : s.particles)
        if (list.capacity() < room) list.reserve(room);

    Random rnd{s.random};
    dists.clear();
    const std::uint32_t m = std::min(n, kMostLineBirths);
    for (std::uint32_t i = 0; i < m; ++i) dists.push_back(unit(rnd.step()) * total);
    std::sort(dists.begin(), dists.end());
    dists.erase(std::unique(dists.begin(), dists.end()), dists.end());

    std::size_t seg = 0;
    for (std::size_t j = 0; j < dists.size() && seg < segs.size();) {
        const float start = seg == 0 ? 0.0f : ends[seg - 1];
        const float end = ends[seg];
        const float d = dists[j];
        if (d > end) {
            ++seg;
            continue;
        }
        if (d >= start) give_birth(s, rnd, segs[seg], start < end ? (d - start) / (end - start) : 0.0f);
        ++j;
    }
    s.random = rnd.x;
    for (auto& list : s.particles) {
        if (list.size() > kMostLineParticles)
            list.erase(list.begin(), list.begin() + static_cast<std::ptrdiff_t>(list.size() - kMostLineParticles));
    }
}

}  // namespace vanto::effect

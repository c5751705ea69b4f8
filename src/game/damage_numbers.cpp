#include "game/damage_numbers.hpp"

#include <algorithm>
#include <cmath>

namespace vanto::game {

namespace {
std::uint32_t lcg_step(std::uint32_t s) { return s * 1103515245u + 12345u; }
float jitter_of(std::uint32_t s) { return static_cast<float>(static_cast<std::int32_t>((s >> 16) % 20) - 10); }
}  // namespace

void push_damage_number(DamageNumberList& list, math::Vec3 world, std::int32_t amount, std::uint32_t flags,
                        std::uint8_t red) {
    const std::uint32_t s1 = lcg_step(list.seed);
    const std::uint32_t s2 = lcg_step(s1);
    list.seed = s2;
    if (list.entries.size() >= kMaxDamageNumbers) list.entries.erase(list.entries.begin());
    DamageNumber n;
    n.world = world;
    n.amount = amount;
    n.flags = flags;
    n.red = red;
    n.jitter_x = jitter_of(s1);
    n.jitter_y = jitter_of(s2);
    list.entries.push_back(n);
}

void advance_damage_numbers(DamageNumberList& list, const math::Mat4& vp, std::int32_t width, std::int32_t height,
                            float dt) {
    for (DamageNumber& n : list.entries) {
        if (n.placed == 0) {
            const math::Vec4 p = math::transform(math::Vec4{n.world.x, n.world.y, n.world.z, 1.0f}, vp);
            // A point the projection cannot place (behind the eye, or not a
            // number at all) is dropped rather than drawn somewhere arbitrary.
            if (!(p.w > kDamageNumberMinW) || !std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.w)) {
                n.age = kDamageNumberLife;
                continue;
            }
            const float nx = p.x / p.w;
            const float ny = p.y / p.w;
            n.screen_x = (nx * 0.5f + 0.5f) * static_cast<float>(width) - 0.5f + n.jitter_x;
            n.screen_y = (ny * -0.5f + 0.5f) * static_cast<float>(height) - 1.0f + n.jitter_y;
            n.placed = 1;
            continue;
        }
        n.age += dt;
        if (n.age > 0.5f) {
            n.rise_speed += n.age * 30.0f;
            n.rise += n.rise_speed * dt;
        }
    }
    std::erase_if(list.entries, [](const DamageNumber& n) { return !(n.age < kDamageNumberLife); });
}

}  // namespace vanto::game

#include "sample/sample_particles.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <system_error>
#include <vector>

#include <fmt/format.h>

#include "platform/files.hpp"
#include "sample/file_out.hpp"

namespace vanto::sample {
namespace {

namespace f = egp_particle;

// Particle flags the sample nodes use.
constexpr std::uint32_t kBox = 0x1, kTurn = 0x4, kBounce = 0x20, kAligned = 0x100, kStretched = 0x200,
                        kMesh = 0x800, kSheet = 0x10000, kPingPong = 0x20000, kMeshTexture = 0x100000,
                        kBursts = 0x10000000, kBurstTurns = 0x20000000;

// A particle node with the sample's common settings: white, fully opaque
// until it fades over the last third of its life.
EgpNode particles(float start, float duration, float life, std::uint32_t flags, std::uint32_t rate,
                  std::string_view texture) {
    EgpNode n = egp_particles(start, duration, life, 0);
    EgpBlock b(n.block.size());
    b.bytes = std::move(n.block);
    b.u32(f::flags, flags).u32(f::rate, rate).text(f::texture, texture);
    b.curve(f::alpha, {1, 1, 1, 0}, 0, 66).colour(f::birth, {1, 1, 1, 1}).colour(f::death, {1, 1, 1, 1});
    b.f32(f::quad_birth, 1).f32(f::quad_birth + 4, 1).f32(f::quad_death, 1).f32(f::quad_death + 4, 1);
    n.block = std::move(b.bytes);
    return n;
}

EgpNode edited(EgpNode n, const std::function<void(EgpBlock&)>& edit) {
    EgpBlock b(n.block.size());
    b.bytes = std::move(n.block);
    edit(b);
    n.block = std::move(b.bytes);
    return n;
}

Result<void> put(const std::filesystem::path& root, std::string_view relative, const std::vector<std::uint8_t>& bytes) {
    return write_under(root, relative, bytes);
}

// A 2 x 2 sheet of 16-pixel cells, each a glowing dot a little smaller than
// the one before, so the frames can be told apart.
std::vector<std::uint8_t> ember_sheet() {
    constexpr int kCell = 16, kSide = 2 * kCell;
    std::vector<std::uint8_t> out(18, 0);
    out[2] = 2;
    out[12] = kSide;
    out[14] = kSide;
    out[16] = 32;
    out[17] = 0x28;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const int cell = (y / kCell) * 2 + x / kCell;
            const float reach = 1.0f - 0.2f * static_cast<float>(cell);
            const float dx = (static_cast<float>(x % kCell) + 0.5f) / kCell * 2 - 1;
            const float dy = (static_cast<float>(y % kCell) + 0.5f) / kCell * 2 - 1;
            const float r = std::min(1.0f, (dx * dx + dy * dy) / (reach * reach));
            const auto a = static_cast<std::uint8_t>(255.0f * (1.0f - r));
            out.insert(out.end(), {40, static_cast<std::uint8_t>(120 + 30 * cell), 255, a});
        }
    }
    return out;
}

}  // namespace

EgpNode egp_embers() {
    return edited(particles(0, 2, 1.2f, kBox | kSheet | kPingPong, 12, "fx_ember.tga"), [](EgpBlock& b) {
        b.vec3(f::box, {1.0f, 0.2f, 1.0f}).f32(f::hollow, 0.5f);
        b.f32(f::speed, 1.5f).f32(f::speed + 4, 0.3f).f32(f::cone, 25);
        b.f32(f::size, 0.6f).f32(f::size + 4, 0.1f).f32(f::size + 8, 0.3f);
        b.f32(f::life + 4, 0.3f).i32(f::columns, 2).i32(f::rows, 2).f32(f::interval, 0.12f).i32(f::blend, 1);
        b.colour(f::birth, {1, 0.8f, 0.3f, 1}).colour(f::death, {0.8f, 0.2f, 0.05f, 1});
    });
}

EgpNode egp_shock_burst() {
    EgpNode n = particles(0, 0.5f, 0.5f, kBursts | kBurstTurns, 40, "fx_spark.tga");
    n = edited(std::move(n), [](EgpBlock& b) {
        b.f32(f::burst, 0.05f).f32(f::burst + 4, 0.1f).f32(f::pause, 0.02f).f32(f::pause + 4, 0.05f);
        b.f32(f::speed, 5).f32(f::speed + 4, 2).f32(f::cone, 140).f32(f::size, 0.8f).f32(f::size + 8, 0.5f);
        b.text(f::child, kSampleSmokeEffect);
    });
    return n;
}

EgpNode egp_shock_sound() {
    EgpNode n = egp_empty(0, 0.6f);
    n.name = "shock.wav";
    n.radius = 100;
    return n;
}

Result<void> write_sample_particles(const std::filesystem::path& root) {
    // smoke: one slow billboard rising from where a spark was born.
    {
        EgpGroup g;
        g.nodes = {edited(egp_billboard(0, 1.2f, "fx_smoke.tga", 0x40000), [](EgpBlock& b) {
            b.vec3(80, {0, 0.6f, 0}).f32(172, 1).f32(176, 1).curve(180, {0.8f, 0.6f, 0.3f, 0}, 30, 70);
        })};
        if (auto r = put(root, "data/effect/smoke.egp", egp_file(g)); !r) return r;
    }
    // spark: a looping fountain; the sparks fall back, bounce and stretch
    // along their flight, standing on their own point.
    {
        EgpGroup g;
        g.flags = 0x10000;
        g.nodes = {edited(particles(0, 4, 2, kBounce | kStretched | kAligned, 40, "fx_spark.tga"), [](EgpBlock& b) {
            b.u32(f::anchor, 2).f32(f::gravity, -0.1f).f32(f::gravity + 8, -0.1f);
            b.f32(f::speed, 7).f32(f::speed + 4, 1).f32(f::cone, 30).f32(f::size, 0.6f).f32(f::size + 8, 0.5f);
            b.f32(f::quad_birth, 0.4f).f32(f::quad_birth + 4, 2.5f).f32(f::quad_death, 0.4f).f32(f::quad_death + 4, 1);
            b.colour(f::birth, {1, 0.95f, 0.6f, 1}).colour(f::death, {1, 0.5f, 0.1f, 1}).i32(f::blend, 1);
        })};
        if (auto r = put(root, "data/effect/spark.egp", egp_file(g)); !r) return r;
        // The sample level places a fountain near the start point: it is this one.
        if (auto r = put(root, "data/effect/fountain.egp", egp_file(g)); !r) return r;
    }
    // rock: small copies of ring.x thrown out, in the node's own texture.
    {
        EgpGroup g;
        g.nodes = {edited(particles(0, 1.5f, 1.5f, kMesh | kMeshTexture | kBounce | kTurn, 8, "fx_ring.tga"),
                          [](EgpBlock& b) {
                              b.text(f::mesh, "ring.x").f32(f::gravity, -0.06f).f32(f::gravity + 8, -0.06f);
                              b.f32(f::speed, 4).f32(f::cone, 70).f32(f::size, 2).f32(f::size + 8, 1.5f);
                          })};
        if (auto r = put(root, "data/effect/rock.egp", egp_file(g)); !r) return r;
    }
    if (auto r = put(root, "textures/fx_ember.tga", ember_sheet()); !r) return r;
    if (auto r = put(root, "textures/fx_smoke.tga", effect_picture(32, 32, {150, 150, 160})); !r) return r;
    return {};
}

}  // namespace vanto::sample

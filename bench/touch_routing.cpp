// The field touch routing of one touch frame: eight fingers down (a joystick
// finger, a camera drag and six held on the HUD) over a full hit table of 64
// shapes rebuilt in place. The anchor, in the same run, is the plain copy of
// the frame input and a linear scan of the same shapes for each finger.
// Goals: under 20 us a frame and no heap call once warm.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <vector>

#include "alloc_count.hpp"
#include "hud/touch_routing.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_touch_routing {
namespace {

using namespace vanto;

constexpr std::uint32_t kW = 1920, kH = 1080;
constexpr int kShapes = 64;

ui::FrameInput eight_fingers(std::uint8_t state, std::int32_t drift) {
    ui::FrameInput in;
    in.touches[0] = {1, 210 + drift, 900, state, true};  // the joystick
    in.touches[1] = {2, 900 + drift * 3, 400, state, true};  // the camera
    for (std::uint64_t i = 2; i < 8; ++i)
        in.touches[i] = {i + 1, static_cast<std::int32_t>(1500 + 40 * i), 60, state, true};  // on HUD buttons
    return in;
}

void full_table(hud::HudHitTable& t, std::uint32_t, std::uint32_t) {
    for (int i = 0; i < kShapes / 2; ++i) t.add_rect(ui::UiRect::from_xywh(1500.0f + 40.0f * static_cast<float>(i % 8), 40.0f + 50.0f * static_cast<float>(i / 8), 36, 36));
    for (int i = 0; i < kShapes / 2; ++i) t.add_circle(1800.0f, 200.0f + 20.0f * static_cast<float>(i), 15);
}

void BM_RouteEightTouches(benchmark::State& state) {
    hud::TouchRouter router;
    router.add_hit_shapes(&full_table);
    router.set_joystick([](std::uint32_t, std::uint32_t) {
        return std::optional<hud::JoystickPlace>(hud::JoystickPlace{.x = 200, .y = 900, .r = 110});
    });
    float yaw = 0, pitch = 0.7f, distance = 100;
    std::uint8_t stick = 0;
    std::array<float, 2> direction{};
    float stick_time = 0;
    int stops = 0, taps = 0;
    hud::TouchWorld world{.yaw = yaw, .pitch = pitch, .distance = distance, .stick_move = stick,
                          .stick_direction = direction, .stick_time = stick_time};
    world.stop_move = [&stops] { ++stops; };
    world.world_tap = [&taps](std::int32_t, std::int32_t) { ++taps; };
    ui::FrameInput in = eight_fingers(ui::kTouchPressed, 0);
    router.route_field_touches(world, in, true, kW, kH);
    std::int32_t drift = 0;
    for (int i = 0; i < 4; ++i) {
        in = eight_fingers(ui::kTouchHeld, ++drift % 40);
        router.route_field_touches(world, in, true, kW, kH);
    }
    vanto::bench::HeapCallScope scope;
    for (auto _ : state) {
        in = eight_fingers(ui::kTouchHeld, ++drift % 40);
        router.route_field_touches(world, in, true, kW, kH);
        benchmark::DoNotOptimize(in);
    }
    benchmark::DoNotOptimize(yaw);
    vanto::bench::report_heap_calls(state, scope.stop(), static_cast<double>(state.iterations()), "frame");
}
BENCHMARK(BM_RouteEightTouches)->Unit(benchmark::kMicrosecond);

// Anchor: the input copied once and every finger tested against every shape.
void BM_AnchorScanShapes(benchmark::State& state) {
    hud::HudHitTable table;
    full_table(table, kW, kH);
    std::int32_t drift = 0;
    for (auto _ : state) {
        const ui::FrameInput in = eight_fingers(ui::kTouchHeld, ++drift % 40);
        int on = 0;
        for (const ui::TouchSlot& t : in.touches)
            on += table.touch_on_hud(static_cast<float>(t.x), static_cast<float>(t.y)) ? 1 : 0;
        benchmark::DoNotOptimize(on);
    }
}
BENCHMARK(BM_AnchorScanShapes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_touch_routing

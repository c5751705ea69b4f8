#pragma once
// The start-up decision between skinning on the GPU and on the processor:
// an environment switch, the device's compute capability and limits, and an
// end-to-end test that skins a fixed mesh with the real skinning path and
// compares the read-back vertices with the same computation on the processor.
#include <chrono>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gpu.hpp"
#include "math/math.hpp"

namespace vanto::render {

// The process-wide decision; false until `decide_gpu_skinning` has run.
bool gpu_skinning_enabled();
void set_gpu_skinning_enabled(bool on);

// True when the value of VANTO_CPU_SKIN forces processor skinning: set to
// anything but exactly "0" (an empty value counts as set).
bool cpu_skinning_forced(const std::optional<std::string>& value);

// Compute shaders, at least 3 storage buffers per stage, at least 64
// invocations per workgroup and a workgroup size of at least 64 in x.
bool device_can_skin(const platform::gpu::DownlevelCapabilities& caps, const platform::gpu::Limits& limits);

// The test's fixed data.
inline constexpr std::uint32_t kSkinTestVertices = 150;
inline constexpr std::uint64_t kSkinTestOffset = 224;  // 7 vertices of leading space
std::vector<math::Mat4> skin_test_palette();
std::vector<std::uint32_t> skin_test_source_words();
std::vector<float> skin_test_expected();  // 150 x 8 floats

// The largest |gpu - expected| / max(|expected|, 1); a difference that is not
// finite counts as infinite. A result that passes is below 0.001.
double skin_test_worst_error(std::span<const float> gpu, std::span<const float> expected);
inline constexpr double kSkinTestTolerance = 0.001;

// Skins the test mesh on the device, reads it back (waiting at most
// `map_timeout`) and compares it; logs its own failures.
bool run_gpu_skinning_selftest(platform::gpu::Device& device, platform::gpu::Queue& queue,
                               std::chrono::milliseconds map_timeout = std::chrono::seconds(3));

// Whether to skin on the GPU: the switch (VANTO_CPU_SKIN's value, none when
// unset), the capability gate, then the test. Neither logs the decision nor
// stores it.
bool gpu_skinning_self_test(platform::gpu::Device& device, platform::gpu::Queue& queue,
                            const std::optional<std::string>& cpu_skin_switch);

// The start-up decision: `gpu_skinning_self_test`, then "skinning on the GPU"
// or "CPU" logged under VantoClient and the result stored in the
// process-wide flag.
bool decide_gpu_skinning(platform::gpu::Device& device, platform::gpu::Queue& queue,
                         const std::optional<std::string>& cpu_skin_switch);
// The same with VANTO_CPU_SKIN read from the environment.
bool decide_gpu_skinning(platform::gpu::Device& device, platform::gpu::Queue& queue);

}  // namespace vanto::render

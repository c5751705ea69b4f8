#include "render/skinning_selftest.hpp"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "render/gpu_skinning.hpp"

namespace vanto::render {

namespace gpu = platform::gpu;
using math::Mat4;

namespace skinning_selftest_detail {
bool g_gpu_skinning = false;

Mat4 translation(float x, float y, float z) {
    Mat4 m = Mat4::identity();
    m.m[3][0] = x, m.m[3][1] = y, m.m[3][2] = z;
    return m;
}
Mat4 rotation_y(float a) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = std::cos(a), m.m[0][2] = -std::sin(a), m.m[2][0] = std::sin(a), m.m[2][2] = std::cos(a);
    return m;
}
Mat4 scale(float s) {
    Mat4 m = Mat4::identity();
    m.m[0][0] = m.m[1][1] = m.m[2][2] = s;
    return m;
}
}  // namespace skinning_selftest_detail

bool gpu_skinning_enabled() { return skinning_selftest_detail::g_gpu_skinning; }
void set_gpu_skinning_enabled(bool on) { skinning_selftest_detail::g_gpu_skinning = on; }

bool cpu_skinning_forced(const std::optional<std::string>& value) { return value && *value != "0"; }

bool device_can_skin(const gpu::DownlevelCapabilities& caps, const gpu::Limits& limits) {
    return caps.compute_shaders && limits.max_storage_buffers_per_shader_stage >= 3 &&
           limits.max_compute_invocations_per_workgroup >= 64 && limits.max_compute_workgroup_size_x >= 64;
}

std::vector<Mat4> skin_test_palette() {
    using namespace skinning_selftest_detail;
    return {translation(3, -2, 5), math::mul_mat4(rotation_y(0.7f), translation(-1, 4, 0.5f)),
            math::mul_mat4(scale(1.5f), rotation_y(-1.2f))};
}

std::vector<std::uint32_t> skin_test_source_words() {
    std::vector<SkinVertex> v(kSkinTestVertices);
    for (std::uint32_t i = 0; i < kSkinTestVertices; ++i) {
        const float t = static_cast<float>(i);
        SkinVertex& x = v[i];
        x.position = {4.0f * std::sin(t), 0.1f * t, std::cos(0.3f * t)};
        const float s = std::sin(0.2f * t);
        const float len = std::sqrt(s * s + 1.09f);
        x.normal = {0.3f / len, 1.0f / len, s / len};
        x.uv = {t / 150.0f, 1.0f - t / 150.0f};
        switch (i % 3) {
        case 0: x.bones = {0, 0, 0, 0}, x.weights = {1, 0, 0, 0}; break;
        case 1: x.bones = {2, 1, 0, 0}, x.weights = {0.6f, 0.4f, 0, 0}; break;
        default: x.bones = {1, 0, 2, 1}, x.weights = {0.25f, 0.25f, 0.3f, 0.2f}; break;
        }
    }
    return pack_skin_vertices(v);
}

std::vector<float> skin_test_expected() {
    const auto words = skin_test_source_words();
    const auto palette = skin_test_palette();
    return skin_vertices_cpu(words, kSkinTestVertices, palette, 0, 3);
}

double skin_test_worst_error(std::span<const float> gpu, std::span<const float> expected) {
    double worst = 0;
    if (gpu.size() != expected.size()) return std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < gpu.size(); ++i) {
        const double d = double(gpu[i]) - double(expected[i]);
        const double e = std::isfinite(d) ? std::abs(d) / std::max(std::abs(double(expected[i])), 1.0)
                                          : std::numeric_limits<double>::infinity();
        if (!(e <= worst)) worst = e;
    }
    return worst;
}

bool run_gpu_skinning_selftest(gpu::Device& device, gpu::Queue& queue, std::chrono::milliseconds map_timeout) {
    device.push_error_scope(gpu::ErrorFilter::validation);
    device.push_error_scope(gpu::ErrorFilter::out_of_memory);

    const auto palette = skin_test_palette();
    auto mesh = std::make_shared<skin::SkinSourceMesh>();
    mesh->words = skin_test_source_words();
    auto indices = std::make_shared<std::vector<std::uint32_t>>(kSkinTestVertices);
    for (std::uint32_t i = 0; i < kSkinTestVertices; ++i) (*indices)[i] = i;
    mesh->indices = indices;
    mesh->vertex_count = kSkinTestVertices;
    const auto expected = skin_test_expected();

    const std::uint64_t out_bytes = std::uint64_t(kSkinTestVertices) * 32;
    bool mapped = false;
    std::vector<float> got;
    {
        gpu::Buffer test = device.create_buffer(
            {"skin test", kSkinTestOffset + out_bytes,
             gpu::BufferUsage::vertex | gpu::BufferUsage::copy_src | gpu::BufferUsage::copy_dst});
        gpu::Buffer read =
            device.create_buffer({"skin test read", out_bytes, gpu::BufferUsage::map_read | gpu::BufferUsage::copy_dst});
        GpuSkinning skinning = create_skinning_pipeline(device);
        gpu::CommandEncoder encoder = device.create_command_encoder();
        const SkinDispatchItem item{mesh, 0, 3, 0};
        dispatch_gpu_skinning(skinning, device, queue, encoder, {&item, 1}, palette, test, kSkinTestOffset,
                              kSkinTestVertices);
        encoder.copy_buffer_to_buffer(test, kSkinTestOffset, read, 0, out_bytes);
        queue.submit(encoder.finish());

        std::optional<gpu::MapStatus> status;
        read.map_read_async(0, out_bytes, [&status](gpu::MapStatus s) { status = s; });
        const auto deadline = std::chrono::steady_clock::now() + map_timeout;
        device.poll(true, map_timeout);
        while (!status && std::chrono::steady_clock::now() < deadline) device.poll(true, std::chrono::milliseconds(10));
        mapped = status == gpu::MapStatus::success;
        if (mapped) {
            auto bytes = read.mapped_range();
            got.resize(bytes.size() / 4);
            std::memcpy(got.data(), bytes.data(), got.size() * 4);
            read.unmap();
        }
    }

    const auto oom = device.pop_error_scope();
    const auto validation = device.pop_error_scope();
    const bool driver_errors = oom.has_value() || validation.has_value();
    if (!mapped || driver_errors) {
        log::warn("VantoClient::render::scene", "GPU skinning self-test: mapped {}, driver errors {}", mapped,
                  driver_errors);
        return false;
    }
    const double worst = skin_test_worst_error(got, expected);
    if (worst < kSkinTestTolerance) return true;
    log::warn("VantoClient::render::scene", "GPU skinning self-test: wrong vertices (worst error {})", worst);
    return false;
}

bool gpu_skinning_self_test(gpu::Device& device, gpu::Queue& queue, const std::optional<std::string>& cpu_skin_switch) {
    if (cpu_skinning_forced(cpu_skin_switch)) return false;
    // The limits the device enforces, which never exceed the adapter's.
    if (!device_can_skin(device.downlevel(), device.limits())) return false;
    return run_gpu_skinning_selftest(device, queue);
}

bool decide_gpu_skinning(gpu::Device& device, gpu::Queue& queue, const std::optional<std::string>& cpu_skin_switch) {
    const bool on = gpu_skinning_self_test(device, queue, cpu_skin_switch);
    log::info("VantoClient", "skinning on the {}", on ? "GPU" : "CPU");
    set_gpu_skinning_enabled(on);
    return on;
}

bool decide_gpu_skinning(gpu::Device& device, gpu::Queue& queue) {
    return decide_gpu_skinning(device, queue, platform::env_var("VANTO_CPU_SKIN"));
}

}  // namespace vanto::render

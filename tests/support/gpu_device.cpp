#include "support/gpu_device.hpp"

#include <gtest/gtest.h>

#include "platform/gl_context.hpp"

namespace vanto::test {

namespace {

namespace gpu = platform::gpu;

Result<gpu::Device>& shared() {
    static Result<gpu::Device> dev = gpu::create_headless_device();
    return dev;
}

// Registered by every executable that links the shared device: the count is
// read after the last test, when every fixture has had its chance to open one.
class OneGlContextPerProcess final : public testing::Environment {
public:
    void TearDown() override {
        const std::string problem = one_gl_context_check();
        if (!problem.empty()) ADD_FAILURE() << problem;
    }
};

[[maybe_unused]] testing::Environment* const kOneGlContext =
    testing::AddGlobalTestEnvironment(new OneGlContextPerProcess);

}  // namespace

gpu::Device* gpu_device() {
    auto& dev = shared();
    if (!dev) return nullptr;
    dev->make_current();
    return &*dev;
}

std::string gpu_device_error() {
    const auto& dev = shared();
    return dev ? std::string() : dev.error().message;
}

std::size_t gl_contexts_opened() { return platform::gl::Context::opened(); }

std::string one_gl_context_check() {
    const std::size_t opened = gl_contexts_opened();
    if (opened <= kMaxGlContextsPerProcess) return {};
    return "this test process opened " + std::to_string(opened) + " GL contexts; at most " +
           std::to_string(kMaxGlContextsPerProcess) +
           " may be: use test::gpu_device(), or run a test that needs its own context in its own process";
}

}  // namespace vanto::test

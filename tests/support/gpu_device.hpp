#pragma once
// The one headless GL device of a test process (Mesa's llvmpipe through EGL).
// Opening a context costs a driver set-up of ~0.1-0.2 s, and every extra
// context is one more place for GL state to go stale behind another's back,
// so all tests of an executable share this device: it is made on first use
// and closed at exit, after everything built on it (statics made later go
// first). Tests still make their own targets and pipelines, and put back what
// they change on the device (error scopes, the uncaptured-error handler).
//
// Every executable that uses it also checks, after its last test, that the
// process opened at most one GL context; a test that needs a context of its
// own (a window's, a program road that opens its device) runs in its own
// process (support/own_process.hpp).
#include <cstddef>
#include <string>

#include "platform/gpu.hpp"

namespace vanto::test {

// The shared device, made current on this thread; null when the machine has
// no headless GL, with the reason in gpu_device_error().
platform::gpu::Device* gpu_device();
std::string gpu_device_error();

// The most GL contexts one test process may open.
inline constexpr std::size_t kMaxGlContextsPerProcess = 1;

// GL contexts this process has opened so far.
std::size_t gl_contexts_opened();
// Empty while the process keeps to kMaxGlContextsPerProcess, else what went wrong.
std::string one_gl_context_check();

}  // namespace vanto::test

// In a test: the shared device as `dev`, or a failure when there is none.
#define VANTO_NEED_GPU_DEVICE()                                                                            \
    ::vanto::platform::gpu::Device* vanto_shared_device = ::vanto::test::gpu_device();                     \
    ASSERT_NE(vanto_shared_device, nullptr) << "no headless GL device: " << ::vanto::test::gpu_device_error(); \
    ::vanto::platform::gpu::Device& dev = *vanto_shared_device

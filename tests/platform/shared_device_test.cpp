// The test support's shared GPU device, its one-context check and the way a
// test runs part of itself in its own process.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "platform/gpu.hpp"
#include "support/gpu_device.hpp"
#include "support/env_guard.hpp"
#include "support/own_process.hpp"
#include "platform/files.hpp"

namespace vanto::test {
namespace {

TEST(SharedGpuDevice, EveryCallerGetsTheSameDeviceOnOneContext) {
    VANTO_NEED_GPU_DEVICE();
    EXPECT_EQ(gpu_device(), &dev);
    EXPECT_EQ(gl_contexts_opened(), 1u);
    EXPECT_EQ(one_gl_context_check(), "");
}

// A second context in a process is what the check after the last test
// reports; here it is opened in a process of its own, which the check of this
// one never sees.
TEST(SharedGpuDevice, ASecondContextIsReported) {
    in_own_process([] {
        ASSERT_NE(gpu_device(), nullptr) << gpu_device_error();
        auto second = platform::gpu::create_headless_device();
        ASSERT_TRUE(second) << second.error().message;
        EXPECT_EQ(gl_contexts_opened(), 2u);
        EXPECT_NE(one_gl_context_check().find("this test process opened 2 GL contexts; at most 1 may be"),
                  std::string::npos)
            << one_gl_context_check();
    });
    EXPECT_EQ(one_gl_context_check(), "");
}

TEST(OwnProcess, AFailureThereFailsTheTestWithItsMessage) {
    EXPECT_NONFATAL_FAILURE(in_own_process([] { ADD_FAILURE() << "checked in the other process"; }),
                            "checked in the other process");
    EXPECT_NONFATAL_FAILURE(in_own_process([] { ASSERT_EQ(1, 2) << "a fatal one"; }), "a fatal one");
}

TEST(OwnProcess, StateChangedThereStaysThere) {
    ScopedEnv marker("VANTO_TEST_OWN_PROCESS_MARK", std::nullopt);
    in_own_process([] {
        ::setenv("VANTO_TEST_OWN_PROCESS_MARK", "child", 1);
        EXPECT_EQ(platform::env_var("VANTO_TEST_OWN_PROCESS_MARK"), "child");
    });
    EXPECT_EQ(platform::env_var("VANTO_TEST_OWN_PROCESS_MARK"), std::nullopt);
}

// The guard puts back what was there before, also a value that was empty.
TEST(ScopedEnv, PutsBackWhatWasThere) {
    const char* name = "VANTO_TEST_GUARDED";
    struct Case {
        std::optional<std::string> before, during;
    } cases[] = {{std::nullopt, "set"}, {"", std::nullopt}, {"old", "new"}, {"same", "same"}};
    for (const auto& c : cases) {
        if (c.before) ::setenv(name, c.before->c_str(), 1);
        else ::unsetenv(name);
        {
            ScopedEnv guard(name, c.during);
            EXPECT_EQ(platform::env_var(name), c.during);
        }
        EXPECT_EQ(platform::env_var(name), c.before);
    }
    ::unsetenv(name);
}

}  // namespace
}  // namespace vanto::test

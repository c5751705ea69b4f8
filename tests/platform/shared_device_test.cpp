// The test support's shared GPU device, its one-context check and the way a
// test runs part of itself in its own process.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <stdexcept>
#include <string>

#include "platform/gpu.hpp"
#include "support/gpu_device.hpp"
#include "support/env_guard.hpp"
#include "support/own_process.hpp"
#include "support/temp_dir.hpp"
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

// The other process ends without running destructors, yet the temporary
// folders it held go with it however its body ends: the one its run of the
// test made before the call and a static one made inside. It writes their
// paths into the file the parent names, in the parent's own folder.
TEST(OwnProcess, TheTemporaryFoldersItHeldGoWithIt) {
    constexpr const char* kReport = "VANTO_TEST_OWN_PROCESS_FOLDERS";
    const bool in_child = platform::env_var(kReport).has_value();
    TempDir before;
    std::optional<ScopedEnv> report;
    if (!in_child) report.emplace(kReport, (before.path() / "child.txt").string());
    enum class End { returns, fails, throws };
    const struct Case {
        const char* name;
        End end;
        std::string failure;  // what the parent reports, if anything
    } cases[] = {{"returns", End::returns, ""},
                 {"fails", End::fails, "failed in the other process"},
                 {"throws", End::throws, "thrown there"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto body = [&] {
            static TempDir inside;
            std::ofstream(*platform::env_var(kReport)) << before.path().string() << '\n' << inside.path().string();
            if (c.end == End::fails) ADD_FAILURE() << c.failure;
            if (c.end == End::throws) throw std::runtime_error(c.failure);
        };
        if (c.failure.empty()) in_own_process(body);
        else EXPECT_NONFATAL_FAILURE(in_own_process(body), c.failure);
        // The other process runs this test up to its own case's call.
        if (in_child) continue;
        std::ifstream in(before.path() / "child.txt");
        std::string made_before, made_inside;
        ASSERT_TRUE(std::getline(in, made_before) && std::getline(in, made_inside));
        EXPECT_NE(made_before, before.path().string());
        for (const std::string& folder : {made_before, made_inside})
            EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
        in.close();
        std::filesystem::remove(before.path() / "child.txt");
    }
    EXPECT_TRUE(std::filesystem::is_directory(before.path()));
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

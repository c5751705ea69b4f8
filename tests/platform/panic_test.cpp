#include "platform/panic.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/log.hpp"

namespace vanto {
namespace {

TEST(Panic, WorkerPanicIsLoggedWithItsNameAndEndsOnlyThatThread) {
    log::Capture capture(log::Level::error);
    std::vector<std::string> reported;
    PanicHook saved = set_panic_hook([&](std::string_view t, std::string_view) { reported.emplace_back(t); });
    install_panic_hook();

    std::atomic<bool> after{false};
    auto t = spawn_thread("w", [&] {
        panic("boom");
        after = true;
    });
    t.join();
    EXPECT_FALSE(after);
    EXPECT_TRUE(capture.contains("panic on thread 'w': "));
    EXPECT_TRUE(capture.contains("boom"));
    ASSERT_EQ(reported.size(), 1u);  // the previous hook ran too
    EXPECT_EQ(reported[0], "w");

    auto unnamed = spawn_thread("", [] { panic("x"); });
    unnamed.join();
    EXPECT_TRUE(capture.contains("panic on thread '?': "));

    std::string raw_name;
    std::thread raw([&] { raw_name = current_thread_name(); });
    raw.join();
    EXPECT_EQ(raw_name, "?");
    EXPECT_EQ(current_thread_name(), "main");

    set_panic_hook(saved);
}

TEST(Panic, MainThreadPanicGivesStatus101) {
    PanicHook saved = set_panic_hook({});
    EXPECT_EQ(run_main_guarded([]() -> int { panic("invariant"); }), kPanicExitStatus);
    EXPECT_EQ(run_main_guarded([] { return 3; }), 3);
    set_panic_hook(saved);
}

}  // namespace
}  // namespace vanto

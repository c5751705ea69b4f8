#include "support/own_process.hpp"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "support/temp_folders.hpp"

namespace vanto::test {

namespace {

// The child's side: the failures of `body` are caught here (a death-test
// child does not report them) and written to stderr, where the parent shows
// them when the exit status says something failed. The child ends without
// running destructors (static ones would run beside its GL driver's threads),
// so the temporary folders it still holds (the TempDirs its test made before
// the call, the shared sample client folders) are removed here; also when
// `body` throws, which the death test reports and ends the child for itself.
[[noreturn]] void run_child(const std::function<void()>& body) {
    testing::TestPartResultArray results;
    try {
        testing::ScopedFakeTestPartResultReporter reporter(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        body();
    } catch (...) {
        remove_held_temp_folders();
        throw;
    }
    remove_held_temp_folders();
    bool failed = false;
    for (int i = 0; i < results.size(); ++i) {
        const auto& r = results.GetTestPartResult(i);
        failed = failed || r.failed();
        std::fprintf(stderr, "%s:%d: %s%s\n", r.file_name() ? r.file_name() : "?", r.line_number(),
                     r.skipped() ? "skipped: " : "", r.message());
    }
    std::fflush(stderr);
    std::_Exit(failed ? 1 : 0);
}

}  // namespace

void in_own_process(const std::function<void()>& body) {
    // A fork of a process that already runs driver threads can deadlock in
    // the child: the child starts the executable afresh instead.
    const std::string style = GTEST_FLAG_GET(death_test_style);
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(run_child(body), testing::ExitedWithCode(0), "");
    GTEST_FLAG_SET(death_test_style, style);
}

}  // namespace vanto::test

// Child processes run from an argument list: no shell reads the arguments,
// both output pipes are read to their end, and a program that cannot start
// is told apart from one that ran.
#include <gtest/gtest.h>

#include "platform/process.hpp"

namespace vanto::platform {
namespace {

TEST(ChildProcess, TakesItsArgumentsAsTheyStandAndReadsBothPipes) {
    const ChildResult r = run_child_process({"printf", "%s|%s", "a b", "$(echo x); *"});
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.output.out, "a b|$(echo x); *");
    EXPECT_EQ(r.output.exit_code, 0);
    // Both pipes are read to their end, more than either holds at once.
    const ChildResult big =
        run_child_process({"sh", "-c", "head -c 300000 /dev/zero; head -c 200000 /dev/zero >&2; exit 3"});
    ASSERT_TRUE(big.ok);
    EXPECT_EQ(big.output.out.size(), 300000u);
    EXPECT_EQ(big.output.err.size(), 200000u);
    EXPECT_EQ(big.output.exit_code, 3);
    const ChildResult missing = run_child_process({"/no/such/program"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.failure, ChildFailure::not_started);
    EXPECT_FALSE(run_child_process({}).ok);
}

}  // namespace
}  // namespace vanto::platform

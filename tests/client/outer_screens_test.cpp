#include "client/outer_screens.hpp"

#include <gtest/gtest.h>

#include "client/bootstrap.hpp"
#include "sample/sample_client.hpp"
#include "data/keys.hpp"
#include "support/temp_dir.hpp"

namespace vanto::client {
namespace outer_screens_test {

BootstrapResult boot_sample(const test::TempDir& dir, bool touch) {
    LaunchOptions o;
    o.root = dir.path();
    o.demo = true;
    BootstrapEnvironment env;
    env.current_folder = dir.path();
    env.touch = touch;
    auto r = bootstrap_client(o, env);
    if (!r) ADD_FAILURE() << r.error().full();
    return std::move(*r);
}

class OuterScreensOnSample : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(sample::write_sample_client(dir.path()).has_value()); }
    test::TempDir dir;
};

// What the bootstrap hands the pages: the version file, the page services and
// hooks, and the per-class face and hair counts character creation steps through.
TEST_F(OuterScreensOnSample, StageGetsWhatThePagesNeed) {
    BootstrapResult r = boot_sample(dir, false);
    const lobby::OuterStage& s = *r.outer.stage;
    EXPECT_EQ(s.login.version_file, r.outer.client_version);
    EXPECT_NE(s.services, nullptr);
    EXPECT_NE(s.tree.hooks, nullptr);
    ASSERT_EQ(s.create.fourth_choices.size(), r.outer.head_counts.size());
    ASSERT_EQ(s.create.second_choices.size(), r.outer.hair_counts.size());
    ASSERT_FALSE(s.create.fourth_choices.empty());
    for (std::size_t i = 0; i < r.outer.head_counts.size(); ++i) {
        EXPECT_EQ(s.create.fourth_choices[i], r.outer.head_counts[i]) << i;
        EXPECT_EQ(s.create.second_choices[i], r.outer.hair_counts[i]) << i;
    }
}

TEST_F(OuterScreensOnSample, FullScreenButtonOnlyOnTheDesktop) {
    for (bool touch : {false, true}) {
        BootstrapResult r = boot_sample(dir, touch);
        const lobby::OuterStage& s = *r.outer.stage;
        EXPECT_EQ(s.layers.fullscreen_switch_a, 1) << touch;
        EXPECT_EQ(s.layers.fullscreen_switch_b, touch ? 0 : 1) << touch;
    }
}

// The pages' one-frame requests reach the shell once.
TEST_F(OuterScreensOnSample, RequestsAreTakenOnce) {
    BootstrapResult r = boot_sample(dir, false);
    r.outer.stage->layers.quit_requested = true;
    r.outer.stage->layers.fullscreen_requested = true;
    ScreenRequests first = take_outer_requests(r.outer);
    EXPECT_TRUE(first.quit);
    EXPECT_TRUE(first.fullscreen_toggle);
    ScreenRequests second = take_outer_requests(r.outer);
    EXPECT_FALSE(second.quit);
    EXPECT_FALSE(second.fullscreen_toggle);
}

}  // namespace outer_screens_test
}  // namespace vanto::client

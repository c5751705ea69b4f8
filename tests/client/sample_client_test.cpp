#include "client/sample_client.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "client/bootstrap.hpp"
#include "client/pacing.hpp"
#include "client/selftest.hpp"
#include "data/keys.hpp"
#include "platform/files.hpp"
#include "render/texture_load.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"

namespace vanto::client {
namespace sample_client_test {

// The whole start-up on a freshly written sample root: every enciphered and
// scrambled file must come back through the normal readers.
class SampleClient : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        dir_ = new test::TempDir();
        auto written = write_sample_client(dir_->path());
        ASSERT_TRUE(written.has_value()) << written.error().full();
    }
    static void TearDownTestSuite() {
        delete dir_;
        dir_ = nullptr;
        data::install_data_keys({});
    }
    static BootstrapResult boot(bool demo) {
        LaunchOptions o;
        o.root = dir_->path();
        o.demo = demo;
        o.offline = !demo;
        BootstrapEnvironment env;
        env.current_folder = dir_->path();
        auto r = bootstrap_client(o, env);
        EXPECT_TRUE(r.has_value());
        return std::move(*r);
    }
    static test::TempDir* dir_;
};
test::TempDir* SampleClient::dir_ = nullptr;

TEST_F(SampleClient, BootstrapReadsEveryFile) {
    BootstrapResult r = boot(false);
    EXPECT_EQ(data::data_keys(), sample_data_keys());
    // param.ini is enciphered; option.ini and config.ini are plain.
    EXPECT_EQ(r.outer.settings.login_address, "127.0.0.1");
    EXPECT_EQ(r.outer.settings.login_port, 5001);
    EXPECT_EQ(r.screen_size, (std::array<std::uint32_t, 2>{1024, 768}));
    EXPECT_TRUE(r.outer.settings.feature_register);
    ASSERT_TRUE(r.outer.client_version.has_value());
    EXPECT_EQ(r.outer.client_version->size(), kClientVersionSize);
    // comment.ini is enciphered.
    EXPECT_EQ(r.outer.class_names[1], "Swordsman");
    EXPECT_EQ(r.outer.class_names[15], "Tricker");
    EXPECT_EQ(r.outer.head_counts.size(), 16u);
    EXPECT_EQ(r.outer.head_counts[0], 2u);
    EXPECT_EQ(r.outer.hair_counts[1], 4u);
    // Both interface files, the second one enciphered.
    EXPECT_NE(ui::find_ui_control(r.outer.stage->tree.config, "LOGIN_EDIT_ID"), nullptr);
    EXPECT_NE(ui::find_ui_control(r.outer.stage->tree.config, "BASIC_MODAL_WINDOW"), nullptr);
    EXPECT_EQ(data::get_game_text(r.outer.stage->texts[2], "SERVER_NAME", 0), "Sample Realm");
    EXPECT_EQ(data::get_game_text(r.outer.stage->texts[2], "CHARACTERSTAGE_8", 0), "Choose a character first.");
}

TEST_F(SampleClient, TexturesDecodeFromEveryScheme) {
    BootstrapResult r = boot(false);
    for (const char* name : {"outer_back.tga", "outer_button.tga", "login_frame.tga", "outer_panel.tga",
                             "outer_logo.bmp", "outer_band.tga"}) {
        auto t = render::decode_texture(r.files, name);
        ASSERT_TRUE(t.has_value()) << name;
        EXPECT_GT(t->levels.at(0).width, 0u) << name;
    }
}

TEST_F(SampleClient, DemoSelftestListsTheServersAtOnce) {
    BootstrapResult r = boot(true);
    auto screens = outer_selftest_screens(r.outer);
    std::ostringstream out, err;
    int polls = 0;
    run_selftest_walk(*screens, {}, SelftestIo{out, err, [&](auto) { ++polls; }});
    EXPECT_TRUE(out.str().starts_with("ok: server list received (1 group(s))\n")) << out.str() << err.str();
    EXPECT_EQ(polls, 0);
}

TEST_F(SampleClient, FirstFrameDrawsTheServerPage) {
    BootstrapResult r = boot(true);
    ui::UiDrawList list = update_outer_screens(r.outer, idle_frame_input(1.0f / 60.0f));
    EXPECT_TRUE(outer_page_shown(r.outer, kServerPageKind));
    EXPECT_FALSE(outer_page_shown(r.outer, kLoginPageKind));
    EXPECT_FALSE(outer_page_shown(r.outer, kWaitPageKind));
    std::size_t textured = 0;
    std::vector<std::string> texts;
    for (const auto& cmd : list) {
        if (const auto* im = std::get_if<ui::ImageCmd>(&cmd); im && !im->name.empty()) ++textured;
        if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) texts.push_back(t->text);
    }
    EXPECT_GT(textured, 5u);
    bool titled = false;
    for (const auto& t : texts) titled |= t.find("Select server") != std::string::npos;
    EXPECT_TRUE(titled);
}

TEST_F(SampleClient, WritingTwiceGivesTheSameFiles) {
    test::TempDir other;
    ASSERT_TRUE(write_sample_client(other.path()).has_value());
    for (const char* f : {"vanto_keys.ini", "param.ini", "data/glogic/comment.ini", "textures/outer_back.mtf"}) {
        auto a = platform::read_file(dir_->path() / f);
        auto b = platform::read_file(other.path() / f);
        ASSERT_TRUE(a && b) << f;
        EXPECT_EQ(*a, *b) << f;
    }
}

}  // namespace sample_client_test
}  // namespace vanto::client

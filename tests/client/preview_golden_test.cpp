// The developer preview's pictures as the program writes them: its own
// --screenshot road on the sample client (the lobby pages against the sample
// server), llvmpipe's thread count pinned so the rasteriser splits the work
// the same way every run, each run in a process of its own (the run opens
// its own GPU device). The pictures are read back and compared with the
// stored ones.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "client/entry.hpp"
#include "inven/inven.hpp"
#include "support/env_guard.hpp"
#include "support/golden.hpp"
#include "support/own_process.hpp"
#include "support/sample_root.hpp"
#include "support/sample_server_process.hpp"
#include "support/temp_dir.hpp"

namespace vanto::client {
namespace preview_golden_test {

struct Shot {
    const char* golden;
    std::vector<std::string> args;
    std::map<std::string, std::string> env;
    bool server = false;  // against the sample server instead of --offline
    // Pixels a clock-driven effect may move between runs (the sparkles of the
    // characters' items are sampled at the run's clock).
    std::uint32_t moving_pixels = 0;
};

// Every preview variable a run here may set, cleared unless given.
const std::vector<std::string> kVariables{"VANTO_FRAMES", "VANTO_INPUT", "VANTO_DUMP",  "VANTO_GAME",  "VANTO_LOBBY",
                                          "VANTO_LEVEL",  "VANTO_GRADE", "VANTO_PEACE", "VANTO_CAM",   "VANTO_MOBS",
                                          "VANTO_POS",    "VANTO_INV",   "VANTO_PICKER", "VANTO_USER", "VANTO_PASS"};

void expect_shot(const Shot& shot) {
    test::in_own_process([&] {
        test::TempDir dir;
        ASSERT_EQ(test::copy_sample_client(dir.path()), "");
        std::optional<test::ServerProcess> server;
        std::vector<std::string> args{"vanto", "--root", dir.path().string(), "--size", "800x600"};
        if (shot.server) {
            server.emplace();
            ASSERT_NO_FATAL_FAILURE(test::start_sample_server(*server));
            args.insert(args.end(), {"--login", "127.0.0.1:" + std::to_string(server->port)});
        } else {
            args.push_back("--offline");
        }
        args.insert(args.end(), shot.args.begin(), shot.args.end());
        const std::filesystem::path file = dir.path() / "shot.png";
        args.insert(args.end(), {"--screenshot", file.string()});
        std::vector<std::unique_ptr<test::ScopedEnv>> guards;
        for (const std::string& name : kVariables) {
            const auto it = shot.env.find(name);
            guards.push_back(std::make_unique<test::ScopedEnv>(
                name, it == shot.env.end() ? std::nullopt : std::optional<std::string>(it->second)));
        }
        guards.push_back(std::make_unique<test::ScopedEnv>("LP_NUM_THREADS", std::optional<std::string>("2")));
        guards.push_back(std::make_unique<test::ScopedEnv>("VANTO_LOG", std::optional<std::string>("warn")));
        ASSERT_EQ(run_client(args), 0) << shot.golden;
        const auto picture = test::load_rgba_png(file);
        ASSERT_TRUE(picture.has_value()) << shot.golden;
        ASSERT_EQ(picture->width, 800u);
        ASSERT_EQ(picture->height, 600u);
        test::GoldenTolerance tolerance;
        tolerance.max_off += shot.moving_pixels;
        EXPECT_EQ(test::check_golden(shot.golden, picture->pixels, picture->width, picture->height, tolerance), "")
            << shot.golden;
    });
}

TEST(PreviewGolden, TheServerPage) { expect_shot({"preview_server_800x600.png", {}, {}, true}); }

TEST(PreviewGolden, TheLoginPage) { expect_shot({"preview_login_800x600.png", {"--page", "login"}, {}, true}); }

TEST(PreviewGolden, TheMessageBoxOverTheServerPage) {
    expect_shot({"preview_modal_800x600.png", {"--page", "modal"}, {}, true});
}

TEST(PreviewGolden, TheOfflineGamePage) { expect_shot({"preview_game_800x600.png", {"--page", "game"}, {}}); }

TEST(PreviewGolden, TheGamePageWithMonstersAndTheCamera) {
    expect_shot({"preview_game_mobs_800x600.png",
                 {"--page", "game"},
                 {{"VANTO_MOBS", "1/0;1/0;2/0"}, {"VANTO_CAM", "0.6,0.55,70"}},
                 false,
                 600});
}

// The bag opened by VANTO_INV and a double click (frames 5 and 7) through
// the window's own events on the offline bag's hair style card at cell (0, 0):
// the card window opens and shows the sample character in "@style-preview".
TEST(PreviewGolden, TheStyleCardWindowOpenedFromTheBag) {
    const inven::InventoryLayout l = inven::compute_inventory_layout(800, 600, false);
    const float c = 286.0f * l.scale / 6.0f;
    const int x = static_cast<int>(l.inventory_rect.left + 12.0f * l.scale + 0.5f * c);
    const int y = static_cast<int>(l.inventory_rect.top + 82.0f * l.scale + 0.5f * c);
    const std::string at = std::to_string(x) + "," + std::to_string(y);
    expect_shot({"preview_game_style_card_800x600.png",
                 {"--page", "game"},
                 {{"VANTO_INV", ""}, {"VANTO_INPUT", "5:" + at + ";7:" + at}}});
}

// The runs above copy the sample client in a process of their own, which
// ends without running destructors: the copy source that process wrote for
// itself goes with it all the same, and so does a folder its run of the test
// made before the call. It writes their paths into the file the parent names.
TEST(OwnProcessFolders, TheChildsSampleClientFoldersGoWithIt) {
    constexpr const char* kReport = "VANTO_TEST_OWN_PROCESS_FOLDERS";
    test::TempDir before;
    std::optional<test::ScopedEnv> report;
    if (!std::getenv(kReport)) report.emplace(kReport, (before.path() / "child.txt").string());
    test::in_own_process([&] {
        ASSERT_EQ(test::copy_sample_client(before.path() / "client"), "");
        const std::filesystem::path& source = test::shared_sample_client_root("copy-source");
        ASSERT_TRUE(std::filesystem::is_directory(source / "data")) << source;
        std::ofstream(std::getenv(kReport)) << before.path().string() << '\n' << source.string();
    });
    std::ifstream in(before.path() / "child.txt");
    std::string made_before, source;
    ASSERT_TRUE(std::getline(in, made_before) && std::getline(in, source));
    EXPECT_NE(made_before, before.path().string());
    for (const std::string& folder : {made_before, source}) EXPECT_FALSE(std::filesystem::exists(folder)) << folder;
}

}  // namespace preview_golden_test
}  // namespace vanto::client

#include "client/entry.hpp"
#include "sample/sample_client.hpp"

#include <gtest/gtest.h>
#include <stb_image.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <thread>
#include <fstream>

#include "platform/file_lock.hpp"
#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/env_guard.hpp"
#include "support/own_process.hpp"

namespace vanto::client {
namespace entry_test {

using test::ScopedEnv;

struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(std::vector<std::string> args) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run_client(args);
    return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

TEST(Entry, MissingClientFolderEndsWithTheBootstrapError) {
    test::ClientRoot empty;
    auto r = run({"vanto", "--root", (empty.path() / "none").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("client folder not found (expected data/gui); pass --root <client dir>\n"), std::string::npos)
        << r.err;
}

TEST(Entry, PlayerRoadWithoutApplicationDataFolder) {
    ScopedEnv local("LOCALAPPDATA", std::nullopt), xdg("XDG_DATA_HOME", std::nullopt), home("HOME", std::nullopt),
        log_filter("VANTO_LOG", "error");
    auto r = run({"vanto", "--root"});  // --root without a value: the player road
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("Could not find LOCALAPPDATA for the player installation"), std::string::npos) << r.err;
    EXPECT_EQ(player_folder(), std::nullopt);
}

// Without a client root the release window runs its worker in the player
// folder; a release server nobody answers on ends the worker with an error
// the window shows, and the quit request SIGTERM makes ends the program
// normally.
TEST(Entry, PlayerRoadRunsTheReleaseWindowInThePlayerFolder) {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    if (!driver || std::string(driver) != "offscreen") GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    test::ClientRoot app;
    test::in_own_process([&] {
        ScopedEnv local("LOCALAPPDATA", app.path().string());
        ScopedEnv url("VANTO_RELEASE_URL", "https://127.0.0.1:1/releases/v/manifest.json");
        ScopedEnv digest("VANTO_RELEASE_DIGEST", std::string(64, '0'));
        const auto lock_path = app.path() / "KynVastrelon" / "install.lock";
        // The worker has ended once its lock can be taken (or never took it,
        // if this thread came first: the run then ends with that error);
        // bounded far above a refused connection.
        std::thread quit([lock_path] {
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
            while (std::chrono::steady_clock::now() < until) {
                if (std::filesystem::exists(lock_path)) {
                    auto file = platform::OpenFile::open_read_write(lock_path);
                    if (file && platform::lock_file_exclusive(*file).value_or(false)) break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            ::raise(SIGTERM);
        });
        auto r = run({"vanto"});
        quit.join();
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_TRUE(std::filesystem::exists(lock_path));
        EXPECT_FALSE(std::filesystem::exists(app.path() / "KynVastrelon" / "assets"));
        EXPECT_EQ(player_folder(), app.path() / "KynVastrelon");
    });
}

TEST(Entry, SelftestAnywhereTakesTheSelftestRoad) {
    test::ClientRoot root;
    ASSERT_TRUE(sample::write_sample_client(root.path()).has_value());
    for (auto args : {std::vector<std::string>{"vanto", "--root", root.path().string(), "--demo", "--selftest"},
                      std::vector<std::string>{"--selftest", "--root", root.path().string(), "--demo"}}) {
        auto r = run(args);
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        EXPECT_TRUE(r.out.starts_with("ok: server list received (1 group(s))\n")) << r.out << r.err;
        EXPECT_TRUE(r.out.ends_with("ok: Esc on wait modal -> back to server select\nselftest passed\n")) << r.out;
    }
}

// The screenshot road opens the program's own GPU device, so it runs in a
// process of its own.
TEST(Entry, ScreenshotRoadWritesThePicture) {
    test::in_own_process([] {
        test::ClientRoot root;
        root.make_folder("data/gui");
        auto out = root.path() / "shot.png";
        auto r = run({"vanto", "--root", root.path().string(), "--offline", "--size", "64x48", "--screenshot",
                      out.string()});
        ASSERT_EQ(r.status, 0) << r.err;
        std::ifstream in(out, std::ios::binary);
        std::vector<unsigned char> png{std::istreambuf_iterator<char>(in), {}};
        ASSERT_GT(png.size(), 24u);
        EXPECT_EQ(png[1], 'P');
        EXPECT_EQ((png[16] << 24) | (png[17] << 16) | (png[18] << 8) | png[19], 64);
        EXPECT_EQ((png[20] << 24) | (png[21] << 16) | (png[22] << 8) | png[23], 48);
        int w = 0, h = 0, n = 0;
        stbi_uc* pixels = stbi_load_from_memory(png.data(), static_cast<int>(png.size()), &w, &h, &n, 4);
        ASSERT_NE(pixels, nullptr) << stbi_failure_reason();
        EXPECT_EQ(w * h, 64 * 48);
        stbi_image_free(pixels);
    });
}

TEST(Entry, ScreenshotFailureIsReported) {
    test::ClientRoot root;
    auto r = run({"vanto", "--root", (root.path() / "none").string(), "--screenshot", "x.png"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("screenshot failed: client folder not found"), std::string::npos) << r.err;
}

// A size the device cannot draw in one texture ends the screenshot road with
// its failure and the device's limit, without a picture.
TEST(Entry, ScreenshotAboveTheTextureLimitFailsWithTheLimit) {
    test::in_own_process([] {
        test::ClientRoot root;
        root.make_folder("data/gui");
        auto out = root.path() / "big.png";
        auto r = run({"vanto", "--root", root.path().string(), "--offline", "--size", "20000x20000", "--screenshot",
                      out.string()});
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(
            r.err.find("screenshot failed: a picture of 20000x20000 pixels is above the device's texture size limit of "),
            std::string::npos)
            << r.err;
        EXPECT_FALSE(std::filesystem::exists(out));
    });
}

}  // namespace entry_test
}  // namespace vanto::client

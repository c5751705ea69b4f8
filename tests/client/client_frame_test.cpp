// The running client's frames on a headless surface: the sample client's
// first page drawn through the whole frame, the graphics report file, and the
// picture of the same page taken from a real window under Xvfb.
#include <gtest/gtest.h>

#include <stb_image.h>
#include <stb_image_write.h>

#include <cstdlib>
#include <optional>
#include <filesystem>
#include <string>

#include "client/bootstrap.hpp"
#include "client/client_frame.hpp"
#include "client/client_state.hpp"
#include "client/sample_client.hpp"
#include "platform/files.hpp"
#include "platform/gpu.hpp"
#include "platform/log.hpp"
#include "support/temp_dir.hpp"
#include "ui/font.hpp"

namespace vanto::client {
namespace {

namespace fs = std::filesystem;
namespace gpu = platform::gpu;

gpu::Device* client_frame_device() {
    static Result<gpu::Device> dev = gpu::create_headless_device();
    return dev ? &*dev : nullptr;
}

// LOCALAPPDATA pointed at a folder of the test for the life of the object.
struct AppDataFolder {
    std::optional<std::string> old;
    explicit AppDataFolder(const fs::path& p) {
        if (const char* v = std::getenv("LOCALAPPDATA")) old = v;
        ::setenv("LOCALAPPDATA", p.c_str(), 1);
    }
    ~AppDataFolder() {
        if (old) ::setenv("LOCALAPPDATA", old->c_str(), 1);
        else ::unsetenv("LOCALAPPDATA");
    }
};

struct SampleClient {
    test::TempDir dir;
    std::optional<ClientState> client;

    explicit SampleClient(std::pair<std::uint32_t, std::uint32_t> size) {
        const fs::path root = dir.path() / "client";
        if (!write_sample_client(root)) return;
        LaunchOptions options;
        options.root = root;
        options.demo = true;
        options.size = size;
        auto boot = bootstrap_client(options);
        if (!boot) return;
        client.emplace(new_client(std::move(*boot), options));
    }
};

TEST(ClientFrames, GraphicsReportHoldsTheAdapterBlockAndFrameLines) {
    auto* dev = client_frame_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({320, 240});
    ASSERT_TRUE(sample.client);
    AppDataFolder app_data(sample.dir.path() / "appdata");
    log::Capture cap(log::Level::info);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 320, 240);
    EXPECT_TRUE(cap.contains("no graphics driver: the picture is drawn by the CPU (software renderer)"));
    ASSERT_TRUE(sample.client->gpu);
    ASSERT_TRUE(sample.client->pending_graphics_report);
    platform::ActiveEventLoop loop;
    for (int i = 0; i < 3; ++i) frame.window_event(loop, platform::event::RedrawRequested{});

    auto bytes = platform::read_file(sample.dir.path() / "appdata" / "KynVastrelon" / "graphics.txt");
    ASSERT_TRUE(bytes);
    const std::string text(bytes->begin(), bytes->end());
    EXPECT_NE(text.find("s] Kyn Vastrelon client 0.1.2 graphics report\r\n"), std::string::npos) << text;
    EXPECT_NE(text.find("s] adapter: llvmpipe"), std::string::npos) << text;
    EXPECT_NE(text.find("(Gl, Cpu) vendor 0x10005"), std::string::npos) << text;
    EXPECT_NE(text.find("s] chosen format Rgba8Unorm | window 320x240 scale 1.00 | GPU skinning false\r\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("s] no graphics driver: the picture is drawn by the CPU (software renderer)\r\n"),
              std::string::npos)
        << text;
    for (int n = 1; n <= 3; ++n)
        EXPECT_NE(text.find("s] frame " + std::to_string(n) + ": surface 320x240 | window (320, 240)"),
                  std::string::npos)
            << text;
    EXPECT_NE(text.find("| 3D drawn false | interface: "), std::string::npos) << text;
}

// The first page of the sample client as `scripts/run.sh` shows it in a real
// window, drawn here by the same frame on a headless surface of the window's
// size. The golden is a picture of that window, not of this test: to renew
// it, start `VANTO_WINDOWED=1 scripts/run.sh` on an Xvfb display of
// 1280 x 800 (the window comes up as 949 x 712 at 165, 4) and cut the
// window out of `import -window root`. A picture that differs is written to
// $VANTO_TEST_OUTPUT for a look.
constexpr const char* kWindowGolden = "pregame_window.png";
constexpr int kWindowTolerance = 3;
constexpr std::size_t kWindowMaxOffPixels = 64;

TEST(ClientFrames, FirstPageMatchesTheWindowPicture) {
    auto* dev = client_frame_device();
    ASSERT_NE(dev, nullptr);
    // The page's texts are drawn with the built-in fonts.
    if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    const fs::path golden = fs::path(VANTO_SOURCE_DIR) / "tests" / "golden" / kWindowGolden;
    int gw = 0, gh = 0, channels = 0;
    stbi_uc* want = stbi_load(golden.c_str(), &gw, &gh, &channels, 4);
    ASSERT_NE(want, nullptr) << golden;
    std::vector<std::uint8_t> expected(want, want + std::size_t(gw) * gh * 4);
    stbi_image_free(want);

    SampleClient sample({static_cast<std::uint32_t>(gw), static_cast<std::uint32_t>(gh)});
    ASSERT_TRUE(sample.client);
    AppDataFolder app_data(sample.dir.path() / "appdata");
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, gw, gh);
    platform::ActiveEventLoop loop;
    for (int i = 0; i < 3; ++i) frame.window_event(loop, platform::event::RedrawRequested{});
    auto& g = *sample.client->gpu;
    auto tex = g.surface.get_current_texture();
    ASSERT_TRUE(tex);
    auto got = gpu::read_texture_rgba(g.device, tex->texture);
    ASSERT_TRUE(got);
    ASSERT_EQ(got->size(), expected.size());

    std::size_t off = 0;
    for (std::size_t i = 0; i < expected.size(); i += 4)
        for (int c = 0; c < 3; ++c)
            if (std::abs(int((*got)[i + c]) - int(expected[i + c])) > kWindowTolerance) {
                ++off;
                break;
            }
    if (off > kWindowMaxOffPixels) {
        if (const char* out = std::getenv("VANTO_TEST_OUTPUT"))
            stbi_write_png((fs::path(out) / "pregame_window_headless.png").c_str(), gw, gh, 4, got->data(), gw * 4);
    }
    EXPECT_LE(off, kWindowMaxOffPixels) << "pixels differing from the window picture";
}

}  // namespace
}  // namespace vanto::client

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
#include "render/skinning_selftest.hpp"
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

// An environment variable set (or unset) for the life of the object.
struct ScopedEnv {
    std::string name;
    std::optional<std::string> old;
    ScopedEnv(std::string n, const std::optional<std::string>& value) : name(std::move(n)) {
        if (const char* v = std::getenv(name.c_str())) old = v;
        if (value) ::setenv(name.c_str(), value->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
    ~ScopedEnv() {
        if (old) ::setenv(name.c_str(), old->c_str(), 1);
        else ::unsetenv(name.c_str());
    }
};

// LOCALAPPDATA pointed at a folder of the test for the life of the object.
struct AppDataFolder {
    ScopedEnv env;
    explicit AppDataFolder(const fs::path& p) : env("LOCALAPPDATA", p.string()) {}
};

std::string graphics_report_text(const fs::path& app_data) {
    auto bytes = platform::read_file(app_data / "KynVastrelon" / "graphics.txt");
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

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
    ScopedEnv cpu_skin("VANTO_CPU_SKIN", "1");
    log::Capture cap(log::Level::info);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 320, 240);
    EXPECT_TRUE(cap.contains("no graphics driver: the picture is drawn by the CPU (software renderer)"));
    EXPECT_TRUE(cap.contains("skinning on the CPU"));
    ASSERT_TRUE(sample.client->gpu);
    ASSERT_TRUE(sample.client->pending_graphics_report);
    platform::ActiveEventLoop loop;
    for (int i = 0; i < 3; ++i) frame.window_event(loop, platform::event::RedrawRequested{});

    const std::string text = graphics_report_text(sample.dir.path() / "appdata");
    ASSERT_FALSE(text.empty());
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

// The first resume takes the skinning decision (the self-test passes on
// llvmpipe) and the report prints it; a second resume does not take it again.
TEST(ClientFrames, FirstResumeDecidesGpuSkinningOnce) {
    auto* dev = client_frame_device();
    ASSERT_NE(dev, nullptr);
    SampleClient sample({320, 240});
    ASSERT_TRUE(sample.client);
    AppDataFolder app_data(sample.dir.path() / "appdata");
    ScopedEnv cpu_skin("VANTO_CPU_SKIN", std::nullopt);
    render::set_gpu_skinning_enabled(false);
    ClientFrame frame(*sample.client);
    frame.resumed_headless(*dev, 320, 240);
    ASSERT_TRUE(sample.client->gpu);
    EXPECT_TRUE(render::gpu_skinning_enabled());
    const std::string text = graphics_report_text(sample.dir.path() / "appdata");
    EXPECT_NE(text.find("| GPU skinning true\r\n"), std::string::npos) << text;

    log::Capture cap(log::Level::info);
    render::set_gpu_skinning_enabled(false);
    frame.resumed_headless(*dev, 320, 240);
    platform::ActiveEventLoop loop;
    frame.resumed(loop);
    EXPECT_FALSE(render::gpu_skinning_enabled());
    EXPECT_FALSE(cap.contains("skinning on the"));
    EXPECT_EQ(graphics_report_text(sample.dir.path() / "appdata").find("GPU skinning", text.find("GPU skinning") + 1),
              std::string::npos);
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

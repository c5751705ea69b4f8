// The release window driven in process through the window layer's events on
// SDL's offscreen driver: the worker's messages taken at redraws, the error
// and its Retry by click, touch and key, and the hand-over of the same window
// to the game bootstrapped in the release folder.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "client/release_window.hpp"
#include "client/window_setup.hpp"
#include "patch/release_assets.hpp"
#include "patch/served_release.hpp"
#include "patch/release_window_draw.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "support/own_process.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::client {
namespace {
namespace ev = platform::event;
using namespace std::chrono_literals;

constexpr int kScancodeReturn = 40;   // SDL_SCANCODE_RETURN
constexpr int kScancodeKpEnter = 88;  // SDL_SCANCODE_KP_ENTER

bool offscreen() {
    const char* driver = std::getenv("SDL_VIDEODRIVER");
    return driver && std::string(driver) == "offscreen";
}

ui::FontSystem builtin_fonts() {
    ui::FontSystem f;
    ui::set_font_style(f, 3);
    return f;
}

// The worker starts the window asked for: each keeps its sender with the test.
struct FakeWorkers {
    std::vector<patch::ReleaseSender> senders;
    StartPatchWorker starter() {
        return [this] {
            auto [sender, receiver] = patch::make_release_channel();
            senders.push_back(std::move(sender));
            return std::move(receiver);
        };
    }
};

LaunchOptions offline_options() {
    LaunchOptions o;
    o.offline = true;
    return o;
}

struct Harness {
    Harness() = default;
    // The window starts its workers with `start` in place of the fake ones.
    explicit Harness(StartPatchWorker start) : w{offline_options(), builtin_fonts(), std::move(start), boot()} {}
    static BootstrapRelease boot() {
        return [](const LaunchOptions& o) { return bootstrap_client(o); };
    }

    FakeWorkers workers;
    ReleaseWindow w{offline_options(), builtin_fonts(), workers.starter(), boot()};
    platform::ActiveEventLoop loop;

    void event(const platform::WindowEvent& e) { update_patch_window(w, e, loop); }
    void redraw() { event(ev::RedrawRequested{}); }
    void move(float x, float y) { event(ev::CursorMoved{x, y}); }
    void press(platform::ElementState s) { event(ev::MouseInput{platform::MouseButton::left, s}); }
    void key(int scancode) { event(ev::KeyboardInput{scancode, platform::ElementState::pressed, false}); }
    ui::UiRect retry() const {
        return patch::release_layout(static_cast<float>(w.render->config.width),
                                     static_cast<float>(w.render->config.height))
            .retry;
    }
    // Redraws until the error shows; bounded far above a worker's exit.
    bool redraw_until_error() {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (!w.error && std::chrono::steady_clock::now() < until) {
            redraw();
            std::this_thread::sleep_for(5ms);
        }
        return w.error.has_value();
    }
};

// Runs `body` in a process of its own (the window's GL context) with SDL's
// video started, as the program's loop has it.
void with_video(const std::function<void()>& body) {
    if (!offscreen()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    test::in_own_process([&] {
        auto events = platform::EventLoop::create();
        ASSERT_TRUE(events) << events.error().full();
        body();
    });
}

TEST(ReleaseWindow, OneBuiltInIconServesBothWindows) {
    const auto icon = load_window_icon();
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->width, 256u);
    EXPECT_EQ(icon->height, 256u);
    ASSERT_EQ(icon->rgba.size(), 256u * 256u * 4u);
    EXPECT_EQ(icon->rgba[3], 0u);                            // a clear corner
    EXPECT_EQ(icon->rgba[(128 * 256 + 128) * 4 + 3], 255u);  // an opaque middle
}

TEST(ReleaseWindow, ProgressWaitsForTheFirstRedrawAndOnlyTheLastShows) {
    with_video([] {
        Harness h;
        start_patch_worker(h.w);
        h.workers.senders[0].send(patch::ReleaseProgress{patch::kCheckingLabel});
        h.workers.senders[0].send(patch::ReleaseProgress{patch::kDownloadingLabel, 1, 2, 10, 100});
        h.workers.senders[0].send(patch::ReleaseProgress{patch::kDownloadingLabel, 1, 2, 60, 100});
        EXPECT_FALSE(h.w.progress);  // nothing is taken before the window can draw
        resume_release_window(h.w, h.loop);
        ASSERT_TRUE(h.w.render);
        ASSERT_TRUE(h.w.window);
        EXPECT_EQ(h.w.render->config.width, 960u);
        EXPECT_EQ(h.w.render->config.height, 700u);
        h.redraw();
        EXPECT_EQ(h.w.progress, (patch::ReleaseProgress{patch::kDownloadingLabel, 1, 2, 60, 100}));
        h.event(ev::Resized{300, 0});
        EXPECT_EQ(h.w.render->config.width, 300u);
        EXPECT_EQ(h.w.render->config.height, 1u);
        h.redraw();
        EXPECT_FALSE(h.w.error);
        h.event(ev::CloseRequested{});
        EXPECT_TRUE(h.loop.exiting());
        release_window_graphics(h.w);
    });
}

TEST(ReleaseWindow, ClosedChannelShowsTheErrorAndOnlyARealClickOrEnterRetries) {
    with_video([] {
        Harness h;
        start_patch_worker(h.w);
        resume_release_window(h.w, h.loop);
        ASSERT_TRUE(h.w.render);
        // Enter and clicks do nothing while no error shows.
        h.key(kScancodeReturn);
        h.press(platform::ElementState::released);
        EXPECT_EQ(h.workers.senders.size(), 1u);
        h.workers.senders[0].send(patch::ReleaseProgress{patch::kDownloadingLabel, 1, 1, 5, 10});
        {
            log::Capture cap(log::Level::error);
            h.workers.senders.clear();  // the worker ends without its Finished message
            h.redraw();
            EXPECT_TRUE(cap.contains("Release installation: The download worker stopped"));
        }
        ASSERT_EQ(h.w.error, std::string("The download worker stopped"));
        EXPECT_FALSE(h.w.worker_messages);
        const ui::UiRect r = h.retry();

        // Never moved: the click tests (-1, -1).
        h.press(platform::ElementState::pressed);
        h.press(platform::ElementState::released);
        h.key(kScancodeKpEnter);
        h.move(r.left + 5, r.top + 5);
        h.press(platform::ElementState::pressed);  // a press alone
        h.move(r.left - 1, r.top + 5);
        h.press(platform::ElementState::released);  // released outside
        h.event(ev::Touch{platform::TouchPhase::ended, r.right + 1, r.bottom, 1});
        EXPECT_EQ(h.workers.senders.size(), 0u);
        EXPECT_TRUE(h.w.error);

        // Released on the right and bottom edges: a new worker, the error and progress cleared.
        h.move(r.right, r.bottom);
        h.press(platform::ElementState::released);
        ASSERT_EQ(h.workers.senders.size(), 1u);
        EXPECT_FALSE(h.w.error);
        EXPECT_FALSE(h.w.progress);
        EXPECT_TRUE(h.w.worker_messages);

        // A failed run; the main Enter key retries, so does a touch on the left top edge.
        h.workers.senders[0].send(patch::ReleaseFinished{fail(Error("Downloading assets-002.zip").context("x"))});
        h.redraw();
        ASSERT_TRUE(h.w.error);
        h.key(kScancodeReturn);
        EXPECT_EQ(h.workers.senders.size(), 2u);
        EXPECT_FALSE(h.w.error);
        h.workers.senders.clear();
        h.redraw();
        ASSERT_TRUE(h.w.error);
        h.event(ev::Touch{platform::TouchPhase::ended, r.left, r.top, 1});
        EXPECT_EQ(h.workers.senders.size(), 1u);
        release_window_graphics(h.w);
    });
}

TEST(ReleaseWindow, PanicInTheWorkerThreadShowsTheWorkerStopped) {
    with_video([] {
        Harness h([] {
            auto [sender, receiver] = patch::make_release_channel();
            auto held = std::make_shared<patch::ReleaseSender>(std::move(sender));
            vanto::spawn_thread("patch-worker", [held] {
                held->send(patch::ReleaseProgress{patch::kCheckingLabel});
                panic("worker broke");
            }).detach();
            return std::move(receiver);
        });
        start_patch_worker(h.w);
        resume_release_window(h.w, h.loop);
        ASSERT_TRUE(h.redraw_until_error());
        EXPECT_EQ(h.w.error, std::string("The download worker stopped"));
        release_window_graphics(h.w);
    });
}

TEST(ReleaseWindow, HandsTheSameWindowToTheGameAfterABootstrapFailureAndRetry) {
    const test::SampleClientRoot root;
    with_video([&] {
        Harness h;
        start_patch_worker(h.w);
        resume_release_window(h.w, h.loop);
        ASSERT_TRUE(h.w.render);
        const platform::WindowId id = h.w.window->id();

        h.workers.senders[0].send(patch::ReleaseFinished{root.path() / "missing"});
        h.redraw();
        ASSERT_TRUE(h.w.error);
        EXPECT_TRUE(h.w.error->starts_with("client folder not found")) << *h.w.error;
        EXPECT_FALSE(h.w.client);

        h.key(kScancodeReturn);
        ASSERT_EQ(h.workers.senders.size(), 2u);
        h.workers.senders[1].send(patch::ReleaseProgress{patch::kStartingLabel});
        h.workers.senders[1].send(patch::ReleaseFinished{root.path()});
        h.redraw();
        ASSERT_TRUE(h.w.client) << h.w.error.value_or("");
        EXPECT_FALSE(h.w.render);
        EXPECT_FALSE(h.w.window);
        EXPECT_EQ(h.w.options.root, root.path());
        ASSERT_TRUE(h.w.client->gpu);
        ASSERT_TRUE(h.w.client->gpu->window);
        EXPECT_EQ(h.w.client->gpu->window->id(), id);
        // From now on the game has the events.
        h.redraw();
        release_window_about_to_wait(h.w, h.loop);
        EXPECT_FALSE(h.loop.exiting());
        release_window_graphics(h.w);
    });
}

}  // namespace
}  // namespace vanto::client

namespace vanto::client {
namespace {

// The program's road in process: the real worker on its thread against the
// sample release server over HTTPS. A package cut after 40 % ends the run
// with Retry; the main Enter key starts a new worker, which resumes the
// package with a range request; the release is installed and the game takes
// the window.
class ServedWindow : public patch::fixture::ServedRelease {};

TEST_F(ServedWindow, InterruptedDownloadResumesThroughRetryAndTheGameStarts) {
    const auto made = release(1, 3);
    const patch::Package& second = made.manifest.packages[1];
    const std::string path = "/releases/" + made.manifest.version + "/" + second.name;
    sample::ServerFault cut;
    cut.cut_after = second.bytes * 4 / 10;
    server_->set_fault(path, cut);
    patch::PatchWorkerParams params;
    params.player_folder = scratch();
    params.source = patch::ReleaseSource{url(made.manifest_path), std::string(64, '0'), dir_.path() / "certs" / "ca.pem"};
    with_video([&] {
        Harness h([params] {
            auto [sender, receiver] = patch::make_release_channel();
            auto held = std::make_shared<patch::ReleaseSender>(std::move(sender));
            vanto::spawn_thread("patch-worker", [params, held] {
                patch::run_patch_thread(params, std::move(*held));
            }).detach();
            return std::move(receiver);
        });
        start_patch_worker(h.w);
        resume_release_window(h.w, h.loop);
        ASSERT_TRUE(h.redraw_until_error());
        EXPECT_EQ(*h.w.error, "Download was interrupted for assets-002.zip");
        server_->clear_faults();
        h.key(kScancodeReturn);
        EXPECT_FALSE(h.w.error);
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (!h.w.client && !h.w.error && std::chrono::steady_clock::now() < until) {
            h.redraw();
            std::this_thread::sleep_for(5ms);
        }
        ASSERT_TRUE(h.w.client) << h.w.error.value_or("no outcome in time");
        EXPECT_EQ(h.w.options.root, scratch() / "assets" / made.digest);
        std::vector<std::optional<std::string>> ranges;
        for (const auto& r : server_->requests())
            if (r.path == path) ranges.push_back(r.range);
        ASSERT_EQ(ranges.size(), 2u);
        EXPECT_EQ(ranges[1], fmt::format("bytes={}-", second.bytes * 4 / 10));
        EXPECT_EQ(server_->body_bytes_sent(path), second.bytes);
        release_window_graphics(h.w);
    });
}

}  // namespace
}  // namespace vanto::client

// The program as a player runs it: the built `vanto` on the sample client in a
// real window under Xvfb (no window manager, so full screen is asked for and
// never granted), driven by xdotool clicks and keys, by the close request a
// window manager sends, and by signals. Each run must end with status 0 and
// without a sanitizer report. Skipped where Xvfb, xdotool or the program is
// missing.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "sample/release_ca.hpp"
#include "sample/release_server.hpp"
#include "sample/sample_release.hpp"
#include "support/sample_root.hpp"
#include "support/temp_dir.hpp"
#include "support/wall_wait.hpp"
#include "support/xvfb.hpp"

// Last: Xlib's macros (None, Bool, Status) would break the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

extern char** environ;

namespace vanto::client {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

std::string find_program(const char* name) {
    for (const char* dir : {"/usr/bin", "/usr/local/bin", "/bin"}) {
        auto p = fs::path(dir) / name;
        if (fs::exists(p)) return p.string();
    }
    return {};
}

fs::path program_path() { return fs::read_symlink("/proc/self/exe").parent_path() / "vanto"; }

// Starts `argv` with `env`, its standard error into `err_file` (none: /dev/null)
// and SIGINT and SIGTERM at their default action whatever the test inherited.
pid_t spawn(const std::vector<std::string>& argv, const std::vector<std::string>& env,
            const std::optional<fs::path>& err_file = std::nullopt) {
    std::vector<char*> args, envp;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    for (const auto& e : env) envp.push_back(const_cast<char*>(e.c_str()));
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, err_file ? err_file->c_str() : "/dev/null",
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawnattr_t attr;
    posix_spawnattr_init(&attr);
    sigset_t defaults;
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    posix_spawnattr_setsigdefault(&attr, &defaults);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attr, &none);
    posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, args[0], &actions, &attr, args.data(), envp.data());
    posix_spawnattr_destroy(&attr);
    posix_spawn_file_actions_destroy(&actions);
    return rc == 0 ? pid : -1;
}

// The process's exit: its status, or a signal as 128 + number; none when it
// is still running after `limit` (a hang guard, far above a normal run).
std::optional<int> wait_for_exit(pid_t pid, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < until) {
        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(50ms);
    }
    return std::nullopt;
}

void stop(pid_t pid) {
    if (pid <= 0) return;
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

std::string read_text(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The environment of the program: ours without the display and video-driver
// variables, plus `extra`.
std::vector<std::string> child_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        std::string_view v(*e);
        if (v.starts_with("DISPLAY=") || v.starts_with("WAYLAND_DISPLAY=") || v.starts_with("SDL_VIDEODRIVER=") ||
            v.starts_with("VANTO_WINDOWED=") || v.starts_with("ASAN_OPTIONS=") || v.starts_with("LOCALAPPDATA="))
            continue;
        env.emplace_back(v);
    }
    // SDL's session-bus connection and Mesa's software driver keep a few bytes
    // past their end that are not ours to free: the leak check is off for the
    // program, every other sanitizer report stays.
    env.emplace_back("ASAN_OPTIONS=detect_leaks=0");
    for (const auto& e : extra) env.push_back(e);
    return env;
}

bool sanitizer_spoke(const std::string& err) {
    return err.find("AddressSanitizer") != std::string::npos || err.find("runtime error:") != std::string::npos ||
           err.find("LeakSanitizer") != std::string::npos;
}

// One Xvfb display of 1280 x 800 for the whole suite, without a window manager.
class XvfbDisplay {
public:
    static XvfbDisplay* get() {
        static XvfbDisplay display;
        return display.name_.empty() ? nullptr : &display;
    }
    const std::string& name() const { return name_; }
    ~XvfbDisplay() {
        if (x_) XCloseDisplay(x_);
    }
    Display* x() const { return x_; }

private:
    XvfbDisplay() {
        std::string xvfb = find_program("Xvfb");
        if (xvfb.empty() || find_program("xdotool").empty()) return;
        auto started = test::start_xvfb(xvfb, "1280x800x24");
        if (!started) {
            ADD_FAILURE() << started.error();
            return;
        }
        server_ = std::move(*started);
        x_ = XOpenDisplay(server_.display.c_str());
        if (!x_) return;
        // The program's window may close between finding it and reading from
        // it: the X error that gives is an answer here, not the end of the test.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        name_ = server_.display;
    }
    std::string name_;
    test::XvfbServer server_;
    Display* x_ = nullptr;
};

// The program's top-level window by its title, none until it is mapped.
std::optional<::Window> find_window(Display* x, std::string_view title) {
    ::Window root = DefaultRootWindow(x), parent = 0, *children = nullptr;
    unsigned int count = 0;
    std::optional<::Window> found;
    if (!XQueryTree(x, root, &root, &parent, &children, &count)) return found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        XWindowAttributes a{};
        char* name = nullptr;
        if (XGetWindowAttributes(x, children[i], &a) && a.map_state == IsViewable && XFetchName(x, children[i], &name) &&
            name) {
            if (std::string_view(name).find(title) != std::string_view::npos) found = children[i];
            XFree(name);
        }
    }
    if (children) XFree(children);
    return found;
}

// The pixel at (x, y) of the window as the screen shows it, 0xRRGGBB.
std::uint32_t pixel_at(Display* x, ::Window w, int px, int py) {
    XImage* image = XGetImage(x, w, px, py, 1, 1, AllPlanes, ZPixmap);
    if (!image) return 0;
    const auto value = static_cast<std::uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return value;
}

// What a window manager sends when its close button is clicked.
void send_close_request(Display* x, ::Window w) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w;
    e.xclient.message_type = XInternAtom(x, "WM_PROTOCOLS", False);
    e.xclient.format = 32;
    e.xclient.data.l[0] = static_cast<long>(XInternAtom(x, "WM_DELETE_WINDOW", False));
    e.xclient.data.l[1] = CurrentTime;
    XSendEvent(x, w, False, NoEventMask, &e);
    XFlush(x);
}

// Processes whose environment holds `entry`: the program and anything it
// forked, which inherits the environment.
std::size_t processes_with_environment(const std::string& entry) {
    std::size_t count = 0;
    std::error_code ec;
    for (const auto& dir : fs::directory_iterator("/proc", ec)) {
        const std::string name = dir.path().filename().string();
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::ifstream in(dir.path() / "environ", std::ios::binary);
        std::string variable;
        while (std::getline(in, variable, '\0')) {
            if (variable == entry) {
                ++count;
                break;
            }
        }
    }
    return count;
}

// Waits up to `limit` for every process with `entry` in its environment to end.
bool all_ended(const std::string& entry, std::chrono::seconds limit) {
    const auto until = std::chrono::steady_clock::now() + limit;
    while (processes_with_environment(entry) != 0) {
        if (std::chrono::steady_clock::now() >= until) return false;
        std::this_thread::sleep_for(100ms);
    }
    return true;
}

class RunningClient {
public:
    RunningClient(XvfbDisplay& display, const fs::path& root, const fs::path& folder,
                  std::vector<std::string> extra_env = {})
        : display_(display), err_(folder / "stderr.txt") {
        extra_env.push_back("DISPLAY=" + display.name());
        extra_env.push_back("LOCALAPPDATA=" + folder.string());
        pid_ = spawn({program_path().string(), "--root", root.string(), "--demo"}, child_environment(extra_env), err_);
    }
    ~RunningClient() { stop(pid_); }
    pid_t pid() const { return pid_; }
    std::string err() const { return read_text(err_); }

    // Waits until the window is up and has drawn its first frames.
    bool wait_for_window() {
        const auto until = std::chrono::steady_clock::now() + 60s;
        while (std::chrono::steady_clock::now() < until) {
            if (auto w = find_window(display_.x(), "Vastrelon")) {
                window_ = *w;
                // The server page shows once the first frames are drawn.
                if (pixel_at(display_.x(), window_, kServerPage[0], kServerPage[1]) != 0) return true;
            }
            int status = 0;
            if (waitpid(pid_, &status, WNOHANG) == pid_) {
                pid_ = -1;
                return false;
            }
            std::this_thread::sleep_for(100ms);
        }
        return false;
    }
    ::Window window() const { return window_; }

    // A click at window pixels through xdotool, as the player's pointer.
    void click(std::array<int, 2> at) {
        run_xdotool({"mousemove", "--window", std::to_string(window_), std::to_string(at[0]), std::to_string(at[1]),
                     "click", "1"});
    }
    // Waits until the window pixel at `at` differs from `before`: the sign
    // that the program took the last click, on a machine where that may take
    // seconds.
    bool wait_for_change(std::array<int, 2> at, std::uint32_t before) {
        const auto until = std::chrono::steady_clock::now() + 30s;
        while (std::chrono::steady_clock::now() < until) {
            if (pixel_at(display_.x(), window_, at[0], at[1]) != before) return true;
            std::this_thread::sleep_for(50ms);
        }
        return false;
    }
    std::uint32_t pixel(std::array<int, 2> at) const { return pixel_at(display_.x(), window_, at[0], at[1]); }
    void key(const char* name) {
        run_xdotool({"windowfocus", "--sync", std::to_string(window_)});
        run_xdotool({"key", name});
    }
    std::optional<int> exit_status() {
        auto status = wait_for_exit(pid_, 60s);
        if (status) pid_ = -1;
        return status;
    }

    // Window pixels of the sample client's server page in the 949 x 712 window
    // the 1024 x 768 screen size gets on a 1280 x 800 display.
    static constexpr std::array<int, 2> kServerPage{435, 296};  // inside the server list, above its first line
    static constexpr std::array<int, 2> kRealm{466, 344};     // "Sample Realm", the first server line
    static constexpr std::array<int, 2> kQuit{556, 510};      // the server page's Quit
    static constexpr std::array<int, 2> kQuitOk{420, 418};    // OK of the quit box
    static constexpr std::array<int, 2> kChannels{700, 420};  // inside the channel pane, right of the list

private:
    void run_xdotool(std::vector<std::string> args) {
        args.insert(args.begin(), find_program("xdotool"));
        pid_t p = spawn(args, child_environment({"DISPLAY=" + display_.name()}));
        if (p > 0) wait_for_exit(p, 20s);
    }

    XvfbDisplay& display_;
    fs::path err_;
    pid_t pid_ = -1;
    ::Window window_ = 0;
};

struct Ending {
    const char* name;
    std::function<void(RunningClient&, Display*)> act;
    // Over a still background (no login world behind the pages), so that a
    // box's coming shows in its pixels.
    bool still = false;
};

// Each way out ends the program with status 0 through the loop's normal end:
// the GPU objects go while their context exists (an abort with 134 before).
TEST(WindowRun, EveryWayOutEndsCleanly) {
    if (!fs::exists(program_path())) GTEST_SKIP() << "the program is not built";
    XvfbDisplay* display = XvfbDisplay::get();
    if (!display) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const fs::path& root = test::shared_sample_client_root("window-run");
    ASSERT_FALSE(root.empty());
    const Ending endings[] = {
        // The quit box's OK is clicked, or Return pressed, once the box is
        // drawn where OK stands (over a still background).
        {"Quit then OK",
         [](RunningClient& c, Display*) {
             const std::uint32_t before = c.pixel(RunningClient::kQuitOk);
             c.click(RunningClient::kQuit);
             ASSERT_TRUE(c.wait_for_change(RunningClient::kQuitOk, before)) << "no quit box";
             c.click(RunningClient::kQuitOk);
         },
         true},
        {"Quit then Return",
         [](RunningClient& c, Display*) {
             const std::uint32_t before = c.pixel(RunningClient::kQuitOk);
             c.click(RunningClient::kQuit);
             ASSERT_TRUE(c.wait_for_change(RunningClient::kQuitOk, before)) << "no quit box";
             c.key("Return");
         },
         true},
        {"the window's close button", [](RunningClient& c, Display* x) { send_close_request(x, c.window()); }},
        {"SIGINT", [](RunningClient& c, Display*) { kill(c.pid(), SIGINT); }},
        {"SIGTERM", [](RunningClient& c, Display*) { kill(c.pid(), SIGTERM); }},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        test::TempDir folder;
        RunningClient client(*display, root, folder.path(),
                             ending.still ? std::vector<std::string>{"VANTO_NO_BG="} : std::vector<std::string>{});
        ASSERT_GT(client.pid(), 0);
        ASSERT_TRUE(client.wait_for_window()) << client.err();
        ASSERT_NO_FATAL_FAILURE(ending.act(client, display->x()));
        auto status = client.exit_status();
        ASSERT_TRUE(status) << "still running\n" << client.err();
        EXPECT_EQ(*status, 0) << client.err();
        EXPECT_FALSE(sanitizer_spoke(client.err())) << client.err();
        // The processor-drawing notice is shown from a forked copy of the
        // program (llvmpipe counts as drawing with the processor): it goes
        // with the program instead of staying behind, unkillable.
        EXPECT_TRUE(all_ended("LOCALAPPDATA=" + folder.path().string(), 10s)) << "a process of this run is left";
    }
}

// Without a window manager full screen is never granted: the window keeps its
// size, and the client draws and maps the pointer for that size, so a click
// on the server line where it is drawn opens the channel pane beside it.
TEST(WindowRun, FullScreenNotGrantedStillHitsWhatIsDrawn) {
    if (!fs::exists(program_path())) GTEST_SKIP() << "the program is not built";
    XvfbDisplay* display = XvfbDisplay::get();
    if (!display) GTEST_SKIP() << "Xvfb or xdotool is not installed";
    const fs::path& root = test::shared_sample_client_root("window-run");
    ASSERT_FALSE(root.empty());
    test::TempDir folder;
    // The pane is told by its colour against a still black background, not
    // the moving login world.
    RunningClient client(*display, root, folder.path(), {"VANTO_NO_BG="});
    ASSERT_TRUE(client.wait_for_window()) << client.err();
    XWindowAttributes a{};
    ASSERT_TRUE(XGetWindowAttributes(display->x(), client.window(), &a));
    EXPECT_EQ(a.width, 949);
    EXPECT_EQ(a.height, 712);
    EXPECT_EQ(pixel_at(display->x(), client.window(), RunningClient::kChannels[0], RunningClient::kChannels[1]), 0u);
    client.click(RunningClient::kRealm);
    std::uint32_t pane = 0;
    test::wait_until(
        [&] {
            pane = pixel_at(display->x(), client.window(), RunningClient::kChannels[0], RunningClient::kChannels[1]);
            return pane != 0;
        },
        test::kWallWait, 100ms);
    EXPECT_NE(pane, 0u) << "the channel pane did not open";
    kill(client.pid(), SIGTERM);
    auto status = client.exit_status();
    ASSERT_TRUE(status);
    EXPECT_EQ(*status, 0) << client.err();
}

// No display server: the run ends through the window's creation failure with
// the reason, instead of drawing frames nobody sees.
TEST(WindowRun, WithoutADisplayTheWindowFailureEndsTheRun) {
    if (!fs::exists(program_path())) GTEST_SKIP() << "the program is not built";
    const fs::path& root = test::shared_sample_client_root("window-run");
    ASSERT_FALSE(root.empty());
    test::TempDir folder;
    const fs::path err = folder.path() / "stderr.txt";
    pid_t pid = spawn({program_path().string(), "--root", root.string(), "--demo"},
                      child_environment({"LOCALAPPDATA=" + folder.path().string()}), err);
    ASSERT_GT(pid, 0);
    auto status = wait_for_exit(pid, 60s);
    if (!status) stop(pid);
    ASSERT_TRUE(status) << "still running";
    EXPECT_EQ(*status, 101);
    const std::string text = read_text(err);
    EXPECT_NE(text.find("window: no display: neither DISPLAY nor WAYLAND_DISPLAY is set"), std::string::npos) << text;
    EXPECT_FALSE(sanitizer_spoke(text)) << text;
}


// The player road: the program started without a client root installs the
// release its (overridden) release source names from the sample release
// server over HTTPS, shows the progress in the release window, and hands the
// same window to the game, whose server page answers a click. A second start
// only checks for patches; a first answer of 503 shows the error and Retry,
// and a click on Retry after the server recovers installs and starts the game.
class PlayerRun : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(program_path())) GTEST_SKIP() << "the program is not built";
        display_ = XvfbDisplay::get();
        if (!display_) GTEST_SKIP() << "Xvfb or xdotool is not installed";
        const fs::path& sample = test::shared_sample_client_root("player-run");
        ASSERT_FALSE(sample.empty());
        keys_ = sample / "vanto_keys.ini";
        auto certs = sample::make_release_certificates();
        ASSERT_TRUE(certs) << certs.error().full();
        ASSERT_TRUE(sample::write_release_certificates(*certs, dir_.path() / "certs"));
        auto made = sample::make_release(sample, dir_.path() / "releases", sample::ReleaseOptions{});
        ASSERT_TRUE(made) << made.error().full();
        made_ = std::move(*made);
        auto server = sample::ReleaseServer::start(dir_.path() / "releases", certs->server);
        ASSERT_TRUE(server) << server.error().full();
        server_ = std::move(*server);
    }
    void TearDown() override { stop(pid_); }

    // The program as the player starts it: no --root, the player folder under
    // LOCALAPPDATA, the release source overridden to the test server.
    void start(const fs::path& folder) {
        stop(pid_);
        err_ = folder / "stderr.txt";
        fs::create_directories(folder);
        pid_ = spawn({program_path().string(), "--demo"},
                     child_environment({"DISPLAY=" + display_->name(), "LOCALAPPDATA=" + folder.string(),
                                        "VANTO_RELEASE_URL=" + server_->origin() + made_.manifest_path,
                                        "VANTO_RELEASE_DIGEST=" + made_.digest,
                                        "VANTO_RELEASE_CA=" + (dir_.path() / "certs" / "ca.pem").string(),
                                        "VANTO_KEYS=" + keys_.string(), "VANTO_NO_BG="}),
                     err_);
        ASSERT_GT(pid_, 0);
    }
    std::string err() const { return read_text(err_); }

    // The window of the given inner size; its id.
    std::optional<::Window> wait_for_window_of(int width, int height) {
        std::optional<::Window> found;
        test::wait_until(
            [&] {
                found = find_window(display_->x(), "Vastrelon");
                return found && size_of(*found) == std::pair{width, height};
            },
            kRunLimit, 100ms);
        if (found && size_of(*found) != std::pair{width, height}) return std::nullopt;
        return found;
    }
    std::pair<int, int> size_of(::Window w) const {
        XWindowAttributes a{};
        if (!XGetWindowAttributes(display_->x(), w, &a)) return {0, 0};
        return {a.width, a.height};
    }
    // A pixel within `tolerance` of `rgb` in each channel (the picture passes
    // through the surface's colour format).
    bool wait_for_colour(::Window w, std::array<int, 2> at, std::uint32_t rgb, std::chrono::seconds limit) {
        return test::wait_until(
            [&] {
                const std::uint32_t p = pixel_at(display_->x(), w, at[0], at[1]);
                for (int shift : {0, 8, 16}) {
                    const int a = static_cast<int>((p >> shift) & 0xFF), b = static_cast<int>((rgb >> shift) & 0xFF);
                    if (std::abs(a - b) > kTolerance) return false;
                }
                return true;
            },
            limit, 50ms);
    }
    void click(::Window w, std::array<int, 2> at) {
        const pid_t p = spawn({find_program("xdotool"), "mousemove", "--window", std::to_string(w), std::to_string(at[0]),
                               std::to_string(at[1]), "click", "1"},
                              child_environment({"DISPLAY=" + display_->name()}));
        if (p > 0) wait_for_exit(p, 20s);
    }
    // The game's server page in the handed-over window: the channel pane
    // opens beside the server line clicked.
    void expect_server_page_answers(::Window w) {
        // The still black background beside the server list: the game's frames
        // have replaced the release window's picture.
        ASSERT_TRUE(test::wait_until(
            [&] { return pixel_at(display_->x(), w, RunningClient::kChannels[0], RunningClient::kChannels[1]) == 0; },
            kRunLimit, 100ms))
            << "the game's page is not drawn\n"
            << err();
        click(w, RunningClient::kRealm);
        EXPECT_TRUE(test::wait_until(
            [&] { return pixel_at(display_->x(), w, RunningClient::kChannels[0], RunningClient::kChannels[1]) != 0; },
            kRunLimit, 100ms))
            << "the channel pane did not open\n"
            << err();
    }
    void expect_clean_end() {
        kill(pid_, SIGTERM);
        auto status = wait_for_exit(pid_, 60s);
        ASSERT_TRUE(status) << "still running\n" << err();
        pid_ = -1;
        EXPECT_EQ(*status, 0) << err();
        EXPECT_FALSE(sanitizer_spoke(err())) << err();
    }
    std::size_t requests_for(std::string_view path) const {
        std::size_t n = 0;
        for (const auto& r : server_->requests()) n += r.path == path;
        return n;
    }
    std::size_t package_requests() const {
        std::size_t n = 0;
        for (const auto& r : server_->requests()) n += r.path.ends_with(".zip");
        return n;
    }

    // Generous bounds for a sanitizer build on a loaded machine.
    static constexpr std::chrono::seconds kRunLimit{120};
    static constexpr int kTolerance = 12;
    // The release window's worked size and, in it, a point of the progress
    // bar's background and one of the Retry button away from its label.
    static constexpr int kReleaseWidth = 960, kReleaseHeight = 700;
    static constexpr std::array<int, 2> kBar{300, 652};
    static constexpr std::uint32_t kBarBackground = 0x2A1E29;
    static constexpr std::array<int, 2> kRetryEdge{749, 627};
    static constexpr std::array<int, 2> kRetry{813, 647};
    static constexpr std::uint32_t kRetryFill = 0x67374F;
    // The game's window on the 1280 x 800 display.
    static constexpr int kGameWidth = 949, kGameHeight = 712;

    XvfbDisplay* display_ = nullptr;
    test::TempDir dir_;
    fs::path keys_;
    sample::MadeRelease made_;
    std::unique_ptr<sample::ReleaseServer> server_;
    pid_t pid_ = -1;
    fs::path err_;
};

TEST_F(PlayerRun, InstallsWithProgressThenTheGameTakesTheSameWindow) {
    // The first package waits before its answer: the bar stands at 0 meanwhile.
    const std::string first_pack = "/packs/" + made_.manifest.packages[0].sha256 + ".zip";
    sample::ServerFault slow;
    slow.header_delay = 3000ms;
    server_->set_fault(first_pack, slow);
    const fs::path player = dir_.path() / "player";
    ASSERT_NO_FATAL_FAILURE(start(player));
    const auto release_window = wait_for_window_of(kReleaseWidth, kReleaseHeight);
    ASSERT_TRUE(release_window) << err();
    EXPECT_TRUE(wait_for_colour(*release_window, kBar, kBarBackground, kRunLimit)) << "no progress bar\n" << err();
    const auto game_window = wait_for_window_of(kGameWidth, kGameHeight);
    ASSERT_TRUE(game_window) << err();
    EXPECT_EQ(*game_window, *release_window);
    ASSERT_NO_FATAL_FAILURE(expect_server_page_answers(*game_window));
    ASSERT_NO_FATAL_FAILURE(expect_clean_end());
    EXPECT_TRUE(fs::exists(player / "KynVastrelon" / "assets" / made_.digest / ".complete"));
    EXPECT_EQ(package_requests(), made_.manifest.packages.size());
    EXPECT_EQ(requests_for(made_.manifest_path), 1u);

    // The next start checks for patches once and goes on to the game.
    ASSERT_NO_FATAL_FAILURE(start(player));
    const auto again = wait_for_window_of(kGameWidth, kGameHeight);
    ASSERT_TRUE(again) << err();
    ASSERT_NO_FATAL_FAILURE(expect_server_page_answers(*again));
    ASSERT_NO_FATAL_FAILURE(expect_clean_end());
    EXPECT_EQ(requests_for(made_.manifest_path), 2u);
    EXPECT_EQ(package_requests(), made_.manifest.packages.size());
}

TEST_F(PlayerRun, RetryAfterTheServerRecoversInstallsAndStartsTheGame) {
    sample::ServerFault unavailable;
    unavailable.status = 503;
    server_->set_fault(made_.manifest_path, unavailable);
    ASSERT_NO_FATAL_FAILURE(start(dir_.path() / "player"));
    const auto window = wait_for_window_of(kReleaseWidth, kReleaseHeight);
    ASSERT_TRUE(window) << err();
    ASSERT_TRUE(wait_for_colour(*window, kRetryEdge, kRetryFill, kRunLimit)) << "no Retry\n" << err();
    EXPECT_NE(err().find("Release installation: Checking the CDN for patches"), std::string::npos) << err();
    EXPECT_EQ(package_requests(), 0u);
    server_->clear_faults();
    click(*window, kRetry);
    const auto game_window = wait_for_window_of(kGameWidth, kGameHeight);
    ASSERT_TRUE(game_window) << err();
    EXPECT_EQ(*game_window, *window);
    ASSERT_NO_FATAL_FAILURE(expect_server_page_answers(*game_window));
    ASSERT_NO_FATAL_FAILURE(expect_clean_end());
    EXPECT_EQ(requests_for(made_.manifest_path), 2u);
}

}  // namespace
}  // namespace vanto::client

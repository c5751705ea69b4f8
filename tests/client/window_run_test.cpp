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

}  // namespace
}  // namespace vanto::client

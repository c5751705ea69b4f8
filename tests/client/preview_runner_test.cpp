// The developer preview as the program runs it: the client's own command
// line with --screenshot, on the sample client, in a process of its own (the
// run opens the program's own GPU device). What it prints and logs is read
// from the captured output; the pictures are read back with the renderer's
// own decoders.
#include "client/entry.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "render/image.hpp"
#include "support/env_guard.hpp"
#include "support/own_process.hpp"
#include "support/sample_root.hpp"
#include "support/sample_server_process.hpp"
#include "support/temp_dir.hpp"

namespace vanto::client {
namespace preview_runner_test {

struct Outcome {
    int status;
    std::string out, err;
};

// Every preview variable the runs here may set, cleared unless given.
const std::vector<std::string> kVariables{"VANTO_FRAMES", "VANTO_INPUT", "VANTO_DUMP", "VANTO_GAME", "VANTO_LOBBY",
                                          "VANTO_LEVEL", "VANTO_GRADE", "VANTO_PEACE", "VANTO_CAM", "VANTO_MOBS",
                                          "VANTO_POS", "VANTO_INV", "VANTO_PICKER", "VANTO_CLUB", "VANTO_DUEL_PREVIEW", "VANTO_UI_SCALE",
                                          "VANTO_TOUCH", "VANTO_USER", "VANTO_PASS", "VANTO_NEWCHAR", "VANTO_EXPECT", "VANTO_REG"};

Outcome run(std::vector<std::string> args, const std::map<std::string, std::string>& env = {}) {
    std::vector<std::unique_ptr<test::ScopedEnv>> guards;
    for (const auto& name : kVariables) {
        auto it = env.find(name);
        guards.push_back(std::make_unique<test::ScopedEnv>(
            name.c_str(), it == env.end() ? std::nullopt : std::optional<std::string>(it->second)));
    }
    guards.push_back(std::make_unique<test::ScopedEnv>("VANTO_LOG", env.contains("VANTO_LOG")
                                                                        ? std::optional<std::string>(env.at("VANTO_LOG"))
                                                                        : std::optional<std::string>("info")));
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    int status = run_client(args);
    return {status, testing::internal::GetCapturedStdout(), testing::internal::GetCapturedStderr()};
}

std::vector<std::uint8_t> file_bytes(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

struct Sample {
    test::TempDir dir;
    Sample() { EXPECT_EQ(test::copy_sample_client(dir.path()), ""); }
    std::vector<std::string> args(const std::string& shot, std::vector<std::string> more = {}) const {
        std::vector<std::string> a{"vanto", "--root", dir.path().string(), "--offline", "--screenshot",
                                   (dir.path() / shot).string()};
        a.insert(a.end(), more.begin(), more.end());
        return a;
    }
    std::filesystem::path shot(const std::string& name) const { return dir.path() / name; }
};

// No page and no variable: the server page, a picture of exactly the
// client's size, the adapter and the saved file in the log.
TEST(PreviewRunner, ServerPageByDefault) {
    test::in_own_process([] {
        Sample s;
        auto r = run(s.args("shot.png", {"--size", "320x240"}));
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("adapter: "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("saved " + s.shot("shot.png").string()), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("player at"), std::string::npos) << "no summary outside the game stage";
        auto image = render::decode_image(file_bytes(s.shot("shot.png")), "shot.png");
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->width, 320u);
        EXPECT_EQ(image->height, 240u);
    });
}

// The format comes from the extension, case-insensitive; each file reads
// back at the screen's size. An extension no encoder serves ends the run
// before the boot (the folder here does not even exist).
TEST(PreviewRunner, PictureFormatsByExtension) {
    test::in_own_process([] {
        Sample s;
        for (const std::string name : {"a.jpg", "b.JPEG", "c.bmp", "d.tga"}) {
            auto r = run(s.args(name, {"--size", "96x64"}), {{"VANTO_FRAMES", "1"}});
            ASSERT_EQ(r.status, 0) << name << r.err;
            std::string decode_name = name;
            if (name == "b.JPEG") decode_name = "b.jpeg";
            auto image = render::decode_image(file_bytes(s.shot(name)), decode_name);
            ASSERT_TRUE(image.has_value()) << name;
            EXPECT_EQ(image->width, 96u) << name;
            EXPECT_EQ(image->height, 64u) << name;
        }
        auto ico = run(s.args("big.ico", {"--size", "1024x768"}), {{"VANTO_FRAMES", "1"}});
        EXPECT_EQ(ico.status, 1);
        EXPECT_NE(ico.err.find("screenshot failed: ICO pictures are at most 256 × 256"), std::string::npos) << ico.err;
        EXPECT_FALSE(std::filesystem::exists(s.shot("big.ico")));
        ico = run(s.args("small.ico", {"--size", "256x256"}), {{"VANTO_FRAMES", "1"}});
        ASSERT_EQ(ico.status, 0) << ico.err;
        const auto bytes = file_bytes(s.shot("small.ico"));
        ASSERT_GT(bytes.size(), 30u);
        EXPECT_EQ((std::vector<std::uint8_t>(bytes.begin(), bytes.begin() + 6)),
                  (std::vector<std::uint8_t>{0, 0, 1, 0, 1, 0}));
        EXPECT_EQ(bytes[6], 0);  // a side of 256 is written as 0
        EXPECT_EQ(bytes[23], 'P');  // the PNG inside
        auto inner = render::decode_image(std::span(bytes).subspan(22), "inner.png");
        ASSERT_TRUE(inner.has_value());
        EXPECT_EQ(inner->width, 256u);
    });
}

TEST(PreviewRunner, UnknownExtensionFailsBeforeTheBoot) {
    test::TempDir dir;
    auto r = run({"vanto", "--root", (dir.path() / "none").string(), "--screenshot", (dir.path() / "shot.xyz").string()});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("screenshot failed: unsupported picture format .xyz (use .png, .jpg, .jpeg, .bmp, .tga or .ico)"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(r.err.find("client folder not found"), std::string::npos) << r.err;
}

// Offline the page "modal" opens the message box over the unfilled server
// page; "Login" is no page of the runner's; VANTO_DUMP writes the visible
// pages' trees in the control tree's dump format.
TEST(PreviewRunner, PagesOfflineAndTheDump) {
    test::in_own_process([] {
        Sample s;
        auto modal = run(s.args("m.png", {"--size", "800x600", "--page", "modal"}), {{"VANTO_DUMP", ""}, {"VANTO_FRAMES", "2"}});
        ASSERT_EQ(modal.status, 0) << modal.err;
        EXPECT_NE(modal.err.find("vis=true"), std::string::npos);
        auto server = run(s.args("s.png", {"--size", "800x600", "--page", "Login"}), {{"VANTO_DUMP", ""}, {"VANTO_FRAMES", "2"}});
        ASSERT_EQ(server.status, 0) << server.err;
        // One dump line per node: "#<index> wnd=<id> '<name>' vis=..."
        const auto lines_with = [](const std::string& text, const std::string& what) {
            std::size_t n = 0;
            for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
            return n;
        };
        EXPECT_GT(lines_with(server.err, " wnd="), 10u);
        EXPECT_GT(lines_with(modal.err, " wnd="), 10u);
        // The box drawn over the server page: the two pictures differ.
        EXPECT_NE(file_bytes(s.shot("m.png")), file_bytes(s.shot("s.png")));
    });
}

// The page "game" with no variable: Test0 (id 100, level 100) on map 2/0 at
// the origin; with VANTO_MOBS three monsters around it, announced as the
// server announces them; the summary lines are printed.
TEST(PreviewRunner, OfflineGamePage) {
    test::in_own_process([] {
        Sample s;
        auto r = run(s.args("g.png", {"--size", "640x480", "--page", "game"}),
                     {{"VANTO_MOBS", "1/0;1/0;2/0"}, {"VANTO_FRAMES", "3"}, {"VANTO_DUEL_PREVIEW", "1"}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("game page: 'Test0' (id 100) joins map 2/0"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("player at ("), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("crows: 3 [0 1/0 at (0.00, "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("1 1/0 at (26.74, "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2 2/0 at (24.25, "), std::string::npos) << r.out;
        EXPECT_NE(r.err.find("VANTO_DUEL_PREVIEW: this fixture is not built yet"), std::string::npos) << r.err;
        auto bad = run(s.args("bad.png", {"--size", "64x48", "--page", "game"}), {{"VANTO_GAME", "7"}});
        EXPECT_EQ(bad.status, 1);
        EXPECT_NE(bad.err.find("screenshot failed: VANTO_GAME needs at least two numbers (map main, map sub): \"7\""),
                  std::string::npos)
            << bad.err;
        EXPECT_FALSE(std::filesystem::exists(s.shot("bad.png")));
    });
}

// The page "live" against the sample server: the login with the account of
// VANTO_USER and VANTO_PASS, the join, the monsters it announces, "live ok"
// with the status line, and the game stage's picture. The password is
// nowhere in what the run printed or logged; without it nothing is sent.
TEST(PreviewRunner, LivePageAgainstTheSampleServer) {
    test::in_own_process([] {
        test::ServerProcess server;
        ASSERT_NO_FATAL_FAILURE(test::start_sample_server(server));
        Sample s;
        const std::string secret = "pw-Quartz-9137";
        const auto live_args = [&](const std::string& shot) {
            std::vector<std::string> a{"vanto", "--root", s.dir.path().string(), "--login",
                                       "127.0.0.1:" + std::to_string(server.port), "--size", "640x480",
                                       "--page", "live", "--screenshot", s.shot(shot).string()};
            return a;
        };
        auto none = run(live_args("none.png"), {{"VANTO_LOG", "debug"}});
        EXPECT_EQ(none.status, 1);
        EXPECT_NE(none.err.find("screenshot failed: VANTO_PASS is not set"), std::string::npos) << none.err;
        auto three = run(live_args("three.png"), {{"VANTO_PASS", secret}, {"VANTO_NEWCHAR", "1,0,2"}, {"VANTO_LOG", "debug"}});
        EXPECT_EQ(three.status, 1);
        EXPECT_NE(three.err.find("screenshot failed: VANTO_NEWCHAR=school,sex,class,name"), std::string::npos) << three.err;
        auto r = run(live_args("live.png"), {{"VANTO_PASS", secret}, {"VANTO_USER", "tester"}, {"VANTO_LOG", "debug"}});
        ASSERT_EQ(r.status, 0) << r.err << server.printed_tail(20);
        EXPECT_NE(r.out.find("live ok: "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("game stage"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("crows: "), std::string::npos) << r.out;
        EXPECT_TRUE(std::filesystem::exists(s.shot("live.png")));
        for (const Outcome* o : {&none, &three, &r}) {
            EXPECT_EQ(o->out.find(secret), std::string::npos);
            EXPECT_EQ(o->err.find(secret), std::string::npos);
        }
    });
}

// The page "register": unset VANTO_REG prints nothing; an empty one is
// refused by the page itself (the status twice, no box); the sample server
// never answers a registration, so five texts that pass the page's checks
// (the captcha taken from the page) end with the box flag false.
TEST(PreviewRunner, RegisterPageAgainstTheSampleServer) {
    test::in_own_process([] {
        test::ServerProcess server;
        ASSERT_NO_FATAL_FAILURE(test::start_sample_server(server));
        Sample s;
        const auto reg_args = [&](const std::string& shot) {
            return std::vector<std::string>{"vanto", "--root", s.dir.path().string(), "--login",
                                            "127.0.0.1:" + std::to_string(server.port), "--size", "800x600",
                                            "--page", "register", "--screenshot", s.shot(shot).string()};
        };
        auto unset = run(reg_args("a.png"), {{"VANTO_FRAMES", "2"}});
        ASSERT_EQ(unset.status, 0) << unset.err;
        EXPECT_EQ(unset.out.find("register:"), std::string::npos) << unset.out;
        auto empty = run(reg_args("b.png"), {{"VANTO_FRAMES", "2"}, {"VANTO_REG", ""}});
        ASSERT_EQ(empty.status, 0) << empty.err;
        const std::size_t at = empty.out.find("register: status after submit \"");
        ASSERT_NE(at, std::string::npos) << empty.out;
        const std::size_t first_end = empty.out.find("\", now ", at);
        ASSERT_NE(first_end, std::string::npos) << empty.out;
        const std::string first = empty.out.substr(at + 31, first_end - at - 31);
        EXPECT_FALSE(first.empty());
        EXPECT_NE(empty.out.find("now \"" + first + "\", modal false"), std::string::npos) << empty.out;
    });
}

}  // namespace preview_runner_test
}  // namespace vanto::client

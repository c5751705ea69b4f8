// The developer preview as the program runs it: the client's own command
// line with --screenshot, on the sample client, in a process of its own (the
// run opens the program's own GPU device). What it prints and logs is read
// from the captured output; the pictures are read back with the renderer's
// own decoders.
#include "client/entry.hpp"
#include "client/launch_options.hpp"
#include "client/preview_runner.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <thread>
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
                                          "VANTO_POS", "VANTO_INV", "VANTO_PICKER", "VANTO_CLUB", "VANTO_LOADING_PREVIEW", "VANTO_UI_SCALE",
                                          "VANTO_TOUCH", "VANTO_USER", "VANTO_PASS", "VANTO_NEWCHAR", "VANTO_EXPECT", "VANTO_REG",
                                          "VANTO_CHAT_PREVIEW", "VANTO_SPLIT_PREVIEW", "VANTO_SHOP"};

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
        auto r = run(s.args("g.png", {"--size", "160x120", "--page", "game"}),
                     {{"VANTO_MOBS", "1/0;1/0;2/0"}, {"VANTO_FRAMES", "3"}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("game page: 'Test0' (id 100) joins map 2/0"), std::string::npos) << r.err;
        EXPECT_NE(r.out.find("player at ("), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("crows: 3 [0 1/0 at (0.00, "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("1 1/0 at (26.74, "), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2 2/0 at (24.25, "), std::string::npos) << r.out;
        auto bad = run(s.args("bad.png", {"--size", "64x48", "--page", "game"}), {{"VANTO_GAME", "7"}});
        EXPECT_EQ(bad.status, 1);
        EXPECT_NE(bad.err.find("screenshot failed: VANTO_GAME needs at least two numbers (map main, map sub): \"7\""),
                  std::string::npos)
            << bad.err;
        EXPECT_FALSE(std::filesystem::exists(s.shot("bad.png")));
    });
}

// A pointer at the far ends of --mouse's range: the game page's frames map it
// onto the minimap widget (as a float, where 2147483647 becomes 2^31) and back,
// and the run still ends with its picture.
TEST(PreviewRunner, OfflineGamePageWithThePointerAtTheEndsOfItsRange) {
    test::in_own_process([] {
        Sample s;
        for (const char* at : {"2147483647,0", "-2147483648,2147483647"}) {
            auto r = run(s.args("edge.png", {"--size", "640x480", "--page", "game", "--mouse", at}), {{"VANTO_FRAMES", "3"}});
            EXPECT_EQ(r.status, 0) << at << "\n" << r.err;
            EXPECT_NE(r.err.find("saved " + s.shot("edge.png").string()), std::string::npos) << at << "\n" << r.err;
        }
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
                                       "127.0.0.1:" + std::to_string(server.port), "--size", "160x120",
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
// (the captcha taken from the page) end with the box flag false. The page
// "regform" submits its form as well.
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

        // The page "regform" types the same texts into the form and submits it
        // on the login server's connection: the server gets the registration.
        auto form = run({"vanto", "--root", s.dir.path().string(), "--login", "127.0.0.1:" + std::to_string(server.port),
                         "--size", "320x240", "--page", "regform", "--screenshot", s.shot("f.png").string()},
                        {{"VANTO_FRAMES", "2"}, {"VANTO_REG", "formuser7,pass1234,pin12345,form@example.com,blue sky"}});
        ASSERT_EQ(form.status, 0) << form.err;
        EXPECT_NE(form.err.find("registration request sent"), std::string::npos) << form.err;
        const std::string said = "sample server: registration 2381 for 'formuser7' on the login connection";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (server.printed_tail(200).find(said) == std::string::npos && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_NE(server.printed_tail(200).find(said), std::string::npos) << server.printed_tail(20);
        for (const std::string secret : {"pass1234", "pin12345", "blue sky"}) {
            EXPECT_EQ(form.out.find(secret), std::string::npos) << secret;
            EXPECT_EQ(form.err.find(secret), std::string::npos) << secret;
            EXPECT_EQ(server.printed_tail(200).find(secret), std::string::npos) << secret;
        }
    });
}

// The offline game page's fixtures, read back from the summary lines:
// VANTO_POS with three numbers moves the character onto the mesh, with two
// it is ignored; VANTO_INV opens the bag, with an item of the bag selects it
// (VANTO_PICKER puts it on the cursor; a piece between them that is no number
// is dropped), with an item the bag lacks selects
// nothing; VANTO_GRADE sets the grade of every bag item and worn slot. Every
// summary line is printed, in its order.
TEST(PreviewRunner, OfflineGameFixturesInTheSummary) {
    test::in_own_process([] {
        Sample s;
        const auto game = [&](const std::map<std::string, std::string>& env) {
            std::map<std::string, std::string> all{{"VANTO_FRAMES", "2"}};
            all.insert(env.begin(), env.end());
            return run(s.args("g.png", {"--size", "160x120", "--page", "game"}), all);
        };
        const auto line = [](const std::string& out, const std::string& head) {
            const std::size_t at = out.find(head);
            return at == std::string::npos ? std::string() : out.substr(at, out.find('\n', at) - at);
        };
        auto plain = game({});
        ASSERT_EQ(plain.status, 0) << plain.err;
        // The summary lines in their order.
        std::size_t last = 0;
        for (const std::string head : {"skills: mode Normal tab ", "inventory: ", "notices: [", "effects: ", "player at (",
                                       "attack: ", "crows: "}) {
            const std::size_t at = plain.out.find(head);
            ASSERT_NE(at, std::string::npos) << head << "\n" << plain.out;
            EXPECT_GT(at + 1, last) << head;
            last = at;
        }
        EXPECT_NE(line(plain.out, "attack: ").find("target at none"), std::string::npos) << plain.out;
        EXPECT_NE(line(plain.out, "inventory: ").find("| sel none"), std::string::npos) << plain.out;
        const std::string inventory = line(plain.out, "inventory: ");
        // The first bag item "<main>/<sub>@<x>,<y>x<count>".
        const std::size_t open = inventory.find('[');
        ASSERT_NE(open, std::string::npos);
        const std::size_t at_cell = inventory.find('@', open);
        ASSERT_NE(at_cell, std::string::npos) << "the offline bag is empty: " << inventory;
        const std::size_t end = std::min(inventory.find(", ", at_cell), inventory.find(']', at_cell));
        const std::string first = inventory.substr(open + 1, end - open - 1);
        const std::string main = first.substr(0, first.find('/'));
        const std::string sub = first.substr(first.find('/') + 1, first.find('@') - first.find('/') - 1);
        const std::string cell = first.substr(first.find('@') + 1);
        ASSERT_FALSE(main.empty()) << inventory;

        auto moved = game({{"VANTO_POS", "10,0,12"}});
        ASSERT_EQ(moved.status, 0) << moved.err;
        EXPECT_NE(line(moved.out, "player at ").find("player at (10.00, "), std::string::npos) << moved.out;
        auto two = game({{"VANTO_POS", "10,12"}});
        EXPECT_EQ(line(two.out, "player at "), line(plain.out, "player at ")) << "two numbers are ignored";

        auto opened = game({{"VANTO_INV", ""}, {"VANTO_PICKER", "1"}});
        ASSERT_EQ(opened.status, 0) << opened.err;
        EXPECT_NE(line(opened.out, "inventory: ").find("| sel none"), std::string::npos) << opened.out;
        auto picked = game({{"VANTO_INV", main + "," + sub}, {"VANTO_PICKER", "1"}});
        ASSERT_EQ(picked.status, 0) << picked.err;
        EXPECT_NE(line(picked.out, "inventory: ").find("| sel cell " + cell.substr(0, cell.find('x')) + " held"),
                  std::string::npos)
            << picked.out;
        // A piece that is no number is dropped: the two around it select.
        auto selected = game({{"VANTO_INV", main + ",x," + sub}});
        EXPECT_NE(line(selected.out, "inventory: ").find("| sel cell " + cell.substr(0, cell.find('x'))),
                  std::string::npos)
            << selected.out;
        EXPECT_EQ(line(selected.out, "inventory: ").find(" held"), std::string::npos) << selected.out;
        auto missing = game({{"VANTO_INV", "65000,9"}, {"VANTO_PICKER", "1"}});
        EXPECT_NE(line(missing.out, "inventory: ").find("| sel none"), std::string::npos) << missing.out;

        auto graded = game({{"VANTO_INV", ""}, {"VANTO_GRADE", "9"}});
        ASSERT_EQ(graded.status, 0) << graded.err;
        const std::string g = line(graded.out, "inventory: ");
        EXPECT_NE(g.find(first + "+9"), std::string::npos) << g;
        const std::size_t worn = g.find("worn [");
        ASSERT_NE(worn, std::string::npos);
        if (g[worn + 6] != ']') EXPECT_NE(g.find("+9", worn), std::string::npos) << "the worn slots too: " << g;
        EXPECT_EQ(inventory.find("+9"), std::string::npos) << inventory;
    });
}

// The chat and split fixtures act only in offline mode, the shop fixture only
// on the page "game": on the page "live" neither their notice, nor the stack
// of 999, nor the shop's NPC 60000 appears.
TEST(PreviewRunner, LivePageLeavesTheOfflineOnlyFixturesOut) {
    test::in_own_process([] {
        test::ServerProcess server;
        ASSERT_NO_FATAL_FAILURE(test::start_sample_server(server));
        Sample s;
        auto r = run({"vanto", "--root", s.dir.path().string(), "--login", "127.0.0.1:" + std::to_string(server.port),
                      "--size", "160x120", "--page", "live", "--screenshot", s.shot("live.png").string()},
                     {{"VANTO_PASS", "pw-Quartz-9137"},
                      {"VANTO_USER", "tester"},
                      {"VANTO_CHAT_PREVIEW", "compose"},
                      {"VANTO_SPLIT_PREVIEW", ""},
                      {"VANTO_SHOP", "2/2"}});
        ASSERT_EQ(r.status, 0) << r.err << server.printed_tail(20);
        ASSERT_NE(r.out.find("inventory: "), std::string::npos) << r.out;
        ASSERT_NE(r.out.find("crows: "), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("60000 2/2 at"), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("You entered Orvane Campus."), std::string::npos) << r.out;
        EXPECT_EQ(r.out.find("x999"), std::string::npos) << r.out;
    });
}

// The live page's further roads against the sample server: a name the
// create page refuses sends nothing and the list stays; a valid one adds a
// character; VANTO_EXPECT "0" waits for no monster, a word counts as 1; the
// account the server refuses ends the run with the refusal's code.
TEST(PreviewRunner, LivePageCreationExpectationAndRefusal) {
    test::in_own_process([] {
        test::ServerProcess server;
        ASSERT_NO_FATAL_FAILURE(test::start_sample_server(server));
        Sample s;
        const std::string secret = "pw-Basalt-2284";
        const auto live = [&](const std::string& shot, std::map<std::string, std::string> env) {
            env["VANTO_PASS"] = secret;
            env["VANTO_FRAMES"] = "2";
            auto r = run({"vanto", "--root", s.dir.path().string(), "--login", "127.0.0.1:" + std::to_string(server.port),
                          "--size", "320x240", "--page", "live", "--screenshot", s.shot(shot).string()},
                         env);
            EXPECT_EQ(r.out.find(secret), std::string::npos);
            EXPECT_EQ(r.err.find(secret), std::string::npos);
            return r;
        };
        const auto counts = [](const std::string& out) -> std::pair<int, int> {
            const std::size_t at = out.find("create: chars ");
            if (at == std::string::npos) return {-1, -1};
            int before = -1, after = -1;
            std::sscanf(out.c_str() + at, "create: chars %d -> %d", &before, &after);
            return {before, after};
        };
        auto refused_name = live("n1.png", {{"VANTO_NEWCHAR", "1,0,2,x"}});
        ASSERT_EQ(refused_name.status, 0) << refused_name.err << server.printed_tail(20);
        const auto [b1, a1] = counts(refused_name.out);
        ASSERT_GT(b1, 0) << refused_name.out;
        EXPECT_EQ(a1, b1) << refused_name.out;
        EXPECT_NE(refused_name.out.find(" remain 2\n"), std::string::npos) << refused_name.out;
        auto made = live("n2.png", {{"VANTO_NEWCHAR", "1,0,2,Fenwick"}});
        ASSERT_EQ(made.status, 0) << made.err << server.printed_tail(20);
        const int b2 = counts(made.out).first;
        ASSERT_GT(b2, 0) << made.out;
        // The list after the creation holds one character more, the new one.
        const std::size_t list_at = made.out.find("create: list [");
        ASSERT_NE(list_at, std::string::npos) << made.out;
        const std::string list = made.out.substr(list_at, made.out.find('\n', list_at) - list_at);
        EXPECT_EQ(std::count(list.begin(), list.end(), ',') + 1, b2 + 1) << list;
        EXPECT_NE(list.find("Fenwick"), std::string::npos) << list;
        EXPECT_NE(made.out.find(" remain 1\n"), std::string::npos) << made.out;

        for (const std::string expect : {"0", "many"}) {
            auto r = live("e.png", {{"VANTO_EXPECT", expect}});
            ASSERT_EQ(r.status, 0) << expect << r.err;
            EXPECT_NE(r.out.find("live ok: "), std::string::npos) << expect << r.out;
        }

        auto refused = live("r.png", {{"VANTO_USER", "refused"}});
        EXPECT_EQ(refused.status, 1);
        EXPECT_NE(refused.err.find("screenshot failed: login refused (3)"), std::string::npos) << refused.err;
        EXPECT_FALSE(std::filesystem::exists(s.shot("r.png")));
    });
}

// With --demo no login server answers: the server-list wait gives up after
// its 600 attempts (the sleep between them is the test's, so no 6 s pass).
TEST(PreviewRunner, DemoWaitsForTheServerListUntilTheTimeOut) {
    test::in_own_process([] {
        Sample s;
        test::ScopedEnv pass("VANTO_PASS", std::optional<std::string>("pw-Slate-5501"));
        const std::vector<std::string> args{"vanto", "--root", s.dir.path().string(), "--demo", "--size", "160x120",
                                            "--page", "live", "--screenshot", s.shot("d.png").string()};
        const LaunchOptions options = parse_command_line(args);
        std::size_t sleeps = 0;
        PreviewHooks hooks;
        hooks.sleep = [&](std::chrono::milliseconds) { ++sleeps; };
        const auto r = run_preview(options, s.shot("d.png"), hooks);
        ASSERT_FALSE(r.has_value());
        EXPECT_EQ(r.error().full(), "timeout waiting for server list");
        EXPECT_GE(sleeps, 600u);
        EXPECT_FALSE(std::filesystem::exists(s.shot("d.png")));
    });
}

// Through the real input path: a click where the server page draws the
// "Sample Realm" row (found in the page's own dump) opens its channel pane.
TEST(PreviewRunner, AClickOnTheSampleRealmRowOpensTheChannelPane) {
    test::in_own_process([] {
        test::ServerProcess server;
        ASSERT_NO_FATAL_FAILURE(test::start_sample_server(server));
        Sample s;
        const auto shot = [&](const std::string& name, std::map<std::string, std::string> env,
                              std::vector<std::string> more = {}) {
            env["VANTO_DUMP"] = "";
            std::vector<std::string> args{"vanto", "--root", s.dir.path().string(), "--login",
                                          "127.0.0.1:" + std::to_string(server.port), "--size", "320x240",
                                          "--screenshot", s.shot(name).string()};
            args.insert(args.end(), more.begin(), more.end());
            return run(args, env);
        };
        struct Node {
            std::size_t depth = 0;
            std::string id;
            bool visible = false;
            float left = 0, top = 0, width = 0, height = 0;
        };
        const auto nodes_of = [](const std::string& err) {
            std::vector<Node> out;
            std::size_t at = 0;
            while (at < err.size()) {
                const std::size_t end = err.find('\n', at);
                const std::string l = err.substr(at, end == std::string::npos ? std::string::npos : end - at);
                at = end == std::string::npos ? err.size() : end + 1;
                const std::size_t quote = l.find(" '"), wnd = l.find(" wnd=");
                if (wnd == std::string::npos || quote == std::string::npos || l.find('#') == std::string::npos) continue;
                Node n;
                n.depth = l.find('#') / 2;
                n.id = l.substr(quote + 2, l.find('\'', quote + 2) - quote - 2);
                n.visible = l.find(" vis=true") != std::string::npos;
                const std::size_t g = l.find(" g=(");
                if (g != std::string::npos) std::sscanf(l.c_str() + g, " g=(%f,%f %fx%f)", &n.left, &n.top, &n.width, &n.height);
                out.push_back(n);
            }
            return out;
        };
        // The pane: the window inside the page that holds the channel list
        // (the page's own list hangs from the page itself).
        const auto pane_shown = [](const std::vector<Node>& nodes) -> std::optional<bool> {
            for (std::size_t i = 0; i < nodes.size(); ++i) {
                if (nodes[i].id != "SELECT_SERVER_LIST" || nodes[i].depth == 0) continue;
                for (std::size_t j = i; j-- > 0;)
                    if (nodes[j].depth + 1 == nodes[i].depth) {
                        if (nodes[j].id == "OUTER_WINDOW" && nodes[j].depth > 0) return nodes[j].visible;
                        break;
                    }
            }
            return std::nullopt;
        };
        auto before = shot("before.png", {{"VANTO_FRAMES", "150"}});
        ASSERT_EQ(before.status, 0) << before.err;
        const auto nodes = nodes_of(before.err);
        ASSERT_EQ(pane_shown(nodes), std::optional<bool>(false)) << before.err;
        // The server list of the page itself: the shallowest of the two lists.
        const Node* list = nullptr;
        for (const Node& n : nodes)
            if (n.id == "SELECT_SERVER_LIST" && (!list || n.depth < list->depth)) list = &n;
        ASSERT_NE(list, nullptr);
        // The one realm's row stands in the middle of the list.
        const int x = static_cast<int>(list->left + list->width / 2), y = static_cast<int>(list->top + list->height / 2);
        // Late enough for the server list to have come (each frame waits 4 ms
        // for it); the pointer rests on the row before and after, as a
        // player's would.
        const std::string at = std::to_string(x) + "," + std::to_string(y);
        auto after = shot("after.png", {{"VANTO_FRAMES", "150"}, {"VANTO_INPUT", "120:" + at}}, {"--mouse", at});
        ASSERT_EQ(after.status, 0) << after.err;
        EXPECT_EQ(pane_shown(nodes_of(after.err)), std::optional<bool>(true)) << x << "," << y;
        EXPECT_NE(file_bytes(s.shot("before.png")), file_bytes(s.shot("after.png")));
    });
}

// A scripted press at the ends of the 32-bit range (VANTO_INPUT), the cursor
// resting at the far corner of --mouse's between the presses: the game
// page's frames (the minimap's pointer mapping among them) keep every number
// in its type's range and the run ends with its picture.
TEST(PreviewRunner, ScriptedPressesAtTheEndsOfTheRange) {
    test::in_own_process([] {
        Sample s;
        auto r = run(s.args("c.png", {"--size", "160x120", "--page", "game", "--mouse", "-2147483648,-2147483648"}),
                     {{"VANTO_FRAMES", "4"}, {"VANTO_INPUT", "0:2147483647,-2147483648;2:-2147483648,2147483647:r"}});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("saved " + s.shot("c.png").string()), std::string::npos) << r.err;
    });
}

}  // namespace preview_runner_test
}  // namespace vanto::client

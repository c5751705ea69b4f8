#include "sample/sample_client.hpp"
#include "client/selftest.hpp"

#include <gtest/gtest.h>

#include <sstream>

#include "client/bootstrap.hpp"
#include "net/crypto.hpp"
#include "support/client_root.hpp"
#include "support/loopback_peer.hpp"
#include "support/env_guard.hpp"

namespace vanto::client {
namespace selftest_test {

// Outer screens that react to clicks and keys the way the pages do: a server
// line opens the channel window, a channel line selects it, the connect
// button opens the login page, Tab moves between the boxes, Enter sends the
// login and shows the wait box, Escape cancels back.
class FakeScreens final : public SelftestScreens {
public:
    // Knobs of the scripted outer screens.
    int server_list_after = 3;  // frames until the list arrives; -1 never
    bool demo_mode = false;
    bool channel_opens = true;
    bool login_ok = true;
    std::optional<std::uint32_t> announce;  // characters announced with the answer
    std::vector<SelftestCharacter> arrive;  // characters that arrive
    bool typing_accepted = true;
    bool tab_works = true;
    bool channel_list_empty = false;
    bool channel_click_selects = true;
    bool has_connect_button = true;
    bool connect_opens_login = true;
    bool enter_sends = true;
    bool enter_shows_wait = true;
    bool escape_cancels = true;
    std::string password_noise;  // typed into the password box after the password

    void frame(const ui::FrameInput& in) override {
        ++frames_;
        bool clicked = (in.left & ui::kButtonReleased) != 0;
        if (clicked) click(in.cursor[0], in.cursor[1]);
        if (in.keys[kScanTab] & ui::kKeyPressed && tab_works) field_ = 1;
        if (field_ == 1 && !password_noise.empty() && fields_[1].size() > 0) {
            fields_[1] += password_noise;
            password_noise.clear();
        }
        if (in.keys[kScanEnter] & ui::kKeyPressed && login_page_) {
            pending_ = enter_sends;
            wait_ = enter_shows_wait;
        }
        if (in.keys[kScanEscape] & ui::kKeyPressed && wait_ && escape_cancels) {
            wait_ = login_page_ = channel_ = false;
        }
        if (pending_ && !demo_mode && ++answer_frames_ > 5) answered_ = true;
    }
    std::vector<ui::UiRect> server_lines() const override {
        if (server_list_after < 0 || frames_ < server_list_after) return {};
        return {ui::UiRect::from_xywh(10, 10, 100, 20), ui::UiRect::from_xywh(10, 30, 100, 20)};
    }
    bool channel_window_shown() const override { return channel_; }
    std::vector<ui::UiRect> channel_lines() const override {
        if (channel_list_empty) return {};
        return {ui::UiRect::from_xywh(200, 10, 100, 20)};
    }
    std::optional<ui::UiRect> connect_button() const override {
        if (!has_connect_button) return std::nullopt;
        return ui::UiRect::from_xywh(200, 100, 60, 20);
    }
    std::optional<std::uint32_t> selected_channel() const override { return selected_; }
    bool page_shown(std::uint32_t kind) const override {
        if (kind == kLoginPageKind) return login_page_;
        if (kind == kWaitPageKind) return wait_;
        if (kind == kServerPageKind) return !login_page_;
        return false;
    }
    void type_char(char32_t c) override {
        if (typing_accepted && login_page_) fields_[field_] += static_cast<char>(c);
    }
    std::string login_field(std::uint32_t id) const override {
        return id == kUserIdControl ? fields_[0] : id == kPasswordControl ? fields_[1] : "";
    }
    bool login_pending() const override { return pending_; }
    bool login_succeeded() const override { return answered_ && login_ok; }
    std::optional<std::uint32_t> announced_characters() const override {
        return answered_ ? announce : std::nullopt;
    }
    std::vector<SelftestCharacter> characters() const override {
        return answered_ ? arrive : std::vector<SelftestCharacter>{};
    }
    bool demo() const override { return demo_mode; }

    int frames() const { return frames_; }

private:
    void click(int x, int y) {
        // Click targets are the rectangles' centres.
        if (x == 60 && y == 20) channel_ = channel_opens;
        if (x == 250 && y == 20 && channel_) selected_ = channel_click_selects ? 0u : 1u;
        if (x == 230 && y == 110 && selected_) login_page_ = connect_opens_login;
    }
    int frames_ = 0, answer_frames_ = 0;
    bool channel_ = false, login_page_ = false, wait_ = false, pending_ = false, answered_ = false;
    std::optional<std::uint32_t> selected_;
    std::array<std::string, 2> fields_;
    std::size_t field_ = 0;
};

struct Run {
    int status;
    std::string out, err;
    int sleeps;
};

Run run(SelftestScreens& s, SelftestAccount account = {}) {
    std::ostringstream out, err;
    int sleeps = 0;
    int status = run_selftest_walk(s, account, SelftestIo{out, err, [&](auto) { ++sleeps; }});
    return {status, out.str(), err.str(), sleeps};
}

TEST(Selftest, LiveLoginPasses) {
    FakeScreens s;
    s.announce = 2;
    s.arrive = {{"Ann", 12}, {"Bo \"B\"", 3}};
    auto r = run(s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "ok: server list received (2 group(s))\n"
              "ok: server click opened channel list\n"
              "ok: channel 0 selected\n"
              "ok: connect -> login page\n"
              "ok: typed id/password with TAB switching\n"
              "ok: Enter -> SndLogin + wait modal\n"
              "ok: LOGIN_FB OK, characters: [\"Ann Lv.12\", \"Bo \\\"B\\\" Lv.3\"]\n"
              "selftest passed\n");
    EXPECT_EQ(r.err, "");
}

TEST(Selftest, DemoEndsWithEscape) {
    FakeScreens s;
    s.demo_mode = true;
    auto r = run(s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ok: Esc on wait modal -> back to server select\nselftest passed\n"), std::string::npos);
    EXPECT_EQ(r.out.find("LOGIN_FB"), std::string::npos);
}

TEST(Selftest, NoCharacterAnswerPassesAtOnce) {
    FakeScreens s;
    s.announce = 0;
    auto r = run(s);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("ok: LOGIN_FB OK, characters: []\n"), std::string::npos);
    EXPECT_LT(r.sleeps, 50);  // not all 300 polls
}

// The ok lines in the order the walk prints them.
const std::vector<std::string> kOkLines = {
    "ok: server list received (2 group(s))\n",
    "ok: server click opened channel list\n",
    "ok: channel 0 selected\n",
    "ok: connect -> login page\n",
    "ok: typed id/password with TAB switching\n",
    "ok: Enter -> SndLogin + wait modal\n",
};

std::string first_ok_lines(std::size_t n) {
    std::string out;
    for (std::size_t i = 0; i < n; ++i) out += kOkLines.at(i);
    return out;
}

// Each check that fails ends the run with its message, after the ok lines of
// the checks before it and never with "selftest passed".
TEST(Selftest, Failures) {
    struct Case {
        const char* name;
        std::function<void(FakeScreens&)> setup;
        std::string err;
        std::size_t oks;
    };
    const Case cases[] = {
        {"silent server", [](FakeScreens& s) { s.server_list_after = -1; },
         "SELFTEST FAILED: no server list received\n", 0},
        {"no channel window", [](FakeScreens& s) { s.channel_opens = false; },
         "SELFTEST FAILED: channel window did not open\n", 1},
        {"empty channel list", [](FakeScreens& s) { s.channel_list_empty = true; },
         "SELFTEST FAILED: channel list is empty\n", 2},
        {"other channel selected", [](FakeScreens& s) { s.channel_click_selects = false; },
         "SELFTEST FAILED: channel not selected\n", 2},
        {"no connect button", [](FakeScreens& s) { s.has_connect_button = false; },
         "SELFTEST FAILED: channel window has no connect button\n", 3},
        {"connect opens nothing", [](FakeScreens& s) { s.connect_opens_login = false; },
         "SELFTEST FAILED: login page not shown\n", 3},
        {"typing refused", [](FakeScreens& s) { s.typing_accepted = false; },
         "SELFTEST FAILED: edit boxes got id=\"\" pw=\"\"\n", 4},
        {"tab ignored", [](FakeScreens& s) { s.tab_works = false; },
         "SELFTEST FAILED: edit boxes got id=\"testerplover7\" pw=\"\"\n", 4},
        {"enter sends nothing", [](FakeScreens& s) { s.enter_sends = false; },
         "SELFTEST FAILED: login not sent\n", 5},
        {"no wait box", [](FakeScreens& s) { s.enter_shows_wait = false; },
         "SELFTEST FAILED: wait modal not shown\n", 5},
        {"demo, escape ignored", [](FakeScreens& s) { s.demo_mode = true; s.escape_cancels = false; },
         "SELFTEST FAILED: cancel did not return to server page\n", 6},
        {"login refused", [](FakeScreens& s) { s.login_ok = false; s.announce = 1; },
         "SELFTEST FAILED: login feedback not OK\n", 6},
        {"two of three", [](FakeScreens& s) { s.announce = 3; s.arrive = {{"A", 1}, {"B", 2}}; },
         "SELFTEST FAILED: character info incomplete: [\"A Lv.1\", \"B Lv.2\"]\n", 6},
    };
    for (const Case& c : cases) {
        FakeScreens s;
        c.setup(s);
        auto r = run(s);
        EXPECT_EQ(r.status, 1) << c.name;
        EXPECT_EQ(r.err, c.err) << c.name;
        EXPECT_EQ(r.out, first_ok_lines(c.oks)) << c.name;
    }
}

// Sets the current folder for one test and goes back afterwards.
class InFolder {
public:
    explicit InFolder(const std::filesystem::path& folder) : old_(std::filesystem::current_path()) {
        std::filesystem::current_path(folder);
    }
    ~InFolder() { std::filesystem::current_path(old_); }

private:
    std::filesystem::path old_;
};

TEST(Selftest, BootstrapErrorEndsTheRoad) {
    test::ClientRoot empty;
    InFolder here(empty.path());  // no client folder around the current one either
    const std::vector<std::string> args = {"vanto", "--selftest", "--root", (empty.path() / "none").string()};
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run_selftest(args);
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1);
    EXPECT_EQ(out, "");
    EXPECT_TRUE(err.ends_with(
        "SELFTEST FAILED: client folder not found (expected data/gui); pass --root <client dir>\n"))
        << err;
}

TEST(Selftest, SilentServerGivesUpAfterTwoHundredPolls) {
    FakeScreens s;
    s.server_list_after = -1;
    auto r = run(s);
    EXPECT_EQ(r.sleeps, kServerListPolls);
    EXPECT_EQ(s.frames(), 5 + kServerListPolls);
    EXPECT_EQ(r.out, "");
}

TEST(Selftest, PasswordIsMaskedOnFailure) {
    FakeScreens s;
    s.password_noise = "x";  // the box gets one character too many
    auto r = run(s, SelftestAccount{"tester", "s3cret"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "SELFTEST FAILED: edit boxes got id=\"tester\" pw=\"*******\"\n");
}

TEST(Selftest, AccountComesFromTheEnvironment) {
    {
        test::ScopedEnv user(kSelftestUserVar, "alice"), password(kSelftestPasswordVar, "pw");
        auto a = selftest_account_from_env();
        EXPECT_EQ(a.user, "alice");
        EXPECT_EQ(a.password, "pw");
    }
    test::ScopedEnv no_user(kSelftestUserVar, std::nullopt), no_password(kSelftestPasswordVar, std::nullopt);
    auto a = selftest_account_from_env();
    EXPECT_EQ(a.user, "tester");
    EXPECT_EQ(a.password, "plover7");
}

TEST(Selftest, ClickTargetsAndQuoting) {
    EXPECT_EQ(click_target(ui::UiRect::from_xywh(10.0f, 20.0f, 5.0f, 3.0f)), (std::pair<std::int32_t, std::int32_t>{12, 21}));
    EXPECT_EQ(click_coordinate(-2.7f), -2);
    EXPECT_EQ(click_coordinate(1e20f), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(click_coordinate(-1e20f), std::numeric_limits<std::int32_t>::min());
    EXPECT_EQ(click_coordinate(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(quote_text("a\"b\\c\n\t\x01"), "\"a\\\"b\\\\c\\n\\t\\u{1}\"");
}

// The walk on the shell's own outer screens against the loopback login server.
class SelftestOnSession : public ::testing::Test {
protected:
    static std::string key_text() {
        auto k = net::session_key_setting();
        return std::string(k.begin(), k.end());
    }
    test::ClientRoot root;
    BootstrapEnvironment env() {
        BootstrapEnvironment e;
        e.current_folder = root.path();
        return e;
    }
};

TEST_F(SelftestOnSession, SilentServerGivesNoServerList) {
    root.make_folder("data/gui");
    test::LoopbackPeer peer(key_text());  // accepts, never answers
    LaunchOptions o;
    o.root = root.path();
    o.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    auto boot = bootstrap_client(o, env());
    ASSERT_TRUE(boot.has_value());
    auto screens = outer_selftest_screens(boot->outer);
    auto r = run(*screens);
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "SELFTEST FAILED: no server list received\n");
}

TEST_F(SelftestOnSession, WalkPassesAgainstTheLoginServer) {
    ASSERT_TRUE(sample::write_sample_client(root.path()).has_value());
    test::LoopbackPeer peer(key_text());
    peer.script.enabled = true;
    LaunchOptions o;
    o.root = root.path();
    o.login = "127.0.0.1:" + std::to_string(peer.port(test::PeerRole::login));
    auto boot = bootstrap_client(o, env());
    ASSERT_TRUE(boot.has_value());
    auto screens = outer_selftest_screens(boot->outer);
    std::ostringstream out, err;
    // The peer answers between the walk's frames, where the walk would sleep.
    const int status = run_selftest_walk(*screens, {}, SelftestIo{out, err, [&](auto) { peer.step(); }});
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_EQ(out.str(),
              "ok: server list received (1 group(s))\n"
              "ok: server click opened channel list\n"
              "ok: channel 0 selected\n"
              "ok: connect -> login page\n"
              "ok: typed id/password with TAB switching\n"
              "ok: Enter -> SndLogin + wait modal\n"
              "ok: LOGIN_FB OK, characters: [\"Char101 Lv.10\", \"Char102 Lv.10\"]\n"
              "selftest passed\n")
        << err.str();
}

}  // namespace selftest_test
}  // namespace vanto::client

#include "client/launch_options.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/log.hpp"
#include "support/env_guard.hpp"

namespace vanto::client {
namespace {

LaunchOptions parse(std::vector<std::string> args) { return parse_command_line(args); }

TEST(LaunchOptions, SizeValues) {
    struct Case { const char* text; bool ok; unsigned w, h; };
    const Case cases[] = {
        {"1280x720", true, 1280, 720}, {"+1280x+720", true, 1280, 720},
        {"1280X720", false, 0, 0},     {"1280x", false, 0, 0},
        {"x720", false, 0, 0},         {"-1x5", false, 0, 0},
        {"1280x720x1", false, 0, 0},   {"12 80x720", false, 0, 0},
        {"4294967296x1", false, 0, 0}, {"4294967295x1", true, 4294967295u, 1},
        {"++1x1", false, 0, 0},
    };
    for (const auto& c : cases) {
        auto o = parse({"--size", c.text});
        ASSERT_EQ(o.size.has_value(), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(o.size->first, c.w) << c.text;
            EXPECT_EQ(o.size->second, c.h) << c.text;
        }
    }
}

TEST(LaunchOptions, LaterBadSizeClearsEarlierGoodOne) {
    EXPECT_FALSE(parse({"--size", "800x600", "--size", "bad"}).size);
    EXPECT_FALSE(parse({"--size", "800x600", "--size"}).size);
}

TEST(LaunchOptions, MouseValues) {
    auto o = parse({"--mouse", "-5,+10"});
    ASSERT_TRUE(o.mouse);
    EXPECT_EQ(o.mouse->first, -5);
    EXPECT_EQ(o.mouse->second, 10);
    for (const char* bad : {"5", "5;10", "2147483648,0", "0,-2147483649", ",1", "1,"}) {
        EXPECT_FALSE(parse({"--mouse", bad}).mouse) << bad;
    }
    EXPECT_TRUE(parse({"--mouse", "-2147483648,2147483647"}).mouse);
}

TEST(LaunchOptions, ValueOptionsAndFlags) {
    EXPECT_EQ(parse({}).page, "server");
    EXPECT_EQ(parse({"--page"}).page, "");
    EXPECT_FALSE(parse({"--root"}).root);

    auto o = parse({"--root", "--offline"});
    ASSERT_TRUE(o.root);
    EXPECT_EQ(o.root->string(), "--offline");
    EXPECT_FALSE(o.offline);

    o = parse({"--demo", "--offline"});
    EXPECT_TRUE(o.offline);
    EXPECT_FALSE(o.demo);
    o = parse({"--offline", "--demo"});
    EXPECT_TRUE(o.offline);
    EXPECT_TRUE(o.demo);

    o = parse({"--ROOT", "x", "--root=dir", "--selftest", "word"});
    EXPECT_FALSE(o.root);

    o = parse({"--login", "1.2.3.4", "--screenshot", "a.png", "--page", "login"});
    EXPECT_EQ(o.login, "1.2.3.4");
    EXPECT_EQ(o.screenshot->string(), "a.png");
    EXPECT_EQ(o.page, "login");
}

TEST(LaunchOptions, LoggerKeepsOnlyErrorsWithoutScreenshot) {
    test::ScopedEnv log_filter("VANTO_LOG", std::nullopt);
    log::Filter saved = log::current_filter();
    std::vector<std::string> lines;
    log::set_sink([&](log::Level, std::string_view line) { lines.emplace_back(line); });

    setup_logger(parse({}));
    log::info("VantoClient", "hidden");
    log::error("VantoClient", "shown");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("shown"), std::string::npos);

    lines.clear();
    setup_logger(parse({"--screenshot", "x.png"}));
    log::info("VantoClient", "now shown");
    EXPECT_EQ(lines.size(), 1u);

    // Per-target directives survive the forced catch-all.
    lines.clear();
    setenv("VANTO_LOG", "debug,VantoClient::net=info", 1);
    setup_logger(parse({}));
    log::info("VantoClient::net", "net info");
    log::info("VantoClient::fsys", "fsys info");
    EXPECT_EQ(lines.size(), 1u);
    unsetenv("VANTO_LOG");

    log::set_sink({});
    log::install(saved, log::ColourStyle::never);
}

}  // namespace
}  // namespace vanto::client

#include "platform/log.hpp"

#include <gtest/gtest.h>

#include <regex>

namespace vanto::log {
namespace {

TEST(Log, LineLayout) {
    EXPECT_EQ(format_line(0, Level::info, "VantoClient::fsys", "texture tree: 3 files"),
              "[1970-01-01T00:00:00Z INFO  VantoClient::fsys] texture tree: 3 files");
    EXPECT_EQ(format_line(1700000000, Level::error, "VantoClient", "x"),
              "[2023-11-14T22:13:20Z ERROR VantoClient] x");
}

TEST(Log, WrittenLineMatchesLayout) {
    Capture capture(Level::info);
    info("VantoClient::net", "hello {}", 5);
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    std::regex layout(R"(\[\d{4}-\d\d-\d\dT\d\d:\d\d:\d\dZ INFO  VantoClient::net\] hello 5)");
    EXPECT_TRUE(std::regex_match(lines[0], layout)) << lines[0];
}

TEST(Log, FilterMatchesWholeSegments) {
    Filter f = parse_filter("warn,VantoClient::net=debug,VantoClient::net::wire=error", Level::info);
    EXPECT_EQ(f.level_for("VantoClient"), Level::warn);
    EXPECT_EQ(f.level_for("VantoClient::net"), Level::debug);
    EXPECT_EQ(f.level_for("VantoClient::network"), Level::warn);
    EXPECT_EQ(f.level_for("VantoClient::net::session"), Level::debug);
    EXPECT_EQ(f.level_for("VantoClient::net::wire"), Level::error);
}

TEST(Log, FilterFallbacks) {
    EXPECT_EQ(parse_filter("", Level::info).catch_all, Level::info);
    EXPECT_EQ(parse_filter("nonsense=loud", Level::info).catch_all, Level::info);
    EXPECT_EQ(parse_filter("off", Level::info).catch_all, Level::off);
    EXPECT_EQ(parse_filter("VantoClient::x", Level::error).level_for("VantoClient::x"), Level::debug);
}

}  // namespace
}  // namespace vanto::log

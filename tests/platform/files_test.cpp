#include "platform/files.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.hpp"
#include "support/env_guard.hpp"

namespace vanto::platform {
namespace {

TEST(Files, AtomicWriteReplacesWholeFileAndLeavesNoTemporary) {
    test::TempDir dir;
    auto path = dir.path() / "vanto_rs.ini";
    ASSERT_TRUE(write_file_atomic(path, std::string_view("first version, longer")));
    ASSERT_TRUE(write_file_atomic(path, std::string_view("second")));
    auto bytes = read_file(path);
    ASSERT_TRUE(bytes);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
    int count = 0;
    for (auto& e : std::filesystem::directory_iterator(dir.path())) { (void)e; ++count; }
    EXPECT_EQ(count, 1);
}

TEST(Files, AtomicWriteKeepsTheReplacedFilesPermissions) {
    namespace fs = std::filesystem;
    using P = fs::perms;
    test::TempDir dir;
    for (P mode : {P::owner_read | P::owner_write, P::owner_read | P::owner_write | P::group_read,
                   P::owner_all | P::group_read | P::group_exec | P::others_read | P::others_exec}) {
        auto path = dir.path() / "private.ini";
        ASSERT_TRUE(write_file_atomic(path, std::string_view("old")));
        fs::permissions(path, mode, fs::perm_options::replace);
        ASSERT_TRUE(write_file_atomic(path, std::string_view("new")));
        EXPECT_EQ(fs::status(path).permissions(), mode) << static_cast<unsigned>(mode);
        fs::remove(path);
    }
    // A file written for the first time is readable by others, as before.
    auto fresh = dir.path() / "fresh.ini";
    ASSERT_TRUE(write_file_atomic(fresh, std::string_view("x")));
    EXPECT_NE(fs::status(fresh).permissions() & P::owner_write, P::none);
}

TEST(Files, WriteIntoMissingFolderFailsWithPath) {
    test::TempDir dir;
    auto r = write_file_atomic(dir.path() / "no" / "x.ini", std::string_view("x"));
    ASSERT_FALSE(r);
    EXPECT_NE(r.error().message.find("x.ini"), std::string::npos);
}

TEST(Files, PlainComponents) {
    for (const char* ok : {"skill.ssf", "a b", ".hidden", "..."}) EXPECT_TRUE(is_plain_component(ok)) << ok;
    for (const char* bad : {"", ".", "..", "a/b", "a\\b", "/etc", "C:x"}) EXPECT_FALSE(is_plain_component(bad)) << bad;
    EXPECT_FALSE(is_plain_component(std::string_view("a\0b", 3)));
}

TEST(Files, AppDataFolderOrder) {
    test::ScopedEnv local("LOCALAPPDATA", "/tmp/la"), xdg("XDG_DATA_HOME", "/tmp/xdg");
    EXPECT_EQ(app_data_folder(), std::filesystem::path("/tmp/la"));
    unsetenv("LOCALAPPDATA");
    EXPECT_EQ(app_data_folder(), std::filesystem::path("/tmp/xdg"));
    unsetenv("XDG_DATA_HOME");
    auto home = env_var("HOME");
    if (home) {
        EXPECT_EQ(app_data_folder(), std::filesystem::path(*home) / ".local" / "share");
    }
}

}  // namespace
}  // namespace vanto::platform

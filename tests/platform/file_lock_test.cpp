// The install lock, the process id and hard links.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/file_lock.hpp"
#include "platform/files.hpp"
#include "support/temp_dir.hpp"

namespace vanto::platform {
namespace {
namespace fs = std::filesystem;

TEST(FileLock, OneOpeningHoldsTheLockUntilItCloses) {
    test::TempDir dir;
    const fs::path path = dir.path() / "install.lock";
    ASSERT_TRUE(write_file_atomic(path, std::string_view("kept")));
    auto first = OpenFile::open_read_write(path);
    ASSERT_TRUE(first);
    EXPECT_EQ(lock_file_exclusive(*first).value_or(false), true);
    {
        auto second = OpenFile::open_read_write(path);
        ASSERT_TRUE(second);
        EXPECT_EQ(lock_file_exclusive(*second).value_or(true), false);
    }
    // Another process is refused as well, and the lock never changes the file.
    const pid_t child = ::fork();
    if (child == 0) {
        auto other = OpenFile::open_read_write(path);
        auto locked = other ? lock_file_exclusive(*other) : Result<bool>(true);
        ::_exit(locked && !*locked ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    { OpenFile gone = std::move(*first); }
    auto third = OpenFile::open_read_write(path);
    ASSERT_TRUE(third);
    EXPECT_EQ(lock_file_exclusive(*third).value_or(false), true);
    auto bytes = read_file(path);
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "kept");
}

TEST(FileLock, MissingLockFileIsCreatedEmpty) {
    test::TempDir dir;
    auto file = OpenFile::open_read_write(dir.path() / "install.lock");
    ASSERT_TRUE(file);
    EXPECT_TRUE(fs::is_regular_file(dir.path() / "install.lock"));
    EXPECT_EQ(fs::file_size(dir.path() / "install.lock"), 0u);
    EXPECT_FALSE(OpenFile::open_read_write(dir.path() / "missing" / "install.lock"));
}

TEST(FileLock, ProcessIdIsThisProcesss) { EXPECT_EQ(process_id(), static_cast<std::uint32_t>(::getpid())); }

TEST(HardLink, SecondNameSharesTheFileAndNeverReplacesOne) {
    test::TempDir dir;
    ASSERT_TRUE(write_file_atomic(dir.path() / "a", std::string_view("same")));
    ASSERT_TRUE(hard_link(dir.path() / "a", dir.path() / "b"));
    EXPECT_TRUE(fs::equivalent(dir.path() / "a", dir.path() / "b"));
    ASSERT_TRUE(write_file_atomic(dir.path() / "c", std::string_view("other")));
    EXPECT_FALSE(hard_link(dir.path() / "a", dir.path() / "c"));
    auto c = read_file(dir.path() / "c");
    EXPECT_EQ(std::string(c->begin(), c->end()), "other");
    EXPECT_FALSE(hard_link(dir.path() / "missing", dir.path() / "d"));
    EXPECT_FALSE(fs::exists(dir.path() / "d"));
}

}  // namespace
}  // namespace vanto::platform

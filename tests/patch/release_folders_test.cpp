#include "patch/release_folders.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "patch/manifest_fixture.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/panic.hpp"
#include "support/temp_dir.hpp"

namespace vanto::patch {
namespace {

namespace fs = std::filesystem;

void put(const fs::path& path, std::string_view text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

std::set<std::string> names_in(const fs::path& folder) {
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
}

void complete_release(const fs::path& release) {
    put(release / ".complete", "v");
    fs::create_directories(release / "data" / "gui");
    fs::create_directories(release / "textures");
    put(release / "cVer.bin", "1");
}

TEST(ReleaseFolders, CompleteReleaseNeedsEachMarkerAsTheItemItself) {
    const std::string digest = platform::sha256_hex("release");
    struct Case {
        const char* what;
        std::function<void(const fs::path& release, const fs::path& elsewhere)> spoil;
    };
    const Case cases[] = {
        {"complete", [](const fs::path&, const fs::path&) {}},
        {".complete as a folder",
         [](const fs::path& r, const fs::path&) {
             fs::remove(r / ".complete");
             fs::create_directory(r / ".complete");
         }},
        {"no textures", [](const fs::path& r, const fs::path&) { fs::remove(r / "textures"); }},
        {"textures a link to a folder",
         [](const fs::path& r, const fs::path& e) {
             fs::remove(r / "textures");
             fs::create_directories(e / "textures");
             fs::create_directory_symlink(e / "textures", r / "textures");
         }},
        {"data a link to a folder with gui",
         [](const fs::path& r, const fs::path& e) {
             fs::remove_all(r / "data");
             fs::create_directories(e / "data" / "gui");
             fs::create_directory_symlink(e / "data", r / "data");
         }},
        {"cVer.bin a link to a file",
         [](const fs::path& r, const fs::path& e) {
             fs::remove(r / "cVer.bin");
             put(e / "cVer.bin", "1");
             fs::create_symlink(e / "cVer.bin", r / "cVer.bin");
         }},
        {"no data/gui", [](const fs::path& r, const fs::path&) { fs::remove(r / "data" / "gui"); }},
    };
    for (const auto& c : cases) {
        test::TempDir player, elsewhere;
        fs::path release = player.path() / "assets" / digest;
        complete_release(release);
        c.spoil(release, elsewhere.path());
        bool complete = std::string_view(c.what) == "complete";
        auto found = find_complete_release(player.path(), fixture::ascii_upper(digest));
        EXPECT_EQ(found, complete ? std::optional<fs::path>(release) : std::nullopt) << c.what;
    }
    test::TempDir player;
    complete_release(player.path() / "assets" / digest.substr(1));
    EXPECT_EQ(find_complete_release(player.path(), digest.substr(1)), std::nullopt);
}

struct PatchFolders : ::testing::Test {
    test::TempDir dir;
    fs::path staging = dir.path() / "assets" / "new.from-old.partial";
    fs::path installed = dir.path() / "assets" / "old";
    fs::path release = dir.path() / "assets" / "new";
};

std::uint64_t inode(const fs::path& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 ? st.st_ino : 0;
}

// The new release is built beside the old one, which keeps every file as it
// was: its unchanged files get second names, the patch's files move in, and
// no file of the old release is replaced (so none is freed) on the way.
TEST_F(PatchFolders, NewReleaseIsBuiltBesideTheInstalledOne) {
    put(installed / ".complete", "old");
    put(installed / ".manifest.json", "{}");
    put(installed / "data" / "a.txt", "old a");
    put(installed / "keep.txt", "kept");
    fs::create_directories(installed / "empty");
    put(staging / "files" / "data" / "a.txt", "new a");
    put(staging / "files" / "data" / "deep" / "b.txt", "new b");
    put(staging / "files" / "c.txt", "new c");
    const std::uint64_t staged_a = inode(staging / "files" / "data" / "a.txt");
    std::vector<std::string> points;
    ASSERT_TRUE(apply_patch_files(staging, installed, release, [&](std::string_view p) { points.emplace_back(p); }));
    EXPECT_EQ(fixture::file_text(release / "data" / "a.txt"), "new a");
    EXPECT_EQ(inode(release / "data" / "a.txt"), staged_a);
    EXPECT_EQ(fixture::file_text(release / "data" / "deep" / "b.txt"), "new b");
    EXPECT_EQ(fixture::file_text(release / "c.txt"), "new c");
    EXPECT_EQ(fixture::file_text(release / "keep.txt"), "kept");
    EXPECT_EQ(inode(release / "keep.txt"), inode(installed / "keep.txt"));
    EXPECT_TRUE(fs::is_directory(release / "empty"));
    EXPECT_EQ(names_in(release), (std::set<std::string>{"c.txt", "data", "empty", "keep.txt"}));
    // The old release is as it was, its replaced file included.
    EXPECT_EQ(fixture::file_text(installed / "data" / "a.txt"), "old a");
    EXPECT_EQ(fs::hard_link_count(installed / "data" / "a.txt"), 1u);
    EXPECT_EQ(names_in(installed), (std::set<std::string>{".complete", ".manifest.json", "data", "empty", "keep.txt"}));
    // One boundary after each move: data/a.txt, the folder data/deep, c.txt.
    EXPECT_EQ(points, (std::vector<std::string>{"link step", "linked", "merge file", "merge file", "merge file",
                                                "merged"}));
    // The staging folders stay behind, without files.
    EXPECT_TRUE(fs::is_directory(staging / "files" / "data"));
    EXPECT_FALSE(fs::exists(staging / "files" / "c.txt"));
    // A folder the release lacked moved whole.
    EXPECT_FALSE(fs::exists(staging / "files" / "data" / "deep"));
    EXPECT_FALSE(fs::exists(staging / "files" / "data" / "a.txt"));
}

// A run stopped after the link step or in the middle of the merge is finished
// by the next one: what moved stays, the rest follows, nothing is linked over
// a file the patch brings.
TEST_F(PatchFolders, InterruptedActivationIsFinishedByTheNextRun) {
    put(installed / "a.txt", "old a");
    put(installed / "b.txt", "old b");
    put(installed / "keep.txt", "kept");
    put(staging / "files" / "a.txt", "new a");
    put(staging / "files" / "b.txt", "new b");
    // The first run moved a.txt and stopped.
    put(release / "a.txt", "new a");
    fs::remove(staging / "files" / "a.txt");
    ASSERT_TRUE(apply_patch_files(staging, installed, release));
    EXPECT_EQ(fixture::file_text(release / "a.txt"), "new a");
    EXPECT_EQ(fixture::file_text(release / "b.txt"), "new b");
    EXPECT_EQ(fixture::file_text(release / "keep.txt"), "kept");
    EXPECT_EQ(fixture::file_text(installed / "b.txt"), "old b");
    ASSERT_TRUE(apply_patch_files(staging, installed, release));
    EXPECT_EQ(names_in(release), (std::set<std::string>{"a.txt", "b.txt", "keep.txt"}));
}

TEST_F(PatchFolders, PresentNewReleaseNeedsNoInstalledOne) {
    put(release / "a.txt", "moved earlier");
    put(staging / "files" / "b.txt", "rest");
    ASSERT_TRUE(apply_patch_files(staging, installed, release));
    EXPECT_EQ(names_in(release), (std::set<std::string>{"a.txt", "b.txt"}));
    // Without staged files there is nothing to move.
    ASSERT_TRUE(apply_patch_files(dir.path() / "nothing", installed, release));
}

TEST_F(PatchFolders, NeitherReleaseIsThere) {
    put(staging / "files" / "b.txt", "rest");
    auto r = apply_patch_files(staging, installed, release);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "The installed release is missing");
    // A link to a folder is no installed release.
    test::TempDir elsewhere;
    fs::create_directory_symlink(elsewhere.path(), installed);
    r = apply_patch_files(staging, installed, release);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "The installed release is missing");
}

TEST_F(PatchFolders, FileOntoAFolderOfTheSameNameNamesThatFolder) {
    fs::create_directories(release / "data" / "a.txt" / "inside");
    put(staging / "files" / "data" / "a.txt", "file");
    auto r = apply_patch_files(staging, installed, release);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, fmt::format("Applying patch file {}", (release / "data" / "a.txt").string()));
    ASSERT_EQ(r.error().causes.size(), 1u);
}

TEST_F(PatchFolders, MergeReplacesALinkWithoutTouchingItsTarget) {
    test::TempDir elsewhere;
    put(elsewhere.path() / "target.txt", "outside");
    fs::create_directories(release);
    fs::create_symlink(elsewhere.path() / "target.txt", release / "a.txt");
    fs::create_directory_symlink(elsewhere.path(), release / "folder");
    put(staging / "files" / "a.txt", "new");
    put(staging / "files" / "folder", "a file now");
    ASSERT_TRUE(merge_tree(staging / "files", release));
    EXPECT_TRUE(is_plain_file(release / "a.txt"));
    EXPECT_EQ(fixture::file_text(release / "a.txt"), "new");
    EXPECT_EQ(fixture::file_text(release / "folder"), "a file now");
    EXPECT_EQ(fixture::file_text(elsewhere.path() / "target.txt"), "outside");
    EXPECT_EQ(names_in(elsewhere.path()), (std::set<std::string>{"target.txt"}));
}

TEST(PackCache, PruneDeletesStalePacksOnly) {
    test::TempDir dir, elsewhere;
    fs::path cache = dir.path() / "pack-cache";
    auto manifest = fixture::manifest_of(2, 2);
    manifest.packages[1].sha256 = fixture::ascii_upper(manifest.packages[1].sha256);
    const std::string listed0 = manifest.packages[0].name;
    const std::string listed1 = ascii_lower(manifest.packages[1].sha256) + ".zip";
    const std::string upper0 = fixture::ascii_upper(manifest.packages[0].sha256) + ".zip";
    const std::string stale = platform::sha256_hex("stale") + ".zip";
    const std::string stale_link = platform::sha256_hex("link") + ".zip";
    const std::string tmp = platform::sha256_hex("partial") + ".tmp";
    for (const auto& name : {listed0, listed1, upper0, stale, tmp, std::string("a.zip")}) put(cache / name, name);
    put(elsewhere.path() / "target.zip", "outside");
    fs::create_symlink(elsewhere.path() / "target.zip", cache / stale_link);
    const std::string stale_folder = platform::sha256_hex("folder") + ".zip";
    fs::create_directories(cache / stale_folder);
    prune_pack_cache(cache, manifest.packages);
    EXPECT_EQ(names_in(cache), (std::set<std::string>{listed0, listed1, tmp, "a.zip", stale_folder}));
    EXPECT_EQ(fixture::file_text(elsewhere.path() / "target.zip"), "outside");
    prune_pack_cache(dir.path() / "missing", manifest.packages);
}

TEST(ReleaseRecord, ReaderSeesOnlyWholeDigestsWhileItIsRewritten) {
    test::TempDir dir;
    fs::path record = dir.path() / "release-x.current";
    const std::string first = platform::sha256_hex("first");
    const std::string second = platform::sha256_hex("second");
    ASSERT_TRUE(platform::write_file_atomic(record, first));
    std::atomic<bool> stop{false};
    std::atomic<int> reads{0};
    std::atomic<int> torn{0};
    std::thread reader = spawn_thread("record-reader", [&] {
        while (!stop.load()) {
            auto text = fixture::file_text(record);
            if (text != first && text != second) ++torn;
            ++reads;
        }
    });
    for (int i = 0; i < 1000; ++i) ASSERT_TRUE(platform::write_file_atomic(record, i % 2 ? first : second));
    stop = true;
    reader.join();
    EXPECT_EQ(torn.load(), 0);
    EXPECT_GT(reads.load(), 0);
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"release-x.current"}));
}

}  // namespace
}  // namespace vanto::patch

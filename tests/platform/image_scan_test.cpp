#include "platform/image_scan.hpp"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>

#include "support/temp_dir.hpp"

namespace vanto::platform {
namespace {

namespace fs = std::filesystem;

void file(const fs::path& path, std::uintmax_t size) {
    fs::create_directories(path.parent_path());
    { std::ofstream out(path, std::ios::binary); }
    fs::resize_file(path, size);  // sparse: a 40 MiB file costs no disk
}

// The found paths relative to the scanned folder.
std::set<std::string> names(const std::vector<FoundPicture>& found, const fs::path& root) {
    std::set<std::string> out;
    for (const FoundPicture& p : found) out.insert(p.path.lexically_relative(root).generic_string());
    return out;
}

TEST(ImageScan, ExtensionsSizesDepthAndHiddenFolders) {
    test::TempDir dir;
    const fs::path& r = dir.path();
    file(r / "photo.PNG", 10);
    file(r / "photo.webp", 10);
    file(r / ".png", 10);
    file(r / "photo", 10);
    file(r / "photo.", 10);
    file(r / "image.jpeg", 10);
    file(r / "image.JPG", 10);
    file(r / "x.Bmp", 1);
    file(r / "x.tga", 1);
    file(r / "x.ico", 1);
    file(r / "a.png", 0);
    file(r / "big.png", 41'943'040);
    file(r / "almost.png", 41'943'039);
    file(r / "1/2/3/4/four.png", 5);
    file(r / "1/2/3/4/5/five.png", 5);
    file(r / ".cache/hidden.png", 5);
    file(r / "cache/seen.png", 5);
    file(r / ".hidden.png", 5);  // a file, not a folder: its extension counts
    fs::create_directories(r / "folder.png");
    fs::create_directory_symlink(r / "cache", r / "linked");

    std::vector<FoundPicture> found;
    scan_image_folder(r, 0, found);
    EXPECT_EQ(names(found, r), (std::set<std::string>{"photo.PNG", "image.jpeg", "image.JPG", "x.Bmp", "x.tga", "x.ico",
                                                      "almost.png", "1/2/3/4/four.png", "cache/seen.png",
                                                      ".hidden.png"}));
}

TEST(ImageScan, LastWriteTimeSince1601) {
    test::TempDir dir;
    file(dir.path() / "a.png", 3);
    const timespec times[2] = {{0, 0}, {1'000'000'000, 123'456'789}};
    ASSERT_EQ(::utimensat(AT_FDCWD, (dir.path() / "a.png").c_str(), times, 0), 0);
    std::vector<FoundPicture> found;
    scan_image_folder(dir.path(), 0, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].modified, (1'000'000'000ull + 11'644'473'600ull) * 10'000'000ull + 1'234'567ull);
    EXPECT_EQ(found[0].path, dir.path() / "a.png");
}

TEST(ImageScan, AppendsAndStopsEnteringFoldersPastTheLimit) {
    test::TempDir dir;
    file(dir.path() / "a.png", 1);
    file(dir.path() / "sub/b.png", 1);
    // A missing folder changes nothing.
    std::vector<FoundPicture> found(2);
    scan_image_folder(dir.path() / "missing", 0, found);
    EXPECT_EQ(found.size(), 2u);
    // Appended after what the list held.
    scan_image_folder(dir.path(), 0, found);
    EXPECT_EQ(found.size(), 4u);
    // Over the limit no folder is entered, not even the first.
    std::vector<FoundPicture> full(kImageScanMaxEntries + 1);
    scan_image_folder(dir.path(), 0, full);
    EXPECT_EQ(full.size(), kImageScanMaxEntries + 1);
    // At the limit folders are still entered, and one folder's pictures may go past it.
    test::TempDir two;
    file(two.path() / "sub/b.png", 1);
    file(two.path() / "sub/c.png", 1);
    std::vector<FoundPicture> at(kImageScanMaxEntries);
    scan_image_folder(two.path(), 0, at);
    EXPECT_EQ(at.size(), kImageScanMaxEntries + 2);
    // A start deeper than the limit finds nothing.
    std::vector<FoundPicture> deep;
    scan_image_folder(dir.path(), kImageScanMaxDepth + 1, deep);
    EXPECT_TRUE(deep.empty());
}

}  // namespace
}  // namespace vanto::platform

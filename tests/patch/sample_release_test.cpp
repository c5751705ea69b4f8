// The sample release maker: patches append packages of what changed, fewer
// packages replay an earlier release, and the installed-prefix test sees it.
#include "sample/sample_release.hpp"

#include <gtest/gtest.h>

#include <filesystem>

#include "patch/manifest_fixture.hpp"
#include "patch/package_extract.hpp"
#include "patch/recording_sink.hpp"
#include "patch/release_manifest.hpp"
#include "patch/served_release.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "sample/sample_client.hpp"
#include "support/temp_dir.hpp"

namespace vanto::sample {
namespace {

namespace fs = std::filesystem;

TEST(SampleRelease, PatchAppendsTheChangedFilesAndFewerPackagesReplayTheBase) {
    for (std::uint32_t format : {1u, 2u}) {
        test::TempDir dir;
        fs::path client = dir.path() / "client";
        patch::fixture::write_tree(client, {{"data/gui/a.xml", "a"}, {"textures/t.dds", "t"}, {"cVer.bin", "1"},
                                            {"param.ini", "p"}});
        ReleaseOptions options;
        options.format = format;
        options.packages = 2;
        auto first = make_release(client, dir.path() / "root", options);
        ASSERT_TRUE(first) << first.error().full();
        EXPECT_EQ(first->manifest.packages.size(), 2u);
        EXPECT_EQ(platform::sha256_hex(patch::fixture::file_text(first->manifest_file)), first->digest);

        patch::fixture::write_tree(client, {{"cVer.bin", "2"}, {"data/gui/new.xml", "n"}});
        options.base = dir.path() / "root";
        options.packages = 3;
        auto patched = make_release(client, dir.path() / "root", options);
        ASSERT_TRUE(patched) << patched.error().full();
        ASSERT_EQ(patched->manifest.packages.size(), 3u);
        EXPECT_EQ(patched->manifest.packages[0], first->manifest.packages[0]);
        EXPECT_EQ(patched->manifest.packages[1], first->manifest.packages[1]);
        EXPECT_EQ(patched->manifest.packages[2].files, 2u);
        EXPECT_TRUE(patch::parse_manifest(patch::fixture::file_text(patched->manifest_file)));

        options.base = dir.path() / "root";
        options.packages = 2;
        auto replay = make_release(client, dir.path() / "again", options);
        ASSERT_TRUE(replay) << replay.error().full();
        EXPECT_EQ(replay->digest, first->digest);
        for (const auto& p : replay->manifest.packages) {
            EXPECT_TRUE(fs::exists(package_file(dir.path() / "again", replay->manifest, p))) << p.name;
        }

        // An installed release of the first manifest, without its copy, is
        // found as the first two packages of the patch.
        fs::path installed = dir.path() / "installed";
        fs::create_directories(installed);
        ASSERT_TRUE(platform::write_file_atomic(installed / ".complete", first->manifest.version));
        auto k = patch::installed_package_prefix(installed, first->digest, patched->manifest);
        ASSERT_TRUE(k);
        EXPECT_EQ(*k, std::optional<std::size_t>(2));

        options.packages = 4;
        options.base = dir.path() / "root";
        auto unchanged = make_release(client, dir.path() / "root", options);
        ASSERT_FALSE(unchanged);
        EXPECT_EQ(unchanged.error().full(), "make_release: nothing changed since the base release");
    }
}


// A release of the whole sample client installs: every package passes the
// entry rules, and what no package may hold (the folder's own settings and
// key files) is left out and named, not packed to be refused at install.
TEST(SampleRelease, TheSampleClientsReleaseExtractsWhole) {
    test::TempDir dir;
    const fs::path client = dir.path() / "client";
    ASSERT_TRUE(write_sample_client(client).has_value());
    auto made = make_release(client, dir.path() / "root", ReleaseOptions{});
    ASSERT_TRUE(made) << made.error().full();
    EXPECT_EQ(made->left_out,
              (std::vector<std::string>{"option.ini", "vanto_auto.ini", "vanto_chatmacro.txt", "vanto_keys.ini",
                                        "vanto_voice.ini"}));
    std::uint64_t files = 0;
    for (const patch::Package& p : made->manifest.packages) {
        patch::RecordingSink sink;
        const fs::path into = dir.path() / "files";
        fs::create_directories(into);
        auto r = patch::extract_package(package_file(dir.path() / "root", made->manifest, p), into,
                                        dir.path() / "scratch", p, sink, p.unpacked);
        ASSERT_TRUE(r) << p.name << ": " << r.error().full();
        files += p.files;
    }
    EXPECT_TRUE(fs::exists(dir.path() / "files" / "param.ini"));
    EXPECT_TRUE(fs::exists(dir.path() / "files" / "sounds" / "SFX" / "fire_loop.wav"));
    EXPECT_FALSE(fs::exists(dir.path() / "files" / "vanto_keys.ini"));
    EXPECT_GT(files, 100u);
}

}  // namespace
}  // namespace vanto::sample

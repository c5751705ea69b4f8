// Package extraction over archives of the hostile writer: the entry rules, the
// declared counts and sizes, and the ZIP reader's own refusals.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "patch/package_extract.hpp"
#include "platform/files.hpp"
#include "sample/hostile_archive.hpp"
#include "support/temp_dir.hpp"
#include "recording_sink.hpp"

namespace vanto::patch {
namespace {
namespace fs = std::filesystem;
using sample::HostileEntry;
using sample::hostile_file;


class ExtractTest : public ::testing::Test {
protected:
    fs::path pack() const { return dir.path() / "pack.zip"; }
    fs::path files() const { return dir.path() / "stage" / "files"; }
    fs::path scratch() const { return dir.path() / "stage" / "packages" / ".extracting"; }

    Result<void> extract(const std::vector<HostileEntry>& entries, std::uint64_t files_count, std::uint64_t unpacked) {
        const auto bytes = sample::write_hostile_zip(entries);
        EXPECT_TRUE(platform::write_file_atomic(pack(), bytes));
        fs::create_directories(scratch().parent_path());
        return extract_package(pack(), files(), scratch(), Package{"assets-001.zip", std::string(64, '0'), 1, unpacked, files_count}, sink, unpacked);
    }
    Result<void> extract(const std::vector<HostileEntry>& entries) {
        std::uint64_t unpacked = 0;
        for (const auto& e : entries) unpacked += e.declared_size.value_or(static_cast<std::uint32_t>(e.data.size()));
        return extract(entries, entries.size(), unpacked);
    }
    // Every file below the files folder, relative, sorted.
    std::vector<std::string> extracted_files() const {
        std::vector<std::string> out;
        if (!fs::exists(files())) return out;
        for (const auto& e : fs::recursive_directory_iterator(files())) {
            if (e.is_regular_file()) out.push_back(fs::relative(e.path(), files()).generic_string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    test::TempDir dir;
    RecordingSink sink;
};

HostileEntry link_entry(std::string name) {
    HostileEntry e = hostile_file(std::move(name), "textures/target.dds");
    e.external_attributes = sample::kZipLinkMode << 16;
    return e;
}

TEST_F(ExtractTest, RefusesEveryEntryTheRulesKeepOut) {
    struct Case {
        std::vector<HostileEntry> entries;
        std::string shown;  // the refused name as the message quotes it
    };
    const std::vector<Case> cases = {
        {{hostile_file("textures/a.EXE", "x")}, R"("textures/a.EXE")"},
        {{hostile_file("sounds/b.Sh", "x")}, R"("sounds/b.Sh")"},
        {{hostile_file("data/gui/x.keystore", "x")}, R"("data/gui/x.keystore")"},
        {{hostile_file("data/gui/", "")}, R"("data/gui/")"},
        {{hostile_file("data\\gui\\", "")}, R"("data\\gui\\")"},
        {{link_entry("data/gui/link.xml")}, R"("data/gui/link.xml")"},
        {{hostile_file("data/gui/Con.txt", "x")}, R"("data/gui/Con.txt")"},
        {{hostile_file("data/gui/lpt9", "x")}, R"("data/gui/lpt9")"},
        {{hostile_file("textures/a:b.dds", "x")}, R"("textures/a:b.dds")"},
        {{hostile_file("../param.ini", "x")}, R"("../param.ini")"},
        {{hostile_file("/abs/param.ini", "x")}, R"("/abs/param.ini")"},
        {{hostile_file("textures//a.dds", "x")}, R"("textures//a.dds")"},
        {{hostile_file("data/gui/a.", "x")}, R"("data/gui/a.")"},
        {{hostile_file("data/gui/a ", "x")}, R"("data/gui/a ")"},
        {{hostile_file("data/gui/.hidden", "x")}, R"("data/gui/.hidden")"},
        {{hostile_file("Param.ini", "x")}, R"("Param.ini")"},
        {{hostile_file("data/param.ini", "x")}, R"("data/param.ini")"},
        {{hostile_file("data/glogicserver/x.bin", "x")}, R"("data/glogicserver/x.bin")"},
        {{hostile_file("data/glogicserver/sub/x.genitem", "x")}, R"("data/glogicserver/sub/x.genitem")"},
        {{hostile_file("data/editor/other.cur", "x")}, R"("data/editor/other.cur")"},
        {{hostile_file("data/Gui/a.xml", "x")}, R"("data/Gui/a.xml")"},
        {{hostile_file("data/gui/a.xml", "x"), hostile_file("data/gui/A.xml", "y")}, R"("data/gui/A.xml")"},
        {{hostile_file("data/gui/a\tb.xml", "x")}, R"("data/gui/a\tb.xml")"},
        {{hostile_file("data/gui/a\"b.xml", "x")}, R"("data/gui/a\"b.xml")"},
        {{hostile_file("data/gui/a\x7f.xml", "x")}, R"("data/gui/a\u{7f}.xml")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        fs::remove_all(files());
        const auto r = extract(c.entries);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(), "Unexpected archive entry " + c.shown);
        // Nothing of the refused entry reached the files folder.
        EXPECT_EQ(extracted_files().size(), c.entries.size() - 1);
    }
}

TEST_F(ExtractTest, AcceptsHarmlessNamesInTheClientLayout) {
    const std::vector<std::string> names = {
        "data/gui/x.ex", "data/gui/readme", "data/gui/a .txt", "param.ini", "cVer.bin", "config.ini",
        "data/glogicserver/x.GENITEM", "data/editor/normal.cur", "textures/deep/er/a.dds", "sounds/b.ogg",
        "data/skinobject/x/y/z.x",
    };
    std::vector<HostileEntry> entries;
    for (const auto& n : names) entries.push_back(hostile_file(n, "content of " + n));
    ASSERT_TRUE(extract(entries)) << extract(entries).error().full();
    for (const auto& n : names) {
        auto bytes = platform::read_file(files() / n);
        ASSERT_TRUE(bytes) << n;
        EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "content of " + n);
    }
    EXPECT_FALSE(fs::exists(scratch()));
}

TEST_F(ExtractTest, ZeroLengthEntryBecomesAnEmptyFile) {
    HostileEntry empty = hostile_file("data/gui/empty.txt", "");
    HostileEntry stored = hostile_file("data/gui/stored.txt", "");
    stored.stored = true;
    ASSERT_TRUE(extract({empty, stored}));
    EXPECT_TRUE(fs::is_regular_file(files() / "data/gui/empty.txt"));
    EXPECT_EQ(fs::file_size(files() / "data/gui/empty.txt"), 0u);
    EXPECT_EQ(fs::file_size(files() / "data/gui/stored.txt"), 0u);
}

TEST_F(ExtractTest, NamesNotUtf8AreReadAsCodePage437) {
    HostileEntry e = hostile_file("data/gui/\x81\xe1.txt", "x");
    ASSERT_TRUE(extract({e}));
    EXPECT_EQ(extracted_files(), std::vector<std::string>{"data/gui/\xc3\xbc\xc3\x9f.txt"});
}

TEST_F(ExtractTest, EntryCountMustEqualTheDeclaredFiles) {
    const std::vector<HostileEntry> two = {hostile_file("param.ini", "a"), hostile_file("cVer.bin", "b")};
    for (std::uint64_t declared : {1u, 3u}) {
        const auto r = extract(two, declared, 2);
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().full(), "Unexpected number of files in assets-001.zip");
        EXPECT_FALSE(fs::exists(files()));
    }
}

TEST_F(ExtractTest, EntryDeclaredPastWhatThePackageLeavesIsRefusedBeforeItsBytes) {
    const auto r = extract({hostile_file("param.ini", "12345"), hostile_file("cVer.bin", "123456")}, 2, 10);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), R"(Unexpected archive entry "cVer.bin")");
    EXPECT_EQ(extracted_files(), std::vector<std::string>{"param.ini"});
    EXPECT_FALSE(fs::exists(scratch()));
}

TEST_F(ExtractTest, FewerBytesThanDeclaredFailAfterEveryEntryIsInPlace) {
    const auto r = extract({hostile_file("param.ini", "12345"), hostile_file("cVer.bin", "12")}, 2, 8);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "Unexpected extracted size for assets-001.zip");
    EXPECT_EQ(extracted_files(), (std::vector<std::string>{"cVer.bin", "param.ini"}));
}

TEST_F(ExtractTest, InflatingEntryStopsAtItsDeclaredSize) {
    HostileEntry bomb = hostile_file("data/gui/bomb.bin", "");
    bomb.raw_data = sample::deflated_zeros(std::uint64_t{1} << 30);
    bomb.declared_size = 100;
    bomb.crc = 0;
    const auto r = extract({bomb}, 1, 100);
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "File is larger than its declared uncompressed size");
    EXPECT_LE(fs::file_size(scratch()), 100u);
    EXPECT_TRUE(extracted_files().empty());
}

TEST_F(ExtractTest, ReaderRefusalsCarryTheirMessages) {
    HostileEntry encrypted = hostile_file("data/gui/a.xml", "secret");
    encrypted.encrypted = true;
    HostileEntry bad_crc = hostile_file("data/gui/a.xml", "checked");
    bad_crc.crc = 0x12345678;
    HostileEntry bad_header = hostile_file("data/gui/a.xml", "x");
    bad_header.bad_local_signature = true;
    HostileEntry method = hostile_file("data/gui/a.xml", "x");
    method.method = 12;
    const std::vector<std::pair<HostileEntry, std::string>> cases = {
        {encrypted, "Password required to decrypt file"},
        {bad_crc, "Invalid checksum"},
        {bad_header, "Invalid local file header"},
        {method, "Unsupported compression method 12"},
    };
    for (const auto& [entry, message] : cases) {
        SCOPED_TRACE(message);
        const auto r = extract({entry});
        ASSERT_FALSE(r);
        EXPECT_EQ(r.error().message, message);
        EXPECT_TRUE(extracted_files().empty());
    }
}

TEST_F(ExtractTest, ReportsEveryChunkAndForcesTheLast) {
    const std::string big(600 * 1024, 'z');
    ASSERT_TRUE(extract({hostile_file("textures/big.dds", big), hostile_file("param.ini", "12")}));
    ASSERT_GE(sink.reports.size(), 4u);  // three chunks of the first entry, one of the second
    for (const auto& r : sink.reports) {
        EXPECT_EQ(r.label, "Extracting");
        EXPECT_EQ(r.total, big.size() + 2);
        EXPECT_EQ(r.forced, r.done == r.total);
    }
    EXPECT_EQ(sink.reports[0].done, kExtractBufferSize);
    EXPECT_TRUE(sink.reports.back().forced);
}

TEST_F(ExtractTest, LaterEntriesReplaceEarlierFiles) {
    fs::create_directories(files() / "data/gui");
    ASSERT_TRUE(platform::write_file_atomic(files() / "data/gui/a.xml", std::string_view("old")));
    ASSERT_TRUE(extract({hostile_file("data/gui/a.xml", "new")}));
    auto bytes = platform::read_file(files() / "data/gui/a.xml");
    EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "new");
}

TEST(PathHasExtension, ComparesTheLastSegmentsExtension) {
    struct Case {
        const char* path;
        const char* ext;
        bool expected;
    };
    const Case cases[] = {
        {"effect/a.X", "x", true},      {"effect/a.x", ".x", true},    {"effect/a.x", "..x", true},
        {"effect/a.xx", "x", false},    {"effect/.x", "x", false},     {"effect/..", ".", false},
        {"a.b/c", "b", false},          {"dir\\a.MeSh", "mesh", true}, {"a.tar.gz", "gz", true},
        {"a.tar.gz", "tar.gz", false},  {"a", "", false},              {"a.", "", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(path_has_extension(c.path, c.ext), c.expected) << c.path << " " << c.ext;
    }
}

}  // namespace
}  // namespace vanto::patch

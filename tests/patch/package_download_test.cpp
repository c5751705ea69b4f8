#include "patch/package_download.hpp"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "support/fake_http.hpp"
#include "support/temp_dir.hpp"
#include "recording_sink.hpp"

namespace vanto::patch {
namespace {

namespace fs = std::filesystem;


std::string content_of(std::size_t size) {
    std::string s(size, '\0');
    for (std::size_t i = 0; i < size; ++i) s[i] = static_cast<char>('a' + (i * 31 + i / 7) % 26);
    return s;
}

struct DownloadFixture : ::testing::Test {
    test::TempDir dir;
    fs::path pack = dir.path() / "pack.zip";
    std::string content = content_of(1000);
    Package package{"assets-001.zip", platform::sha256_hex(content), 1000, 5000, 3};
    test::FakeHttp http;
    RecordingSink sink;

    void put_pack(std::string_view bytes) const { std::ofstream(pack, std::ios::binary) << bytes; }
    std::string pack_bytes() const {
        auto b = platform::read_file(pack);
        return b ? std::string(b->begin(), b->end()) : std::string("<missing>");
    }
    Result<void> run() { return download_package(http, "https://h/releases/v", pack, package, sink, 1000); }
};

TEST_F(DownloadFixture, CompletePackFileNeedsNoRequest) {
    put_pack(content);
    for (char& c : package.sha256) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    ASSERT_TRUE(run());
    EXPECT_TRUE(http.requests.empty());
    EXPECT_EQ(sink.reports, (std::vector<Report>{{"Downloading", 1000, 1000, true}}));
}

TEST_F(DownloadFixture, WrongOrLongerPackFileIsRewrittenFromTheStart) {
    for (std::string old : {content_of(999) + "X", content + "tail"}) {
        put_pack(old);
        http.requests.clear();
        http.answers.push_back(test::FakeAnswer::of(200, content));
        ASSERT_TRUE(run());
        ASSERT_EQ(http.requests.size(), 1u);
        EXPECT_EQ(http.requests[0].url, "https://h/releases/v/assets-001.zip");
        EXPECT_EQ(http.sent_header(0, "Range"), std::nullopt);
        EXPECT_EQ(http.sent_header(0, "Accept-Encoding"), "identity");
        EXPECT_EQ(pack_bytes(), content);
    }
}

TEST_F(DownloadFixture, ResumeAnsweredWith200StartsOver) {
    put_pack("garbage that is not the start");
    http.answers.push_back(test::FakeAnswer::of(200, content));
    sink.reports.clear();
    ASSERT_TRUE(run());
    EXPECT_EQ(http.sent_header(0, "Range"), "bytes=29-");
    EXPECT_EQ(pack_bytes(), content);
    ASSERT_FALSE(sink.reports.empty());
    EXPECT_EQ(sink.reports.front(), (Report{"Downloading", 29, 1000, false}));
    EXPECT_EQ(sink.reports.back(), (Report{"Downloading", 1000, 1000, true}));
}

TEST_F(DownloadFixture, ResumeWith206AppendsAndProvesTheWhole) {
    put_pack(content.substr(0, 400));
    http.answers.push_back(test::FakeAnswer::of(206, content.substr(400)).with_header("Content-Range",
                                                                                      "bytes 400-999/1000"));
    http.answers.back().piece = 100;
    ASSERT_TRUE(run());
    EXPECT_EQ(pack_bytes(), content);
    std::vector<std::uint64_t> done;
    for (const auto& r : sink.reports) done.push_back(r.done);
    EXPECT_EQ(done, (std::vector<std::uint64_t>{400, 500, 600, 700, 800, 900, 1000}));
}

TEST_F(DownloadFixture, ResumeWithAnotherRangeLeavesThePackFileAsItWas) {
    for (std::optional<std::string> range : std::initializer_list<std::optional<std::string>>{
             "bytes 399-999/1000", "bytes 400-998/1000", "bytes 400-999/1001", "bytes 400-999/*", std::nullopt,
             "bytes  400-999/1000"}) {
        put_pack(content.substr(0, 400));
        auto answer = test::FakeAnswer::of(206, content.substr(400));
        if (range) answer.with_header("Content-Range", *range);
        http.answers.push_back(answer);
        auto r = run();
        ASSERT_FALSE(r) << range.value_or("none");
        EXPECT_EQ(r.error().full(), "Invalid download resume response");
        EXPECT_EQ(pack_bytes(), content.substr(0, 400));
    }
}

TEST_F(DownloadFixture, ShortBodyIsInterruptedAndTheNextCallResumesIt) {
    http.answers.push_back(test::FakeAnswer::of(200, content.substr(0, 999)));
    auto first = run();
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().full(), "Download was interrupted for assets-001.zip");
    EXPECT_EQ(pack_bytes(), content.substr(0, 999));
    http.answers.push_back(test::FakeAnswer::of(206, content.substr(999)).with_header("Content-Range",
                                                                                      "bytes 999-999/1000"));
    ASSERT_TRUE(run());
    EXPECT_EQ(http.sent_header(1, "Range"), "bytes=999-");
    EXPECT_EQ(pack_bytes(), content);
}

TEST_F(DownloadFixture, LongerBodyFailsAfterExactlyTheDeclaredBytes) {
    http.answers.push_back(test::FakeAnswer::of(200, content + "!"));
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "Package exceeds the declared download size");
    EXPECT_EQ(pack_bytes(), content);
    // The next call proves it by its digest alone.
    ASSERT_TRUE(run());
    EXPECT_EQ(http.requests.size(), 1u);
}

TEST_F(DownloadFixture, WrongDigestRemovesThePackFile) {
    http.answers.push_back(test::FakeAnswer::of(200, content_of(1000).replace(10, 1, "!")));
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().full(), "Checksum failed for assets-001.zip");
    EXPECT_FALSE(fs::exists(pack));
}

TEST_F(DownloadFixture, StatusesThatAreNoPackage) {
    struct Case {
        test::FakeAnswer answer;
        bool partial_pack;
        std::string error;
    };
    const Case cases[] = {
        {test::FakeAnswer::of(204), false, "Unexpected download response (204)"},
        {test::FakeAnswer::of(304), true, "Unexpected download response (304)"},
        {test::FakeAnswer::of(301).with_header("Location", "http://h/x"), false, "Unexpected download response (301)"},
        {test::FakeAnswer::of(206, content).with_header("Content-Range", "bytes 0-999/1000"), false,
         "Unexpected download response (206)"},
        {test::FakeAnswer::of(404, "gone"), false, "Downloading assets-001.zip: the server answered with status 404"},
        {test::FakeAnswer::failing("SSL peer certificate was not OK"), true,
         "Downloading assets-001.zip: SSL peer certificate was not OK"},
    };
    for (const auto& c : cases) {
        fs::remove(pack);
        if (c.partial_pack) put_pack(content.substr(0, 10));
        http.answers.push_back(c.answer);
        auto r = run();
        ASSERT_FALSE(r) << c.error;
        EXPECT_EQ(r.error().full(), c.error);
        EXPECT_EQ(pack_bytes(), c.partial_pack ? content.substr(0, 10) : "<missing>") << c.error;
    }
}

TEST_F(DownloadFixture, LinkInThePackFilesPlaceIsNotWrittenThrough) {
    test::TempDir elsewhere;
    const fs::path target = elsewhere.path() / "target";
    std::ofstream(target, std::ios::binary) << "outside";
    fs::create_symlink(target, pack);
    http.answers.push_back(test::FakeAnswer::of(200, content));
    auto r = run();
    ASSERT_FALSE(r);
    auto outside = platform::read_file(target);
    ASSERT_TRUE(outside);
    EXPECT_EQ(std::string(outside->begin(), outside->end()), "outside");
}

TEST_F(DownloadFixture, TooSlowKeepsWhatArrived) {
    auto answer = test::FakeAnswer::of(200, content.substr(0, 20));
    answer.piece = 1;
    answer.read_error = "fewer than 16384 bytes arrived in 60000 ms";
    answer.read_fault = HttpFault::too_slow;
    http.answers.push_back(answer);
    auto r = run();
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Download too slow for assets-001.zip");
    EXPECT_EQ(pack_bytes(), content.substr(0, 20));
    EXPECT_EQ(http.requests[0].min_speed->bytes, 16384u);
    EXPECT_EQ(http.requests[0].min_speed->window, Milliseconds(60000));
}

}  // namespace
}  // namespace vanto::patch

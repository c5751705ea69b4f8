#include "patch/release_manifest.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "patch/manifest_fixture.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "support/env_guard.hpp"
#include "support/fake_http.hpp"
#include "support/temp_dir.hpp"

namespace vanto::patch {
namespace {

namespace fs = std::filesystem;
using fixture::ascii_upper;
using fixture::manifest_of;
using fixture::package_json;

const std::string kDigest(64, 'a');

TEST(ReleaseSource, RulesOfTheBuiltInSource) {
    struct Case {
        std::string url;
        std::string digest;
        std::string error;  // empty: the base below
        std::string base;
    };
    const Case cases[] = {
        {"https://h/releases/v/manifest.json", kDigest, "", "https://h/releases/v"},
        {"https://h/releases/v/manifest.json", std::string(32, 'A') + std::string(32, '0'), "", "https://h/releases/v"},
        {"http://h/releases/v/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"HTTPS://h/releases/v/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https:///manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v/manifest.json?x=1", kDigest, "Expected a release manifest URL", ""},
        {"https://h/releases/v/Manifest.json", kDigest, "Expected a release manifest URL", ""},
        {"/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"manifest.json", kDigest, "Expected a release manifest URL", ""},
        {"https://h/releases/v?/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v#/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://user@h/releases/v/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h\\releases/v/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v\t/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v\xE3\x80\x80/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v\xC2\xA0/manifest.json", kDigest, "The asset CDN must use HTTPS", ""},
        {"https://h/releases/v/manifest.json", std::string(63, 'a'), "Invalid built-in release checksum", ""},
        {"http://h/manifest.json", std::string(63, 'a'), "Invalid built-in release checksum", ""},
        {"https://h/releases/v/manifest.json", std::string(63, 'a') + "g", "Invalid built-in release checksum", ""},
    };
    for (const auto& c : cases) {
        auto base = check_release_source({c.url, c.digest, std::nullopt});
        if (c.error.empty()) {
            ASSERT_TRUE(base) << c.url << ": " << base.error().full();
            EXPECT_EQ(*base, c.base);
        } else {
            ASSERT_FALSE(base) << c.url;
            EXPECT_EQ(base.error().full(), c.error) << c.url;
        }
    }
}

TEST(ReleaseSource, DeveloperOverridesAreNamedInTheLogNeverShown) {
    test::ScopedEnv url("VANTO_RELEASE_URL", "https://127.0.0.1:4443/secret-host/releases/dev/manifest.json");
    test::ScopedEnv digest("VANTO_RELEASE_DIGEST", std::nullopt);
    test::ScopedEnv ca("VANTO_RELEASE_CA", "/tmp/dev-ca.pem");
    log::Capture capture(log::Level::warn);
    auto source = built_in_release_source();
    // The test build enables the overrides (the project's presets do).
    EXPECT_EQ(source.manifest_url, "https://127.0.0.1:4443/secret-host/releases/dev/manifest.json");
    ASSERT_TRUE(source.trust_file);
    EXPECT_EQ(*source.trust_file, fs::path("/tmp/dev-ca.pem"));
    EXPECT_TRUE(platform::is_sha256_hex(source.release_digest));
    auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_TRUE(capture.contains("VANTO_RELEASE_URL"));
    EXPECT_TRUE(capture.contains("VANTO_RELEASE_CA"));
    EXPECT_FALSE(capture.contains("secret-host"));
    EXPECT_FALSE(capture.contains("dev-ca.pem"));
    EXPECT_TRUE(check_release_source(source));
}

std::string manifest_json(int format, const std::string& version, const std::vector<Package>& packages) {
    std::string list;
    for (std::size_t i = 0; i < packages.size(); ++i) list += (i ? "," : "") + package_json(packages[i]);
    return fmt::format(R"({{"format":{},"version":"{}","packages":[{}]}})", format, version, list);
}

TEST(ReleaseManifest, DocumentRulesAndTheirMessages) {
    auto m1 = manifest_of(1, 3);
    auto m2 = manifest_of(2, 3);
    auto p = m1.packages;
    struct Case {
        const char* what;
        std::string text;
        std::string error;  // empty: parses
    };
    auto with = [](std::vector<Package> ps, std::size_t i, auto edit) {
        edit(ps[i]);
        return ps;
    };
    std::vector<Case> cases = {
        {"format 1", manifest_json(1, "v", p), ""},
        {"format 2", manifest_json(2, "v", m2.packages), ""},
        {"array forms", fmt::format(R"([1,"v",[["{}","{}",1,2,3],{}]])", p[0].name, p[0].sha256, package_json(p[1])),
         ""},
        {"unknown members skipped",
         fmt::format(R"({{"x":{{"format":[1,{{}}]}},"format":1,"extra":null,"version":"v","packages":[{}]}})",
                     package_json(p[0]).insert(1, R"("note":[1.5,-2,"s",true],)")),
         ""},
        {"blanks around", " \n\t" + manifest_json(1, "v", p) + " \r\n", ""},
        {"format 3", manifest_json(3, "v", p), "Unsupported release manifest"},
        {"format 0", manifest_json(0, "v", p), "Unsupported release manifest"},
        {"empty version", manifest_json(1, "", p), "Unsupported release manifest"},
        {"no packages", manifest_json(1, "v", {}), "Unsupported release manifest"},
        {"513 packages", manifest_json(1, "v", manifest_of(1, 513).packages), "Unsupported release manifest"},
        {"format 1.0", R"({"format":1.0,"version":"v","packages":[]})", "Invalid release manifest"},
        {"format as string", R"({"format":"1","version":"v","packages":[]})", "Invalid release manifest"},
        {"format beyond u32", R"({"format":4294967297,"version":"v","packages":[]})", "Invalid release manifest"},
        {"negative bytes", manifest_json(1, "v", p).replace(manifest_json(1, "v", p).find("\"bytes\":100"), 11,
                                                             "\"bytes\":-100"),
         "Invalid release manifest"},
        {"bytes beyond u64", manifest_json(1, "v", p).replace(manifest_json(1, "v", p).find("\"bytes\":100"), 11,
                                                               "\"bytes\":18446744073709551616"),
         "Invalid release manifest"},
        {"second version", R"({"format":1,"version":"v","version":"v","packages":[]})", "Invalid release manifest"},
        {"missing member", R"({"format":1,"packages":[]})", "Invalid release manifest"},
        {"short array form", R"([1,"v"])", "Invalid release manifest"},
        {"long array form", fmt::format(R"([1,"v",[{}],0])", package_json(p[0])), "Invalid release manifest"},
        {"trailing text", manifest_json(1, "v", p) + "x", "Invalid release manifest"},
        {"two documents", manifest_json(1, "v", p) + manifest_json(1, "v", p), "Invalid release manifest"},
        {"not JSON", "\xff", "Invalid release manifest"},
        {"empty", "", "Invalid release manifest"},
        {"bytes 0", manifest_json(1, "v", with(p, 1, [](Package& x) { x.bytes = 0; })),
         "Invalid release package at position 2"},
        {"bytes 1 GiB", manifest_json(1, "v", with(p, 1, [](Package& x) { x.bytes = 1073741824; })), ""},
        {"bytes 1 GiB + 1", manifest_json(1, "v", with(p, 1, [](Package& x) { x.bytes = 1073741825; })),
         "Invalid release package at position 2"},
        {"files 0", manifest_json(1, "v", with(p, 2, [](Package& x) { x.files = 0; })),
         "Invalid release package at position 3"},
        {"files 100001", manifest_json(1, "v", with(p, 0, [](Package& x) { x.files = 100001; })),
         "Invalid release package at position 1"},
        {"unpacked 0 in format 1", manifest_json(1, "v", with(p, 1, [](Package& x) { x.unpacked = 0; })),
         "Invalid release package at position 2"},
        {"unpacked 0 in format 2",
         manifest_json(2, "v", with(m2.packages, 1, [](Package& x) { x.unpacked = 0; })), ""},
        {"short sha256", manifest_json(1, "v", with(p, 0, [](Package& x) { x.sha256.pop_back(); })),
         "Invalid release package at position 1"},
        {"format 2 upper-case digest",
         manifest_json(2, "v", with(m2.packages, 1, [](Package& x) { x.sha256 = ascii_upper(x.sha256); })), ""},
        {"format 2 upper-case name",
         manifest_json(2, "v", with(m2.packages, 1, [](Package& x) { x.name = ascii_upper(x.sha256) + ".zip"; })),
         "Invalid release package at position 2"},
        {"format 2 same digest twice",
         manifest_json(2, "v", with(m2.packages, 2, [&](Package& x) {
                           x.sha256 = ascii_upper(m2.packages[0].sha256);
                           x.name = m2.packages[0].name;
                       })),
         "Invalid release package at position 3"},
    };
    for (const auto& c : cases) {
        auto m = parse_manifest(std::string_view(c.text));
        if (c.error.empty()) {
            EXPECT_TRUE(m) << c.what << ": " << m.error().full();
        } else {
            ASSERT_FALSE(m) << c.what;
            EXPECT_EQ(m.error().message, c.error) << c.what << ": " << m.error().full();
            // The reader's own cause stands under "Invalid release manifest".
            EXPECT_EQ(m.error().causes.empty(), c.error != "Invalid release manifest") << c.what;
        }
    }
}

TEST(ReleaseManifest, TwelfthPackageOfFormatOneIsAssets012) {
    auto m = manifest_of(1, 12);
    EXPECT_EQ(m.packages[11].name, "assets-012.zip");
    ASSERT_TRUE(parse_manifest(canonical_manifest_text(m)));
    m.packages[11].name = "Assets-012.zip";
    auto bad = parse_manifest(canonical_manifest_text(m));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error().full(), "Invalid release package at position 12");
}

TEST(ReleaseManifest, ParsedManifestKeepsEveryValueInOrder) {
    auto m = manifest_of(2, 5);
    m.version = "quote\" back\\ tab\t ctl\x01 \xE2\x82\xAC";
    auto parsed = parse_manifest(canonical_manifest_text(m));
    ASSERT_TRUE(parsed) << parsed.error().full();
    EXPECT_EQ(parsed->format, 2u);
    EXPECT_EQ(parsed->version, m.version);
    EXPECT_EQ(parsed->packages, m.packages);
}

TEST(ReleaseManifest, VersionFollowsTheLastReleasesSegment) {
    Manifest m = manifest_of(1, 1, "y");
    EXPECT_TRUE(check_manifest_version("https://h/releases/x/releases/y", m));
    auto x = check_manifest_version("https://h/releases/x/releases/y", manifest_of(1, 1, "x"));
    ASSERT_FALSE(x);
    EXPECT_EQ(x.error().full(), "Release version differs from the manifest URL");
    auto none = check_manifest_version("https://h/release/y", m);
    ASSERT_FALSE(none);
    EXPECT_EQ(none.error().full(), "Invalid release CDN location");
    EXPECT_TRUE(check_manifest_version("https://h/releases/a/b", manifest_of(1, 1, "a/b")));
}

TEST(ReleaseManifest, PackageAddresses) {
    EXPECT_EQ(package_url_base("https://h/c/releases/x/releases/v", manifest_of(1, 1)),
              "https://h/c/releases/x/releases/v");
    EXPECT_EQ(package_url_base("https://h/c/releases/x/releases/v", manifest_of(2, 1)), "https://h/c/releases/x/packs");
}

TEST(ReleaseManifest, CanonicalTextIsTheGoldenText) {
    Manifest m;
    m.format = 1;
    m.version = "2026.11.12-client \"q\" \\ \x1f\n";
    m.packages.push_back({"assets-001.zip", std::string(64, 'a'), 10, 20, 3});
    m.packages.push_back({"assets-002.zip", std::string(64, 'B'), 1073741824, 0, 100000});
    const std::string golden = "{\n"
                               "  \"format\": 1,\n"
                               "  \"version\": \"2026.11.12-client \\\"q\\\" \\\\ \\u001f\\n\",\n"
                               "  \"packages\": [\n"
                               "    {\n"
                               "      \"name\": \"assets-001.zip\",\n"
                               "      \"sha256\": \"" + std::string(64, 'a') + "\",\n"
                               "      \"bytes\": 10,\n"
                               "      \"unpacked\": 20,\n"
                               "      \"files\": 3\n"
                               "    },\n"
                               "    {\n"
                               "      \"name\": \"assets-002.zip\",\n"
                               "      \"sha256\": \"" + std::string(64, 'B') + "\",\n"
                               "      \"bytes\": 1073741824,\n"
                               "      \"unpacked\": 0,\n"
                               "      \"files\": 100000\n"
                               "    }\n"
                               "  ]\n"
                               "}";
    EXPECT_EQ(canonical_manifest_text(m), golden);
}

// A release folder holding an installed copy and `.complete`.
struct InstalledRelease {
    test::TempDir dir;
    fs::path folder() const { return dir.path(); }
    void write(const char* name, std::string_view text) const {
        std::ofstream(dir.path() / name, std::ios::binary) << text;
    }
};

TEST(InstalledPrefix, InstalledCopyAnswersWithoutRenderingAnyText) {
    auto now = manifest_of(2, 9);
    auto old = manifest_of(2, 4);
    old.packages.resize(4);
    // The copy need not be canonical: its own digest names it.
    std::string copy = " " + canonical_manifest_text(old) + "\n\n";
    InstalledRelease r;
    r.write(".manifest.json", copy);
    r.write(".complete", now.version);
    PrefixProbe probe;
    auto k = installed_package_prefix(r.folder(), ascii_upper(platform::sha256_hex(copy)), now, &probe);
    ASSERT_TRUE(k);
    EXPECT_EQ(*k, std::optional<std::size_t>(4));
    EXPECT_EQ(probe.rendered, 0u);
}

TEST(InstalledPrefix, CanonicalEarlierManifestIsFoundByItsDigest) {
    auto now = manifest_of(1, 12);
    for (std::size_t i : {1u, 5u, 11u}) {
        for (bool line_feed : {false, true}) {
            auto old = now;
            old.packages.resize(i);
            std::string text = canonical_manifest_text(old) + (line_feed ? "\n" : "");
            InstalledRelease r;
            r.write(".complete", now.version);
            // A copy of another release is no help; the texts are.
            r.write(".manifest.json", canonical_manifest_text(manifest_of(1, 2, "other")));
            PrefixProbe probe;
            auto k = installed_package_prefix(r.folder(), platform::sha256_hex(text), now, &probe);
            ASSERT_TRUE(k);
            EXPECT_EQ(*k, std::optional<std::size_t>(i)) << i << " " << line_feed;
            EXPECT_EQ(probe.rendered, 11u);
        }
    }
}

TEST(InstalledPrefix, AnswersNoneWhenItCannotTell) {
    auto now = manifest_of(1, 6);
    auto old = now;
    old.packages.resize(3);
    const std::string digest = platform::sha256_hex(canonical_manifest_text(old));
    struct Case {
        const char* what;
        std::size_t packages;
        std::optional<std::string> complete;
        std::string version;
    };
    const Case cases[] = {
        {"one package", 1, now.version, now.version},
        {".complete with a line feed", 6, now.version + "\n", now.version},
        {"no .complete", 6, std::nullopt, now.version},
        {"another version", 6, "2026.11.13-client", "2026.11.13-client"},
    };
    for (const auto& c : cases) {
        auto m = manifest_of(1, c.packages, c.version);
        InstalledRelease r;
        if (c.complete) r.write(".complete", *c.complete);
        auto k = installed_package_prefix(r.folder(), digest, m);
        ASSERT_TRUE(k) << c.what;
        EXPECT_EQ(*k, std::nullopt) << c.what;
    }
}

TEST(ManifestFetch, RequestHeadersLimitsAndBodyBound) {
    auto canonical = canonical_manifest_text(manifest_of(2, 3));
    std::string exact = canonical + std::string(kManifestByteLimit - canonical.size(), ' ');
    test::FakeHttp http;
    http.answers.push_back(test::FakeAnswer::of(200, exact));
    http.answers.back().piece = 1000;
    http.answers.push_back(test::FakeAnswer::of(200, exact + " "));
    auto got = fetch_manifest(http, "https://h/releases/v/manifest.json", false);
    ASSERT_TRUE(got) << got.error().error.full();
    EXPECT_EQ(got->size(), kManifestByteLimit);
    EXPECT_TRUE(parse_manifest(*got));
    EXPECT_EQ(http.sent_header(0, "accept-encoding"), "identity");
    EXPECT_EQ(http.sent_header(0, "Cache-Control"), "no-cache");
    EXPECT_EQ(http.requests[0].overall_limit, kManifestLimit);
    auto large = fetch_manifest(http, "https://h/releases/v/manifest.json", true);
    ASSERT_FALSE(large);
    EXPECT_EQ(large.error().error.full(), "The release manifest is too large");
    EXPECT_FALSE(large.error().unreachable);
    EXPECT_EQ(http.requests[1].overall_limit, kManifestLimitInstalled);
}

test::FakeAnswer reset_after(std::string body) {
    auto a = test::FakeAnswer::of(200, std::move(body));
    a.read_error = "connection reset";
    return a;
}

TEST(ManifestFetch, OnlyStatus200IsAManifest) {
    struct Case {
        test::FakeAnswer answer;
        std::string error;
    };
    const Case cases[] = {
        {test::FakeAnswer::failing("Could not connect"), "Checking the CDN for patches: Could not connect"},
        {test::FakeAnswer::of(503, "busy"), "Checking the CDN for patches: the server answered with status 503"},
        {test::FakeAnswer::of(304), "Checking the CDN for patches: the server answered with status 304"},
        {test::FakeAnswer::of(204), "Checking the CDN for patches: the server answered with status 204"},
        {test::FakeAnswer::of(301).with_header("Location", "http://h/m"),
         "Checking the CDN for patches: the server answered with status 301"},
        {reset_after("{"), "connection reset"},
    };
    for (const auto& c : cases) {
        test::FakeHttp http;
        http.answers.push_back(c.answer);
        auto got = fetch_manifest(http, "https://h/releases/v/manifest.json", true);
        ASSERT_FALSE(got) << c.error;
        EXPECT_EQ(got.error().error.full(), c.error);
        EXPECT_TRUE(got.error().unreachable) << c.error;
    }
}

}  // namespace
}  // namespace vanto::patch

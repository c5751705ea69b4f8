// The manifest and the packages over real HTTPS from the sample release server.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "patch/package_download.hpp"
#include "patch/manifest_fixture.hpp"
#include "patch/release_manifest.hpp"
#include "patch/served_release.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"

namespace vanto::patch {
namespace {

namespace fs = std::filesystem;
using fixture::ServedRelease;

class NoProgress final : public ProgressSink {
public:
    void report(std::string_view, std::uint64_t, std::uint64_t, bool) override {}
};

TEST_F(ServedRelease, ManifestRequestAndItsSizeBound) {
    auto made = release(2, 2);
    auto http = client();
    auto body = fetch_manifest(*http, url(made.manifest_path), false);
    ASSERT_TRUE(body) << body.error().error.full();
    EXPECT_EQ(platform::sha256_hex(*body), made.digest);
    auto requests = server_->requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].path, made.manifest_path);
    EXPECT_EQ(requests[0].user_agent, "KynVastrelon/1.0");
    EXPECT_EQ(requests[0].accept_encoding, "identity");
    EXPECT_EQ(requests[0].cache_control, "no-cache");
    EXPECT_EQ(requests[0].range, std::nullopt);

    // Padded with trailing blanks to the bound and one past it.
    std::string padded = made.manifest_text + std::string(kManifestByteLimit - made.manifest_text.size(), ' ');
    ASSERT_TRUE(platform::write_file_atomic(made.manifest_file, padded));
    body = fetch_manifest(*http, url(made.manifest_path), false);
    ASSERT_TRUE(body) << body.error().error.full();
    EXPECT_EQ(body->size(), kManifestByteLimit);
    EXPECT_TRUE(parse_manifest(*body));
    ASSERT_TRUE(platform::write_file_atomic(made.manifest_file, padded + " "));
    body = fetch_manifest(*http, url(made.manifest_path), true);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().error.full(), "The release manifest is too large");
    EXPECT_FALSE(body.error().unreachable);
}

TEST_F(ServedRelease, ManifestStatusesOtherThan200AreFailedRequests) {
    auto made = release(1, 1);
    auto http = client();
    for (int status : {503, 304, 204, 301, 404}) {
        sample::ServerFault fault;
        fault.status = status;
        server_->set_fault(made.manifest_path, fault);
        auto body = fetch_manifest(*http, url(made.manifest_path), true);
        ASSERT_FALSE(body) << status;
        EXPECT_EQ(body.error().error.full(),
                  fmt::format("Checking the CDN for patches: the server answered with status {}", status));
        EXPECT_TRUE(body.error().unreachable);
    }
    // No redirect was followed: every request went to the manifest.
    for (const auto& r : server_->requests()) EXPECT_EQ(r.path, made.manifest_path);
}

TEST_F(ServedRelease, SlowServerMeetsTheShortLimitOnlyWithAnInstalledRelease) {
    auto made = release(1, 1);
    sample::ServerFault fault;
    fault.header_delay = Milliseconds(1500);
    server_->set_fault(made.manifest_path, fault);
    const ManifestLimits scaled{Milliseconds(20000), Milliseconds(300)};
    auto http = client();
    auto installed = fetch_manifest(*http, url(made.manifest_path), true, scaled);
    ASSERT_FALSE(installed);
    EXPECT_EQ(installed.error().error.full(), "Checking the CDN for patches: the request took longer than 300 ms");
    EXPECT_TRUE(installed.error().unreachable);
    auto fresh = fetch_manifest(*http, url(made.manifest_path), false, scaled);
    ASSERT_TRUE(fresh) << fresh.error().error.full();
    EXPECT_EQ(platform::sha256_hex(*fresh), made.digest);
}

TEST_F(ServedRelease, SilentServerMeetsTheIdleLimit) {
    auto made = release(1, 1);
    sample::ServerFault fault;
    fault.header_delay = Milliseconds(1500);
    server_->set_fault(made.manifest_path, fault);
    auto http = client(Milliseconds(300));
    auto body = fetch_manifest(*http, url(made.manifest_path), false);
    ASSERT_FALSE(body);
    EXPECT_EQ(body.error().error.full(), "Checking the CDN for patches: nothing arrived for 300 ms");
}

TEST_F(ServedRelease, CertificatesOfAnotherAuthorityOrHostAreRefused) {
    auto made = release(1, 1);
    const std::string package_path = fmt::format("/releases/{}/assets-001.zip", made.manifest.version);
    struct Case {
        const char* what;
        const sample::ServerIdentity* identity;
    };
    const Case cases[] = {{"untrusted authority", &certs_.untrusted}, {"another host", &certs_.other_host}};
    for (const auto& c : cases) {
        ASSERT_TRUE(server_->set_identity(*c.identity));
        auto http = client();
        auto body = fetch_manifest(*http, url(made.manifest_path), false);
        ASSERT_FALSE(body) << c.what;
        EXPECT_EQ(body.error().error.message, "Checking the CDN for patches") << c.what;
        ASSERT_EQ(body.error().error.causes.size(), 1u);
        EXPECT_NE(body.error().error.causes[0].find("certificate"), std::string::npos)
            << c.what << ": " << body.error().error.full();
        NoProgress progress;
        auto pack = scratch() / "pack.zip";
        fs::create_directories(scratch());
        auto got = download_package(*http, url(fmt::format("/releases/{}", made.manifest.version)), pack,
                                    made.manifest.packages[0], progress, made.manifest.packages[0].bytes);
        ASSERT_FALSE(got) << c.what;
        EXPECT_EQ(got.error().message, "Downloading assets-001.zip") << c.what;
        EXPECT_FALSE(fs::exists(pack));
    }
    // Refused in the handshake: no request reached the server, no body byte left it.
    EXPECT_TRUE(server_->requests().empty());
    EXPECT_EQ(server_->body_bytes_sent(made.manifest_path), 0u);
    EXPECT_EQ(server_->body_bytes_sent(package_path), 0u);
}

struct ServedPackage : ServedRelease {
    sample::MadeRelease made;
    Package package;
    std::string path;  // on the server
    std::string base;  // the package URL base
    fs::path pack;
    std::string content;
    NoProgress progress;

    void SetUp() override {
        ServedRelease::SetUp();
        if (HasFatalFailure()) return;
        made = release(1, 1);
        package = made.manifest.packages[0];
        base = package_url_base(url(fmt::format("/releases/{}", made.manifest.version)), made.manifest);
        path = fmt::format("/releases/{}/{}", made.manifest.version, package.name);
        pack = scratch() / "pack-cache" / (package.sha256 + ".zip");
        fs::create_directories(pack.parent_path());
        content = fixture::file_text(sample::package_file(root(), made.manifest, package));
    }

    Result<void> download(HttpClient& http, const MinSpeed& min_speed = kPackageMinSpeed) {
        return download_package(http, base, pack, package, progress, package.bytes, min_speed);
    }
};

TEST_F(ServedPackage, BothFormatsDownloadEveryPackageFromTheirAddresses) {
    auto http = client();
    for (std::uint32_t format : {1u, 2u}) {
        auto m = release(format, 3);
        std::string manifest_base = url(m.manifest_path.substr(0, m.manifest_path.size() - 14));
        std::string packages = package_url_base(manifest_base, m.manifest);
        for (const Package& p : m.manifest.packages) {
            // The same files make the same package bytes in both formats: a cache each.
            auto file = scratch() / fmt::format("cache-{}", format) / (ascii_lower(p.sha256) + ".zip");
            fs::create_directories(file.parent_path());
            auto got = download_package(*http, packages, file, p, progress, p.bytes);
            ASSERT_TRUE(got) << got.error().full();
            EXPECT_EQ(fixture::file_text(file), fixture::file_text(sample::package_file(root(), m.manifest, p)));
        }
    }
    std::vector<std::string> paths;
    for (const auto& r : server_->requests()) paths.push_back(r.path);
    ASSERT_EQ(paths.size(), 6u);
    EXPECT_EQ(paths[0], "/releases/2026.11.12-client/assets-001.zip");
    EXPECT_TRUE(paths[3].starts_with("/packs/")) << paths[3];
}

TEST_F(ServedPackage, ShortBodyResumesWithOneByte) {
    sample::ServerFault cut;
    cut.cut_after = package.bytes - 1;
    server_->set_fault(path, cut);
    auto http = client();
    auto first = download(*http);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().full(), "Download was interrupted for assets-001.zip");
    EXPECT_EQ(fs::file_size(pack), package.bytes - 1);
    server_->clear_faults();
    const auto sent_before = server_->body_bytes_sent(path);
    ASSERT_TRUE(download(*http));
    auto requests = server_->requests();
    EXPECT_EQ(requests.back().range, fmt::format("bytes={}-", package.bytes - 1));
    EXPECT_EQ(server_->body_bytes_sent(path) - sent_before, 1u);
    EXPECT_EQ(fixture::file_text(pack), content);
}

TEST_F(ServedPackage, ResumeWithAnotherRangeOrNoneLeavesThePackFile) {
    auto http = client();
    const std::string kept = content.substr(0, 10);
    for (std::optional<std::string> range :
         {std::optional<std::string>(fmt::format("bytes 11-{}/{}", package.bytes - 1, package.bytes)),
          std::optional<std::string>(fmt::format("bytes 10-{}/{}", package.bytes - 1, package.bytes + 1)),
          std::optional<std::string>()}) {
        ASSERT_TRUE(platform::write_file_atomic(pack, kept));
        sample::ServerFault fault;
        if (range) {
            fault.content_range = *range;
        } else {
            fault.no_range = true;
        }
        server_->set_fault(path, fault);
        auto got = download(*http);
        ASSERT_FALSE(got);
        EXPECT_EQ(got.error().full(), "Invalid download resume response");
        EXPECT_EQ(fixture::file_text(pack), kept);
    }
}

TEST_F(ServedPackage, UnexpectedStatusesAndTheRedirectNotFollowed) {
    auto http = client();
    struct Case {
        int status;
        bool partial;
        std::string error;
    };
    const Case cases[] = {
        {301, false, "Unexpected download response (301)"},
        {204, false, "Unexpected download response (204)"},
        {304, true, "Unexpected download response (304)"},
        {206, false, "Unexpected download response (206)"},
        {503, false, "Downloading assets-001.zip: the server answered with status 503"},
    };
    for (const auto& c : cases) {
        fs::remove(pack);
        if (c.partial) ASSERT_TRUE(platform::write_file_atomic(pack, content.substr(0, 5)));
        sample::ServerFault fault;
        fault.status = c.status;
        server_->set_fault(path, fault);
        auto got = download(*http);
        ASSERT_FALSE(got) << c.status;
        EXPECT_EQ(got.error().full(), c.error);
    }
    for (const auto& r : server_->requests()) EXPECT_EQ(r.path, path);
}

TEST_F(ServedPackage, GzipBodyIsNeverInflated) {
    sample::ServerFault fault;
    fault.gzip = true;
    server_->set_fault(path, fault);
    auto http = client();
    auto got = download(*http);
    ASSERT_FALSE(got);
    const auto sent = server_->body_bytes_sent(path);
    if (sent < package.bytes) {
        EXPECT_EQ(got.error().full(), "Download was interrupted for assets-001.zip");
        EXPECT_EQ(fs::file_size(pack), sent);
    } else {
        EXPECT_TRUE(got.error().full() == "Checksum failed for assets-001.zip" ||
                    got.error().full() == "Package exceeds the declared download size")
            << got.error().full();
    }
    // What was kept is the bytes as sent: the gzip stream's magic, not the ZIP's.
    if (fs::exists(pack)) {
        auto kept = fixture::file_text(pack);
        ASSERT_GE(kept.size(), 2u);
        EXPECT_EQ(kept.substr(0, 2), "\x1f\x8b");
    }
}

TEST_F(ServedPackage, TrickleIsTooSlowAndKeepsWhatArrived) {
    sample::ServerFault fault;
    fault.trickle = Milliseconds(100);
    server_->set_fault(path, fault);
    auto http = client();
    auto got = download(*http, MinSpeed{16384, Milliseconds(2000)});
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().message, "Download too slow for assets-001.zip") << got.error().full();
    auto kept = fixture::file_text(pack);
    EXPECT_GT(kept.size(), 0u);
    EXPECT_LT(kept.size(), package.bytes);
    EXPECT_EQ(kept, content.substr(0, kept.size()));
}

TEST_F(ServedPackage, LongerBodyStopsAtTheDeclaredSize) {
    sample::ServerFault fault;
    fault.extra_bytes = 1;
    server_->set_fault(path, fault);
    auto http = client();
    auto got = download(*http);
    ASSERT_FALSE(got);
    EXPECT_EQ(got.error().full(), "Package exceeds the declared download size");
    EXPECT_EQ(fixture::file_text(pack), content);
    server_->clear_faults();
    const auto requests = server_->requests().size();
    ASSERT_TRUE(download(*http));
    EXPECT_EQ(server_->requests().size(), requests);
}

}  // namespace
}  // namespace vanto::patch

// The patch worker over real HTTPS from the sample release server: a full
// install of a made release, the current start, and an untrusted certificate,
// which ends the run with nothing written outside the player folder's lock.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "patch/release_assets.hpp"
#include "file_tree.hpp"
#include "patch/served_release.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::patch {
namespace {
namespace fs = std::filesystem;


class ServedWorker : public fixture::ServedRelease {
protected:
    PatchWorkerParams params(const sample::MadeRelease& made) const {
        PatchWorkerParams p;
        p.player_folder = scratch();
        p.source = ReleaseSource{url(made.manifest_path), std::string(64, '0'), dir_.path() / "certs" / "ca.pem"};
        return p;
    }
    Result<fs::path> run(const sample::MadeRelease& made) {
        auto [sender, receiver] = make_release_channel();
        return patch_worker(params(made), sender);
    }
};

TEST_F(ServedWorker, InstallsAMadeReleaseAndThenStartsIt) {
    const auto made = release(2, 3);
    auto outcome = run(made);
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(*outcome, scratch() / "assets" / made.digest);
    EXPECT_EQ(fixture::release_tree(*outcome), fixture::release_tree(client_dir()));
    const auto before = server_->requests().size();
    ASSERT_TRUE(run(made));
    EXPECT_EQ(server_->requests().size(), before + 1);
}

TEST_F(ServedWorker, UntrustedCertificateActivatesNothing) {
    const auto made = release(2, 2);
    ASSERT_TRUE(server_->set_identity(certs_.untrusted));
    auto outcome = run(made);
    ASSERT_FALSE(outcome);
    EXPECT_EQ(outcome.error().message, "Checking the CDN for patches");
    EXPECT_FALSE(fs::exists(scratch() / "assets"));
    for (const auto& r : server_->requests()) EXPECT_NE(r.path, made.manifest_path) << "a request got through";
}

TEST_F(ServedWorker, InterruptedPackageResumesWithARangeRequest) {
    const auto made = release(1, 3);
    const Package& second = made.manifest.packages[1];
    const std::string path = "/releases/" + made.manifest.version + "/" + second.name;
    sample::ServerFault cut;
    cut.cut_after = second.bytes * 4 / 10;
    server_->set_fault(path, cut);
    auto first = run(made);
    ASSERT_FALSE(first);
    EXPECT_EQ(first.error().full(), "Download was interrupted for assets-002.zip");
    server_->clear_faults();
    auto outcome = run(made);
    ASSERT_TRUE(outcome) << outcome.error().full();
    std::vector<std::optional<std::string>> ranges;
    for (const auto& r : server_->requests())
        if (r.path == path) ranges.push_back(r.range);
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0], std::nullopt);
    EXPECT_EQ(ranges[1], fmt::format("bytes={}-", second.bytes * 4 / 10));
    EXPECT_EQ(server_->body_bytes_sent(path), second.bytes);
}

// A server that takes the connection and never answers: with a release
// installed the start goes on with it after the short limit (scaled here).
TEST_F(ServedWorker, FrozenServerFallsBackAfterTheShortLimit) {
    const auto made = release(2, 2);
    ASSERT_TRUE(run(made));
    sample::ServerFault freeze;
    freeze.header_delay = Milliseconds(3000);
    server_->set_fault(made.manifest_path, freeze);
    PatchWorkerParams p = params(made);
    p.manifest_limits = ManifestLimits{Milliseconds(20000), Milliseconds(300)};
    log::Capture cap(log::Level::warn);
    auto [sender, receiver] = make_release_channel();
    auto outcome = patch_worker(p, sender);
    ASSERT_TRUE(outcome) << outcome.error().full();
    EXPECT_EQ(*outcome, scratch() / "assets" / made.digest);
    EXPECT_TRUE(cap.contains("Patch check unavailable, using the installed release: Checking the CDN for patches: "));
}

// A package that trickles or runs past its size ends the run with its
// message; nothing is activated and no more than the declared bytes are kept.
TEST_F(ServedWorker, MisbehavingPackagesEndTheRunWithNothingActivated) {
    const auto made = release(2, 2);
    const Package& first = made.manifest.packages[0];
    const std::string path = "/packs/" + first.name;
    struct Case {
        sample::ServerFault fault;
        std::string message;
    };
    sample::ServerFault trickle;
    trickle.trickle = Milliseconds(100);
    sample::ServerFault longer;
    longer.extra_bytes = 1;
    const Case cases[] = {
        {trickle, "Download too slow for " + first.name},
        {longer, "Package exceeds the declared download size"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        fs::remove_all(scratch());
        server_->set_fault(path, c.fault);
        PatchWorkerParams p = params(made);
        p.min_speed = MinSpeed{16384, Milliseconds(2000)};
        auto [sender, receiver] = make_release_channel();
        auto outcome = patch_worker(p, sender);
        ASSERT_FALSE(outcome);
        EXPECT_EQ(outcome.error().message, c.message);
        EXPECT_FALSE(fs::exists(scratch() / "assets" / made.digest));
        const fs::path pack = scratch() / "pack-cache" / (first.sha256 + ".zip");
        EXPECT_LE(fs::exists(pack) ? fs::file_size(pack) : 0, first.bytes);
        server_->clear_faults();
    }
}

}  // namespace
}  // namespace vanto::patch

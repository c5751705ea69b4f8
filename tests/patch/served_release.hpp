#pragma once
// A release served over HTTPS on 127.0.0.1 for the tests: a small client
// folder packed by the sample release maker, the sample release server with a
// certificate of an authority made for the test, and a client that trusts
// only that authority.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "patch/https.hpp"
#include "patch/release_manifest.hpp"
#include "sample/release_ca.hpp"
#include "sample/release_server.hpp"
#include "sample/sample_release.hpp"
#include "support/temp_dir.hpp"

namespace vanto::patch::fixture {

// Writes `files` (relative path, content) under `dir`.
inline void write_tree(const std::filesystem::path& dir,
                       std::initializer_list<std::pair<std::string, std::string>> files) {
    for (const auto& [name, text] : files) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << text;
    }
}

class ServedRelease : public ::testing::Test {
protected:
    void SetUp() override {
        auto certs = sample::make_release_certificates();
        ASSERT_TRUE(certs) << certs.error().full();
        certs_ = std::move(*certs);
        ASSERT_TRUE(sample::write_release_certificates(certs_, dir_.path() / "certs"));
        write_tree(client_dir(), {{"data/gui/layout.xml", "<layout/>"},
                                  {"textures/stone.dds", std::string(3000, 's')},
                                  {"cVer.bin", "1.0"},
                                  {"param.ini", "[p]\n"}});
        auto server = sample::ReleaseServer::start(root(), certs_.server);
        ASSERT_TRUE(server) << server.error().full();
        server_ = std::move(*server);
    }

    // A release of the client folder into the served root.
    sample::MadeRelease release(std::uint32_t format, std::size_t packages) {
        sample::ReleaseOptions options;
        options.format = format;
        options.packages = packages;
        auto made = sample::make_release(client_dir(), root(), options);
        EXPECT_TRUE(made) << made.error().full();
        return made ? *made : sample::MadeRelease{};
    }

    std::unique_ptr<HttpClient> client(Milliseconds idle = Milliseconds(25000)) const {
        HttpsSettings settings;
        settings.idle_limit = idle;
        settings.trust_file = dir_.path() / "certs" / "ca.pem";
        return make_https_client(settings);
    }

    std::string url(const std::string& path) const { return server_->origin() + path; }
    std::filesystem::path root() const { return dir_.path() / "root"; }
    std::filesystem::path client_dir() const { return dir_.path() / "client"; }
    std::filesystem::path scratch() const { return dir_.path() / "player"; }

    test::TempDir dir_;
    sample::ReleaseCertificates certs_;
    std::unique_ptr<sample::ReleaseServer> server_;
};

}  // namespace vanto::patch::fixture

#include "patch/https.hpp"

#include <gtest/gtest.h>

#include "support/temp_dir.hpp"

namespace vanto::patch {
namespace {

HttpRequest request_for(std::string url) {
    HttpRequest request;
    request.url = std::move(url);
    return request;
}

TEST(Https, RefusesEverySchemeButHttpsBeforeConnecting) {
    auto client = make_https_client();
    for (const char* url : {"http://127.0.0.1:9/releases/v/manifest.json", "ftp://127.0.0.1:9/x",
                            "file:///etc/hostname"}) {
        auto response = client->get(request_for(url));
        ASSERT_FALSE(response) << url;
        EXPECT_NE(response.error().message.find("Unsupported protocol"), std::string::npos)
            << response.error().full();
    }
}

TEST(Https, WithoutACertificateStoreEveryRequestFails) {
    test::TempDir dir;
    auto client = make_https_client(HttpsSettings{.connect_limit = Milliseconds(15000), .idle_limit = Milliseconds(25000), .trust_file = dir.path() / "missing.pem"});
    auto response = client->get(request_for("https://127.0.0.1:9/releases/v/manifest.json"));
    ASSERT_FALSE(response);
    EXPECT_EQ(response.error().full(), "no certificate store found: HTTPS will not work");
}

TEST(Https, HeaderNamesCompareWithoutAsciiCase) {
    EXPECT_TRUE(equal_ignoring_ascii_case("Content-Range", "content-RANGE"));
    EXPECT_FALSE(equal_ignoring_ascii_case("Content-Range", "Content-Rang"));
    EXPECT_FALSE(equal_ignoring_ascii_case("\xc3\x84", "\xc3\xa4"));
}

}  // namespace
}  // namespace vanto::patch

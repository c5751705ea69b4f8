#pragma once
// The patcher's one road to the release server: an HTTPS GET behind a small
// interface of ours, so tests feed status, headers and bytes from memory. The
// real client speaks https only, checks the peer's certificate and host name
// on every request, follows no redirect and never decodes a body: the bytes
// read are the bytes the server sent, which is what the digests prove.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"

namespace vanto::patch {

using Milliseconds = std::chrono::milliseconds;

inline constexpr std::string_view kUserAgent = "KynVastrelon/1.0";

// The least a response must bring: fewer than `bytes` in a `window` (counted
// from the request's start, one window after another) ends the request.
struct MinSpeed {
    std::uint64_t bytes = 0;
    Milliseconds window{0};
};

struct HttpRequest {
    std::string url;
    // Sent besides the client's user agent, in this order.
    std::vector<std::pair<std::string, std::string>> headers;
    // From sending the request to the end of the body; none: no overall limit.
    std::optional<Milliseconds> overall_limit;
    std::optional<MinSpeed> min_speed;
};

// Why a request or a read failed.
enum class HttpFault { none, failed, too_slow };

class HttpResponse {
public:
    virtual ~HttpResponse() = default;
    virtual int status() const = 0;
    // The value of the last header of that name (ASCII case ignored), without
    // the blanks around it; none when the response has no such header.
    virtual std::optional<std::string> header(std::string_view name) const = 0;
    // The next body bytes, at most `into.size()`: their count, 0 at the end of
    // the body (also a body the server cut short: the caller knows the size it
    // expects), or the error that ended the transfer.
    virtual Result<std::size_t> read(std::span<std::uint8_t> into) = 0;
    // What ended the last failed read (none while nothing failed).
    virtual HttpFault fault() const = 0;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Sends one GET and waits for the response's status and headers. A failed
    // connection, handshake or certificate check, or a limit reached before the
    // headers, is an error. The client outlives the responses it gives; one
    // response is read at a time.
    virtual Result<std::unique_ptr<HttpResponse>> get(const HttpRequest& request) = 0;
};

struct HttpsSettings {
    Milliseconds connect_limit{15000};
    // Time without a byte from the server that ends a request.
    Milliseconds idle_limit{25000};
    // A PEM file of authorities trusted in place of the system store (the
    // developer's local release server); none: the system store.
    std::optional<std::filesystem::path> trust_file;
};

// The real client over libcurl, one per patch run (it keeps the connection).
std::unique_ptr<HttpClient> make_https_client(const HttpsSettings& settings = {});

// ASCII case-insensitive equality, for header names and digests.
bool equal_ignoring_ascii_case(std::string_view a, std::string_view b);

}  // namespace vanto::patch

// Runs one package download against a server made of the input: its status,
// its Content-Range, its body, how the body ends and the pack file already in
// the cache. Whatever the answer, a success leaves exactly the package in the
// pack file, a refused resume leaves the pack file as it was, and a failed
// digest leaves no pack file.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <string>

#include <fmt/core.h>

#include "fuzz_support.hpp"
#include "patch/package_download.hpp"
#include "platform/digest.hpp"
#include "platform/files.hpp"

namespace vanto::fuzz_package_download {

namespace {

using namespace vanto;

class InputResponse final : public patch::HttpResponse {
public:
    int status_code = 200;
    std::optional<std::string> range;
    std::string body;
    std::size_t piece = 1;
    bool fails_at_end = false;
    bool too_slow = false;

    int status() const override { return status_code; }
    std::optional<std::string> header(std::string_view name) const override {
        if (patch::equal_ignoring_ascii_case(name, "Content-Range")) return range;
        return std::nullopt;
    }
    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        if (at_ == body.size()) {
            if (!fails_at_end) return std::size_t{0};
            fault_ = too_slow ? patch::HttpFault::too_slow : patch::HttpFault::failed;
            return fail("connection reset");
        }
        std::size_t n = std::min({into.size(), body.size() - at_, piece});
        std::memcpy(into.data(), body.data() + at_, n);
        at_ += n;
        return n;
    }
    patch::HttpFault fault() const override { return fault_; }

private:
    std::size_t at_ = 0;
    patch::HttpFault fault_ = patch::HttpFault::none;
};

class InputServer final : public patch::HttpClient {
public:
    std::unique_ptr<InputResponse> next;
    bool refuse = false;
    Result<std::unique_ptr<patch::HttpResponse>> get(const patch::HttpRequest&) override {
        if (refuse || !next) return fail("could not connect");
        return std::unique_ptr<patch::HttpResponse>(std::move(next));
    }
};

class Quiet final : public patch::ProgressSink {
public:
    void report(std::string_view, std::uint64_t done, std::uint64_t total, bool) override {
        if (done > total) __builtin_trap();
    }
};

constexpr int kStatuses[] = {200, 206, 204, 304, 301, 404, 503, 500};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vanto::fuzz::quiet_log();
    if (size < 6) return 0;
    const std::uint8_t control = data[0];
    const std::uint64_t bytes = 1 + data[1] % 48;
    const std::size_t kept_len = data[2] % 64;
    const std::uint8_t range_kind = data[3];
    const std::size_t piece = 1 + data[4] % 17;
    std::string rest(reinterpret_cast<const char*>(data + 5), size - 5);
    const std::string kept = rest.substr(0, std::min(kept_len, rest.size()));
    const std::string body = rest.substr(kept.size());
    // The package is either the body's first bytes (a download can succeed) or
    // the kept bytes' (a complete pack file can prove itself).
    std::string package_bytes = (control & 0x40 ? kept : body).substr(0, bytes);
    patch::Package package{"assets-001.zip", platform::sha256_hex(package_bytes), bytes, 1, 1};

    fuzz::clear_scratch_root();
    const auto pack = fuzz::scratch_root() / "pack.zip";
    if (control & 0x80) fuzz::put_file("pack.zip", std::span(reinterpret_cast<const std::uint8_t*>(kept.data()),
                                                             kept.size()));
    const auto before = platform::read_file(pack);

    InputServer server;
    server.refuse = (control & 0x07) == 7;
    auto response = std::make_unique<InputResponse>();
    response->status_code = kStatuses[(control >> 3) & 0x07];
    response->body = body;
    response->piece = piece;
    response->fails_at_end = range_kind & 0x10;
    response->too_slow = range_kind & 0x20;
    const std::uint64_t kept_size = before ? before->size() : 0;
    switch (range_kind & 0x03) {
        case 0: break;
        case 1: response->range = fmt::format("bytes {}-{}/{}", kept_size, bytes - 1, bytes); break;
        case 2: response->range = fmt::format("bytes {}-{}/{}", kept_size + 1, bytes - 1, bytes); break;
        case 3: response->range = std::string(body.substr(0, 24)); break;
    }
    server.next = std::move(response);

    Quiet quiet;
    auto result = patch::download_package(server, "https://h/packs", pack, package, quiet, bytes);
    auto after = platform::read_file(pack);
    if (result) {
        if (!after || after->size() != bytes || platform::sha256_hex(*after) != package.sha256) __builtin_trap();
    } else if (result.error().message == "Invalid download resume response") {
        if (!before || !after || *before != *after) __builtin_trap();
    } else if (result.error().message.starts_with("Checksum failed")) {
        if (after) __builtin_trap();
    } else if (result.error().message == "Package exceeds the declared download size") {
        if (!after || after->size() != bytes) __builtin_trap();
    }
    return 0;
}

}  // namespace vanto::fuzz_package_download

#pragma once
// An HttpClient that answers from memory: each GET takes the next scripted
// answer (status, headers, body, and how the body ends) and is recorded.
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "patch/https.hpp"

namespace vanto::test {

struct FakeAnswer {
    int status = 200;
    std::vector<std::pair<std::string, std::string>> headers;
    std::string body;
    // The request itself fails with this text (no status, no body).
    std::optional<std::string> request_error;
    // After the body, the next read fails with this text and fault.
    std::optional<std::string> read_error;
    patch::HttpFault read_fault = patch::HttpFault::failed;
    // The largest piece one read gives.
    std::size_t piece = 1 << 16;

    static FakeAnswer of(int status, std::string body = {}) {
        FakeAnswer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }
    static FakeAnswer failing(std::string error) {
        FakeAnswer a;
        a.request_error = std::move(error);
        return a;
    }
    FakeAnswer& with_header(std::string name, std::string value) {
        headers.emplace_back(std::move(name), std::move(value));
        return *this;
    }
};

class FakeHttp final : public patch::HttpClient {
public:
    std::deque<FakeAnswer> answers;
    std::vector<patch::HttpRequest> requests;

    Result<std::unique_ptr<patch::HttpResponse>> get(const patch::HttpRequest& request) override;

    // The value of header `name` in request `index`, if it was sent.
    std::optional<std::string> sent_header(std::size_t index, std::string_view name) const;
};

}  // namespace vanto::test

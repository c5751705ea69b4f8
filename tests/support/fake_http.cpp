#include "support/fake_http.hpp"

#include <algorithm>
#include <cstring>

namespace vanto::test {
namespace {

class FakeResponse final : public patch::HttpResponse {
public:
    explicit FakeResponse(FakeAnswer answer) : answer_(std::move(answer)) {}

    int status() const override { return answer_.status; }

    std::optional<std::string> header(std::string_view name) const override {
        for (auto it = answer_.headers.rbegin(); it != answer_.headers.rend(); ++it) {
            if (patch::equal_ignoring_ascii_case(it->first, name)) return it->second;
        }
        return std::nullopt;
    }

    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        if (at_ == answer_.body.size()) {
            if (answer_.read_error) {
                fault_ = answer_.read_fault;
                return fail(*answer_.read_error);
            }
            return std::size_t{0};
        }
        std::size_t n = std::min({into.size(), answer_.body.size() - at_, std::max<std::size_t>(answer_.piece, 1)});
        std::memcpy(into.data(), answer_.body.data() + at_, n);
        at_ += n;
        return n;
    }

    patch::HttpFault fault() const override { return fault_; }

private:
    FakeAnswer answer_;
    std::size_t at_ = 0;
    patch::HttpFault fault_ = patch::HttpFault::none;
};

}  // namespace

Result<std::unique_ptr<patch::HttpResponse>> FakeHttp::get(const patch::HttpRequest& request) {
    requests.push_back(request);
    if (answers.empty()) return fail("no answer scripted");
    FakeAnswer answer = std::move(answers.front());
    answers.pop_front();
    if (answer.request_error) return fail(*answer.request_error);
    return std::unique_ptr<patch::HttpResponse>(std::make_unique<FakeResponse>(std::move(answer)));
}

std::optional<std::string> FakeHttp::sent_header(std::size_t index, std::string_view name) const {
    if (index >= requests.size()) return std::nullopt;
    for (const auto& [n, v] : requests[index].headers) {
        if (patch::equal_ignoring_ascii_case(n, name)) return v;
    }
    return std::nullopt;
}

}  // namespace vanto::test

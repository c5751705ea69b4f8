#include "patch/https.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

#include <fmt/core.h>

namespace vanto::patch {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Body bytes held for a reader that has not asked yet; beyond this the
// transfer pauses until the reader drains them.
constexpr std::size_t kPendingLimit = std::size_t{1} << 20;
// The longest wait between checks of the limits.
constexpr Milliseconds kPollSlice{50};
// libcurl's receive buffer: a package streams through in pieces this large.
constexpr long kReceiveBufferBytes = 262144;
constexpr std::string_view kNoStore = "no certificate store found: HTTPS will not work";

char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

bool exists_as(const char* path, bool folder) {
    if (path == nullptr || *path == '\0') return false;
    std::error_code ec;
    auto st = std::filesystem::status(path, ec);
    if (ec) return false;
    return folder ? std::filesystem::is_directory(st) : std::filesystem::is_regular_file(st);
}

class CurlResponse final : public HttpResponse {
public:
    CurlResponse(CURLM* multi, const HttpsSettings& settings, const HttpRequest& request)
        : multi_(multi), settings_(settings), request_(request) {}

    ~CurlResponse() override {
        if (easy_) {
            if (added_) curl_multi_remove_handle(multi_, easy_);
            curl_easy_cleanup(easy_);
        }
        curl_slist_free_all(headers_);
    }

    CurlResponse(const CurlResponse&) = delete;
    CurlResponse& operator=(const CurlResponse&) = delete;

    Result<void> start(const std::string& trust_file, const std::string& trust_folder) {
        easy_ = curl_easy_init();
        if (!easy_) return fail("the HTTPS client could not be created");
        errbuf_[0] = '\0';
        curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errbuf_);
        curl_easy_setopt(easy_, CURLOPT_URL, request_.url.c_str());
        curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
        curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(easy_, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
        curl_easy_setopt(easy_, CURLOPT_CAINFO, trust_file.empty() ? nullptr : trust_file.c_str());
        curl_easy_setopt(easy_, CURLOPT_CAPATH, trust_folder.empty() ? nullptr : trust_folder.c_str());
        curl_easy_setopt(easy_, CURLOPT_USERAGENT, std::string(kUserAgent).c_str());
        // The body is hashed as it arrives: no decoding of any content coding.
        curl_easy_setopt(easy_, CURLOPT_HTTP_CONTENT_DECODING, 0L);
        curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy_, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        curl_easy_setopt(easy_, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(settings_.connect_limit.count()));
        for (const auto& [name, value] : request_.headers) {
            curl_slist* more = curl_slist_append(headers_, fmt::format("{}: {}", name, value).c_str());
            if (!more) return fail("the HTTPS client ran out of memory");
            headers_ = more;
        }
        curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, headers_);
        curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlResponse::on_header);
        curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlResponse::on_body);
        curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
        if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) return fail("the HTTPS request could not be started");
        added_ = true;
        started_ = SteadyClock::now();
        last_byte_ = started_;
        window_start_ = started_;
        VANTO_CHECK(pump([this] { return headers_done_; }));
        if (!headers_done_) return fail(transfer_error());
        return {};
    }

    int status() const override { return status_; }

    std::optional<std::string> header(std::string_view name) const override {
        for (auto it = header_list_.rbegin(); it != header_list_.rend(); ++it) {
            if (equal_ignoring_ascii_case(it->first, name)) return it->second;
        }
        return std::nullopt;
    }

    Result<std::size_t> read(std::span<std::uint8_t> into) override {
        if (into.empty()) return std::size_t{0};
        if (pending_at_ == pending_.size()) {
            if (failure_) return fail(*failure_);
            if (paused_) {
                paused_ = false;
                // The reader was busy, not the server: the idle and speed
                // measures start again from here.
                last_byte_ = SteadyClock::now();
                window_start_ = last_byte_;
                window_bytes_ = received_;
                curl_easy_pause(easy_, CURLPAUSE_CONT);
            }
            if (auto pumped = pump([this] { return pending_at_ < pending_.size(); }); !pumped) {
                return fail(pumped.error());
            }
            if (pending_at_ == pending_.size()) {
                if (done_ && (result_ == CURLE_OK || result_ == CURLE_PARTIAL_FILE)) return std::size_t{0};
                if (!failure_) remember(HttpFault::failed, transfer_error());
                return fail(*failure_);
            }
        }
        std::size_t n = std::min(into.size(), pending_.size() - pending_at_);
        std::memcpy(into.data(), pending_.data() + pending_at_, n);
        pending_at_ += n;
        if (pending_at_ == pending_.size()) {
            pending_.clear();
            pending_at_ = 0;
        }
        return n;
    }

    HttpFault fault() const override { return fault_; }

private:
    static std::size_t on_header(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<CurlResponse*>(user);
        std::size_t n = size * count;
        std::string_view line(data, n);
        self->last_byte_ = SteadyClock::now();
        if (line.starts_with("HTTP/")) {
            // A new status line (after an interim 1xx): what came before is void.
            self->header_list_.clear();
            self->status_ = 0;
            auto space = line.find(' ');
            if (space != std::string_view::npos) {
                std::string_view rest = line.substr(space + 1);
                int code = 0;
                std::size_t digits = 0;
                while (digits < rest.size() && digits < 3 && rest[digits] >= '0' && rest[digits] <= '9') {
                    code = code * 10 + (rest[digits] - '0');
                    ++digits;
                }
                if (digits == 3) self->status_ = code;
            }
        } else if (trim(line).empty()) {
            if (self->status_ >= 200) self->headers_done_ = true;
        } else if (auto colon = line.find(':'); colon != std::string_view::npos) {
            self->header_list_.emplace_back(std::string(trim(line.substr(0, colon))),
                                            std::string(trim(line.substr(colon + 1))));
        }
        return n;
    }

    static std::size_t on_body(char* data, std::size_t size, std::size_t count, void* user) {
        auto* self = static_cast<CurlResponse*>(user);
        std::size_t n = size * count;
        if (self->pending_.size() - self->pending_at_ >= kPendingLimit) {
            self->paused_ = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (self->pending_at_ > 0) {
            self->pending_.erase(self->pending_.begin(), self->pending_.begin() + static_cast<long>(self->pending_at_));
            self->pending_at_ = 0;
        }
        self->pending_.insert(self->pending_.end(), data, data + n);
        self->received_ += n;
        self->last_byte_ = SteadyClock::now();
        return n;
    }

    std::string transfer_error() const {
        if (failure_) return *failure_;
        CURLcode code = done_ ? result_ : CURLE_OK;
        if (code == CURLE_OK) return "the connection closed before a response";
        std::string text = curl_easy_strerror(code);
        if (errbuf_[0] != '\0') text = fmt::format("{} ({})", text, trim(errbuf_));
        return text;
    }

    void remember(HttpFault fault, std::string text) {
        fault_ = fault;
        failure_ = std::move(text);
        if (added_) {
            curl_multi_remove_handle(multi_, easy_);
            added_ = false;
        }
    }

    // Runs the transfer until `ready` holds, the transfer ends or a limit ends it.
    template <class Ready>
    Result<void> pump(Ready ready) {
        while (!ready() && !done_ && !failure_ && !paused_) {
            int running = 0;
            if (curl_multi_perform(multi_, &running) != CURLM_OK) {
                remember(HttpFault::failed, "the HTTPS transfer failed");
                break;
            }
            int left = 0;
            while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
                if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy_) {
                    done_ = true;
                    result_ = msg->data.result;
                }
            }
            if (ready() || done_ || paused_) break;
            auto now = SteadyClock::now();
            if (request_.overall_limit && now - started_ >= *request_.overall_limit) {
                remember(HttpFault::failed,
                         fmt::format("the request took longer than {} ms", request_.overall_limit->count()));
                break;
            }
            if (now - last_byte_ >= settings_.idle_limit) {
                remember(HttpFault::failed,
                         fmt::format("nothing arrived for {} ms", settings_.idle_limit.count()));
                break;
            }
            if (request_.min_speed && request_.min_speed->window.count() > 0 &&
                now - window_start_ >= request_.min_speed->window) {
                if (received_ - window_bytes_ < request_.min_speed->bytes) {
                    remember(HttpFault::too_slow,
                             fmt::format("fewer than {} bytes arrived in {} ms", request_.min_speed->bytes,
                                         request_.min_speed->window.count()));
                    break;
                }
                window_start_ = now;
                window_bytes_ = received_;
            }
            curl_multi_poll(multi_, nullptr, 0, static_cast<int>(kPollSlice.count()), nullptr);
        }
        if (failure_) return fail(*failure_);
        return {};
    }

    CURLM* multi_;
    const HttpsSettings& settings_;
    HttpRequest request_;
    CURL* easy_ = nullptr;
    curl_slist* headers_ = nullptr;
    bool added_ = false;
    char errbuf_[CURL_ERROR_SIZE]{};

    int status_ = 0;
    bool headers_done_ = false;
    std::vector<std::pair<std::string, std::string>> header_list_;
    std::vector<std::uint8_t> pending_;
    std::size_t pending_at_ = 0;
    bool paused_ = false;
    bool done_ = false;
    CURLcode result_ = CURLE_OK;
    std::optional<std::string> failure_;
    HttpFault fault_ = HttpFault::none;

    SteadyClock::time_point started_;
    SteadyClock::time_point last_byte_;
    SteadyClock::time_point window_start_;
    std::uint64_t received_ = 0;
    std::uint64_t window_bytes_ = 0;
};

class CurlClient final : public HttpClient {
public:
    explicit CurlClient(HttpsSettings settings) : settings_(std::move(settings)) {
        // Counted by libcurl and safe across threads (this libcurl is built
        // thread-safe): each client holds the library for its life.
        curl_global_init(CURL_GLOBAL_DEFAULT);
        multi_ = curl_multi_init();
        if (settings_.trust_file) {
            trust_file_ = settings_.trust_file->string();
            have_store_ = exists_as(trust_file_.c_str(), false);
            return;
        }
        // The system store: the bundle or the folder libcurl was built to use.
        if (CURL* probe = curl_easy_init()) {
            char* file = nullptr;
            char* folder = nullptr;
            curl_easy_getinfo(probe, CURLINFO_CAINFO, &file);
            curl_easy_getinfo(probe, CURLINFO_CAPATH, &folder);
            if (exists_as(file, false)) trust_file_ = file;
            if (exists_as(folder, true)) trust_folder_ = folder;
            curl_easy_cleanup(probe);
        }
        have_store_ = !trust_file_.empty() || !trust_folder_.empty();
    }

    ~CurlClient() override {
        if (multi_) curl_multi_cleanup(multi_);
        curl_global_cleanup();
    }

    CurlClient(const CurlClient&) = delete;
    CurlClient& operator=(const CurlClient&) = delete;

    Result<std::unique_ptr<HttpResponse>> get(const HttpRequest& request) override {
        if (!have_store_) return fail(std::string(kNoStore));
        if (!multi_) return fail("the HTTPS client could not be created");
        auto response = std::make_unique<CurlResponse>(multi_, settings_, request);
        VANTO_CHECK(response->start(trust_file_, trust_folder_));
        return std::unique_ptr<HttpResponse>(std::move(response));
    }

private:
    HttpsSettings settings_;
    CURLM* multi_ = nullptr;
    std::string trust_file_;
    std::string trust_folder_;
    bool have_store_ = false;
};

}  // namespace

std::unique_ptr<HttpClient> make_https_client(const HttpsSettings& settings) {
    return std::make_unique<CurlClient>(settings);
}

bool equal_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (ascii_lower(a[i]) != ascii_lower(b[i])) return false;
    }
    return true;
}

}  // namespace vanto::patch

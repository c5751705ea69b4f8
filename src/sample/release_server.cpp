#include "sample/release_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>
#include <fstream>

#include <fmt/core.h>

#include "platform/panic.hpp"

namespace vanto::sample {
namespace fs = std::filesystem;
using std::chrono::milliseconds;
using SteadyClock = std::chrono::steady_clock;

namespace {

constexpr milliseconds kSocketSlice{100};
constexpr milliseconds kConnectionPatience{10000};
constexpr std::size_t kRequestLimit = 16384;
constexpr std::size_t kBodyChunk = std::size_t{1} << 20;

struct SslFree {
    void operator()(SSL* s) const { SSL_free(s); }
};

std::string_view reason(int status) {
    switch (status) {
        case 200: return "OK";
        case 204: return "No Content";
        case 206: return "Partial Content";
        case 301: return "Moved Permanently";
        case 304: return "Not Modified";
        case 404: return "Not Found";
        case 503: return "Service Unavailable";
        default: return "Status";
    }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// A request path as a path under the root, or none when it would leave it.
std::optional<fs::path> under_root(const fs::path& root, std::string_view path) {
    if (auto q = path.find('?'); q != std::string_view::npos) path = path.substr(0, q);
    if (!path.starts_with('/') || path.find('\\') != std::string_view::npos) return std::nullopt;
    fs::path out = root;
    std::size_t at = 1;
    while (at <= path.size()) {
        std::size_t end = path.find('/', at);
        if (end == std::string_view::npos) end = path.size();
        std::string_view part = path.substr(at, end - at);
        if (part == "..") return std::nullopt;
        if (!part.empty() && part != ".") out /= std::string(part);
        at = end + 1;
    }
    return out;
}

std::string gzip(std::string_view bytes) {
    z_stream z{};
    if (deflateInit2(&z, 6, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK) vanto::panic("gzip: deflateInit2");
    std::string out(deflateBound(&z, static_cast<uLong>(bytes.size())) + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    z.avail_in = static_cast<uInt>(bytes.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) vanto::panic("gzip: deflate");
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

Result<SSL_CTX*> context_for(const ServerIdentity& identity) {
    SSL_CTX* ctx = SSL_CTX_new(TLS_server_method());
    if (!ctx) return fail("release server: cannot make a TLS context");
    SSL_CTX_set_min_proto_version(ctx, TLS1_2_VERSION);
    BIO* cert_bio = BIO_new_mem_buf(identity.certificate.data(), static_cast<int>(identity.certificate.size()));
    BIO* key_bio = BIO_new_mem_buf(identity.private_key.data(), static_cast<int>(identity.private_key.size()));
    X509* cert = cert_bio ? PEM_read_bio_X509(cert_bio, nullptr, nullptr, nullptr) : nullptr;
    EVP_PKEY* key = key_bio ? PEM_read_bio_PrivateKey(key_bio, nullptr, nullptr, nullptr) : nullptr;
    bool ok = cert && key && SSL_CTX_use_certificate(ctx, cert) == 1 && SSL_CTX_use_PrivateKey(ctx, key) == 1 &&
              SSL_CTX_check_private_key(ctx) == 1;
    X509_free(cert);
    EVP_PKEY_free(key);
    BIO_free(cert_bio);
    BIO_free(key_bio);
    if (!ok) {
        SSL_CTX_free(ctx);
        return fail("release server: the certificate or its key cannot be used");
    }
    return ctx;
}

}  // namespace

struct ReleaseServer::Tls {
    std::mutex mutex;
    SSL_CTX* ctx = nullptr;
    ~Tls() { SSL_CTX_free(ctx); }
};

Result<std::unique_ptr<ReleaseServer>> ReleaseServer::start(fs::path root, const ServerIdentity& identity,
                                                            std::uint16_t port) {
    std::unique_ptr<ReleaseServer> server(new ReleaseServer());
    server->root_ = std::move(root);
    server->tls_ = std::make_unique<Tls>();
    VANTO_CHECK(server->set_identity(identity));
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return fail(fmt::format("release server: socket: {}", std::strerror(errno)));
    server->listener_ = fd;
    int yes = 1;
    ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = htons(port);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 16) != 0) {
        return fail(fmt::format("release server: cannot listen on 127.0.0.1:{}: {}", port, std::strerror(errno)));
    }
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    server->port_ = ntohs(addr.sin_port);
    ReleaseServer* self = server.get();
    server->thread_ = spawn_thread("release-server", [self] { self->run(); });
    return server;
}

ReleaseServer::~ReleaseServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    if (listener_ >= 0) ::close(listener_);
}

std::string ReleaseServer::origin() const { return fmt::format("https://127.0.0.1:{}", port_); }

Result<void> ReleaseServer::set_identity(const ServerIdentity& identity) {
    VANTO_TRY(ctx, context_for(identity));
    std::lock_guard lock(tls_->mutex);
    SSL_CTX_free(tls_->ctx);
    tls_->ctx = ctx;
    return {};
}

void ReleaseServer::set_fault(const std::string& path, ServerFault fault) {
    std::lock_guard lock(mutex_);
    faults_[path] = std::move(fault);
}

void ReleaseServer::clear_faults() {
    std::lock_guard lock(mutex_);
    faults_.clear();
}

std::vector<LoggedRequest> ReleaseServer::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::uint64_t ReleaseServer::body_bytes_sent(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = sent_.find(path);
    return it == sent_.end() ? 0 : it->second;
}

void ReleaseServer::run() {
    // A client that goes away mid-body makes a write fail, not the process end.
    sigset_t pipe_signal;
    sigemptyset(&pipe_signal);
    sigaddset(&pipe_signal, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe_signal, nullptr);
    while (!stop_) {
        pollfd p{listener_, POLLIN, 0};
        if (::poll(&p, 1, static_cast<int>(kSocketSlice.count())) <= 0) continue;
        int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
        if (fd < 0) continue;
        serve_connection(fd);
        ::close(fd);
    }
}

void ReleaseServer::serve_connection(int fd) {
    timeval slice{0, static_cast<suseconds_t>(kSocketSlice.count() * 1000)};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &slice, sizeof slice);
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &slice, sizeof slice);
    std::unique_ptr<SSL, SslFree> ssl;
    {
        std::lock_guard lock(tls_->mutex);
        ssl.reset(SSL_new(tls_->ctx));
    }
    if (!ssl || SSL_set_fd(ssl.get(), fd) != 1) return;
    const auto patience_end = SteadyClock::now() + kConnectionPatience;
    // Repeats an operation the socket's time slice interrupted, while the
    // server runs and the connection's patience lasts.
    auto retry = [&](int r) {
        int e = SSL_get_error(ssl.get(), r);
        return (e == SSL_ERROR_WANT_READ || e == SSL_ERROR_WANT_WRITE) && !stop_ && SteadyClock::now() < patience_end;
    };
    for (;;) {
        int r = SSL_accept(ssl.get());
        if (r == 1) break;
        if (!retry(r)) {
            ERR_clear_error();
            return;
        }
    }
    std::string head;
    char buf[4096];
    while (head.find("\r\n\r\n") == std::string::npos) {
        if (head.size() > kRequestLimit) return;
        int r = SSL_read(ssl.get(), buf, sizeof buf);
        if (r > 0) {
            head.append(buf, static_cast<std::size_t>(r));
        } else if (!retry(r)) {
            ERR_clear_error();
            return;
        }
    }
    // The request line and the headers the log keeps.
    LoggedRequest logged;
    std::string_view rest(head);
    auto line_end = rest.find("\r\n");
    std::string_view request_line = rest.substr(0, line_end);
    rest.remove_prefix(line_end + 2);
    auto first_space = request_line.find(' ');
    auto second_space = request_line.find(' ', first_space + 1);
    if (first_space == std::string_view::npos || second_space == std::string_view::npos) return;
    std::string_view method = request_line.substr(0, first_space);
    logged.path = std::string(request_line.substr(first_space + 1, second_space - first_space - 1));
    while (!rest.empty()) {
        auto end = rest.find("\r\n");
        std::string_view line = rest.substr(0, end);
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 2);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        std::string_view name = trim(line.substr(0, colon));
        std::string value(trim(line.substr(colon + 1)));
        if (same_name(name, "Range")) logged.range = value;
        if (same_name(name, "Accept-Encoding")) logged.accept_encoding = value;
        if (same_name(name, "Cache-Control")) logged.cache_control = value;
        if (same_name(name, "User-Agent")) logged.user_agent = value;
    }
    ServerFault fault;
    {
        std::lock_guard lock(mutex_);
        requests_.push_back(logged);
        if (auto it = faults_.find(logged.path); it != faults_.end()) fault = it->second;
    }

    // A body may take long: writes wait for the client as long as the server runs.
    auto send_all = [&](std::string_view bytes) {
        while (!bytes.empty()) {
            int r = SSL_write(ssl.get(), bytes.data(), static_cast<int>(std::min<std::size_t>(bytes.size(), 1 << 30)));
            if (r > 0) {
                bytes.remove_prefix(static_cast<std::size_t>(r));
            } else if (int e = SSL_get_error(ssl.get(), r); !(e == SSL_ERROR_WANT_WRITE || e == SSL_ERROR_WANT_READ) ||
                                                             stop_) {
                ERR_clear_error();
                return false;
            }
        }
        return true;
    };
    auto pause = [&](milliseconds wait) {
        auto end = SteadyClock::now() + wait;
        while (!stop_ && SteadyClock::now() < end) std::this_thread::sleep_for(std::min(milliseconds(10), wait));
    };
    auto finish = [&] { SSL_shutdown(ssl.get()); };

    pause(fault.header_delay);
    if (stop_) return;
    auto file = under_root(root_, logged.path);
    std::error_code ec;
    bool exists = method == "GET" && file && fs::is_regular_file(*file, ec);
    std::uint64_t size = exists ? fs::file_size(*file, ec) : 0;
    std::optional<std::uint64_t> range_start;
    if (logged.range && logged.range->starts_with("bytes=") && logged.range->ends_with("-")) {
        std::uint64_t n = 0;
        std::string_view digits = std::string_view(*logged.range).substr(6);
        digits.remove_suffix(1);
        bool ok = !digits.empty();
        for (char c : digits) ok = ok && c >= '0' && c <= '9' && (n = n * 10 + static_cast<std::uint64_t>(c - '0'), true);
        if (ok && n < size) range_start = n;
    }
    int status = fault.status.value_or(exists ? (range_start ? 206 : 200) : 404);
    if ((status == 200 || status == 206) && !exists) status = 404;
    std::string headers = fmt::format("HTTP/1.1 {} {}\r\nConnection: close\r\n", status, reason(status));
    if (status == 204 || status == 304) {
        send_all(headers + "\r\n");
        finish();
        return;
    }
    if (status == 301) {
        send_all(headers + fmt::format("Location: http://127.0.0.1:{}{}\r\nContent-Length: 0\r\n\r\n", port_,
                                       logged.path));
        finish();
        return;
    }
    if (status != 200 && status != 206) {
        std::string body = fmt::format("{} {}\n", status, reason(status));
        send_all(headers + fmt::format("Content-Type: text/plain\r\nContent-Length: {}\r\n\r\n{}", body.size(), body));
        finish();
        return;
    }
    std::uint64_t offset = status == 206 ? range_start.value_or(0) : 0;
    if (status == 206 && !fault.no_range) {
        headers += fmt::format("Content-Range: {}\r\n",
                               fault.content_range.value_or(fmt::format("bytes {}-{}/{}", offset, size - 1, size)));
    }
    std::ifstream in(*file, std::ios::binary);
    in.seekg(static_cast<std::streamoff>(offset));
    std::string compressed;
    std::uint64_t body_size = size - offset;
    if (fault.gzip) {
        std::string plain(static_cast<std::size_t>(body_size), '\0');
        in.read(plain.data(), static_cast<std::streamsize>(plain.size()));
        compressed = gzip(plain);
        body_size = compressed.size();
        headers += "Content-Encoding: gzip\r\n";
    }
    const std::uint64_t declared = body_size + fault.extra_bytes;
    headers += fmt::format("Content-Type: application/octet-stream\r\nContent-Length: {}\r\n\r\n", declared);
    if (!send_all(headers)) return;
    std::uint64_t to_send = fault.cut_after ? std::min(*fault.cut_after, declared) : declared;
    std::uint64_t sent = 0;
    std::string chunk;
    std::size_t compressed_at = 0;
    auto count = [&](std::uint64_t n) {
        sent += n;
        std::lock_guard lock(mutex_);
        sent_[logged.path] += n;
    };
    while (sent < to_send && !stop_) {
        std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(to_send - sent, kBodyChunk));
        if (fault.trickle) want = 1;
        chunk.clear();
        if (sent < body_size) {
            std::size_t from_body = static_cast<std::size_t>(std::min<std::uint64_t>(want, body_size - sent));
            if (fault.gzip) {
                chunk.assign(compressed, compressed_at, from_body);
                compressed_at += from_body;
            } else {
                chunk.resize(from_body);
                in.read(chunk.data(), static_cast<std::streamsize>(from_body));
            }
        }
        chunk.resize(want, 'x');
        if (!send_all(chunk)) return;
        count(chunk.size());
        if (fault.trickle) pause(*fault.trickle);
    }
    finish();
}

}  // namespace vanto::sample

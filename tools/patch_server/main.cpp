// patch_server --root <dir> [--port N] --cert <pem> --key <pem>
// Serves a release root (make_release's out dir) over HTTPS on 127.0.0.1 until
// interrupted; prints its address first.
#include <signal.h>

#include <charconv>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "sample/release_server.hpp"

namespace {

int usage() {
    std::cerr << "usage: patch_server --root <dir> [--port N] --cert <certificate.pem> --key <key.pem>\n";
    return 2;
}

bool read_text(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    out = s.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    std::string root, cert_file, key_file;
    unsigned port = 0;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string_view arg = argv[i];
        std::string_view value = argv[i + 1];
        if (arg == "--root") {
            root = value;
        } else if (arg == "--cert") {
            cert_file = value;
        } else if (arg == "--key") {
            key_file = value;
        } else if (arg == "--port") {
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), port);
            if (ec != std::errc() || end != value.data() + value.size() || port > 65535) return usage();
        } else {
            return usage();
        }
    }
    if (argc % 2 == 0 || root.empty() || cert_file.empty() || key_file.empty()) return usage();
    vanto::sample::ServerIdentity identity;
    if (!read_text(cert_file, identity.certificate) || !read_text(key_file, identity.private_key)) {
        std::cerr << "patch_server: cannot read the certificate or the key\n";
        return 1;
    }
    // The signals are taken by sigwait below, on this thread only.
    sigset_t stop_signals;
    sigemptyset(&stop_signals);
    sigaddset(&stop_signals, SIGINT);
    sigaddset(&stop_signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop_signals, nullptr);
    auto server = vanto::sample::ReleaseServer::start(root, identity, static_cast<std::uint16_t>(port));
    if (!server) {
        std::cerr << "patch_server: " << server.error().full() << "\n";
        return 1;
    }
    std::cout << (*server)->origin() << std::endl;
    int signal_number = 0;
    sigwait(&stop_signals, &signal_number);
    return 0;
}

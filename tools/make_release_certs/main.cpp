// make_release_certs <dir>
// Writes a test authority and the certificates of a local release server
// (ca.pem, server.pem, server.key and the untrusted and other-host pairs) for
// the developer's patch server; the program trusts ca.pem through VANTO_RELEASE_CA.
#include <iostream>

#include "sample/release_ca.hpp"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_release_certs <dir>\n";
        return 2;
    }
    auto certs = vanto::sample::make_release_certificates();
    if (!certs) {
        std::cerr << certs.error().full() << "\n";
        return 1;
    }
    if (auto written = vanto::sample::write_release_certificates(*certs, argv[1]); !written) {
        std::cerr << written.error().full() << "\n";
        return 1;
    }
    return 0;
}

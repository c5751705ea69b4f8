#pragma once
// Certificates for a local release server: an authority with a server
// certificate for 127.0.0.1 and "localhost", a second authority nobody trusts
// with a certificate for the same names, and a certificate of the first
// authority for another host name. PEM texts, made fresh on each call.
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/error.hpp"

namespace vanto::sample {

// A certificate and its private key, both PEM.
struct ServerIdentity {
    std::string certificate;
    std::string private_key;
};

struct ReleaseCertificates {
    std::string authority;            // the trusted authority's certificate
    ServerIdentity server;            // 127.0.0.1 and localhost, by the authority
    std::string untrusted_authority;  // a second authority
    ServerIdentity untrusted;         // 127.0.0.1 and localhost, by the second authority
    ServerIdentity other_host;        // "other-host.invalid", by the trusted authority
};

inline constexpr std::string_view kOtherHostName = "other-host.invalid";

Result<ReleaseCertificates> make_release_certificates();

// Writes ca.pem, server.pem, server.key, untrusted-ca.pem, untrusted.pem,
// untrusted.key, other-host.pem and other-host.key into the folder.
Result<void> write_release_certificates(const ReleaseCertificates& certificates, const std::filesystem::path& folder);

}  // namespace vanto::sample

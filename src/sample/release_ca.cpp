#include "sample/release_ca.hpp"

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <memory>
#include <random>

#include "sample/file_out.hpp"

namespace vanto::sample {
namespace {

struct KeyFree {
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct CertFree {
    void operator()(X509* c) const { X509_free(c); }
};
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using Cert = std::unique_ptr<X509, CertFree>;

struct Signed {
    Key key;
    Cert cert;
};

Result<Key> new_key() {
    Key key(EVP_EC_gen("P-256"));
    if (!key) return fail("release certificates: cannot make a key");
    return key;
}

bool add_extension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) return false;
    bool ok = X509_add_ext(cert, ext, -1) == 1;
    X509_EXTENSION_free(ext);
    return ok;
}

// A certificate for `common_name`, signed by `issuer` (itself when none).
Result<Signed> make_certificate(const char* common_name, const char* alt_names, const Signed* issuer) {
    VANTO_TRY(key, new_key());
    Cert cert(X509_new());
    if (!cert) return fail("release certificates: out of memory");
    std::random_device rd;
    bool ok = X509_set_version(cert.get(), 2) == 1 &&
              ASN1_INTEGER_set(X509_get_serialNumber(cert.get()), static_cast<long>(rd() & 0x7FFFFFFF) + 1) == 1 &&
              X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600) != nullptr &&
              X509_gmtime_adj(X509_getm_notAfter(cert.get()), 60L * 60 * 24 * 365) != nullptr &&
              X509_set_pubkey(cert.get(), key.get()) == 1;
    X509_NAME* name = X509_get_subject_name(cert.get());
    ok = ok && X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                                          reinterpret_cast<const unsigned char*>(common_name), -1, -1, 0) == 1;
    X509* issuer_cert = issuer ? issuer->cert.get() : cert.get();
    ok = ok && X509_set_issuer_name(cert.get(), X509_get_subject_name(issuer_cert)) == 1;
    if (issuer) {
        ok = ok && add_extension(cert.get(), issuer_cert, NID_basic_constraints, "critical,CA:FALSE") &&
             add_extension(cert.get(), issuer_cert, NID_key_usage, "critical,digitalSignature,keyEncipherment") &&
             add_extension(cert.get(), issuer_cert, NID_ext_key_usage, "serverAuth") &&
             add_extension(cert.get(), issuer_cert, NID_subject_alt_name, alt_names);
    } else {
        ok = ok && add_extension(cert.get(), issuer_cert, NID_basic_constraints, "critical,CA:TRUE") &&
             add_extension(cert.get(), issuer_cert, NID_key_usage, "critical,keyCertSign,cRLSign");
    }
    ok = ok && add_extension(cert.get(), issuer_cert, NID_subject_key_identifier, "hash") &&
         add_extension(cert.get(), issuer_cert, NID_authority_key_identifier, "keyid:always");
    EVP_PKEY* signer = issuer ? issuer->key.get() : key.get();
    ok = ok && X509_sign(cert.get(), signer, EVP_sha256()) > 0;
    if (!ok) return fail(fmt::format("release certificates: cannot make the certificate for {}", common_name));
    return Signed{std::move(key), std::move(cert)};
}

// The PEM text one OpenSSL writer puts into a memory BIO.
template <class Write>
Result<std::string> pem_text(Write write, std::string_view what) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio) return fail("release certificates: out of memory");
    bool ok = write(bio) == 1;
    char* data = nullptr;
    long size = BIO_get_mem_data(bio, &data);
    std::string text = ok && size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
    BIO_free(bio);
    if (text.empty()) return fail(fmt::format("release certificates: cannot write {}", what));
    return text;
}

Result<std::string> pem_of(X509* cert) {
    return pem_text([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); }, "a certificate");
}

Result<std::string> pem_of(EVP_PKEY* key) {
    return pem_text([key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); },
                    "a key");
}

Result<ServerIdentity> identity_of(const Signed& s) {
    VANTO_TRY(cert, pem_of(s.cert.get()));
    VANTO_TRY(key, pem_of(s.key.get()));
    return ServerIdentity{std::move(cert), std::move(key)};
}

}  // namespace

Result<ReleaseCertificates> make_release_certificates() {
    constexpr const char* kLocalNames = "IP:127.0.0.1,DNS:localhost";
    VANTO_TRY(ca, make_certificate("Kyn Vastrelon test release authority", nullptr, nullptr));
    VANTO_TRY(server, make_certificate("127.0.0.1", kLocalNames, &ca));
    VANTO_TRY(other_ca, make_certificate("Untrusted test authority", nullptr, nullptr));
    VANTO_TRY(untrusted, make_certificate("127.0.0.1", kLocalNames, &other_ca));
    const std::string other_names = fmt::format("DNS:{}", kOtherHostName);
    VANTO_TRY(other_host, make_certificate(std::string(kOtherHostName).c_str(), other_names.c_str(), &ca));
    ReleaseCertificates out;
    VANTO_TRY(ca_pem, pem_of(ca.cert.get()));
    VANTO_TRY(other_ca_pem, pem_of(other_ca.cert.get()));
    out.authority = std::move(ca_pem);
    out.untrusted_authority = std::move(other_ca_pem);
    VANTO_TRY(server_id, identity_of(server));
    VANTO_TRY(untrusted_id, identity_of(untrusted));
    VANTO_TRY(other_id, identity_of(other_host));
    out.server = std::move(server_id);
    out.untrusted = std::move(untrusted_id);
    out.other_host = std::move(other_id);
    return out;
}

Result<void> write_release_certificates(const ReleaseCertificates& c, const std::filesystem::path& folder) {
    auto put = [&](std::string_view name, const std::string& text) {
        return write_under(folder, name, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    };
    VANTO_CHECK(put("ca.pem", c.authority));
    VANTO_CHECK(put("server.pem", c.server.certificate));
    VANTO_CHECK(put("server.key", c.server.private_key));
    VANTO_CHECK(put("untrusted-ca.pem", c.untrusted_authority));
    VANTO_CHECK(put("untrusted.pem", c.untrusted.certificate));
    VANTO_CHECK(put("untrusted.key", c.untrusted.private_key));
    VANTO_CHECK(put("other-host.pem", c.other_host.certificate));
    VANTO_CHECK(put("other-host.key", c.other_host.private_key));
    return {};
}

}  // namespace vanto::sample

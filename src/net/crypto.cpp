#include "net/crypto.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstring>

#include "platform/byte_order.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "platform/secret.hpp"

namespace vanto::net {

namespace crypto_detail {


// The documented default of the session-key setting (docs/protocol.md).
constexpr std::string_view kDefaultSessionKey = "KynVastrelon2026";
constexpr std::uint32_t kDelta = 0x9E3779B9u;

using platform::load_u32_le;
void store_word(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::array<std::uint32_t, 4> key_words(const SessionKey& key) {
    return {load_u32_le(&key[0]), load_u32_le(&key[4]), load_u32_le(&key[8]), load_u32_le(&key[12])};
}

std::uint32_t mx(std::uint32_t sum, std::uint32_t y, std::uint32_t z, std::size_t p, std::uint32_t e,
                 const std::array<std::uint32_t, 4>& k) {
    return (((z >> 5) ^ (y << 2)) + ((y >> 3) ^ (z << 4))) ^ ((sum ^ y) + (k[(p & 3) ^ e] ^ z));
}

// Corrected Block TEA over n >= 2 little-endian words at `p`.
void btea_encode(std::uint8_t* p, std::size_t n, const std::array<std::uint32_t, 4>& k) {
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = load_u32_le(p + 4 * i);
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n), sum = 0, z = v[n - 1], y;
    while (rounds-- > 0) {
        sum += kDelta;
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t q;
        for (q = 0; q < n - 1; ++q) {
            y = v[q + 1];
            z = v[q] += mx(sum, y, z, q, e, k);
        }
        y = v[0];
        z = v[n - 1] += mx(sum, y, z, q, e, k);
    }
    for (std::size_t i = 0; i < n; ++i) store_word(p + 4 * i, v[i]);
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(v.data()), v.size() * 4));
}

void btea_decode(std::uint8_t* p, std::size_t n, const std::array<std::uint32_t, 4>& k) {
    std::vector<std::uint32_t> v(n);
    for (std::size_t i = 0; i < n; ++i) v[i] = load_u32_le(p + 4 * i);
    std::uint32_t rounds = 6 + 52 / static_cast<std::uint32_t>(n), sum = rounds * kDelta, y = v[0], z;
    while (rounds-- > 0) {
        std::uint32_t e = (sum >> 2) & 3;
        std::size_t q;
        for (q = n - 1; q > 0; --q) {
            z = v[q - 1];
            y = v[q] -= mx(sum, y, z, q, e, k);
        }
        z = v[n - 1];
        y = v[0] -= mx(sum, y, z, q, e, k);
        sum -= kDelta;
    }
    for (std::size_t i = 0; i < n; ++i) store_word(p + 4 * i, v[i]);
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(v.data()), v.size() * 4));
}

void check_window(std::size_t n) {
    if (n < 8) vanto::panic("xxtea: a hidden field window needs at least 8 bytes");
}

}  // namespace crypto_detail

std::optional<SessionKey> parse_session_key(std::string_view text) {
    if (text.size() != 16) return std::nullopt;
    SessionKey key{};
    for (std::size_t i = 0; i < 16; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) return std::nullopt;
        key[i] = c;
    }
    return key;
}

SessionKey session_key_setting() {
    
    if (auto env = platform::env_var("VANTO_SESSION_KEY")) {
        auto key = parse_session_key(*env);
        platform::wipe(*env);
        if (key) return *key;
        log::warn(kLogTarget, "VANTO_SESSION_KEY is not 16 printable ASCII characters: ignored");
    }
    return *parse_session_key(crypto_detail::kDefaultSessionKey);
}

void xxtea_hide_field(std::span<std::uint8_t> window, const SessionKey& key) {
    crypto_detail::check_window(window.size());
    auto k = crypto_detail::key_words(key);
    std::size_t words = window.size() / 4;
    crypto_detail::btea_encode(window.data(), words, k);
    if (window.size() % 4) crypto_detail::btea_encode(window.data() + window.size() - words * 4, words, k);
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(k.data()), sizeof k));
}

void xxtea_reveal_field(std::span<std::uint8_t> window, const SessionKey& key) {
    crypto_detail::check_window(window.size());
    auto k = crypto_detail::key_words(key);
    std::size_t words = window.size() / 4;
    if (window.size() % 4) crypto_detail::btea_decode(window.data() + window.size() - words * 4, words, k);
    crypto_detail::btea_decode(window.data(), words, k);
    platform::wipe(std::span(reinterpret_cast<std::uint8_t*>(k.data()), sizeof k));
}

Mac hello_mac(const SessionKey& key, std::initializer_list<std::span<const std::uint8_t>> parts) {
    std::vector<std::uint8_t> joined;
    for (auto part : parts) joined.insert(joined.end(), part.begin(), part.end());
    Mac out{};
    unsigned int len = 0;
    if (!HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), joined.data(), joined.size(), out.data(),
              &len))
        vanto::panic("hello: HMAC-SHA256 is not available");
    return out;
}

bool macs_equal(const Mac& a, std::span<const std::uint8_t> b) {
    return b.size() == a.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

void random_bytes(std::span<std::uint8_t> out) {
    if (RAND_bytes(out.data(), static_cast<int>(out.size())) != 1)
        vanto::panic("no secure random source for the hello");
}

}  // namespace vanto::net

#include "data/crypt.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fmt/core.h>

#include <algorithm>
#include <memory>
#include <optional>

#include "data/keys.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"

namespace vanto::data {

namespace crypt_detail {

struct CipherCtxFree {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Wipes a copy of key material when it goes out of scope.
struct WipedKey {
    std::vector<std::uint8_t> bytes;
    ~WipedKey() {
        if (!bytes.empty()) OPENSSL_cleanse(bytes.data(), bytes.size());
    }
};

// Deciphers an enciphered file. None: the input carries no header (plain file);
// an error: the key it names cannot be had.
Result<std::optional<Bytes>> decipher(std::span<const std::uint8_t> bytes, const DataKeys& keys,
                                      TrailingZeros zeros) {
    if (bytes.size() < kCryptHeaderSize) return std::nullopt;
    std::uint32_t number = platform::load_u32_le(bytes.data());
    if (number < 1 || number > kDataKeyCount) return std::nullopt;

    auto key_bytes = data_key_bytes(keys, number);
    if (!key_bytes) return fail(key_bytes.error());
    WipedKey key{std::move(*key_bytes)};

    Bytes body(bytes.begin() + kCryptHeaderSize, bytes.end());
    if (!aes_ecb_decrypt(key.bytes, body))
        return fail(fmt::format("data key {} has an unusable length of {} bytes ({})", number, key.bytes.size(),
                                kDataKeysFileName));
    if (zeros == TrailingZeros::trim) {
        std::size_t n = body.size();
        while (n > 0 && body[n - 1] == 0) --n;
        body.resize(n);
    }
    return std::optional<Bytes>(std::move(body));
}

}  // namespace crypt_detail

bool aes_ecb_decrypt(std::span<const std::uint8_t> key, std::span<std::uint8_t> buffer) {
    const EVP_CIPHER* cipher = nullptr;
    switch (key.size()) {
        case 16: cipher = EVP_aes_128_ecb(); break;
        case 24: cipher = EVP_aes_192_ecb(); break;
        case 32: cipher = EVP_aes_256_ecb(); break;
        default: return false;
    }
    std::size_t whole = buffer.size() / kAesBlockSize * kAesBlockSize;
    if (whole == 0) return true;

    std::unique_ptr<EVP_CIPHER_CTX, crypt_detail::CipherCtxFree> ctx(EVP_CIPHER_CTX_new());
    if (!ctx || EVP_DecryptInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr) != 1) return false;
    EVP_CIPHER_CTX_set_padding(ctx.get(), 0);
    // EVP takes an int length; decipher in chunks of whole blocks so files of
    // any size work.
    constexpr std::size_t kChunk = std::size_t{1} << 30;
    for (std::size_t at = 0; at < whole; at += kChunk) {
        std::size_t len = std::min(kChunk, whole - at);
        int out_len = 0;
        if (EVP_DecryptUpdate(ctx.get(), buffer.data() + at, &out_len, buffer.data() + at, static_cast<int>(len)) != 1)
            return false;
    }
    return true;
}

Bytes decrypt_data_file(std::span<const std::uint8_t> bytes, const DataKeys& keys, TrailingZeros zeros) {
    auto result = crypt_detail::decipher(bytes, keys, zeros);
    if (result && *result) return std::move(**result);
    return Bytes(bytes.begin(), bytes.end());
}

Result<Bytes> decrypt_named_data_file(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                      const DataKeys& keys, TrailingZeros zeros) {
    auto result = crypt_detail::decipher(bytes, keys, zeros);
    if (!result) return fail(fmt::format("{}: {}", file_name, result.error().message));
    if (*result) return std::move(**result);
    return Bytes(bytes.begin(), bytes.end());
}

Bytes decrypt_data_file_or_warn(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                const DataKeys& keys, std::string_view log_target, TrailingZeros zeros) {
    auto plain = decrypt_named_data_file(file_name, bytes, keys, zeros);
    if (plain) return std::move(*plain);
    log::warn(log_target, "{}", plain.error().full());
    return {};
}

}  // namespace vanto::data

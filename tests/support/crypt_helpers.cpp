#include "support/crypt_helpers.hpp"

#include <openssl/evp.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace vanto::test {

data::DataKeys test_data_keys() {
    data::DataKeys keys;
    keys.aes_keys[0] = "VantoTestKey0001";
    keys.aes_keys[1] = "vanto#test;key=2";
    keys.aes_keys[2] = "Vanto test key number three 0003";
    keys.aes_keys[3] = "VANTO-TEST-KEY-NUMBER-FOUR-00004";
    keys.aes_keys[4] = "vanto.test.key.number.five.00005";
    keys.aes_keys[5] = "Vanto_Test_Key_Number_Six_000006";
    keys.aes_keys[6] = "~vanto test key number seven 07~";
    keys.aes_keys[7] = "VantoTestKeyNumberEight000000008";
    keys.transform_mask = 0x5A;
    keys.transform_addend = 0x91;
    for (std::size_t t = 1; t < data::kEncodeTypeCount; ++t) {
        std::array<std::uint8_t, data::kEncodeTableSize> table{};
        // An odd multiplier makes each table a permutation of 0..255.
        for (std::size_t b = 0; b < table.size(); ++b)
            table[b] = static_cast<std::uint8_t>(b * (2 * t + 1) + 3 * t + 1);
        keys.encode_tables[t] = table;
    }
    keys.extra["mtf.seed"] = "305419896";
    keys.extra["container.magic"] = "0x2A";
    return keys;
}

void aes_ecb_encrypt(std::span<const std::uint8_t> key, std::span<std::uint8_t> buffer) {
    const EVP_CIPHER* cipher = key.size() == 16   ? EVP_aes_128_ecb()
                               : key.size() == 24 ? EVP_aes_192_ecb()
                               : key.size() == 32 ? EVP_aes_256_ecb()
                                                  : nullptr;
    if (!cipher) throw std::invalid_argument("aes_ecb_encrypt: key of " + std::to_string(key.size()) + " bytes");
    std::size_t whole = buffer.size() / data::kAesBlockSize * data::kAesBlockSize;
    if (whole == 0) return;
    std::unique_ptr<EVP_CIPHER_CTX, void (*)(EVP_CIPHER_CTX*)> ctx(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    int out_len = 0;
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), cipher, nullptr, key.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1 ||
        EVP_EncryptUpdate(ctx.get(), buffer.data(), &out_len, buffer.data(), static_cast<int>(whole)) != 1)
        throw std::runtime_error("aes_ecb_encrypt: OpenSSL failed");
}

data::Bytes encipher_data_file(std::uint32_t number, std::span<const std::uint8_t> plain,
                               const data::DataKeys& keys, Padding padding) {
    auto key = data::data_key_bytes(keys, number);
    if (!key) throw std::invalid_argument("encipher_data_file: " + key.error().message);
    data::Bytes body(plain.begin(), plain.end());
    if (padding == Padding::zeros)
        body.resize((body.size() + data::kAesBlockSize - 1) / data::kAesBlockSize * data::kAesBlockSize, 0);
    aes_ecb_encrypt(*key, body);
    data::Bytes out = {static_cast<std::uint8_t>(number), static_cast<std::uint8_t>(number >> 8),
                       static_cast<std::uint8_t>(number >> 16), static_cast<std::uint8_t>(number >> 24)};
    out.insert(out.end(), body.begin(), body.end());
    return out;
}

data::Bytes encipher_data_file(std::uint32_t number, std::string_view plain, const data::DataKeys& keys,
                               Padding padding) {
    auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(plain.data()), plain.size());
    return encipher_data_file(number, bytes, keys, padding);
}

data::Bytes encipher_data_file(std::uint32_t number, std::string_view plain, Padding padding) {
    return encipher_data_file(number, plain, test_data_keys(), padding);
}

}  // namespace vanto::test

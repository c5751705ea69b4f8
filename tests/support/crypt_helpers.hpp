#pragma once
// Test keys and tables for the data-file layer, and an encipherer that builds the
// enciphered form of a data file with them.
#include <cstdint>
#include <span>
#include <string_view>

#include "data/crypt.hpp"
#include "data/keys.hpp"

namespace vanto::test {

// All eight AES keys, the key-transform mask and addend, the 41 encode tables
// (each a permutation, none the identity) and a few container constants; made
// up for tests, fixed from run to run.
data::DataKeys test_data_keys();

// Enciphers in place every whole 16-byte block at the start of `buffer`
// (AES-128/192/256 by key length, ECB); the rest stays as it is.
void aes_ecb_encrypt(std::span<const std::uint8_t> key, std::span<std::uint8_t> buffer);

enum class Padding {
    zeros,  // pad the plaintext with zero bytes up to whole blocks, as the game's files are
    none,   // leave a last piece of 1..15 bytes unenciphered
};

// The enciphered file of `plain` under key `number` (1..8) of `keys`: the u32
// key number, then the AES-ECB body. Keys 5..8 go through the key transform.
data::Bytes encipher_data_file(std::uint32_t number, std::span<const std::uint8_t> plain,
                               const data::DataKeys& keys, Padding padding = Padding::zeros);
data::Bytes encipher_data_file(std::uint32_t number, std::string_view plain, const data::DataKeys& keys,
                               Padding padding = Padding::zeros);
// With test_data_keys().
data::Bytes encipher_data_file(std::uint32_t number, std::string_view plain, Padding padding = Padding::zeros);

}  // namespace vanto::test

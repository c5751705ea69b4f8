#pragma once
// Enciphered data files: a u32 key number 1..8 (little-endian), then an AES body
// in ECB mode. Readers pass whole files through here before decoding them; any
// file without that header comes back unchanged, so plain and enciphered copies
// of a file read the same way. The caller passes the keys (the shell holds the
// one set read from the client root).
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::data {

struct DataKeys;

using Bytes = std::vector<std::uint8_t>;

inline constexpr std::size_t kCryptHeaderSize = 4;
inline constexpr std::size_t kAesBlockSize = 16;

// Enciphered bodies are padded with zero bytes up to whole blocks. Text readers
// drop every trailing zero byte; binary readers keep them, because a binary
// file may really end in zeros (they then see at most 15 extra zero bytes of
// padding past their data, which a reader that reads by counts never reaches).
enum class TrailingZeros { trim, keep };

// The plaintext of an enciphered file, or an unchanged copy of any other input.
// A header that names a key that is not configured (or one of an unusable
// length) also gives the input unchanged. Never fails, logs nothing.
Bytes decrypt_data_file(std::span<const std::uint8_t> bytes, const DataKeys& keys,
                        TrailingZeros zeros = TrailingZeros::trim);

// Like decrypt_data_file, but a header that names a key that is not configured
// fails with "<file>: data key <k> is not configured (vanto_keys.ini)" (or the
// missing transform constant), so the caller can say why its file is unreadable.
Result<Bytes> decrypt_named_data_file(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                      const DataKeys& keys, TrailingZeros zeros = TrailingZeros::trim);

// For readers that go on with their defaults when they cannot read their file:
// the plaintext, or, when the file names a key that is not configured, one
// warning under `log_target` ("<file>: data key <k> is not configured
// (vanto_keys.ini)") and no bytes, so nothing is read from the ciphertext.
Bytes decrypt_data_file_or_warn(std::string_view file_name, std::span<const std::uint8_t> bytes,
                                const DataKeys& keys, std::string_view log_target,
                                TrailingZeros zeros = TrailingZeros::trim);

// Deciphers in place every whole 16-byte block at the start of `buffer` with
// AES-128, -192 or -256 by the key's length (16, 24, 32 bytes), ECB mode; bytes
// after the last whole block are left alone. False, changing nothing, for any
// other key length.
bool aes_ecb_decrypt(std::span<const std::uint8_t> key, std::span<std::uint8_t> buffer);

}  // namespace vanto::data

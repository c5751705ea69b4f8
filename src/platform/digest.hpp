#pragma once
// SHA-256, streaming and in one call. The one home of the digest for every
// caller that names or proves content by it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

namespace vanto::platform {

inline constexpr std::size_t kSha256Size = 32;
using Sha256Digest = std::array<std::uint8_t, kSha256Size>;

// A running SHA-256: feed bytes in any pieces, then take the digest.
class Sha256 {
public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    Sha256(const Sha256&) = delete;
    Sha256& operator=(const Sha256&) = delete;

    // A second state that has seen what this one has: texts that share a
    // beginning hash it once.
    Sha256 copy() const;

    void update(std::span<const std::uint8_t> bytes);
    void update(std::string_view text);
    // The digest of everything fed so far; the state starts over afterwards.
    Sha256Digest finish();
    // finish() as 64 lower-case hexadecimal digits.
    std::string finish_hex();

private:
    struct State;
    std::unique_ptr<State> state_;
};

// 64 lower-case hexadecimal digits, most significant first.
std::string hex_lower(const Sha256Digest& digest);

// The SHA-256 of the bytes as 64 lower-case hexadecimal digits.
std::string sha256_hex(std::span<const std::uint8_t> bytes);
std::string sha256_hex(std::string_view text);

// True when the text is exactly 64 characters, each 0-9, a-f or A-F.
bool is_sha256_hex(std::string_view text);

}  // namespace vanto::platform

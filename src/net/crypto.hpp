#pragma once
// Field hiding (XXTEA), the keyed hello's MACs, and wiping secrets from memory.
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace vanto::net {

// The 16-byte key that hides account fields and keys the hello. Its value is a
// setting, never logged.
using SessionKey = std::array<std::uint8_t, 16>;

// The session key from its setting: VANTO_SESSION_KEY when it holds exactly 16
// printable ASCII characters, else the documented default. A malformed setting
// is reported (without its value) and skipped.
SessionKey session_key_setting();
// None unless `text` is exactly 16 printable ASCII characters.
std::optional<SessionKey> parse_session_key(std::string_view text);

// Hides a field window in place with XXTEA under `key`. A window whose length is
// not a multiple of 4 is covered by two overlapping passes (the leading and the
// trailing whole words) so no byte stays in the clear. Windows are at least 8
// bytes; a shorter one is a programming error.
void xxtea_hide_field(std::span<std::uint8_t> window, const SessionKey& key);
void xxtea_reveal_field(std::span<std::uint8_t> window, const SessionKey& key);

using Mac = std::array<std::uint8_t, 32>;
// HMAC-SHA256 under the session key over the concatenation of the parts.
Mac hello_mac(const SessionKey& key, std::initializer_list<std::span<const std::uint8_t>> parts);
bool macs_equal(const Mac& a, std::span<const std::uint8_t> b);
// Fills `out` from the system's secure random source.
void random_bytes(std::span<std::uint8_t> out);

}  // namespace vanto::net

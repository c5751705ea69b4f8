#pragma once
// The sample client's Zavidid's Box: its settings file (eleven items, one of
// them missing from the item table, with chances summing to 250) and the
// texts of the server's replies in the in-game table (the removal's left out,
// so a missing key shows as itself).
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::sample {

inline constexpr std::size_t kSamplePandoraItems = 11;
inline constexpr std::uint32_t kSamplePandoraUnknownItem = 0x00090063;  // 99/9: no such item
inline constexpr std::int64_t kSamplePandoraGold = 10000;
inline constexpr std::uint16_t kSamplePandoraPremium = 50;

// The text of pandorabox.ini.
std::string_view sample_pandora_settings_text();
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> pandora_in_texts();

}  // namespace vanto::sample

#pragma once
// The sample client's NPC shop: Mirel's goods (a shop definition file, written
// enciphered with sample key 1) and the items they name, one of them with a
// name that wraps to three lines on a goods card.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"
#include "data/keys.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"

namespace vanto::sample {

inline constexpr std::uint32_t kSampleShopPotion = 0x00000046;  // 70/0: stackable, 50 a stack
inline constexpr std::uint32_t kSampleShopArrows = 0x00010046;  // 70/1: type 1, bundles of 10
inline constexpr std::uint32_t kSampleShopSword = 0x00020046;   // 70/2: any class wears it
inline constexpr std::uint32_t kSampleShopArmour = 0x00030046;  // 70/3: 2 × 2 cells
inline constexpr std::uint32_t kSampleShopCharm = 0x00040046;   // 70/4: 5 Contribution Points
inline constexpr std::uint32_t kSampleShopToken = 0x00050046;   // 70/5: needs 300 Activity Points
inline constexpr std::uint32_t kSampleShopCrown = 0x00060046;   // 70/6: dearer than the character's gold
inline constexpr std::uint32_t kSampleShopCloak = 0x00070046;   // 70/7: a long name
inline constexpr std::uint32_t kSampleShopRing = 0x00080046;    // 70/8: merchants pay 300
inline constexpr std::uint32_t kSampleShopLetter = 0x00090046;  // 70/9: merchants do not buy it
inline constexpr std::string_view kSampleMirelShop = "Mirel_Shop.txt";
// Oswin sells from sale files (pages 0 and 2); Tamsin's talk file says she
// sells nothing although her sale file exists.
inline constexpr std::uint32_t kSampleOswinClass = 0x00040002;
inline constexpr std::uint32_t kSampleTamsinClass = 0x00050002;
inline constexpr std::string_view kSampleOswinTalk = "oswin.ntk";
inline constexpr std::string_view kSampleTamsinTalk = "tamsin.ntk";

extern const std::string_view kSampleShopCrowStrings;
void add_sample_shop_crows(std::vector<rules::CrowData>& crows);

extern const std::string_view kSampleShopItemStrings;

void add_sample_shop_items(std::vector<rules::ItemData>& items);
// Mirel's shop definition file before it is enciphered.
std::string sample_mirel_shop_text();
// Writes data/glogic/Mirel_Shop.txt (already enciphered), Oswin's and
// Tamsin's sale files and their talk files (`keys` for the scrambled layouts).
Result<void> write_sample_shop_files(const std::filesystem::path& root, const data::DataKeys& keys,
                                     std::vector<std::uint8_t> mirel_shop);

}  // namespace vanto::sample

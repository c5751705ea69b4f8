#include "sample/sample_character.hpp"

#include "sample/sample_items.hpp"

namespace vanto::sample {

namespace {

constexpr std::uint8_t kCostumeStats = 0x10;

rules::ItemData& character_item(std::vector<rules::ItemData>& items, std::uint32_t id) {
    return add_sample_item(items, id, 0, static_cast<std::uint16_t>(id >> 16), 1);
}

}  // namespace

// Str 110 with fHP_STR written 2.9999998 gives 330 HP at level 1 (upward
// rounding; nearest would give 329).
const std::string_view kSampleClassStatConstants =
    "sBEGIN_STATS 25 110 15 15 10 12\r\n"
    "sLVLUP_STATS 1 0 0.5 1 0.5 0\r\n"
    "wBEGIN_AP 10\r\nfLVLUP_AP 1.5\r\nfCONV_AP 1\r\n"
    "wBEGIN_PA 5\r\nfLVLUP_PA 1\r\nfCONV_PA 1\r\n"
    "wBEGIN_SA 5\r\nfLVLUP_SA 1\r\nfCONV_SA 1\r\n"
    "wBEGIN_DP 3\r\nfLVLUP_DP 0.5\r\nfCONV_DP 1\r\n"
    "fPA_POW 1\r\nfPA_DEX 0.5\r\nfSA_POW 0.5\r\nfSA_DEX 1\r\n"
    "fMA_DEX 0.5\r\nfMA_SPI 1\r\nfMA_INT 0.5\r\n"
    "fDEFENSE_DEX 0.5\r\nfHIT_DEX 1\r\nfAVOID_DEX 1\r\n"
    "fHP_STR 2.9999998\r\nfMP_SPI 2\r\nfSP_STA 2\r\n";

const std::string_view kSampleCharacterConstants = "wDAMAGE_GRADE 5\r\nfDAMAGE_GRADE 10\r\n";

// Kind 22 (Pow) scales by 2; kind 23 (Str) is blank, so it scales by 1.
const std::string_view kSampleCharacterComments = "[EMRANDOM_OPT_SCALE]\r\n22 = 2f\r\n23 =\r\n";

const std::string_view kSampleCharacterItemStrings =
    "IN_041_000\tWarden's Sword\r\nID_041_000\tThe sample character's own blade.\r\n"
    "IN_041_001\tWarden's Mantle\r\nID_041_001\tA mantle worn over the blade; it lends strength.\r\n"
    "IN_041_002\tParade Plume\r\nID_041_002\tOnly for show.\r\n";

void add_sample_character_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& sword = character_item(items, kSampleCharacterSword);
    sword.is_equipment = 1;
    sword.equip_kind = 5;
    sword.weapon_kind = 3;
    sword.weapon_type = 3;
    sword.damage_min = 100;
    sword.damage_max = 200;
    sword.req_level_min = 1;
    for (auto& f : sword.wear_files) f = "sample_sword.cps";

    rules::ItemData& mantle = character_item(items, kSampleStatCostume);
    mantle.is_equipment = 1;
    mantle.equip_kind = 5;
    mantle.flag_byte = kCostumeStats;
    mantle.addons[0] = {8, 3};  // Pow

    rules::ItemData& plume = character_item(items, kSamplePlainCostume);
    plume.is_equipment = 1;
    plume.equip_kind = 0;
    plume.addons[0] = {8, 50};  // no costume-stats flag: never counts
}

const std::string_view kSampleBadgeFile =
    "BADGE = 1, Trailblazer\r\nBADGE = 2, Beastbane\r\nBADGE = 3, Stormcaller\r\nBADGE = 4, Ironwall\r\n"
    "BADGE = 5, Moonlit Wanderer\r\nBADGE = 6, Founder\r\nBADGE = 7, Duelist\r\nBADGE = 8, Gatewarden\r\n"
    "BADGE = 9, Skyhunter\r\nBADGE = 10, Emberheart\r\nBADGE = 11, Lorekeeper\r\nBADGE = 12, Campus Champion\r\n";

}  // namespace vanto::sample

#include "sample/sample_cards.hpp"

#include "sample/sample_items.hpp"

namespace vanto::sample {

const std::string_view kSampleCardItemStrings =
    "IN_050_000\tHair Style Card\r\nID_050_000\tPick a new hair style.\r\n"
    "IN_050_001\tHair Color Card\r\nID_050_001\tPick a new hair colour.\r\n"
    "IN_050_002\tFace Style Card\r\nID_050_002\tPick a new face.\r\n"
    "IN_050_003\tGender Change Card\r\nID_050_003\tChange your character's gender.\r\n"
    "IN_050_004\tRename Card\r\nID_050_004\tGive your character a new name.\r\n"
    "IN_050_005\tPet Rename Card\r\nID_050_005\tGive your summoned pet a new name.\r\n"
    "IN_050_006\tSchool Change Card\r\nID_050_006\tMove your character to another school.\r\n";

void add_sample_card_items(std::vector<rules::ItemData>& items) {
    constexpr std::uint32_t kCards[][2] = {{kSampleHairStyleCard, 32}, {kSampleHairColorCard, 33},
                                           {kSampleFaceCard, 53}, {kSampleGenderCard, 49},
                                           {kSampleRenameCard, 31}, {kSamplePetRenameCard, 37},
                                           {kSampleSchoolCard, 78}};
    for (const auto& [id, type] : kCards) {
        add_sample_item(items, id, type, static_cast<std::uint16_t>(id >> 16), 3);
    }
}

}  // namespace vanto::sample

#include "net/tray_wire.hpp"

namespace vanto::net {

MessageBuilder tray_select_message(std::uint16_t slot) {
    MessageBuilder b(kTraySelectType, kTraySelectSize);
    b.u16(8, slot);
    return b;
}

MessageBuilder tray_assign_message(std::uint16_t slot, std::uint32_t skill_id) {
    MessageBuilder b(kTrayAssignType, kTrayAssignSize);
    b.u16(8, slot).u32(10, skill_id);
    return b;
}

MessageBuilder tray_clear_message(std::uint16_t slot) {
    MessageBuilder b(kTrayClearType, kTrayClearSize);
    b.u16(8, slot);
    return b;
}

MessageBuilder pet_skill_message(std::uint32_t slot, std::uint32_t skill_id) {
    MessageBuilder b(slot == 0 ? kPetSkillAType : kPetSkillBType, kPetSkillSize);
    b.u32(8, skill_id).u32(12, 1);
    return b;
}

}  // namespace vanto::net

#include "club/club_rename.hpp"

#include <string>

#include "club/club_handler.hpp"

namespace vanto::club {

void rename_own_club_entries(ClubInfo& info, std::uint32_t own_char_id, std::string_view name) {
    if (info.club_id == 0) return;
    if (auto it = info.members.find(own_char_id); it != info.members.end()) it->second.name = std::string(name);
    if (is_club_master(info, own_char_id)) info.master_name = std::string(name);
}

void ClubOwnRename::own_renamed(game::GameState& state, std::string_view name) {
    rename_own_club_entries(club_.info, own_character_id(state), name);
}

}  // namespace vanto::club

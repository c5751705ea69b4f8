#pragma once
// The club's copies of the own character's name follow a rename: the own
// entry of the member map and, when the own character is the master, the
// master's name.
#include <string_view>

#include "club/club_state.hpp"
#include "game/own_rename.hpp"

namespace vanto::club {

void rename_own_club_entries(ClubInfo& info, std::uint32_t own_char_id, std::string_view name);

// The club feature's member of game::OwnRenamed.
class ClubOwnRename final : public game::OwnRenamed {
public:
    explicit ClubOwnRename(ClubState& club) : club_(club) {}
    void own_renamed(game::GameState& state, std::string_view name) override;

private:
    ClubState& club_;
};

}  // namespace vanto::club

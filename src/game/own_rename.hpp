#pragma once
// The own character's new name, for the features that keep copies of it in
// their own records (the club's member entry and master name, the party's
// member list). A signal each such feature joins
// (state.services.join<OwnRenamed>); the items feature's rename result calls
// every member.
#include <string_view>

namespace vanto::game {

struct GameState;

class OwnRenamed {
public:
    virtual ~OwnRenamed() = default;
    virtual void own_renamed(GameState& state, std::string_view name) = 0;
};

}  // namespace vanto::game

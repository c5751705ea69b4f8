#pragma once
// What an in-game feature is to the game stage (game/feature.hpp has the
// stage's side, StageHost, and the order of attach and link): a header that
// declares a feature needs only this; the source that attaches it includes
// the host.
#include <string_view>

namespace vanto::game {

struct GameState;
class StageHost;

class StageFeature {
public:
    virtual ~StageFeature() = default;
    // The feature's name in logs and attach errors; a string constant.
    virtual std::string_view name() const = 0;
    // Registers the feature's rows, slots and providers and offers its services.
    virtual void attach(StageHost& host) = 0;
    // Finds the services of other features (all are attached by now).
    virtual void link(StageHost& host) { (void)host; }
    // The stage's moments: a new map is in place, the connection was lost,
    // the stage is left (a feature saves its files here).
    virtual void map_changed(GameState& state) { (void)state; }
    virtual void connection_lost(GameState& state) { (void)state; }
    virtual void leaving(GameState& state) { (void)state; }
};

}  // namespace vanto::game

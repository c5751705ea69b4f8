#pragma once
// A bare game state that joins some of the program's in-game features: the
// named ones of the game screen's list, made and attached as the game screen
// makes and attaches them, on a stage frame without fonts or textures. A test
// that drives one feature's rows or steps on a state of its own builds it
// this way, so what it checks is the program's registration.
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string_view>

#include "client/stage_frame.hpp"
#include "game/game_state.hpp"

namespace vanto::test {

class StageFeatures {
public:
    // Attaches the features of `client::stage_feature_list()` whose names are
    // listed, in the list's order. A name the list does not hold fails the test.
    StageFeatures(game::GameState& state, net::NetSession& session, std::initializer_list<std::string_view> names);
    ~StageFeatures();
    StageFeatures(const StageFeatures&) = delete;
    StageFeatures& operator=(const StageFeatures&) = delete;

    client::StageFrame& frame() { return *frame_; }

private:
    std::unique_ptr<client::StageFrame> frame_;
};

// The stage's feature F as its services offer it; a stage that has none
// fails the test (gtest reports the exception).
template <class F>
F& feature_of(const game::GameState& state) {
    F* f = state.services.find<F>();
    if (!f) throw std::logic_error("the stage has not attached the feature looked for");
    return *f;
}

}  // namespace vanto::test

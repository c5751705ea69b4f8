#pragma once
// The game screen over the loopback peer for the combat tests: the screen
// polls the session, dispatches the field events and runs the tick, as the
// program does; the peer plays the field server. Actors are placed with
// hand-made models whose clips the tests choose.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/game_screen.hpp"
#include "game/characters.hpp"
#include "game/game_state.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "skin/char.hpp"
#include "ui/frame_input.hpp"

namespace vanto::game::combat_stage {

using test::PeerBytes;
using test::PeerRole;

struct ClipSpec {
    std::uint32_t kind = 0;
    std::uint32_t sub_kind = 0;
    std::uint32_t start = 0;
    std::uint32_t end = 4800;
    std::vector<skin::HitMark> marks{};
};

// A model of those clips (keys marked loaded, so nothing is read for them).
inline skin::SkinnedModel model_of(const std::vector<ClipSpec>& clips) {
    skin::SkinnedModel m;
    for (const ClipSpec& c : clips) {
        skin::AnimationClip a;
        a.name = "clip" + std::to_string(m.clips.size());
        a.kind = c.kind;
        a.sub_kind = c.sub_kind;
        a.start_tick = c.start;
        a.end_tick = c.end;
        a.hit_marks = c.marks;
        a.keys_loaded = true;
        m.clips.push_back(std::move(a));
    }
    return m;
}

class CombatStage : public test_road::GameRoad {
protected:
    std::unique_ptr<client::StageScreen> screen;
    GameState* st = nullptr;
    static constexpr std::uint32_t kOwn = 77;

    void enter(std::shared_ptr<const rules::GameLogicData> logic = nullptr) {
        auto record = join(kOwn, test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record));
        if (logic) state->logic = std::move(logic);
        st = state.get();
        offer_fakes(*st);
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(1024, 768);  // as the frame controller does from the window
        test::pump(s, peer, 5);
    }
    // A fixture's stand-ins, offered before the screen's own features (which
    // then leave those services to them).
    virtual void offer_fakes(GameState&) {}
    void frame(float dt = 0.0f) { test_road::run_screen_frame(peer, *screen, dt); }
    void deliver(const std::vector<PeerBytes>& messages) { test_road::deliver_on_field(peer, *screen, messages); }

    FieldPlayer& place_creature(std::uint32_t key, std::uint16_t kind, std::uint32_t points,
                                std::optional<skin::SkinnedModel> model = std::nullopt, math::Vec3 at = {}) {
        FieldPlayer c = spawn_character_model(std::move(model), at, {0, 0, 1}, 5, 10, "creature");
        c.actor_kind = kind;
        c.points = points;
        return st->creature_map.insert_or_assign(key, std::move(c)).first->second;
    }
    FieldPlayer& place_player(std::uint32_t id, std::optional<skin::SkinnedModel> model, math::Vec3 at = {}) {
        FieldPlayer p = spawn_character_model(std::move(model), at, {0, 0, 1}, 5, 10, "player");
        return st->player_map.insert_or_assign(id, std::move(p)).first->second;
    }
};

}  // namespace vanto::game::combat_stage

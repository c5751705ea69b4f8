// The map-move dialog: its geometry and gate test, and over the loopback peer
// the request sent by Space or the button through the frame's input pass.
#include <gtest/gtest.h>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"

#include "hud/map_move.hpp"
#include "net/field_requests.hpp"
#include "stage_road.hpp"

namespace vanto::hud {
namespace {

namespace fr = net::field_request;
using test_road::HudRoad;
using test_road::PeerRole;

const std::vector<MoveGate> kGates{
    {.id = 7, .corner_a = {10, 0, 10}, .corner_b = {0, 5, 0}, .flags = kMoveGateFlag, .target_map = 0x00010002},
    {.id = 8, .corner_a = {5, 0, 5}, .corner_b = {20, 5, 20}, .flags = kMoveGateFlag | 1, .target_map = 3},
    {.id = 9, .corner_a = {-50, 0, -50}, .corner_b = {50, 5, 50}, .flags = 1, .target_map = 4},
};

MapMoveView ready_at(std::array<float, 3> p) {
    return MapMoveView{.gates = kGates, .position = p, .gates_ready = 1, .time_on_map = 3.0f};
}

TEST(MapMoveGate, FacesCountTheFirstGateDecidesAndTheGuardsHide) {
    struct Case {
        const char* name;
        MapMoveView view;
        std::optional<std::uint32_t> gate;
    };
    const auto with = [](MapMoveView v, auto change) {
        change(v);
        return v;
    };
    const Case cases[] = {
        {"on the first gate's face", ready_at({10, 5, 0}), 7},
        {"inside both: the first", ready_at({7, 1, 7}), 7},
        {"the second alone", ready_at({15, 1, 15}), 8},
        {"only a gate without the move flag", ready_at({-30, 1, -30}), std::nullopt},
        {"just outside", ready_at({20.01f, 1, 15}), std::nullopt},
        {"a move pending", with(ready_at({7, 1, 7}), [](MapMoveView& v) { v.move_pending = true; }), std::nullopt},
        {"gates not ready", with(ready_at({7, 1, 7}), [](MapMoveView& v) { v.gates_ready = 0; }), std::nullopt},
        {"gates flag not 1", with(ready_at({7, 1, 7}), [](MapMoveView& v) { v.gates_ready = 2; }), std::nullopt},
        {"under 3 s on the map", with(ready_at({7, 1, 7}), [](MapMoveView& v) { v.time_on_map = 2.99f; }),
         std::nullopt},
        {"dead", with(ready_at({7, 1, 7}), [](MapMoveView& v) { v.dead = true; }), std::nullopt},
    };
    for (const Case& c : cases) {
        const MoveGate* g = active_move_gate(c.view);
        ASSERT_EQ(g != nullptr, c.gate.has_value()) << c.name;
        if (g) {
            EXPECT_EQ(g->id, *c.gate) << c.name;
        }
    }
}

TEST(MapMoveLayout, PointerAndTouchBoxes) {
    const MapMoveLayout p = map_move_layout(ready_at({}), 1024, 768);
    EXPECT_FLOAT_EQ(p.box.left, 364.5f);
    EXPECT_FLOAT_EQ(p.box.right, 659.5f);
    EXPECT_FLOAT_EQ(p.box.top, 263);
    EXPECT_FLOAT_EQ(p.box.bottom, 325);
    EXPECT_FLOAT_EQ(p.button.left, 482);
    EXPECT_FLOAT_EQ(p.button.right, 542);
    EXPECT_FLOAT_EQ(p.button.top, 301);
    EXPECT_FLOAT_EQ(p.button.bottom, 315);
    MapMoveView touch = ready_at({});
    touch.touch_layout = true;
    touch.status_bottom = 400;
    const MapMoveLayout t = map_move_layout(touch, 1280, 720);
    EXPECT_FLOAT_EQ(t.box.width, 420);
    EXPECT_FLOAT_EQ(t.box.top, 412);
    EXPECT_FLOAT_EQ(t.button.left, 430 + 130);
    EXPECT_FLOAT_EQ(t.button.top, 468);
    EXPECT_FLOAT_EQ(t.button.width, 160);
    EXPECT_EQ(t.points, 12u);
    touch.status_bottom = 700;  // kept 12 px above the bottom
    EXPECT_FLOAT_EQ(map_move_layout(touch, 1280, 720).box.top, 720 - 112 - 12);
}

class MapMoveRoad : public HudRoad {
protected:
    void SetUp() override {
        HudRoad::SetUp();
        width = 1024;
        height = 768;
    }
    void enter_gate() {
        ASSERT_NO_FATAL_FAILURE(enter_hud());
        land::LandGate gate;
        gate.name = "exit";
        gate.word1 = 41;
        gate.word2 = kMoveGateFlag;
        gate.word3 = 0x00000003;  // the sample town
        gate.point1 = {0, -10, 0};
        gate.point2 = {20, 10, 40};
        st->map.level_gates = {gate};
        st->own_actor.position = {10, 0, 20};
    }
    std::size_t moves() { return got(PeerRole::field, fr::kGateMove).size(); }
    static ui::FrameInput key(std::uint8_t code, float dt = 0.0f) {
        ui::FrameInput in = idle(dt);
        in.keys[code] = ui::kKeyPressed;
        return in;
    }
    bool dialog_shown() const {
        for (const std::string& t : texts())
            if (t == "Move") return true;
        return false;
    }
};

TEST_F(MapMoveRoad, SpaceSendsTheGatesMoveAndTheDialogHidesWhileItIsPending) {
    ASSERT_NO_FATAL_FAILURE(enter_gate());
    step(key(kSpaceKey, 1.0f));  // the first seconds on a map: nothing
    EXPECT_FALSE(dialog_shown());
    EXPECT_EQ(moves(), 0u);
    wait(2.0f);
    step(idle(0.0f));
    EXPECT_TRUE(dialog_shown());
    step(key(kSpaceKey));
    const auto sent = got(PeerRole::field, fr::kGateMove);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), fr::kGateMoveSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), 41u);
    step(key(kSpaceKey, 5.0f));
    EXPECT_FALSE(dialog_shown());
    EXPECT_EQ(moves(), 1u);
    wait(5.5f);
    EXPECT_TRUE(dialog_shown());
}

TEST_F(MapMoveRoad, AClickInTheBoxIsTakenAndOnlyTheButtonSends) {
    ASSERT_NO_FATAL_FAILURE(enter_gate());
    wait(3.0f);
    const MapMoveLayout l = map_move_layout(ready_at({}), width, height);
    step(release_at(l.box.left + 10, l.box.top + 10));
    EXPECT_EQ(moves(), 0u);
    step(release_at(l.button.right, l.button.bottom));  // the button's edges count
    EXPECT_EQ(moves(), 1u);
}

}  // namespace
}  // namespace vanto::hud

namespace vanto::hud {
namespace {

TEST_F(MapMoveRoad, AGateIntoAnInstanceMapSendsTheLongerRequest) {
    ASSERT_NO_FATAL_FAILURE(enter_gate());
    land::MapEntry instance;
    instance.id = land::MapId{0x00050009};
    instance.map_name = "Hollow Crypt";
    instance.instance_map = true;
    st->map_list[instance.id] = instance;
    st->map.level_gates[0].word3 = instance.id.value;
    st->own_actor.school = 2;
    wait(3.0f);
    EXPECT_TRUE(shows("Hollow Crypt"));
    step(key(kSpaceKey));
    const auto sent = got(PeerRole::field, fr::kInstanceGateMove);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].size(), fr::kInstanceGateMoveSize);
    EXPECT_EQ(net::get_u32(sent[0], 8), 41u);
    EXPECT_EQ(net::get_u32(sent[0], 12), 0x00050009u);
    EXPECT_EQ(net::get_u16(sent[0], 16), 2u);
    EXPECT_EQ(moves(), 0u);
}

TEST_F(MapMoveRoad, OnTheSchoolMapTheDialogSaysReturnToSchoolAndNothingIsSentWithoutADestination) {
    ASSERT_NO_FATAL_FAILURE(enter_gate());
    st->map_id = 0x000301F4;  // 500/3
    wait(3.0f);
    EXPECT_TRUE(shows("Return to School"));
    step(key(kSpaceKey));
    EXPECT_EQ(moves(), 0u);
    EXPECT_EQ(got(PeerRole::field, fr::kInstanceGateMove).size(), 0u);
    ASSERT_FALSE(st->player_state.notices.on_screen.empty());
    EXPECT_EQ(st->player_state.notices.on_screen.back().text,
              "School return destination is missing from default.charclass.");
}

TEST_F(MapMoveRoad, TheLabelNamesTheTargetMapOrItsNumbers) {
    ASSERT_NO_FATAL_FAILURE(enter_gate());
    st->map.level_gates[0].word3 = 0x00630063;  // not in the map list
    wait(3.0f);
    EXPECT_TRUE(shows("map 99/99"));
}

}  // namespace
}  // namespace vanto::hud

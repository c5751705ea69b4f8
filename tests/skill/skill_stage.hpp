#pragma once
// The game screen over the loopback peer for the skill tests: the join of the
// skill tests (level 20, HP, MP and SP full, the sample skills learned and on
// the bar), the screen that registers the skills feature, frames stepped on
// the session's clock, and the peer's monsters appearing on the field
// connection. Clicks go in as frame input through the world input.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "client/game_screen.hpp"
#include "game/game_fixture.hpp"
#include "game/game_road.hpp"
#include "game/world_input.hpp"
#include "net/wire.hpp"
#include "render/camera.hpp"
#include "sample/sample_tables.hpp"
#include "skill/game_skill.hpp"
#include "skill/skill.hpp"
#include "support/world_messages.hpp"
#include "ui/frame_input.hpp"

namespace vanto::skill::test_stage {

using test::PeerBytes;
using test::PeerRole;
inline constexpr std::int32_t kW = 1280;
inline constexpr std::int32_t kH = 720;
inline constexpr std::uint32_t kOwn = 77;
inline constexpr std::uint32_t kWolfClass = 1;  // sample monster 1/0, body radius 8

inline ui::FrameInput idle(float dt = 0.0f) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    return in;
}

// The worn equipment's sums as a test sets them; no weapon requirement.
struct TestEquipment final : SkillEquipment {
    EquipmentSums sums;
    EquipmentSums equipment_sums(const game::GameState&) const override { return sums; }
    std::optional<std::string> requirement_text(const game::GameState&, const rules::SkillData&) const override {
        return std::nullopt;
    }
};

inline std::uint32_t u32_at(const PeerBytes& m, std::size_t at) { return net::get_u32(m, at); }
inline std::uint16_t u16_at(const PeerBytes& m, std::size_t at) { return net::get_u16(m, at); }

class SkillStage : public game::test_road::GameRoad {
protected:
    std::unique_ptr<client::StageScreen> screen;
    game::GameState* st = nullptr;
    std::size_t field_seen = 0;

    void enter() {
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", test::LoopbackPeer::skill_join_parts(), 0xCAFE,
                           test::LoopbackPeer::skill_join_answer(kOwn, game::test_fixture::kListedMap, "Ann"));
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record), land::fresh_loaded_map("skill field"), &clock);
        st = state.get();
        st->own_actor.position = {0, 0, 0};
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(kW, kH);
        test::pump(s, peer, 5);
        ASSERT_NE(skill_feature(*st), nullptr);
        field_seen = peer.received(PeerRole::field).size();
    }
    SkillState& skills() { return skill_feature(*st)->state(); }

    // One frame of `dt` seconds on the session's clock.
    void frame(const ui::FrameInput& in) {
        clock.advance(std::chrono::duration_cast<platform::SteadyClock::duration>(
            std::chrono::duration<double>(in.frame_time)));
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i) frame(idle(dt));
    }
    void deliver(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::field, m);
        for (int i = 0; i < 200 && peer.unsent(PeerRole::field) != 0; ++i) frame(idle());
        for (int i = 0; i < 3; ++i) frame(idle());
    }
    // A monster of the sample wolf class appears through the peer.
    game::FieldPlayer& wolf(std::uint32_t id, math::Vec3 at) {
        deliver({test::world::creature_appear(
            {.id = id, .map_id = st->map_id, .class_id = kWolfClass, .position = {at.x, at.y, at.z}})});
        EXPECT_TRUE(st->creature_map.contains(id));
        return st->creature_map.at(id);
    }
    // The messages the client sent on the field connection since the last call.
    std::vector<PeerBytes> new_field() {
        test::pump(s, peer, 10);
        const auto& all = peer.received(PeerRole::field);
        std::vector<PeerBytes> out(all.begin() + static_cast<std::ptrdiff_t>(field_seen), all.end());
        field_seen = all.size();
        return out;
    }
    static std::vector<PeerBytes> of_type(const std::vector<PeerBytes>& ms, std::uint32_t type) {
        std::vector<PeerBytes> out;
        for (const auto& m : ms)
            if (u32_at(m, 4) == type) out.push_back(m);
        return out;
    }
    // Where a world point is drawn on the screen.
    std::array<std::int32_t, 2> pixel_of(math::Vec3 p) const {
        const math::Mat4 m = render::camera_view_projection(game::game_camera_inputs(*st), kW, kH);
        const math::Vec4 c = math::transform({p.x, p.y, p.z, 1.0f}, m);
        return {static_cast<std::int32_t>(std::lround(kW * (0.5f + 0.5f * c.x / c.w))),
                static_cast<std::int32_t>(std::lround(kH * (0.5f - 0.5f * c.y / c.w)))};
    }
    // The middle of an actor's model box on the screen.
    std::array<std::int32_t, 2> pixel_of(const game::FieldPlayer& a) const {
        const auto& rec = *a.model->character;
        const float s = a.model->scale;
        return pixel_of({a.position.x + (rec.box_min[0] + rec.box_max[0]) * 0.5f * s,
                         a.position.y + (rec.box_min[1] + rec.box_max[1]) * 0.5f * s,
                         a.position.z + (rec.box_min[2] + rec.box_max[2]) * 0.5f * s});
    }
    // A click of one button at a screen point: pressed (and held) in one
    // frame, released in the next.
    void click(std::array<std::int32_t, 2> at, std::uint8_t ui::FrameInput::*button) {
        ui::FrameInput in = idle();
        in.cursor = at;
        in.*button = ui::kButtonPressed;
        frame(in);
        in.*button = ui::kButtonReleased;
        frame(in);
    }
    void right_click(std::array<std::int32_t, 2> at) { click(at, &ui::FrameInput::right); }
    void left_click(std::array<std::int32_t, 2> at) { click(at, &ui::FrameInput::left); }
    void select_slot(std::size_t slot) {
        st->player_state.active_slot = slot;
        st->player_state.selected_skill = st->player_state.skill_bar[slot];
    }
    // The newest notice on screen ("" when none).
    std::string last_notice() const {
        const auto& n = st->player_state.notices.on_screen;
        return n.empty() ? std::string() : n.back().text;
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& n : st->player_state.notices.on_screen) out.push_back(n.text);
        return out;
    }
};

}  // namespace vanto::skill::test_stage

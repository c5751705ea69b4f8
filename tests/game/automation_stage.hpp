#pragma once
// The game screen over the loopback peer for the automation tests: the
// screen runs the in-game step (hunt, potions, shortcut keys) and the tick
// as the program does, the peer plays the field server and reads what the
// automation sends.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "combat_stage.hpp"
#include "game/auto_potion.hpp"
#include "net/wire.hpp"
#include "support/motion_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::game::automation_stage {

using test::PeerBytes;
using test::PeerRole;

// The sample table's potions: healing (kind 1, 100 points), mana (kind 2,
// 10 %), stamina (kind 3, 40 points).
inline constexpr std::uint32_t kHealing = 0x00000002;
inline constexpr std::uint32_t kMana = 0x00010002;
inline constexpr std::uint32_t kStamina = 0x00020002;
inline constexpr std::uint32_t kWolfClass = 1;

struct BagEntry {
    std::uint32_t item = 0;
    std::uint16_t column = 0;
    std::uint16_t row = 0;
};

inline ui::FrameInput idle_input(float dt) {
    ui::FrameInput in;
    in.keys.fill(ui::kKeyUp);
    in.frame_time = dt;
    in.cursor = {512, 300};
    return in;
}

class AutomationStage : public combat_stage::CombatStage {
protected:
    std::size_t field_seen = 0;

    void enter_stage(std::shared_ptr<const rules::GameLogicData> logic = nullptr) {
        ASSERT_NO_FATAL_FAILURE(enter(std::move(logic)));
        for (int i = 0; i < 12; ++i) frame();  // past the landing handshake
        new_field();
    }
    void step(const ui::FrameInput& in) {
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void steps(int n, float dt) {
        for (int i = 0; i < n; ++i) step(idle_input(dt));
    }
    // Field messages the peer received since the last call.
    std::vector<PeerBytes> new_field() {
        test::pump(s, peer, 10);
        const auto& all = peer.received(PeerRole::field);
        std::vector<PeerBytes> out(all.begin() + static_cast<std::ptrdiff_t>(field_seen), all.end());
        field_seen = all.size();
        return out;
    }
    std::vector<PeerBytes> new_field_of(std::uint32_t type) {
        std::vector<PeerBytes> out;
        for (auto& m : new_field())
            if (net::get_u32(m, 4) == type) out.push_back(std::move(m));
        return out;
    }
    // The own points as the server sends them (HP, MP, SP as current, maximum).
    void own_points(std::uint32_t hp, std::uint32_t hp_max, std::uint32_t mp, std::uint32_t mp_max,
                    std::uint32_t sp = 100, std::uint32_t sp_max = 100) {
        deliver({test::motion::own_points(0, {{{0, 0}, {hp, hp_max}, {mp, mp_max}, {sp, sp_max}}}, 2)});
    }
    void fill_bag(const std::vector<BagEntry>& entries) {
        st->inventory.bag.clear();
        for (const BagEntry& e : entries) {
            net::ItemRecord r = net::empty_item_record();
            r.item_id = e.item;
            r.count = 5;
            r.cell_x = e.column;
            r.cell_y = e.row;
            st->inventory.bag.push_back(r);
        }
    }
    FieldPlayer& wolf_at(std::uint32_t id, std::array<float, 3> at, std::uint32_t points = 50) {
        deliver({test::world::creature_appear(
            {.id = id, .map_id = test_fixture::kListedMap, .class_id = kWolfClass, .position = at, .points = points})});
        auto it = st->creature_map.find(id);
        EXPECT_NE(it, st->creature_map.end());
        return it->second;
    }
    std::size_t notices(std::string_view text) const {
        std::size_t n = 0;
        for (const auto& e : st->player_state.notices.history) n += e.text == text;
        return n;
    }
    // The pointer through the screen's input pass, in interface units.
    void mouse(float x, float y, std::uint8_t left, std::uint8_t right = ui::kButtonUp, float dt = 0.02f) {
        ui::FrameInput in = idle_input(dt);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        in.right = right;
        step(in);
    }
    void click(float x, float y) {
        mouse(x, y, ui::kButtonPressed | ui::kButtonHeld);
        mouse(x, y, ui::kButtonReleased);
    }
    void click(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    void press_key(std::size_t scan_code) {
        ui::FrameInput in = idle_input(0.02f);
        in.keys[scan_code] = ui::kKeyPressed;
        step(in);
    }
    // A skill in the table, learned at level 0: a buff (aimed at self, lasting)
    // or not, passive or not.
    void add_skill(std::uint32_t id, bool buff, bool passive = false) {
        rules::SkillData d;
        d.id = id;
        d.name = "skill " + std::to_string(id);
        d.target_side = buff ? 0 : 1;
        d.passive = passive ? 1 : 0;
        for (auto& l : d.levels) {
            l.range = 20;
            l.cooldown = buff ? 30.0f : 0.0f;
        }
        st->player_state.skills.insert(id, d);
        st->player_state.learned[id] = 0;
    }
    static std::array<std::uint16_t, 2> cell_of(const PeerBytes& m) {
        return {net::get_u16(m, 8), net::get_u16(m, 10)};
    }
};

}  // namespace vanto::game::automation_stage

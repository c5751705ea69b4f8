// The exclusive paths' companions as the game screen's own frame draws them:
// the name-plate row with the plates of the actors the loopback peer brought
// into view, and the basic information, under the window of a path that asks
// for them; the death path draws its screen alone.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "stage_road.hpp"
#include "support/world_messages.hpp"

namespace vanto::hud {
namespace {

namespace wm = ::vanto::test::world;
using test_road::HudRoad;

constexpr std::uint32_t kWolf = 0x611;
constexpr std::string_view kWindow = "window";

class CompanionsRoad : public HudRoad {
protected:
    std::string own_name, wolf_name;

    void enter_with_wolf() {
        ASSERT_NO_FATAL_FAILURE(enter_hud());
        const math::Vec3 own = st->own_actor.position;
        deliver({wm::creature_appear(
            {.id = kWolf, .map_id = st->map_id, .class_id = 1, .position = {own.x + 10, own.y, own.z + 10}})});
        ASSERT_TRUE(st->creature_map.contains(kWolf));
        ASSERT_FALSE(st->own_actor.label.empty());
        ASSERT_FALSE(st->creature_map.at(kWolf).label.empty());
        // Plates mark their names untranslated.
        own_name = "\u2063" + st->own_actor.label;
        wolf_name = "\u2063" + st->creature_map.at(kWolf).label;
        ASSERT_NE(own_name, wolf_name);
        // The normal draw pass shows both plates and the basic information.
        step(idle(0.05f));
        ASSERT_EQ(positions(own_name).size(), 1u);
        ASSERT_EQ(positions(wolf_name).size(), 1u);
        ASSERT_EQ(info_positions().size(), 1u);
    }
    // Where a text stands in the frame's list.
    std::vector<std::size_t> positions(std::string_view text) const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && t->text == text) out.push_back(i);
        return out;
    }
    // The basic information's EXP share ("0.00%"): nothing else of the list ends in a percent sign.
    std::vector<std::size_t> info_positions() const {
        std::vector<std::size_t> out;
        for (std::size_t i = 0; i < list.size(); ++i)
            if (const auto* t = std::get_if<ui::TextCmd>(&list[i]); t && !t->text.empty() && t->text.back() == '%')
                out.push_back(i);
        return out;
    }
    // A stand-in window on a path: it owns the screen while `open`.
    void window_on(ExclusivePath path, bool companions, const bool& open) {
        ExclusiveWindow& w = screen->stage_frame()->frame().exclusive(path);
        w.guard = [&open](const FramePass&) { return open; };
        w.draw = [](const FramePass&, ui::UiDrawList& l) {
            l.push_back(ui::TextCmd{std::string(kWindow), 0, 0, 0, 0});
        };
        w.companions = companions;
    }
};

// Every path of the in-frame windows: the plates, then the basic
// information, then the window, each once; the same path without asking
// draws its window alone.
TEST_F(CompanionsRoad, APathThatAsksDrawsThePlatesAndTheBasicInformationUnderItsWindowOnceEach) {
    ASSERT_NO_FATAL_FAILURE(enter_with_wolf());
    for (ExclusivePath p : {ExclusivePath::battlefield, ExclusivePath::personal_store, ExclusivePath::gm_window,
                            ExclusivePath::party_finder, ExclusivePath::codex_pandora_ranking,
                            ExclusivePath::quest_journal}) {
        SCOPED_TRACE(static_cast<int>(p));
        bool open = true;
        for (const bool companions : {true, false}) {
            window_on(p, companions, open);
            step(idle(0.05f));
            EXPECT_EQ(screen->stage_frame()->last_result().path, p);
            ASSERT_FALSE(list.empty());
            EXPECT_EQ(positions(kWindow), std::vector<std::size_t>{list.size() - 1});
            const auto own = positions(own_name), wolf = positions(wolf_name), info = info_positions();
            if (!companions) {
                EXPECT_EQ(list.size(), 1u);
                continue;
            }
            ASSERT_EQ(own.size(), 1u);
            ASSERT_EQ(wolf.size(), 1u);
            ASSERT_EQ(info.size(), 1u);
            EXPECT_LT(own[0], info[0]);
            EXPECT_LT(wolf[0], info[0]);
        }
        open = false;
        step(idle(0.05f));
        EXPECT_FALSE(screen->stage_frame()->last_result().path.has_value());
        screen->stage_frame()->frame().exclusive(p) = ExclusiveWindow{};
    }
}

// Fallen, the death path wins over an open window that asks for its
// companions, and its list is the death screen alone: no plate, no bars.
TEST_F(CompanionsRoad, TheDeathPathDrawsOnlyTheDeathScreen) {
    ASSERT_NO_FATAL_FAILURE(enter_with_wolf());
    const bool open = true;
    window_on(ExclusivePath::gm_window, true, open);
    deliver({wm::points(kOwn, 0, 100, 0)});
    ASSERT_NE(st->own_actor.dead, 0);
    step(idle(0.05f));
    EXPECT_EQ(screen->stage_frame()->last_result().path, ExclusivePath::death);
    EXPECT_TRUE(shows("You have fallen"));
    EXPECT_TRUE(positions(own_name).empty());
    EXPECT_TRUE(positions(wolf_name).empty());
    EXPECT_TRUE(info_positions().empty());
    EXPECT_TRUE(positions(kWindow).empty());
}

}  // namespace
}  // namespace vanto::hud

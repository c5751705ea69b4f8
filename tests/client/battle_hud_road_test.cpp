// The battle HUD in a running program against the loopback peer: the duel's
// fight start and results (notices, pictures, sounds, the duel's end), the
// kill-streak banner and its sound, and the match panels and banners as
// pictures of the sample client.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "audio/named_sound.hpp"
#include "battle/battle_feature.hpp"
#include "battle/ctf_panel.hpp"
#include "battle/panel_view.hpp"
#include "client/frame_road.hpp"
#include "game/duel.hpp"
#include "game/game_state.hpp"
#include "game/player_menu_places.hpp"
#include "hud/client.hpp"
#include "sample/sample_battle_hud.hpp"
#include "social/party.hpp"
#include "support/party_messages.hpp"
#include "support/battle_messages.hpp"
#include "support/draw_lists.hpp"
#include "support/status_messages.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace battle_hud_road_test {

constexpr std::uint32_t kBobId = 0x501;

// The ids of the sounds played and stopped, in order.
struct SoundIds final : audio::SoundOutput {
    std::mutex mutex;
    std::vector<std::uint64_t> played;
    std::vector<std::uint64_t> stopped;
    void play_sound(std::uint64_t id, std::string_view, std::uint8_t, bool, float, float) override {
        std::lock_guard lock(mutex);
        played.push_back(id);
    }
    void stop_sound_by_id(std::uint64_t id) override {
        std::lock_guard lock(mutex);
        stopped.push_back(id);
    }
    std::size_t plays(std::string_view key) {
        std::lock_guard lock(mutex);
        return static_cast<std::size_t>(std::ranges::count(played, audio::hash_name(key)));
    }
};

class BattleHudRoad : public FrameRoad {
protected:
    std::shared_ptr<SoundIds> sounds = std::make_shared<SoundIds>();
    game::GameState* st = nullptr;

    void TearDown() override { audio::set_sound_output(nullptr); }
    void enter(bool touch = false, std::uint32_t w = 1024, std::uint32_t h = 768) {
        ASSERT_NO_FATAL_FAILURE(enter_game(touch, w, h));
        st = &state();
        audio::set_sound_output(sounds);
    }
    const std::optional<game::DuelCountSound>& picture() {
        return st->services.find<game::DuelCountdown>()->count_sound;
    }
    std::vector<game::NoticeEntry> notices(std::string_view text) {
        std::vector<game::NoticeEntry> out;
        for (const game::NoticeEntry& n : st->player_state.notices.on_screen)
            if (n.text == text) out.push_back(n);
        return out;
    }
    // Zurodiv Wars running, and the own character in it: the tower panel shows.
    void start_zurodiv_battle() {
        namespace tb = test::battle;
        peer.send(test::PeerRole::game, tb::phase_change(tb::Field::zurodiv, 2, 250));
        peer.send(test::PeerRole::game, tb::land_description(1, 0, 0));
        ASSERT_TRUE(redraw_until([&] { return panel_top().has_value(); }));
    }
    // The tower panel's top at 1024 x 768: its left picture is 210 wide from
    // x 302 (the panel is 420 wide, centred); none while it is not drawn.
    std::optional<float> panel_top() {
        for (const ui::UiDrawCmd& c : row(hud::DrawSlot::battlefield_notify))
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->corners[0].x == 302.0f && i->corners[1].x == 512.0f)
                return i->corners[0].y;
        return std::nullopt;
    }
    // Bob in view, a duel with him set up and its fight started.
    void duel_with_bob() {
        const math::Vec3 own = st->own_actor.position;
        if (!st->player_map.contains(kBobId)) {
            peer.send(test::PeerRole::field, test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id,
                                                                         .name = "Bob", .position = {own.x + 5, own.y, own.z}}));
            ASSERT_TRUE(redraw_until([&] { return st->player_map.contains(kBobId); }));
        }
        peer.send(test::PeerRole::field, test::summon::duel_start(1, kBobId, {own.x, own.y, own.z}, 0));
        ASSERT_TRUE(redraw_until([&] { return st->in_duel; }));
        peer.send(test::PeerRole::field, test::summon::fight_start());
        ASSERT_TRUE(redraw_until([&] { return st->tick.duel && st->tick.duel->fight_running; }));
    }
};

TEST_F(BattleHudRoad, TheFightStartShowsOneNoticeOneSoundAndTheLongerPicture) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(duel_with_bob());
    const auto started = notices("Duel started");
    ASSERT_EQ(started.size(), 1u);
    EXPECT_FALSE(started[0].alert);
    EXPECT_EQ(sounds->plays("CONFT_NUMBER_COUNT0"), 1u);
    ASSERT_TRUE(picture().has_value());
    EXPECT_EQ(picture()->name, "CONFT_NUMBER_COUNT0");
    EXPECT_EQ(picture()->duration, 0.75f);
    EXPECT_LT(picture()->elapsed, 0.1f);
}

TEST_F(BattleHudRoad, EveryResultEndsTheDuelWithItsNoticeAndPicture) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint32_t code;
        std::string notice;
        bool alert;
        std::string picture;  // empty: none
    };
    const Case cases[] = {
        {1, "Victory over Bob", false, "CONFT_WIN"},
        {2, "Defeated by Bob", true, "CONFT_LOSE"},
        {3, "Duel time expired", false, "CONFT_DRAW"},
        {4, "Duel ended: map changed", false, "CONFT_DRAW"},
        {7, "Duel ended: party changed", false, "CONFT_DRAW"},
        {5, "Victory: opponent left the duel area", false, "CONFT_DRAW"},
        {6, "Defeat: you left the duel area", true, "CONFT_DRAW"},
        {10, "Duel ended without a winner", false, ""},
        {0, "Duel cancelled", false, ""},
        {8, "Duel cancelled", false, ""},
        {9, "Duel cancelled", false, ""},
    };
    for (const Case& c : cases) {
        ASSERT_NO_FATAL_FAILURE(duel_with_bob()) << c.code;
        const std::size_t sounded = c.picture.empty() ? 0 : sounds->plays(c.picture);
        peer.send(test::PeerRole::field, test::summon::duel_result(c.code));
        ASSERT_TRUE(redraw_until([&] { return !st->in_duel; })) << c.code;
        // The result's notice is the newest (the screen keeps a few).
        ASSERT_FALSE(st->player_state.notices.on_screen.empty()) << c.code;
        const game::NoticeEntry& shown = st->player_state.notices.on_screen.back();
        EXPECT_EQ(shown.text, c.notice) << c.code;
        EXPECT_EQ(shown.alert, c.alert) << c.code;
        EXPECT_FALSE(st->tick.duel.has_value()) << c.code;
        EXPECT_EQ(st->duel_opponent, 0u) << c.code;
        if (c.picture.empty()) {
            EXPECT_FALSE(picture().has_value()) << c.code;  // the count's picture is cleared
        } else {
            ASSERT_TRUE(picture().has_value()) << c.code;
            EXPECT_EQ(picture()->name, c.picture) << c.code;
            EXPECT_EQ(picture()->duration, 1.35f) << c.code;
            EXPECT_EQ(sounds->plays(c.picture), sounded + 1) << c.code;
        }
        redraw_for(std::chrono::milliseconds(1500));
    }
}

TEST_F(BattleHudRoad, TheVictoryPictureIsDrawnByTheDuelRowUntilItsTimeIsOver) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(duel_with_bob());
    redraw_for(std::chrono::milliseconds(1000));  // the count's picture is over
    const std::size_t plain = test::images_named(row(hud::DrawSlot::duel_banner), "outer_panel.tga").size();
    peer.send(test::PeerRole::field, test::summon::duel_result(1));
    ASSERT_TRUE(redraw_until([&] { return picture() && picture()->name == "CONFT_WIN"; }));
    EXPECT_EQ(test::images_named(row(hud::DrawSlot::duel_banner), "outer_panel.tga").size(), plain + 1);
    redraw_for(std::chrono::milliseconds(1450));
    EXPECT_FALSE(picture().has_value());
    EXPECT_EQ(test::images_named(row(hud::DrawSlot::duel_banner), "outer_panel.tga").size(), plain);
}

// The duel display as the duel row draws it, on the game's clock: from the
// duel start (3408) and the fight start (3409) it shows; after the victory
// (3411) the record is gone at once, the result picture alone stays, and the
// row is empty from the frame its 1.35 s are over.
TEST_F(BattleHudRoad, TheDuelDisplayEndsWithItsResultPicture) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_TRUE(row(hud::DrawSlot::duel_banner).empty());
    const math::Vec3 own = st->own_actor.position;
    peer.send(test::PeerRole::field, test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id,
                                                                 .name = "Bob", .position = {own.x + 5, own.y, own.z}}));
    ASSERT_TRUE(redraw_until([&] { return st->player_map.contains(kBobId); }));
    peer.send(test::PeerRole::field, test::summon::duel_start(1, kBobId, {own.x, own.y, own.z}, 0));
    ASSERT_TRUE(redraw_until([&] { return st->in_duel; }));
    EXPECT_FALSE(row(hud::DrawSlot::duel_banner).empty());
    peer.send(test::PeerRole::field, test::summon::fight_start());
    ASSERT_TRUE(redraw_until([&] { return st->tick.duel && st->tick.duel->fight_running; }));
    EXPECT_TRUE(test::has_text_starting(row(hud::DrawSlot::duel_banner), "DUEL"));
    redraw_for(std::chrono::milliseconds(1000));  // the count's picture is over
    peer.send(test::PeerRole::field, test::summon::duel_result(1));
    ASSERT_TRUE(redraw_until([&] { return picture() && picture()->name == "CONFT_WIN"; }));
    const auto shown_at = client->shell->clock.now();
    EXPECT_FALSE(st->tick.duel.has_value());
    {
        const ui::UiDrawList list = row(hud::DrawSlot::duel_banner);
        EXPECT_FALSE(test::has_text_starting(list, "DUEL"));  // the record's lines went with it
        EXPECT_EQ(test::images_named(list, "outer_panel.tga").size(), 1u);
    }
    // A frame at a time until the row is empty: that is the picture's end.
    auto last_shown = shown_at;
    while (!row(hud::DrawSlot::duel_banner).empty() && client->shell->clock.now() - shown_at < std::chrono::seconds(3)) {
        last_shown = client->shell->clock.now();
        redraw();
    }
    EXPECT_TRUE(row(hud::DrawSlot::duel_banner).empty());
    const double lasted = std::chrono::duration<double>(last_shown - shown_at).count();
    EXPECT_GE(lasted, 1.30);
    EXPECT_LE(lasted, 1.35);
    const double gone = std::chrono::duration<double>(client->shell->clock.now() - shown_at).count();
    EXPECT_GE(gone, 1.33);
    EXPECT_LE(gone, 1.39);
    // The picture's record itself is cleared 0.1 s after its time, drawing nothing meanwhile.
    EXPECT_TRUE(redraw_within(std::chrono::milliseconds(250), [&] { return !picture().has_value(); }));
    EXPECT_TRUE(row(hud::DrawSlot::duel_banner).empty());
}

TEST_F(BattleHudRoad, AResultWithoutADuelChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const std::size_t shown = st->player_state.notices.on_screen.size();
    peer.send(test::PeerRole::field, test::summon::duel_result(1));
    // A kill streak sent after it shows when the result has been handled.
    peer.send(test::PeerRole::field, test::status::kill_streak(st->own_id, 2, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return st->tick.kill_streak[0].on; }));
    EXPECT_EQ(st->player_state.notices.on_screen.size(), shown);
    EXPECT_FALSE(picture().has_value());
    EXPECT_EQ(sounds->plays("CONFT_WIN"), 0u);
}

TEST_F(BattleHudRoad, AKillStreakOfFiveShowsTheMasterKillPictureAndItsSound) {
    ASSERT_NO_FATAL_FAILURE(enter());
    peer.send(test::PeerRole::field, test::status::kill_streak(st->own_id, 5, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return st->tick.kill_streak[3].on; }));
    EXPECT_EQ(sounds->plays("PKCOMBO_RAMPAGE"), 1u);
    redraw_for(std::chrono::milliseconds(1000));
    const ui::UiDrawList list = row(hud::DrawSlot::kill_streak);
    const auto quads = test::images_named(list, "pk_combo_master_kill.tga");
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0]->colour, 0x64FFFFFFu);  // stage 2 alone, alpha 100
    // The banner hangs where the sample's position control puts it (150 of 768).
    EXPECT_FLOAT_EQ(quads[0]->corners[0].y, 150.0f * interface_size()[1] / 768.0f);
}

// The tower panel stands below the top-left overlays (1024 x 768 pointer):
// 45 down without a party; 6 below the party display's lowest row while a
// party of three shows (the rows come from the party's own service, drawn
// in their own row of the frame); back at 45 once the party is gone.
TEST_F(BattleHudRoad, TheTowerPanelStandsBelowThePartyDisplay) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(start_zurodiv_battle());
    // The lowest edge the party display's row draws.
    const auto party_rows_bottom = [&] {
        float bottom = 0;
        for (const ui::UiDrawCmd& c : row(hud::DrawSlot::party_display))
            if (const auto* i = std::get_if<ui::ImageCmd>(&c))
                for (const ui::UiPoint& p : i->corners) bottom = std::max(bottom, p.y);
        return bottom;
    };
    EXPECT_EQ(*panel_top(), 45.0f);
    EXPECT_EQ(party_rows_bottom(), 0.0f);

    namespace tp = test::party;
    const std::string own = st->own_actor.label;
    peer.send(test::PeerRole::game, tp::party_info(9, st->own_id, 0, 0,
                                                   {{st->own_id, own, 1, 0, 0, 10},
                                                    {st->own_id + 7, "Cy", 1, 0, 0, 9},
                                                    {st->own_id + 8, "Dara", 1, 0, 0, 11}}));
    social::PartyBook& party = *st->services.find<social::PartyBook>();
    ASSERT_TRUE(redraw_until([&] { return party.member_count() == 3; }));
    redraw();
    const auto size = interface_size();
    const float rows = party.party_display_bottom(*st, stage_frame()->hud_view(), size[0], size[1]);
    ASSERT_GT(rows, 45.0f);
    ASSERT_TRUE(panel_top().has_value());
    EXPECT_EQ(*panel_top(), std::floor(rows + 6));
    // The display's own drawing ends where its service says, above the panel.
    EXPECT_GT(party_rows_bottom(), 45.0f);
    EXPECT_LE(party_rows_bottom(), rows);

    peer.send(test::PeerRole::game, tp::party_dissolved());
    ASSERT_TRUE(redraw_until([&] { return !party.in_party(); }));
    redraw();
    ASSERT_TRUE(panel_top().has_value());
    EXPECT_EQ(*panel_top(), 45.0f);
}

// With another player selected the target panel's player-menu entries are
// among the top-left overlays: the tower panel, at 45 before the click on
// the player, stands 6 below the lowest entry (from the panel's own service).
TEST_F(BattleHudRoad, TheTowerPanelStandsBelowTheSelectedPlayersMenu) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(start_zurodiv_battle());
    EXPECT_EQ(*panel_top(), 45.0f);
    const math::Vec3 own = st->own_actor.position;
    // A player of the own school: the school mode of the battle leaves him friendly, with his menu.
    peer.send(test::PeerRole::field,
              test::world::player_appear({.id = kBobId, .map_id = peer.script.map_id, .name = "Bob",
                                          .position = {own.x + 5, own.y, own.z}, .school = st->own_actor.school}));
    ASSERT_TRUE(redraw_until([&] { return st->player_map.contains(kBobId) && st->player_map.at(kBobId).model; }));
    redraw();
    const auto shown = window_point_of(st->player_map.at(kBobId));
    ASSERT_TRUE(shown.has_value());
    click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    ASSERT_TRUE(redraw_until([&] { return st->input.selected_target.id == kBobId; }));
    redraw();
    const auto size = interface_size();
    std::vector<ui::UiRect> entries;
    st->services.find<game::PlayerMenuPlaces>()->player_menu_rects(size[0], size[1], entries);
    ASSERT_FALSE(entries.empty());
    float lowest = 0;
    for (const ui::UiRect& r : entries) lowest = std::max(lowest, r.bottom);
    ASSERT_GT(lowest, 45.0f);
    ASSERT_TRUE(panel_top().has_value());
    EXPECT_EQ(*panel_top(), std::floor(lowest + 6));
}

// The enemy flag far off (4708 with x = 1e30, finite): the line under the
// Capture the Flag panel names the largest distance there is (the largest
// int64, cut to the bar with an ellipsis), not an undefined one; back near,
// it counts again.
TEST_F(BattleHudRoad, AFarOffEnemyFlagShowsTheLargestDistance) {
    namespace tb = test::battle;
    ASSERT_NO_FATAL_FAILURE(enter());
    battle::BattleState& b = st->services.find<battle::BattleFeature>()->state();
    peer.send(test::PeerRole::game, tb::phase_change(tb::Field::capture_flag, 2, 412));
    peer.send(test::PeerRole::game, tb::land_description(0, 0, 1));
    peer.send(test::PeerRole::game, tb::team_assignment(st->own_id, 0));
    const math::Vec3 own = st->own_actor.position;
    const auto enemy_line = [&]() -> std::string {
        for (const ui::UiDrawCmd& c : row(hud::DrawSlot::battlefield_notify))
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && std::string_view(t->text).starts_with("Enemy flag"))
                return std::string(t->text);
        return "";
    };
    struct Case {
        float x, z;
        std::string_view distance;  // what the bar shows of it
    };
    for (const Case& c : {Case{1e30f, own.z, " 9223372036854"}, Case{own.x + 300, own.z + 400, " 50m"}}) {
        SCOPED_TRACE(c.x);
        peer.send(test::PeerRole::game, tb::flag_positions({}, {.at = {c.x, own.y, c.z}}));
        ASSERT_TRUE(redraw_until([&] { return b.flags.ctf_in_battle == 1 && battle::flag_target(b.ctf, 1).x == c.x; }));
        redraw();
        EXPECT_NE(enemy_line().find(c.distance), std::string::npos) << enemy_line();
    }
}

// --- The pictures ---------------------------------------------------------------------

namespace tb = test::battle;
constexpr std::uint32_t kTower = 0x5B1;

class BattleHudPictures : public BattleHudRoad, public ::testing::WithParamInterface<bool> {
protected:
    bool touch() const { return GetParam(); }
    std::string name(std::string_view what) const {
        return fmt::format("battle_hud_{}_{}.png", what, touch() ? "touch" : "pointer");
    }
    void enter_layout() {
        if (touch()) ASSERT_NO_FATAL_FAILURE(enter(true, 1280, 720));
        else ASSERT_NO_FATAL_FAILURE(enter(false, 1024, 768));
    }
    battle::BattleState& battle() { return st->services.find<battle::BattleFeature>()->state(); }
    void send(const test::PeerBytes& m) { peer.send(test::PeerRole::game, m); }
    void picture_of_row(std::string_view what, hud::DrawSlot slot) {
        const ui::UiDrawList list = row(slot);
        ASSERT_FALSE(list.empty()) << what;
        expect_picture_of(name(what), list);
    }
};

TEST_P(BattleHudPictures, CaptureTheFlagPanelWithTheCarryBarAndWithTheEnemyFlagLine) {
    ASSERT_NO_FATAL_FAILURE(enter_layout());
    send(tb::phase_change(tb::Field::capture_flag, 2, 412));
    send(tb::land_description(0, 0, 1));
    send(tb::team_assignment(st->own_id, 0));
    send(tb::team_scores(1, 2));
    send(tb::flag_carrier(st->own_id, true));
    ASSERT_TRUE(redraw_until([&] { return battle().ctf.carrying_flag != 0 && battle().ctf.team_scores[1].score == 2; }))
        << int(battle().ctf.carrying_flag) << " " << battle().ctf.team_scores[1].score << " " << battle().ctf.own_team << " "
        << int(battle().flags.ctf_in_battle);
    redraw_for(std::chrono::milliseconds(4200));  // the flag clock at 56 s, the team notice gone
    ASSERT_NO_FATAL_FAILURE(picture_of_row("ctf_bar", hud::DrawSlot::battlefield_notify));
    const math::Vec3 own = st->own_actor.position;
    send(tb::flag_carrier(st->own_id, false));
    send(tb::flag_positions({}, {.at = {own.x + 300, own.y, own.z + 400}}));
    ASSERT_TRUE(redraw_until([&] { return battle().ctf.carrying_flag == 0 && battle::flag_target(battle().ctf, 1).x != 0; }));
    ASSERT_NO_FATAL_FAILURE(picture_of_row("ctf_line", hud::DrawSlot::battlefield_notify));
}

TEST_P(BattleHudPictures, SchoolWarsPanelDuringDoublePointsWithALeadBanner) {
    ASSERT_NO_FATAL_FAILURE(enter_layout());
    send(tb::phase_change(tb::Field::school_wars, 2, 510));
    send(tb::land_description(0, 1, 0));
    send(tb::score_update({{{3, 0}, {5, 0}, {1, 0}}}));
    send(tb::score_update({{{8, 0}, {6, 0}, {2, 0}}}));
    send(tb::schoolwars_score_board({{{8, 0}, {6, 0}, {2, 0}}}, 3, 0, true));
    ASSERT_TRUE(redraw_until([&] { return battle().schoolwars.double_points != 0; }));
    ASSERT_FALSE(battle().schoolwars.banner.text.empty());
    // The badge blinks three times a second on the frame clock: drawn in its red half.
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(1000), [&] {
        const double phase = std::fmod(3.0 * battle::blink_seconds(client->shell->clock.now()), 1.0);
        return phase > 0.05 && phase < 0.4;
    }));
    ASSERT_NO_FATAL_FAILURE(picture_of_row("schoolwars", hud::DrawSlot::battlefield_notify));
}

TEST_P(BattleHudPictures, ZurodivPanelWithTheGaugesOverATargetedTowerAndTheCaptureBanner) {
    ASSERT_NO_FATAL_FAILURE(enter_layout());
    const math::Vec3 own = st->own_actor.position;
    send(tb::phase_change(tb::Field::zurodiv, 2, 250));
    send(tb::land_description(1, 0, 0));
    send(tb::tower_owners({0, 3, 3}, 3));
    peer.send(test::PeerRole::field,
              test::world::creature_appear({.id = kTower, .map_id = peer.script.map_id, .class_id = sample::kSampleTowerClass,
                                            .position = {own.x + 15, own.y, own.z - 15}, .zurodiv_side = 0,
                                            .zurodiv_progress = {40, 0, 100}}));
    ASSERT_TRUE(redraw_until([&] {
        return st->creature_map.contains(kTower) && battle().zurodiv.zurodiv_players.contains(kTower) &&
               battle().zurodiv.tower_owner[0] == 0;
    })) << st->creature_map.contains(kTower) << battle().zurodiv.zurodiv_players.contains(kTower)
        << battle().zurodiv.tower_owner[0];
    st->input.selected_target = {1, kTower, 2};  // as a click on the tower selects it
    send(tb::tower_capture(st->own_info ? st->own_info->school : 0, 1, 2));
    ASSERT_TRUE(redraw_until([&] { return battle().zurodiv.capture_by_own_school != 0; }));
    ASSERT_NO_FATAL_FAILURE(picture_of_row("zurodiv", hud::DrawSlot::battlefield_notify));
}

TEST_P(BattleHudPictures, KillStreakBannerAndDuelResultPicture) {
    ASSERT_NO_FATAL_FAILURE(enter_layout());
    peer.send(test::PeerRole::field, test::status::kill_streak(st->own_id, 14, 0, 0));
    ASSERT_TRUE(redraw_until([&] { return st->tick.kill_streak[12].on; }));
    ASSERT_TRUE(redraw_within(std::chrono::milliseconds(4000), [&] { return st->tick.kill_streak[12].age >= 3.25f; }));
    ASSERT_NEAR(st->tick.kill_streak[12].age, 3.25f, 0.021f);
    ASSERT_NO_FATAL_FAILURE(picture_of_row("kill_streak", hud::DrawSlot::kill_streak));
    ASSERT_NO_FATAL_FAILURE(duel_with_bob());
    peer.send(test::PeerRole::field, test::summon::duel_result(1));
    ASSERT_TRUE(redraw_until([&] { return picture() && picture()->name == "CONFT_WIN"; }));
    ASSERT_NO_FATAL_FAILURE(picture_of_row("duel_result", hud::DrawSlot::duel_banner));
}

INSTANTIATE_TEST_SUITE_P(Layouts, BattleHudPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "touch" : "pointer"; });

}  // namespace battle_hud_road_test
}  // namespace vanto::client

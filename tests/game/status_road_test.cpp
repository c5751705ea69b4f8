// The own character's standing over the loopback peer: the field server's
// status messages go through the session's decoders, the game screen's frame
// and the field-event dispatcher into the game state, as in the program.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "audio/named_sound.hpp"
#include "combat_stage.hpp"
#include "game/attack.hpp"
#include "game/dispatch.hpp"
#include "game/map_marks.hpp"
#include "game/own_status.hpp"
#include "game/previews.hpp"
#include "net/status_wire.hpp"
#include "net/wire.hpp"
#include "support/motion_messages.hpp"
#include "support/sample_client_root.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace status_road_test {

using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;
namespace sm = test::status;

struct PlayedSounds final : audio::SoundOutput {
    std::vector<std::string> files;
    void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
        files.emplace_back(file);
    }
};

// The sample field (map 2/0), its gates 0 and 3, and the minimap origin
// (-200, -200) of the sample root.
constexpr std::uint32_t kField = 0x00000002;

class StatusRoad : public combat_stage::CombatStage {
protected:
    std::shared_ptr<PlayedSounds> sounds = std::make_shared<PlayedSounds>();
    void SetUp() override {
        CombatStage::SetUp();
        audio::set_sound_output(sounds);
    }
    void TearDown() override {
        audio::set_sound_output(nullptr);
    }
    std::vector<PeerBytes> field_of(std::uint32_t type) {
        test::pump(s, peer, 20);
        std::vector<PeerBytes> out;
        for (const auto& m : peer.received(PeerRole::field))
            if (m.size() >= 8 && net::get_u32(m, 4) == type) out.push_back(m);
        return out;
    }
    const std::deque<NoticeEntry>& history() const { return st->player_state.notices.history; }
    const std::deque<NoticeEntry>& on_screen() const { return st->player_state.notices.on_screen; }
    void enter_with_parts(const std::vector<PeerBytes>& parts) {
        auto record = join(kOwn, test_fixture::kListedMap, "Ann", parts);
        ASSERT_NE(record, nullptr);
        auto state = test_fixture::build_stage(std::move(record));
        st = state.get();
        screen = std::make_unique<client::StageScreen>(std::move(state), &s);
        screen->set_view_size(1024, 768);
        test::pump(s, peer, 5);
    }
};

TEST_F(StatusRoad, BrightnessAndLivingChangesWriteTheirHistoryNotices) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({sm::brightness(100)});
    const std::size_t before = history().size();
    ASSERT_EQ(history().back().tag, std::optional<std::string>("INC_BRIGHT"));
    deliver({sm::brightness(95), sm::brightness(95), sm::brightness(100), sm::living(3), sm::living(1)});
    ASSERT_EQ(history().size(), before + 4);
    struct Want {
        const char* tag;
        const char* text;
        bool alert;
    };
    const Want want[] = {{"DIS_BRIGHT", "-5", true}, {"INC_BRIGHT", "5", false}, {"INC_LIVING", "3", false},
                         {"DIS_LIVING", "-2", true}};
    for (std::size_t i = 0; i < 4; ++i) {
        const NoticeEntry& n = history()[before + i];
        EXPECT_EQ(n.tag, std::optional<std::string>(want[i].tag)) << i;
        EXPECT_EQ(n.text, want[i].text) << i;
        EXPECT_EQ(n.alert, want[i].alert) << i;
    }
    EXPECT_EQ(st->status.brightness, 100u);
    EXPECT_EQ(st->status.living, 1u);
}

TEST_F(StatusRoad, AttributesSaturateAndAnUnknownSlotChangesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->tick.stat_request.pending = 1;
    deliver({sm::attributes_applied({65000, 1, 0, 0, 0, 0}, 70000)});
    deliver({sm::attributes_applied({1000, 1, 0, 0, 0, 0}, 12)});
    EXPECT_EQ(st->status.attributes, (std::array<std::uint16_t, 6>{65535, 2, 0, 0, 0, 0}));
    EXPECT_EQ(st->stat_points, 12u);
    EXPECT_EQ(st->tick.stat_request.pending, 0u);
    ASSERT_FALSE(on_screen().empty());
    EXPECT_EQ(on_screen().back().text, kAttributesUpdated);

    const std::size_t notices = on_screen().size();
    deliver({sm::attribute_applied(6, 5, 99)});
    EXPECT_EQ(st->status.attributes, (std::array<std::uint16_t, 6>{65535, 2, 0, 0, 0, 0}));
    EXPECT_EQ(st->stat_points, 12u);
    EXPECT_EQ(on_screen().size(), notices);

    // One slot, an increment past the limit and remaining points past 65535.
    deliver({sm::attribute_applied(1, 0x20000, 0x10000)});
    EXPECT_EQ(st->status.attributes[1], 65535u);
    EXPECT_EQ(st->stat_points, 65535u);
}

TEST_F(StatusRoad, SkillLearningResultsShowTheirTexts) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        std::uint32_t result;
        const char* text;
        bool alert;
    };
    const Case cases[] = {{0, "Skill learned", false},
                          {3, "This skill belongs to another class", true},
                          {9, "This skill can't be learned or upgraded right now", true}};
    for (const Case& c : cases) {
        st->status.skill_learn_wait = 2.0f;
        deliver({sm::skill_learn_result(0x70007, c.result)});
        ASSERT_FALSE(on_screen().empty());
        EXPECT_EQ(on_screen().back().text, c.text) << c.result;
        EXPECT_EQ(on_screen().back().alert, c.alert) << c.result;
        EXPECT_EQ(st->status.skill_learn_wait, 0.0f);
    }
    EXPECT_EQ(st->player_state.learned.at(0x70007), 0u);
}

TEST_F(StatusRoad, LevelUpSetsTheLevelsRaisesTheBannerAndStartsTheEffect) {
    auto logic = std::make_shared<rules::GameLogicData>(test::shared_sample_client_root().logic());
    logic->constants.level_up_effect = std::string(kShockEffect);
    ASSERT_NO_FATAL_FAILURE(enter(logic));
    test_fixture::LogCapture log("info");
    const std::size_t effects = st->effects.instances.size();
    deliver({sm::level_up(4, 13, 5)});
    EXPECT_EQ(st->player_state.level, 13u);
    EXPECT_EQ(st->own_actor.level, 13u);
    ASSERT_NE(st->own_info, nullptr);
    EXPECT_EQ(st->own_info->level, 13u);
    EXPECT_EQ(st->stat_points, 5u);
    EXPECT_EQ(st->skill_points, 4);
    EXPECT_EQ(st->status.banner_level, 13u);
    EXPECT_EQ(st->tick.banner_flag, 1u);
    EXPECT_GT(st->effects.instances.size(), effects);
    EXPECT_EQ(log.count("level up: level 13"), 1);
}

TEST_F(StatusRoad, ExperienceLossFreePkAndBadgeResults) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({sm::exp_loss(500), sm::exp_loss(380)});
    ASSERT_FALSE(on_screen().empty());
    EXPECT_EQ(on_screen().back().text, "lost 120 EXP");
    EXPECT_TRUE(on_screen().back().alert);
    EXPECT_EQ(st->exp, 380u);

    deliver({sm::hostile_club_added(44, 0, 0, "Red Fangs"), sm::hostile_club_added(44, 0, 0, "Red Fangs"),
             sm::hostile_club_added(45, 1, 0, "Blue Claws")});
    EXPECT_EQ(st->hostile_clubs.size(), 2u);
    std::size_t shown = 0;
    for (const NoticeEntry& n : on_screen()) shown += n.tag == std::optional<std::string>("PK_PLAYHOSTILE_ADD");
    EXPECT_EQ(shown, 1u);  // only the first new club with both bytes 0
    deliver({sm::free_pk_other_schools(1)});
    EXPECT_EQ(history().back().tag, std::optional<std::string>("OTHER_SCHOOL_FREEPK_ON"));
    EXPECT_EQ(st->hostile_clubs.size(), 2u);
    deliver({sm::free_pk_other_schools(0)});
    EXPECT_EQ(history().back().tag, std::optional<std::string>("OTHER_SCHOOL_FREEPK_OFF"));
    EXPECT_TRUE(st->hostile_clubs.empty());

    st->tick.char_window_cooldown = 3.0f;
    deliver({sm::badge_answer(2, "Champion")});
    EXPECT_EQ(st->status.badge_text, "Champion");
    EXPECT_EQ(st->tick.char_window_cooldown, 0.0f);
    deliver({sm::badge_answer(1, "Other"), sm::badge_answer(7, "Other")});
    EXPECT_EQ(st->status.badge_text, "Champion");
    ASSERT_GE(on_screen().size(), 2u);
    EXPECT_EQ(on_screen()[on_screen().size() - 2].text, kBadgeActive);
    EXPECT_EQ(on_screen().back().text, kBadgeFailed);
    EXPECT_TRUE(on_screen().back().alert);
}

TEST_F(StatusRoad, FreePkClearsTheHostileClubsOnlyWithItsFlag) {
    ASSERT_NO_FATAL_FAILURE(enter());
    deliver({sm::hostile_club_added(44, 1, 0, ""), sm::free_pk(2, 0)});
    EXPECT_EQ(st->status.free_pk, 2u);
    EXPECT_EQ(st->hostile_clubs.size(), 1u);
    deliver({sm::free_pk(0, 1), sm::hostile_club_removed(99)});
    EXPECT_EQ(st->status.free_pk, 0u);
    EXPECT_TRUE(st->hostile_clubs.empty());
    // A follow-up event it carries is handled after it.
    net::FreePkSet boxed{std::make_unique<net::Event>(net::BrightnessSet{40}), 1, 0};
    dispatch_game_event(*st, net::Event(std::move(boxed)));
    EXPECT_EQ(st->status.free_pk, 1u);
    EXPECT_EQ(st->status.brightness, 40u);
}

TEST_F(StatusRoad, JoinMarksReadAsMapNamesWithGridCellsAndFollowTheirEvents) {
    // Respawn at gate 3 (centre 150, -150), recall at (150.4, -249.6).
    PeerMessage marks(1035, 48);
    marks.u32(8, 9).u32(12, 1).u32(16, 1).u32(20, kField).u32(24, 3).u32(28, 1).u32(32, kField);
    marks.f32(36, 150.4f).f32(40, 0.0f).f32(44, -249.6f);
    ASSERT_NO_FATAL_FAILURE(enter_with_parts({marks}));
    EXPECT_EQ(st->map_mark_texts[0], "Sample Field (7, -1)");
    EXPECT_EQ(st->map_mark_texts[1], "Sample Field (7, 1)");

    // A gate the level lacks: the centre of gate 0 (0, 50).
    deliver({sm::respawn_point_result(1, kField, 9)});
    EXPECT_EQ(st->map_mark_texts[1], "Sample Field (4, 5)");
    EXPECT_EQ(st->npc_service_line, kRespawnUpdated);
    deliver({sm::respawn_point_result(0, 0x00020005, 3)});
    EXPECT_EQ(st->map_mark_texts[1], "Sample Field (4, 5)");
    EXPECT_EQ(st->npc_service_line, kRespawnRefused);
    deliver({sm::recall_mark(1, 0x00020005, 1, 2, 3), sm::respawn_mark(0, kField, 3)});
    EXPECT_EQ(st->map_mark_texts[0], "Map 5/2");
    EXPECT_EQ(st->map_mark_texts[1], kMarkNotSaved);
}

// The map-mark texts over a root whose sample minimap starts at (0, 0).
class MapMarks : public ::testing::Test {
protected:
    test::SampleClientRoot root;
    data::TextureIndex textures;
    land::MapList maps;
    MapMarkSource source;
    void SetUp() override {
        std::ofstream mmp(root.path() / "data" / "map" / "sample_field.mmp", std::ios::binary | std::ios::trunc);
        mmp << "MINIMAPNAME sample_field_map.tga\r\nTEXTURE_SIZE 256 256\r\nMAPSIZE_X 400 0\r\n"
               "MAPSIZE_Y 400 0\r\nTEXTURE_POS 0 0 256 256\r\n";
        ASSERT_TRUE(mmp.good());
        textures = data::index_texture_folder(root.path());
        maps = land::load_maps_list(root.path(), root.keys());
        source = {root.path(), &root.keys(), &textures, nullptr};
    }
};

TEST_F(MapMarks, LocationsReadAsNameAndCell) {
    struct Case {
        std::uint32_t map;
        std::optional<math::Vec3> at;
        const char* want;
    };
    const float nan = std::nanf("");
    const Case cases[] = {
        {0x00020005, math::Vec3{150.4f, 0, -249.6f}, "Map 5/2"},
        {kField, math::Vec3{150.4f, 0, -249.6f}, "Sample Field (3, -5)"},
        {kField, math::Vec3{149.4f, 0, -249.4f}, "Sample Field (2, -4)"},
        {kField, math::Vec3{-24.5f, 0, 24.5f}, "Sample Field (0, 0)"},  // -25 / 50 cuts to 0
        {kField, math::Vec3{1e12f, 0, -1e12f}, "Sample Field (2147483647, -2147483648)"},
        {kField, math::Vec3{0, nan, 0}, "Sample Field"},
        {kField, std::nullopt, "Sample Field"},
        {0x00010002, math::Vec3{100, 0, 100}, "Sample Field (2, 2)"},  // a copy of the instance map
    };
    for (const Case& c : cases) EXPECT_EQ(describe_map_location(source, maps, c.map, c.at), c.want) << c.want;
}

TEST_F(MapMarks, RespawnGatesFallBackToGateZeroThenToTheName) {
    struct Case {
        net::JoinRecord::MapMarks marks;
        std::array<std::string, 2> want;
    };
    const Case cases[] = {
        {{}, {"Not saved", "Not saved"}},
        {{1, kField, 3, 0, kField, {50, 0, 50}}, {"Not saved", "Sample Field (3, -3)"}},
        {{1, kField, 42, 1, kField, {50, 0, 50}}, {"Sample Field (1, 1)", "Sample Field (0, 1)"}},
        {{3, 0x00000003, 1, 0, 0, {}}, {"Not saved", "Sample Town"}},  // no gate 0 there
        {{1, 0x00000009, 1, 0, 0, {}}, {"Not saved", "Map 9/0"}},
    };
    for (const Case& c : cases) EXPECT_EQ(build_map_mark_texts(source, maps, c.marks), c.want) << c.want[1];
}

TEST_F(StatusRoad, ReviveAnswersWhileDeadOnly) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Death final : DeathScreen {
        bool applies = true, locked = false;
        bool revive_option_applies(const GameState&) const override { return applies; }
        bool death_screen_locked(const GameState&) const override { return locked; }
    } death;
    bool& locked = death.locked;
    st->services.offer<DeathScreen>(&death, "test");
    st->status.death_timer = 30;
    deliver({sm::revive_refused(), sm::revive_item_result(2)});
    EXPECT_EQ(st->status.death_timer, 30u);
    EXPECT_TRUE(st->status.death_message.empty());
    EXPECT_EQ(st->status.revive_wait, 0.0f);
    EXPECT_EQ(st->status.revive_button_allowed, 0u);

    deliver({test::motion::actor_motion(0, kOwn, kActionDead)});
    ASSERT_EQ(st->own_actor.dead, 1u);
    struct Case {
        PeerBytes message;
        const char* text;
    };
    const Case cases[] = {{sm::revive_item_result(2), "Revive item doesn't exists."},
                          {sm::revive_item_result(3), "Unable to use revive item in the area."},
                          {sm::revive_item_result(4), "Rosary is cooling down"},
                          {sm::revive_item_result(0), "Revive item use failed due to error."}};
    for (const Case& c : cases) {
        st->status.death_timer = 30;
        deliver({c.message});
        EXPECT_EQ(st->status.death_message, c.text);
        EXPECT_EQ(st->status.death_timer, 0u);
    }
    EXPECT_EQ(st->status.revive_button_allowed, 1u);
    st->status.death_timer = 30;
    deliver({sm::revive_item_result(1)});
    EXPECT_EQ(st->status.death_timer, 30u);

    st->status.revive_button_allowed = 0;
    locked = true;
    deliver({sm::revive_refused()});
    EXPECT_EQ(st->status.death_message, kReviveWaitText);
    EXPECT_EQ(st->status.revive_wait, 1.0f);
    EXPECT_EQ(st->status.revive_button_allowed, 0u);
}

TEST_F(StatusRoad, KillStreaksRaiseTheirBannersAndPlayTheirSounds) {
    ASSERT_NO_FATAL_FAILURE(enter());
    audio::named_sound_table().register_named_sound("PKCOMBO_RAMPAGE", "rampage.wav");
    audio::named_sound_table().register_named_sound("PKCOMBO_OWNAGE", "ownage.wav");
    audio::named_sound_table().register_named_sound("PKCOMBO_DOUBLE", "double.wav");
    test_fixture::LogCapture log("info");
    deliver({sm::kill_streak(kOwn, 5, 2.5f, 7)});
    EXPECT_TRUE(st->tick.kill_streak[3].on);
    EXPECT_EQ(sounds->files, (std::vector<std::string>{"rampage.wav"}));
    EXPECT_EQ(st->status.streak.count, 5u);
    EXPECT_EQ(st->status.streak.value, 2.5f);
    EXPECT_EQ(st->status.streak.byte, 7u);
    EXPECT_EQ(log.count("PKCOMBO_RAMPAGE"), 1);
    deliver({sm::kill_streak(kOwn, 20, 0, 0)});
    EXPECT_TRUE(st->tick.kill_streak[12].on);
    EXPECT_EQ(sounds->files.back(), "ownage.wav");

    // Someone else's streak, a count of 1 and a count of 0: no banner, no sound.
    st->tick.kill_streak = {};
    sounds->files.clear();
    deliver({sm::kill_streak(501, 2, 0, 0), sm::kill_streak(kOwn, 1, 9.0f, 1), sm::kill_streak(kOwn, 0, 0, 0)});
    for (const TimedBanner& b : st->tick.kill_streak) EXPECT_FALSE(b.on);
    EXPECT_TRUE(sounds->files.empty());
    EXPECT_EQ(st->status.streak.count, 1u);

    // Mounted: nothing at all.
    deliver({test::world::own_mounted(1)});
    ASSERT_EQ(st->own_actor.mounted, 1u);
    deliver({sm::kill_streak(kOwn, 2, 0, 0)});
    EXPECT_FALSE(st->tick.kill_streak[0].on);
    EXPECT_TRUE(sounds->files.empty());
    EXPECT_EQ(st->status.streak.count, 1u);
}

TEST(KillStreakCues, CountsMapToBannersAndSounds) {
    struct Case {
        std::uint32_t count;
        std::size_t banner;
        const char* sound;
    };
    const Case cases[] = {{2, 0, "PKCOMBO_DOUBLE"},   {4, 2, "PKCOMBO_ULTRA"},       {5, 3, "PKCOMBO_RAMPAGE"},
                          {13, 11, "PKCOMBO_HOLY_SHIT"}, {14, 12, "PKCOMBO_OWNAGE"}, {20, 12, "PKCOMBO_OWNAGE"},
                          {0xFFFFFFFFu, 12, "PKCOMBO_OWNAGE"}};
    for (const Case& c : cases) {
        EXPECT_EQ(kill_streak_cue(c.count).banner, c.banner) << c.count;
        EXPECT_EQ(kill_streak_cue(c.count).sound, c.sound) << c.count;
    }
}

TEST_F(StatusRoad, TheProbeAnswerMeasuresTheRoundTripOnce) {
    ASSERT_NO_FATAL_FAILURE(enter());
    frame();
    ASSERT_FALSE(field_of(4494).empty());  // the frame's probe went out
    ASSERT_TRUE(st->status.latency.probe_sent.has_value());
    clock.advance(std::chrono::milliseconds(40));
    deliver({sm::probe_answer()});
    EXPECT_EQ(st->status.latency.valid, 1u);
    EXPECT_EQ(st->status.latency.round_trip_ms, 40u);
    EXPECT_FALSE(st->status.latency.probe_sent.has_value());
    clock.advance(std::chrono::milliseconds(500));
    deliver({sm::probe_answer()});
    EXPECT_EQ(st->status.latency.round_trip_ms, 40u);
}

TEST_F(StatusRoad, BonusTimeFollowsTheServerClockAndTheLevel) {
    ASSERT_NO_FATAL_FAILURE(enter());
    clock.set_wall(platform::WallClock::time_point(std::chrono::seconds(1000)));
    deliver({sm::server_time(1600), sm::bonus_time_values({1, 2, 3, 4, 5, 6, 7, 8}, 0.5f)});
    EXPECT_EQ(st->status.bonus_time.clock_offset, 600);
    EXPECT_EQ(st->status.bonus_time.value, 0.5f);
    BonusTimeRecord& b = st->status.bonus_time;
    b.active = 1;
    b.level_min = 13;
    b.level_max = 14;
    b.byte_before = 0;
    b.timer = 9;
    deliver({sm::level_up(0, 13, 0)});
    EXPECT_EQ(b.in_range, 1u);
    EXPECT_EQ(b.entered, 1u);
    EXPECT_EQ(b.entered_flag, 1u);
    EXPECT_EQ(b.timer, 0.0f);
    deliver({sm::level_up(0, 15, 0)});
    EXPECT_EQ(b.in_range, 0u);
    EXPECT_EQ(b.entered, 0u);
}

// -- Character info and the previews ------------------------------------------

TEST_F(StatusRoad, OpeningTheCharacterWindowAsksOnceAndTheAnswerBecomesTheOwnRecord) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->status.own_preview.char_window.shown = 1;
    frame();
    frame();
    auto asks = field_of(net::status_msg::kInfoRequest);
    ASSERT_EQ(asks.size(), 1u);
    ASSERT_EQ(asks[0].size(), 12u);
    EXPECT_EQ(net::get_u32(asks[0], 8), kOwn);
    EXPECT_EQ(st->status.own_preview.asked, 1u);

    // A profile cut at 1,883 bytes gives no event.
    sm::InfoSpec spec;
    spec.character_number = kOwn;
    spec.id = kOwn;
    spec.name = "Ann";
    deliver({sm::character_info(spec, 1883)});
    EXPECT_EQ(st->status.own_info_record, nullptr);
    EXPECT_EQ(st->status.own_preview.asked, 1u);

    deliver({sm::character_info(spec, 1884)});
    ASSERT_NE(st->status.own_info_record, nullptr);
    EXPECT_EQ(st->status.own_info_record->name, "Ann");
    EXPECT_EQ(st->status.own_preview.asked, 0u);
    EXPECT_TRUE(st->status.info_request_ring.empty());

    // A private answer keeps the record; closing and reopening asks no more.
    spec.private_flag = 1;
    spec.name = "Hidden";
    deliver({sm::character_info(spec, 1884)});
    EXPECT_EQ(st->status.own_info_record->name, "Ann");
    // Any non-zero private byte is private.
    spec.private_flag = 2;
    deliver({sm::character_info(spec, 1884)});
    EXPECT_EQ(st->status.own_info_record->name, "Ann");
    st->status.own_preview.char_window.shown = 0;
    frame();
    st->status.own_preview.char_window.shown = 1;
    frame();
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 1u);
}

TEST_F(StatusRoad, ANarrowPortraitViewWithTheBagOpenDropsTheFigure) {
    ASSERT_NO_FATAL_FAILURE(enter());
    screen->set_view_size(700, 900);
    st->status.own_preview.char_window = {1, 1, 0};
    frame();
    EXPECT_EQ(st->status.own_preview.active, 0u);
    EXPECT_TRUE(field_of(net::status_msg::kInfoRequest).empty());
    st->status.own_preview.char_window.side_panel = 1;
    frame();
    EXPECT_EQ(st->status.own_preview.active, 1u);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 1u);
}

TEST(CharacterFigure, FitsUnlessNarrowPortraitWithOnlyTheBag) {
    struct Case {
        std::uint8_t shown, bag, side;
        std::int32_t w, h;
        bool fits;
    };
    const Case cases[] = {{1, 1, 0, 700, 900, false}, {1, 1, 1, 700, 900, true}, {1, 0, 0, 700, 900, true},
                          {1, 1, 0, 760, 900, true},  {1, 1, 0, 759, 759, true}, {1, 1, 0, 759, 760, false},
                          {0, 0, 0, 1024, 768, false}, {2, 0, 0, 1024, 768, false}};
    for (const Case& c : cases) {
        OwnPreview p;
        p.char_window = {c.shown, c.bag, c.side};
        EXPECT_EQ(character_figure_fits(p, c.w, c.h), c.fits) << c.w << "x" << c.h << " bag " << int(c.bag);
    }
}

TEST_F(StatusRoad, InspectAsksTwiceSixSecondsApartThenGivesUp) {
    ASSERT_NO_FATAL_FAILURE(enter());
    test::world::PlayerSpec p;
    p.id = 501;
    p.map_id = test_fixture::kListedMap;
    p.worn = {{1, 0xFFFFFFFFu}};
    deliver({test::world::player_appear(p)});
    ASSERT_TRUE(st->player_map.contains(501));
    open_inspect(*st, s, 501);
    frame(3.0f);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 1u);
    frame(3.1f);  // 6.1 s after the first
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 2u);
    EXPECT_EQ(st->status.inspect.status, kInspectAsked);
    frame(5.0f);
    EXPECT_EQ(st->status.inspect.status, kInspectAsked);
    frame(1.2f);  // 6.2 s after the second
    EXPECT_EQ(st->status.inspect.status, kInspectGivenUp);
    frame(10.0f);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 2u);

    // New equipment: the tries start over and the request goes out again.
    p.worn = {{1, 0xFFFFFFFFu}, {2, 0xFFFFFFFFu}};
    p.refresh = 1;
    deliver({test::world::player_appear(p)});
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 3u);
    EXPECT_EQ(st->status.inspect.tries, 1u);
    EXPECT_EQ(st->status.inspect.status, kInspectAsked);
    for (const auto& m : field_of(net::status_msg::kInfoRequest)) EXPECT_EQ(net::get_u32(m, 8), 501u);
}

// With the field connection closed nothing is asked: the inspect gives up at
// once (the window's "Equipment unavailable").
TEST_F(StatusRoad, InspectWithTheFieldClosedAsksNothingAndGivesUp) {
    ASSERT_NO_FATAL_FAILURE(enter());
    test::world::PlayerSpec p;
    p.id = 501;
    p.map_id = test_fixture::kListedMap;
    deliver({test::world::player_appear(p)});
    ASSERT_TRUE(st->player_map.contains(501));
    const std::size_t asked = field_of(net::status_msg::kInfoRequest).size();
    peer.close(PeerRole::field);
    for (int i = 0; i < 50 && net::field_open(s); ++i) frame(0.02f);
    ASSERT_FALSE(net::field_open(s));
    open_inspect(*st, s, 501);
    frame(0.1f);
    EXPECT_EQ(st->status.inspect.status, kInspectGivenUp);
    frame(7.0f);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), asked);
    EXPECT_EQ(st->status.inspect.status, kInspectGivenUp);
}

TEST_F(StatusRoad, InspectAnswersRetryLaterOrTakeTheRecord) {
    ASSERT_NO_FATAL_FAILURE(enter());
    open_inspect(*st, s, 501);
    frame(1.5f);
    sm::InfoSpec later;
    later.result = 1;
    deliver({sm::character_info(later, 12)});
    EXPECT_EQ(st->status.inspect.retry, 1u);
    EXPECT_FLOAT_EQ(st->status.inspect.retry_at, st->status.inspect.clock + 5.0f);
    const float due = st->status.inspect.retry_at;
    frame(due - st->status.inspect.clock - 0.5f);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 1u);
    frame(0.6f);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 2u);
    EXPECT_EQ(st->status.inspect.retry, 0u);

    // Someone else's record is dropped; the inspected player's is kept.
    sm::InfoSpec other;
    other.id = 502;
    deliver({sm::character_info(other)});
    EXPECT_EQ(st->status.inspect.record, nullptr);
    sm::InfoSpec answer;
    answer.id = 501;
    answer.name = "Wanderer";
    deliver({sm::character_info(answer)});
    ASSERT_NE(st->status.inspect.record, nullptr);
    EXPECT_EQ(st->status.inspect.name, "Wanderer");
    EXPECT_EQ(st->status.inspect.status, kInspectNothingSent);

    // Without a record and another result: given up.
    open_inspect(*st, s, 503);
    sm::InfoSpec none;
    none.result = 0;
    deliver({sm::character_info(none, 12)});
    EXPECT_EQ(st->status.inspect.status, kInspectGivenUp);
}

// A reply without a profile answers the oldest id asked for: another
// player's changes only the ring, the target's ends the inspection; a
// profile leaves the ring at its id's first occurrence.
TEST_F(StatusRoad, ProfileLessRepliesAnswerTheOldestIdAsked) {
    ASSERT_NO_FATAL_FAILURE(enter());
    request_entity_info(*st, s, 502);
    open_inspect(*st, s, 501);
    request_entity_info(*st, s, 502);
    const auto& ring = st->status.info_request_ring;
    ASSERT_EQ(ring, (std::deque<std::uint32_t>{502, 501, 502}));
    sm::InfoSpec none;
    none.result = 0;
    deliver({sm::character_info(none, 12)});
    EXPECT_EQ(ring, (std::deque<std::uint32_t>{501, 502}));
    EXPECT_EQ(st->status.inspect.status, kInspectAsked);
    EXPECT_EQ(st->status.inspect.retry, 0u);

    sm::InfoSpec other;
    other.id = 502;
    other.name = "Cy";
    request_entity_info(*st, s, 502);
    deliver({sm::character_info(other, 1892)});
    EXPECT_EQ(ring, (std::deque<std::uint32_t>{501, 502}));  // the first 502 left
    EXPECT_EQ(st->status.inspect.record, nullptr);
    EXPECT_EQ(st->status.inspect.status, kInspectAsked);

    deliver({sm::character_info(none, 12)});
    EXPECT_EQ(ring, (std::deque<std::uint32_t>{502}));
    EXPECT_EQ(st->status.inspect.status, kInspectGivenUp);
}

TEST_F(StatusRoad, TheInspectFigureIsKeptForTheSameEquipmentAndNeverBuiltWhenPrivate) {
    ASSERT_NO_FATAL_FAILURE(enter());
    test::world::PlayerSpec p;
    p.id = 501;
    p.map_id = test_fixture::kListedMap;
    p.worn = {{1, 0xFFFFFFFFu}};
    deliver({test::world::player_appear(p)});
    open_inspect(*st, s, 501);
    sm::InfoSpec answer;
    answer.id = 501;
    answer.items[0] = 7;
    deliver({sm::character_info(answer)});
    auto& figure = st->status.inspect.figure;
    ASSERT_TRUE(figure.model.has_value());
    figure.model->scale = 7.0f;  // a mark a rebuilt model would not carry
    deliver({sm::character_info(answer)});
    ASSERT_TRUE(figure.model.has_value());
    EXPECT_EQ(figure.model->scale, 7.0f);

    answer.items[0] = 8;
    deliver({sm::character_info(answer)});
    ASSERT_TRUE(figure.model.has_value());  // built again by the tick
    EXPECT_NE(figure.model->scale, 7.0f);
    figure.model->scale = 7.0f;
    answer.second_weapon_set = 1;
    deliver({sm::character_info(answer)});
    ASSERT_TRUE(figure.model.has_value());
    EXPECT_NE(figure.model->scale, 7.0f);

    answer.private_flag = 1;
    deliver({sm::character_info(answer)});
    EXPECT_FALSE(figure.model.has_value());
    ASSERT_NE(st->status.inspect.record, nullptr);
    EXPECT_EQ(st->status.inspect.record->private_flag, 1u);
}

TEST_F(StatusRoad, TheRingKeepsTheLast32Ids) {
    ASSERT_NO_FATAL_FAILURE(enter());
    for (std::uint32_t id = 1; id <= 33; ++id) request_entity_info(*st, s, id);
    const auto& ring = st->status.info_request_ring;
    ASSERT_EQ(ring.size(), 32u);
    EXPECT_EQ(ring.front(), 2u);
    EXPECT_EQ(ring.back(), 33u);
    EXPECT_EQ(field_of(net::status_msg::kInfoRequest).size(), 33u);
    // An answer without a record answers the oldest id, which leaves the ring.
    sm::InfoSpec none;
    none.result = 0;
    deliver({sm::character_info(none, 12)});
    EXPECT_EQ(ring.front(), 3u);
}

TEST_F(StatusRoad, AWorkshopReplyIsKeptOnlyWhenEveryFieldMatches) {
    ASSERT_NO_FATAL_FAILURE(enter());
    struct Case {
        PeerBytes reply;
        bool kept;
    };
    const Case cases[] = {
        {sm::workshop_item_reply(1, 2, 3, 4, 6, "x"), false}, {sm::workshop_item_reply(1, 2, 3, 5, 5, "x"), false},
        {sm::workshop_item_reply(1, 2, 4, 4, 5, "x"), false}, {sm::workshop_item_reply(1, 3, 3, 4, 5, "x"), false},
        {sm::workshop_item_reply(0, 2, 3, 4, 5, "x"), false}, {sm::workshop_item_reply(1, 2, 3, 4, 5, "Blade"), true},
    };
    for (const Case& c : cases) {
        WorkshopItemRequest& r = st->status.workshop_item_request;
        r = {true, 1, 2, 3, 4, 5, std::nullopt, platform::SteadyClock::time_point{}};
        deliver({c.reply});
        EXPECT_EQ(r.reply.has_value(), c.kept);
        EXPECT_EQ(r.wait_since.has_value(), !c.kept);
    }
    EXPECT_EQ(st->status.workshop_item_request.reply->text, "Blade");
    // Nothing pending: released.
    st->status.workshop_item_request = {};
    deliver({sm::workshop_item_reply(0, 0, 0, 0, 0, "y")});
    EXPECT_FALSE(st->status.workshop_item_request.reply.has_value());
}

// -- Preview looks ------------------------------------------------------------

net::CharacterLook look_of(std::size_t entries) {
    net::CharacterLook l;
    for (std::size_t i = 0; i < entries; ++i) {
        l.worn.push_back({static_cast<std::uint32_t>(100 + i), static_cast<std::uint32_t>(200 + i), 1, 2});
        l.grades.push_back(static_cast<std::uint8_t>(i));
    }
    return l;
}

TEST(PreviewLooks, TheSecondWeaponSetShowsInTheFirstSetsPlaceWithoutWeapons) {
    const net::WornPart none{net::kNoWornItem, net::kNoWornItem, 0, 0};
    const net::CharacterLook second = preview_look(look_of(13), true);
    EXPECT_EQ(second.worn[11].item_id, 105u);
    EXPECT_EQ(second.worn[12].item_id, 106u);
    EXPECT_EQ(second.grades[11], 5u);
    EXPECT_EQ(second.worn[5], none);
    EXPECT_EQ(second.worn[6], none);
    // The first set, or a list too short for the exchange: only the weapons go.
    const net::CharacterLook first = preview_look(look_of(13), false);
    EXPECT_EQ(first.worn[11].item_id, 111u);
    EXPECT_EQ(first.worn[5], none);
    const net::CharacterLook short_list = preview_look(look_of(12), true);
    EXPECT_EQ(short_list.worn[11].item_id, 111u);
    EXPECT_EQ(short_list.worn[5], none);
    EXPECT_EQ(preview_look(look_of(6), true).worn[5], none);
    EXPECT_EQ(preview_look(look_of(3), true).worn.size(), 3u);
}

TEST(PreviewLooks, TheStyleCardChangesItsModesValues) {
    const net::WornPart none{net::kNoWornItem, net::kNoWornItem, 0, 0};
    CardPreview card;
    card.current = {1, 2, 4};
    card.previewed = {10, 20, 40};
    struct Case {
        std::uint8_t mode;
        std::uint32_t class_bits;
        std::uint16_t hair, face, colour;
        std::uint32_t want_class;
        std::uint16_t want_style3;
        bool head_kept;
    };
    const Case cases[] = {{0, 1u << 2, 10, 2, 4, 1u << 2, 9, false}, {1, 1u << 2, 1, 2, 40, 1u << 2, 9, false},
                          {2, 1u << 2, 1, 20, 4, 1u << 2, 9, false}, {3, 0, 10, 20, 4, 1u << 6, 0, true},
                          {3, 1u << 2, 10, 20, 4, 1u << 8, 1, true}, {3, 1u << 11, 10, 20, 4, 1u << 10, 1, true}};
    for (const Case& c : cases) {
        net::CharacterLook own = look_of(18);
        own.class_flags = c.class_bits;
        card.mode = c.mode;
        const PreviewLook p = style_card_look(own, 9, false, card);
        EXPECT_EQ(p.look.hair, c.hair) << int(c.mode);
        EXPECT_EQ(p.look.face, c.face) << int(c.mode);
        EXPECT_EQ(p.look.hair_colour, c.colour) << int(c.mode);
        EXPECT_EQ(p.look.class_flags, c.want_class) << int(c.mode);
        EXPECT_EQ(p.style3, c.want_style3) << int(c.mode);
        for (std::size_t slot : {5, 6, 11, 12}) EXPECT_EQ(p.look.worn[slot], none) << slot;
        EXPECT_EQ(p.look.worn[0] != none, c.head_kept) << int(c.mode);
        EXPECT_EQ(p.look.worn[14] != none, c.head_kept) << int(c.mode);
        EXPECT_EQ(p.look.worn[13].item_id, 113u);
        // The key the tick compares each frame is the built look's.
        const CardPreview::Key key = style_card_key(own, card);
        EXPECT_EQ(key.class_bits, c.want_class) << int(c.mode);
        EXPECT_EQ(key.style1, c.hair) << int(c.mode);
        EXPECT_EQ(key.style2, c.face) << int(c.mode);
        EXPECT_EQ(key.style4, c.colour) << int(c.mode);
    }
}

}  // namespace status_road_test
}  // namespace vanto::game

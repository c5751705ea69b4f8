// Entering the game stage: named sounds, the events that came before the
// stage, the own character on the ground and the offline test character.
#include "game/stage_entry.hpp"

#include <gtest/gtest.h>

#include "audio/named_sound.hpp"
#include "game/dispatch.hpp"
#include "game/game_fixture.hpp"
#include "net/session.hpp"
#include "rules/logic.hpp"
#include "support/world_messages.hpp"

namespace vanto::game {
namespace {

using test_fixture::kListedMap;

data::GameTextTable texts_with(std::vector<std::pair<std::string, std::vector<std::string>>> entries) {
    data::GameTextTable t;
    for (auto& [key, values] : entries) t.entries[key] = std::move(values);
    return t;
}

class StageEntryTest : public ::testing::Test {
protected:
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    platform::Clock clock;
    data::GameTextTable texts = texts_with({{"CONFT_WAV_BEGIN", {"c0.wav", "c1.wav", "c2.wav"}},
                                            {"CONFT_WAV_END", {"win.wav", "lose.wav", "draw.wav"}},
                                            {"QUEST_ALARM", {"null"}}});
    std::optional<land::LoadedMap> map;

    void SetUp() override { audio::named_sound_table().clear(); }
    void TearDown() override { audio::named_sound_table().clear(); }

    StageEntry entry(bool offline = false) {
        StageEntry e{.resources = {root.path(), root.keys(), clock},
                     .texts = texts,
                     .logic = std::make_shared<const rules::GameLogicData>(root.logic()),
                     .skin_index = root.library(),
                     .offline = offline};
        land::LoadedMap loaded = map ? *map : land::fresh_loaded_map("test map");
        e.hooks.load_map = [loaded](land::MapId) { return loaded; };
        return e;
    }
};

TEST_F(StageEntryTest, NamedSoundsOfTheGame) {
    auto e = entry();
    auto state = enter_game_stage(e, test_fixture::join_on(kListedMap));
    const audio::NamedSoundTable& t = audio::named_sound_table();
    // Three entries register the count names 0 to 2 only.
    EXPECT_EQ(t.find("CONFT_NUMBER_COUNT0"), "c0.wav");
    EXPECT_EQ(t.find("CONFT_NUMBER_COUNT2"), "c2.wav");
    EXPECT_EQ(t.find("CONFT_NUMBER_COUNT3"), "");
    EXPECT_EQ(t.find("CONFT_LOSE"), "lose.wav");
    EXPECT_EQ(t.find("QuestAlarm"), "");  // "null" registers nothing
    EXPECT_EQ(t.find("rain"), "04000328.wav");
    EXPECT_EQ(t.find("PKCOMBO_WICKED_SICK"), "whickedsick.wav");
    for (const rules::SoundKey& k : state->logic->constants.sound_keys) EXPECT_EQ(t.find(k.name), k.file) << k.name;

    // A second entry, with other texts, leaves the table as it was.
    texts = texts_with({{"CONFT_WAV_BEGIN", {"x0.wav", "x1.wav", "x2.wav", "x3.wav"}}, {"QUEST_ALARM", {"q.wav"}}});
    auto again = entry();
    enter_game_stage(again, test_fixture::join_on(kListedMap));
    EXPECT_EQ(t.find("CONFT_NUMBER_COUNT0"), "c0.wav");
    EXPECT_EQ(t.find("CONFT_NUMBER_COUNT3"), "x3.wav");  // a name it did not hold yet
    EXPECT_EQ(t.find("QuestAlarm"), "q.wav");
}

// Events that came before the stage are applied in arrival order, those the
// session queued while the map loaded after the lobby's; none is left.
TEST_F(StageEntryTest, EarlyEventsAreAppliedInArrivalOrder) {
    net::NetSession session = net::make_session({});
    for (const test::PeerBytes& m : {test::world::points(9, 1, 2, 0), test::world::player_appear({.id = 9, .map_id = kListedMap})})
        session.decoders.decode(session, m);
    auto e = entry();
    e.deferred = net::take_events(session);
    int taken = 0;
    e.take_deferred = [&] {
        ++taken;
        session.decoders.decode(session, test::world::points(9, 5, 6, 0));
        return net::take_events(session);
    };
    auto state = enter_game_stage(e, test_fixture::join_on(kListedMap));
    EXPECT_EQ(taken, 1);
    EXPECT_TRUE(e.deferred.empty());
    ASSERT_TRUE(state->player_map.contains(9));
    EXPECT_EQ(state->player_map.at(9).points, 5u);
    EXPECT_TRUE(state->deferred_actor_events.empty());
}

// Without a navigation mesh the land mesh gives the height; with neither the
// joined position stays.
TEST_F(StageEntryTest, TheOwnCharacterStandsOnTheLandMesh) {
    auto e = entry();
    auto flat = enter_game_stage(e, test_fixture::join_on(kListedMap));
    EXPECT_FLOAT_EQ(flat->own_actor.position.y, 0.0f);

    land::LoadedMap with_land = land::fresh_loaded_map("land");
    land::LandMesh mesh;
    mesh.positions = {{0, 7, 0}, {100, 7, 0}, {0, 7, 100}};
    mesh.indices = {0, 1, 2};
    with_land.static_mesh = mesh;
    map = with_land;
    auto e2 = entry();
    auto state = enter_game_stage(e2, test_fixture::join_on(kListedMap));
    EXPECT_FLOAT_EQ(state->own_actor.position.y, 7.0f);
    EXPECT_FLOAT_EQ(state->own_actor.position.x, 10.0f);
    EXPECT_FLOAT_EQ(state->own_actor.position.z, 20.0f);
}

// -- The offline test character -------------------------------------------------------

rules::SkillData skill(std::uint16_t group, std::uint16_t sub, std::uint32_t side, std::uint32_t passive = 0) {
    rules::SkillData s;
    s.id = std::uint32_t{group} | (std::uint32_t{sub} << 16);
    s.target_side = side;
    s.passive = passive;
    s.name = "skill";
    return s;
}
std::uint32_t id_of(std::uint16_t group, std::uint16_t sub) { return std::uint32_t{group} | (std::uint32_t{sub} << 16); }

class OfflineCharacter : public StageEntryTest {
protected:
    std::unique_ptr<GameState> state_with(std::uint32_t class_bits, std::vector<std::uint32_t> bar = {}) {
        auto join = test_fixture::join_on(kListedMap);
        join->class_bits = class_bits;
        join->skill_bar = std::move(bar);
        auto s = test_fixture::build_stage(std::move(join));
        rules::SkillTable t;
        for (std::uint16_t sub = 1; sub <= 3; ++sub) t.insert(id_of(0, sub), skill(0, sub, 1));
        for (std::uint16_t sub = 1; sub <= 8; ++sub) t.insert(id_of(1, sub), skill(1, sub, 0));
        t.insert(id_of(2, 1), skill(2, 1, 1, 1));  // passive: learned, never on the bar
        t.insert(id_of(56, 1), skill(56, 1, 1));
        s->player_state.skills = std::move(t);
        auto logic = std::make_shared<rules::GameLogicData>(*s->logic);
        rules::ItemTable items;
        const auto item = [&](std::uint16_t main, std::uint16_t sub, std::uint32_t mask) {
            rules::ItemData d;
            d.id = id_of(main, sub);
            d.requirement_mask = mask;
            items.insert(d.id, d);
        };
        item(0, 0, 0);
        item(0, 3, 2);      // school 1 only: the own school 0 skips it
        item(99, 3, 1);     // school 0
        item(4, 0, 0);      // a stack of 20
        logic->items = std::move(items);
        s->logic = logic;
        return s;
    }
};

TEST_F(OfflineCharacter, SkillsFillTheBarSideOneFirst) {
    auto s = state_with(0);
    test_fixture::LogCapture log("info");
    fill_offline_character(*s);
    const auto& bar = s->player_state.skill_bar;
    const std::uint32_t want[] = {id_of(0, 1), id_of(0, 2), id_of(0, 3), id_of(1, 1), id_of(1, 2), id_of(1, 3),
                                  id_of(1, 4), id_of(1, 5), id_of(1, 6), id_of(1, 7), id_of(1, 8)};
    for (std::size_t i = 0; i < std::size(want); ++i) EXPECT_EQ(bar[i], want[i]) << i;
    for (std::size_t i = std::size(want); i < bar.size(); ++i) EXPECT_EQ(bar[i], kEmptySkillSlot) << i;
    EXPECT_EQ(s->player_state.learned.size(), 12u);  // the passive one too, none of group 56
    EXPECT_TRUE(s->player_state.learned.contains(id_of(2, 1)));
    EXPECT_EQ(s->player_state.selected_skill, id_of(0, 1));
    EXPECT_EQ(s->player_state.active_slot, 0u);
    EXPECT_TRUE(s->player_state.local_skill_mode);
    EXPECT_TRUE(s->offline);
    EXPECT_EQ(log.count("offline skill test: 12 skills learned (11 active)"), 1);
}

TEST_F(OfflineCharacter, ClassBitsChooseTheSkillGroups) {
    struct Case {
        std::uint32_t class_bits;
        bool group_0;
        bool group_56;
    };
    for (const Case& c : {Case{0, true, false}, Case{1, true, false}, Case{(1u << 14) | (1u << 20), false, true},
                          Case{1u << 20, false, true}}) {
        auto s = state_with(c.class_bits);
        fill_offline_character(*s);
        EXPECT_EQ(s->player_state.learned.contains(id_of(0, 1)), c.group_0) << c.class_bits;
        EXPECT_EQ(s->player_state.learned.contains(id_of(56, 1)), c.group_56) << c.class_bits;
    }
}

TEST_F(OfflineCharacter, ASetBarStaysButSkillsAreLearned) {
    auto s = state_with(0, {id_of(1, 8)});
    const auto bar = s->player_state.skill_bar;
    fill_offline_character(*s);
    EXPECT_EQ(s->player_state.skill_bar, bar);
    EXPECT_EQ(s->player_state.learned.size(), 12u);
}

TEST_F(OfflineCharacter, BagAndMoney) {
    auto s = state_with(0);
    test_fixture::LogCapture log("info");
    fill_offline_character(*s);
    const auto& bag = s->inventory.bag;
    ASSERT_EQ(bag.size(), 3u);
    // 0/3 is skipped without leaving a gap.
    EXPECT_EQ(bag[0].item_id, id_of(0, 0));
    EXPECT_EQ(bag[1].item_id, id_of(99, 3));
    EXPECT_EQ(bag[1].cell_x, 1u);
    EXPECT_EQ(bag[1].cell_y, 0u);
    EXPECT_EQ(bag[2].item_id, id_of(4, 0));
    EXPECT_EQ(bag[2].count, 20u);
    EXPECT_EQ(bag[2].costume_id, net::kNoItem);
    EXPECT_EQ(s->inventory.money, kOfflineMoney);
    EXPECT_EQ(log.count("offline inventory test: 3 items"), 1);

    // A bag that holds something and money that is not 0 stay.
    auto t = state_with(0);
    t->inventory.bag.push_back(net::empty_item_record());
    t->inventory.money = 5;
    fill_offline_character(*t);
    EXPECT_EQ(t->inventory.bag.size(), 1u);
    EXPECT_EQ(t->inventory.money, 5u);
}

// Only a program run with --offline gets the test character at entry.
TEST_F(StageEntryTest, OnlyAnOfflineRunGetsTheTestCharacter) {
    for (bool offline : {false, true}) {
        auto e = entry(offline);
        auto state = enter_game_stage(e, test_fixture::join_on(kListedMap));
        EXPECT_EQ(state->offline, offline);
        EXPECT_EQ(state->inventory.money, offline ? kOfflineMoney : 0u);
        EXPECT_EQ(state->player_state.local_skill_mode, offline);
    }
}

}  // namespace
}  // namespace vanto::game

// Automatic questing: the map index and its routes, the walk toward a goal
// with its stuck detection and detours, and the decisions every 0.3 s on a
// game state as the stage keeps it.
#include "quest/auto_quest.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>

#include "data/keys.hpp"
#include "game/auto_hunt.hpp"
#include "game/game_state.hpp"
#include "game/quest_book_events.hpp"
#include "land/maps_list.hpp"
#include "net/session.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "quest/gate_route.hpp"
#include "quest/npc_service_window.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_level.hpp"
#include "sample/sample_maps.hpp"
#include "sample/sample_quest.hpp"
#include "support/temp_dir.hpp"

namespace vanto::quest {
namespace {

namespace fs = std::filesystem;

land::LandGate aq_gate(std::uint32_t id, std::uint32_t to, std::uint32_t flags = kGateLeadsOut,
                       std::array<float, 3> a = {0, -10, 0}, std::array<float, 3> b = {10, 10, 10}) {
    land::LandGate g;
    g.word1 = id;
    g.word2 = flags;
    g.word3 = to;
    g.point1 = a;
    g.point2 = b;
    return g;
}

// Map 1 has two gates to map 2 and one back to itself; map 2 leads on to 3
// and, through a gate that is no move gate, to 5; map 3 leads to 4, whose
// level did not read (no entry), behind which lies 8.
QuestMapIndex aq_route_index() {
    QuestMapIndex index;
    index.maps[land::MapId{1}].gates = {aq_gate(10, 2), aq_gate(11, 2), aq_gate(12, 1)};
    index.maps[land::MapId{2}].gates = {aq_gate(20, 3), aq_gate(21, 5, 0)};
    index.maps[land::MapId{3}].gates = {aq_gate(30, 4)};
    return index;
}

TEST(QuestRoute, BreadthFirstOverMoveGates) {
    const QuestMapIndex index = aq_route_index();
    struct Case {
        std::uint32_t from, to;
        std::optional<std::uint32_t> first_gate;
        std::uint64_t hops;
    };
    const Case cases[] = {
        {1, 1, std::nullopt, 0},  // never to itself, even with a gate back
        {1, 2, 10, 1},            // the first of two gates to the same map
        {1, 3, 10, 2},
        {1, 4, 10, 3},            // a map without an entry is still a target
        {1, 5, std::nullopt, 0},  // only through a gate without the bit 2
        {1, 8, std::nullopt, 0},  // only through a map whose level failed
        {2, 1, std::nullopt, 0},
        {2, 3, 20, 1},
    };
    for (const Case& c : cases) {
        const auto r = find_gate_route(index, land::MapId{c.from}, land::MapId{c.to});
        ASSERT_EQ(r.has_value(), c.first_gate.has_value()) << c.from << "->" << c.to;
        if (!r) continue;
        EXPECT_EQ(r->first_gate.word1, *c.first_gate) << c.from << "->" << c.to;
        EXPECT_EQ(r->hops, c.hops) << c.from << "->" << c.to;
        EXPECT_EQ(r->target, land::MapId{c.to});
    }
}

// Level files in a client root, read the program's way by the worker.
class QuestMapFiles : public ::testing::Test {
protected:
    test::TempDir dir;
    data::DataKeys keys = sample::sample_data_keys();
    void SetUp() override { fs::create_directories(dir.path() / "Data" / "GLogic" / "Level"); }
    void put(const std::string& name, std::vector<std::uint32_t> crows, std::vector<sample::LevelGateRecord> gates) {
        sample::LevelFileSpec spec;
        spec.world_file = "w.wld";
        for (std::uint32_t c : crows) {
            sample::LevelSpawnRecord r;
            r.crow_id = c;
            spec.spawn_records.push_back(sample::level_spawn_record(r));
        }
        spec.gates = std::move(gates);
        auto bytes = sample::level_file(spec, keys);
        ASSERT_TRUE(bytes.has_value());
        ASSERT_TRUE(platform::write_file_atomic(dir.path() / "Data" / "GLogic" / "Level" / name, *bytes));
    }
    land::MapList maps(std::initializer_list<std::pair<std::uint32_t, std::string>> entries) {
        land::MapList list;
        for (const auto& [id, file] : entries) {
            land::MapEntry e;
            e.id = land::MapId{id};
            e.level_file = file;
            list[e.id] = e;
        }
        return list;
    }
};

TEST_F(QuestMapFiles, TheIndexKeepsSpawnsAndGatesAndListsCrowMapsOnceAscending) {
    put("a.lev", {7, 7, 7, 9}, {{.name = "east", .gate_id = 4, .flags = 2, .target_map = 3}});
    put("b.lev", {7}, {});
    land::MapList list = maps({{3, "b.lev"}, {1, "a.lev"}, {6, "missing.lev"}, {9, ""}, {12, "a.lev"}});
    list[land::MapId{12}].in_use = false;
    log::Capture cap(log::Level::info);
    const QuestMapIndex index = build_quest_map_index(quest_map_job(dir.path(), keys, list));
    EXPECT_EQ(index.maps.size(), 2u);  // the missing, the nameless and the unused map are left out
    EXPECT_TRUE(cap.contains("quest map index: 2 maps"));
    ASSERT_TRUE(index.maps.contains(land::MapId{1}));
    EXPECT_EQ(index.maps.at(land::MapId{1}).spawns.size(), 4u);
    ASSERT_EQ(index.maps.at(land::MapId{1}).gates.size(), 1u);
    EXPECT_EQ(index.maps.at(land::MapId{1}).gates[0].word3, 3u);
    EXPECT_EQ(maps_with_crow(index, 7), (std::vector<land::MapId>{land::MapId{1}, land::MapId{3}}));
    EXPECT_EQ(maps_with_crow(index, 9), (std::vector<land::MapId>{land::MapId{1}}));
    EXPECT_TRUE(maps_with_crow(index, 8).empty());
    EXPECT_TRUE(maps_with_crow(QuestMapIndex{}, 7).empty());
}

// The sample's own maps: the field's east gate leads to the town, the only
// map with Cave Bats, and the town's west gate leads back.
TEST_F(QuestMapFiles, TheSampleFieldReachesTheTownsCaveBatsThroughOneGate) {
    test::TempDir root;
    fs::create_directories(root.path() / "data" / "glogic");
    ASSERT_TRUE(sample::write_sample_maps_list(root.path(), keys));
    ASSERT_TRUE(sample::write_sample_levels(root.path(), keys));
    const land::MapList list = land::load_maps_list(root.path(), keys);
    ASSERT_EQ(list.size(), 2u);
    const QuestMapIndex index = build_quest_map_index(quest_map_job(root.path(), keys, list));
    EXPECT_EQ(index.maps.size(), 2u);
    const land::MapId field{sample::kSampleFieldMapId}, town{sample::kSampleTownMapId};
    EXPECT_EQ(maps_with_crow(index, sample::kSampleCaveBatCrow), std::vector<land::MapId>{town});
    EXPECT_EQ(maps_with_crow(index, sample::kSampleGreyWolfCrow), std::vector<land::MapId>{field});
    const auto there = find_gate_route(index, field, town);
    ASSERT_TRUE(there);
    EXPECT_EQ(there->hops, 1u);
    EXPECT_EQ(there->first_gate.word3, town.value);
    const auto back = find_gate_route(index, town, field);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->hops, 1u);
}

TEST_F(QuestMapFiles, TheWorkerStartsOnceAndPublishes) {
    put("a.lev", {7}, {});
    const land::MapList list = maps({{1, "a.lev"}});
    QuestRouteWorker worker;
    int jobs = 0;
    const auto make = [&] {
        ++jobs;
        return quest_map_job(dir.path(), keys, list);
    };
    const auto now = std::chrono::steady_clock::now();
    EXPECT_EQ(worker.index(now, make), nullptr);
    EXPECT_TRUE(worker.started());
    SharedQuestMapIndex index;
    for (int i = 0; i < 2000 && !index; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        index = worker.index(now, make);
    }
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(jobs, 1);
    EXPECT_EQ(maps_with_crow(*index, 7), (std::vector<land::MapId>{land::MapId{1}}));
}

// Leaving the stage while the worker reads: the file being read ends, no
// other is opened, nothing is published, and the destructor returns.
TEST_F(QuestMapFiles, AWorkerThatGoesStopsAfterTheFileItReads) {
    put("a.lev", {7}, {});
    const land::MapList list = maps({{1, "a.lev"}, {2, "a.lev"}, {3, "a.lev"}, {4, "a.lev"}});
    std::mutex m;
    std::condition_variable cv;
    int reads = 0;
    bool stopped_in_read = false;
    auto worker = std::make_unique<QuestRouteWorker>();
    const auto make = [&] {
        QuestMapJob job = quest_map_job(dir.path(), keys, list);
        // The first file reads until the stage goes, as a slow disk would.
        job.read_level = [&](const QuestMapJob& j, std::string_view file, std::stop_token stop) {
            std::unique_lock hold(m);
            if (++reads == 1) {
                cv.notify_all();
                std::stop_callback wake(stop, [&] {
                    std::lock_guard inner(m);
                    cv.notify_all();
                });
                stopped_in_read = cv.wait_for(hold, std::chrono::seconds(60), [&] { return stop.stop_requested(); });
            }
            return land::load_level_file(j.root, file, j.keys);
        };
        return job;
    };
    EXPECT_EQ(worker->index(std::chrono::steady_clock::now(), make), nullptr);
    {
        std::unique_lock hold(m);
        ASSERT_TRUE(cv.wait_for(hold, std::chrono::seconds(60), [&] { return reads == 1; }));
    }
    worker.reset();
    EXPECT_TRUE(stopped_in_read);
    EXPECT_EQ(reads, 1);
}

class AutoQuestState : public ::testing::Test {
protected:
    game::GameState st;
    net::NetSession session;
    AutoQuest aq;
    NpcServiceWindow npc;

    static constexpr std::uint32_t kQuest = 7;
    static constexpr std::uint32_t kWolf = 0x10;
    static constexpr std::uint32_t kArdel = 0x21;

    void SetUp() override {
        st.tick.gates_ready = 1;
        st.tick.map_time = 10;
        st.map_id = 2;
        rules::CrowData wolf;
        wolf.id = kWolf;
        wolf.name = "Grey Wolf";
        st.crow_table.insert(kWolf, wolf);
        rules::CrowData ardel;
        ardel.id = kArdel;
        ardel.name = "Ardel";
        st.crow_table.insert(kArdel, ardel);
        rules::QuestDefinition& d = st.quests.definitions.definitions[kQuest];
        d.title = "Wolves";
        d.steps.resize(2);
        st.quests.in_progress[kQuest].quest_id = kQuest;
    }
    rules::QuestStep& step() { return st.quests.definitions.definitions[kQuest].steps[0]; }
    net::QuestStepState& done() { return st.quests.in_progress[kQuest].step; }
    void add_creature(std::uint32_t id, std::uint32_t crow, std::uint16_t kind, math::Vec3 at, bool dead = false) {
        game::FieldPlayer c;
        c.class_id = crow;
        c.actor_kind = kind;
        c.position = at;
        c.dead = dead ? 1 : 0;
        st.creature_map[id] = std::move(c);
    }
    void spawn(std::uint32_t crow, float x, float z) { st.map.spawn_points.push_back({crow, x, 0, z}); }
    void tick(float dt = 0.3f) { tick_auto_quest(aq, AutoQuestLinks{&npc}, st, session, dt); }
    void start() {
        begin_auto_quest(aq, st, kQuest);
        st.player_state.notices = {};
    }
    std::vector<std::string> notices(bool alert) const {
        std::vector<std::string> out;
        for (const auto& n : st.player_state.notices.on_screen)
            if (n.alert == alert) out.push_back(n.text);
        return out;
    }
};

TEST_F(AutoQuestState, SwitchingOnWhileDeadOnlySaysReviveAndOffWhileOffSaysNothing) {
    st.own_actor.dead = 1;
    begin_auto_quest(aq, st, kQuest);
    EXPECT_FALSE(st.quests.auto_quest);
    EXPECT_EQ(notices(true), std::vector<std::string>{"Revive first to run the quest."});
    EXPECT_TRUE(notices(false).empty());
    st.player_state.notices = {};
    stop_auto_quest(aq, st);
    EXPECT_TRUE(st.player_state.notices.on_screen.empty());

    st.own_actor.dead = 0;
    begin_auto_quest(aq, st, kQuest);
    EXPECT_EQ(st.quests.auto_quest, kQuest);
    EXPECT_EQ(st.quests.tracked, kQuest);
    EXPECT_EQ(st.quests.status_text, "Starting…");
    EXPECT_EQ(notices(false), std::vector<std::string>{"Auto quest ON: Wolves"});
}

TEST_F(AutoQuestState, TalkComesBeforeKillAndTheGoalChangeIsLoggedOnce) {
    step().talk_npc = kArdel;
    step().kill_crow = kWolf;
    step().kill_count = 3;
    add_creature(50, kArdel, game::kKindNpc, {100, 0, 0});
    add_creature(51, kWolf, game::kKindMonster, {10, 0, 0});
    start();
    log::Capture cap(log::Level::info);
    tick();
    tick();
    EXPECT_EQ(aq.last_target.kind, AutoQuestTarget::Kind::npc);
    EXPECT_EQ(st.quests.status_text, "Going to Ardel");
    EXPECT_EQ(st.input.interaction_target.id, 50u);  // walks up to talk
    std::size_t logged = 0;
    for (const std::string& l : cap.lines()) logged += l.find("auto quest 7: step 0 goal NPC 33") != std::string::npos;
    EXPECT_EQ(logged, 1u);
}

TEST_F(AutoQuestState, WolvesWithin400AreHuntedAndFartherOnesWalkedTo) {
    step().kill_crow = kWolf;
    step().kill_count = 3;
    done().kill_count = 1;
    spawn(kWolf, 0, 600);
    struct Case {
        float distance;
        bool hunts;
    };
    for (const Case c : {Case{399, true}, Case{401, false}}) {
        st.auto_hunt = {};
        st.move_target = {};
        st.creature_map.clear();
        add_creature(60, kWolf, game::kKindMonster, {0, 0, c.distance});
        add_creature(61, kWolf + 1, game::kKindMonster, {0, 0, 5});  // another kind
        add_creature(62, kWolf, game::kKindMonster, {0, 0, 3}, true);  // dead
        start();
        tick();
        EXPECT_EQ(st.auto_hunt.on, c.hunts) << c.distance;
        EXPECT_EQ(st.auto_hunt.class_filter, c.hunts) << c.distance;
        if (c.hunts) {
            EXPECT_EQ(st.auto_hunt.class_id, kWolf);
            EXPECT_EQ(st.quests.status_text, "Hunting Grey Wolf 1/3");
        } else {
            EXPECT_EQ(st.move_target.active, 1u);
            EXPECT_FLOAT_EQ(st.move_target.point.z, 600);  // the spawn point
            EXPECT_EQ(st.quests.status_text, "Going to Grey Wolf");
        }
    }
}

TEST_F(AutoQuestState, AnEmptySpawnPointIsSkippedForAMinuteAndTheNextWalkedTo) {
    step().kill_crow = kWolf;
    step().kill_count = 3;
    spawn(kWolf, 0, 50);
    spawn(kWolf, 0, 500);
    start();
    game::start_auto_hunt(st);
    st.auto_hunt.class_filter = true;
    st.auto_hunt.class_id = kWolf;
    tick();
    ASSERT_EQ(aq.walk.skipped.size(), 1u);
    EXPECT_FLOAT_EQ(aq.walk.skipped[0].point.z, 50);
    EXPECT_FLOAT_EQ(aq.walk.skipped[0].seconds, 60);
    EXPECT_FALSE(st.auto_hunt.on);
    EXPECT_FALSE(st.auto_hunt.class_filter);
    EXPECT_FLOAT_EQ(st.move_target.point.z, 500);
    EXPECT_EQ(st.quests.status_text, "Hunting Grey Wolf 0/3");
    // After 60 s of steps the point is offered again (the character, who
    // never moves here, has given up the walks to the other one meanwhile).
    for (int i = 0; i < 201; ++i) tick();
    EXPECT_TRUE(std::ranges::none_of(aq.walk.skipped, [](const SkippedPoint& p) { return p.point.z == 50; }));
}

TEST_F(AutoQuestState, ItemsWithoutADroppingCrowArePassedOverForThePlace) {
    step().quest_items = {rules::QuestStepItem{.item_id = 5, .dropped_by = {}}};
    step().reach_map = 2;
    step().reach_x = 2;
    step().reach_z = 3;
    step().reach_text = "  the well ";
    st.minimap.minimap = worldmap::MinimapInfo{};
    st.minimap.minimap->origin_x = -100;
    st.minimap.minimap->origin_z = 40;
    start();
    tick();
    ASSERT_EQ(aq.last_target.kind, AutoQuestTarget::Kind::place);
    EXPECT_FLOAT_EQ(aq.last_target.point.x, 2 * 50 - 100 + 25);
    EXPECT_FLOAT_EQ(aq.last_target.point.z, 3 * 50 + 40 + 25);
    EXPECT_EQ(st.quests.status_text, "Going to the well");
    EXPECT_EQ(st.move_target.active, 1u);
}

// On an instance (2/1) of the listed instance map 2/0 the quest's place on
// map 2 is here, and the way to another map starts at map 2's gates.
TEST_F(AutoQuestState, AnInstanceOfAListedMapIsThatMapForPlacesAndRoutes) {
    land::MapEntry field;
    field.id = land::MapId{2};
    field.instance_map = true;
    st.map_list[field.id] = field;
    land::MapEntry town;
    town.id = land::MapId{3};
    town.map_name = "Town";
    st.map_list[town.id] = town;
    st.map_id = 0x00010002;
    st.minimap.minimap = worldmap::MinimapInfo{};
    step().reach_map = 2;
    step().reach_x = 1;
    start();
    tick();
    EXPECT_EQ(aq.last_target.kind, AutoQuestTarget::Kind::place);

    step().reach_map = 3;
    QuestMapIndex index;
    index.maps[land::MapId{2}].gates = {aq_gate(20, 3)};
    aq.routes.publish(std::move(index));
    st.map.level_gates = {aq_gate(20, 3, kGateLeadsOut, {200, -10, 200}, {220, 10, 220})};
    tick();
    EXPECT_EQ(st.quests.status_text, "Go to Town: going to Town");
    EXPECT_FLOAT_EQ(st.move_target.point.x, 210);
}

TEST_F(AutoQuestState, TheJoystickPausesAndDeathStops) {
    step().talk_npc = kArdel;
    start();
    st.key_move.active = 1;
    tick();
    EXPECT_EQ(st.quests.status_text, "Paused (moving)");
    st.key_move.active = 0;
    tick(1.4f);
    EXPECT_EQ(st.quests.status_text, "Paused (moving)");  // 1.5 s after the stick stops
    tick(0.11f);
    EXPECT_NE(st.quests.status_text, "Paused (moving)");
    st.own_actor.dead = 1;
    tick();
    EXPECT_FALSE(st.quests.auto_quest);
    EXPECT_EQ(notices(true), std::vector<std::string>{"Auto quest OFF: you died"});
    EXPECT_TRUE(st.quests.status_text.empty());
}

TEST_F(AutoQuestState, TravelWaitsForTheIndexThenTakesTheGateToTheNextMap) {
    step().talk_npc = kArdel;  // Ardel stands on map 4 only
    land::MapEntry e;
    e.map_name = " Old Town ";
    e.id = land::MapId{3};
    st.map_list[e.id] = e;
    e.map_name = "Harbour";
    e.id = land::MapId{4};
    st.map_list[e.id] = e;
    start();
    tick();
    EXPECT_EQ(st.quests.status_text, "Finding the way…");
    QuestMapIndex index;
    index.maps[land::MapId{2}].gates = {aq_gate(20, 3), aq_gate(21, 9)};
    index.maps[land::MapId{3}].gates = {aq_gate(30, 4)};
    index.maps[land::MapId{4}].spawns = {{kArdel, 0, 0, 0}};
    index.crow_maps[kArdel] = {land::MapId{4}};
    aq.routes.publish(std::move(index));
    st.map.level_gates = {aq_gate(21, 9, kGateLeadsOut, {0, -10, 0}, {10, 10, 10}),
                          aq_gate(20, 3, kGateLeadsOut, {200, -10, 200}, {220, 10, 220})};
    // Standing in the gate to another map: walks on toward the route's gate.
    st.own_actor.position = {5, 0, 5};
    tick();
    EXPECT_EQ(st.tick.map_move_wait, 0u);
    EXPECT_EQ(st.quests.status_text, "Find Ardel: to Harbour via Old Town");
    EXPECT_FLOAT_EQ(st.move_target.point.x, 210);
    // Standing in the route's gate: takes it.
    st.own_actor.position = {210, 0, 210};
    tick();
    EXPECT_EQ(st.tick.map_move_wait, 1u);
    EXPECT_EQ(st.quests.status_text, "Moving to Old Town");
    EXPECT_FLOAT_EQ(aq.step_timer, 2.0f);
}

TEST_F(AutoQuestState, AStepWithoutGoalNamesWhatIsLeft) {
    aq.routes.publish(QuestMapIndex{});
    struct Case {
        std::uint32_t reach_map;
        std::int16_t level;
        std::uint32_t protect;
        const char* status;
    };
    const Case cases[] = {
        {0xFFFFFFFFu, 30, 0xFFFFFFFFu, "Reach level 30"},
        {2, -1, 4, "Follow the objective (escort / defend)"},
        {0xFFFFFFFFu, -1, 0xFFFFFFFFu, "Follow the objective"},
        {77, -1, 0xFFFFFFFFu, "Go to the quest map"},  // a map the list does not hold
    };
    for (const Case& c : cases) {
        step().reach_map = c.reach_map;
        step().required_level = c.level;
        step().protect_id = c.protect;
        start();
        tick();
        EXPECT_EQ(st.quests.status_text, c.status);
    }
}

TEST_F(AutoQuestState, AClaimRepeatsEveryThreeSecondsAndStopsAfterTenUnanswered) {
    st.quests.in_progress[kQuest].current_step = 1;
    net::QuestStepState& s = done();
    s.talk_done = s.items_done = s.monsters_done = s.place_reached = s.defend_done = s.level_reached = true;
    start();
    tick();
    EXPECT_EQ(st.quests.status_text, "Claiming the rewards");
    EXPECT_FLOAT_EQ(aq.step_timer, 3.0f);
    EXPECT_EQ(aq.claims, 1u);
    tick(2.9f);
    EXPECT_EQ(aq.claims, 1u);
    for (int i = 0; i < 9; ++i) tick(3.0f);
    EXPECT_EQ(aq.claims, 10u);
    EXPECT_TRUE(st.quests.auto_quest);
    tick(3.0f);
    EXPECT_FALSE(st.quests.auto_quest);
    EXPECT_EQ(notices(true), std::vector<std::string>{"Auto quest OFF: the rewards could not be claimed"});
}

struct AutoQuestEndHere final : game::AutoQuestEnd {
    AutoQuest* aq = nullptr;
    void end_auto_quest(game::GameState& state) override { end_auto_quest_silently(*aq, state); }
};

TEST_F(AutoQuestState, TheQuestLeavingTheBookEndsItSilentlyWithTheHunt) {
    AutoQuestEndHere end;
    end.aq = &aq;
    st.services.offer<game::AutoQuestEnd>(&end, "test");
    start();
    st.quests.status_text = "Hunting Grey Wolf";
    game::start_auto_hunt(st);
    st.auto_hunt.class_filter = true;
    st.player_state.notices.on_screen.clear();  // the start's own "Auto hunt ON"
    net::QuestEvent removed;
    removed.kind = net::QuestEventKind::removed;
    removed.first = kQuest;
    game::handle_quest_event(st, removed);
    EXPECT_FALSE(st.quests.auto_quest);
    EXPECT_TRUE(st.quests.status_text.empty());
    EXPECT_FALSE(st.auto_hunt.on);
    EXPECT_FALSE(st.auto_hunt.class_filter);
    EXPECT_TRUE(st.player_state.notices.on_screen.empty());
}

// ---- Walking ----

class AutoWalk : public ::testing::Test {
protected:
    game::GameState st;
    net::NetSession session;
    AutoWalkState walk;
    void step(math::Vec3 goal) { auto_quest_move_step(walk, st, session, goal); }
};

TEST_F(AutoWalk, AGoalNearerThan25IsReached) {
    step({0, 0, 24});
    EXPECT_EQ(st.move_target.active, 0u);
    EXPECT_FALSE(walk.check);
}

TEST_F(AutoWalk, StuckOnTheNinthStepThenFourDetoursThenSkipped) {
    const math::Vec3 goal{0, 0, 100};
    for (int i = 0; i < 8; ++i) step(goal);
    EXPECT_EQ(walk.detours, 0u);  // 2.4 s standing still is not stuck yet
    EXPECT_FLOAT_EQ(st.move_target.point.z, 100);
    const std::array<std::array<float, 2>, 4> detours{{{-75, 22.5f}, {100, 30}, {-125, -62.5f}, {150, -75}}};
    for (std::uint32_t n = 1; n <= 4; ++n) {
        int steps = 0;
        while (walk.detours < n && steps < 40) step(goal), ++steps;
        ASSERT_EQ(walk.detours, n);
        EXPECT_NEAR(st.move_target.point.x, detours[n - 1][0], 1e-3) << n;
        EXPECT_NEAR(st.move_target.point.z, detours[n - 1][1], 1e-3) << n;
        // No new walk while the detour's cool-down runs.
        for (int i = 0; i < 5; ++i) {
            step(goal);
            EXPECT_NEAR(st.move_target.point.x, detours[n - 1][0], 1e-3) << n << " " << i;
        }
    }
    log::Capture cap(log::Level::info);
    for (int i = 0; i < 40 && walk.skipped.empty(); ++i) step(goal);
    ASSERT_EQ(walk.skipped.size(), 1u);
    EXPECT_FLOAT_EQ(walk.skipped[0].seconds, 60);
    EXPECT_TRUE(cap.contains("auto quest: (0.0, 0.0, 100.0) unreachable from (0.0, 0.0, 0.0), skipped"));
    EXPECT_EQ(st.move_target.active, 0u);
    EXPECT_TRUE(st.own_actor.path.empty());
    EXPECT_FALSE(walk.check);
    // Spawn points near the skipped goal are left out.
    st.map.spawn_points = {{9, 0, 0, 110}, {9, 0, 0, 300}};
    EXPECT_FLOAT_EQ(nearest_spawn_point(walk, st, 9)->z, 300);
    EXPECT_FALSE(nearest_spawn_point(walk, st, 8));
}

TEST_F(AutoWalk, AGoalMovedBy29IsTheSameGoalBy31ANewOne) {
    step({0, 0, 100});
    step({0, 0, 100});
    EXPECT_FLOAT_EQ(walk.stuck_time, 0.3f);
    step({29, 0, 100});
    EXPECT_FLOAT_EQ(walk.stuck_time, 0.6f);
    step({31, 0, 100});
    EXPECT_FLOAT_EQ(walk.stuck_time, 0.0f);
    EXPECT_FLOAT_EQ(walk.goal.x, 31);
}

TEST_F(AutoWalk, TheNearestMonsterLivesIsOfTheKindAndNotHeldBack) {
    const auto put = [&](std::uint32_t id, std::uint32_t crow, std::uint16_t kind, float z, bool dead) {
        game::FieldPlayer c;
        c.class_id = crow;
        c.actor_kind = kind;
        c.position = {0, 0, z};
        c.dead = dead;
        st.creature_map[id] = std::move(c);
    };
    put(1, 5, game::kKindMonster, 10, true);
    put(2, 5, game::kKindNpc, 20, false);
    put(3, 5, game::kKindMonster, 30, false);
    put(4, 5, game::kKindMonster, 40, false);
    st.auto_hunt.skipped = {{3, 5.0f}};
    const auto found = nearest_monster_of_kind(st, 5, game::kKindMonster);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->id, 4u);
    EXPECT_EQ(nearest_monster_of_kind(st, 5, game::kKindNpc)->id, 2u);
    EXPECT_FALSE(nearest_monster_of_kind(st, 6, game::kKindMonster));
}

}  // namespace
}  // namespace vanto::quest

// The game stage's world through the program's own paths: a fixture game
// screen that does what the game's frame will do (polls the session, records
// map changes, gives its world view) entered by the join against the loopback
// peer; the world scene behind it, the map change behind the loading screen,
// and the disconnect pages when the peer closes the agent connection, with
// clicks through the control tree's dispatch.
#include "game/game_state.hpp"
#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"

#include <algorithm>

#include "audio/named_sound.hpp"
#include "client/frame_controller.hpp"
#include "client/sound_bridge.hpp"
#include "data/game_text.hpp"
#include "land/map_load.hpp"
#include "lobby/disconnect.hpp"
#include "lobby/lobby_scene.hpp"
#include "lobby/map_change.hpp"
#include "scene/world_scene.hpp"
#include "net/session.hpp"
#include "render/texture_upload.hpp"
#include "sample/sample_land.hpp"
#include "sample/sample_model.hpp"
#include "skin/library.hpp"
#include "skin/update.hpp"
#include "support/golden.hpp"
#include "ui/textbox.hpp"

namespace vanto::client {
namespace world_road_test {

constexpr std::uint32_t kJoinMap = 0x00010002;  // map 2/1, where the peer's join puts the character
constexpr std::uint32_t kOtherMap = 0x00000002;  // map 2/0

struct RecordingSounds final : audio::SoundOutput {
    std::vector<std::uint64_t> stopped;
    int all_effects_stopped = 0;
    void play_sound(std::uint64_t, std::string_view, std::uint8_t, bool, float, float) override {}
    void stop_sound_by_id(std::uint64_t id) override { stopped.push_back(id); }
    void stop_all_effects() override { ++all_effects_stopped; }
};

// The game stage of these tests.
struct WorldGame final : GameScreen {
    WorldGame(net::NetSession& session, land::LoadedMap loaded, std::uint32_t map)
        : net(session), map(std::move(loaded)), current_map(map) {}

    net::NetSession& net;
    land::LoadedMap map;
    std::uint32_t current_map = 0;
    lobby::PendingMapChange pending;
    std::optional<lobby::PendingMapChange> record_next;  // the game records it in its next update
    std::uint32_t generation = 0;
    bool ready = true;
    math::Vec3 position{0, 0, 0};
    std::uint64_t cell = 0;
    std::optional<land::MapEntry> entry;
    std::vector<lobby::LevelCharacter> levels;
    lobby::QuestSoundIndex quest;
    scene::WorldCharacter own;
    std::vector<scene::WorldCharacter> players;
    std::vector<scene::RainDrop> drops;
    scene::WorldWeather weather;
    bool quiet = false;  // draws no interface of its own
    scene::GameWorldView view;
    std::vector<ui::FrameInput> inputs;
    std::vector<std::string> calls;
    bool lost = false;
    std::optional<std::uint8_t> leave;
    int updates = 0;

    void input(const ui::FrameInput& i) override { inputs.push_back(i); }
    void update() override {
        ++updates;
        // What the game's frame does with the session: poll it, see a closed agent connection.
        net::poll_network(net);
        for (net::Event& e : net.events)
            if (const auto* d = e.get_if<net::Disconnected>(); d && d->connection == net::ConnectionKind::agent) lost = true;
        net.events.clear();
        if (record_next) pending = *std::exchange(record_next, std::nullopt);
        else ready = true;  // the new map is in place a frame after its load
    }
    void draw(ui::UiDrawList& list) override {
        if (!quiet) list.push_back(ui::TextCmd{"in game", 0, 0, 0, 0});
    }
    ScreenLook look() const override { return {true}; }
    bool map_change_pending() const override { return pending.kind != lobby::kMapChangeNone; }
    std::optional<std::uint32_t> pending_map() const override { return pending.map_id; }
    bool map_ready() const override { return ready; }
    bool take_connection_lost() override { return std::exchange(lost, false); }
    std::optional<std::uint8_t> take_leave_request() override { return std::exchange(leave, std::nullopt); }

    scene::GameWorldView* world_view() override {
        view = {};
        view.map_id = current_map;
        view.land = map.static_mesh ? &*map.static_mesh : nullptr;
        view.detail = &map.detail_mesh;
        view.navigation = map.navigation_mesh ? &*map.navigation_mesh : nullptr;
        own.position = position;
        view.own = &own;
        view.players = players;
        view.weather = weather;
        view.weather.drops = drops;
        view.distance = 80;
        view.pitch = 0.5f;
        view.map_ready = ready;
        view.map_load_pending = map_change_pending();
        return &view;
    }
    std::optional<lobby::MapChangeView> map_change_view() override {
        lobby::MapChangeView v{pending, current_map, generation, ready, position, cell, map, entry, levels, quest};
        v.hand_offs.close_locker = [this] { calls.push_back("locker"); };
        v.hand_offs.reset_per_map = [this] { calls.push_back("per-map"); };
        v.hand_offs.reset_minimap_view = [this](const land::MapEntry*) { calls.push_back("minimap"); };
        v.hand_offs.index_quest_ids = [this](std::uint32_t) {
            calls.push_back("quests");
            return lobby::QuestSoundIndex{};
        };
        return v;
    }
};

bool has_text(const ui::UiDrawList& list, std::string_view text) {
    return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && t->text.find(text) != std::string::npos;
    });
}

class WorldRoad : public PictureFrames<FrameRoad> {
protected:
    WorldGame* game = nullptr;
    std::shared_ptr<RecordingSounds> sounds = std::make_shared<RecordingSounds>();

    void TearDown() override { audio::set_sound_output(nullptr); }

    // Enter the fixture game on the join's map; ends when the loading screen
    // has gone. By the whole road (log in, choose, join against the peer), or
    // with the join record the lobby's handler leaves once the server list is in.
    void enter_game(bool touch = false, bool whole_road = false, std::array<std::uint32_t, 2> size = {1024, 768}) {
        start(touch, size[0], size[1]);
        audio::set_sound_output(sounds);
        controller().set_enter_game_stage([this](std::unique_ptr<net::JoinRecord>& e) {
            const land::MapLoadEnv env{client->root(), client->shell->keys, client->shell->clock};
            auto g = std::make_unique<WorldGame>(stage->net, land::load_map_threaded(env, land::MapId{e->map_id}),
                                                 e->map_id);
            e.reset();
            game = g.get();
            return std::unique_ptr<GameScreen>(std::move(g));
        });
        if (whole_road) {
            ASSERT_NO_FATAL_FAILURE(join());
        } else {
            ASSERT_TRUE(redraw_until([&] { return stage->net.list_complete; }));
            auto record = std::make_unique<net::JoinRecord>();
            record->map_id = kJoinMap;
            stage->select.game_join = std::move(record);
        }
        ASSERT_TRUE(redraw_until([&] { return game && !controller().loading(); }));
    }
    // A frame 200 ms after the last (the wait page's seconds pass in fewer frames).
    void slow_redraw() {
        peer.step();
        client->shell->clock.advance(std::chrono::milliseconds(200));
        send(platform::event::RedrawRequested{});
    }
    ui::UiRect rect(std::size_t node) { return stage->tree.node(node).placed_rect; }
    std::string box_text() {
        const ui::TextBox& box = ui::text_box_of(stage->tree, stage->message.text);
        return box.paragraphs.empty() ? std::string() : box.paragraphs[0].source.value_or("");
    }
    // The peer closes the agent connection; the frame after shows the box.
    void lose_connection() {
        peer.close(peer.connected(test::PeerRole::game) ? test::PeerRole::game : test::PeerRole::login);
        ASSERT_TRUE(redraw_until([&] { return controller().disconnect_state() == lobby::kDisconnectMessageBox; }));
        redraw();
    }
    // Everything of the game stage is gone and the lobby is back at its start.
    void expect_left() {
        EXPECT_EQ(controller().game(), nullptr);
        EXPECT_EQ(client->game_stage, nullptr);
        EXPECT_FALSE(controller().loading());
        EXPECT_EQ(controller().pending_entry(), nullptr);
        EXPECT_EQ(controller().disconnect_state(), lobby::kDisconnectNone);
        EXPECT_TRUE(stage->select.pending_game_events.empty());
        EXPECT_FALSE(stage->select.game_join);
        EXPECT_FALSE(stage->select.join_pending);
        EXPECT_TRUE(stage->select.character_records.empty());
        EXPECT_EQ(client->outer.world.state, lobby::kWorldNotLoaded);
        EXPECT_FALSE(lobby::outer_message_box_visible(*stage));
        EXPECT_FALSE(lobby::outer_page_visible(*stage, lobby::kWaitPage));
        EXPECT_EQ(controller().world_scene().land_buffers(), nullptr);
        EXPECT_FALSE(audio::shared_sound_listener().get());
        EXPECT_GE(sounds->all_effects_stopped, 1);
    }
};

// Behind the game stage the world scene draws the join's map; its settled
// frames end the loading screen.
TEST_F(WorldRoad, TheWorldIsDrawnBehindTheGameStage) {
    ASSERT_NO_FATAL_FAILURE(enter_game(false, true));
    redraw();
    EXPECT_TRUE(client->scene_drawn);
    EXPECT_EQ(controller().world_scene().cached_map(), kJoinMap);
    EXPECT_EQ(controller().world_scene().land_builds(), 1u);
    EXPECT_NE(controller().world_scene().land_buffers(), nullptr);
    EXPECT_FALSE(game->map.detail_mesh);  // released after its upload
    EXPECT_TRUE(has_text(list(), "in game"));
}

// Frame N (the game records the change) shows the loading screen alone;
// frame N + 1 loads, then the game goes on behind the screen.
TEST_F(WorldRoad, AMapChangeShowsTheLoadingScreenThenLoads) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    game->quest = {7, 2};
    game->record_next = lobby::PendingMapChange{lobby::kMapChangeMove, {}, kOtherMap, {10, 500, 10}};
    redraw();  // frame N
    ASSERT_TRUE(controller().loading());
    EXPECT_FALSE(has_text(list(), "in game"));
    EXPECT_TRUE(game->calls.empty());
    EXPECT_EQ(game->current_map, kJoinMap);
    const int updates = game->updates;
    redraw();  // frame N + 1: the scene is not drawn while the loading screen is raised
    EXPECT_EQ(game->calls, (std::vector<std::string>{"locker", "per-map", "minimap", "quests"}));
    EXPECT_EQ(game->current_map, kOtherMap);
    EXPECT_EQ(game->generation, 1u);
    EXPECT_EQ(game->updates, updates + 1);  // the game's frame ran after the change
    EXPECT_EQ(sounds->stopped, (std::vector<std::uint64_t>{0xDD3F0B96EA0A9F1Dull, 0x66D78315C8E50601ull,
                                                           0xCDCC320C0C73BB6Dull, 0xECC6F9151763058Dull}));
    EXPECT_EQ(sound_settings().music, game->map.bgm_name);
    ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
    EXPECT_EQ(controller().world_scene().cached_map(), kOtherMap);

    // A change recorded where the game's frame does not run (a position
    // update between frames): the next frame raises the screen itself, draws
    // no scene and runs nothing else.
    redraw();
    ASSERT_TRUE(client->scene_drawn);
    game->pending = lobby::PendingMapChange{lobby::kMapChangeMove, {}, kJoinMap, {}};
    const int before = game->updates;
    redraw();
    EXPECT_TRUE(controller().loading());
    EXPECT_FALSE(client->scene_drawn);
    EXPECT_EQ(game->updates, before);
    EXPECT_EQ(game->pending.kind, lobby::kMapChangeMove);
    redraw();
    EXPECT_EQ(game->current_map, kJoinMap);
    EXPECT_EQ(game->generation, 2u);
}

// Pointer layout: the box, its OK through the control tree, the wait page
// counting down from 5 s, and the program's exit a little after 4 s; the game
// gets idle input all the while.
TEST_F(WorldRoad, ADisconnectEndsTheProgramInThePointerLayout) {
    ASSERT_NO_FATAL_FAILURE(enter_game(false, true));
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    EXPECT_TRUE(lobby::outer_message_box_visible(*stage));
    EXPECT_EQ(box_text(), "Connection to the server was lost.");
    EXPECT_TRUE(has_text(list(), "in game"));  // the game's list first, the box after it
    game->inputs.clear();
    click(rect(stage->message.ok));
    ASSERT_EQ(controller().disconnect_state(), lobby::kDisconnectWaitPage);
    EXPECT_FALSE(lobby::outer_message_box_visible(*stage));
    EXPECT_TRUE(lobby::outer_page_visible(*stage, lobby::kWaitPage));
    EXPECT_EQ(stage->wait.text, "Waiting for the server...");
    EXPECT_GT(stage->wait.time_left, 4.9f);
    EXPECT_LE(stage->wait.time_left, 5.0f);
    for (const ui::FrameInput& i : game->inputs) {
        EXPECT_TRUE(std::all_of(i.keys.begin(), i.keys.end(), [](std::uint8_t k) { return k == ui::kKeyUp; }));
        EXPECT_EQ(i.cursor, (std::array<std::int32_t, 2>{-1, -1}));
        EXPECT_EQ(i.left, ui::kButtonUp);
        EXPECT_EQ(i.right, ui::kButtonUp);
        EXPECT_EQ(i.middle, ui::kButtonUp);
        EXPECT_EQ(i.wheel, 0);
        EXPECT_FALSE(std::any_of(i.touches.begin(), i.touches.end(), [](const ui::TouchSlot& t) { return t.active; }));
    }
    int frames = 0;
    while (!loop.exiting() && frames < 100) {
        slow_redraw();
        ++frames;
    }
    ASSERT_TRUE(loop.exiting());
    // 200 ms a frame: the page went below one second after about four seconds.
    EXPECT_GE(frames, 20);
    EXPECT_LE(frames, 21);
    EXPECT_TRUE(client->exit_requested);
    EXPECT_TRUE(list().empty());
    expect_left();
}

// The wait page's button leaves at once.
TEST_F(WorldRoad, TheWaitPagesButtonLeavesAtOnce) {
    ASSERT_NO_FATAL_FAILURE(enter_game());
    // A blank text: the box shows the built-in one.
    client->shell->texts[1].entries[std::string(lobby::kDisconnectedKey)] = {" \t "};
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    EXPECT_EQ(box_text(), "Disconnected from Server!");
    click(rect(stage->message.ok));
    ASSERT_EQ(controller().disconnect_state(), lobby::kDisconnectWaitPage);
    const auto root = lobby::find_outer_page(*stage, lobby::kWaitPage);
    ASSERT_TRUE(root);
    click(rect(child(*root, 5)));
    EXPECT_TRUE(loop.exiting());
    expect_left();
}

// Touch layout: the disconnect ends on the server list of the login server.
TEST_F(WorldRoad, ADisconnectReturnsToTheServerListInTheTouchLayout) {
    ASSERT_NO_FATAL_FAILURE(enter_game(true));
    // A missing text: the box shows the built-in one.
    client->shell->texts[1].entries.erase(std::string(lobby::kDisconnectedKey));
    ASSERT_NO_FATAL_FAILURE(lose_connection());
    EXPECT_EQ(box_text(), "Disconnected from Server!");
    tap(rect(stage->message.ok));
    ASSERT_EQ(controller().disconnect_state(), lobby::kDisconnectWaitPage);
    for (int i = 0; i < 30 && controller().game(); ++i) slow_redraw();
    ASSERT_EQ(controller().game(), nullptr);
    EXPECT_FALSE(loop.exiting());
    EXPECT_FALSE(client->exit_requested);
    expect_left();
    EXPECT_TRUE(outer_page_shown(client->outer, lobby::kServerPage));
    EXPECT_FALSE(list().empty());
    // The login server answers with its list again.
    ASSERT_TRUE(redraw_until([&] { return !ui::text_box_of(stage->tree, stage->server.list).paragraphs.empty(); }));
}

// The game world of the sample field from the fixture view at 1280 x 720:
// four characters with their contact shadows, rain at 0.5 and a thunder flash
// of 0.4. VANTO_UPDATE_GOLDENS=1 writes it anew.
TEST_F(WorldRoad, TheGameWorldPicture) {
    draw_on_gl();
    ASSERT_NO_FATAL_FAILURE(enter_game(false, false, {1280, 720}));
    game->quiet = true;
    const auto ground = [](float x, float z) { return math::Vec3{x, sample::sample_field_height(x, z), z}; };
    game->position = ground(0, 0);
    const std::array<math::Vec3, 3> others{ground(14, 12), ground(-12, 10), ground(4, 24)};
    for (const math::Vec3& p : others) {
        scene::WorldCharacter c;
        c.position = p;
        c.body_size = 8;
        game->players.push_back(c);
    }
    game->own.body_size = 10;
    // The four characters as the game's character list will give them.
    skin::ModelLibrary library = skin::index_skin_folders(client->root(), client->shell->keys);
    std::vector<skin::SkinnedModel> models;
    for (std::string_view file : {sample::kSampleMaleChf, sample::kSampleFemaleChf, std::string_view("sample_guard.chf"),
                                  std::string_view("sample_wolf.chf")}) {
        auto m = skin::load_chf_character(library, file);
        ASSERT_TRUE(m.has_value()) << file;
        models.push_back(std::move(*m));
    }
    controller().world_scene().register_character_draws(
        [&](const math::Mat4&, std::vector<skin::MeshDrawRecord>& out) {
            const std::array<math::Vec3, 4> at{game->position, others[0], others[1], others[2]};
            for (std::size_t i = 0; i < models.size(); ++i) {
                math::Mat4 place = math::Mat4::identity();
                place.m[3][0] = at[i].x, place.m[3][1] = at[i].y, place.m[3][2] = at[i].z;
                auto draws = skin::update_character_model(models[i], place, false);
                std::move(draws.begin(), draws.end(), std::back_inserter(out));
            }
        });
    for (int i = 0; i < 1000; ++i) {
        const float x = static_cast<float>((i * 37) % 120) - 60.0f, z = static_cast<float>((i * 53) % 100) - 20.0f;
        game->drops.push_back({{x, 5.0f + static_cast<float>((i * 29) % 40), z}, {0.0f, -30.0f, 0.0f}});
    }
    game->weather.rain_kind = scene::kRainKind;
    game->weather.rain_visible = 1;
    game->weather.rain_intensity = 0.5f;
    game->weather.rain_colour = 0x00B0C4DE;
    game->weather.streak_length = 6.0f;
    game->weather.wind_speed = 2.0f;
    game->weather.wind_direction = {1, 0, 0};
    game->weather.thunder_flash = 1;
    game->weather.flash_brightness = 0.4f;
    ASSERT_TRUE(redraw_until([&] { return render::texture_requests_pending(*client->gpu->scene) == 0; }));
    redraw();
    redraw_seen();
    ASSERT_TRUE(client->scene_drawn);
    expect_window_picture("game_world_1280x720.png");
    controller().world_scene().register_character_draws({});
}

// Leaving to the login page reconnects the saved channel and opens its login
// page; when the channel cannot be reached it falls back to the login server.
class LeaveToLogin : public WorldRoad, public ::testing::WithParamInterface<bool> {};
TEST_P(LeaveToLogin, ReconnectsTheChannelOrTheLoginServer) {
    const bool channel_gone = GetParam();
    ASSERT_NO_FATAL_FAILURE(enter_game());
    const auto group = static_cast<std::uint32_t>(stage->server.group_number);
    const auto channel = stage->server.channel_number;
    if (channel_gone) stage->net.servers[group * 10 + channel].port = 0;
    game->leave = lobby::kLeaveToLogin;
    const int game_links = peer.connections_accepted(test::PeerRole::game);
    const int login_links = peer.connections_accepted(test::PeerRole::login);
    redraw();
    expect_left();
    EXPECT_FALSE(loop.exiting());
    EXPECT_FALSE(list().empty());
    EXPECT_FALSE(has_text(list(), "in game"));
    EXPECT_TRUE(stage->net.events.empty());
    if (!channel_gone) {
        EXPECT_TRUE(outer_page_shown(client->outer, lobby::kLoginPage));
        EXPECT_EQ(stage->server.group_number, static_cast<std::int32_t>(group));
        EXPECT_EQ(stage->server.channel_number, channel);
        ASSERT_TRUE(redraw_until([&] { return peer.connections_accepted(test::PeerRole::game) > game_links; }));
    } else {
        EXPECT_TRUE(outer_page_shown(client->outer, lobby::kServerPage));
        ASSERT_TRUE(redraw_until([&] { return peer.connections_accepted(test::PeerRole::login) > login_links; }));
    }
}
INSTANTIATE_TEST_SUITE_P(WorldRoad, LeaveToLogin, ::testing::Bool());

}  // namespace world_road_test
}  // namespace vanto::client

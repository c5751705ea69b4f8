// The sample server program, started as run.sh starts it: it prints its port,
// and the client's own selftest walks the pages against it and lists its two
// dressed characters.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <cstring>
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>
#include <ranges>
#include <string>

#include "audio/mixer.hpp"
#include "automation/hunt_panel.hpp"
#include "audio/named_sound.hpp"
#include "battle/battle_feature.hpp"
#include "battle/competition_window.hpp"
#include "client/bootstrap.hpp"
#include "client/sound_bridge.hpp"
#include "client/stage_frame.hpp"
#include "client/frame_road.hpp"
#include "client/sample_server_steps.hpp"
#include "game/attack.hpp"
#include "game/auto_potion.hpp"
#include "game/battle_pass.hpp"
#include "battlepass/battle_pass_window.hpp"
#include "hud/hud_panels.hpp"
#include "hud/map_move.hpp"
#include "sample/sample_land.hpp"
#include "game/codex.hpp"
#include "game/game_state.hpp"
#include "game/game_fixture.hpp"
#include "game/actors.hpp"
#include "game/step.hpp"
#include "gm/gm_feature.hpp"
#include "gm/gm_window.hpp"
#include "ui/ui_text_fit.hpp"
#include "game/world_input.hpp"
#include "platform/audio.hpp"
#include "inven/inven.hpp"
#include "net/product_wire.hpp"
#include "pandora/pandora_feature.hpp"
#include "pandora/pandora_layout.hpp"
#include "product/product_feature.hpp"
#include "product/product_input.hpp"
#include "product/product_window.hpp"
#include "sample/sample_product.hpp"
#include "client/selftest.hpp"
#include "social/request_modal.hpp"
#include "social/trade_actions.hpp"
#include "social/trade_window.hpp"
#include "commerce/npc_shop.hpp"
#include "commerce/npc_shop/npc_shop_layout.hpp"
#include "commerce/item_mall.hpp"
#include "commerce/locker.hpp"
#include "commerce/locker/view/locker_layout.hpp"
#include "commerce/private_market.hpp"
#include "quest/bus_travel.hpp"
#include "quest/npc_service_window.hpp"
#include "quest/npc_talk_data.hpp"
#include "quest/quest_feature.hpp"
#include "game/purchase.hpp"
#include "ui/keypad_layout.hpp"
#include "ui/number_format.hpp"
#include "sample/sample_hunt.hpp"
#include "sample/sample_mall.hpp"
#include "sample/sample_shop.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_battle_pass.hpp"
#include "sample/sample_friends.hpp"
#include "social/party.hpp"
#include "social/social.hpp"
#include "support/client_root.hpp"
#include "support/sample_server_process.hpp"
#include "support/stage_features.hpp"
#include "support/wall_wait.hpp"
#include "sample/sample_workshop.hpp"
#include "workshop/refiner.hpp"
#include "workshop/workshop.hpp"
#include "workshop/workshop_requests.hpp"

extern char** environ;

namespace vanto::client {
namespace sample_server_test {

using test::ServerProcess;

void start(ServerProcess& server) { test::start_sample_server(server); }

TEST(SampleServer, SelftestPassesAgainstIt) {
    ServerProcess server;
    start(server);
    ASSERT_NE(server.port, 0);

    test::ClientRoot root;
    ASSERT_TRUE(sample::write_sample_client(root.path()).has_value());
    LaunchOptions o;
    o.root = root.path();
    o.login = "127.0.0.1:" + std::to_string(server.port);
    BootstrapEnvironment env;
    env.current_folder = root.path();
    auto boot = bootstrap_client(o, env);
    ASSERT_TRUE(boot.has_value());
    auto screens = outer_selftest_screens(boot->outer);
    std::ostringstream out, err;
    // The server is another process: the walk waits between frames as the program does.
    const int status = run_selftest_walk(*screens, {}, SelftestIo{out, err, {}});
    EXPECT_EQ(status, 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("characters: [\"Swordsman Lv.12\", \"Archer Lv.9\"]"), std::string::npos) << out.str();
    // Their looks came with the records.
    const auto& records = boot->outer.stage->select.character_records;
    ASSERT_EQ(records.size(), 2u);
    ASSERT_EQ(records[0].look.worn.size(), 21u);
    EXPECT_EQ(records[0].look.worn[5].item_id, 1u);
    EXPECT_EQ(records[0].look.grades[5], 10);
    EXPECT_EQ(records[1].look.class_flags, 1u << 2);
}

// The run command's road: log in, start the first character, and the game
// stage follows; the server's field script brings two players, a wolf and a
// guard into view (player 501's early update applied), the wolf and player
// 502 walk, player 502's summon comes into view, player 502 starts a duel and
// asks to trade, and player 501 leaves after its ten seconds.
class SampleServerRoad : public SampleServerSteps<FrameRoad> {
protected:
    // Logs in against the server program on the 1024 x 768 window and starts
    // the first character.
    void join_the_server() {
        sample_server_test::start(server);
        ASSERT_NE(server.port, 0);
        login_port = server.port;
        frames_follow_the_wall_clock = true;
        peer.script.enabled = false;
        start(false, 1024, 768);
        ASSERT_NO_FATAL_FAILURE(join());
    }
    // The map loaded and the NPC `id` in view with its model.
    bool npc_in_view(std::uint32_t id) {
        return wait_for([&] {
            const game::GameState* g = stage_state();
            return g && !controller().loading() && g->creature_map.contains(id) && g->creature_map.at(id).model.has_value();
        });
    }
    // A click where the window shows the NPC `id`.
    void click_npc(std::uint32_t id) {
        const auto shown = window_point_of(stage_state()->creature_map.at(id));
        ASSERT_TRUE(shown.has_value());
        click_at(std::round((*shown)[0]) / scale(), std::round((*shown)[1]) / scale());
    }
    // The server is another process: frames wait for it as the program's do.
    // The bound is the wall clock's (generous by default): a loaded machine
    // draws fewer frames in it, and the server's clock is the wall's too.
    // Logged in as the sample's "gm" account (user level 30), landed, the scout's trade declined.
    void join_as_gm() {
        login_id = "gm";
        ASSERT_NO_FATAL_FAILURE(join_the_server());
        ASSERT_TRUE(wait_for([&] {
            const game::GameState* g = stage_state();
            return g && !controller().loading() && g->own_info && g->own_info->user_level == 30;
        }));
        ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    }
    // The same, with `each` after every frame (what a test gathers from the
    // frames on the way).
    bool frames_until(const std::function<bool()>& done, const std::function<void()>& each,
                      std::chrono::milliseconds bound = test::kWallWait) {
        const auto until = std::chrono::steady_clock::now() + bound;
        while (!done() && std::chrono::steady_clock::now() < until) {
            redraw();
            each();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }
    // Joined, the scout's trade declined, and past the script's fall and its
    // death screen, which would hold the clicks: the character stands again.
    void join_and_stand_after_the_fall() {
        ASSERT_NO_FATAL_FAILURE(join_the_server());
        ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
        ASSERT_TRUE(wait_for([&] { return printed("sample server: the own character falls"); }))
            << server.printed_tail(20);
        game::GameState& g = *stage_state();
        ASSERT_TRUE(wait_for([&] { return g.own_actor.dead != 0; }));
        ASSERT_TRUE(wait_for([&] { return g.own_actor.dead == 0 && !controller().loading(); }));
    }
    // Asks (a click on an NPC, an open call) until `reached`. The walk there
    // ends early at the server's scripted fall and at each of the wolf's Power
    // Strikes (every 6 s), whose blow halts the character; a loaded machine
    // draws few frames a second and walks slowly, so it may take several
    // strikes to arrive. Like a player, the test asks again once the character
    // stands free.
    bool ask_until_reached(const std::function<void()>& ask, const std::function<bool()>& reached) {
        game::GameState& g = *stage_state();
        for (int attempt = 0; attempt < 30 && !reached(); ++attempt) {
            if (!wait_for([&] { return g.own_actor.dead == 0 && !game::own_character_busy(g); })) return false;
            ask();
            const bool walking = wait_for([&] { return reached() || !g.own_actor.path.empty(); }, std::chrono::seconds(5));
            if (walking) wait_for([&] { return reached() || g.own_actor.dead != 0 || g.own_actor.path.empty(); }, std::chrono::seconds(60));
        }
        return reached();
    }
};

TEST_F(SampleServerRoad, TheRoadGoesOnIntoTheGameStage) {
    game::test_fixture::LogCapture log("error,VantoClient::game=info,VantoClient::chat=info");
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    const auto settled = [&] {
        const game::GameState* s = stage_state();
        return s && s->player_map.contains(501) && s->player_map.contains(502) && s->creature_map.contains(601) &&
               s->creature_map.contains(602);
    };
    // The server is another process: frames wait for it as the program's do.
    wait_for([&] { return settled(); });
    ASSERT_TRUE(settled());
    const game::GameState& s = *stage_state();
    EXPECT_EQ(s.player_map.at(501).label, "Wanderer");
    EXPECT_EQ(s.player_map.at(501).points, 80u);  // its update came before it
    EXPECT_EQ(s.creature_map.at(601).actor_kind, game::kKindMonster);
    EXPECT_EQ(s.creature_map.at(602).actor_kind, game::kKindNpc);
    EXPECT_EQ(log.count("game stage: "), 1);
    EXPECT_EQ(log.count("DROP_PC Wanderer id 501"), 1);
    EXPECT_EQ(log.count("DROP_PC Scout id 502"), 1);
    // The lobby's answers came a handful per frame, far below the bound that
    // closes a flooding server's connection: at most the login result, the
    // id list and the two characters' records (docs/protocol.md).
    const std::size_t lobby_most = client->shell->net.lobby_events_high_water;
    EXPECT_GT(lobby_most, 0u);
    EXPECT_LE(lobby_most, 4u);
    // From landing on, the wolf walks its square and the scout back and
    // forth: each is sent along its legs (the corners it heads for) and comes
    // away from where it appeared. How far it gets depends on how many frames
    // its seconds hold, so every frame from here on looks, and only the
    // corners and the start of the walk are checked.
    const math::Vec3 wolf_start = s.creature_map.at(601).position;
    const math::Vec3 scout_start = s.player_map.at(502).position;
    std::set<std::pair<int, int>> wolf_corners, scout_corners;
    const auto corner = [](const game::FieldPlayer& a) {
        return std::pair{static_cast<int>(std::lround(a.path.back().x)), static_cast<int>(std::lround(a.path.back().z))};
    };
    float wolf_moved = 0, scout_moved = 0;
    // The buff news comes with the landing and ends with the fall the server
    // schedules later (a revive clears the own buffs): it is looked for in
    // every frame from here on.
    bool buffed = false;
    const auto watch_walkers = [&] {
        const game::GameState& now = *stage_state();
        if (const auto it = now.player_state.own_buffs.find(3); it != now.player_state.own_buffs.end())
            buffed = buffed || it->second.skill_id == 20u;
        if (const auto it = now.creature_map.find(601); it != now.creature_map.end()) {
            if (!it->second.path.empty()) wolf_corners.insert(corner(it->second));
            wolf_moved = std::max(wolf_moved, math::length(it->second.position - wolf_start));
        }
        if (const auto it = now.player_map.find(502); it != now.player_map.end()) {
            if (!it->second.path.empty()) scout_corners.insert(corner(it->second));
            scout_moved = std::max(scout_moved, math::length(it->second.position - scout_start));
        }
    };
    // After landing: the level-up, the brightness drop and the kill streak of
    // five with its sound; the join's marks read as the sample field's cells.
    frames_until([&] { return log.count("kill streak 5: PKCOMBO_RAMPAGE") != 0; }, watch_walkers);
    EXPECT_EQ(log.count("level up: level 13"), 1);
    EXPECT_EQ(log.count("kill streak 5: PKCOMBO_RAMPAGE"), 1);
    EXPECT_EQ(s.player_state.level, 13u);
    EXPECT_EQ(s.status.brightness, 95u);
    EXPECT_TRUE(s.tick.kill_streak[3].on);
    EXPECT_EQ(s.map_mark_texts[0], "Sample Field (7, -1)");
    EXPECT_EQ(s.map_mark_texts[1], "Sample Field (7, 1)");
    // The character window's figure asks for the own record once; the
    // server's profile becomes it.
    controller().game()->state()->status.own_preview.char_window.shown = 1;
    frames_until([&] { return stage_state()->status.own_info_record != nullptr; }, watch_walkers);
    ASSERT_NE(s.status.own_info_record, nullptr);
    EXPECT_EQ(s.status.own_info_record->name, "Swordsman");
    EXPECT_EQ(s.status.own_info_record->id, s.own_id);
    // The character's bag holds the potions its automatic potion (on in the
    // sample's automation settings) drinks when the wolf's bites wear it down,
    // the two megaphones of the chat's "$" lines, and 60,000 gold; then the
    // bag window's pieces, the tooltip items, the pet card, the reward box and
    // the stack of Friend Cards, the Personal Store permit and the bus tickets;
    // the NPC shop's arrows, ring and letter, the locker's four in row 4 and
    // the Battle Pass key at its end, the join's points, and the workshop's
    // six, the crafting's five and the forge's six put into free cells after
    // the join.
    ASSERT_EQ(s.inventory.bag.size(), 42u);
    EXPECT_EQ(s.inventory.bag[17].count, 7u);
    EXPECT_EQ(s.inventory.bag[18].item_id, sample::kSampleShopRing);
    EXPECT_EQ(s.inventory.bag[19].item_id, sample::kSampleShopLetter);
    ASSERT_NE(s.own_info, nullptr);
    EXPECT_EQ(s.own_info->contribution_points, 1000u);
    EXPECT_EQ(s.own_info->activity_points, 200u);
    EXPECT_EQ(s.inventory.bag_value, 4u);
    EXPECT_EQ(s.inventory.bag[3].count, 15u);
    EXPECT_EQ(s.inventory.bag[4].count, 10u);
    EXPECT_EQ(s.inventory.bag[3].item_id, s.inventory.bag[4].item_id);
    EXPECT_EQ(s.inventory.bag[2].item_id, 0x0000000Bu);
    EXPECT_EQ(s.inventory.money, 60000u);
    EXPECT_EQ(s.inventory.bag[0].item_id, 0x00000002u);
    EXPECT_EQ(s.inventory.bag[1].item_id, 0x00010002u);
    EXPECT_EQ(s.inventory.bag[1].cell_x, 1u);
    EXPECT_TRUE(s.settings.auto_potion.settings.on);
    // And every two seconds the wolf swings at the own character: its
    // attack clip plays with a blow owed to the own character, and the hit
    // follows. (The flinch at the blow is the game's own timing, shown over the
    // loopback peer.)
    // Meanwhile the scout's summon comes into view, the scout starts a duel
    // with its ring around the own character and asks to trade, and the
    // wanderer leaves. The server keeps its own wall clock, so on a loaded
    // machine some of this may have come before this point: what is seen is
    // gathered until all of it was, however many frames that takes.
    // Then the duel ends (3411), the kill feed line of the scout's win comes
    // (1230), and the own character falls under the death screen (1150) and
    // is revived (1140).
    bool swung = false, hit = false, drank = false, summoned = false, dueled = false, asked = false;
    bool duel_ended = false, killed = false, fell = false, death_screen = false, revived = false;
    const std::uint32_t own_points = s.player_state.points[0];
    const auto seen_all = [&] {
        return swung && hit && drank && summoned && dueled && asked && duel_ended && killed && fell && death_screen &&
               revived && wolf_corners.contains({60, -20}) &&
               wolf_corners.contains({60, 0}) && scout_corners.contains({-30, 45}) &&
               scout_corners.contains({-30, 25}) && wolf_moved > 1.0f && scout_moved > 1.0f &&
               !stage_state()->player_map.contains(501);
    };
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(90);
         std::chrono::steady_clock::now() < until && !seen_all();) {
        redraw();
        watch_walkers();
        const game::GameState& now = *stage_state();
        const auto& wolf = now.creature_map.at(601);
        const skin::AnimationClip* clip = wolf.model ? wolf.model->current_clip() : nullptr;
        swung = swung || (clip && clip->kind == 4 && wolf.pending_strike.present &&
                          wolf.pending_strike.target_id == now.own_id);
        hit = hit || now.player_state.points[0] != own_points || !now.damage_numbers.entries.empty();
        // The bites bring the points under the automatic potion's mark: it drinks
        // the healing potion (its 5 s cooldown starts with the request).
        drank = drank || now.auto_potion.bars[game::kBarHp] > 0;
        summoned = summoned || now.summon_map.contains(701);
        dueled = dueled || now.in_duel;
        const bool asking = now.tick.trade.session.request_box.has_value() &&
                            now.tick.trade.session.request_box->requester_id == 502u;
        asked = asked || asking;
        // The player turns the Scout's request down, as the modal offers:
        // while it waits for an answer no potion is drunk.
        if (asking) key(SDL_SCANCODE_ESCAPE);
        duel_ended = duel_ended || (dueled && !now.in_duel && !now.tick.duel.has_value());
        killed = killed || std::ranges::any_of(now.tick.kill_feed, [](const hud::KillFeedEntry& e) {
                     return e.killer_name == "Scout" && e.victim_name == "Wanderer";
                 });
        fell = fell || now.own_actor.dead != 0;
        if (auto* screen = dynamic_cast<StageScreen*>(controller().game()); screen && now.own_actor.dead != 0)
            death_screen = death_screen || screen->previews().images().death_scene.has_value();
        revived = revived || (fell && now.own_actor.dead == 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(stage_state()->tick.trade.session.request_box.has_value());
    EXPECT_FALSE(stage_state()->player_map.contains(501));
    EXPECT_TRUE(stage_state()->player_map.contains(502));
    EXPECT_TRUE(wolf_corners.contains({60, -20}) && wolf_corners.contains({60, 0})) << wolf_corners.size();
    EXPECT_TRUE(scout_corners.contains({-30, 45}) && scout_corners.contains({-30, 25})) << scout_corners.size();
    EXPECT_GT(wolf_moved, 1.0f);
    EXPECT_GT(scout_moved, 1.0f);
    EXPECT_TRUE(swung);
    EXPECT_TRUE(hit);
    EXPECT_TRUE(drank);
    EXPECT_TRUE(summoned);
    EXPECT_TRUE(dueled);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(duel_ended);
    EXPECT_TRUE(killed);
    EXPECT_TRUE(fell);
    EXPECT_TRUE(death_screen);
    EXPECT_TRUE(revived);
    EXPECT_EQ(log.count("SUMMON 701 class 5 of player 502 at"), 1);
    EXPECT_EQ(log.count("DUEL Duel with Scout — prepare to fight (24 markers)"), 1);
    // An own swing at the wolf is answered with a shock hit: the wolf's points
    // drop and the shock effect runs in the game's effect store, which the
    // world scene draws.
    {
        game::GameState& g = *controller().game()->state();
        const std::uint32_t wolf_points = g.creature_map.at(601).points;
        game::send_attack_request(g, client->shell->net, game::kKindMonster, 601, 0);
        const auto shocked = [&] {
            const game::GameState& now = *stage_state();
            return now.creature_map.at(601).points + 7 == wolf_points &&
                   now.effects.group_cache.contains("power_shock08.egp");
        };
        EXPECT_TRUE(wait_for(shocked));
    }
    // Since the landing have come the answers of a GM's commands, which the chat
    // log shows (and the program's log, until the chat window draws it), a
    // codex entry completing, and the season's record for the first refresh.
    const auto replied = [&] {
        const game::GameState* g = stage_state();
        const game::CodexFeature* codex = g ? g->services.find<game::CodexFeature>() : nullptr;
        const game::BattlePassFeature* pass = g ? g->services.find<game::BattlePassFeature>() : nullptr;
        return codex && pass && codex->book().completed.contains(11) && pass->pass().stored.has_value();
    };
    ASSERT_TRUE(frames_until(replied, watch_walkers));
    // The buff news came with them: the HUD shows the Stoneskin effect, the EXP
    // and attack-speed events and the premium badge.
    {
        const game::GameState& g = *stage_state();
        EXPECT_TRUE(buffed);
        EXPECT_EQ(g.server_events.exp_rate, 1.5f);
        EXPECT_EQ(g.server_events.speed_mask, 2u);
        EXPECT_EQ(g.server_events.premium, 1u);
    }
    {
        std::vector<std::string> lines;
        for (const auto& l : stage_state()->chat.lines) lines.push_back(l.text);
        // An ordinary account is sent no GM answers it did not ask for.
        EXPECT_EQ(std::ranges::count_if(lines, [](const std::string& l) { return l.starts_with("Player Count"); }), 0);
        EXPECT_EQ(std::ranges::find(lines, "The item was created."), lines.end());
        EXPECT_FALSE(stage_state()->gm_tool.summon_succeeded);
        EXPECT_EQ(test::feature_of<game::BattlePassFeature>(*stage_state()).pass().status, "Day 1 is immediate. New rewards unlock at QV midnight.");
        EXPECT_EQ(test::feature_of<game::BattlePassFeature>(*stage_state()).pass().stored->title, "Spring Pass");
        EXPECT_EQ(test::feature_of<game::CodexFeature>(*stage_state()).book().completion_values.at(11), 1u);
    }
    // Mira, who came into view after the landing, says her lines (the Nearby
    // one with a link to the sword), Bo stands hidden and says his, and an
    // admin line with a blank sender arrives: the chat log holds them, the
    // program's log no longer does.
    const std::string party = "[Party] Mira  Party up at the gate?";
    const std::string admin = "[Admin]:Welcome to the sample field.";
    const auto said = [&] {
        const game::GameState* g = stage_state();
        if (!g) return false;
        bool p = false, a = false;
        for (const auto& l : g->chat.lines) {
            p = p || l.text == party;
            a = a || l.text == admin;
        }
        return p && a;
    };
    wait_for([&] { return said(); });
    ASSERT_TRUE(said());
    EXPECT_TRUE(stage_state()->player_map.contains(503));
    EXPECT_EQ(log.count(party), 0);
    EXPECT_EQ(log.count(admin), 0);
    {
        const game::GameState& g = *stage_state();
        const auto linked = std::ranges::find_if(g.chat.lines, [](const game::ChatLine& l) {
            return l.text == "[Mira]  Nice weather for a walk. <Short Sword>";
        });
        ASSERT_NE(linked, g.chat.lines.end());
        ASSERT_TRUE(linked->link);
        EXPECT_EQ(linked->link->text, "Short Sword");
        EXPECT_EQ(linked->link->item.item_id, 1u);
        const auto bo = g.player_map.find(504);
        ASSERT_NE(bo, g.player_map.end());
        EXPECT_NE(bo->second.hidden, 0);
    }
    EXPECT_EQ(stage_state()->chat.reply_target, "Mira");
    // Typed through the chat line: a whisper to Mira is answered by her, and
    // Alt+1 says the first macro, "Hello!", near the character.
    // The frames so far are paced by the server's clock, not by their own
    // count: on a slow machine the join's loading screen (0.6 s of frames)
    // or the death screen of the server's script (5 s) may still own the
    // frame, and the keys of such a frame go nowhere, as the player's would.
    // The line is typed once the game's own interface takes input.
    const auto interface_up = [&] {
        return !controller().loading() && !stage_state()->own_actor.dead &&
               stage_frame()->last_result().end == hud::FrameEnd::normal;
    };
    wait_for([&] { return interface_up(); });
    ASSERT_TRUE(interface_up());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(stage_state()->chat.editing);
    type("@Mira hello");
    key(SDL_SCANCODE_RETURN);
    const auto has_line = [&](std::string_view text) {
        const game::GameState* g = stage_state();
        return g && std::ranges::any_of(g->chat.lines, [&](const game::ChatLine& l) { return l.text == text; });
    };
    EXPECT_TRUE(has_line("[Whisper] To Mira  hello"));
    wait_for([&] { return has_line("[Whisper] Mira  Hi yourself."); });
    EXPECT_TRUE(has_line("[Whisper] Mira  Hi yourself."));
    send(platform::event::KeyboardInput{SDL_SCANCODE_LALT, platform::ElementState::pressed, false});
    key(SDL_SCANCODE_1);
    send(platform::event::KeyboardInput{SDL_SCANCODE_LALT, platform::ElementState::released, false});
    redraw();
    EXPECT_TRUE(has_line("[" + stage_state()->own_actor.label + "]  Hello!"));
}

}  // namespace sample_server_test
}  // namespace vanto::client

namespace vanto::client {
namespace sample_server_test {

// Space against the server program: its first drops fall a few units from the
// character (the money a little nearer), Space takes the money, then the
// item; the server reads each 3193 and answers with the gold (3113), or the
// pick-up (3114) and the item in the first free bag cell (3092).
// Under load this failed while the road's frames moved the game's clock 20 ms
// each: the wolf's blows (every few wall seconds) came many to a game second,
// the flinch never ended and Space, refused while busy, sent nothing; the
// road now moves the game's clock by the wall clock.
// The pet road: the wolf card in quick slot 2 (W) summons the pet, which
// comes knowing the sample's fetch skill in slot A: it asks what lies around
// (4045), and the server's list of its drops sends it to one, which it picks
// up (3193 with its mark): the drop leaves the ground for the bag.
TEST_F(SampleServerRoad, ThePetCardSummonsAPetThatFetchesTheDrops) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    ASSERT_TRUE(wait_for([&] {
        const game::GameState* g = stage_state();
        return g && !controller().loading() && !g->inventory.ground_items.empty() &&
               stage_frame()->last_result().end == hud::FrameEnd::normal;
    }));
    game::GameState& g = *stage_state();
    const std::size_t bag = g.inventory.bag.size();
    for (int i = 0; i < 10 && !g.own_pet; ++i) {
        wait_for([&] { return !game::own_character_busy(g); }, std::chrono::seconds(30));
        key(SDL_SCANCODE_W);
        wait_for([&] { return g.own_pet.has_value(); }, std::chrono::seconds(5));
    }
    ASSERT_TRUE(g.own_pet.has_value());
    EXPECT_EQ(g.own_pet->name, "Biscuit");
    EXPECT_EQ(g.own_pet->skill_a, 0x0000004Du);
    // It fetches: the server takes a pick-up of an item (the owner presses
    // nothing) and the bag grows by it.
    EXPECT_TRUE(wait_for([&] { return printed("sample server: pick up 3193 kind 3 id") && g.inventory.bag.size() > bag; },
                         std::chrono::seconds(60)))
        << "the server's last lines:\n" << server.printed_tail(40);
    EXPECT_TRUE(printed("sample server: pet summon (3924, 12 bytes)"));
}

TEST_F(SampleServerRoad, SpacePicksUpTheServersDrops) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    const auto wait = [&](const std::function<bool()>& done) { return wait_for(done); };
    const auto noticed = [&](std::string_view text) {
        const game::GameState* g = stage_state();
        return g && std::ranges::any_of(g->player_state.notices.history, [&](const auto& n) { return n.text == text; });
    };
    ASSERT_TRUE(wait([&] {
        const game::GameState* g = stage_state();
        return g && !controller().loading() && !g->inventory.ground_items.empty() && !g->inventory.ground_money.empty() &&
               stage_frame()->last_result().end == hud::FrameEnd::normal;
    }));
    game::GameState& g = *stage_state();
    const std::uint64_t gold = g.inventory.money;
    const std::size_t bag = g.inventory.bag.size();
    const std::uint32_t item = g.inventory.ground_items.begin()->second.item_id;
    // The heaps lie side by side: Space takes the oldest, the smallest key.
    const std::uint32_t first_heap = std::ranges::min(g.inventory.ground_money | std::views::keys);
    // Space, as the player presses it: when the character stands free (the
    // wolf's Power Strike interrupts it every few seconds, and its flinch
    // takes a second), and again when nothing went out.
    // Space takes the nearest drop, and the money lies nearer than the item:
    // the server drops more every 20 s, so each press waits only for its own
    // answer, and the heaps run out before the next fall on a loaded machine.
    const auto answered = [&] {
        return g.inventory.pending_money_pickups.empty() && g.inventory.pending_item_pickups.empty();
    };
    const auto loot_until = [&](const std::function<bool()>& done) {
        for (int i = 0; i < 40 && !done(); ++i) {
            wait_for([&] { return !game::own_character_busy(g); }, std::chrono::seconds(30));
            key(SDL_SCANCODE_SPACE);
            wait_for([&] { return done() || answered(); }, std::chrono::seconds(5));
        }
        return done();
    };
    // What stood in the way when nothing was picked up.
    const auto why = [&] {
        const auto& o = g.own_actor.position;
        return fmt::format("busy {} typing {} window {} pending {}/{} heaps {} own ({}, {}, {}) dead {} loading {} "
                           "frame end {} landed {}\nthe server's last lines:\n{}",
                           game::own_character_busy(g), game::text_entry_has_keyboard(g),
                           game::exclusive_window_open(g), g.inventory.pending_money_pickups.size(),
                           g.inventory.pending_item_pickups.size(), g.inventory.ground_money.size(), o.x, o.y, o.z,
                           g.own_actor.dead, controller().loading().has_value(),
                           static_cast<int>(stage_frame()->last_result().end), g.landed,
                           server.printed_tail(40));
    };
    ASSERT_TRUE(loot_until([&] { return g.inventory.money == gold + 250; })) << why();
    EXPECT_TRUE(noticed("Gained 250 gold."));
    EXPECT_EQ(g.own_info->money, gold + 250);
    // The server's 1111 took the heap out of view (it drops another every 20 s).
    EXPECT_FALSE(g.inventory.ground_money.contains(first_heap));
    ASSERT_TRUE(loot_until([&] { return g.inventory.bag.size() == bag + 1; })) << why();
    EXPECT_EQ(g.inventory.bag.back().item_id, item);
    EXPECT_TRUE(noticed("picked up " + inven::item_name_of(g, item)));
    // The first free cell: none of the join's items was replaced.
    const net::ItemRecord& got = g.inventory.bag.back();
    EXPECT_EQ(std::ranges::count_if(g.inventory.bag, [&](const net::ItemRecord& r) {
                  return r.cell_x == got.cell_x && r.cell_y == got.cell_y;
              }),
              1);
}

// The first gate move is refused: the player walks into the sample field's
// east gate (a move gate to the town) by clicks on the ground, the map-move
// dialog offers "Move", and its button sends the move (3022); the server
// refuses it (1231, code 1) and the refusal's alert stands on the screen,
// "Failed to move to the area.", with the character still on the field.
// The sample's four requests wait meanwhile, their cards under the dialog's
// place: the dialog, drawn over them, gets the click.
TEST_F(SampleServerRoad, TheFirstGateMoveIsRefusedOnTheScreen) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    const auto field = g.map_id;
    // The east gate's box: x 90 to 100, z -5 to 5 (src/sample/sample_level.cpp).
    const math::Vec3 gate{95, 0, 0};
    const auto in_gate = [&] {
        const math::Vec3& p = g.own_actor.position;
        return p.x > 90.5f && p.x < 99.5f && p.z > -4.5f && p.z < 4.5f;
    };
    // A click on the ground some way toward the gate, where the window shows it.
    const auto walk_toward = [&] {
        const math::Vec3 own = g.own_actor.position;
        const float dx = gate.x - own.x, dz = gate.z - own.z;
        const float far = std::hypot(dx, dz);
        const auto size = interface_size();
        for (float step = std::min(far, 30.0f); step > 1.0f; step *= 0.6f) {
            const float x = own.x + dx / far * step, z = own.z + dz / far * step;
            const auto shown = window_point({x, sample::sample_field_height(x, z), z});
            if (!shown) continue;
            const float px = std::round((*shown)[0]) / scale(), py = std::round((*shown)[1]) / scale();
            // Clear of the HUD's edges (the minimap, the bars, the skill tray).
            if (px < 150 || py < 150 || px > static_cast<float>(size[0]) - 250 || py > static_cast<float>(size[1]) - 150)
                continue;
            click_at(px, py);
            return;
        }
    };
    ASSERT_TRUE(ask_until_reached(walk_toward, in_gate)) << g.own_actor.position.x << ", " << g.own_actor.position.z;
    ASSERT_TRUE(wait_for([&] { return shows("Move"); }));
    // The button where the dialog drew its caption (the layout depends on the
    // status panel above it, so the drawn place is the one to click).
    std::optional<ui::UiPoint> caption;
    for (const ui::UiDrawCmd& c : list())
        if (const auto* t = std::get_if<ui::TextCmd>(&c)) {
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            if (v == "Move") caption = ui::UiPoint{t->x, t->y};
        }
    ASSERT_TRUE(caption.has_value());
    click_at(caption->x + 6, caption->y + 4);
    // 3022, or 4453 had the town been an instance map.
    ASSERT_TRUE(wait_for([&] { return printed(" through gate 1\n"); }))
        << server.printed_tail(20);
    constexpr std::string_view kRefused = "Failed to move to the area.";
    ASSERT_TRUE(wait_for([&] { return shows(kRefused); }));
    ASSERT_FALSE(g.player_state.notices.on_screen.empty());
    const auto refusal = std::ranges::find(g.player_state.notices.on_screen, kRefused, &game::NoticeEntry::text);
    ASSERT_NE(refusal, g.player_state.notices.on_screen.end());
    EXPECT_TRUE(refusal->alert);
    EXPECT_EQ(g.map_id, field);
    EXPECT_TRUE(in_gate());
}

// AUTO against the sample server: a right click on AUTO starts the hunt,
// which fights the Grey Wolves (each falls at its third hit, drops its pelt
// beside the character and comes back) and counts its kills; the X key's
// stance goes out as the action-state word the server prints. (The hunt
// loots only while no wolf is left to fight, and the four wolves come back
// sooner than they all fall, so the pick-up is not waited for here.)
TEST_F(SampleServerRoad, AutoHuntsTheWolvesWhichDropTheirPelts) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    constexpr std::uint32_t kPelt = 0x00000003;
    const automation::HuntButtons buttons = automation::auto_hunt_buttons(interface_size()[0]);
    right_click(buttons.auto_button);
    ASSERT_TRUE(wait_for([&] { return g.auto_hunt.on; })) << server.printed_tail(20);
    ASSERT_TRUE(wait_for([&] { return g.auto_hunt.kills >= 1; }, std::chrono::seconds(120)))
        << g.settings.auto_hunt.status << "\n" << server.printed_tail(40);
    EXPECT_TRUE(wait_for([&] { return printed("falls and drops its pelt"); })) << server.printed_tail(20);
    EXPECT_TRUE(wait_for([&] {
        return std::ranges::any_of(g.inventory.ground_items, [&](const auto& e) { return e.second.item_id == kPelt; });
    }));
    EXPECT_TRUE(g.auto_hunt.on);
    // The hunt's stance: X flips it, and the server reads the word.
    const std::uint8_t run_mode = g.own_actor.run_mode;
    key(SDL_SCANCODE_X);
    ASSERT_TRUE(wait_for([&] { return printed("sample server: action state 3031"); })) << server.printed_tail(20);
    EXPECT_NE(g.own_actor.run_mode, run_mode);
    EXPECT_TRUE(printed(g.own_actor.run_mode ? "(idle stance" : "(battle stance"));
}

// The friends road against the server: after landing the lists hold its four
// names and Tova's request waits; the bag holds three Friend Cards; Accept on
// the request lists Tova, and a name typed into the add box comes back as
// added and listed.
TEST_F(SampleServerRoad, TheServersFriendsFillTheListsAndAnswerTheAdd) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    const auto social = [&]() -> social::SocialFeature* {
        game::GameState* g = stage_state();
        return g ? g->services.find<social::SocialFeature>() : nullptr;
    };
    const auto wait = [&](const std::function<bool()>& done) { return wait_for(done); };
    ASSERT_TRUE(wait([&] {
        return social() && social()->friends().friends.size() == 4 && social()->incoming_requests().size() == 1 &&
               !controller().loading() && stage_frame()->last_result().end == hud::FrameEnd::normal;
    }));
    const social::FriendsState& f = social()->friends();
    EXPECT_EQ(f.friends.at("Mira"), (social::FriendInfo{social::kRelationFriend, 0, 30, 1}));
    EXPECT_EQ(f.friends.at("Bram").online, 0);
    EXPECT_EQ(f.friends.at("Rook").relation, social::kRelationRemovedYou);
    EXPECT_EQ(f.friends.at("Kell").relation, social::kRelationBlocked);
    EXPECT_EQ(f.incoming_requests.front(), "Tova");
    const std::optional<social::FriendCards> cards = social::find_friend_cards(state());
    ASSERT_TRUE(cards.has_value());
    EXPECT_EQ(cards->count, 3);
    EXPECT_TRUE(std::ranges::any_of(state().inventory.bag, [](const net::ItemRecord& r) {
        return r.item_id == sample::kSampleFriendCard && r.count == 3 && r.cell_x == 3 && r.cell_y == 2;
    }));

    const auto size = interface_size();
    const auto box = stage_frame()->hud_providers().request_cards(size[0], size[1]);
    ASSERT_TRUE(box.has_value());
    click(box->cards[0].first_button);
    ASSERT_TRUE(wait([&] { return f.friends.contains("Tova"); }));
    EXPECT_TRUE(f.incoming_requests.empty());

    key(SDL_SCANCODE_F);
    redraw();
    ASSERT_TRUE(f.window_shown);
    const social::FriendsLayout l = social::friends_layout(size[0], size[1]);
    click(l.add_box);
    type("Ivo");
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait([&] { return f.friends.contains("Ivo"); }));
    const auto& history = state().player_state.notices.history;
    EXPECT_TRUE(std::ranges::any_of(history, [](const auto& n) { return n.text == "Friend request sent to Ivo"; }));
    EXPECT_TRUE(std::ranges::any_of(history, [](const auto& n) { return n.text == "Ivo was added to your friends."; }));
}

}  // namespace sample_server_test
}  // namespace vanto::client

namespace vanto::client {
namespace sample_server_test {

// The NPC shop against the server program: Mirel, 120 units off, is opened
// and walked to; a click on the arrows' card and on BUY sends one 4498, which
// the server answers with the arrows in a free cell, the gold and result 0;
// on the SELL tab the ring's cell and SELL take the ring onto the hand (3195)
// and sell it (3243) for 300 gold.
TEST_F(SampleServerRoad, MirelSellsArrowsAndBuysTheRing) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    constexpr std::uint32_t kServerMirel = 604;
    ASSERT_TRUE(wait_for([&] {
        const game::GameState* g = stage_state();
        return g && !controller().loading() && g->creature_map.contains(kServerMirel);
    }));
    game::GameState& g = *stage_state();
    auto* shop = g.services.find<commerce::NpcShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ask_until_reached([&] { shop->open(g, kServerMirel, game::kKindNpc); },
                                  [&] { return shop->shop().open; }))
        << server.printed_tail(20);
    const auto size = interface_size();
    const auto layout = [&] { return commerce::npc_shop_window_layout(false, shop->shop().sell_mode, size[0], size[1]); };
    const auto purchase = [&]() -> const game::ShopPurchase& { return g.services.find<game::PurchaseFeature>()->purchase(); };
    const std::uint64_t gold = g.inventory.money;
    const auto listed = commerce::visible_goods(g, shop->shop());
    const auto arrows = std::ranges::find_if(listed, [&](std::uint64_t i) {
        return shop->shop().definition.goods[i].item_id == sample::kSampleShopArrows;
    });
    ASSERT_NE(arrows, listed.end());
    click(commerce::goods_card_rect(layout(), static_cast<std::uint64_t>(arrows - listed.begin())));
    click(layout().confirm_button);
    ASSERT_TRUE(wait_for([&] { return purchase().running == 0 && !purchase().status_text.empty(); }))
        << server.printed_tail(20);
    EXPECT_EQ(purchase().status_text, "Purchase complete. Your item is in the bag.");
    EXPECT_EQ(g.inventory.money, gold - 4);
    click(layout().sell_tab);
    const auto bag = commerce::shop_bag_items(g, shop->shop());
    const auto ring = std::ranges::find_if(bag, [](const net::ItemRecord* r) { return r->item_id == sample::kSampleShopRing; });
    ASSERT_NE(ring, bag.end());
    click(commerce::bag_cell_rect(layout(), static_cast<std::uint64_t>(ring - bag.begin())));
    click(layout().confirm_button);
    ASSERT_TRUE(wait_for([&] { return purchase().status_text.starts_with("Sold."); })) << server.printed_tail(20);
    EXPECT_EQ(g.inventory.money, gold - 4 + 300);
    EXPECT_EQ(purchase().status_text, fmt::format("Sold. You now have {} gold.", ui::format_grouped_number(gold - 4 + 300)));
}

// The Scout's trade against the server program: its request is accepted by
// a click on Accept; the Scout offers a potion and 2,500 gold and locks; the
// player right-clicks a bag item into the offer, locks, waits out the review
// countdown and confirms, and the server's 3385 completes the trade.
TEST_F(SampleServerRoad, TheScoutsTradeRunsToTheEnd) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    const auto asked = [&] {
        const game::GameState* g = stage_state();
        return g && g->tick.trade.session.request_box.has_value();
    };
    ASSERT_TRUE(wait_for(asked)) << server.printed_tail(20);
    game::GameState& g = *stage_state();
    const auto size = interface_size();
    click(social::request_modal_layout(size[0], size[1]).accept);
    const game::TradeSession& t = g.tick.trade.session;
    ASSERT_TRUE(wait_for([&] { return g.tick.trade.active && !t.items[1].empty() && t.gold[1] == 2500 && t.locked[1]; }))
        << server.printed_tail(20);
    const social::TradeLayout l = social::trade_window_layout(false, size[0], size[1]);
    const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
    std::size_t index = 0;
    while (index < g.inventory.bag.size() && social::check_tradeable(g, g.inventory.bag[index])) ++index;
    ASSERT_LT(index, std::min<std::size_t>(g.inventory.bag.size(), l.bag_columns * l.bag_rows));
    right_click(ui::xywh(l.bag_grid.left + static_cast<float>(index % l.bag_columns) * cw,
                         l.bag_grid.top + static_cast<float>(index / l.bag_columns) * l.cell, cw, l.cell));
    ASSERT_TRUE(wait_for([&] { return t.items[0].size() == 1; })) << server.printed_tail(20);
    click(l.lock);
    ASSERT_TRUE(wait_for([&] { return t.locked[0]; })) << server.printed_tail(20);
    // The review countdown runs on the wall clock here: Confirm waits for it.
    ASSERT_TRUE(wait_for([&] { return shows("Both offers are locked: check them, then Confirm"); }))
        << server.printed_tail(20);
    for (int i = 0; i < 10 && g.tick.trade.active; ++i) {
        click(l.confirm);
        wait_for([&] { return !g.tick.trade.active; }, std::chrono::seconds(10));
    }
    ASSERT_FALSE(g.tick.trade.active) << server.printed_tail(20);
    EXPECT_TRUE(t.items[0].empty());
    EXPECT_TRUE(t.items[1].empty());
    EXPECT_TRUE(std::ranges::any_of(g.player_state.notices.history,
                                    [](const auto& n) { return n.text == "Trade completed"; }));
    EXPECT_NE(server.printed_tail(40).find("sample server: trade confirm"), std::string::npos);
}

}  // namespace sample_server_test
}  // namespace vanto::client

namespace vanto::client {
namespace sample_server_test {

// The party against the server program: Accept on the Scout's invitation in
// the request box sends the answer, the server forms the Scout's party with
// the player, and P opens the window over that party, the Scout leading.
TEST_F(SampleServerRoad, AcceptingTheScoutsInvitationFormsItsParty) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    constexpr std::uint32_t kServerScout = 502;
    ASSERT_TRUE(wait_for([&] {
        const game::GameState* g = stage_state();
        return g && !controller().loading() && !g->tick.trade.session.invite_queue.empty() &&
               g->services.find<social::PartyBook>() && stage_frame()->last_result().end == hud::FrameEnd::normal;
    })) << server.printed_tail(20);
    game::GameState& g = *stage_state();
    social::PartyBook& book = *g.services.find<social::PartyBook>();
    ASSERT_FALSE(book.state().in_party());
    // Friend requests come first in the box, then the invitations.
    const std::size_t card = g.services.find<social::SocialFeature>()->incoming_requests().size();
    const auto size = interface_size();
    const auto box = stage_frame()->hud_providers().request_cards(size[0], size[1]);
    ASSERT_TRUE(box.has_value());
    ASSERT_LT(card, box->cards.size());
    click(box->cards[card].first_button);
    ASSERT_TRUE(wait_for([&] {
        return book.state().in_party() && !book.state().members.empty() && book.state().members[0].hp_max == 120;
    })) << server.printed_tail(20);
    const social::PartyState& p = book.state();
    EXPECT_EQ(p.leader_id, kServerScout);
    ASSERT_EQ(p.members.size(), 2u);
    EXPECT_EQ(p.members[0].name, "Scout");
    EXPECT_EQ(p.members[1].character_id, g.own_id);
    EXPECT_TRUE(p.members[0].position_flags & social::kPartyPositionKnown);
    EXPECT_EQ(p.rules, (social::PartyRules{1, 3}));
    key(SDL_SCANCODE_P);
    redraw();
    EXPECT_TRUE(book.state().gate.open);
}

// Ardel against the server program: a click on him walks up and opens his
// window; TRAVEL, the first destination and TRAVEL send one 3300 with the
// sample bag's bus ticket, and the server's 3301 code 1 closes the window
// with "Travel accepted.".
TEST_F(SampleServerRoad, ArdelOpensHisWindowAndTheBusTripIsAccepted) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    constexpr std::uint32_t kServerArdel = 603;
    ASSERT_TRUE(npc_in_view(kServerArdel));
    game::GameState& g = *stage_state();
    auto* quests = g.services.find<quest::QuestFeature>();
    ASSERT_NE(quests, nullptr);
    const quest::NpcServiceWindow& w = quests->window();
    ASSERT_TRUE(ask_until_reached([&] { click_npc(kServerArdel); }, [&] { return w.window_open != 0; }))
        << server.printed_tail(20);
    EXPECT_EQ(w.npc_name, "Ardel");
    ASSERT_NE(quest::find_bus_ticket(g), nullptr);

    const auto size = interface_size();
    const quest::NpcTalkLayout l = quest::npc_talk_layout(size[0], size[1]);
    click_at(l.left + 14 + (l.pw - 28) * 0.75f, 74);  // TRAVEL
    ASSERT_TRUE(wait_for([&] { return w.page == quest::NpcWindowPage::TravelList; }));
    ASSERT_FALSE(w.destinations.empty());
    const quest::NpcTravelLayout t = quest::npc_travel_layout(size[0], size[1]);
    click_at(t.left + 40, t.top + 116 + 27);
    ASSERT_EQ(w.page, quest::NpcWindowPage::TravelChosen);
    click_at(t.left + 40, t.bottom - 38);
    ASSERT_TRUE(wait_for([&] { return w.window_open == 0; })) << server.printed_tail(20);
    EXPECT_EQ(g.npc_service_line, "Travel accepted.");
    EXPECT_TRUE(wait_for([&] {
        std::lock_guard lock(server.printed_lock);
        return server.printed.find("sample server: travel 3300") != std::string::npos;
    })) << server.printed_tail(20);
}

// Brisa's store against the server program: her sign stands over her head;
// a click on it shows her three listings, and two of her potions bought
// through the amount dialog come into the bag for 300 gold while 28 stay on
// offer.
// "Pass" in the game menu shows the server's season; a claim of day 2 is
// delivered to the Item Bank.
TEST_F(SampleServerRoad, ThePassShowsTheSeasonAndAClaimIsDelivered) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    const auto window = [&]() -> battlepass::BattlePassWindowFeature* {
        game::GameState* g = stage_state();
        return g ? g->services.find<battlepass::BattlePassWindowFeature>() : nullptr;
    };
    ASSERT_TRUE(wait_for([&] {
        return window() && window()->pass() && window()->pass()->stored && !controller().loading() &&
               stage_frame()->last_result().end == hud::FrameEnd::normal;
    }));
    const auto size = interface_size();
    auto* menu = stage_frame()->find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    click(hud::menu_button_rect(stage_frame()->hud_view(), size[0], size[1]));
    ASSERT_TRUE(menu->state().open);
    std::size_t index = 0;
    for (std::size_t i = 0; i < hud::kMenuEntryCount; ++i)
        if (hud::kMenuEntries[i].label == "Pass") index = i;
    click(hud::menu_cell_rect(size[0], size[1], index, menu->state().scroll));
    ASSERT_TRUE(window()->is_open());
    ASSERT_TRUE(wait_for([&] { return !window()->pass()->pending && shows("Ends in 10d 00h"); }));
    EXPECT_TRUE(shows("Spring Pass"));
    const battlepass::BattlePassLayout l = battlepass::battle_pass_layout(size[0], size[1]);
    const float x = l.carousel_left + l.pitch - window()->view().scroll + l.card_w / 2;
    click_at(x, l.card_top + l.card_h / 2);
    ASSERT_EQ(window()->view().selected_day, 1u);
    click(l.action);
    ASSERT_TRUE(wait_for([&] { return shows("Reward delivered to Item Bank. Open the bank to collect it."); }))
        << server.printed_tail(20);
    EXPECT_EQ(window()->pass()->stored->claimed_mask, 3u);
}

// The sample bag's Battle Pass key, used with a double click, opens the
// window and asks the server to activate with its cell.
TEST_F(SampleServerRoad, TheBattlePassKeyFromTheBagOpensThePass) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    auto* window = g.services.find<battlepass::BattlePassWindowFeature>();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(wait_for([&] { return window->pass() && window->pass()->stored && !window->pass()->pending; }));
    ASSERT_EQ(window->pass()->stored->key_item_id, sample::kSampleBattlePassKey);
    const net::ItemRecord* key_item = nullptr;
    for (const net::ItemRecord& r : g.inventory.bag)
        if (r.item_id == sample::kSampleBattlePassKey) key_item = &r;
    ASSERT_NE(key_item, nullptr);
    if (!g.services.find<inven::InventoryWindow>()->ui.inventory_open) key(SDL_SCANCODE_I);
    redraw();
    const auto cell = bag_cell(key_item->cell_x, key_item->cell_y);
    click_at(cell[0], cell[1]);
    click_at(cell[0], cell[1]);
    ASSERT_TRUE(wait_for([&] { return window->is_open() && printed(", action 1"); })) << server.printed_tail(20);
    ASSERT_TRUE(wait_for([&] { return !window->pass()->pending; }));
    EXPECT_TRUE(shows("Spring Pass"));
}

// After landing the server starts the bonus-time event: the gauge charges
// under the minimap.
TEST_F(SampleServerRoad, TheBonusTimeGaugeChargesAfterLanding) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_TRUE(wait_for([&] {
        const game::GameState* g = stage_state();
        return g && g->tick.bonus_gauge.active && g->tick.bonus_gauge.running && g->tick.bonus_gauge.shown_charge > 0;
    })) << server.printed_tail(20);
    const game::GameState& g = *stage_state();
    EXPECT_EQ(g.tick.bonus_gauge.charge_seconds, 60u);
    EXPECT_EQ(g.tick.bonus_gauge.consume_seconds, 30u);
    EXPECT_FALSE(g.tick.bonus_gauge.consuming);
    EXPECT_TRUE(wait_for([&] { return shows(battlepass::bonus_time_clock(stage_state()->tick.bonus_gauge.shown_charge)); }));
}

TEST_F(SampleServerRoad, BrisaSellsTwoPotions) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    constexpr std::uint32_t kServerBrisa = 1100;
    constexpr std::uint32_t kServerPotion = 0x00000002;
    auto* market = stage_state()->services.find<commerce::PrivateMarket>();
    ASSERT_NE(market, nullptr);
    commerce::PersonalStore& store = market->store();
    const auto sign = [&]() -> std::optional<ui::UiRect> {
        commerce::SignHitList::Lease hits = store.sign_hits.lease();
        for (const commerce::SignHit& h : *hits)
            if (h.seller == kServerBrisa) return h.rect;
        return std::nullopt;
    };
    ASSERT_TRUE(wait_for([&] { return !controller().loading() && sign().has_value(); })) << server.printed_tail(20);
    game::GameState& g = *stage_state();
    const std::uint64_t gold = g.inventory.money;
    const auto potions = [&] {
        std::uint32_t n = 0;
        for (const net::ItemRecord& r : g.inventory.bag)
            if (r.item_id == kServerPotion) n += r.count;
        return n;
    };
    const std::uint32_t potions_before = potions();
    const auto size = interface_size();
    const commerce::PersonalStoreLayout l = commerce::personal_store_ui_scale(size[0], size[1], false);
    // The server's scripted fall closes the store screens when it comes
    // first: after the revive the player clicks again.
    for (int attempt = 0; attempt < 3 && g.inventory.money == gold; ++attempt) {
        ASSERT_TRUE(wait_for([&] { return g.own_actor.dead == 0 && sign().has_value(); })) << server.printed_tail(20);
        click(*sign());
        const auto shown = [&] {
            const auto s = store.seller_stores.find(kServerBrisa);
            return store.view_mode == commerce::kViewSeller && s != store.seller_stores.end() &&
                   s->second.listings.size() == 3;
        };
        if (!wait_for([&] { return shown() || g.own_actor.dead != 0; }, std::chrono::seconds(60)) || !shown()) continue;
        click(commerce::store_grid_cell(l, l.store_grid, 0, 0));
        if (store.confirm_dialog != commerce::kConfirmBuyAmount) continue;
        redraw();
        type("2");
        click(commerce::store_confirm_dialog_rects(l, size[0], size[1]).first_button);
        wait_for([&] { return g.inventory.money != gold || g.own_actor.dead != 0; }, std::chrono::seconds(60));
    }
    ASSERT_EQ(g.inventory.money, gold - 300) << server.printed_tail(20);
    ASSERT_TRUE(wait_for([&] { return potions() == potions_before + 2; })) << server.printed_tail(20);
    const auto& brisa = store.seller_stores.at(kServerBrisa);
    ASSERT_TRUE(wait_for([&] { return brisa.listings.at({0, 0}).quantity == 28; })) << server.printed_tail(20);
    EXPECT_FALSE(brisa.listings.at({0, 0}).sold);
    EXPECT_TRUE(wait_for([&] { return printed("sample server: personal store buy of 2 at (0, 0), result 1"); }))
        << server.printed_tail(20);
}

// The battlefields as the server runs them: the three open their
// registration after landing; the notify button opens the competition
// window, whose Zurodiv Wars record names the last winner and best player; a
// click on the red team's button registers, answered with its count, and 20 s
// later the battle starts with the character in it. The client's log tells
// each phase.
TEST_F(SampleServerRoad, TheServersBattlefieldsOpenAndCaptureTheFlagStarts) {
    game::test_fixture::LogCapture log("error,VantoClient::battle=info");
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    const auto phase_said = [&](std::string_view field, int phase) {
        return log.count(fmt::format("{} is in phase {}", field, phase)) > 0;
    };
    ASSERT_TRUE(wait_for([&] {
        return phase_said("Zurodiv Wars", 1) && phase_said("School Wars", 1) && phase_said("Capture the Flag", 1);
    })) << server.printed_tail(20);
    game::GameState& g = *stage_state();
    auto* feature = g.services.find<battle::BattleFeature>();
    ASSERT_NE(feature, nullptr);
    battle::BattleState& b = feature->state();
    EXPECT_EQ(b.ctf.team_player_counts, (std::array<std::uint16_t, 2>{3, 4}));
    EXPECT_EQ(b.flags.notify, 1);
    // The notify button opens the window (once the scout's trade request,
    // which holds the world's pointer, is declined); the last Zurodiv battle
    // names its winning school from the sample's list and its best player.
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    ASSERT_TRUE(wait_for([&] { return b.zurodiv.reward_skills[0] != 0; })) << server.printed_tail(20);
    const auto size = interface_size();
    const auto notify = hud::hud_button_stack_rect(stage_frame()->hud_view(), size[0], size[1]);
    ASSERT_TRUE(notify.has_value());
    click(*notify);
    ASSERT_EQ(b.window.open, 1);
    redraw();
    EXPECT_TRUE(shows("Velkar"));
    EXPECT_TRUE(shows("[NO.1] Dorin"));
    // The red team's battle button on the Capture the Flag tab.
    const ui::UiConfig& config = *stage_frame()->loan().config;
    const auto layout = [&] { return battle::competition_window_layout(size[0], size[1], false, b.window.saved_position); };
    click(layout().tab_rects[2]);
    ASSERT_EQ(b.window.tab, 2u);
    click(battle::ctf_battle_button_n_rect(layout(), config, battle::kRedTeam));
    ASSERT_TRUE(wait_for([&] { return b.ctf.registered == 1; })) << server.printed_tail(20);
    EXPECT_EQ(b.ctf.registered_team, battle::kRedTeam);
    EXPECT_EQ(b.ctf.team_player_counts, (std::array<std::uint16_t, 2>{4, 4}));
    const auto started = [&] { return phase_said("Capture the Flag", 2) && b.flags.ctf_in_battle == 1; };
    ASSERT_TRUE(wait_for(started)) << server.printed_tail(20);
    EXPECT_EQ(b.ctf.phase, battle::kPhaseBattle);
    // The match: the own character on the red team, Kestrel of the blue team
    // in view takes the red flag and carries its marker.
    constexpr std::uint32_t kKestrel = 0x5A1;
    ASSERT_TRUE(wait_for([&] {
        return b.ctf.own_team == battle::kRedTeam && g.player_map.contains(kKestrel) &&
               feature->ctf_markers().carrier_effects.contains(kKestrel);
    })) << server.printed_tail(20);
    EXPECT_EQ(b.ctf.player_teams.at(kKestrel), battle::kBlueTeam);
    EXPECT_NE(b.ctf.banner.text.find("Kestrel"), std::string::npos);
}

// Mirel's locker against the server program: a click on her and on "Locker"
// opens it with the server's tab 0 (four items) and 1,200 gold; a deposit of
// 100 typed on the keypad moves the gold, the bag's mana potions dragged into
// a free locker cell arrive there, and dragged back they come into the bag.
TEST_F(SampleServerRoad, MirelsLockerTakesADepositAndAPotionInAndOut) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    constexpr std::uint32_t kServerMirel = 604;
    ASSERT_TRUE(npc_in_view(kServerMirel));
    game::GameState& g = *stage_state();
    auto* quests = g.services.find<quest::QuestFeature>();
    auto* locker = g.services.find<commerce::LockerFeature>();
    ASSERT_NE(quests, nullptr);
    ASSERT_NE(locker, nullptr);
    const quest::NpcServiceWindow& w = quests->window();
    const auto size = interface_size();
    // She stands 120 units off: the walk there is her shop's (as a player's
    // first visit), closed again by Escape; then a click on her and on
    // "Locker".
    auto* shop = g.services.find<commerce::NpcShop>();
    ASSERT_NE(shop, nullptr);
    ASSERT_TRUE(ask_until_reached([&] { shop->open(g, kServerMirel, game::kKindNpc); },
                                  [&] { return shop->shop().open; }))
        << server.printed_tail(20);
    for (int i = 0; i < 5 && shop->shop().open; ++i) {
        key(SDL_SCANCODE_ESCAPE);
        wait_for([&] { return !shop->shop().open; }, std::chrono::seconds(5));
    }
    ASSERT_FALSE(shop->shop().open);
    ASSERT_TRUE(ask_until_reached([&] { click_npc(kServerMirel); }, [&] { return w.window_open != 0; }))
        << server.printed_tail(20);
    const auto row = std::ranges::find(w.services, std::uint64_t{quest::kServiceLocker}, &quest::NpcService::service);
    ASSERT_NE(row, w.services.end());
    const quest::NpcTalkLayout l = quest::npc_talk_layout(size[0], size[1]);
    const auto j = static_cast<std::uint64_t>(row - w.services.begin());
    const std::uint64_t rows = std::min<std::uint64_t>(l.rows, w.services.size());
    click_at(l.left + 40, l.bottom - 48 - static_cast<float>(rows - j) * 44 + 22);
    const auto opened = [&] { return locker->state().open() && locker->state().tabs[0].size() == 4u; };
    ASSERT_TRUE(wait_for(opened)) << server.printed_tail(20);
    EXPECT_EQ(locker->state().gold, 1200u);
    const commerce::LockerLayout lay = commerce::layout_locker_window(locker->state(), false, size[0], size[1]);

    // The deposit: DEPOSIT, 1 0 0 on the keypad, OK.
    const std::uint64_t gold = g.inventory.money;
    click(lay.deposit);
    ASSERT_EQ(locker->state().dialog_purpose, commerce::kDepositDialog);
    const ui::AmountKeypadLayout keypad = ui::locker_amount_dialog_layout(size[0], size[1], false);
    for (const std::size_t k : {std::size_t{0}, std::size_t{10}, std::size_t{10}}) click(keypad.keys[k]);
    click(keypad.first_button);
    ASSERT_TRUE(wait_for([&] { return locker->state().gold == 1300u && g.inventory.money == gold - 100; }))
        << server.printed_tail(20);

    // The bag's mana potions (1, 0) into the free locker cell (4, 2), and back.
    const auto at = [](const auto& list, std::uint16_t x, std::uint16_t y) -> const net::ItemRecord* {
        const auto it = std::ranges::find_if(list, [&](const net::ItemRecord& r) { return r.cell_x == x && r.cell_y == y; });
        return it == list.end() ? nullptr : &*it;
    };
    const auto drag = [&](std::array<float, 2> from, std::array<float, 2> to) {
        move_to(from[0], from[1]);
        button(platform::ElementState::pressed);
        move_to(from[0] + 20, from[1]);
        move_to(to[0], to[1]);
        button(platform::ElementState::released);
    };
    const auto locker_cell = [&](float x, float y) {
        return std::array{lay.locker_origin.x + (x + 0.5f) * lay.cell, lay.locker_origin.y + (y + 0.5f) * lay.cell};
    };
    const auto bag_cell = [&](float x, float y) {
        return std::array{lay.bag_origin.x + (x + 0.5f) * lay.cell, lay.bag_origin.y + (y + 0.5f) * lay.cell};
    };
    const net::ItemRecord* mana = at(g.inventory.bag, 1, 0);
    ASSERT_NE(mana, nullptr);
    ASSERT_EQ(mana->item_id, sample::kSampleManaPotion);
    const std::uint16_t count = mana->count;
    ASSERT_EQ(at(locker->state().tabs[0], 4, 2), nullptr);
    drag(bag_cell(1, 0), locker_cell(4, 2));
    ASSERT_TRUE(wait_for([&] {
        const net::ItemRecord* stored = at(locker->state().tabs[0], 4, 2);
        return stored && stored->item_id == sample::kSampleManaPotion && stored->count == count &&
               !at(g.inventory.bag, 1, 0);
    })) << server.printed_tail(20);
    drag(locker_cell(4, 2), bag_cell(1, 0));
    ASSERT_TRUE(wait_for([&] {
        const net::ItemRecord* back = at(g.inventory.bag, 1, 0);
        return back && back->item_id == sample::kSampleManaPotion && back->count == count &&
               !at(locker->state().tabs[0], 4, 2);
    })) << server.printed_tail(20);
    EXPECT_EQ(locker->state().tabs[0].size(), 4u);
    // The server prints on its own time: its line is waited for, and the tail
    // is taken without the lock held (it takes the lock itself).
    EXPECT_TRUE(wait_for([&] { return printed("sample server: locker deposit"); })) << server.printed_tail(20);
}

// The item mall against the server program: U opens it, the wings are
// bought for 1,200 of the 2,000 E-Points, the ITEM BANK shows them, and two
// clicks on their cell take them into the bag (3092) as the bank says.
TEST_F(SampleServerRoad, TheWingsAreBoughtAndTakenFromTheBankIntoTheBag) {
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    ASSERT_NO_FATAL_FAILURE(decline_the_scouts_trade());
    ASSERT_TRUE(wait_for([&] { return !controller().loading(); }));
    game::GameState& g = *stage_state();
    auto* mall = g.services.find<commerce::ItemMall>();
    ASSERT_NE(mall, nullptr);
    commerce::ItemMallState& m = mall->mall();
    const auto size = interface_size();
    const auto wings_in_bag = [&] {
        return std::ranges::count(g.inventory.bag, sample::kSampleMallWings, &net::ItemRecord::item_id);
    };
    ASSERT_EQ(wings_in_bag(), 0);
    // The server's scripted fall closes the mall when it comes first: after
    // the revive the player opens it again.
    for (int attempt = 0; attempt < 3 && !(m.shop_open && !m.listings.empty()); ++attempt) {
        ASSERT_TRUE(wait_for([&] { return g.own_actor.dead == 0; })) << server.printed_tail(20);
        key(SDL_SCANCODE_U);
        wait_for([&] { return (m.shop_open && !m.awaiting_catalog && !m.listings.empty()) || g.own_actor.dead != 0; });
    }
    ASSERT_TRUE(m.shop_open && !m.listings.empty()) << server.printed_tail(20);
    EXPECT_EQ(m.points[0], 2000u);
    const auto shown = commerce::shown_mall_listings(g, m, m.category);
    const auto wings = std::ranges::find(shown, sample::kSampleMallWings, &commerce::MallListing::item_id);
    ASSERT_NE(wings, shown.end());
    const commerce::ShopGeometry shop = commerce::shop_geometry(size[0], size[1], shown.size());
    click(commerce::listing_cell(shop, static_cast<std::size_t>(wings - shown.begin()), 0));
    ASSERT_TRUE(m.selected_listing.has_value());
    ASSERT_EQ(m.selected_listing->item_id, sample::kSampleMallWings);
    click(shop.buy);
    ASSERT_TRUE(m.confirm_open);
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_for([&] { return !m.pending_purchase && m.points[0] == 800u; })) << server.printed_tail(20);

    click(shop.layout.page_switch);
    ASSERT_TRUE(wait_for([&] { return m.bank_entries.size() == 1u; })) << server.printed_tail(20);
    ASSERT_EQ(m.bank_entries[0].item_id, sample::kSampleMallWings);
    const commerce::BankGeometry bank = commerce::bank_geometry(size[0], size[1], false);
    const float s = bank.layout.cell;
    const float x = bank.layout.grid.left + s / 2, y = 166 + s / 2;
    click_at(x, y);
    click_at(x, y);
    ASSERT_TRUE(wait_for([&] { return m.bank_entries.empty() && wings_in_bag() == 1; })) << server.printed_tail(20);
    ASSERT_TRUE(wait_for([&] { return m.status_text == "The item is in your bag."; })) << server.printed_tail(20);
    EXPECT_FALSE(m.status_is_error);
}

// The sound of the first 20 seconds on the sample field, read from the
// program's own output device: the campfire, the wolf, the duel's countdown
// and ring, the summon. Nothing reaches full scale, no key has two voices,
// and no looping sound plays twice at once (the field has one campfire: once
// its loop stood behind each of the duel ring's 24 posts and buzzed clipped).
TEST_F(SampleServerRoad, TheFieldsSoundStaysBelowFullScale) {
    struct Tap {
        std::mutex mutex;
        std::size_t samples = 0;
        std::size_t at_full_scale = 0;
        float loudest = 0;
    };
    auto tap = std::make_shared<Tap>();
    audio::set_sound_output(nullptr);  // the program's own mixer, as the start-up installs it
    reset_sound_settings();
    platform::audio::set_output_tap([tap](std::span<const std::byte> bytes, const platform::audio::OutputConfig& c) {
        if (c.format != platform::audio::SampleFormat::f32) return;
        const std::size_t n = bytes.size() / 4;
        std::lock_guard lock(tap->mutex);
        for (std::size_t i = 0; i < n; ++i) {
            float v;
            std::memcpy(&v, bytes.data() + 4 * i, 4);
            tap->loudest = std::max(tap->loudest, std::fabs(v));
            if (std::fabs(v) >= 0.999f) ++tap->at_full_scale;
        }
        tap->samples += n;
    });
    struct Untap {
        ~Untap() {
            platform::audio::set_output_tap(nullptr);
            reset_sound_settings();
        }
    } untap;
    ASSERT_NO_FATAL_FAILURE(join_the_server());
    {
        std::lock_guard lock(tap->mutex);
        tap->samples = tap->at_full_scale = 0;
        tap->loudest = 0;
    }
    bool dueled = false, summoned = false;
    std::size_t most_keyed = 0, most_looping_of_a_clip = 0, looping_voices_seen = 0;
    for (const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
         std::chrono::steady_clock::now() < until;) {
        redraw();
        const game::GameState& now = *stage_state();
        dueled = dueled || now.in_duel;
        summoned = summoned || now.summon_map.contains(701);
        audio::MixerCell& cell = audio::sound_mixer();
        std::lock_guard lock(cell.mutex);
        std::map<std::uint64_t, std::size_t> keys;
        std::map<const audio::SoundClip*, std::size_t> loops;
        for (const audio::PlayingSound& v : cell.mixer.sounds) {
            most_keyed = std::max(most_keyed, ++keys[v.key]);
            if (v.looping) {
                ++looping_voices_seen;
                most_looping_of_a_clip = std::max(most_looping_of_a_clip, ++loops[v.clip.get()]);
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // The duel and the summon came in those seconds, and the campfire was heard.
    EXPECT_TRUE(dueled);
    EXPECT_TRUE(summoned);
    EXPECT_GT(looping_voices_seen, 0u);
    EXPECT_EQ(most_keyed, 1u);
    EXPECT_EQ(most_looping_of_a_clip, 1u);
    std::lock_guard lock(tap->mutex);
    EXPECT_GT(tap->samples, 48000u * 2 * 10);  // the device took most of the 20 s
    EXPECT_EQ(tap->at_full_scale, 0u) << "loudest " << tap->loudest;
    EXPECT_LT(tap->loudest, 0.999f);
}

}  // namespace sample_server_test
}  // namespace vanto::client

namespace vanto::client {
namespace sample_server_test {

// The workshop against the server program: after the scripted fall and
// revive, the Rando Card used from the bag is accepted, the sword's fee is
// paid and its goals come, and the confirmed rebuild comes back with new
// options for the sword; Escape closes the workshop and tells the server.
TEST_F(SampleServerRoad, TheRandoCardRebuildsTheSwordAtTheServer) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    const workshop::Workshop& shop = *g.services.find<workshop::Workshop>();
    const auto size = interface_size();
    if (!g.services.find<inven::InventoryWindow>()->ui.inventory_open) key(SDL_SCANCODE_I);
    redraw();
    const auto card = bag_cell(5, 0);
    click_at(card[0], card[1]);
    click_at(card[0], card[1]);
    ASSERT_TRUE(wait_for([&] { return shop.state().rando_card_accepted && !shop.in_flight(); }))
        << "mode " << int(shop.state().mode) << " pending " << int(g.pending_action.state) << " card "
        << std::ranges::count_if(g.inventory.bag, [](const net::ItemRecord& r) {
               return r.item_id == sample::kSampleRandoCard && r.cell_x == 5 && r.cell_y == 0;
           })
        << " open " << g.services.find<inven::InventoryWindow>()->ui.inventory_open << "\n"
        << server.printed_tail(20);
    const workshop::WorkshopLayout l = workshop::workshop_layout(size[0], size[1], false, false);
    click(workshop::list_page_of(l, 1, 0).row(l, 0));
    ASSERT_TRUE(wait_for([&] { return shop.state().gold_confirmed && shop.state().goals.has_value(); }))
        << server.printed_tail(20);
    EXPECT_EQ(shop.gear()->item_id, sample::kSampleRebuildSword);
    key(SDL_SCANCODE_RETURN);  // the first rebuild asks
    ASSERT_TRUE(shop.state().confirm_kind.has_value());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(wait_for([&] { return shop.answers().message == "Options rebuilt"; })) << server.printed_tail(20);
    EXPECT_TRUE(shop.state().rebuilt_item.has_value());
    EXPECT_TRUE(printed("sample server: workshop rebuild 3917 kind 2"));
    key(SDL_SCANCODE_ESCAPE);
    EXPECT_EQ(shop.state().mode, workshop::WorkshopMode::Closed);
    EXPECT_TRUE(wait_for([&] { return printed("sample server: workshop rebuild 3917 kind 5"); }));
}

// Crafting against the server program: its materials come after the join
// (3092 into free cells); the game menu's Craft, the Iron Sword's row, Max
// (three: three leather), the produce button and Yes send 4566; the server
// runs the nine seconds, takes the ore and leather (3099, 3093), puts three
// swords into a free cell (3092) and reports the outcome (4568), whose toast
// the window shows.
TEST_F(SampleServerRoad, TheIronSwordIsCraftedThroughTheMenu) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    const auto count_of = [&](std::uint32_t item) {
        std::uint32_t n = 0;
        for (const net::ItemRecord& r : g.inventory.bag)
            if (r.item_id == item) n += r.count;
        return n;
    };
    ASSERT_EQ(count_of(sample::kSampleIronOre), 12u);
    ASSERT_EQ(count_of(sample::kSampleLeather), 3u);
    ASSERT_EQ(count_of(sample::kSampleIronSword), 0u);

    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    product::ProductWindowState& w = g.services.find<product::ProductFeature>()->window();
    ASSERT_TRUE(w.open);
    redraw();
    const auto size = interface_size();
    const auto layout = [&] { return product::product_layout(static_cast<float>(size[0]), static_cast<float>(size[1]), w); };
    const auto visible = product::visible_recipes(w, g);
    const auto sword = std::ranges::find_if(visible, [](const auto* r) { return r->result_item.value == sample::kSampleIronSword; });
    ASSERT_NE(sword, visible.end());
    click(product::recipe_row(layout(), static_cast<std::size_t>(sword - visible.begin()), w));
    ASSERT_EQ(w.selected_recipe, sample::kSampleSwordRecipe);
    redraw();
    EXPECT_EQ(product::recipe_readiness(g, **sword, 1), 0u);  // "Ready"
    const product::DetailBoxes d = product::detail_boxes(layout(), w);
    click(d.max);
    EXPECT_EQ(w.amount, 3u);
    click(d.produce);
    ASSERT_TRUE(w.confirm_open);
    click(product::confirm_button_boxes(static_cast<float>(size[0]), static_cast<float>(size[1])).yes);
    ASSERT_TRUE(wait_for([&] { return w.task_running; })) << server.printed_tail(20);
    EXPECT_TRUE(printed("sample server: craft request 4566 for recipe 101 x 3"));
    EXPECT_EQ(w.task_recipe, sample::kSampleSwordRecipe);
    ASSERT_TRUE(wait_for([&] { return count_of(sample::kSampleIronSword) == 3u; })) << server.printed_tail(20);
    EXPECT_TRUE(printed("sample server: craft of recipe 101 x 3 done"));
    EXPECT_EQ(count_of(sample::kSampleIronOre), 3u);
    EXPECT_EQ(count_of(sample::kSampleLeather), 0u);
    EXPECT_TRUE(wait_for([&] { return shows("The item was compounded."); }));
    EXPECT_TRUE(w.open);
}

// Zavidid's Box against the server program: the game menu's Zavidid opens the
// box, whose state request (5979) brings the settings and the three held
// results; Open pays with gold (5971) and, once the sequence is over, the
// drawn item holds the lowest free slot (2), its cell flashing.
TEST_F(SampleServerRoad, ZavididsBoxOpensFromTheMenuAndRevealsAnItem) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    ASSERT_NO_FATAL_FAILURE(menu_entry("Zavidid"));
    pandora::PandoraState& box = g.services.find<pandora::PandoraFeature>()->state();
    ASSERT_TRUE(box.open);
    ASSERT_TRUE(wait_for([&] { return box.results.size() == 3; })) << server.printed_tail(20);
    EXPECT_TRUE(printed("sample server: Zavidid's Box request 5979"));
    EXPECT_EQ(box.settings.gold_value, 10000);
    EXPECT_GT(g.inventory.premium_points, 0u);
    const auto size = interface_size();
    click(pandora::pandora_window_layout(size[0], size[1], false).open_button);
    ASSERT_NE(box.phase, pandora::kPhaseIdle);
    ASSERT_TRUE(wait_for([&] { return box.phase == pandora::kPhaseIdle; })) << server.printed_tail(20);
    EXPECT_TRUE(printed("sample server: Zavidid's Box request 5971"));
    EXPECT_FALSE(box.open_failed);
    ASSERT_EQ(box.results.size(), 4u);
    EXPECT_EQ(box.won.slot, 2);
    EXPECT_EQ(box.results[2].slot, 2);
    EXPECT_EQ(box.flash_slot, 2);
}

// The forge against the server program: the Attack stone used from the bag,
// the +3 Tempered Blade chosen, ENCHANT and CONFIRM; the server holds the
// stone, takes the enchant and answers success with the blade at +4.
TEST_F(SampleServerRoad, TheAttackStoneRaisesTheBladeAtTheServer) {
    ASSERT_NO_FATAL_FAILURE(join_and_stand_after_the_fall());
    game::GameState& g = *stage_state();
    const auto stone = std::ranges::find_if(g.inventory.bag, [](const net::ItemRecord& r) {
        return r.item_id == sample::kSampleAttackStone;
    });
    ASSERT_NE(stone, g.inventory.bag.end());
    const workshop::Workshop& shop = *g.services.find<workshop::Workshop>();
    if (!g.services.find<inven::InventoryWindow>()->ui.inventory_open) key(SDL_SCANCODE_I);
    redraw();
    const auto at = bag_cell(stone->cell_x, stone->cell_y);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    ASSERT_TRUE(wait_for([&] { return shop.state().mode == workshop::WorkshopMode::ItemEnchant; }));
    const auto size = interface_size();
    const workshop::ForgeLayout l = workshop::forge_layout(size[0], size[1]);
    click(workshop::forge_cell_rect(l, 0));  // the +3 blade (the +9 one takes no class-0 stone)
    ASSERT_TRUE(shop.gear().has_value());
    click(l.enchant_button);
    click(l.enchant_button);
    ASSERT_TRUE(wait_for([&] { return shop.answers().enchant_new_grade.has_value(); })) << server.printed_tail(20);
    EXPECT_EQ(*shop.answers().enchant_new_grade, 4);
    EXPECT_EQ(shop.answers().enchant_result_kind, workshop::kEnchantSuccess);
    EXPECT_TRUE(printed("sample server: workshop enchant 3393"));
}

// Logged in as the sample's "gm" account (user level 30): the GM commands
// typed into the chat line reach the server, which answers them.
TEST_F(SampleServerRoad, TheGmAccountsCommandsAreAnswered) {
    ASSERT_NO_FATAL_FAILURE(join_as_gm());
    game::GameState& g = *stage_state();
    const auto type_line = [&](const std::string& text) {
        if (!g.chat.editing) key(SDL_SCANCODE_RETURN);
        type(text);
        key(SDL_SCANCODE_RETURN);
    };
    const auto has_line = [&](std::string_view text) {
        return std::ranges::any_of(g.chat.lines, [&](const game::ChatLine& l) { return l.text == text; });
    };
    type_line("/dsp allplayer");
    EXPECT_TRUE(wait_for([&] { return has_line("Player Count : 3"); })) << server.printed_tail(20);
    type_line("&Server restart at 12");
    const auto boxed = [&] {
        return std::ranges::any_of(list(), [](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            return t && std::string_view(t->text) == "[Admin]Server restart at 12" && (t->colour & 0xFFFFFFu) == 0xFF0000u;
        });
    };
    EXPECT_TRUE(wait_for(boxed)) << server.printed_tail(20);
    type_line("/warning_msg on");
    EXPECT_TRUE(wait_for([&] { return g.gm_tool.warning; })) << server.printed_tail(20);
}

// The "gm" account summons through the GM tool window: the right item
// password creates the item in the bag, three wrong ones lock the summon and
// the lock's countdown shows over the field.
TEST_F(SampleServerRoad, TheGmWindowSummonsAnItem) {
    static constexpr std::uint32_t kGmRedPotion = 3u << 16 | 25;
    ASSERT_NO_FATAL_FAILURE(join_as_gm());
    game::GameState& g = *stage_state();
    auto* tools = stage_frame()->find<gm::GmFeature>();
    ASSERT_NE(tools, nullptr);
    const auto size = interface_size();
    const auto button = stage_frame()->hud_providers().gm_button_rect();
    ASSERT_TRUE(button.has_value());
    click(*button);
    ASSERT_TRUE(tools->window_state().window_open);
    const gm::GmWindowLayout l = gm::gm_window_layout(static_cast<float>(size[0]), static_cast<float>(size[1]), false);
    const gm::GmSummonLayout s = gm::gm_summon_layout(l.content);
    click(l.item_tab);
    click(s.search);
    type("25 3");
    ASSERT_TRUE(wait_for([&] { return tools->summon_state().shown == 1; }));
    click_at(s.list.left + 50, s.list.top + 10);
    ASSERT_EQ(tools->summon_state().selected, kGmRedPotion);
    const auto summon_with = [&](const std::string& password) {
        click(s.password);
        type(password);
        click(s.summon);
    };
    summon_with("sample-items");
    EXPECT_TRUE(wait_for([&] { return g.gm_tool.status_text == "The item was created."; })) << server.printed_tail(20);
    EXPECT_TRUE(g.gm_tool.summon_succeeded);
    EXPECT_TRUE(wait_for([&] {
        return std::ranges::any_of(g.inventory.bag, [](const auto& c) { return c.item_id == kGmRedPotion; });
    }));
    for (int i = 0; i < 3; ++i) {
        summon_with("wrong");
        // The window's own status first, then the server's answer.
        EXPECT_TRUE(wait_for([&] { return !g.gm_tool.status_text.starts_with("Summoning"); }))
            << server.printed_tail(20);
    }
    EXPECT_EQ(g.gm_tool.status_text, "Too many wrong passwords: locked for 15 minutes.");
    EXPECT_FALSE(g.gm_tool.summon_succeeded);
    ASSERT_TRUE(wait_for([&] { return g.gm_tool.password_lock.has_value(); }));
    click(l.close_area);
    ASSERT_FALSE(tools->window_state().window_open);
    const std::size_t style = ui::game_text_style(*client->fonts, 24);
    const auto countdown = [&]() -> std::string {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* t = std::get_if<ui::TextCmd>(&c);
                t && t->style == style && t->y == 0.36f * static_cast<float>(size[1]))
                return std::string(t->text.view());
        return "";
    };
    redraw();
    EXPECT_EQ(countdown(), "900");
    client->shell->clock.advance(std::chrono::seconds(3));
    redraw();
    EXPECT_EQ(countdown(), "897");
    client->shell->clock.advance(std::chrono::seconds(900));
    redraw();
    EXPECT_EQ(countdown(), "");
}

}  // namespace sample_server_test
}  // namespace vanto::client

#pragma once
// The developer preview's fixture table: the set-ups that put the client
// into the state a picture should show, in the one order they run after the
// page's own set-up (a later one works on what the earlier ones left). A
// slot runs when its page is the --page text or its variable is set, and
// reaches the client only through the context (the session, the outer
// stage, the game state and its feature services, the screen); nothing here
// is process-wide. A slot whose step is not built yet logs that once when
// asked for, and does nothing.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "land/maps_list.hpp"
#include "platform/error.hpp"
#include "ui/draw_list.hpp"
#include "preview/battle_pass_fixture.hpp"
#include "preview/club_fixture.hpp"
#include "preview/combat_fixtures.hpp"
#include "preview/commerce_fixtures.hpp"
#include "preview/field_fixtures.hpp"
#include "preview/gm_fixtures.hpp"
#include "preview/hud_fixtures.hpp"
#include "preview/lobby_pages.hpp"
#include "preview/npc_skill_fixtures.hpp"
#include "preview/peer_fixtures.hpp"
#include "preview/lobby_wait.hpp"
#include "preview/social_fixtures.hpp"
#include "preview/travel_duel_fixtures.hpp"
#include "preview/window_fixtures.hpp"
#include "preview/workshop_loading_fixtures.hpp"
#include "preview/preview_input.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::lobby {
struct OuterStage;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::preview {

// What a fixture may reach: lent by the runner for the run.
struct PreviewContext {
    net::NetSession& session;
    lobby::OuterStage& outer;
    // The game state while the game stage stands; null before.
    std::function<game::GameState*()> game{};
    // The game stage stands and its map is loaded.
    std::function<bool()> in_game{};
    std::array<std::uint32_t, 2> screen{};  // pixels
    float scale = 1.0f;                      // the interface scale
    std::string page{};
    // The client folder's map list.
    const land::MapList* maps = nullptr;
    // One controller frame with the idle input, and the waits' sleep (tests
    // put their own in).
    LobbyFrame frame{};
    PreviewSleep sleep{};
    // The game's status line (the debug line of the game stage).
    std::function<std::string(const game::GameState&)> status_line{};
    // The scripted input of VANTO_INPUT, for the runner's loop.
    std::vector<ScriptedEvent> events{};
    // Work a fixture leaves for every loop frame (the frame's index), before
    // the frame's input is applied.
    std::vector<std::function<void(std::uint64_t frame)>> per_frame{};
    // The client's touch layout switched on, with the covered fraction the
    // platform's keyboard reports (none: no report); the pre-game forms then
    // bring the touch keyboard up for their focused box.
    std::function<void(std::optional<float> fraction)> touch_keyboard{};
    // Drawn over each loop frame's interface list (the picture's is the last
    // frame's), after the frame's own screens; given the frame's index.
    std::vector<std::function<void(ui::UiDrawList& list, ui::FontCell& fonts, std::uint64_t frame)>> overlays{};
};

using FixtureStep = Result<void> (*)(PreviewContext&);

// Where a slot runs.
enum class FixtureStage : std::uint8_t {
    any,   // in either stage
    game,  // only in the game stage
};

// How the slot's variable counts as set.
enum class FixtureRead : std::uint8_t {
    text,      // set with a valid UTF-8 value
    presence,  // set with any value, also one that is not valid UTF-8
    always,    // whether set or not: the step reads its variable itself
};

struct FixtureSlot {
    std::string_view name;
    std::string_view page;      // runs on this --page (empty: any page; "x*": pages beginning with "x")
    std::string_view variable;  // runs when set (empty: on its page only)
    FixtureStage stage = FixtureStage::game;
    FixtureStep step = nullptr;  // none: not built yet
    FixtureRead read = FixtureRead::text;
};

// The built steps.
Result<void> enter_offline_game(PreviewContext& ctx);  // the page "game"
Result<void> place_own_character(PreviewContext& ctx);  // VANTO_POS
Result<void> open_inventory_fixture(PreviewContext& ctx);  // VANTO_INV, VANTO_GRADE, VANTO_PICKER
Result<void> read_scripted_input(PreviewContext& ctx);  // VANTO_INPUT
Result<void> enter_live_game(PreviewContext& ctx);       // the page "live"
Result<void> run_register_page(PreviewContext& ctx);     // the page "register"

// The pages "game", "live" and "register" set up before the table's
// variables; the variables in their order; the lobby pages after them.
inline constexpr std::array kFixtures{
    FixtureSlot{"game", "game", "", FixtureStage::any, &enter_offline_game},
    FixtureSlot{"live", "live", "", FixtureStage::any, &enter_live_game},
    FixtureSlot{"register", "register", "", FixtureStage::any, &run_register_page},
    FixtureSlot{"position", "", "VANTO_POS", FixtureStage::game, &place_own_character},
    FixtureSlot{"inventory", "", "VANTO_INV", FixtureStage::game, &open_inventory_fixture},
    FixtureSlot{"attack", "", "VANTO_ATTACK", FixtureStage::game, &attack_fixture},
    FixtureSlot{"click", "", "VANTO_CLICK", FixtureStage::game, &click_fixture},
    FixtureSlot{"skill", "", "VANTO_SKILL", FixtureStage::game, &skill_script_fixture},
    FixtureSlot{"input", "", "VANTO_INPUT", FixtureStage::any, &read_scripted_input},
    FixtureSlot{"shop", "game", "VANTO_SHOP", FixtureStage::game, &npc_shop_fixture},
    FixtureSlot{"npc menu", "game", "VANTO_NPC_MENU", FixtureStage::game, &npc_menu_fixture},
    FixtureSlot{"buff", "game", "VANTO_BUFF_PREVIEW", FixtureStage::game, &buff_fixture},
    FixtureSlot{"skill window", "", "VANTO_SKILLWIN", FixtureStage::game, &skill_window_fixture},
    FixtureSlot{"locked skills", "", "VANTO_TEST_LOCKED", FixtureStage::game, &locked_skills_fixture},
    FixtureSlot{"skill points", "", "VANTO_SKILLPOINTS", FixtureStage::game, &skill_points_fixture},
    FixtureSlot{"peers", "", "VANTO_PEERS", FixtureStage::game, &peers_fixture},
    FixtureSlot{"public buff", "", "VANTO_PUBLIC_BUFF_PREVIEW", FixtureStage::game, &public_buff_fixture},
    FixtureSlot{"gate", "", "VANTO_GATE_PREVIEW", FixtureStage::game, &gate_fixture},
    FixtureSlot{"mount", "", "VANTO_TEST_MOUNT", FixtureStage::game, &test_mount_fixture},
    FixtureSlot{"target", "", "VANTO_TARGET", FixtureStage::game, &target_fixture},
    FixtureSlot{"drops", "", "VANTO_DROPS", FixtureStage::game, &drops_fixture},
    FixtureSlot{"settings", "", "VANTO_SETTINGS", FixtureStage::game, &preview_settings, FixtureRead::always},
    FixtureSlot{"inspect", "", "VANTO_INSPECT", FixtureStage::game, &preview_inspect},
    FixtureSlot{"font", "", "VANTO_FONT_PREVIEW", FixtureStage::game, &preview_font},
    FixtureSlot{"character", "", "VANTO_CHARACTER_PREVIEW", FixtureStage::game, &preview_character},
    FixtureSlot{"badge", "", "VANTO_BADGE_PREVIEW", FixtureStage::game, &preview_badges, FixtureRead::presence},
    FixtureSlot{"map", "", "VANTO_MAP_PREVIEW", FixtureStage::game, &preview_world_map},
    FixtureSlot{"mall", "", "VANTO_MALL", FixtureStage::game, &preview_item_mall},
    FixtureSlot{"party", "", "VANTO_PARTY", FixtureStage::game, &preview_party},
    FixtureSlot{"kill feed", "", "VANTO_KILLFEED", FixtureStage::game, &kill_feed_fixture},
    FixtureSlot{"death", "", "VANTO_DEATH_PREVIEW", FixtureStage::game, &death_fixture},
    FixtureSlot{"pet", "", "VANTO_PET_PREVIEW", FixtureStage::game, &preview_pet},
    FixtureSlot{"chat", "", "VANTO_CHAT_PREVIEW", FixtureStage::game, &preview_chat, FixtureRead::presence},
    FixtureSlot{"split", "", "VANTO_SPLIT_PREVIEW", FixtureStage::game, &preview_split, FixtureRead::presence},
    FixtureSlot{"battle pass", "", "VANTO_BATTLEPASS_PREVIEW", FixtureStage::game, &preview_battle_pass, FixtureRead::presence},
    FixtureSlot{"workshop", "", "VANTO_WORKSHOP_PREVIEW", FixtureStage::game, &preview_workshop},
    FixtureSlot{"loading", "", "VANTO_LOADING_PREVIEW", FixtureStage::game, &preview_loading},
    FixtureSlot{"personal store", "", "VANTO_PM", FixtureStage::game, &preview_personal_store},
    FixtureSlot{"locker", "", "VANTO_LOCKER", FixtureStage::game, &preview_locker},
    FixtureSlot{"aim", "", "VANTO_AIM", FixtureStage::game, &aim_fixture},
    FixtureSlot{"gm", "", "VANTO_GM", FixtureStage::game, &gm_fixture},
    FixtureSlot{"events", "", "VANTO_EVENTS", FixtureStage::game, &events_fixture},
    FixtureSlot{"admin message", "", "VANTO_ADMIN_MSG", FixtureStage::game, &admin_message_fixture},
    FixtureSlot{"quest", "", "VANTO_QUEST", FixtureStage::game, &quest_fixture},
    FixtureSlot{"club", "", "VANTO_CLUB", FixtureStage::game, &club_fixture},
    FixtureSlot{"auto hunt", "", "VANTO_AUTO_PREVIEW", FixtureStage::game, &preview_auto_hunt},
    FixtureSlot{"fast stats", "", "VANTO_FAST_STATS_PREVIEW", FixtureStage::game, &preview_fast_stats, FixtureRead::presence},
    FixtureSlot{"destiny box", "", "VANTO_DESTINY_PREVIEW", FixtureStage::game, &preview_destiny_box},
    FixtureSlot{"preview yaw", "", "VANTO_PREVIEW_YAW", FixtureStage::game, &preview_yaw},
    FixtureSlot{"npc travel", "", "VANTO_NPC_PREVIEW", FixtureStage::game, &preview_npc_travel},
    FixtureSlot{"destiny box again", "", "VANTO_DESTINY_PREVIEW", FixtureStage::game, &preview_destiny_box_keep},
    FixtureSlot{"game menu", "", "VANTO_GAME_MENU", FixtureStage::game, &preview_game_menu, FixtureRead::always},
    FixtureSlot{"duel", "", "VANTO_DUEL_PREVIEW", FixtureStage::game, &preview_duel},
    FixtureSlot{"regform", "regform", "", FixtureStage::any, &register_form_page},
    FixtureSlot{"regkb", "regkb", "", FixtureStage::any, &keyboard_page},
    FixtureSlot{"lobby", "lobby", "", FixtureStage::any, &lobby_page},
    FixtureSlot{"create", "create", "", FixtureStage::any, &create_page},
    FixtureSlot{"delete", "delete*", "", FixtureStage::any, &delete_page},
    FixtureSlot{"delete_done", "delete_done", "", FixtureStage::any, &demo_delete_page},
};

// Whether the slot is asked for by this run: its page is the page (a slot
// with a variable too: on that page and with the variable set) or its
// variable is set.
bool fixture_wanted(const FixtureSlot& slot, std::string_view page);

// Runs the table's wanted slots in order; the first failing step ends the
// run with its error. Game-stage slots are passed over outside the game
// stage; a wanted slot that is not built logs its warning line.
Result<void> run_fixtures(PreviewContext& ctx);

// The variables of the page "game" and of the world placement.
inline constexpr std::string_view kPeaceVariable = "VANTO_PEACE";
inline constexpr std::string_view kCameraVariable = "VANTO_CAM";
inline constexpr std::string_view kMonstersVariable = "VANTO_MOBS";
inline constexpr std::string_view kPositionVariable = "VANTO_POS";
inline constexpr std::string_view kInventoryVariable = "VANTO_INV";
inline constexpr std::string_view kPickerVariable = "VANTO_PICKER";

// VANTO_CAM with exactly three numbers: the game camera's yaw, pitch and distance.
void apply_camera_variable(game::GameState& state);

// Monster i of VANTO_MOBS (the i-th piece; a piece without "/" is skipped
// but counted) stands at angle i x 1.1 on an ellipse 30 wide and
// 15 deep, 25 ahead in z of `own`.
struct MonsterSpot {
    std::uint32_t index = 0;  // the piece's: the actor id
    std::uint16_t main = 0, sub = 0;
    float x = 0, z = 0;
};
std::vector<MonsterSpot> monster_spots(std::string_view value, float own_x, float own_z);

}  // namespace vanto::preview

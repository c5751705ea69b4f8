// The quest book and the player's settings files as the game-stage build
// reads them, and the quest messages reaching the built state through the
// session's decoders and the stage's event handlers.
#include <gtest/gtest.h>

#include "game/dispatch.hpp"
#include "game/entry_settings.hpp"
#include "game/game_state.hpp"
#include "game/quest_book_events.hpp"
#include "game/stage_build.hpp"
#include "game_fixture.hpp"
#include "game_road.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/env_guard.hpp"
#include "support/stage_features.hpp"

namespace vanto::game {
namespace quest_entry_test {

using namespace test_fixture;
using test_road::GameRoad;
using test::LoopbackPeer;
using test::PeerMessage;
using test::PeerRole;

struct RecordingVoice final : VoiceOutput {
    std::vector<std::pair<float, bool>> gains;
    std::vector<std::optional<std::string>> microphones;
    void set_voice_output_gain(float gain, bool duck) override { gains.emplace_back(gain, duck); }
    void set_microphone(const std::optional<std::string>& device) override { microphones.push_back(device); }
};

struct RecordingNeighbours final : ItemNames, NpcQuestOffers {
    int rebuilds = 0;
    std::string item_name_of(const GameState&, std::uint32_t id) override { return id == 500 ? "Wolf pelt" : ""; }
    void rebuild_npc_quest_options(GameState&) override { ++rebuilds; }
};

TEST(QuestEntry, TheBuildReadsTheSampleCharactersSettingsAndQuests) {
    RecordingVoice voice;
    auto state = build_stage(join_on(kListedMap, "Swordsman"));
    ASSERT_TRUE(state);
    // The voice feature attaches after the build and takes what it read.
    state->services.offer<VoiceOutput>(&voice, "test");
    hand_built_settings(*state);
    const EntrySettings& s = state->settings;
    // Voice: the sample's defaults, handed to the voice output.
    EXPECT_EQ(s.voice_panel.settings, settings::VoiceSettings{});
    EXPECT_EQ(voice.gains, (std::vector<std::pair<float, bool>>{{1.0f, true}}));
    EXPECT_EQ(voice.microphones, (std::vector<std::optional<std::string>>{std::nullopt}));
    // Chat data.
    EXPECT_EQ(s.emoticons, (settings::EmoticonTable{{"wave", 1}, {"bow", 2}}));
    EXPECT_EQ(s.regional_chat_cost, 500u);  // the sample's config.ini
    EXPECT_EQ(s.chat_macros.live[0], "Hello!");
    EXPECT_EQ(s.chat_macros.live[2], "@Mira hi");
    EXPECT_EQ(s.chat_macros.live[3], "Thanks!");
    // The character's automation sections.
    EXPECT_EQ(s.auto_hunt.settings.radius, 150u);
    EXPECT_FALSE(s.auto_hunt.settings.stay);
    EXPECT_EQ(s.auto_hunt.character, "Swordsman");
    EXPECT_EQ(s.auto_hunt.status, "Stopped");
    EXPECT_TRUE(s.auto_potion.settings.on);
    EXPECT_EQ(s.key_bindings.size(), settings::kKeyBindingCount);
    // The quest book: the eight sample quests, the string table's title, nothing tracked.
    EXPECT_EQ(state->quests.definitions.definitions.size(), 8u);
    EXPECT_EQ(quest_title(state->quests, 7), "Wolves");
    EXPECT_FALSE(state->quests.tracked);

    // Another character has no sections: the defaults.
    auto other = build_stage(join_on(kListedMap, "Archer"));
    EXPECT_EQ(other->settings.auto_hunt.settings, settings::AutoHuntSettings{});
    EXPECT_EQ(other->settings.auto_potion.settings, settings::AutoPotionSettings{});
}

TEST(QuestEntry, OptionsReachTheSoundLevelsOnlyFromAFile) {
    test::ClientRoot root;
    std::vector<settings::ClientOptions> applied;
    auto apply = [&](const settings::ClientOptions& o) { applied.push_back(o); };
    EntrySettings s;
    read_settings_files(s, root.path(), test::test_data_keys(), "Ann", apply);
    EXPECT_TRUE(applied.empty());
    root.write("vanto_rs.ini", "[Options]\r\nSoundMusic = 2\r\nSoundEnvironment = 0\r\n[UI]\r\nSkillSlotMode = Mobile\r\n");
    test::ScopedEnv unset(settings::kSlotsVariable, std::nullopt);
    read_settings_files(s, root.path(), test::test_data_keys(), "Ann", apply);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].sound_music, 2);
    EXPECT_EQ(applied[0].sound_environment, 0);
    EXPECT_EQ(*s.options, applied[0]);
    EXPECT_TRUE(s.touch_layout);
    test::ScopedEnv pc(settings::kSlotsVariable, "pc");
    read_settings_files(s, root.path(), test::test_data_keys(), "Ann", apply);
    EXPECT_FALSE(s.touch_layout);
}

// The program lends its own record: the stage keeps that very record (what
// its settings window changes, the program's frame reads), not the file's copy.
TEST(QuestEntry, ALentOptionsRecordIsTheStagesOwn) {
    test::ClientRoot root;
    root.write("vanto_rs.ini", "[Options]\r\nSoundMusic = 2\r\n");
    auto shared = std::make_shared<settings::ClientOptions>();
    shared->sound_music = 4;
    shared->ui_font = 0;
    std::vector<settings::ClientOptions> applied;
    EntrySettings s;
    read_settings_files(
        s, root.path(), test::test_data_keys(), "Ann", [&](const settings::ClientOptions& o) { applied.push_back(o); },
        shared);
    EXPECT_EQ(s.options, shared);
    EXPECT_EQ(s.options->sound_music, 4);
    ASSERT_EQ(applied.size(), 1u);
    EXPECT_EQ(applied[0].sound_music, 4);
    s.options->language = 1;
    EXPECT_EQ(shared->language, 1);
}

// The peer's quest messages come through the session's decoders and the
// row the quests feature registered into the built state.
class QuestEvents : public GameRoad {};

TEST_F(QuestEvents, StartedQuestAndKillCountReachTheState) {
    auto record = join(101, kListedMap, "Swordsman", {});
    ASSERT_TRUE(record);
    auto state = build_stage(std::move(record));
    ASSERT_TRUE(state);
    RecordingNeighbours neighbours;
    state->services.offer<ItemNames>(&neighbours, "test");
    state->services.offer<NpcQuestOffers>(&neighbours, "test");
    test::StageFeatures features(*state, s, {"quests"});

    LoopbackPeer::QuestRecord wolves;
    wolves.quest_id = 7;
    peer.send(PeerRole::field, LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(wolves)));
    peer.send(PeerRole::field, LoopbackPeer::quest_monster_progress(7, 0, true, 3u));
    peer.send(PeerRole::field, PeerMessage(3574, 12).u32(8, 500));
    std::size_t handled = 0;
    ASSERT_TRUE(wait([&] {
        for (auto& e : net::take_events(s)) {
            handled += e.get_if<net::QuestEvent>() != nullptr;
            dispatch_game_event(*state, std::move(e));
        }
        return handled >= 3;
    }));

    ASSERT_TRUE(state->quests.in_progress.contains(7));
    EXPECT_EQ(state->quests.in_progress.at(7).step.kill_count, 3u);
    EXPECT_TRUE(state->quests.in_progress.at(7).step.monsters_done);
    EXPECT_EQ(state->quests.tracked, 7u);
    EXPECT_EQ(neighbours.rebuilds, 3);
    // Each notice on screen, and its key with its argument in the history.
    const auto& notices = state->player_state.notices;
    // The kill count ends the step's objective, whose text the quest's step gives.
    ASSERT_EQ(notices.on_screen.size(), 3u);
    EXPECT_EQ(notices.on_screen[0].text, "'Wolves' quest has started!");
    EXPECT_EQ(notices.on_screen[1].text, "Complete 'Defeat three Grey Wolves'");
    EXPECT_EQ(notices.on_screen[2].text, "Quest item: Wolf pelt");
    ASSERT_EQ(notices.history.size(), 3u);
    EXPECT_EQ(notices.history[0].text, "Wolves");
    EXPECT_EQ(notices.history[0].payload, "QUEST_START");
    EXPECT_EQ(notices.history[1].text, "Defeat three Grey Wolves");
    EXPECT_EQ(notices.history[1].payload, "QUEST_STEP_OBJ_COMPLETE");
    EXPECT_EQ(notices.history[2].text, "Wolf pelt");
    EXPECT_EQ(notices.history[2].payload, "PICKUP_QUESTITEM");
}

}  // namespace quest_entry_test
}  // namespace vanto::game

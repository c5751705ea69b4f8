// The sounds the characters' animations ask for and the quest-item effects,
// through the session's decoders, the dispatcher's rows and the game tick:
// a swing's frame event sounds at the swinger under a key of its own, and a
// quest-item effect the field server starts or ends moves the music.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "audio/named_sound.hpp"
#include "client/sound_bridge.hpp"
#include "combat_stage.hpp"
#include "game/map_sound.hpp"
#include "game/quest_feature.hpp"
#include "game/quest_item_effect.hpp"
#include "support/combat_messages.hpp"

namespace vanto::game {
namespace actor_sounds_test {

using combat_stage::ClipSpec;
using combat_stage::model_of;
namespace cm = test::combat;

// A mixer double: what was played, and the music.
struct Mixer final : audio::SoundOutput {
    struct Play {
        std::uint64_t key;
        std::string name;
    };
    std::vector<Play> plays;
    std::set<std::uint64_t> playing;
    std::vector<std::string> music;
    int music_stops = 0;
    void play_sound(std::uint64_t key, std::string_view name, std::uint8_t, bool, float, float) override {
        plays.push_back({key, std::string(name)});
        playing.insert(key);
    }
    void stop_sound_by_id(std::uint64_t key) override { playing.erase(key); }
    bool sound_playing(std::uint64_t key) const override { return playing.contains(key); }
    void stop_music() override { ++music_stops; }
    void play_music(std::string_view name) override { music.emplace_back(name); }
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const Play& p : plays) out.push_back(p.name);
        return out;
    }
};

class ActorSounds : public combat_stage::CombatStage {
protected:
    std::shared_ptr<Mixer> mixer = std::make_shared<Mixer>();
    // The own quest-item effect's record, which the quests feature keeps.
    QuestItemEffect quest_item() const {
        const QuestFeature* quests = st->services.find<QuestFeature>();
        EXPECT_NE(quests, nullptr);
        return quests ? quests->quest_item() : QuestItemEffect{};
    }
    void SetUp() override {
        CombatStage::SetUp();
        audio::set_sound_output(mixer);
        client::reset_sound_settings();
    }
    void TearDown() override {
        audio::set_sound_output(nullptr);
        client::reset_sound_settings();
        audio::clear_listener();
        audio::named_sound_table().clear();
        CombatStage::TearDown();
    }
    // An idle clip and a swing whose frame events name a sound and a strike
    // point at tick 100.
    static skin::SkinnedModel swinger() {
        skin::SkinnedModel m = model_of({{0, 0}, {kClipAttack, 0}});
        m.clips[1].frame_events = {{"Swing.WAV", 100}, {"STRIKE01", 100}};
        return m;
    }
};

// A monster's and a player's swing each sound once, at the swinger, under
// keys that tell the two apart; the strike point's event makes no sound.
TEST_F(ActorSounds, ASwingsFrameEventSoundsAtTheSwingerUnderItsOwnKey) {
    ASSERT_NO_FATAL_FAILURE(enter());
    const math::Vec3 at = st->own_actor.position;
    FieldPlayer& wolf = place_creature(9, kKindMonster, 50, swinger(), at);
    FieldPlayer& rival = place_player(9, swinger(), at);
    deliver({cm::attack(3504, 9, 0, kOwn, 0), cm::attack(3037, 9, 0, kOwn, 0)});
    frame(0.05f);  // 240 ticks: the events at 100 fire and the tick plays them
    const std::uint64_t wolf_key = queued_sound_key(kSoundFromCreature, 9, 1, 0);
    const std::uint64_t rival_key = queued_sound_key(kSoundFromPlayer, 9, 1, 0);
    EXPECT_NE(wolf_key, rival_key);
    std::vector<std::uint64_t> keys;
    for (const auto& p : mixer->plays) keys.push_back(p.key);
    std::sort(keys.begin(), keys.end());
    std::vector<std::uint64_t> want{wolf_key, rival_key};
    std::sort(want.begin(), want.end());
    EXPECT_EQ(keys, want);
    EXPECT_EQ(mixer->names(), (std::vector<std::string>{"Swing.WAV", "Swing.WAV"}));
    EXPECT_TRUE(wolf.queued_sounds.empty());
    EXPECT_TRUE(rival.queued_sounds.empty());
    // Nothing more until the clip comes round to its events again.
    mixer->plays.clear();
    frame(0.05f);
    EXPECT_TRUE(mixer->plays.empty());
}

// The key of a request: fixed for the same (source, id, words), never 0, and
// apart when any of them differs.
TEST_F(ActorSounds, QueuedSoundKeysTellSourcesIdsAndRequestsApart) {
    struct Case {
        std::uint8_t source;
        std::uint32_t id;
        std::uint64_t first, second;
    };
    const Case cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}, {1, 7, 0, 0},
                          {1, 7, 1, 0}, {1, 7, 0, 1}, {2, 7, 1, 0}, {1, 0x80000007u, 1, 0}};
    std::set<std::uint64_t> keys;
    for (const Case& c : cases) {
        const std::uint64_t k = queued_sound_key(c.source, c.id, c.first, c.second);
        EXPECT_EQ(k & 1u, 1u);
        EXPECT_EQ(k, queued_sound_key(c.source, c.id, c.first, c.second));
        keys.insert(k);
    }
    EXPECT_EQ(keys.size(), std::size(cases));
}

// The own character's requests play under source 0, id 0; a character
// without a model keeps its queue for when it has one.
TEST_F(ActorSounds, TheOwnQueueSoundsAndAModellessCharacterKeepsItsQueue) {
    ASSERT_NO_FATAL_FAILURE(enter());
    st->own_actor.model = model_of({{0, 0}});
    st->own_actor.queued_sounds.push_back({3, 4, "own.wav"});
    FieldPlayer& ghost = place_creature(5, kKindMonster, 10, std::nullopt, st->own_actor.position);
    ghost.queued_sounds.push_back({1, 1, "ghost.wav"});
    frame(0.01f);
    ASSERT_EQ(mixer->plays.size(), 1u);
    EXPECT_EQ(mixer->plays[0].key, queued_sound_key(kSoundFromOwn, 0, 3, 4));
    EXPECT_EQ(mixer->plays[0].name, "own.wav");
    EXPECT_TRUE(st->own_actor.queued_sounds.empty());
    EXPECT_EQ(ghost.queued_sounds.size(), 1u);
}

// -- Quest-item effects --------------------------------------------------------------------------

// The field server's quest-item effects on the own character, in a row:
// which kind the own record keeps, whether it is timed, and the music the
// tick then chooses.
TEST_F(ActorSounds, QuestItemEffectsFromTheFieldServerMoveTheMusic) {
    ASSERT_NO_FATAL_FAILURE(enter());
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    logic->constants.effect_music = {"", "quest_theme.ogg", "", "", "", "five.ogg", "six.ogg"};
    st->logic = logic;
    st->ambient_sounds.music_name = "field.ogg";
    audio::named_sound_table().register_named_sound(kQuestItemSound, "qitem.wav");
    frame(0.01f);
    struct Step {
        test::PeerBytes message;
        std::uint32_t kind;  // the own record's afterwards
        bool timed;
        std::vector<std::string> music;  // started by this step
        std::vector<std::string> sounds;
    };
    const Step steps[] = {
        {cm::quest_item_effect(kOwn, 1, 30, 250), 1, true, {"quest_theme.ogg"}, {"qitem.wav"}},
        {cm::quest_item_effect(kOwn, 5, 30, 0), 1, true, {}, {"qitem.wav"}},   // stores nothing
        {cm::quest_item_effect(kOwn, 13, 30, 0), 1, true, {}, {"qitem.wav"}},  // beyond the kinds: the sound alone
        {cm::quest_item_effect(kOwn, 6, 10, 0), 6, true, {"six.ogg"}, {"qitem.wav"}},
        {cm::quest_item_effect(kOwn, 8, 10, 0), 6, false, {}, {"qitem.wav"}},  // clears the timed flag only
        {cm::quest_item_effect_ended(kOwn), 0, false, {"field.ogg"}, {}},
        {cm::quest_item_effect(kOwn, 0, 5, 0), 0, false, {}, {}},  // ended again: nothing to change
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(net::get_u32(s.message, 12));
        mixer->music.clear();
        mixer->plays.clear();
        deliver({s.message});
        frame(0.01f);
        EXPECT_EQ(st->own_actor.quest_effect_kind, s.kind);
        EXPECT_EQ(quest_item().timed, s.timed);
        EXPECT_EQ(mixer->music, s.music);
        EXPECT_EQ(mixer->names(), s.sounds);
    }
    EXPECT_EQ(quest_item().last_shown, 8u);
}

// The own effect keeps its value and runs out with its duration; one whose
// duration is negative ends at the next tick; a rider takes no new effect
// but still its end; another player's record takes kind and value and
// nothing sounds.
TEST_F(ActorSounds, QuestItemEffectsRunOutAndSpareRidersAndOtherPlayers) {
    ASSERT_NO_FATAL_FAILURE(enter());
    audio::named_sound_table().register_named_sound(kQuestItemSound, "qitem.wav");
    deliver({cm::quest_item_effect(kOwn, 2, 30, 0x10064)});
    EXPECT_EQ(st->own_actor.quest_effect_kind, 2u);
    EXPECT_EQ(st->own_actor.quest_effect_value, 100u);
    EXPECT_EQ(quest_item().value, 0x10064u);
    EXPECT_EQ(quest_item().since_shown, 0.0f);
    frame(10);
    EXPECT_EQ(st->own_actor.quest_effect_kind, 2u);
    EXPECT_FLOAT_EQ(quest_item().remaining, 20);
    frame(20);
    EXPECT_EQ(st->own_actor.quest_effect_kind, 0u);
    EXPECT_EQ(st->own_actor.quest_effect_value, 0u);
    EXPECT_EQ(quest_item().value, 0u);
    deliver({cm::quest_item_effect(kOwn, 3, -4, 0)});
    EXPECT_EQ(st->own_actor.quest_effect_kind, 0u);
    EXPECT_EQ(quest_item().remaining, 0.0f);  // never negative

    deliver({cm::quest_item_effect(kOwn, 2, 30, 0)});
    st->own_actor.mounted = 1;
    deliver({cm::quest_item_effect(kOwn, 9, 30, 7)});
    EXPECT_EQ(st->own_actor.quest_effect_kind, 2u);
    deliver({cm::quest_item_effect_ended(kOwn)});
    EXPECT_EQ(st->own_actor.quest_effect_kind, 0u);

    FieldPlayer& other = place_player(31, std::nullopt);
    mixer->plays.clear();
    deliver({cm::quest_item_effect(31, 10, 30, 150), cm::quest_item_effect(999, 10, 30, 150)});
    EXPECT_EQ(other.quest_effect_kind, 10u);
    EXPECT_EQ(other.quest_effect_value, 150u);
    EXPECT_TRUE(mixer->plays.empty());
    // A message too short for its layout is no event.
    deliver({cm::quest_item_effect(31, 4, 30, 0, 27)});
    EXPECT_EQ(other.quest_effect_kind, 10u);
}

}  // namespace actor_sounds_test
}  // namespace vanto::game

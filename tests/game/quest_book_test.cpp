// The quest book at game entry (quest list, quest files, string table and the
// join record's progress lists) and the quest messages, decoded from the bytes
// the server sends, applied to it.
#include "game/quest_book.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/sfile.hpp"
#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/loopback_peer.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::game {
namespace quest_book_test {

using test::LoopbackPeer;
using test::PeerBytes;
using test::PeerMessage;

std::vector<std::uint8_t> quest_file(std::string title, std::uint32_t version = 1) {
    rules::QuestDefinition d;
    d.title = std::move(title);
    d.description = "Story";
    auto bytes = rules::write_quest_file(d, version);
    EXPECT_TRUE(bytes);
    test::scramble_from(*bytes, data::kSerialHeaderSize, data::EncodeType::Old);
    return *bytes;
}

// Records the outlet's calls.
struct Outlet final : QuestEventOutlet {
    struct Shown {
        std::string key, argument, text;
        bool alert;
    };
    std::vector<Shown> shown;
    int rebuilds = 0;
    std::map<std::uint32_t, std::string> items;
    void push_notice_pair(std::string_view key, std::string_view argument, std::string_view text,
                          bool alert) override {
        shown.push_back({std::string(key), std::string(argument), std::string(text), alert});
    }
    std::string item_name_of(std::uint32_t id) override {
        auto it = items.find(id);
        return it == items.end() ? std::string() : it->second;
    }
    void rebuild_npc_quest_options() override { ++rebuilds; }
};

class QuestBookEntry : public ::testing::Test {
protected:
    const data::DataKeys keys = test::with_encode_tables({data::EncodeType::Old}, test::test_data_keys());
    test::ClientRoot root;

    void write_fixture() {
        root.write("Data/GLogic/Quest/q7.qst", quest_file("Wolves"));
        root.write("Data/GLogic/Quest/keyed.qst", quest_file("File title"));
        root.write("Data/GLogic/Quest/blank.qst", quest_file("Kept title"));
        root.write("Data/GLogic/Quest/v23.qst", quest_file_version(23));
        auto extra = quest_file("Extra");
        extra.push_back(0);
        root.write("Data/GLogic/Quest/extra.qst", extra);
        root.write("Data/GUI/QuestStrTable.xml",
                   "<TEXT><SENTENSE Id=\"QN_005_001\"><VALUE> Translated </VALUE></SENTENSE>"
                   "<SENTENSE Id=\"QN_009_000\"><VALUE>   </VALUE></SENTENSE></TEXT>");
        root.write("Data/GLogic/Quest/quest.lst",
                   test::encipher_data_file(1, "QUEST +7 q7.qst\r\n"
                                               "QUEST -8 q7.qst\n"
                                               "QUEST 10\n"
                                               "quest 11 q7.qst\n"
                                               "QUEST 65541 keyed.qst\n"
                                               "QUEST 9 blank.qst\n"
                                               "QUEST 12 v23.qst\n"
                                               "QUEST 13 extra.qst\n"
                                               "QUEST 14 gone.qst\n"));
    }
    // A file of a refused version: only the version differs from a good one.
    std::vector<std::uint8_t> quest_file_version(std::uint32_t version) {
        std::vector<std::uint8_t> plain = *rules::write_quest_file(rules::QuestDefinition{}, 1);
        for (int i = 0; i < 4; ++i) plain[data::kSerialHeaderSize + i] = static_cast<std::uint8_t>(version >> (8 * i));
        test::scramble_from(plain, data::kSerialHeaderSize, data::EncodeType::Old);
        return plain;
    }
};

TEST_F(QuestBookEntry, ListFilesAndStringTable) {
    write_fixture();
    log::Capture cap(log::Level::debug);
    const QuestBook book = load_quest_book(root.path(), keys, {}, {});
    std::vector<std::uint32_t> ids;
    for (const auto& [id, d] : book.definitions.definitions) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::uint32_t>{7, 9, 65541}));  // -8, no file name and "quest" are skipped
    EXPECT_EQ(book.definitions.unreadable, 2u);
    EXPECT_EQ(book.definitions.missing, 1u);
    EXPECT_TRUE(cap.contains("quest v23.qst: v23.qst: quest version 23"));
    EXPECT_TRUE(cap.contains("quest extra.qst: extra.qst: 1 bytes left after the quest"));
    EXPECT_TRUE(cap.contains("quests: 3 loaded, 1 missing, 2 not readable"));
    EXPECT_EQ(rules::quest_key(65541), "005_001");
    EXPECT_EQ(quest_title(book, 65541), "Translated");
    EXPECT_EQ(quest_title(book, 9), "Kept title");  // a VALUE of spaces only keeps the file's title
    EXPECT_EQ(quest_title(book, 7), "Wolves");
    EXPECT_EQ(quest_title(book, 0x00030063), "Quest 99");  // not defined: the low 16 bits
    EXPECT_FALSE(book.tracked);
    EXPECT_EQ(book.auto_quest_objective, -1);
}

LoopbackPeer::QuestRecord record(std::uint32_t id, std::uint32_t step = 0) {
    LoopbackPeer::QuestRecord r;
    r.quest_id = id;
    r.step = step;
    return r;
}

TEST_F(QuestBookEntry, ProgressListsAndTheTrackedQuest) {
    const std::vector<std::vector<std::uint8_t>> none;
    QuestBook empty = load_quest_book(root.path(), keys, none, none);
    EXPECT_FALSE(empty.tracked);

    auto later = record(30);
    later.value_a = 5;
    auto broken = LoopbackPeer::quest_record(record(2));
    broken.push_back(0);  // a byte after the record
    const std::vector<std::vector<std::uint8_t>> in_progress{LoopbackPeer::quest_record(record(30)), broken,
                                                             LoopbackPeer::quest_record(record(12)),
                                                             LoopbackPeer::quest_record(later)};
    const std::vector<std::vector<std::uint8_t>> finished{LoopbackPeer::quest_record(record(4)), {1, 2, 3}};
    log::Capture cap(log::Level::debug);
    QuestBook book = load_quest_book(root.path(), keys, in_progress, finished);
    EXPECT_EQ(book.in_progress.size(), 2u);
    EXPECT_EQ(book.in_progress.at(30).value_a, 5u);  // the later record of one id wins
    EXPECT_FALSE(book.in_progress.contains(2));
    EXPECT_TRUE(cap.contains("quest progress: 1 bytes left after the quest"));
    EXPECT_EQ(book.tracked, 12u);
    EXPECT_EQ(book.finished.size(), 1u);
    EXPECT_TRUE(book.finished.contains(4));
    EXPECT_EQ(cap.lines().size(), 2u);  // the warning and "quest.lst not found"; the bad finished record is silent
}

// --- Quest messages ----------------------------------------------------------

class QuestMessages : public QuestBookEntry {
protected:
    QuestBook book;
    Outlet outlet;

    void SetUp() override {
        write_fixture();
        book = load_quest_book(root.path(), keys, {}, {});
    }
    // The message goes through the family's decoder, as the session does.
    bool apply(const PeerBytes& message) {
        auto event = net::decode_quest_message(message);
        if (!event) return false;
        handle_quest_event(book, *event, outlet);
        return true;
    }
    std::vector<std::string> texts() const {
        std::vector<std::string> out;
        for (const auto& s : outlet.shown) out.push_back(s.text);
        return out;
    }
    // Gives quest 7 one step with objective texts (no step layout of the
    // quest files is known, so files carry no steps).
    void give_steps() {
        rules::QuestStep step;
        step.title = "Hunt";
        step.kill_text = "Kill 5 wolves";
        step.talk_text = "Talk to Ann";
        step.items_text = "Bring pelts";
        step.reach_text = "Reach the den";
        book.definitions.definitions.at(7).steps = {step, step};
        book.definitions.definitions.at(7).steps[1].title = "Return";
    }
};

TEST_F(QuestMessages, StartAnswers) {
    struct Case {
        std::uint32_t result;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {0, {}},
        {2, {"This quest is already in progress."}},
        {6, {"You don't have enough gold for this quest."}},
        {1, {"The quest could not be started."}},
        {7, {"The quest could not be started."}},
    };
    for (const Case& c : cases) {
        outlet.shown.clear();
        ASSERT_TRUE(apply(PeerMessage(3539, 12).u32(8, c.result)));
        EXPECT_EQ(texts(), c.shown) << c.result;
        if (!c.shown.empty()) { EXPECT_TRUE(outlet.shown[0].alert); }
    }
    EXPECT_EQ(outlet.shown.at(0).key, "EMQUEST_START_FB_FAIL");
    EXPECT_EQ(outlet.rebuilds, 5);  // after every event, shown or not
}

TEST_F(QuestMessages, StartedQuestsAndTheTracker) {
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(7)))));
    EXPECT_EQ(book.tracked, 7u);
    ASSERT_EQ(outlet.shown.size(), 1u);
    EXPECT_EQ(outlet.shown[0].text, "'Wolves' quest has started!");
    EXPECT_EQ(outlet.shown[0].key, "QUEST_START");
    EXPECT_EQ(outlet.shown[0].argument, "Wolves");
    EXPECT_FALSE(outlet.shown[0].alert);

    // A second quest does not take the tracker from one still in progress.
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(3)))));
    EXPECT_EQ(book.tracked, 7u);
    EXPECT_EQ(outlet.shown[1].text, "'Quest 3' quest has started!");
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(20)))));

    // Removing the tracked quest moves the tracker to the lowest id in progress.
    ASSERT_TRUE(apply(PeerMessage(3544, 12).u32(8, 7)));
    EXPECT_EQ(book.tracked, 3u);
    ASSERT_TRUE(apply(PeerMessage(3544, 12).u32(8, 20)));  // not tracked: the tracker stays
    EXPECT_EQ(book.tracked, 3u);
    ASSERT_TRUE(apply(PeerMessage(3544, 12).u32(8, 3)));
    EXPECT_FALSE(book.tracked);
    EXPECT_TRUE(book.in_progress.empty());
    EXPECT_EQ(outlet.shown.size(), 3u);  // removals show nothing

    // With nothing tracked, a started quest takes the tracker.
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(20)))));
    EXPECT_EQ(book.tracked, 20u);
    // A tracker left on a quest no longer in progress gives way too.
    book.tracked = 99;
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(21)))));
    EXPECT_EQ(book.tracked, 21u);
}

TEST_F(QuestMessages, RemovingTheAutoQuestResetsIt) {
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(7)))));
    book.auto_quest = 7;
    book.auto_quest_objective = 2;
    ASSERT_TRUE(apply(PeerMessage(3544, 12).u32(8, 7)));
    EXPECT_FALSE(book.auto_quest);
    EXPECT_EQ(book.auto_quest_objective, -1);
}

TEST_F(QuestMessages, MonsterProgressKeepsOrSetsTheCount) {
    give_steps();
    auto r = record(7);
    r.kill_count = 3;
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(r))));
    outlet.shown.clear();
    book.auto_quest_objective = 4;

    struct Case {
        PeerBytes message;
        bool monsters_done;
        std::uint32_t kill_count;
        std::size_t notices;  // notices shown so far
    };
    const Case cases[] = {
        // 17..20 bytes: the flag only.
        {PeerMessage(3555, 17).u32(8, 7).u8(16, 1), true, 3, 1},
        {PeerMessage(3555, 20).u32(8, 7).u8(16, 0).u8(17, 9), false, 3, 1},  // flag 0: silent
        // 21 bytes: the count too.
        {LoopbackPeer::quest_monster_progress(7, 0, false, 4u), false, 4, 1},
        {LoopbackPeer::quest_monster_progress(7, 0, true, 5u), true, 5, 2},
        // Another step than the stored one changes nothing.
        {LoopbackPeer::quest_monster_progress(7, 1, false, 9u), true, 5, 2},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(apply(c.message));
        EXPECT_EQ(book.in_progress.at(7).step.monsters_done, c.monsters_done);
        EXPECT_EQ(book.in_progress.at(7).step.kill_count, c.kill_count);
        EXPECT_EQ(outlet.shown.size(), c.notices);
    }
    EXPECT_EQ(outlet.shown[0].text, "Complete 'Kill 5 wolves'");
    EXPECT_EQ(outlet.shown[0].key, "QUEST_STEP_OBJ_COMPLETE");
    EXPECT_EQ(book.auto_quest_objective, -1);
}

TEST_F(QuestMessages, ObjectivesStepsAndTimers) {
    give_steps();
    ASSERT_TRUE(apply(LoopbackPeer::quest_progress_message(3547, LoopbackPeer::quest_record(record(7)))));
    outlet.shown.clear();

    ASSERT_TRUE(apply(PeerMessage(3557, 17).u32(8, 7).u8(16, 0)));  // items, flag 0: stored, silent
    ASSERT_TRUE(apply(PeerMessage(3559, 17).u32(8, 7).u8(16, 1)));  // place reached
    ASSERT_TRUE(apply(PeerMessage(3554, 16).u32(8, 7)));            // talk
    EXPECT_TRUE(book.in_progress.at(7).step.place_reached);
    EXPECT_TRUE(book.in_progress.at(7).step.talk_done);
    EXPECT_EQ(texts(), (std::vector<std::string>{"Complete 'Reach the den'", "Complete 'Talk to Ann'"}));

    // A new step replaces value A, the step and its state, and names the new step.
    auto state = record(7);
    state.kill_count = 1;
    ASSERT_TRUE(apply(LoopbackPeer::quest_new_step(7, 1, 44, LoopbackPeer::quest_step_state(state))));
    EXPECT_EQ(book.in_progress.at(7).current_step, 1u);
    EXPECT_EQ(book.in_progress.at(7).value_a, 44u);
    EXPECT_EQ(book.in_progress.at(7).step.kill_count, 1u);
    EXPECT_FALSE(book.in_progress.at(7).step.talk_done);
    EXPECT_EQ(outlet.shown.back().text, "Topic 'Return'");
    // Beyond the step list: the notice has no step title.
    ASSERT_TRUE(apply(LoopbackPeer::quest_new_step(7, 5, 44, LoopbackPeer::quest_step_state(state))));
    EXPECT_EQ(outlet.shown.back().text, "Topic ''");
    // A quest not in progress: nothing at all.
    const std::size_t shown = outlet.shown.size();
    ASSERT_TRUE(apply(LoopbackPeer::quest_new_step(8, 0, 1, LoopbackPeer::quest_step_state(state))));
    EXPECT_EQ(outlet.shown.size(), shown);
    EXPECT_FALSE(book.in_progress.contains(8));

    ASSERT_TRUE(apply(PeerMessage(3561, 16).u32(8, 7).f32(12, 90.5f)));
    EXPECT_EQ(book.in_progress.at(7).seconds_run, 90.5f);
    ASSERT_TRUE(apply(PeerMessage(3564, 12).u32(8, 7)));
    EXPECT_TRUE(book.in_progress.at(7).step.level_reached);
}

TEST_F(QuestMessages, EndingsRewardsAndWarnings) {
    struct Case {
        PeerBytes message;
        std::string key, text;
        bool alert;
    };
    auto failed = record(7);
    auto done = record(7);
    done.completed = true;
    const Case cases[] = {
        {LoopbackPeer::quest_progress_message(3546, LoopbackPeer::quest_record(failed)), "QUEST_FAIL",
         "Doing 'Wolves' quest failed!", true},
        {LoopbackPeer::quest_progress_message(3546, LoopbackPeer::quest_record(done)), "QUEST_COMPLETE",
         "You had successfully completed the 'Wolves' quest!", false},
        {PeerMessage(3562, 12).u32(8, 7), "QUEST_TIMEOVER", "Time is up: Wolves", true},
        {PeerMessage(3563, 12).u32(8, 5), "QUEST_NONDIE", "You died during Quest 5", true},
        {PeerMessage(4382, 12).u32(8, 7), "QUEST_LEAVEMAP", "You left the quest area: Wolves", true},
        {PeerMessage(3565, 16).u32(8, 7).u32(12, 1), "EMQUEST_COMPLETE_FB_OK", "Rewards received: Wolves", false},
        {PeerMessage(3565, 16).u32(8, 7).u32(12, 2), "EMQUEST_COMPLETE_FB_NOINVEN",
         "Make room in your inventory to receive the rewards of Wolves", true},
        {PeerMessage(3565, 16).u32(8, 7).u32(12, 9), "EMQUEST_COMPLETE_FB_FAIL",
         "The rewards of Wolves could not be given.", true},
        {PeerMessage(3574, 12).u32(8, 500), "PICKUP_QUESTITEM", "Quest item: Wolf pelt", false},
        {PeerMessage(3574, 12).u32(8, 501), "PICKUP_QUESTITEM", "Quest item: ", false},
    };
    outlet.items[500] = "Wolf pelt";
    for (const Case& c : cases) {
        outlet.shown.clear();
        ASSERT_TRUE(apply(c.message));
        ASSERT_EQ(outlet.shown.size(), 1u) << c.text;
        EXPECT_EQ(outlet.shown[0].key, c.key);
        EXPECT_EQ(outlet.shown[0].text, c.text);
        EXPECT_EQ(outlet.shown[0].alert, c.alert) << c.text;
    }
    EXPECT_TRUE(book.finished.at(7).completed);  // the later record replaced the failed one
    EXPECT_TRUE(book.in_progress.empty());       // an ending leaves the in-progress list to 3544
    ASSERT_TRUE(apply(PeerMessage(3545, 12).u32(8, 7)));
    EXPECT_TRUE(book.finished.empty());
}

}  // namespace quest_book_test
}  // namespace vanto::game

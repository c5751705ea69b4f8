#include "rules/quest_data.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/log.hpp"
#include "support/client_root.hpp"
#include "support/crypt_helpers.hpp"
#include "support/scramble_helpers.hpp"
#include "support/serial_writer.hpp"

namespace vanto::rules {
namespace quest_data_test {

using test::SerialWriter;

// The fields of a quest file, written in the order each version stores them
// (spelled out here by hand, so the production descriptor table is checked
// rather than reused).
struct QuestFields {
    std::uint32_t s3 = 3, s4 = 4, s5 = 5, s7 = 7, s9 = 9, s10 = 10, s11 = 11;
    std::uint8_t s6 = 1;
    std::uint64_t s8 = 8;
    std::string title = "Title";
    std::string description = "Story";
    std::vector<std::uint32_t> gifts;
    std::uint32_t gift_size = 40;
    std::vector<std::uint32_t> ids;
    std::uint8_t bracket = 0;  // versions 18+
    std::uint32_t step_count = 0;
    std::uint32_t gift_count_override = 0xFFFFFFFFu;
    std::uint32_t id_count_override = 0xFFFFFFFFu;
};

void gifts(SerialWriter& w, const QuestFields& f) {
    w.u32(f.gift_count_override != 0xFFFFFFFFu ? f.gift_count_override : static_cast<std::uint32_t>(f.gifts.size()));
    for (std::uint32_t id : f.gifts) {
        w.u32(id);
        w.zeros(f.gift_size - 4);
    }
}

void ids(SerialWriter& w, const QuestFields& f) {
    w.u32(f.id_count_override != 0xFFFFFFFFu ? f.id_count_override : static_cast<std::uint32_t>(f.ids.size()));
    for (std::uint32_t id : f.ids) w.u32(id);
}

void bracket_tail(SerialWriter& w, const QuestFields& f) {
    w.u8(f.bracket);
    if (f.bracket == 0) return;
    // 0.0 x5, 1.0 1.0, 0.0 0.0, 1.0 1.0, 0.0 0.0, 1.0 1.0, 0.0
    for (int i = 0; i < 5; ++i) w.u32(0xAA);
    w.u16(1).u16(2);
    w.u32(0).u32(0);
    w.u16(3).u16(4);
    w.u32(0).u32(0);
    w.u16(5).u16(6);
    w.u32(0);
}

// Body of version 1 (gift size 40).
void body_v1(SerialWriter& w, const QuestFields& f) {
    w.u32(0xDEAD).u32(f.s3).string(f.title).string(f.description).u32(f.s4).u32(0).u32(f.s5).u32(0);
    w.u8(f.s6).u32(f.step_count).u32(static_cast<std::uint32_t>(f.s8)).u32(f.s7).u32(0).u32(0).u32(0);
    w.u32(f.s9).u32(f.s10);
    gifts(w, f);
    ids(w, f);
}

// Body of versions 5..18 (version 18 adds the bracket tail).
void body_v17(SerialWriter& w, const QuestFields& f, bool tail) {
    w.u32(0).u32(f.s3).string(f.title).string(f.description);
    w.u32(1).u32(3).zeros(3);  // skipped block: a u32, a byte count, the bytes
    w.u32(f.s4).u32(0).u32(f.s5).u32(0).u8(f.s6).u32(f.step_count);
    w.u32(static_cast<std::uint32_t>(f.s8)).u32(f.s7).u32(0).u32(0).u32(0).u32(f.s9).u32(f.s10);
    gifts(w, f);
    ids(w, f);
    w.u32(f.s11);
    if (tail) bracket_tail(w, f);
}

// Body of versions 36 and 514.
void body_v36(SerialWriter& w, const QuestFields& f) {
    w.u32(0).string(f.title).string(f.description).u32(f.s3).u32(0);
    w.u32(0).u32(0);  // skipped block, empty
    w.u32(0).u32(2).u8(0x11).u8(0x22);
    w.u32(0).u32(f.s4).u32(f.s5).u8(0).u8(0).u8(f.s6).u32(0).u32(f.step_count).u32(f.s7);
    w.u32(static_cast<std::uint32_t>(f.s8)).u32(static_cast<std::uint32_t>(f.s8 >> 32));
    w.u32(f.s9).u32(f.s10).u32(0).u32(0).u32(0).u32(f.s11);
    gifts(w, f);
    ids(w, f);
    bracket_tail(w, f);
}

std::vector<std::uint8_t> quest_file(std::uint32_t version, const QuestFields& f) {
    SerialWriter w("QUEST", 1);
    w.u32(version);
    if (version == 1) body_v1(w, f);
    if (version == 17 || version == 18) body_v17(w, f, version == 18);
    if (version == 36 || version == 514) body_v36(w, f);
    auto bytes = w.take();
    test::scramble_from(bytes, data::kSerialHeaderSize, data::EncodeType::Old);
    return bytes;
}

std::vector<std::uint8_t> scrambled(SerialWriter w) {
    auto bytes = w.take();
    test::scramble_from(bytes, data::kSerialHeaderSize, data::EncodeType::Old);
    return bytes;
}

class QuestFile : public ::testing::Test {
protected:
    const data::DataKeys tables = test::with_encode_tables({data::EncodeType::Old});
};

TEST_F(QuestFile, Version1FillsEverySlot) {
    QuestFields f;
    f.gifts = {0x00020005, 77};
    f.ids = {1, 2, 3};
    auto q = read_quest_file(quest_file(1, f), "q1.qst", tables);
    ASSERT_TRUE(q) << q.error().full();
    EXPECT_EQ(q->title, "Title");
    EXPECT_EQ(q->description, "Story");
    for (std::uint8_t slot : {3, 4, 5, 7, 8, 9, 10}) EXPECT_EQ(q->value(slot), slot) << int(slot);
    EXPECT_TRUE(q->flag6());
    EXPECT_EQ(q->value(0), 0u);  // slot 0 is dropped
    EXPECT_EQ(q->gift_items, (std::vector<std::uint32_t>{0x00020005, 77}));
    EXPECT_EQ(q->id_list, (std::vector<std::uint32_t>{1, 2, 3}));
    EXPECT_TRUE(q->steps.empty());
}

TEST_F(QuestFile, Version514ReadsU64AndStopsOnGiftItems) {
    QuestFields f;
    f.s8 = 0x123456789ull;
    f.ids = {9};
    auto q = read_quest_file(quest_file(514, f), "q.qst", tables);
    ASSERT_TRUE(q) << q.error().full();
    EXPECT_EQ(q->value(8), 0x123456789ull);
    EXPECT_EQ(q->value(11), 11u);
    EXPECT_EQ(q->id_list, std::vector<std::uint32_t>{9});

    f.gifts = {1};
    f.gift_size = 80;
    auto bad = read_quest_file(quest_file(514, f), "q.qst", tables);
    ASSERT_FALSE(bad);
    EXPECT_NE(bad.error().full().find("items of the current SITEMCUSTOM layout"), std::string::npos);

    QuestFields g;
    g.gifts = {5, 6};
    g.gift_size = 152;
    auto v36 = read_quest_file(quest_file(36, g), "q.qst", tables);
    ASSERT_TRUE(v36) << v36.error().full();
    EXPECT_EQ(v36->gift_items, (std::vector<std::uint32_t>{5, 6}));
}

TEST_F(QuestFile, BracketIsReadOnlyAfterANonZeroSlot14Byte) {
    QuestFields f;
    f.gift_size = 72;
    f.gifts = {42};
    for (std::uint8_t b : {0, 1}) {
        f.bracket = b;
        auto bytes = quest_file(18, f);
        auto q = read_quest_file(bytes, "q18.qst", tables);
        ASSERT_TRUE(q) << int(b) << ": " << q.error().full();
        EXPECT_EQ(q->value(14), b);
        EXPECT_EQ(q->gift_items, std::vector<std::uint32_t>{42});
    }
    // A zero byte followed by the bracket's bytes leaves them over.
    f.bracket = 1;
    auto bytes = quest_file(18, f);
    const std::size_t tail_at = bytes.size() - 52 - 1;
    bytes[tail_at] = test::test_encode_table(data::EncodeType::Old)[0];
    auto q = read_quest_file(bytes, "q18.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "q18.qst: 52 bytes left after the quest");
}

TEST_F(QuestFile, TrailingByteAndTruncation) {
    QuestFields f;
    auto bytes = quest_file(17, f);
    auto extra = bytes;
    extra.push_back(0);
    auto q = read_quest_file(extra, "q.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "q.qst: 1 bytes left after the quest");

    auto cut = bytes;
    cut.resize(cut.size() - 2);  // half of the slot-11 u32
    q = read_quest_file(cut, "q.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), fmt::format("q.qst: read past end ({} + 4 > {})", cut.size() - 2, cut.size()));

    // A body without its version.
    q = read_quest_file(test::serial_header("QUEST", 1), "v.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "v.qst: read past end (132 + 4 > 132)");
}

TEST_F(QuestFile, RefusedVersions) {
    for (std::uint32_t v : {0u, 10u, 15u, 23u, 25u, 35u, 37u, 511u, 515u, 0xFFFFFFFFu}) {
        SerialWriter w("QUEST", 1);
        w.u32(v).zeros(64);
        auto q = read_quest_file(scrambled(std::move(w)), "bad.qst", tables);
        ASSERT_FALSE(q) << v;
        EXPECT_EQ(q.error().full(), fmt::format("bad.qst: quest version {}", v));
        EXPECT_FALSE(quest_descriptors(v)) << v;
    }
}

TEST(QuestDescriptors, VersionDifferences) {
    struct Case {
        std::uint32_t version;
        std::size_t count;
        std::uint64_t gift_size;
        std::uint8_t slot8_type;
    };
    // count: descriptors in the list, brackets included.
    const Case cases[] = {
        {1, 19, 40, 0},  {2, 19, 56, 0},   {3, 19, 48, 0},   {4, 19, 48, 0},   {5, 21, 48, 0},
        {6, 21, 56, 0},  {8, 21, 56, 0},   {9, 21, 64, 0},   {16, 21, 64, 0},  {17, 21, 72, 0},
        {18, 40, 72, 0}, {19, 40, 72, 0},  {20, 40, 72, 5},  {512, 40, 72, 5}, {21, 40, 80, 5},
        {22, 41, 80, 5}, {24, 41, 88, 5},  {513, 41, 72, 5}, {36, 44, 152, 5}, {514, 44, 0, 5},
    };
    for (const Case& c : cases) {
        auto list = quest_descriptors(c.version);
        ASSERT_TRUE(list) << c.version;
        EXPECT_EQ(list->size(), c.count) << c.version;
        std::size_t gifts = 0;
        for (const QuestFieldDescriptor& d : *list) {
            if (d.type == 6) {
                ++gifts;
                EXPECT_EQ(d.slot, 12) << c.version;
                EXPECT_EQ(d.parameter, c.gift_size) << c.version;
            }
            if (d.slot == 8) {
                EXPECT_EQ(d.type, c.slot8_type) << c.version;
            }
        }
        EXPECT_EQ(gifts, 1u) << c.version;
    }
    EXPECT_EQ(quest_descriptors(18)->back(), (QuestFieldDescriptor{12, 0, 0}));
}

TEST_F(QuestFile, ListLimitsAndTexts) {
    QuestFields f;
    f.gift_count_override = 4096;
    auto q = read_quest_file(quest_file(1, f), "q.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "q.qst: 4096 gift items");

    QuestFields g;
    g.id_count_override = 4096;
    q = read_quest_file(quest_file(1, g), "q.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "q.qst: 4096 ids");

    QuestFields h;
    h.title = std::string("Ca\0fe", 5);
    h.description = "\xE9t\xE9";  // Latin-1, not UTF-8
    q = read_quest_file(quest_file(1, h), "q.qst", tables);
    ASSERT_TRUE(q) << q.error().full();
    EXPECT_EQ(q->title, "Ca");
    EXPECT_EQ(q->description, "");

    SerialWriter w("QUEST", 1);
    w.u32(1).u32(0).u32(0).u32(0x100000).zeros(16);
    q = read_quest_file(scrambled(std::move(w)), "q.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "q.qst: text length 1048576");
}

TEST_F(QuestFile, StepsNeedAKnownStepLayout) {
    QuestFields f;
    f.step_count = 1;
    SerialWriter w("QUEST", 1);
    // Version 1 up to the step list, then one step of version 7.
    w.u32(1).u32(0).u32(3).string("t").string("d").u32(4).u32(0).u32(5).u32(0).u8(1);
    w.u32(1).u32(7).zeros(64);
    auto q = read_quest_file(scrambled(std::move(w)), "s.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "s.qst: quest step version 7");

    f.step_count = 256;
    q = read_quest_file(quest_file(1, f), "s.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_EQ(q.error().full(), "s.qst: 256 quest steps");
}

TEST(DecodeFieldList, SinkGetsSlotsAndValueKinds) {
    struct Recorder : QuestFieldSink {
        std::vector<std::pair<std::uint8_t, QuestFieldValue>> got;
        void set_field(std::uint8_t slot, QuestFieldValue value) override { got.emplace_back(slot, std::move(value)); }
    } sink;
    SerialWriter w("T", 1);
    w.u32(0xFFFFFFFE).u16(0xBEEF).u8(0x80).u32(0xFFFFFFFF).u32(1).u32(2).u32(1).u32(0x55).u32(6);
    auto file = data::open_serial_file(w.take(), "t", test::kNoDataKeys);
    ASSERT_TRUE(file);
    const QuestFieldDescriptor list[] = {{3, 1}, {1, 2}, {2, 3}, {0, 0}, {5, 4}, {7, 5}, {200, 6}};
    std::vector<QuestStep> steps;
    ASSERT_TRUE(decode_field_list(*file, list, sink, steps));
    ASSERT_EQ(sink.got.size(), 6u);
    EXPECT_EQ(std::get<std::uint32_t>(sink.got[0].second), 0xFFFFFFFEu);  // i32 -2 as its bits
    EXPECT_EQ(std::get<std::uint32_t>(sink.got[1].second), 0xBEEFu);
    EXPECT_EQ(std::get<std::uint32_t>(sink.got[2].second), 0x80u);
    EXPECT_EQ(std::get<std::uint64_t>(sink.got[3].second), 0x00000002'00000001ull);
    EXPECT_EQ(std::get<std::vector<std::uint32_t>>(sink.got[4].second), std::vector<std::uint32_t>{0x55});
    EXPECT_EQ(sink.got[5].first, 6);
    EXPECT_EQ(file->remaining(), 0u);
}

// ---------------------------------------------------------------------------

TEST(QuestList, UsableLines) {
    const auto list = parse_quest_list(
        "QUEST +7 a.qst\r\n"
        "QUEST -7 b.qst\n"
        "QUEST 8\n"
        "quest 9 c.qst\n"
        "QUEST\t10\td.qst extra words\n"
        "  QUEST 11 e.qst\n"
        "QUEST 4294967296 f.qst\n"
        "QUEST 4294967295 g.qst\n"
        "QUEST 1x h.qst\n"
        "QUESTS 12 i.qst\n"
        "QUEST + j.qst\n"
        "QUEST 13 last.qst");
    const std::vector<QuestListEntry> want = {{7, "a.qst"},  {10, "d.qst"},          {11, "e.qst"},
                                              {4294967295u, "g.qst"}, {13, "last.qst"}};
    EXPECT_EQ(list, want);
}

std::span<const std::uint8_t> as_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

TEST(QuestStrings, Entries) {
    const auto t = parse_quest_string_table(as_bytes(
        "<?xml version=\"1.0\"?>\n<TEXT><!-- note -->\n"
        "<SENTENSE Id=\"QN_005_001\"><VALUE Lang=\"Common\">  Wolves &amp; more \n</VALUE>"
        "<VALUE>second</VALUE></SENTENSE>\n"
        "<SENTENSE Id=\"QD_005_001\"><VALUE>   </VALUE></SENTENSE>\n"
        "<SENTENSE><VALUE>no id</VALUE></SENTENSE>\n"
        "<SENTENSE Id=\"EMPTY\"></SENTENSE>\n"
        "<GROUP><SENTENSE Id=\"DUP\"><VALUE>one</VALUE></SENTENSE></GROUP>\n"
        "<SENTENSE Id=\"DUP\"><VALUE>two & \xE9</VALUE></SENTENSE>\n"
        "</TEXT>"));
    EXPECT_EQ(t.size(), 2u);
    EXPECT_EQ(t.at("QN_005_001"), "Wolves & more");
    EXPECT_EQ(t.at("DUP"), "two & \xEF\xBF\xBD");
    EXPECT_TRUE(parse_quest_string_table(as_bytes("<TEXT><SENTENSE Id=\"A\"><VALUE>x</VALUE>")).empty());
}

TEST(QuestStrings, DeepNestingIsNoProblem) {
    std::string xml = "<TEXT>";
    for (int i = 0; i < 200000; ++i) xml += "<G>";
    xml += "<SENTENSE Id=\"DEEP\"><VALUE>found</VALUE></SENTENSE>";
    for (int i = 0; i < 200000; ++i) xml += "</G>";
    xml += "</TEXT>";
    const auto t = parse_quest_string_table(as_bytes(xml));
    ASSERT_EQ(t.size(), 1u);
    EXPECT_EQ(t.at("DEEP"), "found");
}

TEST(QuestStrings, KeysAndReplacement) {
    EXPECT_EQ(quest_key(65541), "005_001");
    EXPECT_EQ(quest_key(0x00020005), "005_002");
    EXPECT_EQ(quest_key(0xFFFFFFFF), "65535_65535");

    QuestDefinition d;
    d.id = 65541;
    d.title = "file title";
    d.description = "file story";
    d.steps.resize(2);
    d.steps[1].title = "step";
    const QuestStringTable t = {{"QN_005_001", "Hunt"}, {"QN_005_001_P_1", "Second"}, {"QD_005_001_D_0", "First d"}};
    apply_quest_strings(d, t);
    EXPECT_EQ(d.title, "Hunt");
    EXPECT_EQ(d.description, "file story");
    EXPECT_EQ(d.steps[0].description, "First d");
    EXPECT_EQ(d.steps[1].title, "Second");
}

// ---------------------------------------------------------------------------

class QuestLoading : public ::testing::Test {
protected:
    const data::DataKeys tables = test::with_encode_tables({data::EncodeType::Old}, test::test_data_keys());
    test::ClientRoot root;
};

TEST_F(QuestLoading, MissingListLogsAndLeavesNoQuests) {
    log::Capture cap(log::Level::debug);
    auto q = load_quest_definitions(root.path(), tables);
    EXPECT_TRUE(q.definitions.empty());
    EXPECT_TRUE(cap.contains("quest.lst not found: no quests"));
    EXPECT_FALSE(cap.contains("quests: "));
}

TEST_F(QuestLoading, CountsAndTexts) {
    QuestFields f;
    root.write("Data/GLogic/Quest/a.qst", quest_file(1, f));
    f.title = "Other";
    root.write("Data/GLogic/Quest/B.QST", quest_file(17, f));
    SerialWriter w23("QUEST", 1);
    w23.u32(23).zeros(32);
    root.write("Data/GLogic/Quest/v23.qst", scrambled(std::move(w23)));
    auto extra = quest_file(1, f);
    extra.push_back(0);
    root.write("Data/GLogic/Quest/extra.qst", extra);
    root.write("Data/GUI/QuestStrTable.xml",
               "<TEXT><SENTENSE Id=\"QN_005_001\"><VALUE>Translated</VALUE></SENTENSE>"
               "<SENTENSE Id=\"QD_005_001\"><VALUE> \t </VALUE></SENTENSE></TEXT>");
    const std::string list =
        "QUEST 65541 a.qst\n"
        "QUEST 2 b.qst\n"
        "QUEST 2 a.qst\n"  // replaces the earlier quest 2
        "QUEST 3 gone.qst\n"
        "QUEST 4 v23.qst\n"
        "QUEST 5 extra.qst\n"
        "QUEST 6 ../a.qst\n"
        "quest 7 a.qst\n";
    root.write("Data/GLogic/Quest/quest.lst", test::encipher_data_file(1, list));

    log::Capture cap(log::Level::debug);
    auto q = load_quest_definitions(root.path(), tables);
    EXPECT_EQ(q.loaded, 2u);
    EXPECT_EQ(q.missing, 2u);  // gone.qst, and ../a.qst, which is not looked for outside the folder
    EXPECT_EQ(q.unreadable, 2u);
    EXPECT_TRUE(cap.contains("quests: 2 loaded, 2 missing, 2 not readable"));
    EXPECT_TRUE(cap.contains("quest v23.qst: v23.qst: quest version 23"));
    EXPECT_TRUE(cap.contains("quest extra.qst: extra.qst: 1 bytes left after the quest"));
    ASSERT_TRUE(q.definitions.contains(65541));
    EXPECT_EQ(q.definitions.at(65541).id, 65541u);
    EXPECT_EQ(q.definitions.at(65541).title, "Translated");
    EXPECT_EQ(q.definitions.at(65541).description, "Story");
    ASSERT_TRUE(q.definitions.contains(2));
    EXPECT_EQ(q.definitions.at(2).title, "Title");
}

}  // namespace quest_data_test
}  // namespace vanto::rules

namespace vanto::rules {
namespace quest_data_test {

TEST_F(QuestFile, WrittenFilesReadBackInEveryVersion) {
    QuestDefinition d;
    d.title = "Wolf Hunt \xC3\xA9";  // texts are UTF-8 in quest files
    d.description = "Bring pelts";
    for (std::uint8_t slot = 3; slot <= 11; ++slot) d.values[slot] = slot;
    d.values[8] = 0x1'00000008ull;  // only the u64 versions keep the high half
    d.values[14] = 1;
    d.gift_items = {0x00020005};
    d.id_list = {4, 5};
    for (std::uint32_t v : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u, 9u, 16u, 17u, 18u, 19u, 20u, 21u, 22u, 24u, 36u, 512u,
                            513u, 514u}) {
        QuestDefinition want = d;
        if (v == 514) want.gift_items.clear();
        auto bytes = write_quest_file(want, v);
        ASSERT_TRUE(bytes) << v << ": " << bytes.error().full();
        test::scramble_from(*bytes, data::kSerialHeaderSize, data::EncodeType::Old);
        auto q = read_quest_file(std::move(*bytes), "w.qst", tables);
        ASSERT_TRUE(q) << v << ": " << q.error().full();
        EXPECT_EQ(q->title, want.title) << v;
        EXPECT_EQ(q->description, want.description) << v;
        EXPECT_EQ(q->gift_items, want.gift_items) << v;
        EXPECT_EQ(q->id_list, want.id_list) << v;
        const auto list = *quest_descriptors(v);
        const bool wide8 = std::any_of(list.begin(), list.end(),
                                       [](const QuestFieldDescriptor& f) { return f.slot == 8 && f.type == 5; });
        EXPECT_EQ(q->value(8), wide8 ? 0x1'00000008ull : 8u) << v;
        EXPECT_EQ(q->value(3), 3u) << v;
        EXPECT_EQ(q->value(6), 6u) << v;  // a u8 slot
    }
    QuestDefinition gifts = d;
    EXPECT_FALSE(write_quest_file(gifts, 514));
    EXPECT_FALSE(write_quest_file(gifts, 23));
}

// The step layout of ours: every step field survives a write and a read, in
// a version with and without the bracketed part.
TEST_F(QuestFile, StepsOfTheOwnLayoutReadBack) {
    QuestDefinition d;
    d.title = "Wolves";
    QuestStep kill;
    kill.title = "Hunt";
    kill.description = "Three of them";
    kill.kill_crow = 0x00000001;
    kill.kill_count = 3;
    kill.kill_text = "Defeat the Grey Wolves";
    kill.quest_items = {{7, {1, 0x00010001}}, {8, {}}};
    kill.items_text = "Pelts";
    QuestStep all;
    all.talk_npc = 0x00010002;
    all.talk_text = "Talk to Ardel";
    all.protect_id = 9;
    all.protect_text = "Keep him";
    all.reach_map = 0x00000003;
    all.reach_x = 12;
    all.reach_z = 0xFFFE;
    all.reach_radius = 1;
    all.reach_text = "The well";
    all.defend_id = 4;
    all.defend_text = "Hold";
    all.required_level = 30;
    d.steps = {kill, all, QuestStep{}};
    for (std::uint32_t v : {1u, 36u}) {
        auto bytes = write_quest_file(d, v);
        ASSERT_TRUE(bytes) << v << ": " << bytes.error().full();
        test::scramble_from(*bytes, data::kSerialHeaderSize, data::EncodeType::Old);
        auto q = read_quest_file(std::move(*bytes), "s.qst", tables);
        ASSERT_TRUE(q) << v << ": " << q.error().full();
        ASSERT_EQ(q->steps.size(), 3u);
        EXPECT_EQ(q->steps[0], kill);
        EXPECT_EQ(q->steps[1], all);
        EXPECT_EQ(q->steps[2], QuestStep{});
        EXPECT_EQ(q->steps[2].required_level, -1);
    }
}

// A cut or oversized step of the own layout is an error naming the file.
TEST_F(QuestFile, BrokenOwnStepsAreRefused) {
    QuestDefinition d;
    QuestStep s;
    s.quest_items = {{7, {1, 2}}};
    d.steps = {s};
    auto bytes = write_quest_file(d, 1);
    ASSERT_TRUE(bytes);
    std::vector<std::uint8_t> cut(bytes->begin(), bytes->end() - 3);
    test::scramble_from(cut, data::kSerialHeaderSize, data::EncodeType::Old);
    auto q = read_quest_file(std::move(cut), "cut.qst", tables);
    ASSERT_FALSE(q);
    EXPECT_NE(q.error().full().find("cut.qst"), std::string::npos);

    // An item count past the limit is refused before anything is read for it.
    std::vector<std::uint8_t> big = *bytes;
    const std::uint32_t version = kOwnQuestStepVersion;
    auto at = std::search(big.begin() + data::kSerialHeaderSize, big.end(), reinterpret_cast<const std::uint8_t*>(&version),
                          reinterpret_cast<const std::uint8_t*>(&version) + 4);
    ASSERT_NE(at, big.end());
    const std::size_t count_at = static_cast<std::size_t>(at - big.begin()) + 4 + 4 + 4;  // two empty texts
    big[count_at] = 0x00;
    big[count_at + 1] = 0x10;  // 4096 items
    test::scramble_from(big, data::kSerialHeaderSize, data::EncodeType::Old);
    auto b = read_quest_file(std::move(big), "big.qst", tables);
    ASSERT_FALSE(b);
    EXPECT_EQ(b.error().full(), "big.qst: 4096 quest items");
}

TEST(QuestRecordSlots, NamedAccessorsReadTheirSlots) {
    QuestDefinition q;
    q.values[quest_slot::kFlags] = 0x08;
    q.values[quest_slot::kTimeLimit] = 10;
    q.values[quest_slot::kCost] = 500;
    q.values[quest_slot::kNoDeath] = 1;
    q.values[quest_slot::kRewardGold] = 300;
    q.values[quest_slot::kRewardExp] = 0x1'00000000ull;
    q.values[quest_slot::kSkillPoints] = 2;
    q.values[quest_slot::kStatPoints] = 3;
    q.gift_items = {5};
    q.id_list = {6};
    EXPECT_TRUE(quest_may_give_up(q));
    EXPECT_EQ(quest_time_limit_minutes(q), 10u);
    EXPECT_EQ(quest_cost(q), 500u);
    EXPECT_TRUE(quest_no_death(q));
    EXPECT_EQ(quest_reward_gold(q), 300u);
    EXPECT_EQ(quest_reward_exp(q), 0x1'00000000ll);
    EXPECT_EQ(quest_skill_points(q), 2u);
    EXPECT_EQ(quest_stat_points(q), 3u);
    EXPECT_EQ(quest_reward_items(q), std::vector<std::uint32_t>{5});
    EXPECT_EQ(quest_reward_skills(q), std::vector<std::uint32_t>{6});
    q.values[quest_slot::kFlags] = 0xF7;
    EXPECT_FALSE(quest_may_give_up(q));
}

}  // namespace quest_data_test
}  // namespace vanto::rules

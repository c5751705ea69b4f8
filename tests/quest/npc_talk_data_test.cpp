#include "quest/npc_talk_data.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/log.hpp"
#include "sample/sample_npc.hpp"
#include "support/npc_talk_files.hpp"
#include "support/temp_dir.hpp"

namespace vanto::quest {
namespace {

using sample::NpcTalkCase;
using sample::NpcTalkFile;
using sample::NpcTalkLine;
using sample::NpcTalkPage;

constexpr std::uint32_t kTalkNone = 0xFFFFFFFFu;

NpcTalkData talk_read(const NpcTalkFile& f, std::string_view name = "ardel.ntk") {
    auto r = read_npc_talk_bytes(test::npc_talk_file(f), name, test::npc_talk_keys());
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error().full());
    return r ? std::move(*r) : NpcTalkData{};
}

std::vector<std::uint64_t> talk_service_ids(const NpcTalkData& d) {
    std::vector<std::uint64_t> out;
    for (const NpcService& s : d.services) out.push_back(s.service);
    return out;
}

// One page of one case holding the talks.
NpcTalkFile talk_file_with(std::uint16_t layout, std::vector<std::uint8_t> flags, std::vector<NpcTalkLine> talks) {
    NpcTalkFile f;
    f.layout = layout;
    f.flags = std::move(flags);
    f.pages.push_back({3, 1, {NpcTalkCase{3, "Hello.", std::nullopt, true, 2, std::move(talks)}}});
    return f;
}

std::vector<std::uint8_t> all_on(std::uint16_t layout) { return std::vector<std::uint8_t>(npc_service_layout(layout).size(), 1); }

TEST(NpcTalkData, LayoutsListTheirServicesInFileOrder) {
    const std::vector<std::uint64_t> layout20{3, 1, 6, 2, 0, 11, 15, 14, 17, 16, 18, 12, 4, 7, 8, 13};
    struct Case {
        std::uint16_t layout;
        std::vector<std::uint64_t> ids;
    };
    const Case cases[] = {
        {2, {0, 1, 2, 3}},
        {4, {0, 1, 2, 3, 4, 6}},
        {6, {0, 1, 2, 3, 4, 6, 7, 8, 11}},
        {20, layout20},   // plain
        {512, layout20},  // scrambled after the layout
        {23, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21}},
        {515, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21}},
    };
    for (const Case& c : cases) {
        const NpcTalkData d = talk_read(talk_file_with(c.layout, all_on(c.layout), {}));
        EXPECT_EQ(talk_service_ids(d), c.ids) << "layout " << c.layout;
        for (const NpcService& s : d.services) EXPECT_EQ(s.name, npc_service_name(s.service));
    }
    // Only the flagged services are offered.
    std::vector<std::uint8_t> some(16, 0);
    some[2] = 1;
    some[11] = 7;
    EXPECT_EQ(talk_service_ids(talk_read(talk_file_with(512, some, {}))), (std::vector<std::uint64_t>{6, 12}));
}

TEST(NpcTalkData, RefusesUnknownLayoutsAndBrokenHeaders) {
    auto bytes = test::npc_talk_file(talk_file_with(7, {1, 1, 1}, {}));
    auto r = read_npc_talk_bytes(bytes, "x.ntk", test::npc_talk_keys());
    ASSERT_FALSE(r);
    EXPECT_EQ(r.error().message, "Unsupported NPC service layout 7");
    // Service flags cut short fail the load.
    bytes = test::npc_talk_file(talk_file_with(21, all_on(21), {}));
    bytes.resize(132 + 2 + 5);
    EXPECT_FALSE(read_npc_talk_bytes(bytes, "x.ntk", test::npc_talk_keys()));
}

TEST(NpcTalkData, TalksAreNumberedByPageCaseAndId) {
    NpcTalkFile f;
    f.layout = 20;
    f.flags = all_on(20);
    // Page 7 comes first in the file; its talks still follow page 3's.
    NpcTalkLine late = sample::npc_talk_line(9, 1, "", 2, 2);
    NpcTalkLine early_b = sample::npc_talk_line(9, 9, "", 2, 3);
    NpcTalkLine early_a = sample::npc_talk_line(1, 4, "", 2, 6);  // version 1: no condition slot follows
    NpcTalkLine second_case = sample::npc_talk_line(10, 0, "", 2, 1);
    f.pages.push_back({3, 7, {NpcTalkCase{3, "", std::nullopt, true, 2, {late}}}});
    f.pages.push_back({2, 3,
                       {NpcTalkCase{3, "", std::nullopt, true, 1, {early_b, early_a}},
                        NpcTalkCase{2, "", 5, true, 2, {second_case}}}});
    const NpcTalkData d = talk_read(f);
    auto index_of = [&d](std::uint64_t service) {
        for (const NpcService& s : d.services)
            if (s.service == service) return s.has_talk ? static_cast<std::int64_t>(s.talk_index) : -1;
        return std::int64_t{-2};
    };
    EXPECT_EQ(index_of(6), 0);  // page 3, case 0, id 4
    EXPECT_EQ(index_of(3), 1);  // page 3, case 0, id 9
    EXPECT_EQ(index_of(1), 2);  // page 3, case 1
    EXPECT_EQ(index_of(2), 3);  // page 7
    EXPECT_EQ(index_of(0), -1);
}

TEST(NpcTalkData, TreeErrorsKeepTheServicesWithoutTalks) {
    struct Case {
        const char* what;
        NpcTalkFile file;
        std::string warning;
    };
    NpcTalkFile bad_talk = talk_file_with(512, all_on(512), {sample::npc_talk_line(9, 1, "", 2, 2), sample::npc_talk_line(11, 2, "", 2, 6)});
    NpcTalkFile bad_count = talk_file_with(512, all_on(512), {});
    bad_count.pages[0].cases.assign(10001, NpcTalkCase{1, "", std::nullopt, false, 2, {}});
    NpcTalkFile bad_condition = talk_file_with(512, all_on(512), {sample::npc_talk_line(9, 1, "", 2, 2)});
    bad_condition.pages[0].cases[0].talks[0].condition = 10;
    NpcTalkFile bad_page = talk_file_with(512, all_on(512), {sample::npc_talk_line(9, 1, "", 2, 2)});
    bad_page.pages[0].version = 4;
    NpcTalkFile bad_control = talk_file_with(512, all_on(512), {sample::npc_talk_line(9, 1, "", 2, 2)});
    bad_control.pages[0].cases[0].control_version = 3;
    Case cases[] = {
        {"talk version 11", bad_talk, "NPC actions ardel.ntk: NPC talk version 11"},
        {"10001 cases", bad_count, "NPC actions ardel.ntk: invalid NPC count 10001"},
        {"condition version 10", bad_condition, "NPC actions ardel.ntk: NPC condition version 10"},
        {"page version 4", bad_page, "NPC actions ardel.ntk: NPC page version 4"},
        {"control version 3", bad_control, "NPC actions ardel.ntk: NPC control version 3"},
    };
    for (Case& c : cases) {
        log::Capture capture(log::Level::warn);
        const NpcTalkData d = talk_read(c.file);
        EXPECT_TRUE(capture.contains(c.warning)) << c.what;
        EXPECT_EQ(d.services.size(), 16u) << c.what;
        for (const NpcService& s : d.services) {
            EXPECT_FALSE(s.has_talk) << c.what;
            EXPECT_FALSE(s.param_text) << c.what;
        }
        EXPECT_TRUE(d.talk_quests.empty()) << c.what;
    }
    // A file cut inside its pages keeps the services and the greeting.
    auto bytes = test::npc_talk_file(sample::sample_ardel_talk());
    bytes.resize(bytes.size() - 40);
    log::Capture capture(log::Level::warn);
    auto r = read_npc_talk_bytes(bytes, "ardel.ntk", test::npc_talk_keys());
    ASSERT_TRUE(r);
    EXPECT_EQ(r->services.size(), 6u);
    EXPECT_FALSE(r->greeting.empty());
    EXPECT_TRUE(r->talk_quests.empty());
    EXPECT_EQ(capture.lines().size(), 1u);
}

TEST(NpcTalkData, ParameterTextAndTalkIndexMayComeFromDifferentTalks) {
    NpcTalkLine first = sample::npc_talk_line(9, 1, "", 2, 6);
    NpcTalkLine named = sample::npc_talk_line(4, 2, "", 2, 6);
    named.param_text = "ardel_bus.ini";
    NpcTalkLine third = sample::npc_talk_line(512, 3, "", 2, 6);
    third.param_text = "other.ini";
    const NpcTalkData d = talk_read(talk_file_with(512, all_on(512), {first, named, third}));
    const NpcService& bus = d.services[2];
    ASSERT_EQ(bus.service, 6u);
    EXPECT_TRUE(bus.has_talk);
    EXPECT_EQ(bus.talk_index, 0u);
    EXPECT_EQ(bus.param_text, std::optional<std::string>("ardel_bus.ini"));
}

TEST(NpcTalkData, GreetingIsAPlainFirstCase) {
    struct Case {
        const char* what;
        std::vector<NpcTalkPage> pages;
        std::string greeting;
    };
    const NpcTalkCase plain{3, "Hello there.\nSecond.", std::nullopt, false, 2, {}};
    const NpcTalkCase v1{1, "Hello there.", std::nullopt, false, 2, {}};
    const NpcTalkCase v2{2, "Hello there.", std::nullopt, false, 2, {}};
    const NpcTalkCase conditioned{3, "Hello there.", 4, false, 2, {}};
    const Case cases[] = {
        {"plain version 3", {{3, 1, {plain}}}, "Hello there.\nSecond."},
        {"page version 2", {{2, 1, {plain}}}, "Hello there.\nSecond."},
        {"no pages", {}, ""},
        {"no cases", {{3, 1, {}}}, ""},
        {"case version 1", {{3, 1, {v1, plain}}}, ""},
        {"case version 2", {{3, 1, {v2}}}, ""},
        {"a condition", {{3, 1, {conditioned}}}, ""},
    };
    for (const Case& c : cases) {
        NpcTalkFile f;
        f.layout = 2;
        f.flags = {1, 0, 0, 0};
        f.pages = c.pages;
        EXPECT_EQ(talk_read(f).greeting, c.greeting) << c.what;
    }
}

TEST(NpcTalkData, QuestTalksKeepTheirQuests) {
    NpcTalkLine offer_v3 = sample::npc_talk_line(3, 1, "", 3, 0);
    offer_v3.quest_id = 12;
    offer_v3.quest_step = 0;
    NpcTalkLine offer_v7 = sample::npc_talk_line(7, 2, "", 3, 0);
    offer_v7.offered = {8, 9, kTalkNone, kTalkNone, kTalkNone};
    NpcTalkLine step_v2 = sample::npc_talk_line(2, 4, "", 4, 0);
    step_v2.quest_id = 5;
    NpcTalkLine step_v8 = sample::npc_talk_line(8, 5, "", 4, 0);
    step_v8.quest_id = 7;
    step_v8.quest_step = 1;
    NpcTalkLine other = sample::npc_talk_line(9, 3, "", 0, 0);  // counts towards the index
    const NpcTalkData d = talk_read(talk_file_with(2, {1, 1, 1, 1}, {offer_v3, offer_v7, other, step_v2, step_v8}));
    ASSERT_EQ(d.talk_quests.size(), 4u);
    EXPECT_EQ(d.talk_quests[0].offered_quests, (std::array<std::int32_t, 5>{12, -1, -1, -1, -1}));
    EXPECT_EQ(d.talk_quests[1].offered_quests, (std::array<std::int32_t, 5>{8, 9, -1, -1, -1}));
    EXPECT_EQ(d.talk_quests[2].talk_index, 3u);
    EXPECT_EQ(d.talk_quests[2].quest_id, -1);  // version 2 keeps no quest
    EXPECT_EQ(d.talk_quests[3].kind, 4u);
    EXPECT_EQ(d.talk_quests[3].quest_id, 7);
    EXPECT_EQ(d.talk_quests[3].quest_step, 1);
}

TEST(NpcTalkData, ReadsTheSampleFilesFromTheClientRoot) {
    test::TempDir root;
    const auto folder = root.path() / "Data" / "GLogic" / "NpcTalk";
    std::filesystem::create_directories(folder);
    const auto bytes = test::npc_talk_file(sample::sample_ardel_talk());
    std::ofstream(folder / "ARDEL.ntk", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    log::Capture capture(log::Level::warn);
    auto ardel = load_npc_talk(root.path(), test::npc_talk_keys(), "ardel.ntk");
    ASSERT_TRUE(ardel) << ardel.error().full();
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_EQ(talk_service_ids(*ardel), (std::vector<std::uint64_t>{3, 6, 2, 12, 7, 8}));
    EXPECT_EQ(ardel->services[1].param_text, std::optional<std::string>("ardel_bus.ini"));
    EXPECT_EQ(ardel->greeting.find('\n') != std::string::npos, true);
    EXPECT_EQ(ardel->talk_quests.size(), 3u);

    auto missing = load_npc_talk(root.path(), test::npc_talk_keys(), "nope.ntk");
    ASSERT_FALSE(missing);
    EXPECT_EQ(missing.error().message, "NPC dialogue missing: nope.ntk");
    // A name that is not one plain path component never leaves the folder.
    for (const char* bad : {"../npctalk/ardel.ntk", "npctalk/ardel.ntk", "..\\ardel.ntk", "..", "C:ardel.ntk"}) {
        auto refused = load_npc_talk(root.path(), test::npc_talk_keys(), bad);
        ASSERT_FALSE(refused) << bad;
        EXPECT_EQ(refused.error().message, std::string("NPC dialogue name refused: ") + bad);
    }
}

}  // namespace
}  // namespace vanto::quest

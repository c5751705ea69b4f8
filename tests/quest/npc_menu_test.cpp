#include "quest/npc_service_menu.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/game_state.hpp"
#include "net/session.hpp"
#include "quest/quest_record.hpp"

namespace vanto::quest {
namespace {

NpcTalkQuest menu_offer_talk(std::uint32_t index, std::array<std::int32_t, 5> quests) {
    return {index, kTalkOfferQuests, -1, -1, quests};
}
NpcTalkQuest menu_step_talk(std::uint32_t index, std::int32_t quest, std::int32_t step) {
    return {index, kTalkContinueQuest, quest, step, {-1, -1, -1, -1, -1}};
}

class NpcMenu : public ::testing::Test {
protected:
    game::GameState st;
    NpcServiceWindow w;

    rules::QuestDefinition& quest(std::uint32_t id, std::string title, std::uint8_t flags = 0, std::uint32_t cost = 0) {
        rules::QuestDefinition& d = st.quests.definitions.definitions[id];
        d.id = id;
        d.title = std::move(title);
        d.values[kQuestFlagsSlot] = flags;
        d.values[kQuestCostSlot] = cost;
        return d;
    }
    std::vector<std::string> labels() const {
        std::vector<std::string> out;
        for (const NpcService& s : w.services) out.push_back(s.name);
        return out;
    }
};

TEST_F(NpcMenu, OffersStandBeforeTheServicesWithConsecutiveDuplicatesDropped) {
    quest(8, "Pelts", 0, 250);
    quest(9, "Herbs");
    w.services = {{"Bus / travel", std::nullopt, false, 0, kServiceBusTravel},
                  {"Old offer", std::nullopt, false, 0, kQuestOfferService}};
    w.talk_quests = {menu_offer_talk(3, {8, 8, -1, -1, -1}), menu_offer_talk(4, {9, -1, -1, -1, -1}),
                     menu_offer_talk(5, {8, -1, -1, -1, -1}), menu_offer_talk(6, {77, -1, -1, -1, -1})};
    w.menu_page = 2;
    refresh_npc_quest_offers(w, st);
    EXPECT_EQ(labels(), (std::vector<std::string>{"New quest: Pelts [Cost: 250]", "New quest: Herbs",
                                                  "New quest: Pelts [Cost: 250]", "Bus / travel"}));
    ASSERT_EQ(w.quest_offers.size(), 3u);
    EXPECT_EQ(w.quest_offers[1].talk_index, 4u);
    EXPECT_EQ(w.quest_offers[1].quest_id, 9u);
    EXPECT_EQ(w.services[2].service, kQuestOfferService + 2);
    EXPECT_EQ(w.menu_page, 0u);
}

TEST_F(NpcMenu, FinishedQuestsComeBackOnlyWhenTheirFlagsAllowIt) {
    struct Case {
        const char* what;
        bool completed;
        std::uint8_t flags;
        bool offered;
    };
    const Case cases[] = {
        {"completed, no flag", true, 0x00, false},   {"completed, 0x01", true, 0x01, true},
        {"completed, 0x10", true, 0x10, true},       {"completed, only 0x02", true, 0x02, false},
        {"failed, 0x02", false, 0x02, true},         {"failed, 0x01 and 0x10", false, 0x11, false},
    };
    for (const Case& c : cases) {
        st.quests = {};
        quest(8, "Pelts", c.flags);
        st.quests.finished[8].completed = c.completed;
        w = {};
        w.talk_quests = {menu_offer_talk(0, {8, -1, -1, -1, -1})};
        refresh_npc_quest_offers(w, st);
        EXPECT_EQ(w.quest_offers.size(), c.offered ? 1u : 0u) << c.what;
    }
    // A quest in progress is not offered again.
    st.quests = {};
    quest(8, "Pelts", 0x01);
    st.quests.in_progress[8] = {};
    refresh_npc_quest_offers(w, st);
    EXPECT_TRUE(w.quest_offers.empty());
}

TEST_F(NpcMenu, AStepTalkOffersTheQuestAtItsStepUntilTheTalkIsDone) {
    rules::QuestDefinition& d = quest(7, "Wolves");
    d.steps.resize(2);
    d.steps[1].talk_npc = 0x00010002;
    d.steps[1].talk_text = "  Report to Ardel \n";
    d.steps[1].title = "Back to the field";
    net::QuestProgress& p = st.quests.in_progress[7];
    p.quest_id = 7;
    p.current_step = 1;
    w.talk_quests = {menu_step_talk(2, 7, 1), menu_step_talk(3, 7, 0)};
    refresh_npc_quest_offers(w, st);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Quest: Report to Ardel"}));
    EXPECT_EQ(w.quest_offers[0].kind, kTalkContinueQuest);
    // Without a talk text the step's name, without either the quest's title.
    d.steps[1].talk_text = " ";
    refresh_npc_quest_offers(w, st);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Quest: Back to the field"}));
    d.steps[1].title.clear();
    refresh_npc_quest_offers(w, st);
    EXPECT_EQ(labels(), (std::vector<std::string>{"Quest: Wolves"}));
    // Done talking, or a step without a talk objective: nothing.
    p.step.talk_done = true;
    refresh_npc_quest_offers(w, st);
    EXPECT_TRUE(w.services.empty());
    p.step.talk_done = false;
    d.steps[1].talk_npc = 0xFFFFFFFFu;
    refresh_npc_quest_offers(w, st);
    EXPECT_TRUE(w.services.empty());
}

TEST_F(NpcMenu, TabsFollowTheMenu) {
    const std::vector<NpcService> menu{{"NPC shop", std::nullopt, false, 0, kServiceNpcShop},
                                       {"Buy / sell", std::nullopt, false, 0, kServiceBuySell},
                                       {"Bus / travel", std::nullopt, false, 0, kServiceBusTravel}};
    const std::vector<NpcWindowTab> tabs = npc_window_tabs(menu);
    ASSERT_EQ(tabs.size(), 3u);
    EXPECT_EQ(tabs[0].label, "TALK");
    EXPECT_FALSE(tabs[0].has_action);
    EXPECT_EQ(tabs[1].label, "SHOP");
    EXPECT_EQ(tabs[1].service, kServiceNpcShop);  // the first of the two in the menu
    EXPECT_EQ(tabs[2].label, "TRAVEL");
    EXPECT_EQ(tabs[2].icon, 3u);
    EXPECT_EQ(npc_window_tabs({}).size(), 1u);
}

TEST_F(NpcMenu, TheTableRunsRegisteredActionsAndRefusesASecondOwner) {
    NpcServiceActions table;
    register_npc_core_actions(table);
    EXPECT_FALSE(table.register_action(kServiceRestoreHealth, [](NpcServiceCall&) {}));
    EXPECT_FALSE(table.register_action(kNpcServiceCount, [](NpcServiceCall&) {}));
    int rebuilds = 0;
    EXPECT_TRUE(table.register_action(kServiceItemRebuild, [&rebuilds](NpcServiceCall&) { ++rebuilds; }));
    std::uint64_t accepted = 99;
    EXPECT_TRUE(table.register_quest_accept([&accepted](NpcServiceCall&, std::uint64_t k) { accepted = k; }));

    net::NetSession session;
    auto run = [&](std::uint64_t service) {
        NpcServiceCall call{w, st, session, service, 5, 1};
        table.run(call);
    };
    w.services = {{"Restore health", std::nullopt, false, 0, kServiceRestoreHealth},
                  {"Bus / travel", std::nullopt, true, 1, kServiceBusTravel}};
    // Neither needs the connection: the healer has no talk, the bus no file.
    run(kServiceRestoreHealth);
    EXPECT_EQ(st.npc_service_line, "This NPC's restoration action could not be loaded.");
    run(kServiceBusTravel);
    EXPECT_EQ(st.npc_service_line, "This NPC has no travel destinations.");
    EXPECT_EQ(w.page, NpcWindowPage::Talk);
    run(kServiceResetCharacter);
    EXPECT_EQ(st.npc_service_line, "Reset character is not available yet.");
    run(kServiceItemRebuild);
    EXPECT_EQ(rebuilds, 1);
    run(kQuestOfferService + 2);
    EXPECT_EQ(accepted, 2u);
}

}  // namespace
}  // namespace vanto::quest

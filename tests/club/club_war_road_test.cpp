// The club war on the game screen against the loopback peer: the server's
// war notices and region record reach the war state through the stage's own
// dispatch, the frame sends the ranking requests once each, and the region
// requests at an NPC go out on their connections only past their checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "client/game_screen.hpp"
#include "client/stage_frame.hpp"
#include "club/club_feature.hpp"
#include "club/club_layout.hpp"
#include "game/hostility_facts.hpp"
#include "game/reply_stage.hpp"
#include "platform/key_codes.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"
#include "rules/logic.hpp"
#include "support/club_messages.hpp"
#include "support/club_war_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"
#include "ui/window_layouts.hpp"

namespace vanto::club {
namespace club_war_road_test {

using test::PeerBytes;
using test::PeerRole;
namespace cw = test::club_war;
namespace cm = test::club;
namespace w = test::world;

constexpr std::uint32_t kWarRoadNpc = 0x3302;
constexpr std::uint32_t kWarRoadRegion = 31;

std::uint32_t war_u32_at(const PeerBytes& m, std::size_t at) {
    std::uint32_t v = 0;
    std::memcpy(&v, m.data() + at, 4);
    return v;
}

class ClubWarRoad : public game::reply_stage::ReplyStage {
protected:
    ClubFeature* feature = nullptr;
    ui::EditState entry;

    void SetUp() override {
        ReplyStage::SetUp();
        lent_entry = &entry;
        enter();
        feature = st->services.find<ClubFeature>();
        ASSERT_NE(feature, nullptr);
    }
    ClubWarState& war() { return feature->state().war; }
    std::vector<PeerBytes> sent(PeerRole role, std::uint32_t type) {
        test::pump(s, peer, 5);
        return peer.received_of(role, type);
    }
    bool chat_has(std::string_view text) const {
        const auto lines = chat_lines();
        return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.ends_with(text); });
    }
    // Ember (5), led by the own character, with Tova; Mirel's stand-in NPC in view.
    void land_club_at_npc() {
        deliver({cm::club_data(5, "Ember", "Ace", kOwn, "Ann", 1, 1, 1715072580),
                 cm::member_list({{kOwn, 0, "Ann"}, {8, 2, "Tova"}}),
                 w::creature_appear({.id = kWarRoadNpc, .map_id = game::test_fixture::kListedMap, .class_id = 1})});
        ASSERT_TRUE(st->creature_map.contains(kWarRoadNpc));
    }
    void set_max_commission(float most) {
        auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
        logic->constants.max_commission = most;
        st->logic = logic;
    }
    void press_return() {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.keys[platform::kKeyReturn] = ui::kKeyPressed;
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void click(const ui::UiRect& r) {
        for (std::uint8_t left : {std::uint8_t(ui::kButtonPressed | ui::kButtonHeld), std::uint8_t(ui::kButtonReleased)}) {
            ui::FrameInput in;
            in.keys.fill(ui::kKeyUp);
            in.cursor = {static_cast<std::int32_t>(r.left + r.width / 2), static_cast<std::int32_t>(r.top + r.height / 2)};
            in.left = left;
            peer.step();
            screen->input(in);
            screen->update();
            peer.step();
        }
    }
    // "Commission" at the NPC, the rate typed into the question and confirmed.
    void answer_commission(std::string_view text) {
        auto* actions = st->services.find<quest::NpcServiceActions>();
        ASSERT_NE(actions, nullptr);
        quest::NpcServiceWindow window;
        window.window_open = 1;
        quest::NpcServiceCall call{window, *st, s, quest::kServiceCommission, kWarRoadNpc, 0};
        actions->run(call);
        frame();
        click(ui::compute_modal_dialog_rect(1024, 768, false, kTextPromptWidth, kTextPromptHeight, false).input);
        ASSERT_EQ(feature->state().text_focus, kFocusQuestion);
        ui::edit_state_set_text(entry, std::string(text));
        press_return();
        frame();
        ASSERT_EQ(feature->state().current_question.variant, kQuestionNone);
    }
};

TEST_F(ClubWarRoad, EnteringAWarRegionAsksForEachRankingOnce) {
    texts.entries["CLUB_BATTLE_LAND"] = {"A club war is fought here."};
    texts.entries["CLUB_DEATHMATCH_LAND"] = {"Club death match"};
    deliver({cw::cw_active(true), cw::cw_seconds(600),
             cw::war_region(kWarRoadRegion, {1, 0, 1, 0}, 9, 2, 5.0f, "Thorns")});
    frame();
    frame();
    EXPECT_TRUE(war().cw_active);
    EXPECT_TRUE(war().cw_panel_ready);
    EXPECT_EQ(war().region_owner_name, "Thorns");
    EXPECT_EQ(st->commission_rate, 5.0f);
    const auto lines = chat_lines();
    const auto battle = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("A club war is fought here."); });
    const auto match = std::find_if(lines.begin(), lines.end(), [](const std::string& l) { return l.ends_with("Club death match"); });
    ASSERT_NE(battle, lines.end());
    ASSERT_NE(match, lines.end());
    EXPECT_LT(battle, match);
    EXPECT_EQ(sent(PeerRole::field, 4799).size(), 1u);
    EXPECT_TRUE(sent(PeerRole::field, 4801).empty());
    const auto cdm = sent(PeerRole::field, 4487);
    ASSERT_EQ(cdm.size(), 1u);
    EXPECT_EQ(cdm[0].size(), 12u);
    EXPECT_EQ(war_u32_at(cdm[0], 8), kWarRoadRegion);
    // The holder's badge is asked for on the agent connection.
    EXPECT_EQ(sent(PeerRole::game, 3632).size(), 1u);
    // The war's land makes the hostility rule's club-war facts.
    const game::HostilityPass pass = game::hostility_pass(*st);
    EXPECT_TRUE(pass.war.battle_land);

    // The ranking asks for the own row, once.
    deliver({cw::cw_ranking(0, {{0, kOwn, 3, 1, "Ann"}}), cw::cdm_rows({{0, 1, "Ember", 4, 0}})});
    frame();
    EXPECT_EQ(sent(PeerRole::field, 4801).size(), 1u);
    EXPECT_EQ(sent(PeerRole::field, 4799).size(), 1u);
    ASSERT_EQ(war().cdm_rows.size(), 1u);
    // Leaving the death-match region empties its rows; a region with no holder drops the name.
    deliver({cw::war_region(kWarRoadRegion + 1, {0, 0, 0, 0}, 0, 0, 0.0f, "Stale")});
    EXPECT_TRUE(war().cdm_rows.empty());
    EXPECT_EQ(war().region_owner_name, "");
    EXPECT_EQ(sent(PeerRole::game, 3632).size(), 1u);
}

TEST_F(ClubWarRoad, TheClocksCountByTheFrameTime) {
    deliver({cw::cw_start(0, "Thorns"), cw::cw_seconds(10), cw::cdm_active(true), cw::cdm_seconds(3)});
    frame(2.5f);
    EXPECT_NEAR(war().cw_seconds, 7.5f, 1e-4);
    EXPECT_NEAR(war().cdm_seconds, 0.5f, 1e-4);
    frame(1.0f);
    EXPECT_EQ(war().cdm_seconds, 0.0f);
    EXPECT_FALSE(war().certifying);
    EXPECT_EQ(war().certify_seconds, 0.0f);
}

TEST_F(ClubWarRoad, AWarEndLongEnoughAlsoEndsTheClubBattle) {
    texts.entries["CLUB_BATTLE_END"] = {"The club battle is over."};
    const auto battle_over = [&] {
        return std::count_if(notices().begin(), notices().end(),
                             [](const game::NoticeEntry& e) { return e.text == "The club battle is over."; });
    };
    deliver({cw::cw_active(true), cw::cw_end()});
    EXPECT_FALSE(war().cw_active);
    EXPECT_EQ(battle_over(), 0);
    deliver({cw::cw_active(true), cw::cw_end("Ember", "Thorns")});
    EXPECT_FALSE(war().cw_active);
    EXPECT_EQ(battle_over(), 1);
}

TEST_F(ClubWarRoad, TheCommissionAnswerIsCheckedBeforeItIsSent) {
    ASSERT_NO_FATAL_FAILURE(land_club_at_npc());
    struct Case {
        float most;
        std::string text;
        std::string refusal;  // empty: sent
        float rate;
    };
    const Case cases[] = {
        {12.5f, "abc", "EMGUIDCOMMISSION_FB_RANGE", 0},
        {12.5f, "13", "EMGUIDCOMMISSION_FB_RANGE", 0},
        {12.5f, "-0", "", -0.0f},
        {12.5f, " 12.5 %", "", 12.5f},
        {0.0f, "1000", "", 1000.0f},
        {0.0f, "-1", "EMGUIDCOMMISSION_FB_RANGE", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        set_max_commission(c.most);
        texts.entries[c.refusal.empty() ? "UNUSED" : c.refusal] = {"refused: " + c.text};
        const std::size_t before = sent(PeerRole::game, 3682).size();
        ASSERT_NO_FATAL_FAILURE(answer_commission(c.text));
        const auto after = sent(PeerRole::game, 3682);
        if (!c.refusal.empty()) {
            EXPECT_EQ(after.size(), before);
            EXPECT_TRUE(chat_has("refused: " + c.text));
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        EXPECT_EQ(after.back().size(), 12u);
        EXPECT_EQ(war_u32_at(after.back(), 8), std::bit_cast<std::uint32_t>(c.rate));
    }
    EXPECT_TRUE(sent(PeerRole::field, 3682).empty());
}

TEST_F(ClubWarRoad, CertificationIsForTheClubsCertifierAlone) {
    ASSERT_NO_FATAL_FAILURE(land_club_at_npc());
    texts.entries["EMCDCERTIFY_NOTMASTER"] = {"Only the club's certifier may certify."};
    texts.entries["EMCDCERTIFY_FAIL"] = {"Certification failed."};
    auto* actions = st->services.find<quest::NpcServiceActions>();
    ASSERT_NE(actions, nullptr);
    const auto certify = [&](std::uint32_t npc) {
        quest::NpcServiceWindow window;
        window.window_open = 1;
        quest::NpcServiceCall call{window, *st, s, quest::kServiceCdVerification, npc, 0};
        actions->run(call);
        EXPECT_EQ(window.window_open, 0);
        frame();
    };
    // The server names Tova the club's certifier (3719: member, powers, certifier).
    deliver({test::PeerMessage(3719, 20).u32(8, 8).u32(12, 2).u32(16, 8)});
    ASSERT_EQ(feature->state().info.certifier_id, 8u);
    certify(kWarRoadNpc);
    EXPECT_TRUE(chat_has("Only the club's certifier may certify."));
    EXPECT_TRUE(sent(PeerRole::field, 3672).empty());
    deliver({test::PeerMessage(3719, 20).u32(8, 8).u32(12, 2).u32(16, 0)});  // the master certifies
    certify(kWarRoadNpc + 1);
    EXPECT_TRUE(chat_has("Certification failed."));
    EXPECT_TRUE(sent(PeerRole::field, 3672).empty());
    certify(kWarRoadNpc);
    const auto asked = sent(PeerRole::field, 3672);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].size(), 12u);
    EXPECT_EQ(war_u32_at(asked[0], 8), kWarRoadNpc);
}

}  // namespace club_war_road_test
}  // namespace vanto::club

// The party reached as the program reaches it: P and the window's clicks
// through the frame's input pass, the requests at the peer's agent
// connection, the loot-rule answers from the peer.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include <fmt/core.h>

#include "character/inspect.hpp"
#include "character/inspect_window.hpp"
#include "game/hostility.hpp"
#include "game/previews.hpp"
#include "game/hostility_facts.hpp"
#include "game/party_view.hpp"
#include "hud/hud_panels.hpp"
#include "net/party_wire.hpp"
#include "party_fixture.hpp"
#include "platform/key_codes.hpp"
#include "social/party_display.hpp"
#include "social/party_input.hpp"
#include "social/party_rects.hpp"
#include "social/party_window.hpp"
#include "support/party_messages.hpp"
#include "support/status_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/input_gate.hpp"

namespace vanto::social::test_party {
namespace {

using Road = PartyStage;
using namespace std::chrono_literals;

using test::party::loot_reply;

std::uint32_t u32_at(const PeerBytes& m, std::size_t at) {
    return m[at] | (m[at + 1] << 8) | (m[at + 2] << 16) | (static_cast<std::uint32_t>(m[at + 3]) << 24);
}

class LootRoad : public Road {
protected:
    // Opens the drop-down by its combo and releases on row `row` of its list.
    void choose(bool money, float row) {
        click(at(money ? "PARTY_INFO_MONEY_COMBO_OPEN" : "PARTY_INFO_ITEM_COMBO_OPEN"));
        const PartyWindowFrame f = window();
        const ui::UiRect list = party_combo_list_rect(config, f, money);
        release_at(list.left + list.width / 2, list.top + row * kComboRowUnits * f.scale);
    }
    std::vector<PeerBytes> loot_sent() { return sent(net::party_msg::kLootRule); }
    std::string last_line() const {
        const auto lines = system_lines();
        return lines.empty() ? std::string() : lines.back().first;
    }
};

TEST_F(Road, PTogglesTheWindowAndTheGameMenuOpensIt) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    key(kPartyKey);
    EXPECT_TRUE(party().gate.open);
    // Escape closes an open drop-down first, then the window.
    click(at("PARTY_INFO_ITEM_COMBO_OPEN"));
    ASSERT_EQ(party().open_drop_down, 0u);
    key(platform::kKeyEscape);
    EXPECT_FALSE(party().open_drop_down);
    EXPECT_TRUE(party().gate.open);
    key(platform::kKeyEscape);
    EXPECT_FALSE(party().gate.open);
    hud::GameMenu* menu = st->services.find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::party)]();
    EXPECT_TRUE(party().gate.open);
}

TEST_F(Road, PDoesNothingWhileTheKeyboardIsBusy) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    ui::FrameInput in = idle();
    in.keys[kPartyKey] = ui::kKeyTapped;
    const hud::HudView view{};
    PartyInputContext c{*st, party(), s, config, view, nullptr, kW, kH, clock.now()};
    EXPECT_FALSE(update_party_info(c, in, true));
    EXPECT_FALSE(party().gate.open);
    EXPECT_TRUE(update_party_info(c, in, false));
    EXPECT_TRUE(party().gate.open);
}

TEST_F(LootRoad, WithoutAPartyAChoiceIsOnlyThePreferredRule) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    key(kPartyKey);
    choose(false, 2.5f);
    choose(true, 3.5f);
    EXPECT_EQ(party().preferred, (PartyRules{2, 3}));
    EXPECT_TRUE(loot_sent().empty());
    // Row 4 lies inside the list's rectangle but is no rule.
    choose(false, 4.2f);
    EXPECT_EQ(party().preferred, (PartyRules{2, 3}));
    EXPECT_FALSE(party().open_drop_down);
    // The invitation carries the preferred rules.
    EXPECT_EQ(book().party_options(*st), (std::array<std::uint32_t, 2>{2, 3}));
}

TEST_F(LootRoad, TheLeadersChangeGoesOutOnceAndTheAnswerSetsTheRules) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    key(kPartyKey);
    choose(false, 0.5f);  // the rule in force: nothing to send
    EXPECT_TRUE(loot_sent().empty());
    choose(false, 1.5f);
    choose(true, 2.5f);  // within 6 s of the first: ignored
    const auto out = loot_sent();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].size(), 20u);
    EXPECT_EQ(u32_at(out[0], 8), kPartyId);
    EXPECT_EQ(u32_at(out[0], 12), 1u);
    EXPECT_EQ(u32_at(out[0], 16), 0u);
    EXPECT_TRUE(system_lines().empty());
    // A reply of another size is no reply.
    agent({loot_reply(kPartyId, kOwnId, 3, 3, 0, 27), loot_reply(kPartyId, kOwnId, 3, 3, 0, 29)});
    EXPECT_EQ(party().rules, (PartyRules{0, 0}));
    EXPECT_TRUE(party().pending_loot.has_value());
    agent({loot_reply(kPartyId, kOwnId, 1, 0, 0)});
    EXPECT_EQ(party().rules, (PartyRules{1, 0}));
    EXPECT_FALSE(party().pending_loot);
    EXPECT_EQ(system_lines().back(), (std::pair<std::string, bool>{"[System] Party loot: Free \xC2\xB7 Gold: Killer", false}));
}

TEST_F(LootRoad, AnAnswerFromAnotherLeaderOrARefusalIsRejected) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    const std::vector<PeerBytes> replies{loot_reply(kPartyId, kBo, 2, 1, 0), loot_reply(kPartyId, kOwnId, 2, 1, 5),
                                         loot_reply(kPartyId, kOwnId, 4, 1, 0), loot_reply(kPartyId, kOwnId, 2, 4, 0)};
    for (const PeerBytes& r : replies) {
        agent({r});
        EXPECT_EQ(system_lines().back(),
                  (std::pair<std::string, bool>{"[System] Party loot change rejected. Only the current leader can change it.",
                                                true}));
        EXPECT_EQ(party().rules, (PartyRules{0, 0}));
    }
    // Another party's answer is not this party's.
    const std::size_t lines = system_lines().size();
    agent({loot_reply(kPartyId + 1, kOwnId, 2, 1, 0)});
    EXPECT_EQ(system_lines().size(), lines);
}

TEST_F(LootRoad, AnUnansweredChangeTimesOutOnceAfterSixSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    key(kPartyKey);
    choose(false, 1.5f);
    ASSERT_EQ(loot_sent().size(), 1u);
    clock.advance(5900ms);
    frame_with(idle());
    EXPECT_TRUE(system_lines().empty());
    clock.advance(200ms);
    frame_with(idle());
    frame_with(idle());
    const auto lines = system_lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].first,
              "[System] No loot-rule confirmation. Update ServerAgent and ServerField, then try again.");
    EXPECT_TRUE(lines[0].second);
    choose(true, 3.5f);
    const auto out = loot_sent();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(u32_at(out[1], 12), 0u);
    EXPECT_EQ(u32_at(out[1], 16), 3u);
}

TEST_F(LootRoad, AMemberWhoDoesNotLeadCannotOpenTheRules) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form(kBo);
    key(kPartyKey);
    click(at("PARTY_INFO_MONEY_COMBO_OPEN"));
    EXPECT_FALSE(party().open_drop_down);
    EXPECT_EQ(last_line(), "[System] Only the party leader can change loot rules.");
    EXPECT_TRUE(loot_sent().empty());
}

TEST_F(Road, TheLeadersButtonsActOnTheSelectedMember) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    key(kPartyKey);
    click(row(1));
    EXPECT_EQ(party().selected, 1u);
    click(row(0));  // the first row is never selected
    EXPECT_FALSE(party().selected);
    click(bottom("PARTY_INFO_BAN_BUTTON"));
    ASSERT_FALSE(system_lines().empty());
    EXPECT_EQ(system_lines().back(), (std::pair<std::string, bool>{"[System] Select a member to kick.", false}));
    EXPECT_TRUE(sent(net::party_msg::kRemoveMember).empty());

    click(row(2));
    click(bottom("PARTY_INFO_BAN_BUTTON"));
    EXPECT_FALSE(party().selected);
    click(row(3));
    click(bottom("PARTY_INFO_DELEGATE_BUTTON"));
    click(bottom("PARTY_INFO_RELEASE_PARTY_BUTTON"));
    const auto kicks = sent(net::party_msg::kRemoveMember);
    const auto delegates = sent(net::party_msg::kDelegate);
    const auto releases = sent(net::party_msg::kRelease);
    ASSERT_EQ(kicks.size(), 1u);
    ASSERT_EQ(delegates.size(), 1u);
    ASSERT_EQ(releases.size(), 1u);
    EXPECT_EQ(kicks[0].size(), 16u);
    EXPECT_EQ(u32_at(kicks[0], 8), kPartyId);
    EXPECT_EQ(u32_at(kicks[0], 12), kCy);
    EXPECT_EQ(delegates[0].size(), 16u);
    EXPECT_EQ(u32_at(delegates[0], 12), kDi);
    EXPECT_EQ(releases[0].size(), 12u);
    EXPECT_EQ(u32_at(releases[0], 8), kPartyId);
}

TEST_F(Road, AMemberHasOnlyLeaveWhichSendsTheOwnId) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form(kBo);
    key(kPartyKey);
    click(row(2));
    click(bottom("PARTY_INFO_BAN_BUTTON"));  // not the leader: no kick button there
    click(bottom("PARTY_INFO_WITHDRAW_BUTTON"));
    const auto removes = sent(net::party_msg::kRemoveMember);
    ASSERT_EQ(removes.size(), 1u);
    EXPECT_EQ(u32_at(removes[0], 12), kOwnId);
    EXPECT_TRUE(sent(net::party_msg::kDelegate).empty());
}

TEST_F(Road, TheRowButtonsAddAFriendAndOpenTheCharacterWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    bool character_opened = false;
    hud::GameMenu* menu = st->services.find<hud::GameMenu>();
    ASSERT_NE(menu, nullptr);
    menu->host().open[static_cast<std::size_t>(hud::MenuAction::character)] = [&] { character_opened = true; };
    key(kPartyKey);
    click(in_row(1, "PARTY_INFO_ADD_BUTTON"));
    const auto adds = sent(net::kFriendAddType);
    ASSERT_EQ(adds.size(), 1u);
    EXPECT_EQ(adds[0].size(), 42u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(adds[0].data() + 8)), "Bo");
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Friend request sent to Bo", false}));
    // The own row has no add button; its view button opens the character window.
    click(in_row(0, "PARTY_INFO_ADD_BUTTON"));
    EXPECT_EQ(sent(net::kFriendAddType).size(), 1u);
    click(in_row(0, "PARTY_INFO_VIEW_BUTTON"));
    EXPECT_TRUE(character_opened);
}

// Another member's view button opens the inspect window on that member: one
// 12-byte 4577 with the member's id at the field connection; the peer's
// profile fills the window.
TEST_F(Road, AnotherMembersViewButtonInspectsThatMember) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    key(kPartyKey);
    click(in_row(1, "PARTY_INFO_VIEW_BUTTON"));
    for (int i = 0; i < 3; ++i) frame();
    const auto asks = peer.received_of(PeerRole::field, 4577);
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].size(), 12u);
    EXPECT_EQ(u32_at(asks[0], 8), kBo);
    const auto* window = dynamic_cast<const character::InspectWindowFeature*>(
        st->services.find<game::InspectPreviewView>());
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->is_open());
    EXPECT_EQ(character::inspect_notice(st->status.inspect).title, "Loading equipment…");
    deliver({test::status::character_info({.id = kBo, .name = "Bo", .level = 20}, 1892)});
    ASSERT_NE(character::shown_profile(st->status.inspect), nullptr);
    EXPECT_EQ(st->status.inspect.name, "Bo");
    // The own row's view button opens no inspect window.
    key(platform::kKeyEscape);
    for (int i = 0; i < 3; ++i) frame();
    ASSERT_FALSE(window->is_open());
    if (!party().gate.open) key(kPartyKey);
    click(in_row(0, "PARTY_INFO_VIEW_BUTTON"));
    for (int i = 0; i < 3; ++i) frame();
    EXPECT_FALSE(window->is_open());
    // (Opening the character window may ask for the own profile.)
    for (const PeerBytes& ask : peer.received_of(PeerRole::field, 4577))
        EXPECT_TRUE(u32_at(ask, 8) == kBo || u32_at(ask, 8) == kOwnId);
    EXPECT_EQ(st->status.inspect.id, kBo);
}

TEST_F(Road, TheDisplayTargetsNearbyMembersAndNamesTheFarOnes) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    cy_in_view();
    ASSERT_TRUE(st->player_map.contains(kCy));
    const hud::HudView view{.touch_layout = false, .saved = &st->settings.hud_layout};
    const PartySlots slots = party_slot_rects(view, *st, party(), kW, kH);
    ASSERT_EQ(slots.count, 5u);
    click(slots.slots[1].rect);  // Bo is not in view
    EXPECT_EQ(notice_texts().back(), (std::pair<std::string, bool>{"Bo is too far away", true}));
    EXPECT_EQ(st->input.selected_target.flags & 1u, 0u);
    const ui::UiRect c = slots.slots[2].rect;
    right_release_at(c.left + 5, c.top + 5);
    EXPECT_EQ(st->input.selected_target.id, kCy);
    EXPECT_EQ(st->input.selected_target.flags & 1u, 1u);
    // Under the open window a slot takes nothing.
    party().gate.drag_x = -1000;
    key(kPartyKey);
    ASSERT_TRUE(party().gate.open);
    const ui::UiRect own = slots.slots[0].rect;
    ASSERT_TRUE(window().panel.left <= own.left);
    click(own);
    EXPECT_EQ(st->input.selected_target.id, kCy);
}

TEST_F(Road, TheStageReadsThePartyThroughItsViews) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    const game::PartyView* view = st->services.find<game::PartyView>();
    ASSERT_NE(view, nullptr);
    EXPECT_FALSE(view->in_party());
    EXPECT_FALSE(game::party_facts(*st).in_party());
    form();
    book().change_member(member(kBo, "Bo", 0x00030004));
    EXPECT_TRUE(view->in_party());
    EXPECT_EQ(view->party_id(), kPartyId);
    EXPECT_EQ(view->leader_id(), kOwnId);
    ASSERT_EQ(view->member_count(), 5u);
    EXPECT_EQ(view->member(1).name, "Bo");
    EXPECT_EQ(view->member(1).map_id, 0x00030004u);
    const game::PartyFacts facts = game::party_facts(*st);
    EXPECT_TRUE(facts.in_party());
    EXPECT_TRUE(facts.has_member(kEd));
    // A member in view is not someone to attack.
    test::world::PlayerSpec ed;
    ed.id = kEd;
    ed.map_id = game::test_fixture::kListedMap;
    ed.name = "Ed";
    deliver({test::world::player_appear(ed)});
    st->status.free_pk = 1;
    EXPECT_FALSE(game::can_act_on_player(*st, kEd));
    book().clear_party();
    EXPECT_FALSE(view->in_party());
    EXPECT_EQ(view->member_count(), 0u);
}

// The add button: never on the own row, not for a friend (relation 1), but
// for a blocked player or one the list does not know.
TEST_F(Road, OnlyOthersWhoAreNotFriendsCanBeAdded) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    friends().friends["Cy"] = FriendInfo{kRelationFriend, 0, 20, 1};
    friends().friends["Di"] = FriendInfo{kRelationBlocked, 0, 20, 1};
    const struct {
        std::size_t row;
        bool addable;
    } cases[] = {{0, false}, {1, true}, {2, false}, {3, true}, {4, true}, {5, false}};
    for (const auto& c : cases) EXPECT_EQ(party_member_addable(*st, party(), c.row), c.addable) << c.row;
    key(kPartyKey);
    click(in_row(2, "PARTY_INFO_ADD_BUTTON"));  // Cy is a friend: no button there
    EXPECT_TRUE(sent(net::kFriendAddType).empty());
    click(in_row(3, "PARTY_INFO_ADD_BUTTON"));
    EXPECT_EQ(sent(net::kFriendAddType).size(), 1u);
}

// The touch window shows fewer rows than eight members: the wheel and a
// finger scroll the list; a finger that moves 8 pixels or less taps.
TEST_F(Road, TheWheelAndAFingerScrollTheListAndAShortDragTaps) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    for (std::uint32_t id : {505u, 506u, 507u}) book().change_member(member(id, "X" + std::to_string(id)));
    st->settings.touch_layout = true;
    key(kPartyKey);
    ASSERT_TRUE(party().gate.open);
    const PartyWindowFrame f = party_window_frame(party(), true, kW, kH);
    ASSERT_LT(f.rows, 8u);
    const std::uint64_t last = 8 - f.rows;
    const auto touch_row = [&](std::size_t k) {
        const DesignRect slot = party_control_rect(config, "PARTY_INFO_SLOT" + std::to_string(k));
        return place_design(DesignRect{slot.x, slot.y, 100, slot.h}, f.x, f.y, f.scale);
    };
    const ui::UiRect r1 = touch_row(1);
    const float x = r1.left + r1.width / 2, y = r1.top + r1.height / 2;
    const struct {
        std::int32_t wheel;
        std::uint64_t first;
    } steps[] = {{120, 0}, {-120, 1}, {-120, 2}, {120, 1}};
    for (const auto& w : steps) {
        wheel_at(x, y, w.wheel);
        EXPECT_EQ(party().first_visible, w.first) << w.wheel;
    }
    for (int i = 0; i < 12; ++i) wheel_at(x, y, -120);
    EXPECT_EQ(party().first_visible, last);
    for (int i = 0; i < 12; ++i) wheel_at(x, y, 120);
    EXPECT_EQ(party().first_visible, 0u);

    const auto finger = [&](std::uint8_t phase, float fx, float fy) {
        ui::FrameInput in = idle();
        in.touches[0] = {1, static_cast<std::int32_t>(fx), static_cast<std::int32_t>(fy), phase, true};
        frame_with(in);
    };
    // 8 pixels and back: a tap on row 1 selects its member.
    finger(ui::kTouchPressed, x, y);
    finger(ui::kTouchHeld, x, y + 8);
    finger(ui::kTouchReleased, x, y + 8);
    EXPECT_EQ(party().selected, 1u);
    EXPECT_EQ(party().first_visible, 0u);
    // Two rows up: the list scrolls and nothing is selected anew.
    party().selected.reset();
    const float up = 2 * kPartyRowHeight * f.scale;
    finger(ui::kTouchPressed, x, y);
    finger(ui::kTouchHeld, x, y - up);
    finger(ui::kTouchReleased, x, y - up);
    EXPECT_EQ(party().first_visible, std::min<std::uint64_t>(2, last));
    EXPECT_FALSE(party().selected);
}

// The display placed and sized by the player (HUD element 29): the slots
// are drawn and clicked where the element went.
TEST_F(Road, TheDisplayFollowsItsMovedAndScaledHudElement) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    cy_in_view();
    // The stage's own view of the HUD: its providers give element 29's default place.
    const hud::HudView view = screen->stage_frame()->hud_view();
    const PartySlots before = party_slot_rects(view, *st, party(), kW, kH);
    st->settings.hud_layout.pc_panels[hud::kPartyElement - settings::kFirstPcPanel] = {1, 0.6f, 0.5f, 1.5f};
    const PartySlots after = party_slot_rects(view, *st, party(), kW, kH);
    ASSERT_EQ(after.count, before.count);
    ASSERT_GE(after.count, 3u);
    const ui::UiRect a = after.slots[2].rect, b = before.slots[2].rect;
    EXPECT_GT(a.left, b.right);  // moved right
    EXPECT_NEAR(a.width, 1.5f * b.width, 0.5f);
    // The old place takes nothing now; the new one targets Cy.
    click(b);
    EXPECT_EQ(st->input.selected_target.flags & 1u, 0u);
    click(a);
    EXPECT_EQ(st->input.selected_target.id, kCy);
    EXPECT_EQ(st->input.selected_target.flags & 1u, 1u);
    // The drawing went there too: a picture of the frame has its class image inside the new slot.
    config["PARTYDISPLAY_SLOT_CLASS_FIGHTER_M"] = control("PARTYDISPLAY_SLOT_CLASS_FIGHTER_M");
    ui::UiDrawList list;
    draw_party_display(PartyDrawContext{*st, party(), config, *fonts, &texts, false, kW, kH}, view, false, list);
    bool inside = false;
    for (const auto& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == "PARTYDISPLAY_SLOT_CLASS_FIGHTER_M")
            inside = inside || (i->corners[0].x >= a.left - 0.5f && i->corners[0].x <= a.right &&
                                i->corners[0].y >= a.top - 0.5f && i->corners[0].y <= a.bottom);
    EXPECT_TRUE(inside);
}

// The own row reads the own status, which the join writes, not a copy that
// only some of the hit-point changes write: "100/0" with an empty bar was
// seen in a run.
TEST_F(Road, TheOwnRowShowsTheOwnHitPointsOfTheJoin) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    const auto own_row_health = [&] {
        const hud::HudView view = screen->stage_frame()->hud_view();
        ui::UiDrawList list;
        draw_party_display(PartyDrawContext{*st, party(), config, *fonts, &texts, false, kW, kH}, view, false, list);
        std::vector<std::string> shown;
        for (const auto& c : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&c); t && t->text.view().find('/') != std::string_view::npos)
                shown.emplace_back(t->text.view());
        return shown.empty() ? std::string() : shown.front();
    };
    const auto& points = st->player_state.points;
    ASSERT_GT(points[1], 0u) << "the join gives the own maximum";
    EXPECT_EQ(own_row_health(), fmt::format("{}/{}", points[0], points[1]));
}

// The input gate counts a point on the open window as the interface's, up to
// its visible edge; a closed window takes nothing.
TEST_F(Road, TheGateCountsTheOpenWindowAsTheInterfaces) {
    ASSERT_NO_FATAL_FAILURE(enter_party_stage());
    form();
    ui::InputGate& gate = screen->stage_frame()->frame().gate();
    const ui::UiRect p = window().panel;
    EXPECT_FALSE(ui::is_world_input_blocked(gate, p.left + 5, p.top + 5, kW, kH));
    key(kPartyKey);
    ASSERT_TRUE(party().gate.open);
    const ui::UiRect open = window().panel;
    EXPECT_TRUE(ui::is_world_input_blocked(gate, open.left + 5, open.top + 5, kW, kH));
    EXPECT_TRUE(ui::is_world_input_blocked(gate, open.right - 0.5f, open.bottom - 0.5f, kW, kH));
    EXPECT_FALSE(ui::is_world_input_blocked(gate, open.right + 2, open.top + 5, kW, kH));
}

}  // namespace
}  // namespace vanto::social::test_party

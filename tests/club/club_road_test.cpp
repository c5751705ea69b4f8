// The club on the game screen against the loopback peer: the server's club
// messages reach the club record through the stage's own dispatch, name plates
// and the hostility rule read the club's answers, and every club request goes
// out on its connection with its type and size.
#include "club_road_fixture.hpp"
// The folders and helpers the fixture builds on, named here for the build's include scan.
#include "client/game_screen.hpp"
#include "club/club_buttons.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "club/club_actions.hpp"
#include "club/club_window.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"
#include "client/stage_features.hpp"
#include "club/club_feature.hpp"
#include "club/club_requests.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "rules/logic.hpp"
#include "game/name_plates.hpp"
#include "game/reply_stage.hpp"
#include "net/club_wire.hpp"
#include "club/club_draw.hpp"
#include "render/mtf.hpp"
#include "support/club_messages.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"
#include "support/world_messages.hpp"
#include "client/stage_hud.hpp"
#include "inven/request_box.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"

namespace vanto::club {
namespace club_road_test {

TEST_F(ClubRoad, TheServersClubMessagesFillTheRecordAndThePlates) {
    land_club();
    const ClubInfo& info = club().info;
    EXPECT_EQ(info.club_id, 5u);
    EXPECT_EQ(info.name, "Ember");
    EXPECT_EQ(info.members.size(), 3u);
    EXPECT_TRUE(info.members.at(8).online);
    EXPECT_EQ(info.members.at(8).position, (std::array<float, 2>{260.0f, 30.0f}));
    EXPECT_EQ(info.alliance_id, 5u);
    EXPECT_EQ(info.alliance_clubs.at(6), "Ash");
    ASSERT_TRUE(info.battles.contains(9));
    EXPECT_EQ(info.battles.at(9).kills, 2);
    EXPECT_EQ(st->club.name, "Ember");
    // The own badge arrived with the club: stored, and never asked for.
    const auto* badges = st->services.find<ui::ClubBadgeRegistry>();
    ASSERT_NE(badges, nullptr);
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 5), "@dyn/clubmark/5/1");
    const auto badge_asks = [&] {
        std::vector<std::uint32_t> ids;
        for (const PeerBytes& m : sent(PeerRole::game, 3632)) ids.push_back(club_u32_at(m, 8));
        return ids;
    };
    const std::size_t asked = badge_asks().size();

    // A player of club 9 appears: one request for its badge (the window's
    // upkeep sends it in the next frame), its club's name from the battle
    // list, and the battle list for the hostility rule.
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .badge_version = 2})});
    ASSERT_TRUE(st->player_map.contains(kClubRoadOpponent));
    const std::vector<std::uint32_t> asks = badge_asks();
    ASSERT_EQ(asks.size(), asked + 1);
    EXPECT_EQ(asks.back(), 9u);
    EXPECT_TRUE(club().badge_requests.empty());
    const auto* names = st->services.find<game::ClubNames>();
    ASSERT_NE(names, nullptr);
    EXPECT_EQ(names->club_name(*st, kClubRoadOpponent), "Thorns");
    const auto* wars = st->services.find<game::ClubWars>();
    ASSERT_NE(wars, nullptr);
    EXPECT_EQ(wars->club_battle_kind(*st, 9), std::optional<std::uint8_t>(0));
    EXPECT_TRUE(wars->allied_club(*st, 6));
    EXPECT_TRUE(wars->club_war_facts(*st).battle_list_active);

    game::NamePlateSet plates;
    game::collect_name_plates(*st, badges, 1024, 768, plates);
    std::string own_line, other_line, own_badge;
    for (const hud::PlateSource& p : plates.plates) {
        if (p.id == st->own_id) {
            own_line = p.club_line;
            own_badge = p.badge;
        }
        if (p.id == kClubRoadOpponent) other_line = p.club_line;
    }
    EXPECT_EQ(own_line, "Ember");
    EXPECT_EQ(own_badge, "@dyn/clubmark/5/1");
    EXPECT_EQ(other_line, "Thorns");

    // Its picture arrives; then it leaves, and its club entry with it.
    deliver({cm::other_badge(9, 2, 0xFF00AA00u)});
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 9), "@dyn/clubmark/9/2");
    EXPECT_TRUE(club().players.contains(kClubRoadOpponent));
    deliver({w::leave_view({{0, static_cast<std::uint16_t>(kClubRoadOpponent)}})});
    EXPECT_FALSE(club().players.contains(kClubRoadOpponent));

    // The club ends: the own plate has no club any more.
    deliver({cm::club_gone()});
    EXPECT_EQ(st->club.name, "");
    EXPECT_EQ(club().info.club_id, 0u);
}

TEST_F(ClubRoad, ResultsAndQuestionsQueueTheirTexts) {
    texts.entries["EMCLUB_NEW_FB_FAIL"] = {"The club could not be made."};
    land_club();
    club().notices.clear();
    deliver({cm::coded(3616, 99), cm::join_ask(41, "Ember", "Tova"), cm::battle_ask(true, 43, "Thorns", 90),
             cm::member_removed(6, 8), cm::member_removed(5, 9)});
    // The window's upkeep turns each into a HUD notice with its text.
    EXPECT_TRUE(club().notices.empty());
    ASSERT_FALSE(notices().empty());
    const auto shown = std::find_if(notices().begin(), notices().end(),
                                    [](const game::NoticeEntry& n) { return n.text == "The club could not be made."; });
    ASSERT_NE(shown, notices().end());
    EXPECT_TRUE(shown->alert);
    ASSERT_EQ(club().questions.size(), 2u);
    EXPECT_EQ(club().questions[0].code, 12u);
    EXPECT_EQ(club().questions[1].code, 271u);
    EXPECT_TRUE(club().info.members.contains(8));
    EXPECT_FALSE(club().info.members.contains(9));
}

// A new notice is told line by line as HUD notices; a line of blanks, the
// ideographic space included, tells nothing, and a line keeps no blank ends.
TEST_F(ClubRoad, NoticeLinesOfUnicodeBlanksTellNothing) {
    land_club();
    club().notices.clear();
    const std::size_t before = notices().size();
    deliver({cm::notice_text("\xE3\x80\x80Raid at nine\xC2\xA0\n\xE3\x80\x80\n \t\nBring potions")});
    std::vector<std::string> shown;
    for (std::size_t i = before; i < notices().size(); ++i) shown.push_back(notices()[i].text);
    EXPECT_EQ(shown, (std::vector<std::string>{"Raid at nine", "Bring potions"}));
}

// -- Requests, read back by the peer ---------------------------------------------

struct RequestCase {
    std::string name;
    std::function<void()> send;
    PeerRole role;
    std::uint32_t type;
    std::size_t size;
    std::vector<std::pair<std::size_t, std::uint32_t>> u32s;  // (offset, value)
};

TEST_F(ClubRoad, EachRequestGoesOutOnItsConnection) {
    land_club();
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .badge_version = 2})});
    net::NetSession& session = s;
    auto act = [this, &session](std::uint32_t question, std::uint32_t target, std::uint8_t answer) {
        return [=, this, &session] {
            perform_club_action(*st, club(), session, club_action_code(question, target), answer);
        };
    };
    const std::vector<RequestCase> cases = {
        {"expel", act(kActionExpel, 8, 1), PeerRole::game, 3653, 12, {{8, 8}}},
        {"hand over", act(kActionHandOver, 8, 1), PeerRole::game, 4469, 12, {{8, 8}}},  // refused: allied
        {"armistice", act(kActionArmistice, 9, 1), PeerRole::game, 3750, 12, {{8, 9}}},
        {"surrender", act(kActionSurrender | kQuestionAllianceBit, 9, 1), PeerRole::game, 3770, 12, {{8, 9}}},
        {"leave alliance", act(kActionAllianceLeave, 0, 1), PeerRole::game, 3733, 8, {}},  // refused: chief
        {"disband alliance", act(kActionAllianceDisband, 0, 1), PeerRole::game, 3737, 8, {}},  // refused: battle
        {"invite", act(kActionInvite, kClubRoadOpponent, 1), PeerRole::field, 3647, 12, {}},  // refused: battle
        {"answer join", act(kActionAnswerJoin, 41, 1), PeerRole::field, 3649, 13, {{8, 41}}},
        {"answer alliance", act(kActionAnswerAlliance, 42, 0), PeerRole::game, 3725, 13, {{8, 42}}},
        {"answer mastership", act(kActionAnswerMastership, 0, 1), PeerRole::game, 4471, 9, {}},
        {"answer battle", act(kActionAnswerBattle | kQuestionAllianceBit, 43, 1), PeerRole::game, 3764, 13, {{8, 43}}},
        {"answer armistice", act(kActionAnswerArmistice, 9, 0), PeerRole::game, 3752, 13, {{8, 9}}},
        {"window open", [this, &session] { send_club_window_subscription(*st, club(), session, true); },
         PeerRole::game, 4162, 13, {{8, 1}}},
        {"rank up", [this, &session] { request_club_rank_up(*st, club(), session, 0x3002); },
         PeerRole::field, 3642, 12, {}},  // refused unless level and money suffice
        {"badge", [&session] { upload_club_badge(session, std::vector<std::uint32_t>(176, 0xFF112233u)); },
         PeerRole::game, 3634, 712, {{8, 0xFF112233u}, {708, 0xFF112233u}}},
    };
    // What the record allows: Ember is the chief of its alliance and at war,
    // so handing over, leaving, disbanding and inviting are refused with a notice.
    const std::vector<std::string> refused = {"hand over", "leave alliance", "disband alliance", "invite", "rank up"};
    for (const RequestCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = sent(c.role, c.type).size();
        const std::size_t notices = club().notices.size();
        c.send();
        const auto after = sent(c.role, c.type);
        if (std::find(refused.begin(), refused.end(), c.name) != refused.end()) {
            EXPECT_EQ(after.size(), before);
            EXPECT_EQ(club().notices.size(), notices + 1);
            EXPECT_TRUE(club().notices.back().alert);
            continue;
        }
        ASSERT_EQ(after.size(), before + 1);
        const PeerBytes& m = after.back();
        EXPECT_EQ(m.size(), c.size);
        EXPECT_EQ(club_u32_at(m, 0), c.size);
        for (const auto& [at, value] : c.u32s) EXPECT_EQ(club_u32_at(m, at), value) << at;
    }
    const auto window = sent(PeerRole::game, 4162);
    ASSERT_FALSE(window.empty());
    EXPECT_EQ(window.back()[12], 1);
    EXPECT_TRUE(club().subscribed);
}

TEST_F(ClubRoad, LocalChecksSpareRequestsTheServerWouldRefuse) {
    land_club();
    net::NetSession& session = s;
    const auto expels = sent(PeerRole::game, 3653).size();
    // The master expelling himself sends nothing; a refusal of the battle length is a notice.
    perform_club_action(*st, club(), session, club_action_code(kActionExpel, kOwn), 1);
    perform_club_action(*st, club(), session, club_action_code(kActionExpel, 8), 0);  // "no": nothing at all
    EXPECT_EQ(sent(PeerRole::game, 3653).size(), expels);

    // Already in a club: the first check refuses every name.
    club().notices.clear();
    request_club_create(*st, club(), session, 0x3001, " Ember ");
    ASSERT_EQ(club().notices.size(), 1u);
    EXPECT_EQ(club().notices[0].key, "EMCLUB_NEW_FB_ALREADY");

    // Closing the subscription while the window is still marked open, or while
    // the world map is open, sends nothing.
    const auto windows = sent(PeerRole::game, 4162).size();
    club().window_open = true;
    send_club_window_subscription(*st, club(), session, false);
    club().window_open = false;
    st->minimap.open = true;
    send_club_window_subscription(*st, club(), session, false);
    st->minimap.open = false;
    EXPECT_EQ(sent(PeerRole::game, 4162).size(), windows);
    send_club_window_subscription(*st, club(), session, false);
    const auto closed = sent(PeerRole::game, 4162);
    ASSERT_EQ(closed.size(), windows + 1);
    EXPECT_EQ(closed.back()[12], 0);

    // A badge of 175 pixels sends nothing.
    const auto badges = sent(PeerRole::game, 3634).size();
    upload_club_badge(session, std::vector<std::uint32_t>(175, 1));
    EXPECT_EQ(sent(PeerRole::game, 3634).size(), badges);
}

// The rank table is read within its bounds: at the top rank, or at a level
// past the table that the server's level message named, a rank-up is refused
// as the maximum and nothing goes out; one rank lower the next rank exists.
TEST_F(ClubRoad, ARankUpAtTheTopRankIsRefusedAsTheMaximum) {
    land_club();
    ASSERT_NE(st->logic, nullptr);
    const std::uint32_t ranks = st->logic->constants.club_rank_count;
    ASSERT_GE(ranks, 2u);
    const auto sends = sent(PeerRole::field, 3642).size();
    for (std::uint32_t level : {ranks - 1, ranks, 0xFFFFFFFFu}) {
        SCOPED_TRACE(level);
        deliver({cm::level_changed(level)});
        ASSERT_EQ(club().info.level, level);
        club().notices.clear();
        request_club_rank_up(*st, club(), s, 0x3002);
        ASSERT_EQ(club().notices.size(), 1u);
        EXPECT_EQ(club().notices[0].key, "EMCLUB_RANK_FB_MAX");
        EXPECT_TRUE(club().notices[0].alert);
    }
    EXPECT_EQ(sent(PeerRole::field, 3642).size(), sends);
    deliver({cm::level_changed(ranks - 2)});
    club().notices.clear();
    request_club_rank_up(*st, club(), s, 0x3002);
    for (const ClubNotice& n : club().notices) EXPECT_NE(n.key, "EMCLUB_RANK_FB_MAX");
}

TEST_F(ClubRoad, SendClubMessageWithAnEmptyBodyIsTheHeaderAlone) {
    net::send_club_message(s, net::club_msg::kAllianceLeave, {}, false);
    const auto m = sent(PeerRole::game, 3733);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], (PeerBytes{8, 0, 0, 0, 0x95, 0x0E, 0, 0}));
}


// -- The window, by keys and clicks through the frame --------------------------------


TEST_F(ClubWindowRoad, TheClubKeyOpensAndClosesTheWindowWithItsSubscription) {
    land_club();
    const std::size_t before = sent(PeerRole::game, 4162).size();
    press_key(hud::kClubKey);
    EXPECT_TRUE(club().window_open);
    auto subs = sent(PeerRole::game, 4162);
    ASSERT_EQ(subs.size(), before + 1);
    EXPECT_EQ(subs.back().size(), 13u);
    EXPECT_EQ(subs.back()[12], 1);
    press_key(hud::kClubKey);
    EXPECT_FALSE(club().window_open);
    subs = sent(PeerRole::game, 4162);
    ASSERT_EQ(subs.size(), before + 2);
    EXPECT_EQ(subs.back()[12], 0);
    // Escape closes it too, while no club field has the keyboard.
    press_key(hud::kClubKey);
    ASSERT_TRUE(club().window_open);
    press_key(platform::kKeyEscape);
    EXPECT_FALSE(club().window_open);
}

TEST_F(ClubWindowRoad, WithoutAClubTheKeyOnlyTellsWhy) {
    press_key(hud::kClubKey);
    EXPECT_FALSE(club().window_open);
    ASSERT_FALSE(notices().empty());
    EXPECT_EQ(notices().back().text, kNoClubText);
    EXPECT_TRUE(notices().back().alert);
}

TEST_F(ClubWindowRoad, BadgeRequestsGoSixteenAFrame) {
    land_club();
    const std::size_t before = sent(PeerRole::game, 3632).size();
    for (std::uint32_t id = 100; id < 120; ++id) club().badge_requests.push_back(id);
    frame();
    auto asked = sent(PeerRole::game, 3632);
    EXPECT_EQ(asked.size(), before + 16);
    EXPECT_EQ(asked.back().size(), 12u);
    frame();
    asked = sent(PeerRole::game, 3632);
    ASSERT_EQ(asked.size(), before + 20);
    EXPECT_EQ(club_u32_at(asked.back(), 8), 119u);
    EXPECT_TRUE(club().badge_requests.empty());
}

TEST_F(ClubWindowRoad, ADoubleClickOnAnOnlineMemberWhispers) {
    ASSERT_NO_FATAL_FAILURE(open_members());
    // Tova (8) is the first online row; the own Ann (77) the second.
    const float x = layout().list_area.left + 20;
    click(x, row_y(0));
    EXPECT_EQ(club().selected_member.id, 8u);
    click(x, row_y(0), 0.4f);  // 0.4 s later: a new first click
    EXPECT_TRUE(club().window_open);
    click(x, row_y(0), 0.39f);
    EXPECT_FALSE(club().window_open);
    EXPECT_EQ(st->chat.channel, game::kWhisperChannel);
    EXPECT_EQ(st->chat.whisper_target, std::optional<std::string>("Tova"));
}

TEST_F(ClubWindowRoad, ADragOrASlipSelectsNothing) {
    ASSERT_NO_FATAL_FAILURE(open_members());
    const float x = layout().list_area.left + 20;
    const float y = row_y(0);
    mouse(x, y, ui::kButtonPressed | ui::kButtonHeld);
    mouse(x, y - 12, ui::kButtonReleased);
    EXPECT_EQ(club().selected_member.set, 0u);
}

TEST_F(ClubWindowRoad, ExpelAsksFirstAndTheAnswerGoesToTheServer) {
    ASSERT_NO_FATAL_FAILURE(open_members());
    click(layout().list_area.left + 20, row_y(0));
    ASSERT_EQ(club().selected_member.id, 8u);
    click(button_rect(ClubButton::member_expel));
    EXPECT_EQ(club().current_question.text, "Do you want to expel 'Tova'?");
    const std::size_t before = sent(PeerRole::game, 3653).size();
    const ui::ModalDialogLayout m = ui::compute_modal_dialog_rect(1024, 768, false, kYesNoWidth, kYesNoHeight, false);
    click(m.left_button);
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    const auto expel = sent(PeerRole::game, 3653);
    ASSERT_EQ(expel.size(), before + 1);
    EXPECT_EQ(expel.back().size(), 12u);
    EXPECT_EQ(club_u32_at(expel.back(), 8), 8u);
}

TEST_F(ClubWindowRoad, TheNoticeIsComposedInPlaceAndSentWithCrLf) {
    land_club();
    press_key(hud::kClubKey);
    click(button_rect(ClubButton::compose));
    ASSERT_TRUE(club().notice_editing);
    frame();  // the deferred focus
    ASSERT_EQ(club().text_focus, kFocusNotice);
    ui::EditState& edit = entry;
    ui::edit_state_set_text(edit, "Raid at nine");
    press_key(platform::kKeyReturn);
    ui::insert_typed_chars(edit, ui::to_chars("Bring potions"));
    const std::size_t before = sent(PeerRole::game, 3713).size();
    click(button_rect(ClubButton::notice_ok));
    const auto notice = sent(PeerRole::game, 3713);
    ASSERT_EQ(notice.size(), before + 1);
    ASSERT_EQ(notice.back().size(), 427u);
    const std::string body(notice.back().begin() + 8, notice.back().end());
    EXPECT_EQ(body.substr(0, 27), "Raid at nine\r\nBring potions");
    EXPECT_EQ(body.find_first_not_of('\0', 27), std::string::npos);
    EXPECT_FALSE(club().notice_editing);
}

TEST_F(ClubWindowRoad, QuestionsOnScreenOutliveDeathWhileTheDialogsClose) {
    land_club();
    club().battle_application = ClubState::BattleApplication{"Thorns", kClubRoadOpponent, 60, false};
    club().current_question = ClubQuestion{kQuestionYesNo, kAskLeaveClub, 0, "Leave?"};
    // A server question ahead in the queue stays there for the request box.
    club().questions.push_back(ClubQuestion{kQuestionYesNo, 12, 41, "join?"});
    game::mark_own_character_dead(*st, false);
    frame();
    EXPECT_FALSE(club().battle_application.has_value());
    EXPECT_EQ(club().current_question.text, "Leave?");
    st->own_actor.dead = 0;
    press_key(platform::kKeyEscape);
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    frame();
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    ASSERT_EQ(club().questions.size(), 1u);
    EXPECT_EQ(club().questions[0].code, 12u);
}


TEST_F(ClubWindowRoad, TheBattleApplicationStepsWithinTheDataBounds) {
    land_club();
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    logic->constants.club_battle_time_min = 60;
    logic->constants.club_battle_time_max = 240;
    st->logic = logic;
    {
        ClubContext c{*st, club(), s, entry, &texts, own_character_id(*st)};
        open_club_battle_application(c, kClubRoadOpponent, "Thorns", false);
    }
    ASSERT_TRUE(club().battle_application);
    EXPECT_EQ(club().battle_application->minutes, 60);
    const BattleDialogLayout l = battle_application_layout(1024, 768, false);
    click(l.steps[kHourMinus]);
    EXPECT_EQ(club().battle_application->minutes, 60);
    click(l.steps[kMinutePlus]);
    EXPECT_EQ(club().battle_application->minutes, 70);
    click(l.steps[kHourPlus]);
    EXPECT_EQ(club().battle_application->minutes, 130);
    press_key(platform::kKeyEscape);
    EXPECT_FALSE(club().battle_application.has_value());
}

TEST_F(ClubWindowRoad, EscapeWaitsWhileTheNoticeHasTheKeyboard) {
    land_club();
    press_key(hud::kClubKey);
    click(button_rect(ClubButton::compose));
    frame();
    ASSERT_EQ(club().text_focus, kFocusNotice);
    press_key(platform::kKeyEscape);
    EXPECT_TRUE(club().window_open);
    // Nine line feeds are the most: a tenth Enter adds nothing.
    ui::edit_state_set_text(entry, "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    press_key(platform::kKeyReturn);
    EXPECT_EQ(ui::to_utf8(entry.characters), "1\n2\n3\n4\n5\n6\n7\n8\n9\n10");
    // A paste of twelve long lines keeps ten of forty characters.
    std::string pasted;
    for (int i = 0; i < 12; ++i) pasted += std::string(50, static_cast<char>('a' + i)) + "\n";
    ui::edit_state_set_text(entry, pasted);
    frame();
    EXPECT_EQ(ui::to_utf8(entry.characters), limit_notice_text(pasted));
    EXPECT_EQ(std::count(entry.characters.begin(), entry.characters.end(), U'\n'), 9);
}

TEST_F(ClubWindowRoad, SubMasterOnTheMasterDoesNothing) {
    ASSERT_NO_FATAL_FAILURE(open_members());
    // The own Ann (77), the master, is the second online row.
    click(layout().list_area.left + 20, row_y(1));
    ASSERT_EQ(club().selected_member.id, kOwn);
    click(button_rect(ClubButton::sub_master));
    EXPECT_FALSE(club().powers_dialog.open);
    // On Tova the dialog opens with her powers, and OK sends them.
    click(layout().list_area.left + 20, row_y(0));
    click(button_rect(ClubButton::sub_master));
    ASSERT_TRUE(club().powers_dialog.open);
    EXPECT_EQ(club().powers_dialog.powers, 2u);
    const PowersDialogLayout p = powers_dialog_layout(1024, 768, false);
    click(p.toggles[3]);  // the badge power, fourth box
    const std::size_t before = sent(PeerRole::game, 3717).size();
    click(p.modal.left_button);
    const auto powers = sent(PeerRole::game, 3717);
    ASSERT_EQ(powers.size(), before + 1);
    EXPECT_EQ(powers.back().size(), 16u);
    EXPECT_EQ(club_u32_at(powers.back(), 8), 8u);
    EXPECT_EQ(club_u32_at(powers.back(), 12), 2u | kPowerBadge);
}

// -- The club's openers for its neighbours ---------------------------------------------

// The server's questions wait in the request box under the target panel, with
// their references expanded; the box's Accept answers through the club.
TEST_F(ClubWindowRoad, TheServersQuestionsWaitInTheRequestBoxAndItsAcceptAnswers) {
    land_club();
    texts.entries["CLUB_JOIN_ASK"] = {"Join the club %s? %s invites you (100%%)."};
    deliver({cm::join_ask(8, "Willow", "Tova")});
    frame();
    // The window passes over it: no dialog of its own.
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    std::vector<inven::PendingRequest> waiting;
    inven::collect_pending_requests(*st, waiting);
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0].kind, inven::kClubRequestKind);
    EXPECT_EQ(waiting[0].title, "Club invitation");
    EXPECT_EQ(waiting[0].message, "Join the club Willow? Tova invites you (100%).");
    EXPECT_EQ(inven::count_pending_requests(*st), 1u);
    const auto cards = screen->stage_frame()->find<client::TargetPanelFeature>()->request_cards(1024, 768);
    ASSERT_TRUE(cards.has_value());
    const std::size_t before = sent(PeerRole::field, 3649).size();
    click(cards->cards[0].first_button);
    const auto answers = sent(PeerRole::field, 3649);
    ASSERT_EQ(answers.size(), before + 1);
    EXPECT_EQ(answers.back().size(), 13u);
    EXPECT_EQ(club_u32_at(answers.back(), 8), 8u);
    EXPECT_EQ(answers.back()[12], 1);
    EXPECT_TRUE(club().questions.empty());
    EXPECT_EQ(inven::count_pending_requests(*st), 0u);
}

// A server that keeps asking cannot grow the queue: the oldest questions go
// with one warning, and answering through the request box until it is empty
// answers the newest invitation last.
TEST_F(ClubWindowRoad, TenThousandJoinQuestionsKeepTheNewestWithinTheBound) {
    land_club();
    texts.entries["CLUB_JOIN_ASK"] = {"Join the club %s? %s invites you."};
    constexpr std::uint32_t kAsks = 10000;
    log::Capture cap(log::Level::warn);
    for (std::uint32_t first = 1; first <= kAsks; first += 1000) {
        std::vector<PeerBytes> asks;
        for (std::uint32_t id = first; id < first + 1000; ++id) asks.push_back(cm::join_ask(id, "Willow", "Tova"));
        deliver(asks);
    }
    ASSERT_EQ(club().questions.size(), kMaxClubQuestions);
    EXPECT_EQ(club().questions.back().target_id, kAsks);
    std::size_t warnings = 0;
    for (const std::string& line : cap.lines()) warnings += line.find("club questions wait unanswered") != std::string::npos;
    EXPECT_EQ(warnings, 1u);
    EXPECT_EQ(inven::count_pending_requests(*st), kMaxClubQuestions);

    const std::size_t before = sent(PeerRole::field, 3649).size();
    for (std::size_t i = 0; i < kMaxClubQuestions; ++i) {
        frame();
        const auto cards = screen->stage_frame()->find<client::TargetPanelFeature>()->request_cards(1024, 768);
        ASSERT_TRUE(cards.has_value()) << i;
        click(cards->cards[0].first_button);
    }
    const auto answers = sent(PeerRole::field, 3649);
    ASSERT_EQ(answers.size(), before + kMaxClubQuestions);
    EXPECT_EQ(club_u32_at(answers[before], 8), kAsks - kMaxClubQuestions + 1);
    EXPECT_EQ(club_u32_at(answers.back(), 8), kAsks);
    EXPECT_TRUE(club().questions.empty());
}

// Badges nobody asked for, of ten thousand new clubs, leave the cache within
// its bound; the badges of the clubs in view stay.
TEST_F(ClubRoad, TenThousandUnaskedBadgesKeepTheCacheWithinItsBound) {
    land_club();
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 77,
                               .name = "Rook", .badge_version = 2}),
             cm::other_badge(77, 2, 0xFF00FF00u)});
    const auto* badges = st->services.find<ui::ClubBadgeRegistry>();
    ASSERT_NE(badges, nullptr);
    ASSERT_EQ(ui::dynamic_texture_name(*badges, 77), "@dyn/clubmark/77/2");
    for (std::uint32_t first = 0; first < 10000; first += 1000) {
        std::vector<PeerBytes> sent_badges;
        for (std::uint32_t id = first; id < first + 1000; ++id) sent_badges.push_back(cm::other_badge(100000 + id, 1, 0xFF0000FFu));
        deliver(sent_badges);
        ASSERT_LE(badges->badges.size(), kMaxClubBadges) << first;
    }
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 5), "@dyn/clubmark/5/1");   // the own club
    EXPECT_EQ(ui::dynamic_texture_name(*badges, 77), "@dyn/clubmark/77/2");  // a player in view
}

// The club manager's services: "Create club" closes the NPC window and opens
// the name dialog with its field focused, whose OK asks the server; the
// "Commission" service puts up the rate question for that NPC.
TEST_F(ClubWindowRoad, TheClubManagersServicesOpenTheClubDialogs) {
    auto* actions = st->services.find<quest::NpcServiceActions>();
    ASSERT_NE(actions, nullptr);
    quest::NpcServiceWindow window;
    window.window_open = 1;
    quest::NpcServiceCall create{window, *st, s, quest::kServiceCreateClub, 0x3301, 0};
    actions->run(create);
    EXPECT_EQ(window.window_open, 0);
    ASSERT_TRUE(club().create_dialog_open);
    EXPECT_EQ(club().create_dialog_npc, 0x3301u);
    frame();  // the deferred focus
    ASSERT_EQ(club().text_focus, kFocusClubName);
    texts.entries["EMCLUB_NEW_FB_NOTMASTER"] = {"Only a party leader can found a club."};
    ui::edit_state_set_text(entry, "Willow");
    const std::size_t before = sent(PeerRole::field, 3612).size();
    press_key(platform::kKeyReturn);
    frame();
    EXPECT_FALSE(club().create_dialog_open);
    // The name reached the create request, whose local check refuses a
    // character that leads no party: its reason shows and nothing goes out.
    EXPECT_EQ(sent(PeerRole::field, 3612).size(), before);
    EXPECT_NE(std::find_if(notices().begin(), notices().end(),
                           [](const game::NoticeEntry& n) { return n.text == "Only a party leader can found a club."; }),
              notices().end());

    window.window_open = 1;
    quest::NpcServiceCall commission{window, *st, s, quest::kServiceCommission, 0x3302, 0};
    actions->run(commission);
    EXPECT_EQ(window.window_open, 0);
    EXPECT_EQ(club().current_question,
              (ClubQuestion{kQuestionTextInput, kAskCommission, 0x3302, {}}));
    EXPECT_EQ(club().text_focus, kNoTextFocus);
}

// The player menu's club entries: the recruiting master offers "Club" for a
// player in view; the confirmation it queues is the window's yes/no question,
// whose Yes invites the player; "Club Battle" opens the application at the
// data's least length against that player's club.
TEST_F(ClubWindowRoad, ThePlayerMenusClubEntriesAskAndDeclare) {
    land_club();
    texts.entries["CLUB_JOIN"] = {"Invite %s to the club?"};
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    logic->constants.club_battle_time_min = 60;
    logic->constants.club_battle_time_max = 240;
    st->logic = logic;
    deliver({w::player_appear({.id = kClubRoadOpponent, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .badge_version = 2})});
    auto* menu = st->services.find<game::ClubMenu>();
    ASSERT_NE(menu, nullptr);
    std::vector<std::string_view> entries;
    menu->club_entries(*st, kClubRoadOpponent, entries);
    ASSERT_FALSE(entries.empty());
    EXPECT_EQ(entries.front(), hud::kMenuClub);
    entries.clear();
    menu->club_entries(*st, 0x9999, entries);  // nobody of that id in view
    EXPECT_TRUE(entries.empty());

    menu->club_confirmation(*st, {10, kClubRoadOpponent, "\x01" "CLUB_JOIN" "\x01" "Rook"});
    frame();
    ASSERT_EQ(club().current_question.code, 10u);
    EXPECT_EQ(club().current_question.text, "Invite Rook to the club?");
    const std::size_t before = sent(PeerRole::field, 3647).size();
    const ui::ModalDialogLayout m = ui::compute_modal_dialog_rect(1024, 768, false, kYesNoWidth, kYesNoHeight, false);
    click(m.left_button);
    EXPECT_EQ(club().current_question.variant, kQuestionNone);
    // Ember is at war, and a club at war recruits nobody: the answer is the
    // local refusal, never the request.
    EXPECT_EQ(sent(PeerRole::field, 3647).size(), before);

    menu->club_battle(*st, {"Thorns", kClubRoadOpponent, menu->club_battle_setting(*st), false});
    ASSERT_TRUE(club().battle_application.has_value());
    EXPECT_EQ(club().battle_application->minutes, 60);
    EXPECT_EQ(club().battle_application->opponent, "Thorns");
    EXPECT_EQ(club().battle_application->player, kClubRoadOpponent);
}

// The player menu's leader entries rest on what the server told of the
// player: its record's character number and alliance, and its club's master
// (4474). Only a player that leads its club is offered an alliance or a club
// battle; an alliance battle only to one that heads its alliance, and only by
// the own alliance's chief (Ember heads its alliance with Ash).
TEST_F(ClubWindowRoad, TheLeaderEntriesFollowTheRecordsCharacterAndAlliance) {
    land_club();
    ASSERT_TRUE(is_alliance_chief(club().info));
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    logic->constants.club_battle = true;
    logic->constants.club_battle_alliance = true;
    st->logic = logic;
    auto* menu = st->services.find<game::ClubMenu>();
    ASSERT_NE(menu, nullptr);
    constexpr std::uint32_t kLeader = 7700;
    using Entries = std::vector<std::string_view>;
    const Entries all{hud::kMenuClub, hud::kMenuAlliance, hud::kMenuClubBattle, hud::kMenuAllianceBattle};
    const Entries lead{hud::kMenuClub, hud::kMenuAlliance, hud::kMenuClubBattle};
    const Entries club_only{hud::kMenuClub};
    struct Case {
        const char* what;
        std::uint32_t character;
        std::uint32_t alliance;
        std::uint32_t master;
        Entries expected;
    };
    const Case cases[] = {
        {"leads club 9, which heads its alliance", kLeader, 9, kLeader, all},
        {"leads club 9, no alliance", kLeader, 0, kLeader, lead},
        {"leads club 9, an alliance headed by another club", kLeader, 12, kLeader, lead},
        {"character number not told", 0, 9, kLeader, club_only},
        {"a member, not the master", kLeader + 1, 9, kLeader, club_only},
        {"master unknown", kLeader, 9, 0, club_only},
    };
    std::uint32_t field_id = 0x4500;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ++field_id;
        std::vector<PeerBytes> messages{w::player_appear({.id = field_id, .map_id = game::test_fixture::kListedMap,
                                                           .club_id = 9, .name = "Rook", .character_number = c.character,
                                                           .alliance_id = c.alliance})};
        if (c.master != 0) messages.push_back(cm::player_club_master(field_id, c.master));
        deliver(messages);
        ASSERT_TRUE(st->player_map.contains(field_id));
        Entries entries;
        menu->club_entries(*st, field_id, entries);
        EXPECT_EQ(entries, c.expected);
    }

    // A refresh that no longer tells the character number takes the entries back.
    deliver({w::player_appear({.id = field_id - 5, .map_id = game::test_fixture::kListedMap, .club_id = 9,
                               .name = "Rook", .refresh = 1, .alliance_id = 9})});
    Entries entries;
    menu->club_entries(*st, field_id - 5, entries);
    EXPECT_EQ(entries, club_only);
}

// The window's other pages and each dialog over it, as the club's drawing
// gives them with the built-in fonts and the sample client's textures.
class ClubPictures : public ClubWindowRoad {
protected:
    void select_tova() {
        ASSERT_NO_FATAL_FAILURE(open_members());
        click(layout().list_area.left + 20, row_y(0));
        ASSERT_EQ(club().selected_member.id, 8u);
    }
};

TEST_F(ClubPictures, TheNoticeBeingEditedWithItsCaret) {
    land_club();
    press_key(hud::kClubKey);
    click(button_rect(ClubButton::compose));
    frame();
    ASSERT_EQ(club().text_focus, kFocusNotice);
    ui::edit_state_set_text(entry, "Raid at nine\nBring potions");
    frame();
    EXPECT_EQ(club_picture("club_window_notice_edit_1024x768.png"), "");
}

TEST_F(ClubPictures, TheHostilePageWithTheBattleTimes) {
    land_club();
    press_key(hud::kClubKey);
    click(button_rect(ClubButton::tab_hostile));
    click(layout().list_area.left + 20, row_y(0));
    ASSERT_EQ(club().selected_battle.id, 9u);
    EXPECT_EQ(club_picture("club_window_hostile_1024x768.png"), "");
}

TEST_F(ClubPictures, EachDialogOverTheWindow) {
    ASSERT_NO_FATAL_FAILURE(select_tova());
    // The yes/no question of Expel.
    click(button_rect(ClubButton::member_expel));
    ASSERT_EQ(club().current_question.variant, kQuestionYesNo);
    EXPECT_EQ(club_picture("club_dialog_question_1024x768.png"), "");
    press_key(platform::kKeyEscape);
    // The powers dialog with Tova's expel power and the recruit power set.
    click(button_rect(ClubButton::sub_master));
    ASSERT_TRUE(club().powers_dialog.open);
    click(powers_dialog_layout(1024, 768, false).toggles[0]);
    EXPECT_EQ(club().powers_dialog.powers, kPowerRecruit | kPowerExpel);
    EXPECT_EQ(club_picture("club_dialog_powers_1024x768.png"), "");
    press_key(platform::kKeyEscape);
    ASSERT_FALSE(club().powers_dialog.open);
    // The battle application of the player menu, at 90 minutes.
    auto logic = std::make_shared<rules::GameLogicData>(*st->logic);
    logic->constants.club_battle_time_min = 90;
    logic->constants.club_battle_time_max = 240;
    st->logic = logic;
    auto* menu = st->services.find<game::ClubMenu>();
    ASSERT_NE(menu, nullptr);
    menu->club_battle(*st, {"Thorns", kClubRoadOpponent, menu->club_battle_setting(*st), false});
    EXPECT_EQ(club_picture("club_dialog_battle_1024x768.png"), "");
    press_key(platform::kKeyEscape);
    // The club manager's create and commission dialogs.
    auto* actions = st->services.find<quest::NpcServiceActions>();
    ASSERT_NE(actions, nullptr);
    quest::NpcServiceWindow window;
    quest::NpcServiceCall create{window, *st, s, quest::kServiceCreateClub, 0x3301, 0};
    actions->run(create);
    frame();
    EXPECT_EQ(club_picture("club_dialog_create_1024x768.png"), "");
    press_key(platform::kKeyEscape);
    ASSERT_FALSE(club().create_dialog_open);
    quest::NpcServiceCall commission{window, *st, s, quest::kServiceCommission, 0x3302, 0};
    actions->run(commission);
    EXPECT_EQ(club_picture("club_dialog_commission_1024x768.png"), "");
}

// The touch layout at 1280 x 720: the Members page with Tova selected, the
// notice being edited, the Hostile page with its battle times, and the
// yes/no question over the window.
TEST_F(ClubPictures, TheTouchWindowAndItsQuestion) {
    use_touch_screen();
    ASSERT_NO_FATAL_FAILURE(select_tova());
    EXPECT_EQ(club_picture("club_window_members_1280x720_touch.png"), "");
    click(button_rect(ClubButton::member_expel));
    ASSERT_EQ(club().current_question.variant, kQuestionYesNo);
    EXPECT_EQ(club_picture("club_dialog_question_1280x720_touch.png"), "");
    press_key(platform::kKeyEscape);
    click(button_rect(ClubButton::tab_hostile));
    click(layout().list_area.left + 20, row_y(0));
    ASSERT_EQ(club().selected_battle.id, 9u);
    EXPECT_EQ(club_picture("club_window_hostile_1280x720_touch.png"), "");
    click(button_rect(ClubButton::tab_notice));
    click(button_rect(ClubButton::compose));
    frame();
    ASSERT_EQ(club().text_focus, kFocusNotice);
    ui::edit_state_set_text(entry, "Raid at nine\nBring potions");
    frame();
    EXPECT_EQ(club_picture("club_window_notice_edit_1280x720_touch.png"), "");
}

// The members page of the sample's club as the window draws it, with the
// built-in fonts and the sample client's textures: the card, the four tabs,
// the three members (online first, Brann greyed) and the buttons by powers.
TEST_F(ClubWindowRoad, TheMembersPageAsAPicture) {
    ASSERT_NO_FATAL_FAILURE(open_members());
    EXPECT_EQ(club_picture("club_window_members_1024x768.png"), "");
}

// The notice page breaks its text by the window's line rule: a notice sent
// with CR LF line ends keeps its empty line, and a word wider than the list is cut
// into the longest pieces that fit instead of running past the window.
TEST_F(ClubWindowRoad, TheNoticePageCutsAWordWiderThanTheList) {
    land_club();
    const std::string word(70, 'W');
    deliver({cm::notice_text("Raid\r\n\r\n" + word)});
    press_key(hud::kClubKey);
    ASSERT_TRUE(club().window_open);
    ASSERT_EQ(club().page, ClubPage::notice);
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ui::UiDrawList list;
    draw_club_dialogs(ClubDrawContext{*st, club(), entry, &texts, fonts, own_character_id(*st), view_w, view_h}, list);
    const ui::UiRect a = layout().list_area;
    std::vector<std::string> lines;
    for (const ui::UiDrawCmd& c : list) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        if (!t || t->x != std::floor(a.left + 4) || t->y < a.top || t->y > a.bottom) continue;
        lines.push_back(t->text.str());
        float width = 0;
        {
            auto held = fonts.hold();
            width = static_cast<float>(ui::measure_ui_text(*held, t->style, t->text).width);
        }
        EXPECT_LE(width, a.width - 8) << t->text;
    }
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Raid");
    EXPECT_EQ(lines[1], "");
    std::string joined;
    for (std::size_t i = 2; i < lines.size(); ++i) joined += lines[i];
    EXPECT_EQ(joined, word);
}

// The window's buttons are built once a frame, by the input, and the drawing
// draws that list; a click that changes the page has the drawing build the
// new page's buttons in the same frame, never the old page's.
TEST_F(ClubWindowRoad, TheInputsButtonListIsDrawnAndATabClickRedrawsItInTheSameFrame) {
    land_club();
    press_key(hud::kClubKey);
    ASSERT_EQ(club().page, ClubPage::notice);
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    ClubButtonList kept;
    ClubContext c{*st, club(), s, entry, &texts, own_character_id(*st)};
    const ClubFrame f{view_w, view_h, false, &fonts, &kept};
    const auto step = [&](float x, float y, std::uint8_t left) {
        ui::FrameInput in = idle_frame_input(0.0f);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        update_club_window(c, f, in);
    };
    const auto drawn = [&] {
        ui::UiDrawList list;
        draw_club_dialogs(ClubDrawContext{*st, club(), entry, &texts, fonts, c.own_char_id, view_w, view_h, nullptr,
                                          &kept},
                          list);
        return list;
    };
    // A frame without a click: the drawing takes the input's list as it stands.
    step(0, 0, ui::kButtonUp);
    ASSERT_TRUE(kept.current);
    const std::size_t built = kept.rects.size();
    const ui::UiDrawList notice_page = drawn();
    EXPECT_FALSE(kept.current);  // it serves one frame
    EXPECT_EQ(kept.rects.size(), built);
    EXPECT_TRUE(test::has_text(notice_page, "Compose"));
    // The Members tab clicked: the same frame draws the Members page's buttons.
    const ui::UiRect tab = button_rect(ClubButton::tab_members);
    step(tab.left + tab.width / 2, tab.top + tab.height / 2, ui::kButtonPressed | ui::kButtonHeld);
    step(tab.left + tab.width / 2, tab.top + tab.height / 2, ui::kButtonReleased);
    ASSERT_EQ(club().page, ClubPage::members);
    EXPECT_FALSE(kept.current);
    const ui::UiDrawList members_page = drawn();
    EXPECT_TRUE(test::has_text(members_page, "Sub Master"));
    EXPECT_FALSE(test::has_text(members_page, "Compose"));
}

}  // namespace club_road_test
}  // namespace vanto::club

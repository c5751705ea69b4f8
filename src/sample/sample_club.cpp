#include "sample/sample_club.hpp"

namespace vanto::sample {

std::string sample_club_constants() {
    return "dwCLUB_PARTYNUM 3\r\ndwCLUB_DISSOLUTION_DAY 7\r\ndwCLUB_JOINBLOCK_DAY 3\r\n"
           "dwCLUB_BATTLE_TIMEMIN 60\r\ndwCLUB_BATTLE_TIMEMAX 240\r\ndwCLUB_BATTLE_DIS_TIME 30\r\n"
           "dwCLUB_DEATHMATCH_MEM 5\r\nbCLUB_BATTLE 1\r\nbCLUB_BATTLE_ALLIANCE 1\r\n"
           "GLCLUBRANK_0 10 0 100000\r\nGLCLUBRANK_1 20 0 500000\r\nGLCLUBRANK_2 30 0 1000000\r\n";
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> club_in_texts() {
    // EMCLUB_MEMBER_DEL_FB_FAIL is left out: its answer shows no notice.
    return {
        {"EMCLUB_NEW_FB_OK", {"The club %s was founded."}},
        {"EMCLUB_NEW_FB_BADNAME", {"The name %s is not allowed for a club."}},
        {"EMCLUB_MEMBER_DEL_FB_OK", {"The member was expelled."}},
        {"EMCLUB_NOTICE_FB_OK", {"The club notice was changed."}},
        {"CLUB_NOTICE", {"[%s] notice %s"}},
        {"CLUB_JOIN_ASK", {"Join the club %s? %s invites you."}},
        {"CLUB_BATTLE_ASK", {"The club %s challenges you to a club battle.", "Length: %s hour(s) %s minute(s).",
                             "Do you accept?"}},
        {"CLUB_BATTLE_BEGIN", {"The battle of %s against %s begins."}},
        {"ALLIANCE_ADD", {"%s and %s are allied."}},
        // The club window's words and questions (word 9 of CLUB_TEXT_STATIC and
        // index 2 of CLUB_BATTLE_INFO are left out: the window's own words stand in).
        {"CLUB_WINDOW_NAME_STATIC", {"Club"}},
        {"CLUB_TEXT_STATIC", {"Name", "Level", "Master", "Founded", "Badge", "Dismissal", "Alias", "Members",
                              "Alliance", "", "Win", "Lose", "Draw", "Ally record"}},
        {"CLUB_BUTTON", {"Expel", "Dismiss", "Badge", "", "Alias", "Cancel Dismission", "Withdraw",
                         "Members", "Notice", "Alliance", "Compose", "Sub Master", "Disband", "Battles", "Terminate",
                         "Surrender", "Hand over"}},
        {"CLUB_GRADE", {"Fledgling", "Sworn", "Renowned"}},
        {"SUBMASTER_OPTION", {"Powers", "Recruit", "Expel", "Announcement", "Badge", "Authenticate", "Club Challenge"}},
        {"CLUB_BATTLE_MODAL", {"Opponent", "Length", "Hour", "Mins"}},
        {"CLUB_BATTLE_MODAL_WINDOW_TITLE", {"Club battle"}},
        {"CLUB_BATTLE_MODAL_INFO", {"Challenge this club to a battle?"}},
        {"ALLIANCE_BATTLE_MODAL_INFO", {"Challenge this alliance to a battle?"}},
        {"MODAL_BUTTON", {"OK", "Cancel", "Yes", "No"}},
        {"PRIVATE_MARKET_MAKE_BUTTON", {"OK", "Cancel"}},
        {"CLUB_BATTLE_INFO", {"Kill:%d(%d) Death:%d(%d)", "Starts: %04d/%02d/%02d %02d:%02d", "",
                              "Truce from: %04d/%02d/%02d %02d:%02d", "Allied"}},
        {"CLUB_KICK_MEMBER", {"Expel %s from the club?"}},
        {"CLUB_BREAKUP", {"Dismiss the club? It ends after the waiting days."}},
        {"CLUB_MAKE_OPEN_MESSAGE", {"Name your new club (at most 10 characters)."}},
        {"MODAL_COMMISSION", {"Set the commission rate (%)."}},
        {"CLUB_BATTLE_ARMISTICE_ASK",
         {"The club %s offers a truce.", "The battle ends when you accept.", "Do you accept?"}},
        {"EMCLUB_MEMBER_NICK_FB_OK", {"Your alias is now %s."}},
        {"EMCLUBSUBMASTER_FB_OK", {"The powers were changed."}},
        {"EMCLUB_BATTLE_REQ_FB_OK", {"The challenge was sent."}},
        {"CLUB_LOADMARK_FAIL", {"%s can't be the club badge.", "%s was not found in your folders.",
                                "Use PNG, JPEG, BMP, TGA or ICO: %s"}},
    };
}

}  // namespace vanto::sample

#include "sample/sample_club_war.hpp"

namespace vanto::sample {

std::string sample_club_war_constants() { return "fCDCERTIFY_TIME 20\r\nfMAX_COMMISSION 12.5\r\n"; }

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> club_war_in_texts() {
    return {
        {"CLUB_BATTLE_TIME", {"War Time"}},
        {"CLUB_CD_CERTIFY_GAUGE", {"Certifying"}},
        {"CW_RANKING_TITLE", {"Club War Ranking", "Club War Ranking (final)"}},
        {"CW_RANKING_TITLE2", {"Club", "Kill", "Dead"}},
        {"PVP_CDM_RANKING_TEXT", {"Rank", "Club", "Score"}},
        {"CLUB_DEATHMATCH_LAND", {"Club Death Match"}},
        {"CLUB_BATTLE_LAND", {"You entered a club war region."}},
        {"CLUB_BATTLE_CERTIFY_START", {"%s of %s started certifying at %s."}},
        {"CLUB_BATTLE_CERTIFY_START_EX", {"%s of %s (alliance of %s) started certifying at %s."}},
        {"EMCDCERTIFY_FAIL", {"The certification failed."}},
        {"EMCDCERTIFY_OK", {"The certification started."}},
        {"EMCDCERTIFY_BADNPC", {"This NPC can't certify the region."}},
        {"EMCDCERTIFY_NOTMASTER", {"Only the club master or its certifier can certify."}},
        {"EMCDCERTIFY_AREADYCERTIFY", {"Your club already holds this region."}},
        {"EMCDCERTIFY_OTHERCERTIFING", {"Another club is certifying."}},
        {"EMCDCERTIFY_AREADYGUID", {"Your club already holds a region."}},
        {"EMCDCERTIFY_NOTTIME", {"Regions can be certified only during the club war."}},
        {"EMCDCERTIFY_DISTANCE", {"You are too far from the NPC."}},
        {"EMCDCERTIFY_NOTITEM", {"The certification needs an item you don't have."}},
        {"EMCDCERTIFY_NOTCONDITION", {"Your club doesn't meet the conditions."}},
        {"EMCDCERTIFY_AREADY", {"The region is being certified."}},
        {"EMCDCERTIFY_HAVEGUIDCLUB", {"Your alliance already holds a region."}},
        {"EMCDCERTIFY_ING_TIMEOUT", {"The certification timed out."}},
        {"EMCDCERTIFY_ING_DISTANCE", {"The certification stopped: you moved too far away."}},
        {"EMCDCERTIFY_ING_DIE", {"The certification stopped: you were knocked out."}},
        {"EMCDCERTIFY_COMPLETE", {"The certification is complete."}},
        {"EMCDCERTIFY_ING_TIMEOUT_EX", {"%s of %s stopped certifying at %s: time ran out."}},
        {"EMCDCERTIFY_ING_DISTANCE_EX", {"%s of %s stopped certifying at %s: too far away."}},
        {"EMCDCERTIFY_ING_DIE_EX", {"%s of %s stopped certifying at %s: knocked out."}},
        {"EMGUIDCLUB_CERTIFIED", {"%s now holds %s."}},
        {"EMGUIDCOMMISSION_FB_FAIL", {"The commission couldn't be changed."}},
        {"EMGUIDCOMMISSION_FB_OK", {"The commission is now %.1f%%."}},
        {"EMGUIDCOMMISSION_FB_RANGE", {"That commission rate is out of range."}},
        {"EMGUIDCOMMISSION_FB_NOTCLUB", {"Only the master of the holding club can set the commission."}},
        {"EMGUIDCOMMISSION_FB_ALREADY", {"The commission was changed a short while ago."}},
        {"EMGUIDCOMMISSION_FB_BATTLE", {"The commission can't change during the club war."}},
        {"LAND_TRADE_NEW_COMMISSION", {"The region's commission is now %.1f%%."}},
        {"LAND_TRADE_NEW_RV_COMMISSION", {"The region's commission will be %.1f%%."}},
    };
}

}  // namespace vanto::sample

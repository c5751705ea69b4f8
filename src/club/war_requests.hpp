#pragma once
// What the player asks of the club war at an NPC (a region's certification
// and its trade commission), with the local checks that spare requests the
// server would refuse, and the war's frame duties: its clocks, the ranking
// requests the state asks for and, in the touch layout, the taps on the
// ranking panels' titles.
#include <cstdint>
#include <memory>
#include <string_view>

#include "club/club_state.hpp"

namespace vanto::game {
struct GameState;
}
namespace vanto::net {
struct NetSession;
}
namespace vanto::ui {
struct FrameInput;
class FontCell;
}
namespace vanto::data {
struct GameTextTable;
}
namespace vanto::game {
class StageHost;
}

namespace vanto::club {

// "CD verification" at the NPC: sends 3672 on the field connection, or posts why not.
void request_cd_certify(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id);
// The commission question's answer: sends 3682 on the agent connection, or posts why not.
void request_region_commission(game::GameState& state, ClubState& club, net::NetSession& session,
                               std::uint32_t npc_id, float rate);
// The commission question's text as a rate: blanks and trailing percent signs
// go; text that is no number gives -1.
float parse_commission_text(std::string_view text);

// The clocks by the frame time, then each request the state asks for, once.
void run_club_war_duties(ClubWarState& war, net::NetSession& session, float frame_time);

// Touch layout: a press on a ranking panel's title, released on the same
// title, folds or unfolds both panels' lists. True when it toggled.
bool handle_war_title_taps(const game::GameState& state, ClubWarState& war, const ui::FrameInput& in,
                           std::uint32_t width, std::uint32_t height);

// The club war's part of the club feature on the game stage.
class ClubWarStage {
public:
    ClubWarStage();
    ~ClubWarStage();
    // The notices' row and their club-event follow-up, the region hand-offs,
    // the frame duties' step (ahead of the battlefield's), the HUD's row and
    // the panels' touch shapes.
    void attach(game::StageHost& host, ClubState& club, const data::GameTextTable* texts, ui::FontCell* fonts);
    // "CD verification" of the NPC service menu.
    void link(game::StageHost& host, ClubState& club);

private:
    class Step;
    std::unique_ptr<Step> step_;
};

}  // namespace vanto::club

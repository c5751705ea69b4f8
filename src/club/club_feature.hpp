#pragma once
// The club as a feature of the game stage: it keeps the club record, applies
// the server's club messages, keeps the clubs of the players in view and
// answers the neighbours' questions about clubs (badges for the stage build
// and the appearing players, club names for the name plates, the alliance and
// the battle list for the hostility rule).
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "club/club_buttons.hpp"
#include "club/club_rename.hpp"
#include "club/club_rows.hpp"
#include "club/club_state.hpp"
#include "club/war_requests.hpp"
#include "game/club_text_field.hpp"
#include "game/dispatch.hpp"
#include "game/stage_feature.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "game/name_plates.hpp"
#include "game/player_menu.hpp"
#include "game/stage_build.hpp"
#include "inven/request_box.hpp"

namespace vanto::net {
struct NetSession;
}
namespace vanto::data {
struct GameTextTable;
}
namespace vanto::ui {
class FontCell;
struct EditState;
}

namespace vanto::club {

// What the stage lends the club window: the in-game texts, the shared text
// entry and the interface fonts (none: the window draws nothing).
struct ClubLoan {
    const data::GameTextTable* texts = nullptr;
    ui::EditState* entry = nullptr;
    ui::FontCell* fonts = nullptr;
};

class ClubFeature final : public game::StageFeature,
                          public game::ClubMarks,
                          public game::ClubWars,
                          public game::ClubNames,
                          public game::PlayerAppeared,
                          public game::ObjectLeft,
                          public game::GameWindows,
                          public game::ClubMenu,
                          public game::ClubTextField,
                          public inven::ClubRequestList {
public:
    ClubFeature();
    explicit ClubFeature(ClubLoan loan);
    ~ClubFeature() override;
    std::string_view name() const override { return "club"; }
    // Registers the club message row, offers the club's services and the
    // badge registry, and joins the appear and leave signals.
    void attach(game::StageHost& host) override;
    // The NPC service menu's club entries: "Create club", "Upgrade club" and "Commission".
    void link(game::StageHost& host) override;
    // The players of the old map are gone with it, and their clubs with them.
    void map_changed(game::GameState& state) override;

    ClubState& state() { return club_; }
    const ClubState& state() const { return club_; }

    void find_or_request_club_mark(game::ClubPart& club, std::uint32_t club_id, std::uint32_t badge_version) override;
    // The battle list, and the club war's lands while their contests run.
    game::ClubWarFacts club_war_facts(const game::GameState& state) const override;
    bool allied_club(const game::GameState& state, std::uint32_t club) const override;
    // 0 for a club battle, 1 for an alliance battle; none without a battle.
    std::optional<std::uint8_t> club_battle_kind(const game::GameState& state, std::uint32_t club) const override;
    // The name of a club the own record knows: the own club, an allied club or an opponent.
    std::string_view club_name(const game::GameState& state, std::uint32_t player) const override;
    void player_appeared(game::GameState& state, const net::PlayerRecord& record) override;
    void object_left(game::GameState& state, std::uint16_t kind, std::uint32_t id) override;
    // The own character's death closes the club's window and dialogs.
    void close_game_windows(game::GameState& state) override;
    void reset_death_screen(game::GameState&) override {}

    // The player menu's club entries for another player, and what they start.
    void club_entries(const game::GameState& state, std::uint32_t target,
                      std::vector<std::string_view>& out) const override;
    void club_confirmation(game::GameState& state, game::ClubConfirmation confirmation) override;
    void club_battle(game::GameState& state, game::ClubBattleDeclaration declaration) override;
    std::uint32_t club_battle_setting(const game::GameState& state) const override;

    // The window's notice, the create-club name or the question's text box
    // while it holds the typed text.
    std::optional<ui::UiRect> club_text_field_rect(const game::GameState& state, std::uint32_t width,
                                                   std::uint32_t height) const override;

    // The server's questions (join, alliance, mastership, battle, armistice)
    // wait in the request box; the window passes over them. Each entry's text
    // is the question's reference expanded by the in-game texts.
    std::size_t club_request_count() const override;
    inven::ClubRequestEntry club_request(std::size_t index) const override;
    void remove_club_request(std::size_t index) override;
    void answer_club_notice(game::GameState& state, net::NetSession& session, std::uint8_t kind,
                            std::span<const std::uint8_t, 8> args, bool accepted) override;

private:
    ClubState club_;
    ClubOwnRename own_rename_{club_};  // the own character's rename reaches the member entry
    game::GameState* game_ = nullptr;
    ClubLoan loan_;
    net::NetSession* session_ = nullptr;
    std::unique_ptr<ui::EditState> own_entry_;  // the text entry when the stage lends none
    // The request box's texts by question, expanded once per question text.
    struct ExpandedText {
        std::string reference;
        std::string text;
    };
    mutable std::vector<ExpandedText> request_texts_;
    std::vector<ClubListRow> drawn_rows_;  // the list page's rows, rebuilt in place each frame
    ClubRowWords drawn_row_words_;         // their words from the word table, read once per table
    ClubButtonList drawn_buttons_;         // the window's buttons, built once a frame
    ClubWarStage war_stage_;
};

}  // namespace vanto::club

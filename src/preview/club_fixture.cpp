#include "preview/club_fixture.hpp"

#include <fmt/format.h>

#include "club/badge_chooser.hpp"
#include "club/badge_pictures.hpp"
#include "club/club_feature.hpp"
#include "game/game_state.hpp"
#include "platform/log.hpp"
#include "preview/fixtures.hpp"
#include "preview/preview_input.hpp"
#include "ui/dynamic_image.hpp"

namespace vanto::preview {

namespace {

constexpr std::string_view kClubLog = "VantoClient::preview";
constexpr std::uint32_t kBadgeBackground = 0xFF8B1A1A;
constexpr std::uint32_t kBadgeShield = 0xFFE8C04A;
constexpr std::uint32_t kOpponentClub = 90;

void fill_club(game::GameState& state, club::ClubState& club) {
    const std::string own_name = state.own_info ? state.own_info->name : state.own_actor.label;
    const math::Vec3 own = state.own_actor.position;
    club::ClubInfo& info = club.info;
    info.club_id = kPreviewClubId;
    info.name = std::string(kPreviewClubName);
    info.master_id = state.own_id;
    info.master_name = own_name;
    info.founded_at = 1731000000;
    info.dissolution_at = 2678400;
    info.notice = "Welcome to Vastrelon!\nClub war every Saturday 9 PM.\nBring potions and be on time.";
    info.badge_version = kPreviewBadgeVersion;
    info.alliance_id = kPreviewClubId;
    info.battle_record = {12, 3, 1};
    info.alliance_battle_record = {4, 1, 0};
    info.alliance_clubs[kPreviewClubId] = std::string(kPreviewClubName);
    info.alliance_clubs[78] = "Vanto Knights";
    info.members[state.own_id] = {own_name, {own.x, own.z}, state.own_id, 0, 0, state.map_id, true};
    for (std::size_t i = 0; i < kClubMemberNames.size(); ++i) {
        const std::uint32_t id = 1000 + static_cast<std::uint32_t>(i);
        const std::uint32_t powers = i == 1 ? 63 : i == 2 ? 5 : 0;
        info.members[id] = {std::string(kClubMemberNames[i]),
                            {own.x + 40.0f * static_cast<float>(i), own.z - 25.0f * static_cast<float>(i)},
                            id,
                            powers,
                            0,
                            i % 2 == 0 ? state.map_id : 0,
                            i % 3 != 2};
    }
    club::ClubBattle battle;
    battle.opponent_name = "Night Owls";
    battle.opponent_id = kOpponentClub;
    battle.start_at = 1731200000;
    battle.end_at = 1731203600;
    battle.kills = 7;
    battle.deaths = 4;
    battle.kill_tally = 1;
    battle.death_tally = 0;
    info.battles[kOpponentClub] = battle;
    club.nickname = std::string(kPreviewClubName);
    ui::upload_dynamic_image(club.badge_cache.entries, kPreviewClubId, kPreviewBadgeVersion, preview_badge_pixels());
    for (auto& [id, player] : state.player_map) {
        if (id == state.own_id) continue;
        club::PlayerClubMarks& marks = club.players[id];
        marks.club_id = kPreviewClubId;
        marks.badge_version = kPreviewBadgeVersion;
        marks.master_id = state.own_id;
    }
    state.club.club_id = kPreviewClubId;
    state.club.name = std::string(kPreviewClubName);
}

void select_member(club::ClubState& club, std::uint32_t id) { club.selected_member = {1, id}; }

}  // namespace

std::vector<std::uint32_t> preview_badge_pixels() {
    std::vector<std::uint32_t> px(ui::kClubBadgeWidth * ui::kClubBadgeHeight, kBadgeBackground);
    const auto shield = [&](std::size_t row, std::size_t from, std::size_t to) {
        for (std::size_t c = from; c <= to; ++c) px[row * ui::kClubBadgeWidth + c] = kBadgeShield;
    };
    for (std::size_t row : {1, 2}) shield(row, 2, 12);
    for (std::size_t row = 3; row <= 6; ++row) {
        shield(row, 2, 4);
        shield(row, 10, 12);
    }
    shield(7, 3, 4);
    shield(7, 10, 11);
    shield(8, 4, 10);
    shield(9, 5, 9);
    return px;
}

std::string club_join_question(std::string_view master) {
    return fmt::format("Do you want to join the '{}' guild ? (Master: '{}')", kPreviewClubName, master);
}

Result<void> club_fixture(PreviewContext& ctx) {
    game::GameState* state = ctx.game();
    const auto value = preview_variable(kClubVariable);
    if (!state || !value) return {};
    auto* feature = state->services.find<club::ClubFeature>();
    if (!feature) {
        log::warn(kClubLog, "{}: the club feature is not on the stage", kClubVariable);
        return {};
    }
    club::ClubState& club = feature->state();
    fill_club(*state, club);
    const std::string& v = *value;
    club.window_open = v != "ask" && v != "tag" && v != "make";
    club.page = club::ClubPage::notice;
    if (v == "ask") {
        club.current_question = {club::kQuestionYesNo, 12, 1, club_join_question(kClubMemberNames[0])};
    } else if (v == "sub") {
        club.page = club::ClubPage::members;
        select_member(club, 1001);
        club.powers_dialog = {true, 1001, 5};
    } else if (v == "make") {
        club.create_dialog_open = true;
        club.create_dialog_npc = 1;
    } else if (v == "nick") {
        club.current_question = {club::kQuestionTextInput, 0, 0, "Please enter the nickname."};
    } else if (v == "union") {
        club.page = club::ClubPage::alliance;
    } else if (v == "write") {
        club.notice_editing = true;
    } else if (v == "badge") {
        const std::vector<std::uint32_t> px = preview_badge_pixels();
        const std::filesystem::path path = "preview.png";
        ui::insert_dynamic_image(club::dynamic_image_name(path), ui::kClubBadgeWidth, ui::kClubBadgeHeight,
                                 ui::argb_to_rgba_bytes(px));
        club::open_badge_chooser(club);
        club.chooser.chosen_picture = club::ChosenPicture{path, px};
    } else if (v == "picker") {
        club::open_badge_chooser(club);
    } else if (v == "battle") {
        club.page = club::ClubPage::hostile;
        club.selected_battle = {1, kOpponentClub};
    } else if (v == "members") {
        club.page = club::ClubPage::members;
        select_member(club, 1001);
    } else if (v == "battle_dlg") {
        club.battle_application = club::ClubState::BattleApplication{"Night Owls", 0, 90, false};
    }
    return {};
}

}  // namespace vanto::preview

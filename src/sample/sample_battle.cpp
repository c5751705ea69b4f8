#include "sample/sample_battle.hpp"

#include <array>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"
#include "sample/sample_worldmap.hpp"

namespace vanto::sample {

namespace sample_battle_detail {

struct Picture {
    std::string_view id;
    std::string_view file;
    std::array<std::uint8_t, 3> fill, mark;
    float x = 0, y = 0;  // the control's place in its row (the class pictures are placed by their rows' keys)
};

// A class picture: a framed square in the class's colour with a lighter
// chevron; the WIN picture a green one.
constexpr std::array<Picture, 5> kPictures{{
    {"CTF_RESULT_RANKSLOT_IMAGE_BRAWLER_MALE", "rank_brawler.png", {150, 60, 40}, {255, 200, 150}},
    {"CTF_RESULT_RANKSLOT_IMAGE_SWORDMAN_MALE", "rank_swordman.png", {60, 80, 150}, {190, 210, 255}},
    {"CTF_RESULT_RANKSLOT_IMAGE_ARCHER_FEMALE", "rank_archer.png", {50, 120, 60}, {190, 250, 180}},
    {"CTF_RESULT_RANKSLOT_IMAGE_SHAMAN_FEMALE", "rank_shaman.png", {110, 60, 140}, {230, 190, 255}},
    {"CAPTURE_THE_FLAG_RESULT_RANKSLOT_IMAGE_WIN", "rank_win.png", {40, 130, 40}, {230, 255, 120}, 45, 1},
}};
constexpr int kSide = 30;

std::vector<std::uint8_t> picture(const Picture& p) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kSide * kSide * 4));
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
            const int dx = x < kSide / 2 ? kSide / 2 - x : x - kSide / 2 + 1;
            const bool chevron = y >= 8 + (kSide / 2 - dx) && y < 13 + (kSide / 2 - dx) && dx < 11;
            std::uint8_t* q = &px[static_cast<std::size_t>((y * kSide + x) * 4)];
            const auto& c = edge || chevron ? p.mark : p.fill;
            q[0] = c[0];
            q[1] = c[1];
            q[2] = c[2];
            q[3] = 255;
        }
    return png_bytes(kSide, kSide, 4, px.data());
}

}  // namespace sample_battle_detail

std::vector<TouchControl> battle_popup_controls() {
    std::vector<TouchControl> out;
    for (const auto& p : sample_battle_detail::kPictures)
        out.push_back({p.id, p.x, p.y, static_cast<float>(sample_battle_detail::kSide),
                       static_cast<float>(sample_battle_detail::kSide), p.file});
    return out;
}

Result<void> write_sample_battle_textures(const std::filesystem::path& root) {
    for (const auto& p : sample_battle_detail::kPictures)
        if (auto w = write_under(root, "textures/" + std::string(p.file), sample_battle_detail::picture(p)); !w) return w;
    return {};
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> battle_in_texts() {
    return {
        {"ZURODIV_REGISTER_FB_NOTPOSSIBLE", {"Zurodiv Wars takes no registrations now."}},
        {"ZURODIV_REGISTER_FB_INVALID_CHANNEL", {"Zurodiv Wars is fought on channel 0 only."}},
        {"ZURODIV_REGISTER_FB_INVALID_CHARID", {"This character can't register for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_INVALID_SCHOOL", {"Your school can't register for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_LEVEL_LOW", {"Your level is too low for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_ALREADY_REG", {"You are already registered for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_ALREADY_QUEUE", {"You are already waiting for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_QUEUED", {"Zurodiv Wars is full: you wait in the queue."}},
        {"ZURODIV_REGISTER_FB_REGISTERED", {"You are registered for Zurodiv Wars."}},
        {"ZURODIV_REGISTER_FB_CANCEL_REG", {"Your Zurodiv Wars registration is cancelled."}},
        {"ZURODIV_REGISTER_FB_CANCEL_FAIL", {"The Zurodiv Wars registration could not be cancelled."}},
        {"ZURODIV_REJOIN_FB_FAILED", {"You could not rejoin Zurodiv Wars."}},
        {"ZURODIV_REJOIN_FB_NOTPOSSIBLE", {"Zurodiv Wars can't be rejoined now."}},
        {"ZURODIV_REJOIN_FB_NOT_REGISTERED", {"You are not registered for Zurodiv Wars."}},
        {"ZURODIV_REJOIN_FB_INVALID_CHARID", {"This character can't rejoin Zurodiv Wars."}},
        {"ZURODIV_REJOIN_FB_INBATTLE", {"You are already in the Zurodiv Wars battle."}},
        {"ZURODIV_CAPTURE_INFO", {"The %s tower was captured by %s."}},
        {"ZURODIV_WINNER_INFO", {"%s wins Zurodiv Wars!"}},
        {"ZURODIV_WINNER_INFO_FULL_CAPTURE", {"%s holds every tower and wins Zurodiv Wars!"}},
        {"ZURODIV_WINNER_INFO_FAILED", {"Zurodiv Wars ended with no winner."}},
        {"SCHOOLWARS_REGISTER_FB_NOTPOSSIBLE", {"School Wars takes no registrations now."}},
        {"SCHOOLWARS_REGISTER_FB_INVALID_CHANNEL", {"School Wars is fought on channel 0 only."}},
        {"SCHOOLWARS_REGISTER_FB_INVALID_CHARID", {"This character can't register for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_INVALID_SCHOOL", {"Your school can't register for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_LEVEL_LOW", {"Your level is too low for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_ALREADY_REG", {"You are already registered for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_ALREADY_QUEUE", {"You are already waiting for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_QUEUED", {"School Wars is full: you wait in the queue."}},
        {"SCHOOLWARS_REGISTER_FB_QUEUED_NUM", {"Your place in the School Wars queue: %d."}},
        {"SCHOOLWARS_REGISTER_FB_REGISTERED", {"You are registered for School Wars."}},
        {"SCHOOLWARS_REGISTER_FB_CANCEL_REG", {"Your School Wars registration is cancelled."}},
        {"SCHOOLWARS_REGISTER_FB_CANCEL_FAIL", {"The School Wars registration could not be cancelled."}},
        {"SCHOOLWARS_REGISTER_FB_CONTRI_LOW", {"You need more contribution points for School Wars."}},
        {"SCHOOLWARS_REJOIN_FB_FAILED", {"You could not rejoin School Wars."}},
        {"SCHOOLWARS_REJOIN_FB_NOTPOSSIBLE", {"School Wars can't be rejoined now."}},
        {"SCHOOLWARS_REJOIN_FB_NOT_REGISTERED", {"You are not registered for School Wars."}},
        {"SCHOOLWARS_REJOIN_FB_INVALID_CHARID", {"This character can't rejoin School Wars."}},
        {"SCHOOLWARS_REJOIN_FB_INBATTLE", {"You are already in the School Wars battle."}},
        {"SCHOOLWARS_WINNER_INFO", {"%s wins School Wars!"}},
        {"SCHOOLWARS_WINNER_INFO_FULL_CAPTURE", {"%s reached the score and wins School Wars!"}},
        {"SCHOOLWARS_WINNER_INFO_FAILED", {"School Wars ended with no winner.%s"}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_NOTPOSSIBLE", {"Capture the Flag takes no registrations now."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHANNEL", {"Capture the Flag is played on channel 0 only."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_INVALID_CHARID", {"This character can't register for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_INVALID_SCHOOL", {"Your school can't register for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_INVALID_TEAM", {"That team can't be chosen."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_LEVEL_LOW", {"Your level is too low for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_ALREADY_REG", {"You are already registered for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_OTHER_TEAM", {"You are registered for the other team."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_TEAM_A_FULL", {"The Red Team is full."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_TEAM_B_FULL", {"The Blue Team is full."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_REGISTERED_A", {"You are registered for the Red Team."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_REGISTERED_B", {"You are registered for the Blue Team."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_TEAM_A_BALANCE", {"The Red Team has too many players: join the Blue Team."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_TEAM_B_BALANCE", {"The Blue Team has too many players: join the Red Team."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_CANCEL_REG", {"Your Capture the Flag registration is cancelled."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_CANCEL_FAIL", {"The Capture the Flag registration could not be cancelled."}},
        {"CAPTURE_THE_FLAG_REGISTER_FB_CONTRI_LOW", {"You need more contribution points for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_FAILED", {"You could not rejoin Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_NOTPOSSIBLE", {"Capture the Flag can't be rejoined now."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_NOT_REGISTERED", {"You are not registered for Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_INVALID_CHARID", {"This character can't rejoin Capture the Flag."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_INBATTLE", {"You are already in the Capture the Flag battle."}},
        {"CAPTURE_THE_FLAG_REJOIN_FB_INVALID_TEAM", {"You are registered for the other team."}},
        {"PVP_SCHOOLWARS_DOUBLE_POINT_ON", {"Double points! Every kill counts twice."}},
        {"PVP_SCHOOLWARS_DOUBLE_POINT_OFF", {"Double points are over."}},
        // The competition window. Every key it reads is here, so no lookup
        // misses; an empty entry stands for an index left out, whose built-in
        // text shows.
        {"COMPETITION_WINDOW", {"Battlefields", "Close"}},
        {"COMPETITION_BUTTON", {"Zurodiv Wars", "School Wars", "Capture the Flag"}},
        {"COMPETITION_CTF_BATTLE_INFO_TEXT", {"[About the battle]", "* Goal :", "* Match :", " vs ", "* Players : ", ""}},
        {"COMPETITION_CTF_BATTLE_INFO_OBJECTIVE_DESC", {"Hold the %d towers", "The school that holds them longest wins."}},
        {"COMPETITION_CTF_BATTLE_INFO_PLAYERS", {"%d / %d players a school"}},
        {"COMPETITION_CTF_BATTLE_INFO_MAXLEVEL", {"Level %d and up"}},
        {"COMPETITION_CTF_BATTLE_AWARD_TEXT", {"[Rewards]", "Win: ", "Loss: "}},
        {"COMPETITION_CTF_BATTLE_AWARD_TYPE", {"", "Contribution points", "", "%d random buffs"}},
        {"COMPETITION_CTF_BATTLE_STATIC", {"[Next battle]", "Starts", "Ends", "", ""}},
        {"COMPETITION_CTF_BATTLE_PROGRESS_TEXT", {"Registration", "Battle", "Rewards"}},
        {"COMPETITION_CTF_BATTLE_TEXT",
         {"Participate", "Cancel", "", "Not open", "", "Entry Stand By", "Registration open", "", "", "Channel 0",
          "Entry In Queue", "Join Battle"}},
        {"COMPETITION_CTF_HISTORY", {"[Last battle]", "Time", "Winner", "Reward buffs", "", "None", "[NO.1]"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_TEXT",
         {"[About the battle]", "* Goal :", "* Match :", " vs ", "* Players : ", "* Level :", "* Score to win :",
          "* Contribution :"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_OBJECTIVE_DESC", {"Defeat players of the other schools", ""}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_PLAYERS", {"%d players a school"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_MAXLEVEL", {"Level %d and up"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_CONTRI", {"%I64d points and up"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_INFO_MAXSCORE", {"%d kills"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_AWARD_TEXT", {"[Rewards]", "Win: ", "Loss: "}},
        {"COMPETITION_SCHOOLWARS_BATTLE_AWARD_TYPE", {"", "Contribution points", "", "PVP medals", ""}},
        {"COMPETITION_SCHOOLWARS_BATTLE_STATIC", {"[Next battle]", "Starts", "Ends", "", ""}},
        {"COMPETITION_SCHOOLWARS_BATTLE_PROGRESS_TEXT", {"Registration", "Battle", "Rewards"}},
        {"COMPETITION_SCHOOLWARS_BATTLE_TEXT",
         {"Participate", "Cancel", "", "Not open", "", "Entry Stand By", "Registration open", "", "", "Channel 0",
          "Entry In Queue", "Join Battle"}},
        {"COMPETITION_SCHOOLWARS_HISTORY", {"[Last battle]", "Time", "Winner", "TOP 10", "None", "[NO.1]"}},
        {"COMPETITION_CAPTURE_THE_FLAG_BATTLE_TEXT",
         {"Participate", "Cancel", "", "Not Possible", "", "", "Registration open", "", "", "Channel 0", "Join Battle",
          "Red Team Stand By", "Blue Team Stand By", "", ""}},
        {"COMPETITION_CAPTURE_THE_FLAG_BATTLE_PROGRESS_TEXT", {"Registration", "Battle", "Rewards"}},
        {"COMPETITION_CAPTURE_THE_FLAG_BATTLE_STATIC", {"Starts", "Ends", "", "Entry"}},
        {"COMPETITION_CAPTURE_THE_FLAG_HISTORY", {"Time", "Winner", "TOP 10", "None", "[NO.1]"}},
        {"PVP_CAPTURE_THE_FLAG_TEAM_TEXT", {"Red Team", "Blue Team"}},
        {"PVP_CAPTURE_THE_FLAG_INFO_TEXT",
         {"Target", "Rules", "Reward", "%s against %s", "%d players a team", "Level %d and up", "First to %d points",
          "Winners :", "Losers :", "", "Contribution: %I64d points and up"}},
        {"PVP_CAPTURE_THE_FLAG_REWARD_TEXT", {"Victory reward", "Participation reward"}},
        {"PVP_CAPTURE_THE_FLAG_INFO_TARGET", {"Carry the other team's flag home to score."}},
        // The ranking popups' texts; the empty indexes take the built-in
        // texts (the heal and score headings, the third school's tab, the
        // exit label and the result button's).
        {"CTF_RESULT_TEXT_BASE", {"Rank", "School", "Class", "Name", "Kill", "Death", "", "Rebirth", "Point", "Damage", ""}},
        {"CTF_RESULT_BUTTON", {"Total", "OV", "VK", "", "Close"}},
        {"CTF_RESULT_TEXT", {"", "Result"}},
        {"COMPETITION_TOPRANKING", {"Close", "TOP 10 Rank"}},
        {"COMPETITION_TOPRANKING_TEXT", {"Rank", "School", "Class", "Name"}},
        {"SCHOOLWARS_TOPRANKING", {"Close", "School Wars TOP 10"}},
        {"SCHOOLWARS_TOPRANKING_TEXT", {"Rank", "School", "Class", "Name"}},
        {"CAPTURE_THE_FLAG_TOPRANKING", {"Close", "Capture the Flag TOP 10"}},
        {"CAPTURE_THE_FLAG_TOPRANKING_TEXT", {"Rank", "Result", "Team", "School", "Class", "Name"}},
    };
}

std::string sample_school_constants() { return "strSCHOOL_NAME Orvane Velkar Tesmir\r\n"; }

std::string sample_battle_controls() {
    // Only a few of the window's controls: the rest take their built-in
    // places and solid fallbacks. The pictures are cells of the shared icon
    // sheet (8 x 2 squares of 32 x 32) and the sample field's map.
    struct Control {
        std::string_view id;
        int x, y, w, h;
        std::string_view texture;
        int tx, ty, tw, th, sheet_w, sheet_h;
    };
    constexpr int kCell = 32;
    constexpr std::string_view kIcons = "sample_icons.tga";
    const auto cell = [&](std::string_view id, int x, int y, int w, int h, int n) {
        return Control{id, x, y, w, h, kIcons, (n % 8) * kCell, (n / 8) * kCell, kCell, kCell, 256, 64};
    };
    const std::array<Control, 7> controls{{
        {"COMPETITION_CTF_PAGE_INFO_MAP", 361, 37, 145, 145, kSampleFieldMinimap, 0, 0, 256, 256, 256, 256},
        // The School Wars battle group, 10 units lower than its built-in place.
        {"COMPETITION_SCHOOLWARS_PAGE_BATTLE", 5, 226, 248, 131, "", 0, 0, 0, 0, 0, 0},
        cell("COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON", 220, 79, 16, 16, 4),
        cell("COMPETITION_SCHOOLWARS_PAGE_HISTORY_RANKING_BUTTON_FLIP", 220, 79, 16, 16, 5),
        cell("COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL0", 150, 48, 16, 11, 1),
        cell("COMPETITION_CTF_PAGE_HISTORY_AUTHSCHOOL_IMAGE_SCHOOL1", 150, 48, 16, 11, 0),
        cell("COMPETITION_CAPTURE_THE_FLAG_PAGE_BATTLE_ICON_1", 37, 80, 40, 60, 8),
    }};
    std::string out;
    for (const Control& c : controls) {
        out += fmt::format("  <CONTROL Local=\"Common\" Id=\"{}\"><WINDOW_POS X=\"{}\" Y=\"{}\" W=\"{}\" H=\"{}\"/>", c.id,
                           c.x, c.y, c.w, c.h);
        if (!c.texture.empty())
            out += fmt::format("<TEXTURE SizeX=\"{}\" SizeY=\"{}\">{}</TEXTURE><TEXTURE_POS X=\"{}\" Y=\"{}\" W=\"{}\" "
                               "H=\"{}\"/>",
                               c.sheet_w, c.sheet_h, c.texture, c.tx, c.ty, c.tw, c.th);
        out += "</CONTROL>\n";
    }
    return out;
}

}  // namespace vanto::sample

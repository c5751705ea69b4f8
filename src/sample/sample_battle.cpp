#include "sample/sample_battle.hpp"

#include <array>
#include <cstdint>
#include <string>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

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
        // The battlefields' names, as the competition window's tabs read them.
        {"COMPETITION_BUTTON", {"Zurodiv Wars", "School Wars", "Capture the Flag"}},
    };
}

}  // namespace vanto::sample

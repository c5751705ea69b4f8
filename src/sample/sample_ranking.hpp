#pragma once
// The sample client's ranking pieces: the window's texts of the in-game text
// table (the ninth tab's caption is left out, so "Gunner" shows as the
// window's own word) and three of the icons the rows draw (the Brawler [M]
// and SwordsMan [M] class icons and the Orvane school icon; the other icons
// are missing, so their two-letter boxes show).
#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.hpp"

namespace vanto::sample {

// The lists the sample server and the loopback peer answer a ranking request
// with. A record marked `own` stands for the own character (its id and name)
// or the own club (its id and name), which only the server knows.
struct SampleRankPlayer {
    std::uint32_t character_id = 0;
    std::string_view name;
    std::uint16_t level = 1;
    std::uint32_t class_flags = 0;
    std::uint16_t school = 0;
    std::uint32_t online = 0;
    std::uint16_t club_id = 0;
    std::string_view club_name;
    std::uint64_t gold = 0;
    std::uint32_t kills = 0, deaths = 0;
    bool own = false;      // the own character
    bool own_club = false;  // in the own club
};
struct SampleRankClub {
    std::uint16_t club_id = 0;
    std::string_view name;
    std::uint16_t grade = 0, alliance = 0, online_members = 0;
    std::uint32_t wins = 0, losses = 0, draws = 0;
    bool own = false;
};
// A single row: kind 2 the Kill list, 3..8 a class list.
struct SampleRankRow {
    std::uint32_t kind = 2;
    std::uint16_t position = 0;
    SampleRankPlayer player;
};
// Fifteen of the richest (the own character at rank 12), in rank order.
std::span<const SampleRankPlayer> sample_rich_list();
// Four clubs, the own club second.
std::span<const SampleRankClub> sample_club_list();
// The Kill list at ranks 1, 2 and 6 and two Swords rows.
std::span<const SampleRankRow> sample_ranking_rows();
// A request this soon after the last answer is told to wait
// `kSampleRankingWait` seconds.
inline constexpr float kSampleRankingCooldown = 10.0f;
inline constexpr float kSampleRankingWait = 2.5f;

// Rows of gameintext.xml.
std::vector<std::pair<std::string_view, std::vector<std::string_view>>> ranking_in_texts();
// textures/br_m.png, textures/sm_m.png and textures/ov.png.
Result<void> write_sample_ranking_textures(const std::filesystem::path& root);

}  // namespace vanto::sample

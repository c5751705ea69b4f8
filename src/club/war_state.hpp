#pragma once
// The club's picture of the club war (CW) and the club death match (CDM):
// whether each contest runs and how long it has left, the region the player
// stands in and its holder, the two rankings the server sends, the own
// club's certification of a region and what the frame is to ask for next.
// Kept in the club record; the war notices write it, the frame duties count
// its clocks and the war HUD reads it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <string>
#include <vector>

namespace vanto::club {

inline constexpr std::size_t kCwRankSlots = 10;
// The death match rows a position may reach; a row beyond is dropped, so a
// stray position from the server cannot make the list take gigabytes. The
// panel shows the first ten.
inline constexpr std::size_t kMaxCdmRows = 1024;

struct CwRankRow {
    std::string name;
    std::uint32_t slot = 0;  // 0-based rank
    std::uint32_t char_id = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    friend bool operator==(const CwRankRow&, const CwRankRow&) = default;
};

// An empty row has an empty name and zeros.
struct CdmRankRow {
    std::string name;
    std::uint16_t rank = 0;
    std::uint16_t kills = 0;
    std::uint16_t deaths = 0;
    friend bool operator==(const CdmRankRow&, const CdmRankRow&) = default;
};

struct WarPoint {
    float x = 0;
    float y = 0;
};

struct ClubWarState {
    std::vector<CdmRankRow> cdm_rows;  // by position; positions never sent are empty rows
    CdmRankRow own_cdm_row;
    std::string region_owner_name;
    std::array<std::optional<CwRankRow>, kCwRankSlots> cw_rows{};
    std::optional<CwRankRow> own_cw_row;
    std::optional<WarPoint> title_press;  // touch layout: where a press on a panel title began
    float cw_seconds = 0;
    float cdm_seconds = 0;
    std::uint32_t region_id = 0;
    std::uint32_t cw_title_index = 0;
    std::uint32_t region_owner_club_id = 0;  // 0: none
    std::uint32_t region_owner_badge_version = 0;
    float certify_seconds = 0;  // since the own certification started
    bool cw_active = false;
    bool cdm_active = false;
    bool region_club_battle = false;
    bool region_death_match = false;
    // The region record's second and fourth flags: kept, used by nothing here.
    bool region_flag_b = false;
    bool region_flag_d = false;
    bool cw_panel_ready = false;
    bool cdm_panel_ready = false;
    bool panels_expanded = false;  // touch layout: the ranking panels show their lists
    bool want_cw_ranking = false;
    bool want_own_cw_row = false;
    bool want_cdm_ranking = false;
    bool certifying = false;
    // The texts the HUD found missing and has said so once (key, index): the
    // HUD asks for its texts every frame and changes nothing else here.
    mutable std::vector<std::pair<std::string, std::size_t>> missing_texts_said;
};

}  // namespace vanto::club

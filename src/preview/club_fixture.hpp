#pragma once
// The developer preview's club fixture (VANTO_CLUB): the own character leads
// a small active club (record, alliance, members, a running battle, the
// badge), every player in view carries its mark, and the value names the
// view to open: the club window on a tab, a dialog, the join prompt or the
// badge picker. Only the game itself writes this record, so the fixture does.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::preview {

struct PreviewContext;

inline constexpr std::string_view kClubVariable = "VANTO_CLUB";
inline constexpr std::uint32_t kPreviewClubId = 77;
inline constexpr std::uint32_t kPreviewBadgeVersion = 3;
inline constexpr std::string_view kPreviewClubName = "Vastrelon";
// The ten members' names (5, 4, 5, 4, 6, 5, 5, 4, 4 and 5 letters).
inline constexpr std::array<std::string_view, 10> kClubMemberNames{"Aldra", "Bren", "Cylia", "Dorn", "Elwynn",
                                                                   "Faryn", "Gavel", "Hask", "Iona", "Jorel"};

// The 16 x 11 badge: a gold shield on dark red, 0xAARRGGBB, rows top first.
std::vector<std::uint32_t> preview_badge_pixels();
// The join prompt's text for the club's master.
std::string club_join_question(std::string_view master);

Result<void> club_fixture(PreviewContext& ctx);

}  // namespace vanto::preview

#pragma once
// The ranking's state: the nine top lists the server fills, the request and
// its queue, the window's open, press, drag and scroll states, and the timers
// (the request's time-out, the server's wait, the age of the lists). The
// window's input and drawing and the replies all work on this one record.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "net/wire.hpp"
#include "ui/list_drag.hpp"

namespace vanto::net {
struct NetSession;
}

namespace vanto::ranking {

inline constexpr std::size_t kRankingCategories = 9;
// The tabs: 0 Kill, 1 Rich, 2 Guild (clubs), 3..8 the six classes.
inline constexpr std::uint64_t kKillCategory = 0;
inline constexpr std::uint64_t kRichCategory = 1;
inline constexpr std::uint64_t kGuildCategory = 2;
// The replies fill positions below this.
inline constexpr std::size_t kRankingPositions = 50;
// A request without an answer is given up after this long.
inline constexpr float kRankingTimeout = 8.0f;

// What a press began on.
enum class RankingTarget : std::int8_t { none = -1, close = 0, tab = 1, refresh = 2, row = 3, window = 4 };

struct RankingPlayer {
    std::string name;       // control characters kept, as the record has it
    std::string club_name;
    std::string label;       // the name as drawn: plain text, never translated
    std::string club_label;  // the club name as the tooltip shows it
    std::uint64_t gold = 0;
    std::uint32_t character_id = 0;
    std::uint32_t class_flags = 0;
    std::uint32_t kills = 0;
    std::uint32_t deaths = 0;
    std::uint16_t level = 0;
    std::uint16_t school = 0;
    std::uint16_t club_id = 0;  // 0: no club
    std::uint16_t badge_version = 0;
    std::uint8_t online = 0;
};

struct RankingClub {
    std::string name;
    std::string label;
    std::uint32_t wins = 0;
    std::uint32_t losses = 0;
    std::uint32_t draws = 0;
    std::uint16_t club_id = 0;
    std::uint16_t grade = 0;
    std::uint16_t alliance = 0;
    std::uint16_t online_members = 0;
    std::uint16_t badge_version = 0;
};

// An empty position, a player row or a club row.
using RankingRow = std::variant<std::monostate, RankingPlayer, RankingClub>;
// Position p holds rank p + 1.
using RankingCategory = std::vector<RankingRow>;

// One filled row of a category and its position.
struct RankingEntry {
    std::uint64_t position = 0;
    const RankingRow* row = nullptr;
};

struct RankingState {
    std::optional<std::uint64_t> tapped_row;  // touch layout: the highlighted filled row
    RankingTarget pressed = RankingTarget::none;
    std::uint64_t pressed_index = 0;
    std::vector<RankingCategory> categories;  // 9 once the window has been opened
    std::vector<net::Bytes> outbox;           // whole requests for the agent connection
    bool loading = false;
    float loading_time = 0.0f;
    bool has_data = false;
    float data_age = 0.0f;
    std::uint64_t category = 0;
    float cursor_x = 0.0f, cursor_y = 0.0f;
    bool waiting = false;
    float wait_time = 0.0f;
    float wait_elapsed = 0.0f;
    ui::ListDrag drag;  // the list's
    std::array<float, kRankingCategories> scroll{};
    float clock = 0.0f;
    bool open = false;
    // The first reply after the latest request has emptied the old rows.
    bool rows_fresh = false;
};

// The class index 0..15 of a player: 0 without flags, else the lowest set bit
// of the flags with bit 15 as the last resort.
std::size_t ranking_class_index(std::uint32_t class_flags);
// The built-in school names: "Orvane", "Velkar", "Tesmir", else "?".
std::string_view ranking_school_name(std::uint16_t school);

// Opens the window (asking the server at once) or closes it; the selected tab
// and the scroll offsets stay.
void toggle_ranking_window(RankingState& s);
void close_ranking_window(RankingState& s);
// Refresh: asks again unless a request is out or the server asked to wait.
void request_ranking(RankingState& s);
// Every frame, open or not: sends the queued requests, then runs the clocks.
void tick_ranking(RankingState& s, float frame_time, net::NetSession& session);

// The filled rows of a category in position order; nothing for an index
// outside the list. `out` is reused.
void collect_ranking_rows(const std::vector<RankingCategory>& categories, std::uint64_t index,
                          std::vector<RankingEntry>& out);
std::vector<RankingEntry> collect_ranking_rows(const std::vector<RankingCategory>& categories,
                                               std::uint64_t index);

}  // namespace vanto::ranking

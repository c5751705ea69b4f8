#pragma once
// The graphics report: a small text file in the player folder telling how the
// graphics came up (adapter, surface, warnings) and what the first frames
// looked like, so a player with a black screen can send it. The same lines go
// to the log under VantoClient::gfx_report.
#include <array>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/clock.hpp"
#include "ui/draw_list.hpp"

namespace vanto::client {

inline constexpr std::string_view kGfxReportLog = "VantoClient::gfx_report";
inline constexpr std::string_view kGfxReportHeader = "Kyn Vastrelon client 0.1.2 graphics report";
inline constexpr std::string_view kGfxReportFileName = "graphics.txt";
inline constexpr std::string_view kPlayerFolderName = "KynVastrelon";

struct GraphicsReport {
    std::string text;
    std::optional<std::filesystem::path> path;
    std::chrono::steady_clock::time_point started_at{};
    std::chrono::steady_clock::time_point next_frame_line_at{};
    std::uint64_t frames = 0;
    const platform::Clock* clock = &platform::system_clock();  // lent by the shell
};

// Where the report goes: <app data>/KynVastrelon/graphics.txt when that folder
// can be had (created), else beside the executable, else nowhere.
std::optional<std::filesystem::path> graphics_report_path(const std::optional<std::filesystem::path>& app_data,
                                                          const std::optional<std::filesystem::path>& exe_folder);

// Creates the report with its header and first text and writes the file.
// Without `path` the application-data folder is used. The report reads the
// time from `clock`, which must outlive it.
GraphicsReport create_graphics_report(std::string_view first_text, const platform::Clock& clock);
GraphicsReport create_graphics_report(std::string_view first_text, std::optional<std::filesystem::path> path,
                                      const platform::Clock& clock);

// One report line: "[" seconds as %7.2f "s] " text CR LF.
std::string format_report_line(double seconds, std::string_view text);

// Appends each line of `text` (split at LF, one trailing CR dropped) in memory.
void append_report_text(GraphicsReport& report, std::string_view text);
// Logs a warning, appends it and rewrites the file.
void report_warning(GraphicsReport& report, std::string_view text);

// What one redraw tells the report.
struct FrameFacts {
    std::span<const ui::UiDrawCmd> draw_list;
    std::uint32_t surface_width = 0;
    std::uint32_t surface_height = 0;
    std::array<std::uint32_t, 2> window_size{};
    std::array<std::uint32_t, 2> logical_size{};
    float ui_scale = 1.0f;
    bool scene_drawn = false;
    bool server_page = false;  // the outer pages of kind 1, 5 and 11 shown
    bool login_page = false;
    bool modal_page = false;
};

// The text after "frame n: ".
std::string format_frame_text(const FrameFacts& facts);

// Counts the redraw and, on frames 1, 2, 3, 30, 120 and then every 5 s during
// the first minute, logs and appends a frame line and rewrites the file.
// Returns true when a line was written.
bool report_frame(GraphicsReport& report, const FrameFacts& facts);

}  // namespace vanto::client

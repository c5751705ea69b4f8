#include "client/gfx_report.hpp"

#include <fmt/format.h>

#include <system_error>
#include <type_traits>
#include <variant>

#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace gfx_report_detail {

using Clock = std::chrono::steady_clock;

float seconds_since(const GraphicsReport& r, Clock::time_point t) {
    if (t < r.started_at) return 0.0f;  // a clock that went back counts as 0
    auto d = t - r.started_at;
    auto whole = std::chrono::duration_cast<std::chrono::seconds>(d);
    auto nanos = std::chrono::duration_cast<std::chrono::nanoseconds>(d - whole);
    return static_cast<float>(whole.count()) + static_cast<float>(nanos.count()) / 1e9f;
}

void write_report_file(const GraphicsReport& r) {
    // A failed write is left for the next one; the text in memory stays whole.
    if (r.path) (void)platform::write_file_atomic(*r.path, r.text);
}

const char* yes_no(bool b) { return b ? "true" : "false"; }

}  // namespace gfx_report_detail

std::optional<std::filesystem::path> graphics_report_path(const std::optional<std::filesystem::path>& app_data,
                                                          const std::optional<std::filesystem::path>& exe_folder) {
    if (app_data) {
        std::filesystem::path folder = *app_data / kPlayerFolderName;
        std::error_code ec;
        std::filesystem::create_directories(folder, ec);
        if (!ec && std::filesystem::is_directory(folder, ec)) return folder / kGfxReportFileName;
    }
    if (exe_folder && !exe_folder->empty()) return *exe_folder / kGfxReportFileName;
    return std::nullopt;
}

std::string format_report_line(double seconds, std::string_view text) {
    return fmt::format("[{:7.2f}s] {}\r\n", seconds, text);
}

GraphicsReport create_graphics_report(std::string_view first_text, const platform::Clock& clock) {
    auto exe = platform::executable_folder();
    return create_graphics_report(
        first_text, graphics_report_path(platform::app_data_folder(), exe.empty() ? std::nullopt : std::optional(exe)),
        clock);
}

GraphicsReport create_graphics_report(std::string_view first_text, std::optional<std::filesystem::path> path,
                                      const platform::Clock& clock) {
    GraphicsReport r;
    r.clock = &clock;
    r.path = std::move(path);
    r.started_at = r.clock->now();
    r.next_frame_line_at = r.started_at;
    append_report_text(r, kGfxReportHeader);
    append_report_text(r, first_text);
    log::info(kGfxReportLog, "{}", first_text);
    gfx_report_detail::write_report_file(r);
    return r;
}

void append_report_text(GraphicsReport& report, std::string_view text) {
    float seconds = gfx_report_detail::seconds_since(report, report.clock->now());
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        report.text += format_report_line(seconds, line);
        if (lf == std::string_view::npos) break;
        text.remove_prefix(lf + 1);
    }
}

void report_warning(GraphicsReport& report, std::string_view text) {
    log::warn(kGfxReportLog, "{}", text);
    append_report_text(report, text);
    gfx_report_detail::write_report_file(report);
}

std::string format_frame_text(const FrameFacts& f) {
    std::size_t quads = 0, textured = 0, texts = 0;
    for (const ui::UiDrawCmd& cmd : f.draw_list) {
        if (const auto* image = std::get_if<ui::ImageCmd>(&cmd)) {
            ++quads;
            if (!image->name.empty()) ++textured;
        } else if (std::holds_alternative<ui::TextCmd>(cmd)) {
            ++texts;
        }
    }
    using gfx_report_detail::yes_no;
    return fmt::format(
        "surface {}x{} | window ({}, {}) ui ({}, {}) scale {:.2f} | 3D drawn {} | interface: {} quads ({} "
        "textured), {} texts | server page {} login {} modal {}",
        f.surface_width, f.surface_height, f.window_size[0], f.window_size[1], f.logical_size[0],
        f.logical_size[1], f.ui_scale, yes_no(f.scene_drawn), quads, textured, texts, yes_no(f.server_page),
        yes_no(f.login_page), yes_no(f.modal_page));
}

bool report_frame(GraphicsReport& report, const FrameFacts& facts) {
    report.frames += 1;
    auto now = report.clock->now();
    std::uint64_t n = report.frames;
    bool line = false;
    if (n == 1 || n == 2 || n == 3 || n == 30 || n == 120) {
        line = true;
    } else if (now < report.next_frame_line_at) {
        line = false;
    } else if (now - report.started_at > std::chrono::seconds(60)) {
        line = false;
    } else {
        line = true;
        report.next_frame_line_at = now + std::chrono::seconds(5);
    }
    if (!line) return false;
    std::string text = fmt::format("frame {}: {}", n, format_frame_text(facts));
    log::info(kGfxReportLog, "{}", text);
    append_report_text(report, text);
    gfx_report_detail::write_report_file(report);
    return true;
}

}  // namespace vanto::client

#include "patch/release_window_draw.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "data/text.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::patch {
namespace {

constexpr std::uint32_t kBackground = 0xFF070609;
constexpr std::uint32_t kBandRgb = 0x070609;
constexpr std::uint32_t kSplashTint = 0xFFFFFFFF;
constexpr std::uint32_t kRetryFill = 0xFF67374F;
constexpr std::uint32_t kRetryBorder = 0xFFB9698C;
constexpr std::uint32_t kRetryText = 0xFFFFE9F3;
constexpr std::uint32_t kHeadingColour = 0xFFFFEEF6;
constexpr std::uint32_t kPercentColour = 0xFFFFB5D6;
constexpr std::uint32_t kDetailColour = 0xFFDDC5D2;
constexpr std::uint32_t kBarOutline = 0x90000000;
constexpr std::uint32_t kBarBackground = 0xFF2A1E29;
constexpr std::uint32_t kBarHalo = 0x40E868A0;
constexpr std::uint32_t kBarFill = 0xFFE868A0;
constexpr std::uint32_t kBarHighlight = 0xFFFF9CC8;
constexpr int kGradientBands = 40;
constexpr float kTruncateSlack = 16.0f;

void push_plain(ui::UiDrawList& list, float l, float t, float r, float b, std::uint32_t colour) {
    ui::push_quad_command(list, ui::ltrb(l, t, r, b), colour);
}

std::uint32_t measured_width(ui::FontCell& fonts, std::size_t style, std::string_view text) {
    auto held = fonts.hold();
    return ui::measure_ui_text(*held, style, text).width;
}

}  // namespace

ReleaseLayout release_layout(float width, float height) {
    ReleaseLayout l;
    l.s = std::clamp(std::min(width, height) / 620.0f, 0.82f, 3.0f);
    l.m = std::clamp(0.08f * width, 20.0f * l.s, 120.0f * l.s);
    l.cw = std::max(width - 2.0f * l.m, 1.0f);
    l.y0 = height - 46.0f * l.s;
    l.retry = ui::xywh(width - l.m - 124.0f * l.s, height - 70.0f * l.s, 124.0f * l.s, 46.0f * l.s);
    l.heading_points = static_cast<std::uint32_t>(std::lround(17.0f * l.s));
    l.detail_points = static_cast<std::uint32_t>(std::lround(11.0f * l.s));
    return l;
}

std::string release_size_text(std::uint64_t done, std::uint64_t total) {
    done = std::min(done, total);
    const auto scaled = [&](double divisor, std::string_view unit) {
        return fmt::format("{:.1f} {} / {:.1f} {}", static_cast<double>(done) / divisor, unit,
                           static_cast<double>(total) / divisor, unit);
    };
    if (total >= (std::uint64_t{1} << 30)) return scaled(1073741824.0, "GiB");
    if (total >= (std::uint64_t{1} << 20)) return scaled(1048576.0, "MiB");
    if (total >= 1024) return scaled(1024.0, "KiB");
    return fmt::format("{} B / {} B", done, total);
}

void push_release_shadowed_text(ui::UiDrawList& list, std::size_t style, float x, float y, std::string_view text,
                                std::uint32_t colour) {
    list.push_back(ui::TextCmd{ui::DrawString(text), style, x + 1.0f, y + 1.0f, ui::kTextShadowColour});
    list.push_back(ui::TextCmd{ui::DrawString(text), style, x, y, colour});
}

std::string truncate_release_text(ui::FontCell& fonts, std::size_t style, std::string_view text, float max_width) {
    // An error can quote a whole archive entry name or a manifest's unterminated
    // string (hundreds of kilobytes), so no measure takes more of the text than
    // about twice what the line can show: a prefix doubles until it no longer
    // fits, and the cut is then found by a binary search over character starts.
    // A prefix never gets narrower as it grows, so the search finds the longest
    // one that fits with the ellipsis.
    const auto is_continuation = [&](std::size_t at) {
        return at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80;
    };
    const auto width = [&](std::size_t end) {
        return static_cast<float>(measured_width(fonts, style, text.substr(0, end)));
    };
    std::size_t lo = 0;                                // a character start whose prefix fits with the ellipsis, or 0
    std::size_t hi = std::string_view::npos;           // a character start whose prefix does not
    for (std::size_t step = 64;; step *= 2) {
        if (step >= text.size()) {
            if (width(text.size()) <= max_width) return std::string(text);
            if (hi == std::string_view::npos) hi = text.size();
            break;
        }
        std::size_t b = step;
        while (b > lo && is_continuation(b)) --b;
        const float w = width(b);
        if (hi == std::string_view::npos) {
            if (w + kTruncateSlack <= max_width) {
                lo = b;
            } else {
                hi = b;
            }
        }
        if (w > max_width) break;  // the whole text can only be wider
    }
    if (lo == 0 && width(0) + kTruncateSlack > max_width) return std::string(ui::kEllipsis);
    while (true) {
        std::size_t mid = lo + (hi - lo) / 2;
        while (mid > lo && is_continuation(mid)) --mid;
        if (mid == lo) {
            // The middle fell inside the character that starts at lo: try the next start.
            mid = lo + 1;
            while (mid < hi && is_continuation(mid)) ++mid;
            if (mid >= hi) break;
        }
        if (width(mid) + kTruncateSlack <= max_width) {
            lo = mid;
        } else {
            hi = mid;
        }
    }
    return std::string(text.substr(0, lo)) + std::string(ui::kEllipsis);
}

ui::UiDrawList draw_release_window(ui::FontCell& fonts, const std::optional<std::string>& error,
                                   const std::optional<ReleaseProgress>& progress, float width, float height) {
    ui::UiDrawList list;
    const ReleaseLayout l = release_layout(width, height);
    push_plain(list, 0, 0, width, height, kBackground);

    const float k = std::max(width / kSplashWidth, height / kSplashHeight);
    const float sw = kSplashWidth * k;
    const float sh = kSplashHeight * k;
    ui::push_sprite_quad(list, kReleaseSplash, ui::xywh((width - sw) * 0.5f, (height - sh) * 0.42f, sw, sh),
                         ui::ltrb(0, 0, 1, 1), kSplashTint);

    const float band = (height - 0.55f * height) / kGradientBands;
    for (int i = 0; i < kGradientBands; ++i) {
        const float top = std::floor(0.55f * height + static_cast<float>(i) * band);
        const float bottom = std::floor(0.55f * height + static_cast<float>(i + 1) * band);
        const float t = (static_cast<float>(i) + 0.5f) / kGradientBands;
        const auto alpha = static_cast<std::uint32_t>(236.0f * t * t * (3.0f - 2.0f * t));
        push_plain(list, 0, top, width, bottom, alpha << 24 | kBandRgb);
    }

    std::size_t style_a = 0;
    std::size_t style_b = 0;
    {
        auto held = fonts.hold();
        style_a = ui::get_text_style(*held, kReleaseFace, l.heading_points, 0);
        style_b = ui::get_text_style(*held, kReleaseFace, l.detail_points, 0);
    }

    std::string_view heading = kCheckingLabel;
    std::string detail;
    double fraction = 0;
    bool bar = false;
    if (error) {
        ui::push_bordered_rect(list, l.retry, kRetryFill, kRetryBorder);
        ui::TextSize label;
        {
            auto held = fonts.hold();
            label = ui::measure_ui_text(*held, style_b, kRetryLabel);
        }
        const float x = std::floor(l.retry.left + (124.0f * l.s - static_cast<float>(label.width)) * 0.5f);
        const float y = std::floor(l.retry.top + (46.0f * l.s - static_cast<float>(label.height)) * 0.5f);
        list.push_back(ui::TextCmd{ui::DrawString(kRetryLabel), style_b, x, y, kRetryText});
        heading = kErrorHeading;
        detail = truncate_release_text(fonts, style_b, *error, std::max(l.cw - 124.0f * l.s - 16.0f * l.s, 20.0f));
    } else if (progress) {
        heading = progress->label;
        if (progress->total > 0) {
            detail = fmt::format("{}   \u00b7   Package {} of {}", release_size_text(progress->done, progress->total),
                                 progress->package_number, progress->package_count);
            fraction = std::min(static_cast<double>(progress->done) / static_cast<double>(progress->total), 1.0);
            bar = true;
        }
    }

    push_release_shadowed_text(list, style_a, l.m, height - 98.0f * l.s, heading, kHeadingColour);
    if (error) {
        push_release_shadowed_text(list, style_b, l.m, height - 68.0f * l.s, detail, kDetailColour);
        return list;
    }
    if (!bar) return list;

    const std::string percent = fmt::format("{:.0f}%", 100.0 * fraction);
    const auto percent_width = static_cast<float>(measured_width(fonts, style_a, percent));
    push_release_shadowed_text(list, style_a, l.m + l.cw - percent_width, height - 98.0f * l.s, percent,
                               kPercentColour);
    const float bar_height = 8.0f * l.s;
    push_plain(list, l.m - 1, l.y0 - 1, l.m + l.cw + 1, l.y0 + bar_height + 1, kBarOutline);
    push_plain(list, l.m, l.y0, l.m + l.cw, l.y0 + bar_height, kBarBackground);
    if (fraction > 0) {
        const float f = std::max(static_cast<float>(fraction) * l.cw, 2.0f);
        push_plain(list, l.m, l.y0 - 2.0f * l.s, l.m + f, l.y0 + 10.0f * l.s, kBarHalo);
        push_plain(list, l.m, l.y0, l.m + f, l.y0 + bar_height, kBarFill);
        push_plain(list, l.m, l.y0, l.m + f, l.y0 + std::max(0.4f * bar_height, 1.0f), kBarHighlight);
    }
    push_release_shadowed_text(list, style_b, l.m, l.y0 + 18.0f * l.s, truncate_release_text(fonts, style_b, detail, l.cw),
                               kDetailColour);
    return list;
}

const ui::UiDrawList& ReleaseWindowPicture::draw(ui::FontCell& fonts, const std::optional<std::string>& error,
                                                 const std::optional<ReleaseProgress>& progress, float width,
                                                 float height) {
    if (made_ && error == error_ && progress == progress_ && width == width_ && height == height_) return list_;
    list_ = draw_release_window(fonts, error, progress, width, height);
    error_ = error;
    progress_ = progress;
    width_ = width;
    height_ = height;
    made_ = true;
    return list_;
}

}  // namespace vanto::patch

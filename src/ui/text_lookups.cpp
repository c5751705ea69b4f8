#include "ui/text_lookups.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "data/text.hpp"
#include "ui/text_templates.hpp"

namespace vanto::ui {

namespace {

bool is_blank(std::string_view s) { return data::trim_white_space(s).empty(); }

}  // namespace

std::string party_option_text(const data::GameTextTable& texts, std::string_view key, std::size_t index,
                              const OptionDefaults& defaults) {
    std::string t = data::get_game_text(texts, key, index);
    if (!is_blank(t)) return t;
    return std::string(defaults[std::min<std::size_t>(index, defaults.size() - 1)]);
}

std::string party_renewal_text(const data::GameTextTable& texts, std::size_t index, std::string_view fallback) {
    std::string t = data::get_game_text(texts, kPartyRenewalKey, index);
    return is_blank(t) ? std::string(fallback) : t;
}

std::string objective_text_or_default(std::string_view text, std::string_view fallback) {
    const std::string_view own = data::trim_white_space(text);
    return std::string(own.empty() ? data::trim_white_space(fallback) : own);
}

void add_special_add_line(const TooltipTextContext& context, RichText& lines, std::size_t kind, float volume) {
    if (volume == 0.0f) return;
    const std::string label = context.text ? context.text(kSpecialAddKey, kind) : std::string();
    RichLine line;
    line.push_back({fmt::format("{} :", label), context.colour});
    line.push_back({trim_decimal_zeros(fmt::format("{:.4f}", volume)), context.colour});
    lines.push_back(std::move(line));
}

CivilTime civil_time(std::int64_t seconds) {
    constexpr std::int64_t kDay = 86400;
    std::int64_t days = seconds / kDay;
    std::int64_t s = seconds % kDay;
    if (s < 0) {
        s += kDay;
        --days;
    }
    // Days from 1970-01-01 to the proleptic Gregorian date, by 400-year eras
    // counted from 0000-03-01 so leap days fall at the end of each year.
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    CivilTime c;
    c.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    c.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    c.year = yoe + era * 400 + (c.month <= 2 ? 1 : 0);
    c.hour = static_cast<int>(s / 3600);
    c.minute = static_cast<int>((s / 60) % 60);
    return c;
}

std::string format_expire_date(const data::GameTextTable& texts, std::int64_t seconds) {
    const CivilTime c = civil_time(seconds);
    const std::int64_t yy = c.year % 2000;
    const std::string t = data::get_game_text(texts, kExpireDateKey, 0);
    if (t.find('%') != std::string::npos) {
        const TemplateValue values[] = {yy, std::int64_t{c.month}, std::int64_t{c.day}, std::int64_t{c.hour},
                                        std::int64_t{c.minute}};
        return fill_printf_template(t, values);
    }
    return fmt::format("{:02}/{:02}/{:02} {:02}:{:02}", yy, c.month, c.day, c.hour, c.minute);
}

}  // namespace vanto::ui

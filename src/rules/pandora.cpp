#include "rules/pandora.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>

#include "data/text.hpp"
#include "rules/numbers.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::rules {
namespace pandora_detail {

struct Line {
    std::string_view key;
    std::vector<std::string_view> values;
};

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim_value(std::string_view v) {
    while (!v.empty() && (is_blank(v.front()) || v.front() == '"')) v.remove_prefix(1);
    while (!v.empty() && (is_blank(v.back()) || v.back() == '"')) v.remove_suffix(1);
    return v;
}

std::optional<Line> split_line(std::string_view line) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    line = line.substr(0, std::min(line.find(';'), line.find("//")));
    line = data::trim_white_space(line);
    if (line.empty() || line.front() == '[') return std::nullopt;
    Line out;
    std::string_view rest;
    if (auto eq = line.find('='); eq != std::string_view::npos) {
        out.key = data::trim_white_space(line.substr(0, eq));
        rest = line.substr(eq + 1);
    } else {
        std::size_t ws = 0;
        while (ws < line.size() && !is_blank(line[ws])) ++ws;
        out.key = line.substr(0, ws);
        rest = line.substr(ws);
    }
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i == rest.size() || rest[i] == ',' || is_blank(rest[i])) {
            auto piece = trim_value(rest.substr(start, i - start));
            if (!piece.empty()) out.values.push_back(piece);
            start = i + 1;
        }
    }
    return out;
}

std::string_view number_text(std::string_view v) {
    v = data::trim_white_space(v);
    while (!v.empty() && (v.back() == 'f' || v.back() == 'F')) v.remove_suffix(1);
    return v;
}

std::int64_t to_i64(std::string_view v) { return parse_token_i64(number_text(v)).value_or(0); }

std::uint16_t to_u16(std::string_view v) {
    auto n = parse_token_u32(number_text(v));
    return n && *n <= 0xFFFF ? static_cast<std::uint16_t>(*n) : 0;
}

float to_f32(std::string_view v) { return parse_token_f32(number_text(v)).value_or(0.0f); }

}  // namespace pandora_detail

PandoraSettings parse_pandora_settings(std::string_view text) {
    PandoraSettings s;
    bool seen_gold = false, seen_ep = false, seen_chance = false, seen_delay = false;
    while (!text.empty()) {
        auto lf = text.find('\n');
        std::string_view raw = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        auto line = pandora_detail::split_line(raw);
        if (!line) continue;
        const auto& v = line->values;
        // For the single values only the first line with the key counts, even
        // when it has no value.
        auto first = [&](bool& seen) {
            bool take = !seen;
            seen = true;
            return take;
        };
        if (line->key == "GOLD_VALUE") {
            if (first(seen_gold) && !v.empty()) s.gold_value = pandora_detail::to_i64(v[0]);
        } else if (line->key == "EP_VALUE") {
            if (first(seen_ep) && !v.empty()) s.premium_value = pandora_detail::to_u16(v[0]);
        } else if (line->key == "PREM_CHANCE") {
            if (first(seen_chance) && !v.empty()) s.premium_chance = pandora_detail::to_f32(v[0]);
        } else if (line->key == "REQ_DELAY") {
            if (first(seen_delay) && !v.empty()) s.request_delay = pandora_detail::to_f32(v[0]);
        } else if (line->key == "BOX_ITEMS" && v.size() >= 5) {
            PandoraItem item;
            std::uint32_t main = pandora_detail::to_u16(v[0]);
            std::uint32_t sub = pandora_detail::to_u16(v[1]);
            item.item_id = main | (sub << 16);
            item.chance = pandora_detail::to_f32(v[2]);
            item.price = pandora_detail::to_i64(v[3]);
            item.aux = pandora_detail::to_u16(v[4]);
            item.slot = -1;
            s.box_items.push_back(item);
        }
    }
    platform::stable_sort(s.box_items.begin(), s.box_items.end(), [](const PandoraItem& a, const PandoraItem& b) {
        return static_cast<std::int32_t>(a.item_id) < static_cast<std::int32_t>(b.item_id);
    });
    return s;
}

}  // namespace vanto::rules

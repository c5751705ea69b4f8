#include "platform/log.hpp"

#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>

namespace vanto::log {
namespace {

struct Global {
    std::mutex mutex;
    Filter filter{Level::warn, {}};
    bool colour = false;
    Sink sink;
};

Global& global() {
    static Global g;
    return g;
}

std::optional<Level> parse_level(std::string_view word) {
    if (word == "off") return Level::off;
    if (word == "error") return Level::error;
    if (word == "warn") return Level::warn;
    if (word == "info") return Level::info;
    if (word == "debug" || word == "trace") return Level::debug;
    return std::nullopt;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

bool target_matches(std::string_view directive, std::string_view target) {
    if (target.size() < directive.size()) return false;
    if (target.substr(0, directive.size()) != directive) return false;
    return target.size() == directive.size() || target.substr(directive.size(), 2) == "::";
}

const char* level_name(Level level) {
    switch (level) {
        case Level::error: return "ERROR";
        case Level::warn: return "WARN";
        case Level::info: return "INFO";
        case Level::debug: return "DEBUG";
        case Level::off: break;
    }
    return "OFF";
}

const char* level_colour(Level level) {
    switch (level) {
        case Level::error: return "\x1b[31m";
        case Level::warn: return "\x1b[33m";
        case Level::info: return "\x1b[32m";
        case Level::debug: return "\x1b[34m";
        case Level::off: break;
    }
    return "";
}

}  // namespace

Level Filter::level_for(std::string_view target) const {
    Level level = catch_all;
    std::size_t best = 0;
    bool found = false;
    for (const auto& d : targets) {
        if (target_matches(d.target, target) && (!found || d.target.size() >= best)) {
            level = d.level;
            best = d.target.size();
            found = true;
        }
    }
    return level;
}

Filter parse_filter(std::string_view text, Level fallback) {
    Filter filter{fallback, {}};
    bool any = false;
    while (!text.empty()) {
        auto comma = text.find(',');
        std::string_view item = trim(text.substr(0, comma));
        text = comma == std::string_view::npos ? std::string_view{} : text.substr(comma + 1);
        if (item.empty()) continue;
        auto eq = item.find('=');
        if (eq == std::string_view::npos) {
            if (auto level = parse_level(item)) {
                filter.catch_all = *level;
                any = true;
            } else {
                // A bare target enables everything for it.
                filter.targets.push_back({std::string(item), Level::debug});
                any = true;
            }
            continue;
        }
        auto target = trim(item.substr(0, eq));
        auto level = parse_level(trim(item.substr(eq + 1)));
        if (target.empty() || !level) continue;
        filter.targets.push_back({std::string(target), *level});
        any = true;
    }
    if (!any) filter.catch_all = fallback;
    return filter;
}

ColourStyle parse_colour_style(std::string_view text) {
    if (text == "always") return ColourStyle::always;
    if (text == "never") return ColourStyle::never;
    return ColourStyle::automatic;
}

std::string format_line(long long unix_seconds, Level level, std::string_view target,
                        std::string_view message) {
    std::time_t t = static_cast<std::time_t>(unix_seconds);
    std::tm tm{};
    gmtime_r(&t, &tm);
    return fmt::format("[{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z {:<5} {}] {}", tm.tm_year + 1900,
                       tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                       level_name(level), target, message);
}

void install(Filter filter, ColourStyle style) {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    g.filter = std::move(filter);
    g.colour = style == ColourStyle::always ||
               (style == ColourStyle::automatic && isatty(STDERR_FILENO) != 0);
}

void install_from_env(Level fallback) {
    const char* filter = std::getenv("VANTO_LOG");
    const char* style = std::getenv("VANTO_LOG_STYLE");
    install(parse_filter(filter ? filter : "", fallback),
            parse_colour_style(style ? style : "auto"));
}

Filter current_filter() {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    return g.filter;
}

void set_sink(Sink sink) {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    g.sink = std::move(sink);
}

bool enabled(Level level, std::string_view target) {
    auto& g = global();
    std::lock_guard lock(g.mutex);
    return level != Level::off && level <= g.filter.level_for(target);
}

void write(Level level, std::string_view target, std::string_view message) {
    auto now = static_cast<long long>(std::time(nullptr));
    std::string line = format_line(now, level, target, message);
    auto& g = global();
    std::lock_guard lock(g.mutex);
    if (g.sink) {
        g.sink(level, line);
        return;
    }
    if (g.colour) {
        fmt::print(stderr, "{}{}\x1b[0m\n", level_colour(level), line);
    } else {
        fmt::print(stderr, "{}\n", line);
    }
}

struct Capture::State {
    std::mutex mutex;
    std::vector<std::string> lines;
};

Capture::Capture(Level level) : saved_(current_filter()), state_(new State) {
    {
        auto& g = global();
        std::lock_guard lock(g.mutex);
        g.filter = Filter{level, {}};
    }
    State* s = state_;
    set_sink([s](Level, std::string_view line) {
        std::lock_guard lock(s->mutex);
        s->lines.emplace_back(line);
    });
}

Capture::~Capture() {
    set_sink({});
    {
        auto& g = global();
        std::lock_guard lock(g.mutex);
        g.filter = saved_;
    }
    delete state_;
}

std::vector<std::string> Capture::lines() const {
    std::lock_guard lock(state_->mutex);
    return state_->lines;
}

bool Capture::contains(std::string_view text) const {
    std::lock_guard lock(state_->mutex);
    for (const auto& line : state_->lines) {
        if (line.find(text) != std::string::npos) return true;
    }
    return false;
}

}  // namespace vanto::log

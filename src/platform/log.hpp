#pragma once
// The one global logger. Targets are "VantoClient" and "VantoClient::<module>".
// The filter syntax is a catch-all level and per-target levels separated by
// commas, e.g. "info,VantoClient::net=debug"; a target matches a directive on
// whole "::" segments and the longest matching directive wins.
#include <fmt/core.h>

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vanto::log {

enum class Level { off = 0, error = 1, warn = 2, info = 3, debug = 4 };

inline constexpr std::string_view kRootTarget = "VantoClient";

struct Directive {
    std::string target;  // empty: the catch-all
    Level level = Level::info;
};

struct Filter {
    Level catch_all = Level::info;
    std::vector<Directive> targets;

    Level level_for(std::string_view target) const;
};

// Parses a filter text; unknown words are skipped, an empty text gives `fallback`.
Filter parse_filter(std::string_view text, Level fallback);

enum class ColourStyle { automatic, always, never };
ColourStyle parse_colour_style(std::string_view text);

// Formats one line: "[<RFC 3339 UTC> LEVEL target] message" (level padded to 5).
std::string format_line(long long unix_seconds, Level level, std::string_view target,
                        std::string_view message);

// Installs the global filter and colour style. Safe to call again (tests do).
void install(Filter filter, ColourStyle style);
// Reads VANTO_LOG and VANTO_LOG_STYLE; `fallback` is the level when VANTO_LOG is unset.
void install_from_env(Level fallback);
Filter current_filter();

// Where finished lines go instead of standard error (tests); empty restores stderr.
using Sink = std::function<void(Level, std::string_view line)>;
void set_sink(Sink sink);

bool enabled(Level level, std::string_view target);
void write(Level level, std::string_view target, std::string_view message);

template <class... A>
void error(std::string_view target, fmt::format_string<A...> f, A&&... args) {
    if (enabled(Level::error, target)) write(Level::error, target, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void warn(std::string_view target, fmt::format_string<A...> f, A&&... args) {
    if (enabled(Level::warn, target)) write(Level::warn, target, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void info(std::string_view target, fmt::format_string<A...> f, A&&... args) {
    if (enabled(Level::info, target)) write(Level::info, target, fmt::format(f, std::forward<A>(args)...));
}
template <class... A>
void debug(std::string_view target, fmt::format_string<A...> f, A&&... args) {
    if (enabled(Level::debug, target)) write(Level::debug, target, fmt::format(f, std::forward<A>(args)...));
}

// Collects the lines logged while it lives; for tests.
class Capture {
public:
    explicit Capture(Level level = Level::debug);
    ~Capture();
    Capture(const Capture&) = delete;
    Capture& operator=(const Capture&) = delete;
    std::vector<std::string> lines() const;
    bool contains(std::string_view text) const;

private:
    Filter saved_;
    struct State;
    State* state_;
};

}  // namespace vanto::log

#include "client/launch_options.hpp"

#include <charconv>
#include <cstdlib>
#include <limits>
#include <vector>

#include "data/text.hpp"
#include "platform/log.hpp"

namespace vanto::client {
namespace {

std::optional<std::uint32_t> parse_u32(std::string_view s) {
    auto v = data::parse_unsigned_decimal(s);
    if (!v || *v > std::numeric_limits<std::uint32_t>::max()) return std::nullopt;
    return static_cast<std::uint32_t>(*v);
}

std::optional<std::int32_t> parse_i32(std::string_view s) {
    auto v = data::parse_signed_decimal(s);
    if (!v || *v < std::numeric_limits<std::int32_t>::min() || *v > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(*v);
}

}  // namespace

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_size_value(std::string_view value) {
    auto x = value.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parse_u32(value.substr(0, x));
    auto h = parse_u32(value.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return std::pair{*w, *h};
}

std::optional<std::pair<std::int32_t, std::int32_t>> parse_mouse_value(std::string_view value) {
    auto comma = value.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    auto x = parse_i32(value.substr(0, comma));
    auto y = parse_i32(value.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return std::pair{*x, *y};
}

LaunchOptions parse_command_line(std::span<const std::string> args) {
    LaunchOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto next = [&]() -> std::optional<std::string> {
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        if (a == "--root") {
            auto v = next();
            o.root = v ? std::optional<std::filesystem::path>(*v) : std::nullopt;
        } else if (a == "--screenshot") {
            auto v = next();
            o.screenshot = v ? std::optional<std::filesystem::path>(*v) : std::nullopt;
        } else if (a == "--login") {
            o.login = next();
        } else if (a == "--page") {
            o.page = next().value_or(std::string());
        } else if (a == "--size") {
            auto v = next();
            o.size = v ? parse_size_value(*v) : std::nullopt;
        } else if (a == "--mouse") {
            auto v = next();
            o.mouse = v ? parse_mouse_value(*v) : std::nullopt;
        } else if (a == "--demo") {
            o.demo = true;
        } else if (a == "--offline") {
            o.offline = true;
            o.demo = false;
        }
    }
    return o;
}

LaunchOptions parse_command_line(int argc, char** argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parse_command_line(args);
}

void setup_logger(const LaunchOptions& options) {
    log::install_from_env(log::Level::info);
    if (!options.screenshot) {
        auto filter = log::current_filter();
        filter.catch_all = log::Level::error;
        log::install(std::move(filter),
                     log::parse_colour_style(std::getenv("VANTO_LOG_STYLE") ? std::getenv("VANTO_LOG_STYLE") : "auto"));
    }
}

}  // namespace vanto::client

#pragma once
// The command line, the global logger and the panic hook: the first things the
// program sets up, in that order.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace vanto::client {

struct LaunchOptions {
    std::string page = "server";
    std::optional<std::filesystem::path> root;
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> login;
    std::optional<std::pair<std::uint32_t, std::uint32_t>> size;
    std::optional<std::pair<std::int32_t, std::int32_t>> mouse;
    bool demo = false;
    bool offline = false;
};

// `args` excludes the program path. Never fails: unknown words are ignored.
LaunchOptions parse_command_line(std::span<const std::string> args);
LaunchOptions parse_command_line(int argc, char** argv);

std::optional<std::pair<std::uint32_t, std::uint32_t>> parse_size_value(std::string_view value);
std::optional<std::pair<std::int32_t, std::int32_t>> parse_mouse_value(std::string_view value);

// Installs the global logger: the filter of VANTO_LOG (default "info"), and
// without a screenshot the catch-all level forced to error.
void setup_logger(const LaunchOptions& options);

}  // namespace vanto::client

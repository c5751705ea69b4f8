#pragma once
#include <filesystem>
#include <optional>
#include <span>
#include <string>

namespace vanto::client {

// The program: takes one of the start-up roads (the login self-test, the
// screenshot, the player folder, the client root) and returns the process exit
// status (0, 1, or 101 after a panic).
int run_client(int argc, char** argv);
int run_client(std::span<const std::string> args_with_program);

// The folder of the player installation: <app data>/KynVastrelon.
std::optional<std::filesystem::path> player_folder();

}  // namespace vanto::client

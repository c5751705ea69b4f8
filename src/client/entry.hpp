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

// The clean end's last step, after the window's loop and the graphics: the
// process's shutdown signal is raised, the voice threads get up to
// voice::kVoiceQuitWait (the relay hears the leave, the microphone closes),
// then the sound thread ends and the audio subsystem stops.
void finish_device_threads();

// The folder of the player installation: <app data>/KynVastrelon.
std::optional<std::filesystem::path> player_folder();

}  // namespace vanto::client

#pragma once
// Broken invariants end the thread they happen on, never the whole program
// (except on the main thread, where the process ends with status 101).
#include <functional>
#include <source_location>
#include <string>
#include <string_view>
#include <thread>

namespace vanto {

inline constexpr int kPanicExitStatus = 101;

// Thrown by panic() after the hook has reported; only spawn_thread and the
// program entry catch it.
struct PanicUnwind {
    std::string message;
};

// Reports "panic on thread '<name>': <location>\n<text>" and unwinds the thread.
[[noreturn]] void panic(std::string_view text,
                        std::source_location where = std::source_location::current());

// The name the panic report uses: the spawn name, "main" for the main thread,
// "?" for a thread started any other way.
std::string current_thread_name();

// Starts a named thread whose panics (and stray exceptions) end only that thread.
std::thread spawn_thread(std::string name, std::function<void()> fn);

// The report hook: called with the thread name and the standard description.
using PanicHook = std::function<void(std::string_view thread, std::string_view description)>;

// Installs the logging hook in front of the one in force; the previous hook
// (by default: the standard report to standard error) still runs after it.
void install_panic_hook();
// Replaces the hook outright and returns the old one; for tests.
PanicHook set_panic_hook(PanicHook hook);

// Runs `body` as the main thread's top: a panic ends with kPanicExitStatus.
int run_main_guarded(const std::function<int()>& body);

}  // namespace vanto

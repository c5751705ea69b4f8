#include "platform/panic.hpp"

#include <cstdio>
#include <exception>
#include <mutex>

#include <fmt/core.h>

#include "platform/log.hpp"

namespace vanto {
namespace {

thread_local std::string tls_thread_name;

const std::thread::id& main_thread_id() {
    // Static initialisation runs on the main thread before main().
    static const std::thread::id id = std::this_thread::get_id();
    return id;
}
[[maybe_unused]] const std::thread::id& init_main_id = main_thread_id();

void standard_report(std::string_view thread, std::string_view description) {
    fmt::print(stderr, "thread '{}' panicked at {}\n", thread, description);
}

std::mutex& hook_mutex() {
    static std::mutex m;
    return m;
}

PanicHook& hook_slot() {
    static PanicHook hook = standard_report;
    return hook;
}

void report(std::string_view description) {
    PanicHook hook;
    {
        std::lock_guard lock(hook_mutex());
        hook = hook_slot();
    }
    if (hook) hook(current_thread_name(), description);
}

}  // namespace

std::string current_thread_name() {
    if (!tls_thread_name.empty()) return tls_thread_name;
    if (std::this_thread::get_id() == main_thread_id()) return "main";
    return "?";
}

void panic(std::string_view text, std::source_location where) {
    std::string description =
        fmt::format("{}:{}:{}:\n{}", where.file_name(), where.line(), where.column(), text);
    report(description);
    throw PanicUnwind{std::string(text)};
}

std::thread spawn_thread(std::string name, std::function<void()> fn) {
    return std::thread([name = std::move(name), fn = std::move(fn)]() mutable {
        tls_thread_name = name.empty() ? std::string("?") : name;
        try {
            fn();
        } catch (const PanicUnwind&) {
            // Already reported by the hook.
        } catch (const std::exception& e) {
            report(fmt::format("uncaught exception:\n{}", e.what()));
        } catch (...) {
            report("uncaught exception:\nunknown");
        }
    });
}

void install_panic_hook() {
    std::lock_guard lock(hook_mutex());
    PanicHook previous = hook_slot();
    hook_slot() = [previous](std::string_view thread, std::string_view description) {
        log::error(log::kRootTarget, "panic on thread '{}': {}", thread, description);
        if (previous) previous(thread, description);
    };
}

PanicHook set_panic_hook(PanicHook hook) {
    std::lock_guard lock(hook_mutex());
    PanicHook old = std::move(hook_slot());
    hook_slot() = std::move(hook);
    return old;
}

int run_main_guarded(const std::function<int()>& body) {
    try {
        return body();
    } catch (const PanicUnwind&) {
        return kPanicExitStatus;
    } catch (const std::exception& e) {
        report(fmt::format("uncaught exception:\n{}", e.what()));
        return kPanicExitStatus;
    }
}

}  // namespace vanto

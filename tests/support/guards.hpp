#pragma once
// Guards for process-wide state a test changes: each puts back what was
// there before, also when an assertion ends the test early.
#include <optional>
#include <string>

namespace vanto::test {

// An environment variable set (or, with nullopt, removed) for the life of the object.
class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

// The interface language as it was, put back when the object goes.
class LanguageGuard {
public:
    LanguageGuard();
    ~LanguageGuard();
    LanguageGuard(const LanguageGuard&) = delete;
    LanguageGuard& operator=(const LanguageGuard&) = delete;

private:
    unsigned old_;
};

}  // namespace vanto::test

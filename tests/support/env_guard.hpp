#pragma once
// An environment variable set (or, with nullopt, removed) for the life of the
// object; what was there before comes back, also when an assertion ends the
// test early.
#include <optional>
#include <string>

namespace vanto::test {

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

}  // namespace vanto::test

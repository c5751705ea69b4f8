#include "support/env_guard.hpp"

#include <cstdlib>

#include "platform/files.hpp"

namespace vanto::test {

namespace {

void put_env(const std::string& name, const std::optional<std::string>& value) {
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value)
    : name_(std::move(name)), old_(platform::env_var(name_.c_str())) {
    put_env(name_, value);
}

ScopedEnv::~ScopedEnv() { put_env(name_, old_); }

}  // namespace vanto::test

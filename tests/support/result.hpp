#pragma once
// What a reader's result says, for comparing errors in tests.
#include <string>

#include "platform/error.hpp"

namespace vanto::test {

template <class T>
std::string error_of(const Result<T>& r) {
    return r ? std::string("<no error>") : r.error().message;
}

}  // namespace vanto::test

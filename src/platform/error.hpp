#pragma once
// Errors are values: every fallible operation returns vanto::Result<T>.
#include <expected>
#include <string>
#include <utility>
#include <vector>

namespace vanto {

// A message plus the chain of underlying causes, outermost first.
struct Error {
    std::string message;
    std::vector<std::string> causes;

    Error() = default;
    explicit Error(std::string msg) : message(std::move(msg)) {}

    // Wraps this error under a new, outer message.
    Error context(std::string outer) const;
    // The message followed by each cause, joined by ": ".
    std::string full() const;
};

template <class T>
using Result = std::expected<T, Error>;

inline std::unexpected<Error> fail(std::string message) {
    return std::unexpected<Error>(Error(std::move(message)));
}

inline std::unexpected<Error> fail(Error error) {
    return std::unexpected<Error>(std::move(error));
}

}  // namespace vanto

// Early returns for code that chains fallible steps: each step either gives its
// value or ends the caller with the step's own error.

// Declares `name` holding the value of `expr`, or returns the error of `expr`.
#define VANTO_TRY(name, expr)                                                    \
    auto name##_result = (expr);                                                 \
    if (!name##_result) return ::vanto::fail(std::move(name##_result.error())); \
    auto name = std::move(*name##_result)

// Returns the error of `expr` when it has one; the value, if any, is dropped.
#define VANTO_CHECK(expr)                                                \
    do {                                                                 \
        if (auto vanto_check_result_ = (expr); !vanto_check_result_)     \
            return ::vanto::fail(std::move(vanto_check_result_.error())); \
    } while (false)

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

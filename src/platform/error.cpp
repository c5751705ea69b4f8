#include "platform/error.hpp"

namespace vanto {

Error Error::context(std::string outer) const {
    Error wrapped(std::move(outer));
    wrapped.causes.reserve(causes.size() + 1);
    wrapped.causes.push_back(message);
    wrapped.causes.insert(wrapped.causes.end(), causes.begin(), causes.end());
    return wrapped;
}

std::string Error::full() const {
    std::string text = message;
    for (const auto& cause : causes) {
        text += ": ";
        text += cause;
    }
    return text;
}

}  // namespace vanto

#pragma once
// The transparent string hash of the interface's string-keyed maps: a lookup
// by std::string_view finds a std::string key without building one.
#include <cstddef>
#include <functional>
#include <string_view>

namespace vanto::ui {

struct StringHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view s) const noexcept { return std::hash<std::string_view>{}(s); }
};

}  // namespace vanto::ui

#pragma once
// Formatting straight into a draw command's string: a text drawn every frame
// (a clock, a rate, a count) makes no heap call while it fits in place.
#include <iterator>
#include <utility>

#include <fmt/format.h>

#include "ui/draw_list.hpp"

namespace vanto::ui {

template <class... Args>
DrawString format_draw_string(fmt::format_string<Args...> format, Args&&... args) {
    DrawString out;
    fmt::format_to(std::back_inserter(out), format, std::forward<Args>(args)...);
    return out;
}

}  // namespace vanto::ui

#include "battle/schoolwars.hpp"

#include <string_view>

#include "game/game_state.hpp"
#include "rules/logic.hpp"

namespace vanto::battle {

namespace schoolwars_detail {

constexpr std::array<std::string_view, 3> kBuiltInNames{"Orvane", "Velkar", "Tesmir"};

// Whether school a goes before school b.
bool before(const std::array<net::SchoolScore, 3>& s, std::uint16_t a, std::uint16_t b) {
    if (s[a].score != s[b].score) return s[a].score > s[b].score;
    if (s[a].tie_value != s[b].tie_value) return s[a].tie_value < s[b].tie_value;
    return a < b;
}

}  // namespace schoolwars_detail

SchoolOrder order_schools(const std::array<net::SchoolScore, 3>& s) {
    namespace d = schoolwars_detail;
    std::uint16_t first = 0, second = 1;
    if (d::before(s, 1, 0)) std::swap(first, second);
    if (d::before(s, 2, second)) {
        second = 2;
        if (d::before(s, 2, first)) {
            second = first;
            first = 2;
        }
    }
    const bool alone = s[first].score > 0 && s[first] != s[second];
    return SchoolOrder{alone, first};
}

std::string_view school_name_entry_view(const game::GameState& state, std::uint16_t school) {
    if (!state.logic) return {};
    const std::vector<std::string>& names = state.logic->constants.school_names;
    return school < names.size() ? std::string_view(names[school]) : std::string_view{};
}

std::string school_name_entry(const game::GameState& state, std::uint16_t school) {
    return std::string(school_name_entry_view(state, school));
}

std::string school_name(const game::GameState& state, std::uint16_t school) {
    std::string name = school_name_entry(state, school);
    if (!name.empty() || school >= schoolwars_detail::kBuiltInNames.size()) return name;
    return std::string(schoolwars_detail::kBuiltInNames[school]);
}

}  // namespace vanto::battle

#include "sample/sample_create.hpp"

#include <fmt/format.h>

#include <array>

namespace vanto::sample {

SampleTextRows creation_extra_texts() {
    return {
        {"NEW_CHAR_SELECT_SCHOOL_NAME", {"Silver Moon", "Hollow Ash", "Black Heron"}},
        {"NEW_CHAR_SELECT_SEX_NAME", {"Male", "Female"}},
        // By the class's name number: both genders of a class share one.
        {"NEW_CHAR_SELECT_CLASS_NAME",
         {"Extreme Class", "Brawler Class", "Swordsman Class", "Archer Class", "Shaman Class", "Scientist Class",
          "Assassin Class", "Tricker Class"}},
        {"NEW_CHAR_SELECT_STAGE_DEC",
         {"** Choose a school **", "** Choose a gender **", "** Choose a class **", "** Style your character **"}},
    };
}

std::vector<std::pair<std::string, int>> creation_school_emblems(int first_school_cell) {
    static constexpr std::array<std::string_view, 3> kCodes = {"OV", "VK", "TM"};
    std::vector<std::pair<std::string, int>> out;
    for (std::size_t i = 0; i < kCodes.size(); ++i)
        for (std::string_view state : {"ON", "OFF"})
            out.emplace_back(fmt::format("CREATE_CHAR_MARK_{}_{}", kCodes[i], state),
                             first_school_cell + static_cast<int>(i));
    return out;
}

}  // namespace vanto::sample

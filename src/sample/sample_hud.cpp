#include "sample/sample_hud.hpp"

namespace vanto::sample {

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> hud_in_texts() {
    return {
        {"EMFB_CHANGE_SCHOOL_SAME_SCHOOL", {"You already study at that school."}},
    };
}

}  // namespace vanto::sample

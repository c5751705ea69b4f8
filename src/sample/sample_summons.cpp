#include "sample/sample_summons.hpp"

#include <fmt/format.h>

#include "sample/sample_model.hpp"

namespace vanto::sample {

const std::string_view kSampleSummonCrowStrings = "CN_005_000\tSpirit Ally\r\n";

void add_sample_summon_crows(std::vector<rules::CrowData>& crows) {
    rules::CrowData& ally = crows.emplace_back();
    ally.id = kSampleSummonClass;
    ally.name_key = "CN_005_000";
    ally.kind = 2;
    ally.level = 10;
    ally.chf_file = std::string(kSampleMaleChf);
    ally.walk_speed = 14.0f;
    ally.run_speed = 36.0f;
    ally.max_points = 200;
    ally.body_radius = 5;
}

std::string sample_duel_constants() {
    return fmt::format("fCONFRONT_ONE_DIST {:.1f}\r\nstrCONFRONT_BOUND {}\r\nstrPET_GEN_EFFECT {}\r\n", kSampleDuelRadius,
                       kSampleDuelBound, kSampleSummonAppear);
}

}  // namespace vanto::sample

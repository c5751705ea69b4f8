#pragma once
// The summon and duel part of the sample client: a summon class drawn with
// the sample character, the appear effect of summons, and the duel radius and
// boundary-ring effect of the game constants. The rule-table writer adds the
// class; the constants writer appends the constants' lines.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "rules/crows.hpp"
#include "sample/sample_effects.hpp"

namespace vanto::sample {

// Crow 005/000: the sample server's summon.
inline constexpr std::uint32_t kSampleSummonClass = 0x00000005;
// The duel area's radius and the ring and appear effects (effect groups of the sample).
inline constexpr float kSampleDuelRadius = 30.0f;
inline constexpr std::string_view kSampleDuelBound = kSampleDuelPostEffect;
inline constexpr std::string_view kSampleSummonAppear = kSampleSummonAppearEffect;
// The class's name line for the crow string table.
extern const std::string_view kSampleSummonCrowStrings;

void add_sample_summon_crows(std::vector<rules::CrowData>& crows);
// Lines of the game constants file (default.charclass).
std::string sample_duel_constants();

}  // namespace vanto::sample

#pragma once
// NPC talk files for tests: the sample writer's tree (every page, case,
// control, talk and condition version, layouts below and above 511), with
// the scrambled layouts written under the test keys' encode type 6 table.
#include <cstdint>
#include <vector>

#include "data/keys.hpp"
#include "sample/sample_npc.hpp"

namespace vanto::test {

// Keys holding the test table of the talk files' encode type.
const data::DataKeys& npc_talk_keys();
// The file's bytes under npc_talk_keys().
std::vector<std::uint8_t> npc_talk_file(const sample::NpcTalkFile& file);

}  // namespace vanto::test

#pragma once
// A small, consistent set of rule tables in our layouts for the sample client:
// a few items, skills, monsters and an NPC, a codex entry, an experience table
// and one quest, with their string tables. The tool that writes a sample client
// root calls this with the keys it writes into that root's vanto_keys.ini, so
// the scrambled bodies read back through the normal loaders.
#include <filesystem>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// Writes under <root>/data/glogic (folders are created). Fails, naming the
// type, when `keys` lacks an encode table the files need (Item, Skill, Crow,
// Activity, Old), or when a file cannot be written.
Result<void> write_sample_rule_tables(const std::filesystem::path& root, const data::DataKeys& keys);

}  // namespace vanto::sample

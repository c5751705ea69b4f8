#pragma once
// The string tables under data/glogic ("CrowStrTable.txt", "ItemStrTable.txt",
// "SkillStrTable.txt"): display names and descriptions that the monster, item
// and skill records refer to by key. Lines are "key<TAB>value", '/' starts a
// comment, and the first line of a key wins.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>

#include "data/game_text.hpp"

namespace vanto::data {

struct DataKeys;

struct StringTable {
    std::unordered_map<std::string, std::string, TextKeyHash, std::equal_to<>> entries;
};

// Adds the entries of one file (enciphered or plain) to `table`, keeping the
// entries it already has.
void parse_string_table(std::span<const std::uint8_t> bytes, const DataKeys& keys, StringTable& table);

// data/glogic/<name>, overlaid for a language other than English by
// data/glogic/lang/<code>/<name>. Never fails: a missing base file is an empty table.
StringTable load_string_table(const std::filesystem::path& root, std::string_view name, const DataKeys& keys);

}  // namespace vanto::data

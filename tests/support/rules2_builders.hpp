#pragma once
// In-memory item, skill, crow, codex and experience tables for tests of the
// subsystems that read them, and writers that put the same tables into a test
// client root in our file layouts (scrambled with the test encode tables, which
// the caller hands the loaders in keys made with test::with_encode_tables).
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "rules/codex.hpp"
#include "rules/crows.hpp"
#include "rules/exptable.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"

namespace vanto::test {

class ClientRoot;

// The NativeId value of (main, sub): main in the low 16 bits.
constexpr std::uint32_t native_id(std::uint16_t main, std::uint16_t sub) {
    return static_cast<std::uint32_t>(main) | (static_cast<std::uint32_t>(sub) << 16);
}

class ItemTableBuilder {
public:
    // Adds an item (name and key alike) and returns it for further fields.
    rules::ItemData& item(std::uint16_t main, std::uint16_t sub, std::string name, std::uint32_t type = 0);
    rules::ItemTable build() const { return rules::table_of_records(items_); }
    const std::vector<rules::ItemData>& records() const { return items_; }

private:
    std::vector<rules::ItemData> items_;
};

class SkillTableBuilder {
public:
    rules::SkillData& skill(std::uint16_t group, std::uint16_t sub, std::string name);
    rules::SkillTable build() const { return rules::table_of_records(skills_); }
    const std::vector<rules::SkillData>& records() const { return skills_; }

private:
    std::vector<rules::SkillData> skills_;
};

class CrowTableBuilder {
public:
    // kind 1 NPC, 2 monster.
    rules::CrowData& crow(std::uint16_t main, std::uint16_t sub, std::string name, std::uint32_t kind = 2);
    rules::CrowTable build() const { return rules::table_of_records(crows_); }
    const std::vector<rules::CrowData>& records() const { return crows_; }

private:
    std::vector<rules::CrowData> crows_;
};

rules::CodexTable codex_table(std::initializer_list<rules::CodexRecord> records);
rules::ExpTable exp_table(std::initializer_list<std::uint64_t> entries);

// "key<TAB>text" lines for a string table file.
std::string string_table_text(std::span<const std::pair<std::string, std::string>> entries);

// Writes data/glogic/<file> (and its string table with each record's key and
// name) in our layout, the body scrambled with the test table of the file's
// encode type.
void write_item_table(ClientRoot& root, std::span<const rules::ItemData> items);
void write_skill_table(ClientRoot& root, std::span<const rules::SkillData> skills);
void write_crow_table(ClientRoot& root, std::span<const rules::CrowData> crows);
void write_codex_table(ClientRoot& root, std::span<const rules::CodexRecord> records);
void write_exp_table(ClientRoot& root, std::span<const std::uint64_t> entries);

}  // namespace vanto::test

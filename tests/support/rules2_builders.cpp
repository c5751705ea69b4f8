#include "support/rules2_builders.hpp"

#include "support/client_root.hpp"
#include "support/scramble_helpers.hpp"

namespace vanto::test {

rules::ItemData& ItemTableBuilder::item(std::uint16_t main, std::uint16_t sub, std::string name, std::uint32_t type) {
    rules::ItemData& d = items_.emplace_back();
    d.id = native_id(main, sub);
    d.item_type = type;
    d.name_key = name;
    d.name = std::move(name);
    return d;
}

rules::SkillData& SkillTableBuilder::skill(std::uint16_t group, std::uint16_t sub, std::string name) {
    rules::SkillData& d = skills_.emplace_back();
    d.id = native_id(group, sub);
    d.name_key = name;
    d.name = std::move(name);
    return d;
}

rules::CrowData& CrowTableBuilder::crow(std::uint16_t main, std::uint16_t sub, std::string name, std::uint32_t kind) {
    rules::CrowData& d = crows_.emplace_back();
    d.id = native_id(main, sub);
    d.kind = kind;
    d.name_key = name;
    d.name = std::move(name);
    return d;
}

rules::CodexTable codex_table(std::initializer_list<rules::CodexRecord> records) {
    return rules::CodexTable{std::vector<rules::CodexRecord>(records)};
}

rules::ExpTable exp_table(std::initializer_list<std::uint64_t> entries) {
    return rules::ExpTable{std::vector<std::uint64_t>(entries)};
}

std::string string_table_text(std::span<const std::pair<std::string, std::string>> entries) {
    std::string out;
    for (const auto& [key, text] : entries) out += key + "\t" + text + "\r\n";
    return out;
}

namespace rules2_builders_detail {

void write_scrambled(ClientRoot& root, std::string_view name, std::vector<std::uint8_t> bytes,
                     data::EncodeType type) {
    scramble_from(bytes, data::kSerialHeaderSize, type);
    root.write(std::string("data/glogic/") + std::string(name), bytes);
}

template <class Record>
void write_strings(ClientRoot& root, std::string_view name, std::span<const Record> records) {
    std::vector<std::pair<std::string, std::string>> entries;
    for (const Record& r : records) {
        if (!r.name_key.empty()) entries.emplace_back(r.name_key, r.name);
    }
    root.write(std::string("data/glogic/") + std::string(name), string_table_text(entries));
}

}  // namespace rules2_builders_detail

void write_item_table(ClientRoot& root, std::span<const rules::ItemData> items) {
    rules2_builders_detail::write_scrambled(root, rules::kItemFileName, rules::write_item_file(items),
                                            data::EncodeType::Item);
    rules2_builders_detail::write_strings(root, rules::kItemStringTable, items);
}

void write_skill_table(ClientRoot& root, std::span<const rules::SkillData> skills) {
    rules2_builders_detail::write_scrambled(root, rules::kSkillFileName, rules::write_skill_file(skills),
                                            data::EncodeType::Skill);
    rules2_builders_detail::write_strings(root, rules::kSkillStringTable, skills);
}

void write_crow_table(ClientRoot& root, std::span<const rules::CrowData> crows) {
    rules2_builders_detail::write_scrambled(root, rules::kCrowFileName, rules::write_crow_file(crows),
                                            data::EncodeType::Crow);
    rules2_builders_detail::write_strings(root, rules::kCrowStringTable, crows);
}

void write_codex_table(ClientRoot& root, std::span<const rules::CodexRecord> records) {
    rules2_builders_detail::write_scrambled(root, rules::kCodexFileName, rules::write_codex_file(records),
                                            data::EncodeType::Activity);
}

void write_exp_table(ClientRoot& root, std::span<const std::uint64_t> entries) {
    root.write(std::string("data/glogic/") + std::string(rules::kExpTableFileName),
               rules::write_exp_table_file(entries));
}

}  // namespace vanto::test

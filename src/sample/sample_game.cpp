#include "sample/sample_game.hpp"

#include <fmt/core.h>

#include <string>
#include <vector>

#include "platform/files.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "rules/skills.hpp"
#include "sample/sample_model.hpp"

namespace vanto::sample {

namespace sample_game_detail {

constexpr std::uint32_t id_of(std::uint16_t main, std::uint16_t sub) {
    return static_cast<std::uint32_t>(main) | (static_cast<std::uint32_t>(sub) << 16);
}

Result<void> scramble(std::vector<std::uint8_t>& bytes, const data::DataKeys& keys, data::EncodeType type) {
    const auto& table = keys.encode_tables[static_cast<std::size_t>(type)];
    if (!table)
        return fail(fmt::format("sample game data: encode type {} table is not configured",
                                data::encode_type_name(type)));
    for (std::size_t i = data::kSerialHeaderSize; i < bytes.size(); ++i) bytes[i] = (*table)[bytes[i]];
    return {};
}

// Reads a table the sample wrote, lets `add` extend it and writes it back
// with the added texts appended to its string table.
template <class Record, class Read, class Write, class Add>
Result<void> extend_table(const std::filesystem::path& glogic, std::string_view file, std::string_view strings,
                          const data::DataKeys& keys, data::EncodeType type, Read read, Write write, Add add,
                          std::string_view texts) {
    auto bytes = platform::read_file(glogic / file);
    if (!bytes) return fail(bytes.error());
    auto records = read(std::move(*bytes), keys);
    if (!records) return fail(records.error().context(std::string(file)));
    std::vector<Record> list = std::move(*records);
    add(list);
    auto out = write(list);
    if (auto r = scramble(out, keys, type); !r) return r;
    if (auto r = platform::write_file_atomic(glogic / file, out); !r) return r;
    auto table = platform::read_file(glogic / strings);
    if (!table) return fail(table.error());
    std::string text(table->begin(), table->end());
    text += texts;
    return platform::write_file_atomic(glogic / strings, text);
}

void add_crows(std::vector<rules::CrowData>& list) {
    rules::CrowData trader;
    trader.id = id_of(3, 0);
    trader.name_key = "CN_003_000";
    trader.kind = 2;  // a monster that is talked to
    trader.level = 8;
    trader.chf_file = std::string(kSampleMaleChf);
    trader.walk_speed = 10.0f;
    trader.run_speed = 25.0f;
    trader.max_points = 300;
    trader.body_radius = 6;
    trader.talk_class = 2;
    list.push_back(trader);
    rules::CrowData crier = trader;
    crier.id = id_of(4, 0);
    crier.name_key = "CN_004_000";
    crier.kind = 1;
    crier.body_radius = 0;  // readers use 8
    crier.talk_class = 1;
    list.push_back(crier);
}

void add_skills(std::vector<rules::SkillData>& list) {
    const auto add = [&](std::uint16_t group, std::uint16_t sub, std::uint32_t side, std::string key) {
        rules::SkillData s;
        s.id = id_of(group, sub);
        s.name_key = std::move(key);
        s.target_side = side;
        s.level_count = 9;
        s.max_level = 9;
        s.sort_value = sub;
        list.push_back(std::move(s));
    };
    add(0, 0, 1, "SN_000_000");
    add(0, 1, 0, "SN_000_001");
    add(3, 0, 1, "SN_003_000");
    add(3, 1, 2, "SN_003_001");
}

void add_items(std::vector<rules::ItemData>& list) {
    const auto weapon = [&](std::uint16_t sub, std::string key, std::uint32_t weapon_class, std::uint8_t stance) {
        rules::ItemData d;
        d.id = id_of(4, sub);
        d.name_key = std::move(key);
        d.item_type = 1;
        d.is_equipment = 1;
        d.weapon_kind = 1;
        d.weapon_class = weapon_class;
        d.stance_flags = stance;
        list.push_back(std::move(d));
    };
    weapon(0, "IN_004_000", 0, 0);
    weapon(1, "IN_004_001", 0, 0);
    weapon(2, "IN_004_002", 1, 0x04);  // the special stance
}

}  // namespace sample_game_detail

Result<void> write_sample_game_data(const std::filesystem::path& root, const data::DataKeys& keys) {
    using namespace sample_game_detail;
    const std::filesystem::path glogic = root / "data" / "glogic";
    if (auto r = extend_table<rules::CrowData>(
            glogic, rules::kCrowFileName, rules::kCrowStringTable, keys, data::EncodeType::Crow,
            [](std::vector<std::uint8_t> b, const data::DataKeys& k) { return rules::read_crow_records(std::move(b), k); },
            [](const std::vector<rules::CrowData>& l) { return rules::write_crow_file(l); }, add_crows,
            "CN_003_000\tWandering Trader\r\nCN_004_000\tTown Crier\r\n");
        !r)
        return r;
    if (auto r = extend_table<rules::SkillData>(
            glogic, rules::kSkillFileName, rules::kSkillStringTable, keys, data::EncodeType::Skill,
            [](std::vector<std::uint8_t> b, const data::DataKeys& k) { return rules::read_skill_records(std::move(b), k); },
            [](const std::vector<rules::SkillData>& l) { return rules::write_skill_file(l); }, add_skills,
            "SN_000_000\tShove\r\nSN_000_001\tSteady\r\nSN_003_000\tRend\r\nSN_003_001\tRally\r\n");
        !r)
        return r;
    if (auto r = extend_table<rules::ItemData>(
            glogic, rules::kItemFileName, rules::kItemStringTable, keys, data::EncodeType::Item,
            [](std::vector<std::uint8_t> b, const data::DataKeys& k) { return rules::read_item_records(std::move(b), k); },
            [](const std::vector<rules::ItemData>& l) { return rules::write_item_file(l); }, add_items,
            "IN_004_000\tTwin Blade\r\nIN_004_001\tTwin Blade (left)\r\nIN_004_002\tDancer's Blade\r\n");
        !r)
        return r;
    // The sample field's two decorations: the windmill turns (its only clips
    // are the walk and the run), the flag stands.
    for (const auto& [name, animations] :
         {std::pair{std::string_view("windmill.chf"), std::vector<std::string>{"sample_walk.ani", "sample_run.ani"}},
          std::pair{std::string_view("flag.chf"), std::vector<std::string>{"sample_stand.ani"}}}) {
        ChfSpec spec;
        spec.version = 0x200;
        spec.skeleton = std::string(kSampleSkeleton);
        spec.pieces = {"", "sm_body.cps"};
        spec.animations = animations;
        auto bytes = chf_file(spec, keys);
        if (!bytes) return fail(bytes.error());
        if (auto r = platform::write_file_atomic(root / "data" / "skinobject" / std::string(name), *bytes); !r) return r;
    }
    return {};
}

}  // namespace vanto::sample

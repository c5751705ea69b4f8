#include "rules/skills.hpp"

#include <algorithm>

#include "data/string_table.hpp"
#include "platform/log.hpp"
#include "rules/layout_io.hpp"
#include "rules/record_list.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::rules {

namespace skills_detail {

const TableFile kSkillFile{.name = kSkillFileName,
                           .log_target = kSkillLog,
                           .when_missing = "no skills",
                           .own_type = data::EncodeType::Skill,
                           .encode_rule = EncodeRule::by_version,
                           .enciphered = false};

template <class IO>
void level_values(IO& io, SkillLevelValues& v) {
    each(io, v, [](auto& io2, float& f) { io2.f32(f); });
}

template <class IO>
void visual(IO& io, SkillVisual& v) {
    each(io, v.by_variant, [](auto& io2, std::string& s) { io2.text(s); });
    io.text(v.base);
    io.u32(v.kind);
    io.u32(v.flag);
}

// Our skill record (docs/rules-tables.md). Version 0x4B02 ends with the
// effect kind; files of 0x4B01 have none and read it as 0.
template <class IO>
void skill_fields(IO& io, SkillData& r, bool with_effect_kind = true) {
    io.u32(r.id);
    io.text(r.name_key);
    io.text(r.description_key);
    io.text(r.weapon_text_key);
    io.text(r.icon_sheet);
    io.u16(r.icon_col);
    io.u16(r.icon_row);

    io.u32(r.buff_icon_class);
    io.u32(r.removal_lock);
    io.u32(r.debuff);
    io.u32(r.level_count);
    io.u32(r.max_level);
    io.u32(r.class_mask);
    io.u32(r.required_skill);
    io.u32(r.cooldown_per_level);
    io.u32(r.passive);
    io.u32(r.kind);
    io.u32(r.attack_kind);
    io.u32(r.reach_from_weapon);
    io.u32(r.extra_range);
    io.u32(r.equipment_range);
    io.u32(r.move_cast);
    io.u32(r.category);
    io.u32(r.target_side);
    io.u32(r.second_use);
    io.u32(r.target_mode);
    io.u32(r.target_area);
    io.u32(r.effect_scope);
    io.u32(r.overlay_kind);
    io.u32(r.right_weapon);
    io.u32(r.left_weapon);
    io.u8(r.wildcard);
    io.u16(r.base_range);
    io.u32(r.motion_kind);
    io.u32(r.motion_sub_kind);
    io.f32(r.strike_delay);

    io.u32(r.basic_effect.type);
    io.text(r.basic_effect.stat_name);
    io.f32(r.basic_effect.scale);
    level_values(io, r.basic_effect.values);

    io.list(r.effects, 4 + 36 + 4 + 4, [](auto& io2, SkillEffect& e) {
        io2.u32(e.kind);
        level_values(io2, e.values);
        io2.text(e.name);
        io2.f32(e.scale);
    });
    io.list(r.special_addons, 4 + 72 + 12 + 8, [](auto& io2, SkillSpecialAddon& a) {
        io2.u32(a.kind);
        level_values(io2, a.values);
        level_values(io2, a.second_values);
        io2.text(a.name);
        io2.text(a.stat_a);
        io2.text(a.stat_b);
        io2.f32(a.scale_a);
        io2.f32(a.scale_b);
    });

    io.u32(r.status.kind);
    each(io, r.status.levels, [](auto& io2, SkillStatusLevel& l) {
        io2.f32(l.chance);
        io2.f32(l.value_a);
        io2.f32(l.value_b);
    });
    io.text(r.status.name);
    io.text(r.status.stat_a);
    io.text(r.status.stat_b);
    io.f32(r.status.scale_a);
    io.f32(r.status.scale_b);

    each(io, r.learn, [](auto& io2, SkillLearnReq& l) {
        io2.u32(l.level);
        each(io2, l.stats, [](auto& io3, std::uint16_t& v) { io3.u16(v); });
        io2.u32(l.skill_points);
        io2.u32(l.required_skill_level);
    });
    each(io, r.levels, [](auto& io2, SkillLevelData& l) {
        io2.f32(l.cooldown);
        io2.f32(l.duration);
        io2.f32(l.effect_time);
        io2.f32(l.effect_value);
        io2.u16(l.range);
        io2.u16(l.area);
        io2.u16(l.hits);
        io2.u16(l.cone_angle);
        io2.u16(l.target_count);
        io2.u16(l.pierce_count);
        io2.u16(l.hp_cost);
        io2.u16(l.mp_cost);
        io2.u16(l.sp_cost);
        io2.u16(l.cp_cost);
        io2.u16(l.arrows);
        io2.u16(l.charms);
        io2.u16(l.bullets);
    });

    each(io, r.effect_files, [](auto& io2, SkillVisual& v) { visual(io2, v); });
    visual(io, r.projectile);
    io.u32(r.spot_flag);
    io.u32(r.aimed_launch);
    io.u32(r.hit_point);
    io.u8(r.first_target_only);
    io.u32(r.effect_weapon_rule);
    io.u32(r.sort_value);
    io.u8(r.preview_excluded);
    io.u64(r.learn_price);
    if (with_effect_kind) io.u32(r.effect_kind);
}

constexpr std::uint32_t kMinSkillRecordSize4B01 = 1427;
constexpr std::uint32_t kMinSkillRecordSize = kMinSkillRecordSize4B01 + 4;

Result<std::vector<SkillData>> decode_skills_4b01(data::SerialFile& file) {
    return read_record_list<SkillData>(file, kMaxSkillRecords, kMinSkillRecordSize4B01,
                                       [](LayoutReader& io, SkillData& r) { skill_fields(io, r, false); });
}

Result<std::vector<SkillData>> decode_skills_4b02(data::SerialFile& file) {
    return read_record_list<SkillData>(file, kMaxSkillRecords, kMinSkillRecordSize,
                                       [](LayoutReader& io, SkillData& r) { skill_fields(io, r); });
}

constexpr DecoderEntry<SkillData> kSkillDecoders[] = {{kSkillLayoutVersionNoEffectKind, &decode_skills_4b01},
                                                      {kSkillLayoutVersion, &decode_skills_4b02}};

}  // namespace skills_detail

std::span<const DecoderEntry<SkillData>> skill_decoders() { return skills_detail::kSkillDecoders; }

void resolve_skill_texts(std::vector<SkillData>& skills, const data::StringTable& strings) {
    for (SkillData& s : skills) {
        s.name = resolve_text(strings, s.name_key);
        s.description = resolve_text(strings, s.description_key);
        s.weapon_text = resolve_text(strings, s.weapon_text_key);
    }
}

SkillTable load_skill_table(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto records = load_table_records<SkillData>(root, skills_detail::kSkillFile, skill_decoders(), keys);
    if (records.empty()) return {};
    resolve_skill_texts(records, data::load_string_table(root, kSkillStringTable, keys));
    SkillTable table = table_of_records(std::move(records));
    log::info(kSkillLog, "skill.ssf: {} skills", table.size());
    return table;
}

Result<std::vector<SkillData>> read_skill_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    auto file = open_table_file(std::move(bytes), skills_detail::kSkillFile, keys);
    if (!file) return fail(file.error());
    return decode_table_file<SkillData>(*file, skills_detail::kSkillFile, skill_decoders());
}

std::vector<std::uint8_t> write_skill_file(std::span<const SkillData> skills) {
    return write_record_list<SkillData>("SKILL", kSkillLayoutVersion, skills,
                                        [](LayoutWriter& io, SkillData& r) { skills_detail::skill_fields(io, r); });
}

const SkillData* find_skill_data(const SkillTable& table, std::uint32_t skill_id) { return table.find(skill_id); }

std::vector<const SkillData*> list_group_skills(const SkillTable& table, std::uint16_t group) {
    std::vector<const SkillData*> out;
    for (const SkillData& s : table) {
        if (s.group() == group) out.push_back(&s);
    }
    platform::stable_sort(out.begin(), out.end(),
                     [](const SkillData* a, const SkillData* b) { return a->sub() < b->sub(); });
    return out;
}

}  // namespace vanto::rules

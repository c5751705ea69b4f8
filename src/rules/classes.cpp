#include "rules/classes.hpp"

#include <algorithm>
#include <bit>
#include <cctype>
#include <string>

#include "data/ini.hpp"
#include "data/text.hpp"
#include "rules/numbers.hpp"

namespace vanto::rules {
namespace classes_detail {

std::uint64_t first_u64(const data::GlconstText& text, std::string_view key) {
    auto tokens = data::glconst_get(text, key);
    if (!tokens || tokens->empty()) return 0;
    auto v = parse_token_i64((*tokens)[0]);
    return v && *v > 0 ? static_cast<std::uint64_t>(*v) : 0;
}

std::vector<std::string> all_tokens(const data::GlconstText& text, std::string_view key) {
    auto tokens = data::glconst_get(text, key);
    if (!tokens) return {};
    return {tokens->begin(), tokens->end()};
}

void read_stats(const data::GlconstText& text, std::string_view key, std::array<float, kStatCount>& out) {
    auto tokens = data::glconst_get(text, key);
    if (!tokens) return;
    for (std::size_t i = 0; i < kStatCount && i < tokens->size(); ++i) out[i] = parse_token_f32((*tokens)[i]).value_or(0.0f);
}

// A selectable count never offers more styles than there are pieces for; with
// no piece list the count stands as written.
std::uint64_t clamp_select(std::uint64_t count, const std::vector<std::string>& pieces) {
    if (pieces.empty()) return count;
    return std::min<std::uint64_t>(count, pieces.size());
}

}  // namespace classes_detail

std::size_t class_index_of_mask(std::uint32_t mask) {
    return mask == 0 ? 0 : static_cast<std::size_t>(std::countr_zero(mask));
}

bool is_male_class(std::size_t index) { return index < kClassCount && ((kMaleClassMask >> index) & 1u) != 0; }

std::optional<std::uint32_t> put_on_slot(std::string_view name) {
    for (std::size_t i = 0; i < kPutOnSlotNames.size(); ++i) {
        if (kPutOnSlotNames[i] == name) return static_cast<std::uint32_t>(i);
    }
    return std::nullopt;
}

std::string class_file_name(std::size_t index) {
    if (index >= kClassCount) return {};
    return data::ascii_lower(kClassNames[index]) + ".charset";
}

ClassRecord decode_class_file(std::string_view text) {
    ClassRecord r;
    r.loaded = true;
    r.text = data::parse_glconst_text(text, data::kGlconstBracketDelimiters);
    r.head_cps = classes_detail::all_tokens(r.text, "strHEAD_CPS");
    r.hair_cps = classes_detail::all_tokens(r.text, "strHAIR_CPS");
    r.head_num = classes_detail::first_u64(r.text, "dwHEADNUM");
    r.hair_num = classes_detail::first_u64(r.text, "dwHAIRNUM");
    r.head_num_select = classes_detail::clamp_select(classes_detail::first_u64(r.text, "dwHEADNUM_SELECT"), r.head_cps);
    r.hair_num_select = classes_detail::clamp_select(classes_detail::first_u64(r.text, "dwHAIRNUM_SELECT"), r.hair_cps);
    classes_detail::read_stats(r.text, "sBEGIN_STATS", r.begin_stats);
    classes_detail::read_stats(r.text, "sLVLUP_STATS", r.levelup_stats);
    for (const auto& [key, values] : r.text.by_key) {
        if (values.empty()) continue;
        if (auto v = parse_token_f32(values[0])) r.constants.emplace(key, *v);
    }
    return r;
}

float class_constant(const ClassRecord& record, std::string_view name) {
    auto it = record.constants.find(name);
    return it == record.constants.end() ? 0.0f : it->second;
}

const ClassRecord* ClassData::record(std::size_t index) const {
    return index < records.size() ? &records[index] : nullptr;
}

float ClassData::class_constant(std::size_t index, std::string_view name) const {
    const ClassRecord* r = record(index);
    return r ? rules::class_constant(*r, name) : 0.0f;
}

std::array<float, kStatCount> ClassData::begin_stats(std::size_t index) const {
    const ClassRecord* r = record(index);
    return r ? r->begin_stats : std::array<float, kStatCount>{};
}

std::array<float, kStatCount> ClassData::levelup_stats(std::size_t index) const {
    const ClassRecord* r = record(index);
    return r ? r->levelup_stats : std::array<float, kStatCount>{};
}

std::vector<std::uint64_t> ClassData::head_select_counts() const {
    std::vector<std::uint64_t> out;
    for (const auto& r : records) out.push_back(r.head_num_select);
    return out;
}

std::vector<std::uint64_t> ClassData::hair_select_counts() const {
    std::vector<std::uint64_t> out;
    for (const auto& r : records) out.push_back(r.hair_num_select);
    return out;
}

std::span<const CreationItem> ClassData::creation_list(std::size_t school, std::size_t class_index) const {
    if (school >= creation_items.size() || class_index >= creation_items[school].size()) return {};
    return creation_items[school][class_index];
}

std::vector<std::vector<std::vector<CreationItem>>> decode_creation_items(std::string_view text) {
    const data::IniFile ini = data::parse_ini_text(text);
    std::vector<std::vector<std::vector<CreationItem>>> out;
    for (std::size_t school = 0;; ++school) {
        const auto section = ini.sections.find("SCHOOL" + std::to_string(school));
        if (section == ini.sections.end()) break;
        std::vector<std::vector<CreationItem>>& classes = out.emplace_back();
        for (std::size_t c = 0; c < kClassCount; ++c) {
            std::string key(kClassNames[c]);
            std::ranges::transform(key, key.begin(), [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
            const auto values = section->second.find(key);
            if (values == section->second.end()) continue;
            if (classes.size() <= c) classes.resize(c + 1);
            const std::vector<std::string>& v = values->second;
            for (std::size_t i = 0; i + 1 < v.size(); i += 2) {
                const auto slot = parse_token_u32(v[i]), item = parse_token_u32_or_hex(v[i + 1]);
                if (slot && item) classes[c].push_back({*slot, *item});
            }
        }
    }
    return out;
}

void decode_class_constants(ClassData& classes, const GameConstants& constants) {
    const data::GlconstText& plain = constants.plain;
    const data::GlconstText& bracketed = constants.bracketed;
    for (std::size_t i = 0; i < kClassCount; ++i) {
        auto tokens = data::glconst_get(plain, std::string(kClassNames[i]) + ".SKINFILE");
        classes.skin_files[i] = tokens && !tokens->empty() ? (*tokens)[0] : std::string();
    }
    // Piece lists are written in braces, as the class files' own lists are; read
    // plainly, the braces would become the list's first and last piece names.
    classes.simple_wear_m = classes_detail::all_tokens(bracketed, "strSimpleWearM");
    classes.simple_wear_f = classes_detail::all_tokens(bracketed, "strSimpleWearF");
}

}  // namespace vanto::rules

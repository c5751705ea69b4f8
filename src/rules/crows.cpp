#include "rules/crows.hpp"

#include "data/string_table.hpp"
#include "data/text.hpp"
#include "platform/log.hpp"
#include "rules/layout_io.hpp"
#include "rules/record_list.hpp"

namespace vanto::rules {

namespace crows_detail {

const TableFile kCrowFile{.name = kCrowFileName,
                          .log_target = kCrowLog,
                          .when_missing = "monsters will not be drawn",
                          .own_type = data::EncodeType::Crow,
                          .encode_rule = EncodeRule::by_version,
                          .enciphered = false};

template <class IO>
void text_list(IO& io, std::vector<std::string>& v) {
    io.list(v, 4, [](auto& io2, std::string& s) { io2.text(s); });
}

// Our crow record, version 0x4B01 (docs/rules-tables.md).
template <class IO>
void crow_fields(IO& io, CrowData& r) {
    io.u32(r.id);
    io.text(r.name_key);
    io.u32(r.kind);
    io.i32(r.type);
    io.u16(r.level);
    io.text(r.chf_file);
    each(io, r.extra_texts, [](auto& io2, std::string& s) { io2.text(s); });
    each(io, r.extra_lists, [](auto& io2, std::vector<std::string>& l) { text_list(io2, l); });
    io.f32(r.walk_speed);
    io.f32(r.run_speed);
    io.u32(r.max_points);
    io.u16(r.body_radius);
    text_list(io, r.generation_files);
    io.u32(r.single_item);
    io.text(r.talk_file);
    each(io, r.sale_files, [](auto& io2, std::string& s) { io2.text(s); });
    io.u64(r.sale_list_flag);
    io.text(r.shop_file);
    io.u32(r.flag_team);
    io.u32(r.talk_class);
}

constexpr std::uint32_t kMinCrowRecordSize = 100;

bool ends_with_genitem(std::string_view lower) {
    constexpr std::string_view suffix = ".genitem";
    // Records may write the name quoted or padded ("genitem\\boss.genitem"): look past both.
    while (!lower.empty() && (lower.back() == '"' || lower.back() == ' ' || lower.back() == '\t')) lower.remove_suffix(1);
    return lower.size() >= suffix.size() && lower.substr(lower.size() - suffix.size()) == suffix;
}

Result<std::vector<CrowData>> decode_crows_4b01(data::SerialFile& file) {
    auto crows = read_record_list<CrowData>(file, kMaxCrowRecords, kMinCrowRecordSize,
                                            [](LayoutReader& io, CrowData& r) { crow_fields(io, r); });
    if (!crows) return crows;
    for (CrowData& c : *crows) {
        for (const std::string& f : c.generation_files) {
            std::string lower = data::ascii_lower(f);
            if (ends_with_genitem(lower)) c.genitem_files.push_back(std::move(lower));
        }
    }
    return crows;
}

constexpr DecoderEntry<CrowData> kCrowDecoders[] = {{kCrowLayoutVersion, &decode_crows_4b01}};

}  // namespace crows_detail

std::span<const DecoderEntry<CrowData>> crow_decoders() { return crows_detail::kCrowDecoders; }

void resolve_crow_texts(std::vector<CrowData>& crows, const data::StringTable& strings) {
    for (CrowData& c : crows) c.name = resolve_text(strings, c.name_key);
}

CrowTable load_crow_table(const std::filesystem::path& root, const data::DataKeys& keys) {
    auto records = load_table_records<CrowData>(root, crows_detail::kCrowFile, crow_decoders(), keys);
    if (records.empty()) return {};
    resolve_crow_texts(records, data::load_string_table(root, kCrowStringTable, keys));
    CrowTable table = table_of_records(std::move(records));
    log::info(kCrowLog, "crow.mnsf: {} monster and NPC classes", table.size());
    return table;
}

Result<std::vector<CrowData>> read_crow_records(std::vector<std::uint8_t> bytes, const data::DataKeys& keys) {
    auto file = open_table_file(std::move(bytes), crows_detail::kCrowFile, keys);
    if (!file) return fail(file.error());
    return decode_table_file<CrowData>(*file, crows_detail::kCrowFile, crow_decoders());
}

std::vector<std::uint8_t> write_crow_file(std::span<const CrowData> crows) {
    return write_record_list<CrowData>("CROW", kCrowLayoutVersion, crows,
                                       [](LayoutWriter& io, CrowData& r) { crows_detail::crow_fields(io, r); });
}

const CrowData* find_crow_data(const CrowTable& table, std::uint32_t crow_id) { return table.find(crow_id); }

std::string_view crow_name_of(const CrowTable& table, std::uint32_t crow_id) {
    const CrowData* c = table.find(crow_id);
    return c ? std::string_view(c->name) : std::string_view();
}

}  // namespace vanto::rules

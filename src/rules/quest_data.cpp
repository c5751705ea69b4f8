#include "rules/quest_data.hpp"

#include <fmt/core.h>
#include <pugixml.hpp>

#include <charconv>
#include <cstring>
#include <utility>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/text.hpp"
#include "platform/byte_order.hpp"
#include "platform/log.hpp"
#include "rules/layout_io.hpp"
#include "data/xml_text.hpp"

namespace vanto::rules {

namespace quest_detail {

// ---------------------------------------------------------------------------
// Descriptor lists, written in the notation "type.slot" with "(parameter)" when
// the parameter is not zero. "G" stands for the gift-item record size of the
// version. Kept as text so each list can be compared with its table at a glance.

constexpr std::string_view kListV1 =
    "0.0 0.3 4.1 4.2 0.4 0.0 0.5 0.0 2.6 9.0 0.8 0.7 0.0 0.0 0.0 0.9 0.10 6.12(G) 7.13";
constexpr std::string_view kListV5 =
    "0.0 0.3 4.1 4.2 8.0 0.4 0.0 0.5 0.0 2.6 9.0 0.8 0.7 0.0 0.0 0.0 0.9 0.10 6.12(G) 7.13 0.11";
constexpr std::string_view kBracketTail =
    " 2.14 11.0 0.0 0.0 0.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 1.0 0.0 0.0 1.0 1.0 0.0 12.0";
constexpr std::string_view kListV19 =
    "0.0 4.1 4.2 0.3 8.0 0.0 0.4 0.5 2.6 0.0 9.0 0.7 0.8 0.9 0.10 0.0 0.0 0.0 0.11 6.12(G) 7.13";
constexpr std::string_view kListV20 =
    "0.0 4.1 4.2 0.3 8.0 0.0 0.4 0.5 2.6 0.0 9.0 0.7 5.8 0.9 0.10 0.0 0.0 0.0 0.11 6.12(G) 7.13";
constexpr std::string_view kListV22 =
    "0.0 4.1 4.2 0.3 0.0 8.0 0.0 0.4 0.5 2.6 0.0 9.0 0.7 5.8 0.9 0.10 0.0 0.0 0.0 0.11 6.12(G) 7.13";
constexpr std::string_view kListV36 =
    "0.0 4.1 4.2 0.3 0.0 8.0 8.0 0.0 0.4 0.5 2.0 2.0 2.6 0.0 9.0 0.7 5.8 0.9 0.10 0.0 0.0 0.0 0.11 6.12(G) "
    "7.13";

struct VersionList {
    std::uint32_t version;
    std::string_view list;
    bool bracket_tail;
    std::uint64_t gift_size;
};

constexpr VersionList kVersionLists[] = {
    {1, kListV1, false, 40},    {2, kListV1, false, 56},    {3, kListV1, false, 48},
    {4, kListV1, false, 48},    {5, kListV5, false, 48},    {6, kListV5, false, 56},
    {7, kListV5, false, 56},    {8, kListV5, false, 56},    {9, kListV5, false, 64},
    {16, kListV5, false, 64},   {17, kListV5, false, 72},   {18, kListV5, true, 72},
    {19, kListV19, true, 72},   {20, kListV20, true, 72},   {512, kListV20, true, 72},
    {21, kListV20, true, 80},   {22, kListV22, true, 80},   {24, kListV22, true, 88},
    {513, kListV22, true, 72},  {36, kListV36, true, 152},  {514, kListV36, true, 0},
};

std::uint64_t parse_number(std::string_view text) {
    std::uint64_t v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return v;
}

std::vector<QuestFieldDescriptor> parse_descriptor_text(std::string_view text, std::uint64_t gift_size) {
    std::vector<QuestFieldDescriptor> out;
    std::size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && text[i] == ' ') ++i;
        std::size_t j = i;
        while (j < text.size() && text[j] != ' ') ++j;
        if (j == i) break;
        std::string_view word = text.substr(i, j - i);
        i = j;
        QuestFieldDescriptor d;
        const std::size_t dot = word.find('.');
        const std::size_t paren = word.find('(');
        d.type = static_cast<std::uint8_t>(parse_number(word.substr(0, dot)));
        d.slot = static_cast<std::uint8_t>(parse_number(word.substr(dot + 1, paren - dot - 1)));
        if (paren != std::string_view::npos) {
            std::string_view p = word.substr(paren + 1, word.size() - paren - 2);
            d.parameter = p == "G" ? gift_size : parse_number(p);
        }
        out.push_back(d);
    }
    return out;
}

struct DescriptorTable {
    std::map<std::uint32_t, std::vector<QuestFieldDescriptor>> by_version;
    DescriptorTable() {
        for (const VersionList& v : kVersionLists) {
            std::string text(v.list);
            if (v.bracket_tail) text += kBracketTail;
            by_version.emplace(v.version, parse_descriptor_text(text, v.gift_size));
        }
    }
};

const DescriptorTable& descriptor_table() {
    static const DescriptorTable table;
    return table;
}

// The descriptor-driven step layouts by step version. None of the game's own
// is known yet; the one layout of ours (kOwnQuestStepVersion) has nested item
// lists a descriptor cannot express and is read by read_own_step below.
const std::map<std::uint32_t, std::vector<QuestFieldDescriptor>>& step_table() {
    static const std::map<std::uint32_t, std::vector<QuestFieldDescriptor>> table;
    return table;
}

// ---------------------------------------------------------------------------

class QuestStepSink final : public QuestFieldSink {
public:
    explicit QuestStepSink(QuestStep& step) : step_(step) {}
    void set_field(std::uint8_t slot, QuestFieldValue value) override {
        if (slot == 0 || slot >= kQuestSlotCount) return;
        if (const auto* text = std::get_if<std::string>(&value)) {
            if (slot == 1) step_.title = *text;
            if (slot == 2) step_.description = *text;
        }
        step_.slots[slot] = std::move(value);
    }

private:
    QuestStep& step_;
};

Result<QuestFieldValue> read_text_field(data::SerialFile& file) {
    auto length = file.read_u32();
    if (!length) return fail(length.error());
    if (*length > kMaxQuestTextLength) return fail(fmt::format("{}: text length {}", file.name, *length));
    auto bytes = file.read_bytes(*length);
    if (!bytes) return fail(bytes.error());
    std::size_t n = 0;
    while (n < bytes->size() && (*bytes)[n] != 0) ++n;
    std::string text(reinterpret_cast<const char*>(bytes->data()), n);
    if (!data::is_valid_utf8(std::string_view(text))) text.clear();
    return QuestFieldValue(std::move(text));
}

Result<QuestFieldValue> read_gift_items(data::SerialFile& file, std::uint64_t record_size) {
    auto count = file.read_u32();
    if (!count) return fail(count.error());
    if (*count > kMaxQuestListCount) return fail(fmt::format("{}: {} gift items", file.name, *count));
    std::vector<std::uint32_t> ids;
    if (*count == 0) return QuestFieldValue(std::move(ids));
    if (record_size < 4) return fail(fmt::format("{}: items of the current SITEMCUSTOM layout", file.name));
    // Both factors are bounded (4095 records of a size from the descriptor table).
    auto bytes = file.read_bytes(static_cast<std::uint64_t>(*count) * record_size);
    if (!bytes) return fail(bytes.error());
    ids.reserve(*count);
    for (std::uint32_t i = 0; i < *count; ++i) ids.push_back(platform::load_u32_le(bytes->data() + i * record_size));
    return QuestFieldValue(std::move(ids));
}

Result<QuestFieldValue> read_id_list(data::SerialFile& file) {
    auto count = file.read_u32();
    if (!count) return fail(count.error());
    if (*count > kMaxQuestListCount) return fail(fmt::format("{}: {} ids", file.name, *count));
    auto ids = file.collect_counted_u32s(*count);
    if (!ids) return fail(ids.error());
    return QuestFieldValue(std::move(*ids));
}

Result<void> decode_fields(data::SerialFile& file, std::span<const QuestFieldDescriptor> descriptors,
                           QuestFieldSink& sink, std::vector<QuestStep>* steps);

Result<std::string> read_step_text(data::SerialFile& file) {
    auto v = read_text_field(file);
    if (!v) return fail(v.error());
    return std::get<std::string>(std::move(*v));
}

Result<std::uint32_t> read_step_u32(data::SerialFile& file) { return file.read_u32(); }

// The step layout of ours: every field QuestStep holds, in its order.
Result<void> read_own_step(data::SerialFile& file, QuestStep& step) {
#define VANTO_STEP_READ(target, expr)            \
    {                                            \
        auto r_ = (expr);                        \
        if (!r_) return fail(r_.error());        \
        target = std::move(*r_);                 \
    }
    VANTO_STEP_READ(step.title, read_step_text(file));
    VANTO_STEP_READ(step.description, read_step_text(file));
    std::uint32_t items = 0;
    VANTO_STEP_READ(items, read_step_u32(file));
    if (items > kMaxQuestListCount) return fail(fmt::format("{}: {} quest items", file.name, items));
    for (std::uint32_t i = 0; i < items; ++i) {
        QuestStepItem item;
        VANTO_STEP_READ(item.item_id, read_step_u32(file));
        std::uint32_t crows = 0;
        VANTO_STEP_READ(crows, read_step_u32(file));
        if (crows > kMaxQuestListCount) return fail(fmt::format("{}: {} ids", file.name, crows));
        VANTO_STEP_READ(item.dropped_by, file.collect_counted_u32s(crows));
        step.quest_items.push_back(std::move(item));
    }
    VANTO_STEP_READ(step.items_text, read_step_text(file));
    VANTO_STEP_READ(step.talk_npc, read_step_u32(file));
    VANTO_STEP_READ(step.talk_text, read_step_text(file));
    VANTO_STEP_READ(step.kill_crow, read_step_u32(file));
    VANTO_STEP_READ(step.kill_count, read_step_u32(file));
    VANTO_STEP_READ(step.kill_text, read_step_text(file));
    VANTO_STEP_READ(step.protect_id, read_step_u32(file));
    VANTO_STEP_READ(step.protect_text, read_step_text(file));
    VANTO_STEP_READ(step.reach_map, read_step_u32(file));
    VANTO_STEP_READ(step.reach_x, file.read_u16());
    VANTO_STEP_READ(step.reach_z, file.read_u16());
    VANTO_STEP_READ(step.reach_radius, file.read_u16());
    VANTO_STEP_READ(step.reach_text, read_step_text(file));
    VANTO_STEP_READ(step.defend_id, read_step_u32(file));
    VANTO_STEP_READ(step.defend_text, read_step_text(file));
    std::uint16_t level = 0;
    VANTO_STEP_READ(level, file.read_u16());
    step.required_level = static_cast<std::int16_t>(level);
#undef VANTO_STEP_READ
    return {};
}

void write_own_step(LayoutWriter& out, const QuestStep& step) {
    out.u32(kOwnQuestStepVersion);
    out.utf8_text(step.title);
    out.utf8_text(step.description);
    out.u32(static_cast<std::uint32_t>(step.quest_items.size()));
    for (const QuestStepItem& item : step.quest_items) {
        out.u32(item.item_id);
        out.u32(static_cast<std::uint32_t>(item.dropped_by.size()));
        for (std::uint32_t crow : item.dropped_by) out.u32(crow);
    }
    out.utf8_text(step.items_text);
    out.u32(step.talk_npc);
    out.utf8_text(step.talk_text);
    out.u32(step.kill_crow);
    out.u32(step.kill_count);
    out.utf8_text(step.kill_text);
    out.u32(step.protect_id);
    out.utf8_text(step.protect_text);
    out.u32(step.reach_map);
    out.u16(step.reach_x);
    out.u16(step.reach_z);
    out.u16(step.reach_radius);
    out.utf8_text(step.reach_text);
    out.u32(step.defend_id);
    out.utf8_text(step.defend_text);
    out.u16(static_cast<std::uint16_t>(step.required_level));
}

Result<void> read_step_list(data::SerialFile& file, std::vector<QuestStep>* steps) {
    if (!steps) return fail(fmt::format("{}: a quest step holds its own steps", file.name));
    auto count = file.read_u32();
    if (!count) return fail(count.error());
    if (*count > kMaxQuestSteps) return fail(fmt::format("{}: {} quest steps", file.name, *count));
    for (std::uint32_t i = 0; i < *count; ++i) {
        auto version = file.read_u32();
        if (!version) return fail(version.error());
        if (*version == kOwnQuestStepVersion) {
            QuestStep step;
            if (auto r = read_own_step(file, step); !r) return r;
            steps->push_back(std::move(step));
            continue;
        }
        auto list = quest_step_descriptors(*version);
        if (!list) return fail(fmt::format("{}: quest step version {}", file.name, *version));
        QuestStep step;
        QuestStepSink sink(step);
        if (auto r = decode_fields(file, *list, sink, nullptr); !r) return r;
        steps->push_back(std::move(step));
    }
    return {};
}

// The index after the bracket that closes the one opened at `open`, or the end.
std::size_t skip_bracket(std::span<const QuestFieldDescriptor> descriptors, std::size_t open) {
    std::size_t depth = 0;
    for (std::size_t i = open; i < descriptors.size(); ++i) {
        const auto type = static_cast<QuestFieldType>(descriptors[i].type);
        if (type == QuestFieldType::bracket_open) ++depth;
        if (type == QuestFieldType::bracket_close && --depth == 0) return i + 1;
    }
    return descriptors.size();
}

Result<void> decode_fields(data::SerialFile& file, std::span<const QuestFieldDescriptor> descriptors,
                           QuestFieldSink& sink, std::vector<QuestStep>* steps) {
    std::uint64_t bracket_byte = 0;
    std::size_t i = 0;
    while (i < descriptors.size()) {
        const QuestFieldDescriptor& d = descriptors[i];
        const auto type = static_cast<QuestFieldType>(d.type);
        std::optional<QuestFieldValue> value;
        switch (type) {
            case QuestFieldType::bracket_open:
                i = bracket_byte != 0 ? i + 1 : skip_bracket(descriptors, i);
                continue;
            case QuestFieldType::bracket_close:
                ++i;
                continue;
            case QuestFieldType::u16: {
                auto v = file.read_u16();
                if (!v) return fail(v.error());
                value = std::uint32_t{*v};
                break;
            }
            case QuestFieldType::u8: {
                auto b = file.read_bytes(1);
                if (!b) return fail(b.error());
                value = std::uint32_t{(*b)[0]};
                break;
            }
            case QuestFieldType::text: {
                auto v = read_text_field(file);
                if (!v) return fail(v.error());
                value = std::move(*v);
                break;
            }
            case QuestFieldType::u64: {
                auto b = file.read_bytes(8);
                if (!b) return fail(b.error());
                value = std::uint64_t{platform::load_u32_le(b->data())} | (std::uint64_t{platform::load_u32_le(b->data() + 4)} << 32);
                break;
            }
            case QuestFieldType::gift_items: {
                auto v = read_gift_items(file, d.parameter);
                if (!v) return fail(v.error());
                value = std::move(*v);
                break;
            }
            case QuestFieldType::id_list: {
                auto v = read_id_list(file);
                if (!v) return fail(v.error());
                value = std::move(*v);
                break;
            }
            case QuestFieldType::skipped_block: {
                if (auto r = file.skip_bytes(4); !r) return r;
                auto n = file.read_u32();
                if (!n) return fail(n.error());
                if (auto r = file.skip_bytes(*n); !r) return r;
                break;
            }
            case QuestFieldType::steps:
                if (auto r = read_step_list(file, steps); !r) return r;
                break;
            case QuestFieldType::u32:
            case QuestFieldType::i32:
            default: {
                auto v = file.read_u32();
                if (!v) return fail(v.error());
                value = *v;
                break;
            }
        }
        if (value) {
            if (d.slot == kQuestBracketSlot) {
                if (const auto* n = std::get_if<std::uint32_t>(&*value)) bracket_byte = *n;
                if (const auto* n = std::get_if<std::uint64_t>(&*value)) bracket_byte = *n;
            }
            if (d.slot != 0) sink.set_field(d.slot, std::move(*value));
        }
        ++i;
    }
    return {};
}

// ---------------------------------------------------------------------------
// Quest list and string table.

std::optional<std::uint32_t> parse_list_id(std::string_view word) {
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty()) return std::nullopt;
    for (char c : word) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    std::uint32_t v = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), v);
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return v;
}

// Walks the whole document in order without recursion, so a deeply nested
// file cannot exhaust the stack.
class SentenceCollector final : public pugi::xml_tree_walker {
public:
    explicit SentenceCollector(QuestStringTable& table) : table_(table) {}
    bool for_each(pugi::xml_node& node) override {
        if (node.type() != pugi::node_element || std::strcmp(node.name(), "SENTENSE") != 0) return true;
        const pugi::xml_attribute id = node.attribute("Id");
        const pugi::xml_node value =
            node.find_node([](const pugi::xml_node& n) { return std::strcmp(n.name(), "VALUE") == 0; });
        if (id && value) {
            const std::string_view text = data::trim_white_space(value.text().get());
            if (!text.empty()) table_.insert_or_assign(id.value(), std::string(text));
        }
        return true;
    }

private:
    QuestStringTable& table_;
};

void replace_from(std::string& target, const QuestStringTable& strings, const std::string& key) {
    if (auto it = strings.find(key); it != strings.end()) target = it->second;
}

}  // namespace quest_detail

// ---------------------------------------------------------------------------

void QuestDefinitionSink::set_field(std::uint8_t slot, QuestFieldValue value) {
    if (slot == 0 || slot >= kQuestSlotCount) return;
    std::visit(
        [&](auto&& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::string>) {
                if (slot == 1) definition_.title = std::move(v);
                if (slot == 2) definition_.description = std::move(v);
            } else if constexpr (std::is_same_v<V, std::vector<std::uint32_t>>) {
                if (slot == 12) definition_.gift_items = std::move(v);
                if (slot == 13) definition_.id_list = std::move(v);
            } else {
                definition_.values[slot] = static_cast<std::uint64_t>(v);
            }
        },
        value);
}

Result<void> decode_field_list(data::SerialFile& file, std::span<const QuestFieldDescriptor> descriptors,
                               QuestFieldSink& sink, std::vector<QuestStep>& steps) {
    return quest_detail::decode_fields(file, descriptors, sink, &steps);
}

std::optional<std::span<const QuestFieldDescriptor>> quest_descriptors(std::uint32_t version) {
    const auto& table = quest_detail::descriptor_table().by_version;
    auto it = table.find(version);
    if (it == table.end()) return std::nullopt;
    return std::span<const QuestFieldDescriptor>(it->second);
}

std::optional<std::span<const QuestFieldDescriptor>> quest_step_descriptors(std::uint32_t version) {
    const auto& table = quest_detail::step_table();
    auto it = table.find(version);
    if (it == table.end()) return std::nullopt;
    return std::span<const QuestFieldDescriptor>(it->second);
}

Result<QuestDefinition> read_quest_file(std::vector<std::uint8_t> bytes, std::string_view file_name, const data::DataKeys& keys) {
    auto file = data::open_serial_file(std::move(bytes), file_name, keys);
    if (!file) return fail(file.error());
    data::switch_encode_type(*file, data::EncodeType::Old);
    auto version = file->read_u32();
    if (!version) return fail(version.error());
    auto list = quest_descriptors(*version);
    if (!list) return fail(fmt::format("{}: quest version {}", file_name, *version));
    QuestDefinition definition;
    QuestDefinitionSink sink(definition);
    if (auto r = decode_field_list(*file, *list, sink, definition.steps); !r) return fail(r.error());
    if (file->remaining() > 0) {
        return fail(fmt::format("{}: {} bytes left after the quest", file_name, file->remaining()));
    }
    return definition;
}

Result<std::vector<std::uint8_t>> write_quest_file(const QuestDefinition& definition, std::uint32_t version) {
    auto list = quest_descriptors(version);
    if (!list) return fail(fmt::format("quest version {}", version));
    LayoutWriter out;
    out.header("QUEST", 1);
    out.u32(version);
    auto text = [&](std::uint8_t slot) -> const std::string& {
        static const std::string empty;
        return slot == 1 ? definition.title : slot == 2 ? definition.description : empty;
    };
    const std::span<const QuestFieldDescriptor> d = *list;
    for (std::size_t i = 0; i < d.size(); ++i) {
        const std::uint64_t v = d[i].slot == 0 ? 0 : definition.value(d[i].slot);
        switch (static_cast<QuestFieldType>(d[i].type)) {
            case QuestFieldType::bracket_open:
                if (definition.value(kQuestBracketSlot) == 0) i = quest_detail::skip_bracket(d, i) - 1;
                break;
            case QuestFieldType::bracket_close:
                break;
            case QuestFieldType::u16:
                out.u16(static_cast<std::uint16_t>(v));
                break;
            case QuestFieldType::u8:
                out.u8(static_cast<std::uint8_t>(v));
                break;
            case QuestFieldType::text:
                out.utf8_text(text(d[i].slot));
                break;
            case QuestFieldType::u64:
                out.u64(v);
                break;
            case QuestFieldType::gift_items: {
                const auto& ids = d[i].slot == 12 ? definition.gift_items : std::vector<std::uint32_t>{};
                if (!ids.empty() && d[i].parameter < 4) return fail("items of the current SITEMCUSTOM layout");
                out.u32(static_cast<std::uint32_t>(ids.size()));
                for (std::uint32_t id : ids) {
                    out.u32(id);
                    for (std::uint64_t k = 4; k < d[i].parameter; ++k) out.u8(0);
                }
                break;
            }
            case QuestFieldType::id_list: {
                const auto& ids = d[i].slot == 13 ? definition.id_list : std::vector<std::uint32_t>{};
                out.u32(static_cast<std::uint32_t>(ids.size()));
                for (std::uint32_t id : ids) out.u32(id);
                break;
            }
            case QuestFieldType::skipped_block:
                out.u32(0);
                out.u32(0);
                break;
            case QuestFieldType::steps:
                out.u32(static_cast<std::uint32_t>(definition.steps.size()));
                for (const QuestStep& step : definition.steps) quest_detail::write_own_step(out, step);
                break;
            default:
                out.u32(static_cast<std::uint32_t>(v));
                break;
        }
    }
    return out.take();
}

std::vector<QuestListEntry> parse_quest_list(std::string_view text) {
    std::vector<QuestListEntry> out;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);

        std::string_view words[3];
        std::size_t n = 0;
        std::size_t i = 0;
        while (n < 3 && i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
            std::size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t') ++j;
            if (j > i) words[n++] = line.substr(i, j - i);
            i = j;
        }
        if (n < 3 || words[0] != "QUEST") continue;
        auto id = quest_detail::parse_list_id(words[1]);
        if (!id) continue;
        out.push_back(QuestListEntry{*id, std::string(words[2])});
    }
    return out;
}

QuestStringTable parse_quest_string_table(std::span<const std::uint8_t> bytes) {
    QuestStringTable table;
    const std::string text = data::sanitize_xml_text(data::utf8_lossy(bytes));
    pugi::xml_document doc;
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) return table;
    quest_detail::SentenceCollector collector(table);
    doc.traverse(collector);
    return table;
}

QuestStringTable load_quest_string_table(const std::filesystem::path& root) {
    auto bytes = data::read_client_file(root, {"data", "gui", "queststrtable.xml"});
    if (!bytes) return {};
    return parse_quest_string_table(*bytes);
}

std::string quest_key(std::uint32_t quest_id) {
    return fmt::format("{:03}_{:03}", quest_id & 0xFFFFu, quest_id >> 16);
}

void apply_quest_strings(QuestDefinition& definition, const QuestStringTable& strings) {
    if (strings.empty()) return;
    const std::string key = quest_key(definition.id);
    quest_detail::replace_from(definition.title, strings, fmt::format("QN_{}", key));
    quest_detail::replace_from(definition.description, strings, fmt::format("QD_{}", key));
    for (std::size_t i = 0; i < definition.steps.size(); ++i) {
        quest_detail::replace_from(definition.steps[i].title, strings, fmt::format("QN_{}_P_{}", key, i));
        quest_detail::replace_from(definition.steps[i].description, strings, fmt::format("QD_{}_D_{}", key, i));
    }
}

QuestDefinitions load_quest_definitions(const std::filesystem::path& root, const data::DataKeys& keys) {
    QuestDefinitions out;
    auto list_bytes = data::read_client_file(root, {"data", "glogic", "quest", "quest.lst"});
    if (!list_bytes) {
        log::warn(kQuestLog, "quest.lst not found: no quests");
        return out;
    }
    const std::string list_text = data::decode_text_bytes(data::decrypt_data_file_or_warn("quest.lst", *list_bytes, keys, kQuestLog));
    const QuestStringTable strings = load_quest_string_table(root);

    for (const QuestListEntry& entry : parse_quest_list(list_text)) {
        // The file name is one path component: a name that would lead out of
        // the quest folder is not found.
        auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"),
                                                   std::string_view("quest"), std::string_view(entry.file)});
        if (!bytes) {
            ++out.missing;
            continue;
        }
        auto definition = read_quest_file(std::move(*bytes), entry.file, keys);
        if (!definition) {
            ++out.unreadable;
            log::warn(kQuestLog, "quest {}: {}", entry.file, definition.error().full());
            continue;
        }
        definition->id = entry.id;
        apply_quest_strings(*definition, strings);
        out.definitions.insert_or_assign(entry.id, std::move(*definition));
    }
    out.loaded = static_cast<std::uint32_t>(out.definitions.size());
    log::info(kQuestLog, "quests: {} loaded, {} missing, {} not readable", out.loaded, out.missing, out.unreadable);
    return out;
}

}  // namespace vanto::rules

#include "quest/npc_talk_data.hpp"

#include <algorithm>
#include <array>

#include <fmt/format.h>

#include "data/fsys.hpp"
#include "data/sfile.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/stable_sort.hpp"

namespace vanto::quest {

namespace {

constexpr std::array<std::string_view, kNpcServiceCount> kNpcServiceNames{
    "Locker",        "Buy / sell",        "Restore health", "Set respawn point",
    "Reset character", "Item exchange",   "Bus / travel",   "Create club",
    "Upgrade club",  "CD verification",   "Commission",     "Club storage",
    "Item rebuild",  "Odd / even",        "Recover experience", "Conversation",
    "Item search",   "Attendance",        "Item crafting",  "NPC shop",
    "Special item exchange", "Hire summon",
};

constexpr std::array<std::uint8_t, 4> kLayout2{0, 1, 2, 3};
constexpr std::array<std::uint8_t, 5> kLayout3{0, 1, 2, 3, 4};
constexpr std::array<std::uint8_t, 6> kLayout4{0, 1, 2, 3, 4, 6};
constexpr std::array<std::uint8_t, 8> kLayout5{0, 1, 2, 3, 4, 6, 7, 8};
constexpr std::array<std::uint8_t, 9> kLayout6{0, 1, 2, 3, 4, 6, 7, 8, 11};
constexpr std::array<std::uint8_t, 16> kLayout20{3, 1, 6, 2, 0, 11, 15, 14, 17, 16, 18, 12, 4, 7, 8, 13};
constexpr std::array<std::uint8_t, 19> kLayout21{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
constexpr std::array<std::uint8_t, 20> kLayout23{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 21};
constexpr std::array<std::uint8_t, 20> kLayout514{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
constexpr std::array<std::uint8_t, 22> kLayout515{0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                   11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21};

// One talk of the tree as the reduction needs it.
struct TalkRecord {
    std::uint32_t page_id = 0;
    std::uint32_t case_pos = 0;
    std::uint32_t talk_id = 0;
    std::uint32_t kind = 0;
    std::uint32_t param = 0;
    std::int32_t quest_id = -1;
    std::int32_t quest_step = -1;
    std::array<std::int32_t, 5> offered{-1, -1, -1, -1, -1};
    std::string param_text;
};

std::array<std::int32_t, 5> as_quests(const std::array<std::uint32_t, 5>& raw) {
    std::array<std::int32_t, 5> out{};
    for (std::size_t i = 0; i < raw.size(); ++i) out[i] = static_cast<std::int32_t>(raw[i]);
    return out;
}

Result<void> read_condition_slot(data::SerialFile& f) {
    VANTO_TRY(present, f.read_u32());
    if (present != 0) VANTO_CHECK(f.read_npc_talk());
    return {};
}

Result<void> read_talk(data::SerialFile& f, TalkRecord& t) {
    VANTO_TRY(version, f.read_u16());
    if (!((version >= 1 && version <= 10) || version == 512)) return fail(fmt::format("NPC talk version {}", version));
    VANTO_TRY(talk_id, f.read_u32());
    t.talk_id = talk_id;
    VANTO_CHECK(f.read_string());  // the talk's own text is not shown
    VANTO_TRY(kind, f.read_u32());
    VANTO_TRY(param, f.read_u32());
    t.kind = kind;
    t.param = param;
    if (version == 1) return {};
    auto quest_and_step = [&]() -> Result<void> {
        VANTO_TRY(id, f.read_u32());
        VANTO_TRY(step, f.read_u32());
        t.quest_id = static_cast<std::int32_t>(id);
        t.quest_step = static_cast<std::int32_t>(step);
        return {};
    };
    auto offered = [&]() -> Result<void> {
        VANTO_TRY(q, f.read_u32x5());
        t.offered = as_quests(q);
        return {};
    };
    auto param_text = [&]() -> Result<void> {
        VANTO_TRY(text, f.read_string());
        t.param_text = std::move(text);
        return {};
    };
    switch (version) {
    case 2:
        VANTO_CHECK(f.read_u32());
        break;
    case 3:
        VANTO_CHECK(quest_and_step());
        break;
    case 4:
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(param_text());
        break;
    case 5:
        VANTO_CHECK(f.skip_bytes(20));
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(param_text());
        break;
    case 6:
        VANTO_CHECK(f.skip_bytes(20));
        VANTO_CHECK(offered());
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(param_text());
        break;
    case 7:
        VANTO_CHECK(f.skip_bytes(20));
        VANTO_CHECK(offered());
        VANTO_CHECK(f.skip_bytes(24));
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(param_text());
        break;
    case 8:
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(f.skip_bytes(20));
        VANTO_CHECK(offered());
        VANTO_CHECK(f.skip_bytes(24));
        VANTO_CHECK(param_text());
        break;
    case 9:
    case 10:
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(f.skip_counted_array(8));
        VANTO_CHECK(f.skip_counted_array(8));
        VANTO_CHECK(offered());
        VANTO_CHECK(f.skip_bytes(24));
        VANTO_CHECK(param_text());
        if (version == 10) VANTO_CHECK(f.skip_bytes(4));
        break;
    default:  // 512
        VANTO_CHECK(quest_and_step());
        VANTO_CHECK(f.skip_bytes(80));
        VANTO_CHECK(offered());
        VANTO_CHECK(f.skip_bytes(24));
        VANTO_CHECK(param_text());
        break;
    }
    // Versions 3 to 5 carry one offered quest in the quest id.
    if (version >= 3 && version <= 5 && t.kind == kTalkOfferQuests) t.offered = {t.quest_id, -1, -1, -1, -1};
    return read_condition_slot(f);
}

Result<void> read_pages(data::SerialFile& f, std::vector<TalkRecord>& talks) {
    VANTO_TRY(pages, f.read_count());
    for (std::uint32_t p = 0; p < pages; ++p) {
        VANTO_TRY(page_version, f.read_u16());
        if (page_version != 2 && page_version != 3) return fail(fmt::format("NPC page version {}", page_version));
        VANTO_TRY(page_id, f.read_u32());
        VANTO_TRY(cases, f.read_count());
        for (std::uint32_t c = 0; c < cases; ++c) {
            VANTO_TRY(case_version, f.read_u16());
            if (case_version < 1 || case_version > 3) return fail(fmt::format("NPC case version {}", case_version));
            if (case_version == 2) VANTO_CHECK(read_condition_slot(f));
            VANTO_CHECK(f.read_string());
            if (case_version == 3) VANTO_CHECK(read_condition_slot(f));
            VANTO_TRY(has_control, f.read_u32());
            if (has_control == 0) continue;
            VANTO_TRY(control_version, f.read_u16());
            if (control_version != 1 && control_version != 2)
                return fail(fmt::format("NPC control version {}", control_version));
            VANTO_TRY(count, f.read_count());
            for (std::uint32_t k = 0; k < count; ++k) {
                TalkRecord t;
                t.page_id = page_id;
                t.case_pos = c;
                VANTO_CHECK(read_talk(f, t));
                talks.push_back(std::move(t));
            }
        }
    }
    return {};
}

// The first case of the first page is the greeting when it is a plain
// version-3 case without a condition; anything else (read errors included)
// means no greeting. The position is left where it was.
std::string probe_greeting(data::SerialFile& f) {
    const std::uint64_t at = f.position;
    auto probe = [&f]() -> Result<std::string> {
        VANTO_TRY(pages, f.read_u32());
        if (pages == 0) return std::string{};
        VANTO_TRY(page_version, f.read_u16());
        if (page_version != 2 && page_version != 3) return std::string{};
        VANTO_CHECK(f.read_u32());
        VANTO_TRY(cases, f.read_u32());
        if (cases == 0) return std::string{};
        VANTO_TRY(case_version, f.read_u16());
        if (case_version != 3) return std::string{};
        VANTO_TRY(text, f.read_string());
        VANTO_TRY(condition, f.read_u32());
        if (condition != 0) return std::string{};
        return text;
    };
    auto greeting = probe();
    f.position = at;
    return greeting ? std::move(*greeting) : std::string{};
}

}  // namespace

std::string_view npc_service_name(std::uint64_t service) {
    return service < kNpcServiceCount ? kNpcServiceNames[service] : std::string_view{};
}

std::span<const std::uint8_t> npc_service_layout(std::uint16_t layout) {
    switch (layout) {
    case 2: return kLayout2;
    case 3: return kLayout3;
    case 4: return kLayout4;
    case 5: return kLayout5;
    case 6: return kLayout6;
    case 20:
    case 512: return kLayout20;
    case 21:
    case 22:
    case 513: return kLayout21;
    case 23: return kLayout23;
    case 514: return kLayout514;
    case 515: return kLayout515;
    default: return {};
    }
}

Result<NpcTalkData> read_npc_talk_bytes(std::vector<std::uint8_t> bytes, std::string_view file,
                                        const data::DataKeys& keys) {
    VANTO_TRY(f, data::open_serial_file(std::move(bytes), file, keys));
    VANTO_TRY(layout, f.read_u16());
    if (layout >= kScrambledLayoutFrom) data::switch_encode_type(f, data::EncodeType::Npctalk);
    const std::span<const std::uint8_t> ids = npc_service_layout(layout);
    if (ids.empty()) return fail(fmt::format("Unsupported NPC service layout {}", layout));

    NpcTalkData out;
    for (const std::uint8_t id : ids) {
        VANTO_TRY(flag, f.read_bytes(1));
        if (flag[0] != 0) out.services.push_back({std::string(npc_service_name(id)), std::nullopt, false, 0, id});
    }
    out.greeting = probe_greeting(f);

    std::vector<TalkRecord> talks;
    if (auto r = read_pages(f, talks); !r) {
        log::warn(kNpcDialogueLog, "NPC actions {}: {}", file, r.error().full());
        return out;
    }
    platform::stable_sort(talks.begin(), talks.end(), [](const TalkRecord& a, const TalkRecord& b) {
        if (a.page_id != b.page_id) return a.page_id < b.page_id;
        if (a.case_pos != b.case_pos) return a.case_pos < b.case_pos;
        return a.talk_id < b.talk_id;
    });
    for (std::uint32_t i = 0; i < talks.size(); ++i) {
        const TalkRecord& t = talks[i];
        if (t.kind == kTalkOfferQuests || t.kind == kTalkContinueQuest)
            out.talk_quests.push_back({i, t.kind, t.quest_id, t.quest_step, t.offered});
        if (t.kind != kTalkService) continue;
        for (NpcService& s : out.services) {
            if (s.service != t.param) continue;
            if (!s.has_talk) {
                s.has_talk = true;
                s.talk_index = i;
            }
            if (!s.param_text && !t.param_text.empty()) s.param_text = t.param_text;
        }
    }
    return out;
}

Result<NpcTalkData> load_npc_talk(const std::filesystem::path& root, const data::DataKeys& keys,
                                  std::string_view file) {
    // The name comes from the crow table: one plain file name in the talk folder, never a path.
    if (!platform::is_plain_component(file)) return fail(fmt::format("NPC dialogue name refused: {}", file));
    auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"),
                                               std::string_view("npctalk"), file});
    if (!bytes) return fail(fmt::format("NPC dialogue missing: {}", file));
    return read_npc_talk_bytes(std::move(*bytes), file, keys);
}

}  // namespace vanto::quest

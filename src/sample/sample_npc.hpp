#pragma once
// NPC talk files as the game stores them (a page, case, control and talk
// tree behind the service layout and its flags) and the sample client's NPC
// data: Ardel's and Mirel's talk files, the bus-station table and Ardel's
// travel file.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

struct NpcTalkLine {
    std::uint16_t version = 9;  // 1 to 10, or 512
    std::uint32_t id = 0;
    std::string text;
    std::uint32_t kind = 0;  // 2 service, 3 offer quests, 4 continue a quest
    std::uint32_t param = 0;
    std::uint32_t quest_id = 0xFFFFFFFFu;
    std::uint32_t quest_step = 0xFFFFFFFFu;
    std::array<std::uint32_t, 5> offered{0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    std::string param_text;
    std::optional<std::uint16_t> condition;  // a condition block of this version
};
// A talk with the given head and nothing else set.
inline NpcTalkLine npc_talk_line(std::uint16_t version, std::uint32_t id, std::string text, std::uint32_t kind,
                                 std::uint32_t param) {
    NpcTalkLine t;
    t.version = version;
    t.id = id;
    t.text = std::move(text);
    t.kind = kind;
    t.param = param;
    return t;
}
struct NpcTalkCase {
    std::uint16_t version = 3;  // 1 to 3
    std::string text;
    std::optional<std::uint16_t> condition;  // versions 2 and 3 only
    bool control = true;
    std::uint16_t control_version = 2;
    std::vector<NpcTalkLine> talks;
};
struct NpcTalkPage {
    std::uint16_t version = 3;
    std::uint32_t id = 0;
    std::vector<NpcTalkCase> cases;
};
struct NpcTalkFile {
    std::uint16_t layout = 512;
    std::vector<std::uint8_t> flags;  // one per service of the layout
    std::vector<NpcTalkPage> pages;
};

// The file's bytes; layouts from 512 on are scrambled after the layout with
// the encode type 6 table of `keys` (missing: an error).
Result<std::vector<std::uint8_t>> npc_talk_bytes(const NpcTalkFile& file, const data::DataKeys& keys);
// The talk file's body after its header, unscrambled.
std::vector<std::uint8_t> npc_talk_body(const NpcTalkFile& file);
// A condition block of version 2 to 9 or 16 with empty lists.
std::vector<std::uint8_t> npc_condition_block(std::uint16_t version);

// The sample NPCs' files.
inline constexpr std::string_view kSampleArdelTalk = "ardel.ntk";
inline constexpr std::string_view kSampleMirelTalk = "mirel.ntk";
inline constexpr std::string_view kSampleArdelBus = "ardel_bus.ini";
NpcTalkFile sample_ardel_talk();
NpcTalkFile sample_mirel_talk();
// Enciphers the station table with `encipher` (the sample's data-key form).
Result<void> write_sample_npc_files(const std::filesystem::path& root, const data::DataKeys& keys,
                                    std::vector<std::uint8_t> enciphered_stations);
// The NPCs' classes beside the Village Guard (2/0): Ardel (2/1), Mirel (2/2)
// and the Red Flag of team 2 (2/3); their names' crow texts.
inline constexpr std::uint32_t kSampleArdelClass = 0x00010002;
inline constexpr std::uint32_t kSampleMirelClass = 0x00020002;
inline constexpr std::uint32_t kSampleRedFlagClass = 0x00030002;
extern const std::string_view kSampleNpcCrowStrings;
void add_sample_npc_crows(std::vector<rules::CrowData>& crows);
// One NPC of the sample's look (the guard's model, radius 10, level 30).
rules::CrowData& add_sample_npc_crow(std::vector<rules::CrowData>& crows, std::uint32_t id, std::string_view key);

// The bus ticket (item type 8) the join's bag holds, and its texts.
inline constexpr std::uint32_t kSampleBusTicket = 0x0000003D;  // 61/0
extern const std::string_view kSampleNpcItemStrings;
void add_sample_npc_items(std::vector<rules::ItemData>& items);

// busstation.ini as text (stations on Sample Field 2/0 and Sample Town 3/0).
std::string sample_bus_stations_text();

}  // namespace vanto::sample

#pragma once
// The sample client's quests and per-player game settings: the quest list
// with eight quests, their files and the quest string table, the Cave Bat the
// fifth quest hunts in the sample town, the emoticon
// table, and the voice, chat-macro and automation files of the sample
// server's character.
#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "platform/error.hpp"
#include "rules/crows.hpp"

namespace vanto::sample {

// The quest the sample server starts, titled through the string table.
inline constexpr std::uint32_t kSampleWolvesQuest = 7;
inline constexpr std::string_view kSampleWolvesTitle = "Wolves";
// The quests Ardel offers, and the Grey Wolf (crow 1/0) the Wolves step hunts.
inline constexpr std::uint32_t kSampleLetterQuest = 8;
inline constexpr std::uint32_t kSampleErrandQuest = 9;
inline constexpr std::uint32_t kSampleGreyWolfCrow = 0x00000001;
// Wolves ends at the sample field's well: map 2/0, cell (4, 4) of the field's
// 50-unit cells from its minimap origin (-200, -200), a radius of one cell.
inline constexpr std::uint32_t kSampleFieldMapId = 0x00000002;
inline constexpr std::uint16_t kSampleWellCellX = 4;
inline constexpr std::uint16_t kSampleWellCellZ = 4;
// Cave Bats hunts crow 1/1, which spawns only in the sample town (map 3/0),
// one gate away from the field.
inline constexpr std::uint32_t kSampleBatsQuest = 10;
inline constexpr std::uint32_t kSampleCaveBatCrow = 0x00010001;
inline constexpr std::uint32_t kSampleTownMapId = 0x00000003;
// Three longer quests no one offers, which the developer preview's quest
// fixture puts in progress and finishes beside Wolves: Howling Nights (its
// second step hunts seven Grey Wolves), Bat Roost (three steps) and Night
// Watch (four steps).
inline constexpr std::uint32_t kSampleHowlingQuest = 11;
inline constexpr std::uint32_t kSampleRoostQuest = 12;
inline constexpr std::uint32_t kSampleWatchQuest = 13;
// The character whose automation sections the sample writes.
inline constexpr std::string_view kSampleAutoCharacter = "Swordsman";

// data/glogic/quest (quest.lst, eight quest files) and data/gui/queststrtable.xml.
Result<void> write_sample_quest_tables(const std::filesystem::path& root, const data::DataKeys& keys);
// The Cave Bat's crow record and its name.
void add_sample_quest_crows(std::vector<rules::CrowData>& crows);
extern const std::string_view kSampleQuestCrowStrings;
// emoticon.ini, vanto_voice.ini, vanto_chatmacro.txt and vanto_auto.ini.
Result<void> write_sample_player_settings(const std::filesystem::path& root);

}  // namespace vanto::sample

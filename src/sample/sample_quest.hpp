#pragma once
// The sample client's quests and per-player game settings: the quest list
// with two quests, their files and the quest string table, the emoticon
// table, and the voice, chat-macro and automation files of the sample
// server's character.
#include <cstdint>
#include <filesystem>
#include <string_view>

#include "data/keys.hpp"
#include "platform/error.hpp"

namespace vanto::sample {

// The quest the sample server starts, titled through the string table.
inline constexpr std::uint32_t kSampleWolvesQuest = 7;
inline constexpr std::string_view kSampleWolvesTitle = "Wolves";
// The quests Ardel offers, and the Grey Wolf (crow 1/0) the Wolves step hunts.
inline constexpr std::uint32_t kSampleLetterQuest = 8;
inline constexpr std::uint32_t kSampleErrandQuest = 9;
inline constexpr std::uint32_t kSampleGreyWolfCrow = 0x00000001;
// The character whose automation sections the sample writes.
inline constexpr std::string_view kSampleAutoCharacter = "Swordsman";

// data/glogic/quest (quest.lst, two quest files) and data/gui/queststrtable.xml.
Result<void> write_sample_quest_tables(const std::filesystem::path& root, const data::DataKeys& keys);
// emoticon.ini, vanto_voice.ini, vanto_chatmacro.txt and vanto_auto.ini.
Result<void> write_sample_player_settings(const std::filesystem::path& root);

}  // namespace vanto::sample

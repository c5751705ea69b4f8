#pragma once
// An NPC's talk file reduced to what its service window needs: the services
// it offers in menu order, its greeting, and the talks that offer or continue
// quests. The file holds a whole dialogue tree; it is walked to the end so the
// talk indices (which requests send) match the server's, and the rest is
// dropped. Nothing is cached: a conversation reads its file when it opens.
#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.hpp"

namespace vanto::data {
struct DataKeys;
}

namespace vanto::quest {

inline constexpr std::string_view kNpcDialogueLog = "VantoClient::npc_dialogue";

// The services an NPC may offer (the ids are the file's).
enum NpcServiceId : std::uint64_t {
    kServiceLocker = 0,
    kServiceBuySell = 1,
    kServiceRestoreHealth = 2,
    kServiceRespawnPoint = 3,
    kServiceResetCharacter = 4,
    kServiceItemExchange = 5,
    kServiceBusTravel = 6,
    kServiceCreateClub = 7,
    kServiceUpgradeClub = 8,
    kServiceCdVerification = 9,
    kServiceCommission = 10,
    kServiceClubStorage = 11,
    kServiceItemRebuild = 12,
    kServiceOddEven = 13,
    kServiceRecoverExperience = 14,
    kServiceConversation = 15,
    kServiceItemSearch = 16,
    kServiceAttendance = 17,
    kServiceItemCrafting = 18,
    kServiceNpcShop = 19,
    kServiceSpecialExchange = 20,
    kServiceHireSummon = 21,
};
inline constexpr std::uint64_t kNpcServiceCount = 22;
// Menu entries from this value on are quest offers (1000 + the offer's position).
inline constexpr std::uint64_t kQuestOfferService = 1000;

// The menu text of a service id below kNpcServiceCount.
std::string_view npc_service_name(std::uint64_t service);

// The service ids a layout lists, in file order; empty for a layout the
// reader refuses.
std::span<const std::uint8_t> npc_service_layout(std::uint16_t layout);
// A layout value from this one on scrambles the rest of the file.
inline constexpr std::uint16_t kScrambledLayoutFrom = 512;

// Talk action kinds the window keeps.
inline constexpr std::uint32_t kTalkService = 2;
inline constexpr std::uint32_t kTalkOfferQuests = 3;
inline constexpr std::uint32_t kTalkContinueQuest = 4;

struct NpcService {
    std::string name;
    // The first non-empty parameter text of a service talk (the bus-station file of "Bus / travel").
    std::optional<std::string> param_text;
    bool has_talk = false;
    std::uint32_t talk_index = 0;  // valid when has_talk
    std::uint64_t service = 0;
};

struct NpcTalkQuest {
    std::uint32_t talk_index = 0;
    std::uint32_t kind = 0;  // 3 offers new quests, 4 continues one
    std::int32_t quest_id = -1;
    std::int32_t quest_step = -1;
    std::array<std::int32_t, 5> offered_quests{-1, -1, -1, -1, -1};
};

struct NpcTalkData {
    std::vector<NpcService> services;
    std::string greeting;
    std::vector<NpcTalkQuest> talk_quests;
};

// Reads data/glogic/npctalk/<file> (any letter case). The header, the layout
// and the service flags must read; damage in the dialogue tree after them is
// logged ("NPC actions <file>: <error>") and leaves the services without talks.
Result<NpcTalkData> load_npc_talk(const std::filesystem::path& root, const data::DataKeys& keys,
                                  std::string_view file);
// The same over the file's bytes.
Result<NpcTalkData> read_npc_talk_bytes(std::vector<std::uint8_t> bytes, std::string_view file,
                                        const data::DataKeys& keys);

}  // namespace vanto::quest

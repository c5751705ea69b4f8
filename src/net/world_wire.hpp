#pragma once
// The world family of the field server: players, monsters and NPCs coming
// into view, changing and leaving, the small own-record updates the game
// stage applies itself, and the raw field messages the game stage reads by
// code. Layouts ours except where docs/protocol.md "Game world (ours)" says
// they are given. Each record names its field-event number (`kVariant`).
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "net/character_look.hpp"
#include "net/event.hpp"
#include "net/registry.hpp"
#include "net/wire.hpp"

namespace vanto::net {

namespace world_msg {
inline constexpr std::uint32_t kPlayerAppear = 1100;
inline constexpr std::uint32_t kCreatureAppear = 1101;
inline constexpr std::uint32_t kEquipChange = 1102;
inline constexpr std::uint32_t kWeaponSet = 1103;
inline constexpr std::uint32_t kVehicleBooster = 1104;
inline constexpr std::uint32_t kVehicle = 1105;
inline constexpr std::uint32_t kVehiclePart = 1106;
inline constexpr std::uint32_t kVehicleColours = 1107;
inline constexpr std::uint32_t kStateWord = 1108;
inline constexpr std::uint32_t kStyles = 1109;
inline constexpr std::uint32_t kRiding = 1110;
inline constexpr std::uint32_t kLeaveView = 1111;
inline constexpr std::uint32_t kAreaList = 1112;
inline constexpr std::uint32_t kPoints = 1113;
inline constexpr std::uint32_t kPlayerValue = 1114;
inline constexpr std::uint32_t kBadgeAdded = 1115;
inline constexpr std::uint32_t kContribution = 1116;
inline constexpr std::uint32_t kActivity = 1117;
inline constexpr std::uint32_t kDestinyBox = 1118;
inline constexpr std::uint32_t kRegionLand = 1119;
inline constexpr std::uint32_t kRequestResult = 1120;
inline constexpr std::uint32_t kThirdText = 4576;  // given
}  // namespace world_msg

// A raw field message: the whole message, header included, and its code
// (type - kGameMsgBase). The game stage matches it by code.
struct RawGameMessage {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 33;
    std::uint32_t code = 0;
    Bytes bytes;
};

// The raw field messages and the least size of each (the game stage reads
// every field of its row within that size).
struct RawType {
    std::uint32_t type;
    std::size_t least_size;
};
inline constexpr std::array<RawType, 24> kRawGameTypes{{
    {3354, 24}, {3373, 16}, {3374, 12}, {3378, 16}, {3380, 108}, {3382, 16}, {3384, 20}, {3385, 8},
    {3387, 8},  {3398, 8},  {3404, 32}, {3406, 8},  {3408, 44},  {3409, 8},  {3411, 12}, {3412, 16},
    {3513, 45}, {3516, 45}, {3968, 25}, {3969, 25}, {4506, 13},  {4507, 8},  {4591, 16}, {4607, 12},
}};

// --- The player record (variant 48) ---------------------------------------

// Received lengths from which the record carries its later fields; a shorter
// refresh keeps those fields of the known player.
inline constexpr std::size_t kPlayerRecordHead = 224;
inline constexpr std::size_t kPlayerRecordEquipment = 1224;
inline constexpr std::size_t kPlayerRecordVehicle = 1404;
inline constexpr std::size_t kPlayerRecordWeaponSet = 1412;
inline constexpr std::size_t kPlayerRecordSize = 1620;
// The look's equipment list holds at most this many 12-byte entries.
inline constexpr std::size_t kMaxWireWorn = 22;
inline constexpr std::size_t kMaxVehicleValues = 7;
inline constexpr std::size_t kWireVehicleParts = 7;
inline constexpr std::size_t kWireVehicleColours = 12;

struct WireVehiclePart {
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::uint32_t value = 0xFFFFFFFFu;
    std::uint16_t colour1 = 0x7FFF;
    std::uint16_t colour2 = 0x7FFF;
    friend bool operator==(const WireVehiclePart&, const WireVehiclePart&) = default;
};
struct VehicleBlock {
    std::uint32_t kind_override = 0xFFFFFFFFu;
    std::array<WireVehiclePart, kWireVehicleParts> parts{};
    std::array<std::uint16_t, kWireVehicleColours> colours{};
    std::vector<std::uint64_t> values;
    friend bool operator==(const VehicleBlock&, const VehicleBlock&) = default;
};
inline constexpr std::size_t kVehicleBlockSize = 116;  // through the value count

struct WireBuff {
    std::uint16_t slot = 0;
    std::uint16_t level = 0;
    std::uint32_t skill_id = 0;
    float duration = 0;
};
struct WireStatus {
    std::uint32_t type = 0;
    float value = 0;
};

// The player record's stored values that have a meaning.
inline constexpr std::size_t kRecordCharacterNumber = 0;  // database id, 0: not told
inline constexpr std::size_t kRecordAllianceId = 1;       // the alliance's head club id, 0: none

struct PlayerRecord {
    std::uint8_t refresh = 0;
    std::uint64_t received_length = 0;
    std::uint32_t id = 0;
    std::uint32_t map_id = 0;
    std::uint32_t club_id = 0;
    std::uint32_t badge_version = 0;
    std::uint32_t class_bits = 0;
    std::uint32_t points = 0;
    std::uint32_t max_points = 0;
    std::uint16_t school = 0;
    std::uint16_t level = 0;
    std::array<float, 3> position{};
    std::array<float, 3> facing{};
    std::array<float, 3> target{};
    std::uint32_t state_word = 0;
    std::uint32_t action = 0;
    std::uint32_t clip_sub_kind = 0;
    std::uint8_t event_byte = 0;
    std::uint8_t membership = 2;
    std::uint16_t membership_value = 0;
    std::array<std::uint16_t, 3> styles{};
    std::string name;
    std::string second_text;
    std::optional<std::string> third_text;
    std::array<std::uint32_t, 5> stored_values{};  // indexes below; 2..4 unassigned
    // The look's lists; none when the record has no look.
    bool has_look = false;
    std::optional<std::vector<WornPart>> worn;      // from kPlayerRecordEquipment
    std::optional<std::vector<std::uint8_t>> grades;
    std::optional<std::uint8_t> mounted;             // the three from kPlayerRecordVehicle
    std::optional<std::uint32_t> vehicle_item;
    std::optional<VehicleBlock> vehicle;
    std::optional<std::uint8_t> weapon_set;          // from kPlayerRecordWeaponSet
    std::optional<std::uint32_t> size_bits;          // from kPlayerRecordSize
    std::optional<std::vector<WireBuff>> buffs;
    std::optional<std::vector<WireStatus>> statuses;
    // The battlefield tail after the last part the record carries: the
    // battlefield flag and the player's two Zurodiv Wars values.
    struct BattlefieldTail {
        std::uint8_t flag = 0;
        std::uint64_t extra_a = 0;
        std::uint32_t extra_b = 0;
        friend bool operator==(const BattlefieldTail&, const BattlefieldTail&) = default;
    };
    std::optional<BattlefieldTail> battlefield;
};
inline constexpr std::size_t kPlayerBattlefieldTail = 13;

// Reads a player record; an error when a list does not fit the message (the
// message is dropped whole). Nothing is read past the message.
Result<PlayerRecord> decode_player_record(ByteView message);
// The message that announces a player (kPlayerAppear) as a server sends it:
// the record's fields where the decoder reads them, every part through the
// size bits (1620 bytes), then its lists when it has any. No battlefield tail.
NetMessage player_appear_message(const PlayerRecord& record);

// --- Records of the family -------------------------------------------------

struct PlayerAppearEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 48;
    std::unique_ptr<PlayerRecord> record;
};

struct CreatureAppearEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 47;
    std::uint32_t map_id = 0;
    std::uint32_t id = 0;
    std::uint32_t class_id = 0;
    std::array<float, 3> position{};
    std::array<float, 3> facing{};
    float scale = 0;
    std::uint32_t points = 0;
    std::uint32_t action = 0;
    std::uint8_t moving = 0;
    std::uint8_t run = 0;
    std::uint8_t zurodiv = 0;
    std::uint8_t marked = 0;
    std::array<float, 3> current_point{};
    std::uint64_t current_cell = 0;
    std::array<float, 3> target{};
    std::uint16_t zurodiv_u16 = 0;
    std::array<std::uint8_t, 8> zurodiv_bytes{};
    std::uint32_t zurodiv_u32 = 0;
};

// The message that announces a creature (kCreatureAppear), as a server
// sends it: the fields of `e` at the places the decoder reads them.
NetMessage creature_appear_message(const CreatureAppearEvent& e);

struct ThirdTextEvent {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 12;
    std::uint32_t id = 0;
    std::string text;
};
struct BadgeAdded {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 13;
    std::uint32_t badge = 0;
};
struct ContributionPoints {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 14;
    std::uint64_t points = 0;
};
struct ActivityPoints {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 15;
    std::uint32_t points = 0;
};
struct DestinyBoxSwitch {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 35;
    std::uint8_t on = 0;
};
struct PlayerValue {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 39;
    std::uint32_t id = 0;
    float value = 0;
};
struct EquipChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 49;
    std::uint32_t flag = 0;
    std::uint64_t item = 0;  // the 8 bytes: item id, then the shown item
    float value = 0;
    std::uint32_t id = 0;
    std::uint32_t slot_a = 0;
    std::uint32_t slot_b = 0;
    std::uint8_t grade = 0;
};
struct WeaponSetChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 50;
    std::uint32_t id = 0;
    std::uint8_t set = 0;
};
struct VehicleBoosterChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 54;
    std::uint8_t other = 0;
    std::uint32_t id = 0;
    std::uint8_t booster = 0;
};
struct VehicleRecord {
    VehicleBlock block;
    std::uint32_t item = 0xFFFFFFFFu;
};
struct VehicleChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 57;
    std::uint8_t other = 0;
    std::uint32_t id = 0;
    std::unique_ptr<VehicleRecord> vehicle;
    std::uint32_t refusal = 0;  // the own vehicle's: not 0, the server refused it
};
struct VehiclePartChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 58;
    std::uint32_t flag = 0;
    std::uint64_t item = 0;
    std::uint32_t value = 0;
    std::uint64_t slot = 0;
    std::uint32_t id = 0;
};
struct VehicleColoursChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 59;
    std::array<std::uint16_t, kWireVehicleColours> colours{};
    std::uint32_t id = 0;
};
struct StateWordChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 74;
    std::uint32_t id = 0;
    std::uint32_t state = 0;
};
struct StyleChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 75;
    std::array<std::uint16_t, 3> flags{};
    std::array<std::uint16_t, 3> values{};
    std::uint32_t id = 0;
};
struct RidingChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 76;
    std::uint32_t flag = 0;
    std::uint32_t vehicle_item = 0;
    std::uint32_t id = 0;
    std::uint8_t mounted = 0;
};
struct LeavingObject {
    std::uint16_t kind = 0;
    std::uint16_t id = 0;
};
inline constexpr std::size_t kMaxLeavingObjects = (kMaxMessageSize - 12) / 4;
struct LeaveView {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 77;
    FixedList<LeavingObject, kMaxLeavingObjects> objects;
};
struct WireArea {
    std::array<float, 4> rect{};
    std::uint32_t kind = 0;
    float value = 0;
};
inline constexpr std::size_t kWireAreaSize = 24;
inline constexpr std::size_t kMaxAreas = (kMaxMessageSize - 16) / kWireAreaSize;
struct AreaListChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 89;
    std::uint32_t id = 0;
    FixedList<WireArea, kMaxAreas> areas;
};
struct PointsChange {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 124;
    std::uint32_t id = 0;
    std::uint32_t current = 0;
    std::uint32_t maximum = 0;
    std::uint8_t event_byte = 0;
};
// The region and club battle land record; a follow-up event, when the
// server chains one, is handled after it.
struct RegionLand {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 5;
    static constexpr std::uint8_t kOwnerKind = 15;
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 4> values{};
    std::uint8_t region_pvp = 0;
    std::uint32_t map_id = 0;
    std::uint32_t owner_club = 0;
    std::uint32_t badge_version = 0;
    float commission_rate = 0;
    std::string owner_name;
    std::unique_ptr<Event> follow_up;
};
// The result of a request: its message type and the result code.
struct RequestResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 101;
    std::uint32_t type = 0;
    std::uint32_t result = 0;
};

// Least sizes of the family's own types.
namespace world_msg {
inline constexpr std::size_t kCreatureAppearMin = 108;
inline constexpr std::size_t kEquipChangeMin = 37;
inline constexpr std::size_t kWeaponSetMin = 13;
inline constexpr std::size_t kVehicleBoosterMin = 17;
inline constexpr std::size_t kVehicleMin = 20 + kVehicleBlockSize;
inline constexpr std::size_t kVehiclePartMin = 36;
inline constexpr std::size_t kVehicleColoursMin = 36;
inline constexpr std::size_t kStateWordMin = 16;
inline constexpr std::size_t kStylesMin = 24;
inline constexpr std::size_t kRidingMin = 21;
inline constexpr std::size_t kLeaveViewMin = 12;
inline constexpr std::size_t kAreaListMin = 16;
inline constexpr std::size_t kPointsMin = 21;
inline constexpr std::size_t kPlayerValueMin = 16;
inline constexpr std::size_t kBadgeAddedMin = 12;
inline constexpr std::size_t kContributionMin = 16;
inline constexpr std::size_t kActivityMin = 12;
inline constexpr std::size_t kDestinyBoxMin = 9;
inline constexpr std::size_t kRegionLandMin = 65;
inline constexpr std::size_t kRequestResultMin = 16;
inline constexpr std::size_t kThirdTextMin = 45;
}  // namespace world_msg

// --- The Destiny Box pickup switch ---------------------------------------------
inline constexpr std::uint32_t kQboxToggleType = 4364;
inline constexpr std::size_t kQboxToggleSize = 12;
// u32 the new switch value (0 or 1) @8, on the agent connection.
struct NetSession;
void send_qbox_toggle(NetSession& session, std::uint32_t on);

// --- The kill feed (ours) -------------------------------------------------------

namespace world_msg {
inline constexpr std::uint32_t kKillFeed = 1230;
inline constexpr std::size_t kKillFeedMin = 86;
inline constexpr std::size_t kKillFeedNameBytes = 33;
}  // namespace world_msg

// A player kill announced to the field: both players' ids, classes, schools
// and names (each name cut to its field and stripped of control characters).
struct KillAnnouncement {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 109;
    std::uint32_t killer_id = 0;
    std::uint32_t victim_id = 0;
    std::uint8_t killer_class = 0;
    std::uint8_t victim_class = 0;
    std::uint8_t killer_school = 0;
    std::uint8_t victim_school = 0;
    std::string killer_name;
    std::string victim_name;
};

// --- Map move results (ours) ------------------------------------------------

namespace world_msg {
inline constexpr std::uint32_t kMapMoveResult = 1231;
inline constexpr std::size_t kMapMoveResultMin = 32;
// The action byte's values; any other is named "move <n>".
inline constexpr std::array<std::string_view, 4> kMapMoveActions{"gate", "recall", "teleport", "instance"};
}  // namespace world_msg

// The answer to an own map move: the action it answers, its result code
// (0: moved) and the arrival map and position.
struct MapMoveResult {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 118;
    std::string action;
    std::int32_t code = 0;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
};

void register_world_family(MessageRegistry& registry);

// --- Movement: positions, moves, motions and points -------------------------

namespace world_msg {
inline constexpr std::uint32_t kOwnReposition = 1140;
inline constexpr std::uint32_t kKilledInPk = 1141;
inline constexpr std::uint32_t kTimedMotion = 1142;
inline constexpr std::uint32_t kStatusAdd = 1143;
inline constexpr std::uint32_t kStatusRemove = 1144;
inline constexpr std::uint32_t kPositionCorrection = 1145;
inline constexpr std::uint32_t kPlacement = 1146;
inline constexpr std::uint32_t kActionAtPoint = 1147;
inline constexpr std::uint32_t kCreatureMove = 1148;
inline constexpr std::uint32_t kPlayerMove = 1149;
inline constexpr std::uint32_t kActorMotion = 1150;
inline constexpr std::uint32_t kOwnPoints = 1151;

inline constexpr std::size_t kOwnRepositionMin = 36;
inline constexpr std::size_t kKilledInPkMin = 41;
inline constexpr std::size_t kTimedMotionMin = 16;
inline constexpr std::size_t kStatusAddMin = 32;
inline constexpr std::size_t kStatusRemoveMin = 20;
inline constexpr std::size_t kPositionCorrectionMin = 28;
inline constexpr std::size_t kPlacementMin = 28;
inline constexpr std::size_t kActionAtPointMin = 37;
inline constexpr std::size_t kCreatureMoveMin = 45;
inline constexpr std::size_t kPlayerMoveMin = 40;
inline constexpr std::size_t kActorMotionMin = 20;
inline constexpr std::size_t kOwnPointsMin = 45;
}  // namespace world_msg

struct OwnReposition {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 16;
    std::uint32_t map_id = 0;
    std::array<float, 3> position{};
    std::array<std::uint32_t, 3> points{};
};
struct KilledInPk {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 19;
    std::string killer;
};
struct TimedMotion {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 28;
    std::uint32_t id = 0;
    std::uint32_t sub_kind = 0;
};
struct StatusAdd {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 29;
    std::uint32_t status = 0;
    std::uint32_t value = 0;  // f32 bits
    std::array<std::uint8_t, 8> extra{};
    std::uint32_t actor_kind = 0;
    std::uint32_t actor_id = 0;
};
struct StatusRemove {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 30;
    std::uint32_t actor_kind = 0;
    std::uint32_t actor_id = 0;
    std::uint32_t status = 0;
};
struct PositionCorrection {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 31;
    std::uint32_t other = 0;
    std::uint32_t id = 0;
    std::array<float, 3> position{};
};
struct Placement {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 32;
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    std::array<float, 3> position{};
};
struct ActionAtPoint {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 60;
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    std::array<float, 3> point{};
    float f = 0;
    std::uint16_t w = 0;
    std::uint8_t a = 0;
    std::uint8_t b = 0;
    std::uint8_t c = 0;
};
struct CreatureMove {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 78;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::array<float, 3> current{};
    std::array<float, 3> target{};
    std::uint32_t cell = 0;
    std::uint8_t no_correction = 0;
};
struct PlayerMove {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 79;
    std::uint32_t id = 0;
    std::uint32_t flags = 0;
    std::array<float, 3> current{};
    std::array<float, 3> target{};
};
struct ActorMotion {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 80;
    std::uint32_t kind = 0;
    std::uint32_t id = 0;
    std::uint32_t action = 0;
};
struct OwnPoints {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 125;
    std::uint32_t flags = 0;
    // (current, maximum) of CP, HP, MP and SP, in that order.
    std::array<std::array<std::uint32_t, 2>, 4> pairs{};
    std::uint8_t event_byte = 0;
};

void register_world_motion(MessageRegistry& registry);

// --- Own riding (1160..1164) --------------------------------------------------

namespace world_msg {
inline constexpr std::uint32_t kOwnWeaponSet = 1160;
inline constexpr std::uint32_t kOwnMounted = 1161;
inline constexpr std::uint32_t kVehicleRemoved = 1162;
inline constexpr std::uint32_t kRideAnswer = 1163;
inline constexpr std::uint32_t kVehicleRefused = 1164;
inline constexpr std::size_t kOwnWeaponSetMin = 9;
inline constexpr std::size_t kOwnMountedMin = 9;
inline constexpr std::size_t kVehicleRemovedMin = 8;
inline constexpr std::size_t kRideAnswerMin = 14;
inline constexpr std::size_t kVehicleRefusedMin = 16;
// The own vehicle's refusal follows the vehicle block of 1105 when the message holds it.
inline constexpr std::size_t kVehicleRefusalAt = 20 + kVehicleBlockSize;
}  // namespace world_msg

struct OwnWeaponSet {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 51;
    std::uint8_t set = 0;
};
struct OwnMounted {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 52;
    std::uint8_t mounted = 0;
};
struct VehicleRemoved {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 53;
};
struct RideAnswer {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 55;
    std::uint32_t code = 0;
    std::uint8_t active = 0;
    std::uint8_t remount = 0;
};
struct VehicleRefused {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 56;
    std::uint32_t vehicle_item = 0;
    std::uint32_t refusal = 0;
};

void register_riding_messages(MessageRegistry& r);

// --- Weather (1165..1167) ------------------------------------------------------

namespace world_msg {
inline constexpr std::uint32_t kDefaultRain = 1165;
inline constexpr std::uint32_t kRainList = 1166;
inline constexpr std::uint32_t kWeatherThunder = 1167;
inline constexpr std::size_t kDefaultRainMin = 12;
inline constexpr std::size_t kRainListMin = 12;
inline constexpr std::size_t kWeatherThunderMin = 20;
inline constexpr std::size_t kRainEntrySize = 5;
}  // namespace world_msg

struct DefaultRain {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 87;
    std::uint32_t value = 0;
};
struct RainListEntry {
    std::uint16_t main = 0, sub = 0;
    std::uint8_t rain = 0;
};
struct RainList {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 91;
    std::vector<RainListEntry> entries;
};
struct WeatherThunder {
    static constexpr EventScope kScope = EventScope::game;
    static constexpr int kVariant = 92;
    std::uint32_t flags = 0;
    std::uint16_t tag = 0;  // bit 0: for the one map below only
    std::uint16_t main = 0, sub = 0;
};

void register_weather_messages(MessageRegistry& r);

}  // namespace vanto::net

#pragma once
// The game stage's one record: the own character, every other actor of the
// map, the own play state, bag and equipment, the map and the tables the
// stage reads. It is built whole at each entry (stage_build.hpp) and held by
// the game screen; everything in it lives on the main thread. Features
// outside this folder keep their own state in their own folders.
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <string>
#include <utility>
#include <vector>

#include "effect/play.hpp"
#include "hud/info_view.hpp"
#include "hud/pending_text.hpp"
#include "game/automation_state.hpp"
#include "game/bag_index.hpp"
#include "game/bag_list.hpp"
#include "game/combat_state.hpp"
#include "game/damage_numbers.hpp"
#include "game/entry_settings.hpp"
#include "game/input_state.hpp"
#include "game/keyed_hash.hpp"
#include "game/quest_book.hpp"
#include "game/reply_records.hpp"
#include "game/services.hpp"
#include "game/sinks.hpp"
#include "game/slot_counts.hpp"
#include "game/status_state.hpp"
#include "game/tick_state.hpp"
#include "land/loaded_map.hpp"
#include "land/weather.hpp"
#include "land/maps_list.hpp"
#include "net/character_look.hpp"
#include "net/join_wire.hpp"
#include "net/item_record.hpp"
#include "rules/ambient.hpp"
#include "rules/crows.hpp"
#include "rules/logic.hpp"
#include "rules/skills.hpp"
#include "skin/actor.hpp"
#include "skin/library.hpp"
#include "skin/mesh_draw.hpp"
#include "skin/update.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::game {

class GameEvents;

inline constexpr std::string_view kGameLog = "VantoClient::game";
inline constexpr std::string_view kGameSkillLog = "VantoClient::game_skill";

// Actor kinds of the (id, kind) address.
inline constexpr std::uint16_t kKindPlayer = 0;
inline constexpr std::uint16_t kKindNpc = 1;
inline constexpr std::uint16_t kKindMonster = 2;
inline constexpr std::uint16_t kKindGroundItem = 3;
inline constexpr std::uint16_t kKindGroundMoney = 4;
inline constexpr std::uint16_t kKindPet = 5;
inline constexpr std::uint16_t kKindSummon = 6;
// A summon's key in the creature map.
inline constexpr std::uint32_t kSummonKeyBit = 0x80000000u;

// Motion state of an actor with no action under way.
inline constexpr std::uint8_t kMotionFree = skin::kMoveNone;
inline constexpr std::uint16_t kDefaultBodyRadius = 4;

struct VehiclePart {
    std::uint32_t item_id = 0xFFFFFFFFu;
    std::uint32_t value = 0xFFFFFFFFu;
    std::uint16_t colour1 = 0x7FFF;
    std::uint16_t colour2 = 0x7FFF;
    // The part item's random options (the vehicle block carries none: empty).
    std::array<net::ItemOption, net::kItemOptionCount> options{};
    friend bool operator==(const VehiclePart&, const VehiclePart&) = default;
};
inline constexpr std::size_t kVehicleParts = 7;
inline constexpr std::size_t kVehicleColours = 12;

// An active skill effect on an actor.
struct ActorBuff {
    std::vector<std::pair<std::uint32_t, float>> effects;  // (kind, value)
    std::uint32_t skill_id = 0;
    float time_left = 0;
    float time_full = 0;
    std::uint16_t level = 0;
};

// An area the server reported for an actor.
struct ActorArea {
    std::array<float, 4> rect{};
    std::uint32_t kind = 0;
    float value = 0;
};

// The draw items of a character's last full model update and where it stood
// then; the draw list moves copies of them while it skips updates.
struct DrawCache {
    std::vector<skin::MeshDrawRecord> items;
    math::Vec3 position;
};

// A sound a character's animation asked for: two words that tell the
// request apart within the character, and the sound file.
struct SoundRequest {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::string name;
};

// One actor in the field: the own character, another player, a monster, an
// NPC or a summon. It is the skinned actor of the model layer with what the
// game stage keeps about the character.
struct FieldPlayer : skin::CharacterActor {
    std::string label;  // the name
    std::optional<net::CharacterLook> look;
    std::array<VehiclePart, kVehicleParts> vehicle_parts{};
    std::vector<std::uint64_t> vehicle_part_values;
    std::array<std::uint16_t, kVehicleColours> vehicle_colours{};
    std::uint32_t vehicle_kind_override = 0xFFFFFFFFu;
    std::uint32_t vehicle_item_override = 0xFFFFFFFFu;
    std::array<std::string, 3> texts{};
    std::map<std::uint16_t, ActorBuff> buffs;
    std::uint32_t class_id = 0xFFFFFFFFu;
    std::uint32_t points = 0;
    std::uint32_t max_points = 0;
    std::uint32_t weapon_pair = 0;
    std::uint16_t body_radius = kDefaultBodyRadius;
    std::uint16_t actor_kind = kKindPlayer;
    std::uint16_t level = 0;
    std::uint16_t school = 0;
    std::uint8_t run_mode = 1;
    std::uint8_t weapon_set = 0;  // 0 main pair (slots 5, 6), 1 alternate (11, 12)
    std::uint8_t mounted = 0;
    std::uint8_t hidden = 0;
    std::uint8_t vehicle_as_piece = 0;
    // Where the rider sits on the vehicle model (the vehicle file's text and
    // transform); the vehicle's kind and parts index are the model layer's
    // vehicle_type and vehicle_variant.
    skin::ActorSeat vehicle_seat;
    std::uint8_t frame_counter = 0;
    // The two combat-exemption bytes; the first is the map flag.
    std::uint8_t map_flag = 0;
    std::uint8_t exemption_2 = 0;
    // Kept as the server sent them (read by the character and inspect windows).
    std::uint8_t state_bit_24 = 0;
    std::uint8_t event_byte = 0;
    std::uint8_t shared_flag = 0;  // copied from the own record
    std::array<std::uint32_t, 5> stored_values{};
    // Speed inputs the tick sums into the speed factor.
    std::vector<ActorArea> areas;
    std::uint32_t quest_effect_kind = 0;
    std::uint16_t quest_effect_value = 0;
    // The state flags the field server sets (kept as numbers), with the
    // values of flag 1 and flag 2.
    std::uint32_t state_flags = 0;
    std::array<std::uint16_t, 2> state_flag_values{};
    std::uint8_t bonus_flags = 0;
    std::uint16_t bonus_speed = 0;
    float extra_speed = 0;
    std::uint8_t booster = 0;
    // Values creatures take from the game-logic constants.
    float creature_a = 2.0f;
    float creature_b = 1.0f;
    std::uint32_t creature_c = 0;
    float constant_one = 1.0f;
    IdMap<std::uint32_t> values_a;
    IdMap<std::uint32_t> values_b;
    std::vector<std::uint32_t> value_list;
    // Ids of the effects attached to the character (effect::remove_effects_of
    // stops them when it goes); a reappearing record takes them over.
    std::vector<std::uint64_t> attached_effects;
    std::vector<std::uint64_t> attached_effects_extra;
    float server_value = 0;  // the value the server sets with its own event
    // Kept by the draw list (draw_list.hpp); dropped whenever the character
    // is not drawn, so a character coming back is updated fully at once.
    std::optional<DrawCache> draw_cache;
    // Combat: the blow its attack clip still owes, and when it was last hit
    // (CombatState::clock).
    PendingStrike pending_strike;
    std::optional<double> last_hit;
    // The sounds asked for this frame, oldest first; the tick plays them at
    // the character (game/map_sound.hpp).
    std::vector<SoundRequest> queued_sounds;
};

// One summon the field server told of (game/summons.hpp). Its actor is in
// the creature map under the summon id with kSummonKeyBit set.
struct SummonEntry {
    std::optional<std::uint64_t> appear_effect;  // the effect started when it came into view
    float appear_age = 0;
    std::uint32_t attack_order = 0;  // 1 while an attack target is set
    std::uint32_t attack_target_id = 0;
    std::uint16_t attack_target_kind = 0;
    std::uint32_t owner_id = 0;
    std::uint32_t state_bits = 0;
    float request_timer = 0;  // paces the own summon's move reports
    std::uint8_t own = 0;     // 1 when it came from the own summoning's result
    std::uint32_t last_move_flags = 0;
};

// The auto-attack.
inline constexpr std::uint8_t kAttackChosen = 0;
inline constexpr std::uint8_t kAttackUnderWay = 1;
inline constexpr std::uint8_t kAttackIdle = 2;
struct AttackTarget {
    std::uint32_t id = 0;
    std::uint16_t kind = 0;
    float swing_timer = 0;
    std::uint8_t state = kAttackIdle;
};

// A buff of the own character (the HUD draws the map of them).
using OwnBuff = hud::EffectRecord;

// The key of the first buff of the join record.
inline constexpr std::uint16_t kFirstBuffSlot = 14;

struct PlayerState {
    rules::SkillTable skills;
    std::map<std::uint32_t, std::uint16_t> learned;
    std::array<std::uint32_t, kSkillBarSlots> skill_bar{};
    std::optional<std::size_t> active_slot;
    std::uint32_t selected_skill = kEmptySkillSlot;
    std::map<std::uint16_t, OwnBuff> own_buffs;
    std::array<std::uint32_t, 8> points{};
    std::uint16_t level = 1;
    std::uint16_t body_radius = 0;
    NoticeLists notices;
    // Skills play locally instead of being requested (the offline test character).
    bool local_skill_mode = false;
};

inline constexpr std::uint32_t kFirstDropNumber = 0x7000;

struct GroundItem {
    std::uint32_t item_id = 0;
    math::Vec3 position;
};
struct GroundMoney {
    std::uint64_t amount = 0;
    math::Vec3 position;
};

struct Inventory {
    // In the order the server's answers keep; a record stays where it is while
    // others are taken out or put in (bag_list.hpp).
    BagList bag;
    // Where each cell's record sits in `bag`, for the server's bag answers; a
    // hint checked on every use, so changing `bag` directly stays safe.
    BagCellIndex bag_index;
    std::vector<net::ItemRecord> equip_slots;  // exactly kEquipSlots
    std::uint64_t money = 0;
    std::uint32_t premium_points = 0;  // the premium currency, as the purse's message last gave it
    std::uint16_t bag_value = 0;
    std::uint32_t drop_counter = kFirstDropNumber;
    IdMap<GroundItem> ground_items;
    IdMap<GroundMoney> ground_money;
    // When each pick-up was asked for.
    IdMap<platform::SteadyClock::time_point> pending_item_pickups;
    IdMap<platform::SteadyClock::time_point> pending_money_pickups;
    std::optional<std::uint32_t> pickup_target;  // money with kMoneyTarget (ground_items.hpp)
    bool pickup_walk = false;                    // walking to pickup_target
    // The record a preview tries on in one equipment slot while it sums what
    // the character would have (set_what_if_equipment in game/actors.hpp).
    struct WhatIf {
        std::size_t slot = 0;
        const net::ItemRecord* record = nullptr;  // null: the slot stands empty
    };
    std::optional<WhatIf> what_if;
};

// An animated decoration placed on the map.
struct LandSkinObject {
    skin::SkinnedModel model;
    math::Mat4 world;
};
inline constexpr std::size_t kMaxLandSkinObjects = 200;

struct QuickSlot {
    std::uint32_t set = 0;
    std::uint32_t item_id = 0xFFFFFFFFu;
    friend bool operator==(const QuickSlot&, const QuickSlot&) = default;
};

// The own club as the stage starts it.
struct ClubPart {
    std::string name;
    std::uint32_t club_id = 0;
    std::uint32_t badge_version = 0;
};

struct CameraStart {
    float yaw = 0.0f;
    float pitch = 0.7853982f;
    float distance = 98.99495f;  // sqrt(70^2 + 70^2)
};

// A pet: the own pet or another player's; each is an actor with its own name
// and id. At namespace scope, not inside GameState: a class nested in the one
// that holds it in an optional is not yet default-constructible for clang
// while the outer class is being defined.
struct PetRecord {
    FieldPlayer actor;
    std::string name;
    std::uint32_t id = 0;
    // The own pet's: the number its upgrade carries, the bag key of its
    // card, its satiety (its skills work only above 0) and its two skills.
    std::uint32_t key = 0;
    std::uint32_t card_key = 0;
    std::int32_t satiety = 0;
    std::uint32_t skill_a = 0xFFFFFFFFu;
    std::uint32_t skill_b = 0xFFFFFFFFu;
    std::uint8_t slot_b_unlocked = 0;  // bit 0
    std::vector<std::uint32_t> learned_skills{};  // the skills its slots may take
    // What its model was built from; the owner of another player's pet.
    std::uint32_t pet_type = 0;
    std::uint32_t pet_kind = 0;
    std::uint32_t owner_id = 0;
    std::array<std::uint32_t, 2> accessories{0xFFFFFFFFu, 0xFFFFFFFFu};
    // Its look, for a second model of it (the pet window's preview).
    std::uint16_t style = 0;
    std::uint16_t colour = 0;
    bool costume = false;
    std::uint32_t costume_kind = 0;
    // The item whose icon the HUD pet button shows (the own pet's).
    std::optional<std::uint32_t> icon_item_id{};
};

struct GameState {
    // The map.
    land::LoadedMap map;
    land::MapEntry current_map;
    // The own character's map as the server names it (an instance's own id,
    // where current_map may be the entry of the map it copies).
    std::uint32_t map_id = 0;
    bool current_map_listed = false;
    land::MapList map_list;
    worldmap::WorldMapState minimap;
    std::vector<LandSkinObject> land_skin_objects;
    rules::AmbientSounds<land::MapSound> ambient_sounds;
    // The quest-item effect kind the music was last chosen for (game/map_sound.hpp).
    std::uint32_t effect_music_kind = 0;
    // The own state flags with the values of flags 1, 2 and 4.
    struct OwnStateFlags {
        std::uint32_t flags = 0;
        std::array<std::uint16_t, 3> values{};
    } own_flags;
    // The running effects; effects of an actor are stopped by their ids
    // (effect::remove_effects_of) when the actor goes.
    effect::EffectStore effects;

    // Actors.
    std::uint32_t own_id = 0;
    FieldPlayer own_actor;
    IdMap<FieldPlayer> player_map;
    IdMap<FieldPlayer> creature_map;
    IdMap<SummonEntry> summon_map;  // by summon id (top bit clear)
    IdMap<std::vector<net::Event>> deferred_actor_events;
    IdSet hostile_clubs;
    // The membership collections the player appear event fills.
    IdMap<std::uint16_t> member_values;
    IdSet member_set;

    // The own character.
    PlayerState player_state;
    Inventory inventory;
    std::uint64_t exp = 0;
    std::uint64_t exp_to_next = 0;
    std::int32_t skill_points = 0;
    std::uint16_t stat_points = 0;
    std::array<QuickSlot, kQuickSlots> quick_item_slots{};
    std::array<std::string, 2> map_mark_texts{};  // recall, respawn
    ClubPart club;
    ChatLog chat;
    // The system lines features asked for; the chat shows them in its next step.
    std::vector<SystemLineRequest> pending_system_lines;
    QuestBook quests;
    // The reply families' records (reply_records.hpp) and what they leave
    // for the in-game frame: result texts, the card request time, the modal box.
    hud::FrameFeedback frame_feedback;
    GmToolState gm_tool;
    // The player's settings files as read at this entry.
    EntrySettings settings;

    // Tables.
    std::shared_ptr<const rules::GameLogicData> logic;
    rules::CrowTable crow_table;
    skin::ModelLibrary skin_index;

    // Camera and scene.
    CameraStart camera;
    float camera_yaw = 0.0f;
    float camera_pitch = 0.7853982f;
    float camera_distance = 98.99495f;

    // Timers, flags and pending requests.
    AttackTarget attack_target;
    std::uint8_t queued_skill_cast = 2;  // 1 while a cast waits for the walk into range
    std::uint8_t mount_change = 2;       // 2: none in progress
    bool personal_store_open = false;
    bool in_duel = false;
    std::uint32_t duel_opponent = 0;  // the player of the duel set up (game/duel.hpp)
    // The NPC service window's one status line: its own texts and the
    // answers of the healer (506) and the respawn point (1196).
    std::string npc_service_line;
    float clock_a = 99.0f;
    std::uint32_t last_option_sent = 2;
    bool landed = false;
    std::uint32_t landing_frames = 0;
    std::uint32_t weather_seed = 0x12345678u;
    // The map's weather (game/weather.hpp): lightning flicker and rain.
    land::WeatherState weather;
    bool offline = false;
    bool simple_characters = false;
    // Set when the worn items changed here; the tick rebuilds the own model once and clears it.
    std::uint8_t model_dirty = 0;
    struct MoveTarget {
        std::uint32_t active = 0;
        math::Vec3 point;
    } move_target;
    std::uint8_t movement_stopped = 0;  // set when a walk was cut short
    // What the in-game step and the tick keep between frames (step.hpp, tick.hpp).
    TickState tick;
    DamageNumberList damage_numbers;
    // Attack results, strikes and missiles (attack.hpp, strike.hpp).
    CombatState combat;

    // The join record as received.
    std::unique_ptr<net::JoinRecord> own_info;
    // The shell's clock, lent at the build; the reply handlers stamp their
    // records with it.
    const platform::Clock* clock = &platform::system_clock();

    // Field events: the stage's own table (game/dispatch.hpp: made with this
    // folder's rows when the stage attaches its features or at the first
    // dispatch), a table lent instead (tests), and what the dispatcher's own
    // rows keep.
    std::shared_ptr<GameEvents> own_events;
    GameEvents* events = nullptr;
    // The narrow interfaces the stage's features offer each other (game/services.hpp).
    ServiceTable services;
    std::uint8_t region_pvp_flag = 0;
    float commission_rate = 0;
    std::uint8_t destiny_box_pickup = 1;
    IdSet marked_creatures;
    std::vector<ActorArea> server_areas;

    // Movement (game/movement.hpp). The own drawn position is the position
    // plus this correction, which the drawing works off.
    math::Vec3 position_correction;
    std::uint32_t visibility_word = 0;  // the GM commands' visibility state word
    struct KeyMove {
        std::uint8_t active = 0;  // walking by direction keys (or the touch stick)
        std::array<float, 2> direction{};  // x right, z forward
        float countdown = 0;
    } key_move;
    // The world input's presses and targets, the marker and the attack counters.
    InputState input;
    // A move order kept while a skill motion runs (the skill step carries it out).
    struct DeferredMove {
        std::uint32_t active = 0;
        math::Vec3 point;
    } deferred_move;
    struct PendingAction {
        std::uint32_t state = 2;  // 1 under way, 2 none
        std::uint16_t kind = 0;
        std::uint32_t id = 0;
    } pending_action;
    struct TargetMarker {
        std::uint32_t on = 0;
        std::uint32_t id = 0;
        std::uint16_t kind = 0;
    } target_marker;
    // Set by a position update for another map; the map move consumes it.
    struct PendingMapChange {
        std::uint32_t present = 2;  // 1 present, 2 none
        std::array<std::uint32_t, 3> points{};
        std::uint32_t map_id = 0;
        math::Vec3 position;
    } pending_map_change;
    // Values the landing resets with a revive (the pet state's two, the map state's one).
    std::array<std::uint32_t, 2> pet_revive_values{};
    std::uint64_t map_revive_value = 0;
    // Pets: the own pet and other players' pets (by the key their owner's
    // messages use).
    using PetRecord = game::PetRecord;
    std::optional<PetRecord> own_pet;
    // The own character's automation (automation_state.hpp).
    AutoHuntState auto_hunt;
    AutoPotionCooldowns auto_potion;
    PetActionState pet;
    IdMap<PetRecord> pets;
    // The own character's standing, the answers about it and the preview
    // figures (own_status.hpp, previews.hpp).
    StatusState status;
    // The running server events and the premium time (buff_events.hpp).
    hud::ServerEvents server_events;
};

// The own character's empty record as a join makes it: every number zero,
// every list empty, the character id, one float at 1.0, 22 equipment entries
// of (none, none, 0), 60 empty skill-bar ids and 22 empty item records.
struct CharacterRecord {
    std::uint32_t character_id = 0;
    float scale = 1.0f;
    struct Equip {
        std::uint32_t item = 0xFFFFFFFFu;
        std::uint32_t look = 0xFFFFFFFFu;
        std::uint32_t value = 0;
    };
    std::array<Equip, kEquipSlots> equipment{};
    std::array<std::uint32_t, kSkillBarSlots> skill_bar{};
    std::array<net::ItemRecord, kEquipSlots> items{};
};
CharacterRecord new_character_record(std::uint32_t character_id);

// The look of a character: copies of the name, part list and grade bytes,
// the class bits, the size value and the style values.
net::CharacterLook new_character_look(std::string_view name, std::uint32_t class_bits,
                                      std::array<std::uint16_t, 3> styles, std::span<const net::WornPart> parts,
                                      std::span<const std::uint8_t> grades, std::uint32_t size_bits);

// Class index of a class-bit set: the lowest set bit among bits 0..14, 15
// when none of them is set, 0 for no bits at all.
std::size_t class_index_of(std::uint32_t class_bits);

}  // namespace vanto::game

#pragma once
// A scripted stand-in for the login, game and field servers on 127.0.0.1 with
// ephemeral ports. It builds its messages from the documented layouts alone
// (docs/protocol.md), never through the client's builders, so a layout mistake
// on either side shows. Single-threaded: tests alternate poll_network and step.
#include <array>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/socket.hpp"

namespace vanto::test {

using PeerBytes = std::vector<std::uint8_t>;

// Little-endian message bytes, zero-filled at their full size.
class PeerMessage {
public:
    PeerMessage(std::uint32_t type, std::size_t size);
    PeerMessage& u8(std::size_t at, std::uint8_t v);
    PeerMessage& u16(std::size_t at, std::uint16_t v);
    PeerMessage& u32(std::size_t at, std::uint32_t v);
    PeerMessage& u64(std::size_t at, std::uint64_t v);
    PeerMessage& f32(std::size_t at, float v);
    PeerMessage& text(std::size_t at, std::string_view t);  // raw bytes, no terminator
    PeerMessage& raw(std::size_t at, const PeerBytes& b);
    PeerBytes bytes() const { return bytes_; }
    operator PeerBytes() const { return bytes_; }
    // The message cut to `size` bytes, never below its 8-byte header, with the
    // header's size field saying the cut length; 0 keeps it whole.
    PeerBytes cut(std::size_t size) const;

private:
    PeerBytes bytes_;
};

// The look a character record carries (docs/protocol.md, record 2332).
struct PeerWorn {
    std::uint32_t item = 0xFFFFFFFFu;
    std::uint32_t look_item = 0xFFFFFFFFu;
    std::uint16_t colour1 = 0, colour2 = 0;
};
struct PeerLook {
    float size = 1.0f;
    std::uint16_t hair = 0, face = 0, hair_colour = 0;
    std::array<PeerWorn, 21> worn{};
    std::array<std::uint8_t, 21> grades{};
};
// A listed character the scripted peer describes in its records.
struct PeerCharacter {
    std::string name;
    std::uint16_t level = 10;
    std::uint32_t class_bits = 1;
    std::uint16_t school = 0;
    std::optional<PeerLook> look;
};

// What every_join_list() sends, for the tests that check the record built from it.
struct PeerJoinLists {
    static constexpr std::array<std::uint32_t, 3> equipment{0x100, 0x101, 0xFFFFFFFFu};  // counts 1, 2, 1
    static constexpr std::array<std::uint32_t, 2> bag{0x200, 0x201};                   // cells (1, 2), (3, 0)
    static constexpr std::array<std::array<std::uint32_t, 2>, 3> skills{{{1, 3}, {0x10001, 2}, {1, 4}}};
    static constexpr std::array<std::uint32_t, 4> skill_bar{1, 0x10001, 0xFFFFFFFFu, 2};
    // Quests: in progress {1, 2, 3} and {4}; finished {9, 9}.
    // Buffs: skill 1, 30.5 s, level 2, value 0x1122334455667788; none; skill 2, 5 s, level 1.
    static constexpr std::uint32_t club_id = 77, badge_version = 5;
    // Map marks: respawn (1, map 2/1, gate 4), recall (1, map 3/0, 10, 0, 20).
    static constexpr std::array<std::uint32_t, 2> codex_in_progress{11, 12};
    static constexpr std::array<std::uint32_t, 1> codex_completed{13};
    static constexpr std::array<std::uint32_t, 3> badges{21, 22, 23};
    static constexpr std::uint32_t contribution = 300, activity = 40;
    // Quick slots: (set 1, item 0x200), (set 2, item 0x201).
};

enum class PeerRole { login = 0, game = 1, field = 2 };

// A port on 127.0.0.1 that never completes a connect: a listener that accepts
// nothing and whose one queue place is taken, so the kernel drops further
// connection requests and the connecting side waits for an answer.
class SilentPort {
public:
    SilentPort();
    std::uint16_t port() const { return listener_.port(); }

private:
    platform::TcpListener listener_;
    platform::TcpSocket filler_;
};

// The answers a LoopbackPeer can be set to give (its members of the same
// names say what each does). Outside the class: clang takes a class nested
// in the one that holds it in an optional as not default-constructible.
namespace peer_answers {

struct AttackAnswer {
    std::int32_t damage = 7;
    std::uint32_t flags = 0;
};

struct QuestAnswer {
    std::map<std::uint32_t, std::uint32_t> steps;
    std::map<std::uint32_t, std::uint32_t> counts{{7, 3}};
    std::vector<std::uint32_t> wolves;
    std::uint32_t wolf_hits = 3;
    std::uint32_t kills = 0, kills_needed = 3;
    std::uint32_t place_step = 2;
    float place_x = 25.0f, place_z = 25.0f, place_radius = 50.0f;
    bool place_sent = false;
    std::map<std::uint32_t, std::uint32_t> hits;
};

struct ShopBagItem {
    std::uint32_t item = 0;
    std::uint64_t serial = 0;
    std::uint16_t count = 1;
};

struct NpcShopAnswer {
    std::map<std::uint32_t, ShopBagItem> bag;  // cell (x | y << 16) -> item
    std::uint64_t gold = 5000;
    std::uint64_t piece_price = 100;
    std::map<std::uint32_t, std::uint64_t> sell_prices;  // by item id; others sell for 0
    std::uint32_t page_item = 0;
    std::optional<std::size_t> refuse_after;
    bool return_sold = false;
    std::optional<std::uint32_t> silent_type;
    std::optional<std::uint32_t> close_after_type;
    // The peer's own record of the trade.
    std::optional<std::pair<std::uint32_t, ShopBagItem>> held;  // cell it came from, the item
    std::size_t pieces = 0;
    std::uint64_t next_serial = 0x5E000000;
};

struct AnswerSwitches {
    std::optional<std::uint32_t> refuse_type;
    std::uint32_t refuse_code = 5;
    std::optional<std::uint32_t> silent_type;
    std::optional<std::uint32_t> close_after_type;
};

// The character window's requests: attribute points (3277, 3279), an
// unequip (4497) and a badge choice (4574).
struct CharacterAnswer : AnswerSwitches {
    std::uint32_t free_points = 5;
    std::map<std::uint32_t, std::uint32_t> worn;    // slot -> item id, what an unequip moves
    std::uint16_t next_bag_cell = 0;                 // the cell (x + 6 y) an unequipped item lands in
    std::map<std::uint32_t, std::string> badges;     // badge names by id
    std::uint32_t shown_badge = 0xFFFFFFFFu;
    std::optional<std::uint32_t> badge_result;      // the result kind every badge answer gives
};

struct LockerHeld {
    bool from_locker = false;
    std::uint32_t tab = 0, cell = 0;
    ShopBagItem item;
};

struct LockerAnswer : AnswerSwitches {
    std::array<std::map<std::uint32_t, ShopBagItem>, 5> tabs;  // cell (x | y << 16) -> item
    std::map<std::uint32_t, ShopBagItem> bag;
    std::uint64_t gold = 1200, bag_gold = 5000;
    std::optional<LockerHeld> held;  // the peer's own record of the hand
};

struct StoreOffer {
    std::uint16_t x = 0, y = 0;
    std::uint32_t item = 0;
    std::uint64_t price = 0;
    std::uint32_t quantity = 1;
    bool sold = false;
    std::uint16_t bag_x = 0, bag_y = 0;  // where the seller's bag holds it
};

struct StoreAnswer : AnswerSwitches {
    std::map<std::uint32_t, std::vector<StoreOffer>> sellers;  // the other sellers' open stores
    std::uint32_t own_id = 0;  // the own character; 0: the one that joined last
    std::string own_title;
    std::map<std::uint32_t, StoreOffer> own;  // the own listings by store cell (x | y << 16)
    bool own_open = false;
    std::map<std::uint32_t, ShopBagItem> bag;  // the buyer's bag cells (x | y << 16)
    std::uint64_t gold = 100000;
    std::uint64_t next_serial = 0x5F000000;
};

// Zavidid's Box (LoopbackPeer::pandora_answer).
struct PandoraHeld {
    std::int32_t slot = 0;
    std::uint32_t item_id = 0;
    std::int64_t price = 0;
};
struct PandoraAnswer {
    // The sample server's three results: one of them priced 0 (premium points).
    std::vector<PandoraHeld> held{{0, 0x00020046, 12000}, {1, 0x00030046, 0}, {3, 0x00000048, 45000}};
    std::uint8_t opened = 9;
    std::uint32_t box_kind = 0;
    std::int64_t gold = 10000;
    std::uint16_t premium = 50;
    float chance = 1.5f, delay = 0.2f;
    // What the opens draw, in turn (the last repeats).
    std::vector<std::uint32_t> draws{0x00080046};
    std::uint32_t open_code = 0;
    bool silent_open = false;
    // The time the 5973 after an open waits for, on `clock` (the game's,
    // when a road sets it; the wall clock's otherwise).
    std::chrono::milliseconds open_delay{300};
    std::function<std::chrono::steady_clock::time_point()> clock;
    std::size_t opens = 0;
    std::optional<std::chrono::steady_clock::time_point> due;
};

// The pets (LoopbackPeer::pet_answer).
struct PetLoot {
    std::uint16_t kind = 3;  // 3 item, 4 money
    std::uint32_t id = 0;
    std::array<float, 3> at{};
};
struct PetAnswer {
    // The pet a summon (3924) puts out: its record as the summon reply
    // (3925) carries it, at `beside` (the test names the place beside the
    // character; the peer does not follow the character's moves).
    std::string name = "Biscuit";
    std::uint32_t pet_type = 0, pet_kind = 1, pet_id = 0x4242, card_id = 77;
    std::uint32_t owner_id = 0;  // 0: the character that joined last
    std::int32_t skill_a = -1, skill_b = -1;
    std::vector<std::int32_t> learned;
    std::int32_t satiety = 800;
    std::array<float, 3> beside{};
    std::uint32_t summon_failure = 0;
    // The bag the hold requests (3195) take from: cell (x | y << 16) -> item id.
    std::map<std::uint32_t, std::uint32_t> bag;
    std::uint32_t held = 0xFFFFFFFFu;  // the item in the hand
    std::uint32_t held_cell = 0;
    // What the other answers carry.
    std::vector<PetLoot> drops;            // 4046 / 4048
    std::uint32_t skill_result = 1;        // 4036 / 4041
    std::uint32_t upgrade_success = 1, upgrade_code = 0;  // 3954
    std::int32_t fed_satiety = 550;        // 3951
    std::uint32_t food_result = 0;
    std::uint32_t book_result = 1;         // 4003
    std::optional<std::uint32_t> silent_type;
    // The peer's own record: the pet is out.
    bool out = false;
};

}  // namespace peer_answers

class LoopbackPeer {
public:
    // `key` is the 16-character session key the peer proves in its hello answer.
    explicit LoopbackPeer(std::string_view key);

    std::uint16_t port(PeerRole role) const;
    // Accepts, sends what waits, reads and answers hellos; call between the
    // client's polls. A bad size field from the client closes that connection.
    void step();
    bool connected(PeerRole role) const;

    // Sends exactly these bytes (a bad size field, a split frame ...). What the
    // socket does not take now waits in the link's outbox for the next step,
    // so the peer never waits on a client that only reads between steps. An
    // outbox past kMaxOutboxBytes fails the test with a message.
    void send(PeerRole role, const PeerBytes& bytes);
    static constexpr std::size_t kMaxOutboxBytes = 64u << 20;
    // Bytes sent but not yet taken by the socket.
    std::size_t unsent(PeerRole role) const;
    void send_split(PeerRole role, const PeerBytes& bytes, std::size_t chunk);
    // Closes the connection; `reset` makes it abortive.
    void close(PeerRole role, bool reset = false);

    // Whole messages the client sent, hellos included, filler tokens removed.
    const std::vector<PeerBytes>& received(PeerRole role) const;
    std::vector<std::uint32_t> received_types(PeerRole role) const;
    // The messages of one type the client sent on that connection, in order
    // (the field probe 4494, the ride confirmation 4722, the action state 3031 ...).
    std::vector<PeerBytes> received_of(PeerRole role, std::uint32_t type) const;
    // The action-state words (3031: the stance, the run flag and the
    // visibility bits, 12 bytes on the agent connection) the client sent, in
    // order; a message of another size fails the test.
    static constexpr std::uint32_t kActionStateMessage = 3031;
    static constexpr std::size_t kActionStateSize = 12;
    std::vector<std::uint32_t> action_states() const;
    // The filler token of the last message that carried one on that connection.
    std::optional<std::uint32_t> last_token(PeerRole role) const;
    // True when the client's hello proved the key.
    bool hello_ok(PeerRole role) const;
    int connections_accepted(PeerRole role) const;
    std::string error(PeerRole role) const;

    // Answer hellos with a key other than the session key.
    bool wrong_key = false;
    // Leave hellos unanswered.
    bool answer_hello = true;
    std::uint32_t token = 0xA1B2C3D4u;
    // Answer a ride request (4312) on the field connection with a ride answer
    // of code 1 for the requested state, and a mount request (4315) by
    // accepting its vehicle (1164, refusal 0), as the field server does.
    bool answer_ride = false;

    // When enabled, the peer answers the lobby road by itself: the server list
    // (one entry, group 0 channel 0, pointing at the game listener), the login,
    // the character list and records, a character creation (created under the
    // next id, its record answered from the request's name and class), and the
    // join up to game complete.
    struct LobbyScript {
        bool enabled = false;
        std::uint16_t login_result = 0;
        std::int32_t game_version = 0;
        std::int32_t patch_version = 0;
        std::vector<std::uint32_t> character_ids{101, 102};
        std::uint32_t gaea_id = 0x1234;
        std::uint32_t map_id = 0x00010002;
        std::uint16_t field_port = 0;  // the field-server order's port; 0: the field listener
        std::uint32_t next_created_id = 201;
        std::int16_t remain_after_create = 1;
        bool join_lists = true;  // every join-list kind follows the join answer
        // When set, these parts follow the join answer instead of every join-list kind.
        std::optional<std::vector<PeerBytes>> join_parts;
        // The class bits the join answer gives the joining character.
        std::uint32_t join_class_bits = 4;
        // When set, the join answer is 248 bytes long with this account level
        // at offset 244 (docs/protocol.md "Joining (ours)"); else 244 bytes.
        std::optional<std::uint32_t> join_user_level;
        // When set, the join answer and its list parts for the joining id, sent
        // in place of the usual answer and lists (a character with skills ...).
        std::function<std::vector<PeerBytes>(std::uint32_t character_id)> join_messages;
        std::int32_t create_result = 1;  // the create answer's result; only 1 lists a character
        // Records of listed ids; an id not here is answered as "Char<id>", level 10, no look.
        std::map<std::uint32_t, PeerCharacter> characters;
        // The account the login answer describes.
        std::uint32_t online_time = 600, e_points = 11, g_points = 22;
        std::string email;
        // The account service requests (2388..2398): answered with success
        // unless `account_fails` is set (ChangeMail then answers result 2),
        // or left unanswered when `answer_account` is clear.
        bool answer_account = true;
        bool account_fails = false;
        std::uint32_t account_points = 6;  // G-Points of a redeem, E-Points of a top-up
        std::string reset_pin = "735911";
    } script;

    // When set, the field server answers each own attack request (3036) with a
    // hit on the requested target (3043), whether or not the lobby script runs.
    using AttackAnswer = peer_answers::AttackAnswer;
    std::optional<AttackAnswer> attack_answer;
    // When set, the field server answers each travel request (3300) with a
    // travel result (3301) of this code.
    std::optional<std::uint32_t> travel_answer;

    // When set, the field server answers each battle-pass request (6002) with
    // a battle-pass record (6003) for the request's sequence number and this
    // result, as the game server does.
    std::optional<std::uint32_t> battle_pass_result;
    // When set, the field server answers each battle-pass request with the
    // message this makes of the request (before battle_pass_result).
    std::function<PeerBytes(const PeerBytes& request)> battle_pass_answer;
    // When set, the field server answers each learn (4774) and raise (3295)
    // request with a skill level result (1300) of result 0 and the next
    // level, kept here by skill id (a learn gives level 0); `silent` leaves
    // the requests unanswered.
    struct SkillLearnAnswer {
        std::map<std::uint32_t, std::uint16_t> levels;
        bool silent = false;
    };
    std::optional<SkillLearnAnswer> skill_learn_answer;
    // When set, the field server answers the quick slots: a hold request
    // (3195) for a cell of `bag` puts that item in the hold slot (3097 to
    // equipment entry 21); a slot set (3327) then answers the slot's value
    // with the held item (3329, state 1) and empties the hold slot (3095); a
    // slot clear (3328) answers state 0. `silent` leaves them unanswered.
    struct QuickSlotAnswer {
        std::map<std::uint32_t, std::uint32_t> bag;  // cell (x | y << 16) -> item id
        bool silent = false;
        std::uint32_t held = 0xFFFFFFFFu;
    };
    std::optional<QuickSlotAnswer> quick_slot_answer;
    // When set, the field server confirms the skill bar's changes: a slot
    // assigned (3323) or cleared (3324) is answered with the slot's new
    // content (3325; a cleared slot holds 0xFFFFFFFF), as the game server does.
    bool answer_skill_slots = false;
    std::size_t skill_slot_answers = 0;  // the 3325 answers sent so far
    // The skill level result (docs/protocol.md "Skills (ours)").
    static PeerBytes skill_level_result(std::uint32_t skill_id, std::uint32_t result, std::uint16_t level);
    // The join of the skill tests: the join answer at character level 20 with
    // HP, MP and SP full and skill-bar slot 0 active, and the learned skills
    // and the skill bar of the sample skills (docs/protocol.md "Skills (ours)").
    static PeerBytes skill_join_answer(std::uint32_t character_id, std::uint32_t map_id, std::string_view name);
    static std::vector<PeerBytes> skill_join_parts();
    struct SkillJoin {
        static constexpr std::uint16_t level = 20;
        static constexpr std::uint32_t hp = 200, mp = 100, sp = 100;
        // Strike 0, Whirl 2, Heal, Pierce and Flame Field 0; Focus (passive) not learned.
        static constexpr std::array<std::array<std::uint32_t, 2>, 5> learned{
            {{0x00000001, 0}, {0x00010001, 2}, {0x00000002, 0}, {0x00000006, 0}, {0x00010006, 0}}};
        static constexpr std::array<std::uint32_t, 6> bar{0x00000001, 0x00010001, 0x00000002,
                                                          0x00000006, 0x00010006, 0x00020006};
    };
    // When set, the field server answers the item mall (docs/protocol.md
    // "Item mall"): a catalog request (5932) with the balances (3048 of 24
    // bytes), the begin record, the listings and the end record; a purchase
    // (5934) of a listed product and slot the balance covers with kind 4 and
    // the lowered balances, any other with kind 5; a bank request (3471) with
    // the bank's records and the end record; a take (3473) of a held cell
    // with the entry removed (3475) and code 1, else code 2. The switches:
    // `refuse_purchases` answers every purchase with kind 5, `silent_type`
    // leaves the requests of that type unanswered, and `close_after_type`
    // closes the field connection once the answer to a request of that type
    // has left.
    struct MallListing {
        std::uint32_t slot = 0, sold = 0, product = 0, price = 0, stock = 1, currency = 0, category = 1, item = 0;
    };
    struct MallAnswer {
        std::vector<MallListing> catalog;
        std::vector<std::pair<std::string, std::uint32_t>> bank;  // code and item, in cell order; taken ones empty
        std::uint64_t gold = 5000;
        std::uint32_t premium = 2000, combat = 40;
        bool refuse_purchases = false;
        std::optional<std::uint32_t> silent_type;
        std::optional<std::uint32_t> close_after_type;
    };
    std::optional<MallAnswer> mall_answer;
    // When set, the field server plays the sample server's quest script: an
    // accept (3538) starts the quest on step 0 with its new mark (3539 result
    // 1, 3547); a quest talk (3553) finishes the step (3554, then 3548 with
    // the next step, or the last step with every flag set); a give-up (3543)
    // ends it failed (3544, 3546); a claim (3566) ends it completed (3546,
    // 3544, 3565 result 1). `steps` holds each running quest's step, `counts`
    // the number of steps (1 when not listed). Quest 7 goes as the sample
    // server plays it: the wolves named in `wolves` fall at their
    // `wolf_hits`-th attack or skill use on them (3036, 3303; 1150 dying), each counted on step 0 (3555;
    // the `kills_needed`-th sets its flag and moves the quest to step 1), and
    // on the place step a move (3034) that ends within `place_radius` of the
    // place sends 3559 once; that step's other flags come set.
    using QuestAnswer = peer_answers::QuestAnswer;
    std::optional<QuestAnswer> quest_answer;

    // When set, the field server answers the NPC shop (docs/protocol.md "NPC
    // shop"): a piece of list goods (4498) or a request of page goods (3242)
    // with the item in the first free bag cell (3092; page goods: `page_item`,
    // the request's amount in one stack), the lowered gold (3048) and result 0
    // (4499); a hold request (3195) for a cell of `bag` by moving the item onto
    // the hand (3093 for the cell, 3097 into entry 21); a sale of the held item
    // (3243) with the raised gold (3048) and the hand cleared (3095); a
    // put-back (3200) with the hand cleared (3095) and the item in the cell
    // (3092). The switches: `refuse_after` answers every purchase request after
    // that many pieces with result 5 (not enough gold) and nothing else;
    // `return_sold` answers a sale by putting the item back into its cell;
    // `silent_type` leaves the requests of that type unanswered;
    // `close_after_type` closes the field connection once the answer to a
    // request of that type has left.
    using ShopBagItem = peer_answers::ShopBagItem;
    using NpcShopAnswer = peer_answers::NpcShopAnswer;
    std::optional<NpcShopAnswer> shop_answer;

    // The switches the locker's and the personal store's answers share:
    // `refuse_type` answers the next request of that type with a refusal of
    // code `refuse_code` and nothing else, once; `silent_type` leaves the
    // requests of that type unanswered; `close_after_type` closes the field
    // connection once the answer to a request of that type has left (the
    // refusal, or at once when the request is left unanswered).
    using AnswerSwitches = peer_answers::AnswerSwitches;

    // When set, the field server keeps an account locker and answers it
    // (docs/protocol.md "Locker"): a tab request (3333) with the tab's header
    // (3334, the locker gold) and one item (3335) per entry; a pick-up from
    // the bag (3195, a cell of `bag`) or from the locker (3338) by moving the
    // item onto the hand (3093 or 3342 for the cell, 3097 into entry 21); a
    // put-down into the locker onto the same item (3339: 3344 with the summed
    // count), into a free cell (3340: 3343) or into the bag (3200: 3092), each
    // with the hand cleared (3095); a deposit (3345) or withdrawal (3346) with
    // the locker gold (3347) and the bag gold (3048). A refusal is a 3202 of
    // `refuse_code` (5: a full tab).
    using LockerHeld = peer_answers::LockerHeld;
    using LockerAnswer = peer_answers::LockerAnswer;
    std::optional<LockerAnswer> locker_answer;

    // When set, the field server answers the character window as the sample
    // server does: 3277 with 3278 and 3279 with 3280 (the points applied, the
    // free points left), 4497 with the slot cleared (3095) and the item put in
    // the bag (3092), 4574 with 4575 (result 2 and the name, 1 when the shown
    // badge is asked for again). `silent_type` leaves a type unanswered.
    using CharacterAnswer = peer_answers::CharacterAnswer;
    std::optional<CharacterAnswer> character_answer;

    // When set, the field server answers Zavidid's Box as the sample server
    // does (docs/protocol.md "Zavidid's Box"): a box-state request (5979)
    // with the box settings (5970) and the held results (5973); an open
    // (5971) with 5972 of `open_code` and, when that is 0 or 1, `open_delay`
    // of `clock` later, the held results with one new result and the opened
    // count raised; a buy or removal (5974) of a held slot with 5975 (0 or 1
    // bought, 2 removed; 3 for a slot not held) and the held results; a clear
    // (5977) with 5978 code 0 and empty held results. `silent_open` leaves
    // opens without any answer (the cue of a server that never answers).
    using PandoraHeld = peer_answers::PandoraHeld;
    using PandoraAnswer = peer_answers::PandoraAnswer;
    std::optional<PandoraAnswer> pandora_answer;

    // When set, the field server answers the pets as the sample server does
    // (docs/protocol.md "Pets"): a summon (3924) with the summon reply
    // (3925) of `summon_failure` and, on success, the pet out beside the
    // character; a return (3926) of the pet out with 3927 (no summon again);
    // a skill change (4035 / 4040) with 4036 / 4041 of `skill_result`; a
    // pick-up candidates request (4045 / 4047) with 4046 / 4048 listing
    // `drops`; a hold request (3195) for a cell of `bag` by moving the item
    // onto the hand (3093 for the cell, 3097 into entry 21); the upgrade
    // (3953) and the feeding (3950) of the item in the hand with 3954 and
    // 3951 and the hand emptied (3095, used up); the held item back (3200)
    // with the hand cleared (3095) and the item in the cell (3092); a skill
    // book (4002) with 4003 of `book_result` for its cell. The pet's moves
    // (3945, 3946), its pick-ups (3193) and the summons' moves (4405, 4407)
    // are read, not answered. `silent_type` leaves that type unanswered.
    // Not to be combined with the other answers that take 3195 and 3200.
    using PetLoot = peer_answers::PetLoot;
    using PetAnswer = peer_answers::PetAnswer;
    std::optional<PetAnswer> pet_answer;

    // When set, the field server keeps the personal stores and answers them
    // as the sample server does (docs/protocol.md "Personal store"): a view
    // (3607) of an open store in `sellers` with its listings (3608); a buy
    // (3605) of units the listing holds and the gold covers with the bought
    // units in the first free cell of `bag` (3092), the lowered gold (3048),
    // the buy result (3606, result 1, the units left) and the listing's update
    // (3609), else with a 3606 of code 0 (no such listing), 4 (sold), 2 (not
    // enough left), 3 (gold) or 5 (bag full); a title (3593) by starting the
    // own store over under it (3594); a register (3595) with result 1 and the
    // first free store cell row by row (3596); a take-back (3597) with the
    // listing removed (3598); an open (3599) with result 1 (3600; 3 when
    // nothing is listed) and the own title (3601 for `own_id`); a close (3602)
    // with the own store closed (3604 for `own_id`). A refusal answers a
    // register, an open or a buy with that result of `refuse_code` and leaves
    // a request without a result unanswered.
    using StoreOffer = peer_answers::StoreOffer;
    using StoreAnswer = peer_answers::StoreAnswer;
    std::optional<StoreAnswer> store_answer;
    // A seller of `store_answer` opens her store as the server tells it: her
    // title (3601) and her listings (3608).
    void announce_seller_store(std::uint32_t seller, std::string_view title);
    // The seller closes her store as the server tells it (3604); a view or a
    // buy of it finds nothing from then on.
    void close_seller_store(std::uint32_t seller);

    // When set, the game server (the agent connection) answers each ranking
    // request (5957) with the sample lists (docs/protocol.md "Ranking"): the
    // two pages of the richest (the joined character at rank 12), the club
    // page (the join's club second) and the Kill and Swords rows; with
    // `wait_seconds` set, a wait order of that many seconds instead.
    // `silent` leaves the requests unanswered.
    struct RankingAnswer {
        std::optional<float> wait_seconds;
        bool silent = false;
    };
    std::optional<RankingAnswer> ranking_answer;

    // Sent on the field connection when the client's landing request (3025)
    // arrives, as the answers of a GM's commands would come.
    std::vector<PeerBytes> after_landing;

    // --- Server messages, from the documented layouts ---
    static PeerBytes server_entry(std::uint32_t group, std::uint32_t channel, std::string_view host,
                                  std::uint16_t port, std::uint32_t users, std::uint32_t max_users,
                                  std::uint32_t state);
    static PeerBytes server_list_end();
    static PeerBytes login_answer(std::uint16_t result, std::int32_t game_version, std::int32_t patch_version,
                                  std::string_view email = "", std::string_view server_message = "",
                                  std::uint32_t online_time = 600, std::uint32_t e_points = 11,
                                  std::uint32_t g_points = 22);
    // The answer to an account service request of that type (2388..2398), by the documented layouts.
    static PeerBytes account_answer(std::uint32_t request_type, bool success, std::uint32_t points,
                                    std::string_view new_pin);
    static PeerBytes character_ids(const std::vector<std::uint32_t>& ids);
    static PeerBytes character_info(std::uint32_t id, std::string_view name, std::uint16_t level,
                                    std::uint32_t class_bits = 1, std::uint16_t school = 0,
                                    const std::optional<PeerLook>& look = std::nullopt);
    static PeerBytes create_answer(std::int32_t result, std::uint32_t cha_num, std::int16_t cha_remain);
    static PeerBytes delete_answer(std::uint32_t type, std::uint32_t id, bool with_counters);
    static PeerBytes join_answer(std::uint32_t character_id, std::uint32_t map_id, std::string_view name);
    // The join answer lengthened to 248 bytes with the account level at offset 244.
    static PeerBytes with_user_level(const PeerBytes& join_answer, std::uint32_t level);
    static PeerBytes join_list(std::uint32_t kind, std::uint32_t count, std::size_t entry_size);
    // A join-list part of `kind` with `count` entries given as their bytes.
    static PeerBytes join_part(std::uint32_t kind, std::uint32_t count, const PeerBytes& entries);
    // One part of every join-list kind, with the contents of kPeerJoinLists
    // (docs/protocol.md "Joining"); the lobby script sends them after the answer.
    static std::vector<PeerBytes> every_join_list();
    static PeerBytes field_order(std::uint32_t character_id, std::uint32_t gaea_id, std::uint16_t port);
    static PeerBytes game_complete();
    static PeerBytes join_failed(std::uint32_t reason);
    static PeerBytes header_only(std::uint32_t type);
    // --- Quest family (docs/protocol.md "Quest family") ---
    // A quest progress record of version 3 with a version-2 step state.
    struct QuestRecord {
        std::uint32_t quest_id = 0;
        std::uint32_t value_a = 0, value_b = 0;
        bool completed = false;
        float seconds_run = 0.0f;
        std::uint32_t step = 0;
        std::uint32_t kill_count = 0;
        bool talk = false, items = false, monsters = false, place = false, level = false, defend = false;
    };
    static PeerBytes quest_record(const QuestRecord& r);
    // The step state alone (20 bytes, version 2).
    static PeerBytes quest_step_state(const QuestRecord& r);
    // 3547 (started) or 3546 (ended): the counted record.
    static PeerBytes quest_progress_message(std::uint32_t type, const PeerBytes& record);
    // 3548: quest, step, value A and the counted step state.
    static PeerBytes quest_new_step(std::uint32_t quest, std::uint32_t step, std::uint32_t value_a,
                                    const PeerBytes& state);
    // 3555 of 17 bytes, or of 21 with the kill count.
    static PeerBytes quest_monster_progress(std::uint32_t quest, std::uint32_t step, bool flag,
                                            std::optional<std::uint32_t> count);
    static PeerBytes combined(const std::vector<PeerBytes>& inner);
    static PeerBytes compressed(const std::vector<PeerBytes>& inner);

    // Reveals a hidden field window as the server would.
    PeerBytes reveal(const PeerBytes& message, std::size_t offset, std::size_t length) const;

private:
    struct Link {
        platform::TcpListener listener;
        platform::TcpSocket socket;
        PeerBytes inbox;
        PeerBytes outbox;
        std::vector<PeerBytes> received;
        std::optional<std::uint32_t> last_token;
        bool hello_ok = false;
        bool token_on = false;  // messages from the client carry the filler token
        int accepted = 0;
        std::string error;
    };
    void read(PeerRole role, Link& link);
    void flush(PeerRole role, Link& link);
    void handle(PeerRole role, Link& link, PeerBytes message);
    void run_script(PeerRole role, std::uint32_t type, const PeerBytes& message);
    void answer_quick_slot(const PeerBytes& message);
    void answer_skill_slot(const PeerBytes& message);
    void answer_item_mall(const PeerBytes& message);
    void answer_npc_shop(const PeerBytes& message);
    void answer_locker(const PeerBytes& message);
    void answer_character(const PeerBytes& message);
    void answer_store(const PeerBytes& message);
    void answer_pandora(const PeerBytes& message);
    void answer_pet(const PeerBytes& message);
    void pandora_timers();
    // What the switches make of a request: answered, left unanswered, or
    // refused (the refusal is used up).
    enum class Switched { answer, silent, refuse };
    Switched switched(AnswerSwitches& switches, std::uint32_t type);
    // After the answer to a request of `type`: the closing switch.
    void answered(const AnswerSwitches& switches, std::uint32_t type);
    // The first cell, row by row, of a 6 x 4 grid that `taken` does not hold.
    static std::optional<std::uint32_t> first_free_cell(const std::function<bool(std::uint32_t cell)>& taken);
    void answer_quest(const PeerBytes& message);
    bool close_field_after_flush_ = false;
    std::uint32_t joining_ = 0;
    std::uint32_t joined_ = 0;  // the character that joined last
    struct Created {
        std::uint32_t id = 0;
        std::string name;
        std::uint32_t class_number = 0;
        std::uint16_t school = 0;
    };
    std::vector<Created> created_;
    std::array<Link, 3> links_;
    std::array<std::uint8_t, 16> key_{};
};

}  // namespace vanto::test

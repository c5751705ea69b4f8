#pragma once
// The field-event dispatcher: every game event applied to the game state in
// arrival order. The dispatcher owns the order of handling (locker pre-check,
// raw messages by code, purchase progress, the gate for players not seen
// yet, the feature rows, follow-up events); the features own the rows of
// the records they handle and register them in a GameEvents table.
#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "net/dispatch.hpp"
#include "net/event.hpp"
#include "net/wire.hpp"
#include "net/world_wire.hpp"

namespace vanto::game {

struct GameState;

// The gate holds events for at most this many unknown players, and at most
// this many events for each; later ones are dropped.
inline constexpr std::size_t kMaxDeferredIds = 256;
inline constexpr std::size_t kMaxDeferredPerId = 128;

// What the raw step notes before a row runs: the u32 at +8 (0 when the
// message is shorter than 12 bytes) and whether it is someone else.
struct RawSubject {
    std::uint32_t id = 0;
    bool other = false;
};
using RawRow = void (*)(GameState& state, const net::RawGameMessage& message, RawSubject subject);

// What the Zurodiv feedback gets: the region land record (variant 5), or a
// kind-0 message made for a creature that appears with its Zurodiv values.
struct ZurodivMessage {
    std::uint8_t kind = 0;
    const net::RegionLand* land = nullptr;  // variant 5 only
    std::uint32_t creature = 0;
    std::uint16_t value16 = 0;
    std::array<std::uint8_t, 8> bytes{};
    std::uint32_t value32 = 0;
};

// Neighbours the fixed steps and the dispatcher's own rows hand to. Each may be empty: then nothing is handed.
struct DispatchHandOffs {
    // A request result that is not a success, for the locker's pending request.
    std::function<void(GameState&, std::uint32_t type, std::uint32_t result)> locker_precheck;
    // The NPC-shop purchase progress, offered variants 82, 83, 95 and 97.
    std::function<void(GameState&, const net::Event&)> purchase_progress;
    // The club-battle land of a map and its four values, and the region's
    // owner club (id, badge version, name): the owner part of variant 5.
    std::function<void(GameState&, std::uint32_t map_id, const std::array<std::uint8_t, 4>&)> club_battle_land;
    std::function<void(GameState&, std::uint32_t club, std::uint32_t badge_version, const std::string& name)>
        region_owner_club;
    std::function<void(GameState&, const ZurodivMessage&)> zurodiv_feedback;
};

// An object of that kind left the view: the pet's pick-up lists, the
// personal-store entry of a player, another player's pet and a foreign
// summon are their owners' to drop. A list each owner joins
// (state.services.join<ObjectLeft>); every member hears every departure.
class ObjectLeft {
public:
    virtual ~ObjectLeft() = default;
    virtual void object_left(GameState& state, std::uint16_t kind, std::uint32_t id) = 0;
};

// A player's record arrived and stands in the player map: owners of facts the
// record carries beyond the player map (the club of a player, kept by the
// hostility rule's sources) keep them. A list each owner joins
// (state.services.join<PlayerAppeared>).
class PlayerAppeared {
public:
    virtual ~PlayerAppeared() = default;
    virtual void player_appeared(GameState& state, const net::PlayerRecord& record) = 0;
};

// Who registered each row of a stage's table. A kind or code has one row: a
// second row for one already held is refused, and the first such refusal is
// kept as a conflict that names both owners (as a second holder of a frame
// slot fails its attach).
class RowOwners {
public:
    // The owner of the rows registered from now on (a feature's name; the
    // game core names its parts).
    void set_owner(std::string_view owner) { owner_ = owner; }
    // True when the kind (the code) was free and is now the current owner's.
    bool claim(const net::EventKind* kind);
    bool claim_code(std::uint32_t code);
    // The first conflict since the last take, then "".
    std::string take_conflict() { return std::exchange(conflict_, {}); }

private:
    std::string_view owner() const { return owner_.empty() ? std::string_view{"game"} : owner_; }
    void refuse(std::string_view what, std::string_view holder);
    std::string_view owner_;
    std::vector<std::pair<const net::EventKind*, std::string_view>> kinds_;
    std::vector<std::pair<std::uint32_t, std::string_view>> codes_;
    std::string conflict_;
};

// The record rows of a stage's table: the handler of each record kind.
class StageRows {
public:
    template <net::NetRecord T>
    using Handler = void (*)(GameState&, T&);

    explicit StageRows(RowOwners& owners) : owners_(owners) {}

    // The row of kind T; refused when another row holds the kind.
    template <net::NetRecord T>
    void on(Handler<T> handler) {
        if (owners_.claim(net::event_kind<T>())) handlers_.on<T>(handler);
    }
    bool handles(const net::EventKind* kind) const { return handlers_.handles(kind); }
    bool dispatch(GameState& state, net::Event& event) const { return handlers_.dispatch(state, event); }

private:
    RowOwners& owners_;
    net::EventHandlers<GameState> handlers_;
};

class GameEvents {
public:
    GameEvents();
    GameEvents(const GameEvents&) = delete;
    GameEvents& operator=(const GameEvents&) = delete;

    // Who holds each row; the stage names the feature it attaches here.
    RowOwners owners;
    // The rows: the handler of each record kind. A feature registers its own
    // with `rows.on<Record>(handler)`; a kind without a row is released with
    // one debug line per variant.
    StageRows rows{owners};
    DispatchHandOffs hand_offs;

    // A raw field message row by code, for messages of at least `least_size`
    // bytes; refused when another row holds the code. Each code has one owner,
    // so the feature a reply belongs to registers it here and no central
    // handler decides between families.
    void raw(std::uint32_t code, std::size_t least_size, RawRow row);

    // The gate of a record kind that names a player: the id, or none when this
    // event is not gated. An event naming a player that is neither the own
    // character nor in the player map waits until that player appears.
    template <net::NetRecord T>
    void gate(std::optional<std::uint32_t> (*player)(const T&)) {
        gates_.push_back({net::event_kind<T>(), &gate_of<T>, reinterpret_cast<void (*)()>(player)});
    }

    // A record kind that carries a follow-up event in `Member`: it is
    // dispatched after the record's own row.
    template <auto Member>
    void follow_up() {
        follow_ups_.push_back({kind_of_member(Member), &take_follow_up<Member>});
    }

    // Used by the dispatcher.
    std::optional<std::uint32_t> gated_player(const net::Event& event) const;
    std::unique_ptr<net::Event> take_follow_up(net::Event& event) const;
    struct RawEntry {
        std::uint32_t code;
        std::size_t least_size;
        RawRow row;
    };
    const RawEntry* raw_row(std::uint32_t code) const;
    // True the first time a variant is released unhandled.
    bool first_release(std::int32_t variant) const;

private:
    struct Gate {
        const net::EventKind* kind;
        std::optional<std::uint32_t> (*call)(const net::Event&, void (*)());
        void (*player)();
    };
    template <net::NetRecord T>
    static std::optional<std::uint32_t> gate_of(const net::Event& event, void (*player)()) {
        return reinterpret_cast<std::optional<std::uint32_t> (*)(const T&)>(player)(*event.get_if<T>());
    }
    struct FollowUp {
        const net::EventKind* kind;
        std::unique_ptr<net::Event> (*take)(net::Event&);
    };
    template <class T>
    static const net::EventKind* kind_of_member(std::unique_ptr<net::Event> T::*) {
        return net::event_kind<T>();
    }
    template <auto Member>
    static std::unique_ptr<net::Event> take_follow_up(net::Event& event) {
        using T = typename member_class<decltype(Member)>::type;
        return std::move(event.get_if<T>()->*Member);
    }
    template <class M>
    struct member_class;
    template <class C, class V>
    struct member_class<V C::*> {
        using type = C;
    };

    std::vector<Gate> gates_;
    std::vector<FollowUp> follow_ups_;
    std::vector<RawEntry> raw_rows_;
    mutable std::bitset<512> released_;
};

// A new table with the game core's rows: the dispatcher's own, the world
// events, movement, riding, weather, attacks, the own status, the replies
// and the buffs. The stage's features (quests, summons, trade and duel,
// automation, the purchases, the battle pass, the codex, ...) add theirs
// when they are attached.
std::shared_ptr<GameEvents> make_game_events();
// The stage's table: the one the state was lent, else its own, made on first use.
GameEvents& stage_events(GameState& state);

// Applies one event to the state with the stage's table. The event is
// consumed whatever path it takes.
void dispatch_game_event(GameState& state, net::Event event);

// The dispatcher's own rows: the badge, point and Destiny Box records, the
// region land record with its owner part, the raw action motion and the
// vehicle booster codes.
void register_stage_rows(GameEvents& events);

// Dispatches the events held for a player that just appeared, oldest first.
void replay_deferred(GameState& state, std::uint32_t player_id);

}  // namespace vanto::game

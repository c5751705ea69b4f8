#pragma once
// The sample server's battlefields on the game (agent) connection
// (docs/protocol.md "Battlefields"): after landing, the three schedules and
// full states with registration open and the land description's membership
// bytes; registrations, cancels and rejoins answered; 20 s after a
// registration that battlefield's battle starts with the character in it,
// ends after its battle time, and a minute later opens its registration
// again. A Capture the Flag leave is answered on its second try. Each battle
// ends with its result and its ranking (the own character among the rows),
// which opens the end-of-battle popup over the game. The last Zurodiv
// battle's result (its winner, best player and reward buffs) comes with the
// landing, for the competition window's record. Inside a battle the match
// runs: Zurodiv Wars' tower owners, its three towers in view with their
// capture progress and a capture by the own school; School Wars' scores with
// a lead change and a double-points period; Capture the Flag's teams with two
// players of the other team in view, the scores, the flag places, a flag
// taken and brought home, the own character carrying the enemy flag for 40 s
// and a marked player.
#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <vector>

namespace sample_battle {

using Bytes = std::vector<std::uint8_t>;
using Clock = std::chrono::steady_clock;

class BattleScript {
public:
    // What goes out after landing; `own` is the landed character's number.
    void landed(std::vector<Bytes>& out, std::uint32_t own);
    // A client request of the battlefield family: true when it was one, its
    // answers appended.
    bool answer(std::uint32_t type, const Bytes& m, Clock::time_point now, std::vector<Bytes>& out);
    // The phase changes and the match's messages that are due.
    void timers(Clock::time_point now, std::vector<Bytes>& out);
    // What goes out on the field connection (the players and towers that
    // come into view): the caller sends and empties it after each call.
    std::vector<Bytes> field_out;

    // Each battlefield's battle and reward times in the sample.
    static constexpr auto kToBattle = std::chrono::seconds(20);
    static constexpr auto kBattleTime = std::chrono::seconds(120);
    static constexpr auto kRewardTime = std::chrono::seconds(60);

private:
    struct Field {
        std::uint8_t phase = 1;
        bool registered = false;
        bool in_battle = false;
        std::optional<Clock::time_point> next;  // the next phase change
    };
    void enter_phase(std::size_t field, std::uint8_t phase, Clock::time_point now, std::vector<Bytes>& out);
    void start_match(std::size_t field, Clock::time_point now, std::vector<Bytes>& out);
    Bytes membership() const;
    Bytes zurodiv_last_result() const;
    // The result and the ranking of a battle that ended.
    void results(std::size_t field, std::vector<Bytes>& out) const;
    // A match message due later, for the game (agent) or the field connection.
    struct Later {
        Clock::time_point due;
        bool to_field = false;
        Bytes bytes;
    };
    void later(Clock::time_point due, Bytes b, bool to_field = false) { later_.push_back({due, to_field, std::move(b)}); }
    std::vector<Later> later_;

    std::array<Field, 3> fields_{};  // Zurodiv Wars, School Wars, Capture the Flag
    std::array<std::uint16_t, 2> ctf_counts_{3, 4};
    std::optional<Clock::time_point> zurodiv_registered_due;
    std::uint32_t ctf_leaves_ = 0;
    std::uint32_t own_ = 0;
};

}  // namespace sample_battle

#pragma once
// Shared pieces of the game-stage tests: a log capture, packed item records
// and a stage built from a join record over the shared sample client.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/game_state.hpp"
#include "game/stage_build.hpp"
#include "net/join_wire.hpp"
#include "platform/clock.hpp"
#include "platform/log.hpp"
#include "support/sample_client_root.hpp"

namespace vanto::game::test_fixture {

struct LogCapture {
    log::Filter saved = log::current_filter();
    std::mutex mutex;
    std::vector<std::string> lines;
    explicit LogCapture(std::string_view filter = "info") {
        log::install(log::parse_filter(filter, log::Level::info), log::ColourStyle::never);
        log::set_sink([this](log::Level, std::string_view line) {
            std::lock_guard lock(mutex);
            lines.emplace_back(line);
        });
    }
    ~LogCapture() {
        log::set_sink({});
        log::install(saved, log::ColourStyle::never);
    }
    int count(std::string_view text) {
        std::lock_guard lock(mutex);
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
};

// A packed 72-byte worn-slot record.
inline std::array<std::uint8_t, 72> slot_bytes(std::uint32_t item, std::uint16_t count = 1, std::uint8_t attack = 0,
                                               std::uint8_t defense = 0) {
    std::array<std::uint8_t, 72> b{};
    for (int i = 0; i < 4; ++i) {
        b[i] = static_cast<std::uint8_t>(item >> (8 * i));
        b[4 + i] = 0xFF;
    }
    b[32] = static_cast<std::uint8_t>(count);
    b[33] = static_cast<std::uint8_t>(count >> 8);
    b[37] = attack;
    b[38] = defense;
    return b;
}

inline std::unique_ptr<net::JoinRecord> join_on(std::uint32_t map_id, std::string name = "Ann") {
    auto j = std::make_unique<net::JoinRecord>();
    j->character_id = 77;
    j->map_id = map_id;
    j->name = std::move(name);
    j->level = 12;
    j->class_bits = 1;
    j->position = {10, 0, 20};
    return j;
}

// The sample root's map 2/1 (in the map list) and one the list lacks.
inline constexpr std::uint32_t kListedMap = 0x00010002;
inline constexpr std::uint32_t kUnlistedMap = 0x00630063;

// A stage over the shared sample root; the map loader gives `map` (an empty map by default).
// `clock` is the one the shell lends (the session's in the road tests).
inline std::unique_ptr<GameState> build_stage(std::unique_ptr<net::JoinRecord> join,
                                              land::LoadedMap map = land::fresh_loaded_map("test map"),
                                              const platform::Clock* clock = nullptr) {
    const auto& root = test::shared_sample_client_root();
    static const platform::Clock system;
    StageHooks hooks;
    hooks.load_map = [map = std::move(map)](land::MapId) { return map; };
    auto state = build_game_stage({root.path(), root.keys(), clock ? *clock : system}, std::move(join),
                                  root.library(), std::make_shared<const rules::GameLogicData>(root.logic()), hooks);
    // The root is every test's: the automation saves nowhere unless a test
    // gives it a root of its own.
    state->settings.auto_hunt.path.clear();
    state->settings.auto_potion.path.clear();
    return state;
}

}  // namespace vanto::game::test_fixture

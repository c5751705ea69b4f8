#include "preview/game_join.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/log.hpp"
#include "preview/preview_input.hpp"

namespace vanto::preview {

namespace {

constexpr std::size_t kCountAt = 32;
constexpr std::size_t kAttackGradeAt = 37;
constexpr std::size_t kDefenseGradeAt = 38;

std::uint32_t map_half(float v) {
    if (!(v > 0.0f)) return 0;  // NaN and negatives
    return static_cast<std::uint32_t>(std::min(v, 65535.0f));
}

// A worn-slot record: the item, no costume, a stack of one, graded.
std::array<std::uint8_t, net::kSlotRecordSize> worn_record(std::uint32_t item, std::optional<std::uint8_t> grade) {
    std::array<std::uint8_t, net::kSlotRecordSize> r{};
    for (std::size_t i = 0; i < 4; ++i) {
        r[i] = static_cast<std::uint8_t>(item >> (8 * i));
        r[4 + i] = 0xFF;
    }
    if (item == net::kNoItem) return r;
    r[kCountAt] = 1;
    if (grade) r[kAttackGradeAt] = r[kDefenseGradeAt] = *grade;
    return r;
}

}  // namespace

Result<GamePlace> game_place_from(std::string_view value) {
    const std::vector<float> n = float_list(value);
    if (n.size() < 2)
        return fail(fmt::format("{} needs at least two numbers (map main, map sub): \"{}\"", kGameVariable, value));
    GamePlace p;
    p.map = land::MapId{map_half(n[0]) | map_half(n[1]) << 16};
    if (n.size() > 2) p.x = n[2];
    if (n.size() > 3) p.z = n[3];
    return p;
}

Result<GamePlace> read_game_place(const land::MapList& maps) {
    if (auto v = preview_variable(kGameVariable)) return game_place_from(*v);
    auto p = game_place_from(kDefaultGame);
    if (!p || maps.empty() || maps.contains(p->map)) return p;
    land::MapId lowest = maps.begin()->first;
    for (const auto& [id, entry] : maps)
        if (id.value < lowest.value) lowest = id;
    log::info(log::kRootTarget, "offline game: the map list has no map {}; joining map {}", land::format_map_id(p->map),
              land::format_map_id(lowest));
    p->map = lowest;
    return p;
}

std::optional<std::uint16_t> level_from(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    auto n = parse_u64(*value);
    if (!n || *n > 0xFFFF) return std::nullopt;
    return static_cast<std::uint16_t>(*n);
}

std::optional<std::uint8_t> grade_from(const std::optional<std::string>& value) {
    if (!value) return std::nullopt;
    auto n = parse_u64(*value);
    if (!n || *n > 0xFF) return std::nullopt;
    return static_cast<std::uint8_t>(*n);
}

std::unique_ptr<net::JoinRecord> offline_join_record(const LobbyCharacter& character, const GamePlace& place,
                                                     std::uint16_t level, std::optional<std::uint8_t> grade) {
    auto j = std::make_unique<net::JoinRecord>();
    j->character_id = character.id;
    j->name = character.name;
    j->class_bits = character.class_number < 32 ? 1u << character.class_number : 0;
    j->styles = character.looks;
    j->level = level;
    j->points = kJoinPoints;
    j->map_id = place.map.value;
    j->position = {place.x, 0.0f, place.z};
    for (std::size_t slot = 0; slot < kJoinWornSlots; ++slot) {
        const auto& item = character.equipment[slot];
        j->equipment.push_back(
            worn_record(item ? std::uint32_t{item->main} | std::uint32_t{item->sub} << 16 : net::kNoItem, grade));
    }
    return j;
}

Result<std::unique_ptr<net::JoinRecord>> read_offline_join(const land::MapList& maps) {
    auto place = read_game_place(maps);
    if (!place) return fail(place.error());
    const auto lobby = preview_variable(kLobbyVariable);
    std::vector<LobbyCharacter> fixture = lobby_fixture_from(lobby);
    const auto character = pop_front_record(fixture);
    if (!character)
        return fail(fmt::format("{} names no character: \"{}\"", kLobbyVariable, lobby.value_or(std::string(kDefaultLobby))));
    return offline_join_record(*character, *place, level_from(preview_variable(kLevelVariable)).value_or(kDefaultJoinLevel),
                               grade_from(preview_variable(kGradeVariable)));
}

}  // namespace vanto::preview

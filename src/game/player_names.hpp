#pragma once
// The other players of the field by name, for lookups many times a frame:
// built in one pass over the player map, then each name is a binary search.
// Players whose record hides them are left out; of two players of one name
// the first in the map's order answers, as a walk over the map would. The
// index holds views of the names: rebuild it whenever the map may have
// changed (once a frame) and before that do not use it.
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "game/keyed_hash.hpp"

namespace vanto::game {

struct FieldPlayer;

class PlayerNameIndex {
public:
    // Keeps its storage between rebuilds.
    void rebuild(const IdMap<FieldPlayer>& players);
    // The id of the first shown player of exactly that name (bytes).
    std::optional<std::uint32_t> find(std::string_view name) const;
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        std::string_view name;
        std::uint32_t order = 0;  // position in the map's order
        std::uint32_t id = 0;
    };
    std::vector<Entry> entries_;
};

}  // namespace vanto::game

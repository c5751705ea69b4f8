#include "quest/gate_route.hpp"

#include <deque>
#include <unordered_map>
#include <unordered_set>

namespace vanto::quest {

std::optional<GateRoute> find_gate_route(const QuestMapIndex& index, land::MapId from, land::MapId to) {
    if (from == to) return std::nullopt;
    struct Came {
        land::MapId previous;
        const land::LandGate* gate = nullptr;  // lives in the read-only index
    };
    std::deque<land::MapId> queue{from};
    std::unordered_set<std::uint32_t> visited{from.value};
    std::unordered_map<std::uint32_t, Came> came;
    while (!queue.empty()) {
        const land::MapId u = queue.front();
        queue.pop_front();
        const auto entry = index.maps.find(u);
        if (entry == index.maps.end()) continue;
        for (const land::LandGate& g : entry->second.gates) {
            const land::MapId d{g.word3};
            if (!(g.word2 & kGateLeadsOut) || !visited.insert(d.value).second) continue;
            came[d.value] = Came{u, &g};
            if (d != to) {
                queue.push_back(d);
                continue;
            }
            std::uint64_t hops = 1;
            const Came* c = &came.at(d.value);
            while (c->previous != from) {
                c = &came.at(c->previous.value);
                ++hops;
            }
            return GateRoute{*c->gate, hops, to};
        }
    }
    return std::nullopt;
}

}  // namespace vanto::quest

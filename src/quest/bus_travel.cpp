#include "quest/bus_travel.hpp"

#include <algorithm>
#include <chrono>
#include <limits>
#include <map>
#include <optional>

#include <fmt/format.h>

#include "data/crypt.hpp"
#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "data/text.hpp"
#include "game/game_state.hpp"
#include "platform/files.hpp"
#include "rules/items.hpp"

namespace vanto::quest {

namespace {

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

bool same_ascii(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto low = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (low(a[i]) != low(b[i])) return false;
    }
    return true;
}

std::vector<std::string> split_fields(std::string_view value) {
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= value.size(); ++i) {
        if (i < value.size() && value[i] != ',' && value[i] != '[' && value[i] != ']' && value[i] != '\t') continue;
        std::string_view piece = trim(value.substr(start, i - start));
        while (!piece.empty() && piece.front() == '"') piece.remove_prefix(1);
        while (!piece.empty() && piece.back() == '"') piece.remove_suffix(1);
        if (!piece.empty()) out.emplace_back(piece);
        start = i + 1;
    }
    return out;
}

// An unsigned decimal: an optional "+", then digits only, within the width.
template <class T>
std::optional<T> parse_unsigned(std::string_view s) {
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    T v = 0;
    for (const char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        const T digit = static_cast<T>(c - '0');
        if (v > (std::numeric_limits<T>::max() - digit) / 10) return std::nullopt;
        v = static_cast<T>(v * 10 + digit);
    }
    return v;
}

constexpr std::string_view kStationSection = "STATION_LIST";
constexpr std::string_view kStationKey = "STATION";
constexpr std::string_view kInfoSection = "STATION_INFO";
constexpr std::string_view kInfoKey = "Statin_Info";  // spelled as the game's files spell it
constexpr std::string_view kRandomFlagKey = "Random_Flag";
constexpr std::string_view kRandomCountKey = "Random_Count";
constexpr std::uint32_t kMaxWeight = 10;

struct Station {
    std::uint32_t map_id = 0;
    std::uint32_t weight = 0;
};

}  // namespace

IniFieldLines parse_glogic_ini_values(std::string_view text, std::string_view section, std::string_view key) {
    IniFieldLines out;
    bool in_section = false;
    while (!text.empty()) {
        const std::size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        line = trim(line.substr(0, line.find(';')));
        if (line.empty()) continue;
        if (line.front() == '[') {
            std::string_view name = line;
            while (!name.empty() && (name.front() == '[' || name.front() == ']')) name.remove_prefix(1);
            while (!name.empty() && (name.back() == '[' || name.back() == ']')) name.remove_suffix(1);
            in_section = same_ascii(name, section);
            continue;
        }
        if (!in_section) continue;
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos || !same_ascii(trim(line.substr(0, eq)), key)) continue;
        out.push_back(split_fields(line.substr(eq + 1)));
    }
    return out;
}

Result<IniFieldLines> read_glogic_ini_values(const std::filesystem::path& root, const data::DataKeys& keys,
                                             std::string_view file, std::string_view section, std::string_view key) {
    // The name comes from a talk file: one plain file name in the logic folder, never a path.
    if (!platform::is_plain_component(file)) return fail(fmt::format("Travel data name refused: {}", file));
    auto bytes = data::read_client_file(root, {std::string_view("data"), std::string_view("glogic"), file});
    if (!bytes) return fail(fmt::format("Travel data missing: {}", file));
    const data::Bytes plain = data::decrypt_data_file(*bytes, keys);
    return parse_glogic_ini_values(data::decode_text_bytes(plain), section, key);
}

std::vector<TravelMapGroup> travel_map_groups(const std::vector<TravelDestination>& destinations) {
    std::vector<TravelMapGroup> groups;
    for (const TravelDestination& d : destinations)
        if (std::none_of(groups.begin(), groups.end(), [&d](const TravelMapGroup& g) { return g.map_id == d.map_id; }))
            groups.push_back({d.map_id, d.map_name});
    return groups;
}

std::vector<std::uint64_t> travel_group_destinations(const NpcServiceWindow& w) {
    const std::vector<TravelMapGroup> groups = travel_map_groups(w.destinations);
    std::vector<std::uint64_t> out;
    if (w.group_index >= groups.size()) return out;
    const std::uint32_t map = groups[w.group_index].map_id;
    for (std::uint64_t i = 0; i < w.destinations.size(); ++i)
        if (w.destinations[i].map_id == map) out.push_back(i);
    return out;
}

Result<std::vector<TravelDestination>> build_bus_destinations(const std::filesystem::path& root,
                                                              const data::DataKeys& keys, std::string_view file,
                                                              std::uint32_t seed) {
    VANTO_TRY(station_lines, read_glogic_ini_values(root, keys, kBusStationFile, kStationSection, kStationKey));
    std::map<std::uint32_t, Station> stations;
    for (const std::vector<std::string>& f : station_lines) {
        if (f.size() < 7) continue;
        const std::optional<std::uint32_t> use = parse_unsigned<std::uint32_t>(f[0]);
        if (!use || *use == 0) continue;
        const std::uint32_t id = parse_unsigned<std::uint32_t>(f[1]).value_or(0);
        const std::uint32_t sub = parse_unsigned<std::uint32_t>(f[2]).value_or(0);
        const std::uint32_t main = parse_unsigned<std::uint32_t>(f[3]).value_or(0);
        // Map ids keep the main id in the low half and the sub id in the high one.
        stations[id] = Station{(sub << 16) | main, 0};
    }

    VANTO_TRY(info_lines, read_glogic_ini_values(root, keys, file, kInfoSection, kInfoKey));
    std::vector<TravelDestination> destinations;
    for (const std::vector<std::string>& f : info_lines) {
        if (f.size() < 6) continue;
        const std::uint32_t id = parse_unsigned<std::uint32_t>(f[3]).value_or(0xFFFFFFFFu);
        const auto it = stations.find(id);
        if (it == stations.end()) continue;
        it->second.weight = std::min(parse_unsigned<std::uint32_t>(f[2]).value_or(0), kMaxWeight);
        destinations.push_back({f[4], f[5], id, it->second.map_id});
    }
    if (destinations.empty()) return fail(fmt::format("No valid destinations in {}", file));

    VANTO_TRY(flag_lines, read_glogic_ini_values(root, keys, file, kInfoSection, kRandomFlagKey));
    const bool random = !flag_lines.empty() && !flag_lines.front().empty() && flag_lines.front().front() == "1";
    if (random) {
        VANTO_TRY(count_lines, read_glogic_ini_values(root, keys, file, kInfoSection, kRandomCountKey));
        std::uint64_t count = destinations.size();
        if (!count_lines.empty() && !count_lines.front().empty())
            count = parse_unsigned<std::uint64_t>(count_lines.front().front()).value_or(destinations.size());
        if (count > destinations.size()) return fail(std::string("Invalid random destination count"));
        std::vector<TravelDestination> remaining = std::move(destinations), picked;
        for (std::uint32_t pass = 0; pass < kRandomPickPasses && picked.size() < count; ++pass) {
            for (std::size_t i = 0; i < remaining.size();) {
                if (picked.size() >= count) break;
                seed = seed * 1664525u + 1013904223u;
                if (seed % 10 < stations[remaining[i].station_id].weight) {
                    picked.push_back(std::move(remaining[i]));
                    remaining.erase(remaining.begin() + static_cast<std::ptrdiff_t>(i));
                } else {
                    ++i;
                }
            }
        }
        if (picked.size() != count) return fail(std::string("Random travel list contains insufficient eligible destinations"));
        destinations = std::move(picked);
    }
    if (destinations.empty()) return fail(std::string("No available travel destinations"));
    return destinations;
}

void load_bus_stations(NpcServiceWindow& w, game::GameState& state, std::string_view file) {
    static const data::DataKeys kNoKeys{};
    const data::DataKeys& keys = state.status.marks_source.keys ? *state.status.marks_source.keys : kNoKeys;
    const auto since_epoch = state.clock->wall_now().time_since_epoch();
    std::uint32_t seed = 0;
    if (since_epoch.count() >= 0)
        seed = static_cast<std::uint32_t>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(since_epoch % std::chrono::seconds(1)).count());
    auto built = build_bus_destinations(state.status.marks_source.root, keys, file, seed);
    if (!built) {
        state.npc_service_line = fmt::format("Unable to load travel destinations: {}", built.error().message);
        return;
    }
    w.page = NpcWindowPage::TravelList;
    w.map_list_page.reset();
    w.destinations = std::move(*built);
    w.pending_since.reset();
    const std::vector<TravelMapGroup> groups = travel_map_groups(w.destinations);
    const auto here = std::find_if(groups.begin(), groups.end(),
                                   [&state](const TravelMapGroup& g) { return g.map_id == state.map_id; });
    w.group_index = here == groups.end() ? 0 : static_cast<std::uint64_t>(here - groups.begin());
    w.list_page = 0;
    w.maps_view = false;
    state.npc_service_line.clear();
}

// The first bus ticket of the bag, in bag order.
const net::ItemRecord* find_bus_ticket(const game::GameState& state) {
    if (!state.logic) return nullptr;
    for (const net::ItemRecord& item : state.inventory.bag) {
        const rules::ItemData* d = item.empty() ? nullptr : rules::find_item_data(state.logic->items, item.item_id);
        if (d && d->item_type == kBusTicketItemType) return &item;
    }
    return nullptr;
}

void show_travel_result(NpcServiceWindow& w, game::GameState& state, std::uint32_t code) {
    if (w.page != NpcWindowPage::Talk) w.pending_since.reset();
    switch (code) {
    case 1: state.npc_service_line = "Travel accepted."; break;
    case 2: state.npc_service_line = "You need a Bus Ticket."; break;
    case 3: state.npc_service_line = "You do not meet the destination's entry requirements."; break;
    case 4: state.npc_service_line = "Your PK status does not allow this journey."; break;
    default: state.npc_service_line = "Travel is unavailable. Try again near the NPC."; break;
    }
    if (code == 1) close_npc_service_window(w);
}

}  // namespace vanto::quest

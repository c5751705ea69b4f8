#include "land/map_move.hpp"

#include <fmt/core.h>

#include <array>
#include <cmath>

#include "platform/log.hpp"

namespace vanto::land {

namespace map_move_detail {

constexpr std::string_view kTarget = "VantoClient::land::map_move";

constexpr std::array<std::string_view, kLastKnownInstanceCode + 1> kInstanceMessages{
    "",
    "The server rejected instance entry. Check its instancemap.txt.",
    "The server could not load the farming instance.",
    "Your current map is missing on the server. Update Agent and Field map data.",
    "This entrance gate is missing on the server. Update the campus level file.",
    "The farm map or arrival gate is missing on the server. Update mapslist and the farm level.",
    "Your character does not meet this map's entry requirements.",
    "The Field server cannot accept another instance right now.",
    "The server has not marked this map as an instance.",
    "The server has reached its instance limit.",
    "Active Premium is required for this farming area.",
    "Stand inside the entrance portal, then try again.",
    "This instance belongs to another player or party. Try the entrance again.",
    "This instance has expired. Wait for it to close, then re-enter.",
    "The farm arrival gate is missing on the server. Update the farm level file.",
    "The campus and Premium Farm are assigned to different Field servers.",
    "You or your party already have another active instance. Leave it before entering.",
};
constexpr std::string_view kUnknownInstanceResult = "The server rejected instance entry with an unknown result.";

struct GateNotice {
    std::string_view key;
    std::string_view text;
};

GateNotice gate_notice(std::int32_t code) {
    switch (code) {
    case 2: case 3: case 4: case 5: return {"REQ_GATEOUT_FB_DATA_ERR", "Map data error."};
    case 6: return {"REQ_GATEOUT_FB_SVR_ERR", "The field server of that area is not available."};
    case 7: return {"EMCHAR_GATEOUT_HOLD", "You are unable to enter the area."};
    case 8: return {"EMCHAR_GATEOUT_CONDITION", "The entry conditions of that area are not met."};
    case 9: return {"EMCHAR_GATEOUT_CLUBBATTLE", "Clubs in a club battle can not enter during the club war."};
    case 10: return {"EMCHAR_GATEOUT_CLUBBATTLE2", "Clubs in a club battle can not enter."};
    case 11: return {"EMCHAR_GATEOUT_CLUBBATTLE_LOCK", "The map is locked by a club battle."};
    case 12: return {"EMCHAR_GATEOUT_OTHERCLUB_NOTALLOWED_INPARTY", "Party connected cannot be enter this area."};
    default: return {"REQ_GATEOUT_FB_FAIL", "Failed to move to the area."};
    }
}

// The recall and teleport failures that have their own text; none: the general text.
std::optional<std::string_view> move_failure(std::string_view action, std::int32_t code) {
    const bool recall = action == "recall";
    switch (code) {
    case 3: return "can not move right now";
    case 4: if (recall) return "no last call position saved"; break;
    case 5: if (!recall) return "the entry conditions of that map are not met"; break;
    case 6: return recall ? "the entry conditions of that map are not met" : "that map can not be entered";
    case 7: if (recall) return "that map can not be entered"; break;
    default: break;
    }
    return std::nullopt;
}

}  // namespace map_move_detail

void apply_map_move_result(MapMoveTarget& target, std::string_view action, std::int32_t code, std::uint32_t map_id,
                           math::Vec3 position) {
    using namespace map_move_detail;
    if (action == "gate" || action == "instance") target.clear_pending_map_move();
    if (code == 0) {
        log::info(kTarget, "{}: move to map {}/{} at [{}, {}, {}]", action, map_id & 0xFFFFu, map_id >> 16, position.x,
                  position.y, position.z);
        if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
        target.place_own_character(MapId{map_id}, position);
        return;
    }
    if (action == "instance") {
        const std::string_view message = code >= 1 && code <= kLastKnownInstanceCode
                                             ? kInstanceMessages[static_cast<std::size_t>(code)]
                                             : kUnknownInstanceResult;
        log::error(kTarget, "instance entry rejected: code={} from=0x{:x} returned=0x{:x}", code,
                   target.current_map_id().value, map_id);
        target.push_alert_notice(std::nullopt, fmt::format("{} [Instance {}]", message, code));
        return;
    }
    if (action == "gate") {
        const GateNotice n = gate_notice(code);
        target.push_alert_notice(n.key, std::string(n.text));
        return;
    }
    if (action == "recall" || action == "teleport") {
        if (auto text = move_failure(action, code)) {
            target.push_alert_notice(std::nullopt, std::string(*text));
            return;
        }
    }
    target.push_alert_notice(std::nullopt, fmt::format("{} failed ({})", action, code));
}

}  // namespace vanto::land

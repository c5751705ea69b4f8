#pragma once
// The field server's news the buff HUD shows: the running server events, the
// power hour, the premium time, and the own skill effects as they start, are
// renewed and end. The rows are registered in the field-event dispatcher's table.
namespace vanto::game {

class GameEvents;

void register_buff_events(GameEvents& events);

}  // namespace vanto::game

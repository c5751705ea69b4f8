#pragma once
// What a click, a held button or a hotkey on a control of the outer pages
// does: the action tables of the page windows by window group, of the soft
// keyboard and of the edit managers. The control tree's dispatch visits a
// container's children, gives each its share of the input and then asks for
// the action of every child that reported something. Main thread only.
#include <cstddef>
#include <cstdint>

#include "lobby/outer_stage.hpp"

namespace vanto::lobby {

// Input flags of a node, as the actions read them.
inline constexpr std::uint32_t kCmdPressed = 0x02;
inline constexpr std::uint32_t kCmdHeld = 0x04;
inline constexpr std::uint32_t kCmdReleased = 0x10;
inline constexpr std::uint32_t kCmdDoubleReleased = 0x20;
inline constexpr std::uint32_t kCmdInside = 0x40;
inline constexpr std::uint32_t kCmdOutside = 0x80;
inline constexpr std::uint32_t kCmdRaise = 0x4000;
inline constexpr std::uint32_t kCmdConfirmed = 0x8000;
inline constexpr std::uint32_t kCmdDeclined = 0x10000;
inline constexpr std::uint32_t kCmdActivated = 0x400000;  // by a hotkey, not the pointer
inline constexpr std::uint32_t kCmdWheel = 0x800000;
inline constexpr std::uint32_t kCmdRowActivated = 0x1000000;
// Bit 0 asks the container to take the bits 0xFF800000 of the child.
inline constexpr std::uint32_t kCmdPassUp = 0x1;
inline constexpr std::uint32_t kCmdPassUpMask = 0xFF800001;
// Control ids from this one up have no action.
inline constexpr std::uint32_t kCmdControlLimit = 10000;

// Activated, or the pointer inside with a release bit.
bool command_clicked(std::uint32_t flags);
// The pointer inside with the pressed or held bit.
bool command_pressed_inside(std::uint32_t flags);

// The action of `child` (a control of `container`) for the flags the child
// holds this frame; nothing for a control id of 10000 or more or no flags.
void run_outer_command(OuterStage& stage, std::size_t container, std::size_t child);
// The action of the container's first child with that control id, for the
// flags given (a page acting on its own control, as the Enter key of a form).
void run_outer_action(OuterStage& stage, std::size_t container, std::uint32_t control, std::uint32_t flags);

// The connect steps of the channel list: a full channel is refused, else the
// game server of the chosen group and channel is connected and the login page
// opens.
void connect_selected_channel(OuterStage& stage);

// The appearance arrows' values in the stage's new-character record (scale
// and colour index within kMinCreateScale..kMaxCreateScale and 0..kMaxColourIndex).
struct Appearance {
    std::uint16_t& face;
    std::uint16_t& hair_style;
    std::uint16_t& hair_colour;  // 15 bits: red 10-14, green 5-9, blue 0-4
    std::uint32_t& hair_colour_index;  // 0..19
    float& scale;                      // 0.88..1.12
};
Appearance appearance_of(OuterStage& stage);

// Default hair colours (15-bit) from the one colour table (creation_colour).
// The style buttons map classes from 15 up to class 15; the colour buttons
// use the first class's colours for classes above 15, as does a stage
// without a class.
enum class HairButtons { style, colour };
std::uint16_t default_hair_colour(std::int32_t class_number, std::uint32_t index, HairButtons buttons);

}  // namespace vanto::lobby

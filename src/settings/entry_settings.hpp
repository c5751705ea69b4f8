#pragma once
// The interface settings the game stage reads again at every entry, so that
// what the settings windows saved in the lobby takes effect in the game: the
// HUD layout and options of vanto_rs.ini, the layout chosen by VANTO_SLOTS,
// and the key bindings of vanto_controls.ini.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/key_codes.hpp"
#include "settings/key_bindings.hpp"
#include "settings/options_file.hpp"

namespace vanto::settings {

inline constexpr const char* kSlotsVariable = "VANTO_SLOTS";
using platform::kKeyO;
using platform::kKeyV;
inline constexpr std::string_view kRideAction = "Ride / Get off";

struct InterfaceSettings {
    HudLayout layout;
    ClientOptions options;
    // The options came from the file, and so go to the sound levels.
    bool options_read = false;
    bool touch_layout = false;
    std::vector<KeyBinding> key_bindings;
};

// VANTO_SLOTS decides alone when it is set: "mobile" (any ASCII case) the
// touch layout, anything else the desktop one; unset keeps `from_file`.
bool touch_layout_with_override(bool from_file, const std::optional<std::string>& slots_value);

// An older default put riding on O: Ride on O gives its key V back, and the
// action that took V gets O.
void upgrade_ride_key(std::vector<KeyBinding>& bindings);

// The controls file as the game reads it (missing, unreadable or not UTF-8:
// the defaults), with the ride key upgraded.
std::vector<KeyBinding> load_entry_key_bindings(const std::filesystem::path& root);

// vanto_rs.ini, VANTO_SLOTS (`slots_value`, none when unset or not valid
// Unicode) and vanto_controls.ini. Never fails, never logs.
InterfaceSettings load_interface_settings(const std::filesystem::path& root,
                                          const std::optional<std::string>& slots_value);

// VANTO_SLOTS from the environment, none when unset or not valid UTF-8.
std::optional<std::string> slots_variable();

}  // namespace vanto::settings

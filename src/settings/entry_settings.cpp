#include "settings/entry_settings.hpp"

#include "data/text.hpp"
#include "platform/files.hpp"
#include "settings/auto_settings.hpp"

namespace vanto::settings {

bool touch_layout_with_override(bool from_file, const std::optional<std::string>& slots_value) {
    if (!slots_value) return from_file;
    return data::ascii_lower(*slots_value) == "mobile";
}

void upgrade_ride_key(std::vector<KeyBinding>& bindings) {
    auto is_key = [](const KeyBinding& b, std::uint8_t code) { return b.device == kDeviceKey && b.code == code; };
    auto ride = std::ranges::find(bindings, kRideAction, &KeyBinding::label);
    if (ride == bindings.end() || !is_key(*ride, kKeyO)) return;
    auto on_v = std::ranges::find_if(bindings, [&](const KeyBinding& b) { return is_key(b, kKeyV); });
    if (on_v != bindings.end()) on_v->code = kKeyO;
    ride->code = kKeyV;
}

std::vector<KeyBinding> load_entry_key_bindings(const std::filesystem::path& root) {
    auto text = read_utf8_settings_file(root / kControlsFileName);
    std::vector<KeyBinding> list = text ? read_key_bindings_text(*text) : key_action_names();
    upgrade_ride_key(list);
    return list;
}

InterfaceSettings load_interface_settings(const std::filesystem::path& root,
                                          const std::optional<std::string>& slots_value) {
    InterfaceSettings s;
    if (auto ini = read_options_ini(root)) {
        const HudSettings hud = read_hud_settings(*ini);
        s.layout = hud.layout;
        s.options = hud.options;
        s.options_read = true;
        s.touch_layout = hud.touch_layout;
    }
    s.touch_layout = touch_layout_with_override(s.touch_layout, slots_value);
    s.key_bindings = load_entry_key_bindings(root);
    return s;
}

std::optional<std::string> slots_variable() {
    auto value = platform::env_var(kSlotsVariable);
    if (!value || !data::is_valid_utf8(std::string_view(*value))) return std::nullopt;
    return value;
}

}  // namespace vanto::settings

#include "settings/key_bindings.hpp"

#include <fmt/format.h>

#include <array>
#include <set>
#include <utility>

#include "data/ini.hpp"
#include "data/text.hpp"
#include "platform/files.hpp"

namespace vanto::settings {
namespace key_bindings_detail {

KeyBinding make(KeyBindingKind kind, std::uint32_t index, std::string label, std::uint8_t device,
                std::uint8_t code) {
    return KeyBinding{kind, index, std::move(label), device, code, device, code};
}

struct WindowAction {
    const char* label;
    std::uint8_t key;
};

constexpr std::array<WindowAction, 17> kWindowActions{{
    {"Inventory", 23},  {"Character", 46},       {"Skills", 37},         {"Party", 25},
    {"Quests", 20},     {"Club", 34},            {"Friends", 33},        {"Map", 50},
    {"Item bank", 48},  {"Run / Walk", 19},      {"Help", 35},           {"Pet", 38},
    {"Combat / Peace", 45}, {"Force PK (hold)", 44}, {"Item shop", 22},   {"Chat macro", 36},
    {"Ride / Get off", 47},
}};

constexpr std::array<std::uint8_t, 6> kQuickItemKeys{16, 17, 18, 30, 31, 32};

}  // namespace key_bindings_detail

std::vector<KeyBinding> key_action_names() {
    using namespace key_bindings_detail;
    std::vector<KeyBinding> list;
    list.reserve(kKeyBindingCount);
    for (std::uint32_t i = 0; i < kQuickItemKeys.size(); ++i) {
        list.push_back(make(KeyBindingKind::quick_item, i, fmt::format("Quick item {}", i + 1), kDeviceKey,
                            kQuickItemKeys[i]));
    }
    for (std::uint32_t i = 0; i < 10; ++i) {
        list.push_back(make(KeyBindingKind::skill_slot, i, fmt::format("Skill slot {}", i + 1), kDeviceKey,
                            static_cast<std::uint8_t>(2 + i)));
    }
    for (std::uint32_t i = 0; i < kWindowActions.size(); ++i) {
        list.push_back(make(KeyBindingKind::window_action, i, kWindowActions[i].label, kDeviceKey,
                            kWindowActions[i].key));
    }
    for (std::uint32_t i = 0; i < 4; ++i) {
        list.push_back(make(KeyBindingKind::skill_page, i, fmt::format("Skill page {}", i + 1), kDeviceKey,
                            static_cast<std::uint8_t>(59 + i)));
    }
    list.push_back(make(KeyBindingKind::close_cancel, 0, "Close / Cancel", kDeviceKey, 1));
    list.push_back(make(KeyBindingKind::move_select_attack, 0, "Move / Select / Attack", kDeviceMouse, 0));
    list.push_back(make(KeyBindingKind::cast_selected_skill, 0, "Cast selected skill", kDeviceMouse, 1));
    list.push_back(make(KeyBindingKind::camera_rotate, 0, "Camera rotate (drag)", kDeviceMouse, 2));
    list.push_back(make(KeyBindingKind::pick_up_nearest, 0, "Pick up nearest item", kDeviceKey, 57));
    return list;
}

std::optional<BindingValue> parse_binding_value(std::string_view value) {
    auto colon = value.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    std::string device = data::ascii_lower(value.substr(0, colon));
    auto number = data::parse_unsigned_decimal(value.substr(colon + 1));
    if (!number || *number > 255) return std::nullopt;
    if (device == "mouse" && *number < kMouseButtonLimit) {
        return BindingValue{kDeviceMouse, static_cast<std::uint8_t>(*number)};
    }
    if (device == "key" && *number != 0) return BindingValue{kDeviceKey, static_cast<std::uint8_t>(*number)};
    return std::nullopt;
}

std::string format_controls_file(const std::vector<KeyBinding>& bindings) {
    std::string text = "[Controls]\r\n";
    for (std::size_t p = 0; p < bindings.size(); ++p) {
        const KeyBinding& b = bindings[p];
        text += fmt::format("; {}\r\nBind{} = {}:{}\r\n", b.label, p, b.device == kDeviceMouse ? "Mouse" : "Key",
                            b.code);
    }
    return text;
}

std::vector<KeyBinding> read_key_bindings_text(std::string_view text) {
    std::vector<KeyBinding> list = key_action_names();
    data::IniFile ini = data::parse_ini_text(text);
    for (std::size_t p = 0; p < list.size(); ++p) {
        auto value = data::ini_get(ini, "Controls", fmt::format("Bind{}", p));
        if (!value) continue;
        if (auto parsed = parse_binding_value(*value)) {
            list[p].device = parsed->device;
            list[p].code = parsed->code;
        }
    }
    // Two actions on one key would make one of them unreachable: trust none of the file.
    std::set<std::pair<std::uint8_t, std::uint8_t>> seen;
    for (const KeyBinding& b : list) {
        if (!seen.insert({b.device, b.code}).second) return key_action_names();
    }
    return list;
}

std::vector<KeyBinding> load_key_bindings(const std::filesystem::path& root) {
    auto bytes = platform::read_file(root / kControlsFileName);
    if (!bytes) return key_action_names();
    std::string text = data::decode_text_bytes(*bytes);
    return read_key_bindings_text(text);
}

Result<void> write_key_bindings(const std::filesystem::path& root, const std::vector<KeyBinding>& bindings) {
    return platform::write_file_atomic(root / kControlsFileName, format_controls_file(bindings));
}

void save_key_bindings(const std::filesystem::path& root, const std::vector<KeyBinding>& bindings,
                       const std::function<void(std::string)>& notice) {
    auto written = write_key_bindings(root, bindings);
    if (!written && notice) notice("Could not save bindings: " + written.error().full());
}

}  // namespace vanto::settings

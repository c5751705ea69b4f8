#include "settings/options_file.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "data/text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"

namespace vanto::settings {

namespace options_file_detail {

constexpr std::string_view kOptions = "Options";
constexpr std::string_view kHud = "HUD";
constexpr std::string_view kUi = "UI";

std::uint8_t read_number(const data::IniFile& ini, std::string_view key, std::uint8_t fallback, std::uint8_t max) {
    const auto v = data::ini_get_int(ini, kOptions, key);
    if (!v) return fallback;
    return static_cast<std::uint8_t>(std::clamp<std::int64_t>(*v, 0, max));
}

bool read_bool(const data::IniFile& ini, std::string_view key, bool fallback) {
    const auto v = data::ini_get_int(ini, kOptions, key);
    return v ? *v != 0 : fallback;
}

std::optional<std::uint32_t> parse_version(std::string_view text) {
    text = data::trim_white_space(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    std::uint32_t v = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, v);
    if (ec != std::errc() || ptr != end) return std::nullopt;
    return v;
}

void read_placement(const data::IniFile& ini, const std::string& key, ElementPlacement& out) {
    std::optional<double> parts[3];
    for (std::size_t i = 0; i < 3; ++i) {
        const auto text = data::ini_get(ini, kHud, key, i);
        if (!text) return;
        parts[i] = data::parse_finite_decimal(*text);
        if (!parts[i]) return;
    }
    out.custom = 1;
    out.x = static_cast<float>(std::clamp(*parts[0], 0.0, 1.0));
    out.y = static_cast<float>(std::clamp(*parts[1], 0.0, 1.0));
    out.scale = static_cast<float>(std::clamp(*parts[2], double(kMinPlacementScale), double(kMaxPlacementScale)));
}

void append_line(std::string& out, std::string_view line) {
    out += line;
    out += "\r\n";
}

void append_placement(std::string& out, std::string_view prefix, std::size_t n, const ElementPlacement& p) {
    append_line(out, fmt::format("{}{} = {:.5f},{:.5f},{:.3f}", prefix, n, p.x, p.y, p.scale));
}

}  // namespace options_file_detail

ClientOptions read_options(const data::IniFile& ini) {
    using namespace options_file_detail;
    ClientOptions o;
    if (const auto joystick = data::ini_get(ini, kOptions, "Joystick")) {
        o.joystick_floating = joystick->size() == 8 && data::ascii_iequals(*joystick, "floating");
    }
    o.joystick_size = read_number(ini, "JoystickSize", o.joystick_size, 2);
    o.shadows = read_number(ini, "Shadows", o.shadows, 3);
    o.post_effects = read_bool(ini, "PostEffects", o.post_effects);
    o.sharpen = read_number(ini, "Sharpen", o.sharpen, 2);
    o.bloom = read_bool(ini, "Bloom", o.bloom);
    o.vivid = read_bool(ini, "Vivid", o.vivid);
    o.chat_on_screen = read_bool(ini, "ChatOnScreen", o.chat_on_screen);
    if (const auto lines = data::ini_get_int(ini, kOptions, "ChatLines")) {
        o.chat_lines = *lines < 5 ? 3 : *lines <= 7 ? 6 : 9;
    }
    o.interface_size = read_number(ini, "InterfaceSize", o.interface_size, 3);
    o.resolution_3d = read_number(ini, "Resolution3D", o.resolution_3d, 4);
    o.frame_rate = read_number(ini, "FrameRate", o.frame_rate, 2);
    o.character_simple = read_bool(ini, "CharacterSimple", o.character_simple);
    o.hide_skill_effect = read_bool(ini, "HideSkillEffect", o.hide_skill_effect);
    o.hide_own_skill_effect = read_bool(ini, "HideOwnSkillEffect", o.hide_own_skill_effect);
    o.mini_map_small = read_bool(ini, "MiniMapSmall", o.mini_map_small);
    o.sound_effects = read_number(ini, "SoundEffects", o.sound_effects, 4);
    o.sound_environment = read_number(ini, "SoundEnvironment", o.sound_environment, 4);
    o.sound_music = read_number(ini, "SoundMusic", o.sound_music, 4);
    o.kill_feed = read_bool(ini, "KillFeed", o.kill_feed);
    o.own_hp_bar = read_bool(ini, "OwnHpBar", o.own_hp_bar);
    o.private_stats = read_bool(ini, "PrivateStats", o.private_stats);
    o.language = read_number(ini, "Language", o.language, 4);
    o.ui_font = read_number(ini, "UiFont", o.ui_font, 3);
    return o;
}

std::optional<data::IniFile> read_options_ini(const std::filesystem::path& root) {
    auto bytes = platform::read_file(root / kOptionsFileName);
    if (!bytes) return std::nullopt;
    if (!data::is_valid_utf8(std::span<const std::uint8_t>(*bytes))) return std::nullopt;
    // Valid UTF-8 decodes as itself, less any leading byte-order marks an
    // editor may have added.
    return data::parse_ini_text(data::decode_text_bytes(*bytes));
}

HudSettings read_hud_settings(const data::IniFile& ini) {
    using namespace options_file_detail;
    HudSettings s;
    if (const auto text = data::ini_get(ini, kHud, "SkillScale")) {
        if (const auto v = data::parse_finite_decimal(*text)) {
            s.layout.skill_scale = static_cast<float>(std::clamp(*v, double(kMinSkillScale), double(kMaxSkillScale)));
        }
    }
    std::uint32_t version = 1;
    if (const auto text = data::ini_get(ini, kHud, "Version")) {
        if (const auto v = parse_version(*text)) version = *v;
    }
    for (std::size_t n = 0; n < kHudElementCount; ++n) {
        read_placement(ini, fmt::format("Control{}", n), s.layout.elements[n]);
    }
    for (std::size_t i = 0; i < kPcPanelCount; ++i) {
        read_placement(ini, fmt::format("PcPanel{}", kFirstPcPanel + i), s.layout.pc_panels[i]);
    }
    // Elements whose default place or size changed in a later layout version
    // start from their new default instead of an outdated custom place.
    if (version <= 1) {
        for (std::size_t n : {10, 12, 13, 15, 16, 17, 18, 19, 20, 22}) s.layout.elements[n] = ElementPlacement{};
    }
    if (version <= 2) {
        for (std::size_t n : {1, 2, 3, 4, 5, 6, 7, 8, 11, 14}) s.layout.elements[n] = ElementPlacement{};
    }
    if (const auto v = data::ini_get_int(ini, kHud, "BonusGaugeConfigured")) s.layout.bonus_gauge_configured = *v != 0;
    s.options = read_options(ini);
    if (const auto mode = data::ini_get(ini, kUi, "SkillSlotMode"))
        s.touch_layout = data::ascii_iequals(*mode, "mobile");
    return s;
}

HudSettings load_hud_settings(const std::filesystem::path& root) {
    HudSettings s;
    if (auto ini = read_options_ini(root)) s = read_hud_settings(*ini);
    s.path = root / kOptionsFileName;
    return s;
}

std::string format_options_file(const HudSettings& settings) {
    using options_file_detail::append_line;
    const auto& o = settings.options;
    const auto& layout = settings.layout;
    std::string out;
    append_line(out, "[UI]");
    append_line(out, fmt::format("SkillSlotMode = {}", settings.touch_layout ? "Mobile" : "PC"));
    append_line(out, "");
    append_line(out, "[HUD]");
    append_line(out, fmt::format("Version = {}", kHudLayoutVersion));
    append_line(out, fmt::format("SkillScale = {:.3f}", layout.skill_scale));
    if (layout.bonus_gauge_configured) append_line(out, "BonusGaugeConfigured = 1");
    for (std::size_t n = 0; n < kHudElementCount; ++n) {
        if (layout.elements[n].custom != 0) options_file_detail::append_placement(out, "Control", n, layout.elements[n]);
    }
    for (std::size_t i = 0; i < kPcPanelCount; ++i) {
        if (layout.pc_panels[i].custom != 0) {
            options_file_detail::append_placement(out, "PcPanel", kFirstPcPanel + i, layout.pc_panels[i]);
        }
    }
    append_line(out, "");
    append_line(out, "[Options]");
    auto num = [&](std::string_view key, unsigned v) { append_line(out, fmt::format("{} = {}", key, v)); };
    append_line(out, fmt::format("Joystick = {}", o.joystick_floating ? "Floating" : "Fixed"));
    num("JoystickSize", o.joystick_size);
    num("Shadows", o.shadows);
    num("PostEffects", o.post_effects);
    num("Sharpen", o.sharpen);
    num("Bloom", o.bloom);
    num("Vivid", o.vivid);
    num("ChatOnScreen", o.chat_on_screen);
    num("ChatLines", o.chat_lines);
    num("InterfaceSize", o.interface_size);
    num("Resolution3D", o.resolution_3d);
    num("FrameRate", o.frame_rate);
    num("CharacterSimple", o.character_simple);
    num("HideSkillEffect", o.hide_skill_effect);
    num("SoundEffects", o.sound_effects);
    num("SoundEnvironment", o.sound_environment);
    num("SoundMusic", o.sound_music);
    num("KillFeed", o.kill_feed);
    num("OwnHpBar", o.own_hp_bar);
    num("HideOwnSkillEffect", o.hide_own_skill_effect);
    num("MiniMapSmall", o.mini_map_small);
    num("PrivateStats", o.private_stats);
    num("Language", o.language);
    num("UiFont", o.ui_font);
    return out;
}

void save_options_file(const HudSettings& settings) {
    if (!settings.path) return;
    const std::string text = format_options_file(settings);
    if (auto written = platform::write_file_atomic(*settings.path, text); !written) {
        log::warn("VantoClient::skillui", "{}: {}", settings.path->string(), written.error().full());
    }
}

}  // namespace vanto::settings

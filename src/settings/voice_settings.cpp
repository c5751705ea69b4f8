#include "settings/voice_settings.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "data/text.hpp"
#include "platform/files.hpp"
#include "settings/auto_settings.hpp"

namespace vanto::settings {

namespace {

// A name whose ends are blank, or that begins with a quote, is written between
// double quotes so that the reader's trimming keeps its ends; any other name
// is written as it stands.
std::string quoted_name(std::string_view name) {
    std::string plain = data::without_control_characters(name);
    if (plain.empty() || (data::trim_white_space(plain).size() == plain.size() && plain.front() != '"')) return plain;
    return '"' + plain + '"';
}

// The reader's side: one pair of enclosing quotes comes off.
std::string_view unquoted_name(std::string_view value) {
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

VoiceSettings read_voice_settings_text(std::string_view text) {
    VoiceSettings s;
    while (!text.empty()) {
        const std::size_t lf = text.find('\n');
        std::string_view line = text.substr(0, lf);
        text = lf == std::string_view::npos ? std::string_view() : text.substr(lf + 1);
        if (line.ends_with('\r')) line.remove_suffix(1);
        const std::size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = data::trim_white_space(line.substr(0, eq));
        const std::string_view value = data::trim_white_space(line.substr(eq + 1));
        if (key == "listen") {
            s.listen = value != "0";
        } else if (key == "duck") {
            s.duck = value != "0";
        } else if (key == "asked") {
            s.asked = value == "1";
        } else if (key == "friend") {
            s.friend_name = std::string(unquoted_name(value));
        } else if (key == "device") {
            const std::string_view device = unquoted_name(value);
            s.device = device.empty() ? std::nullopt : std::optional<std::string>(device);
        } else if (key == "volume") {
            const auto v = data::parse_unsigned_decimal(value);
            s.volume = v && *v <= 0xFFFFFFFFu ? static_cast<std::uint32_t>(std::min<std::uint64_t>(*v, kMaxVoiceVolume))
                                              : kDefaultVoiceVolume;
        } else if (key == "channel") {
            const auto v = data::parse_unsigned_decimal(value);
            if (!v || *v > 0xFF)
                s.channel = kDefaultVoiceChannel;
            else
                s.channel = *v < kVoiceChannelCount ? static_cast<std::uint8_t>(*v) : 0;
        }
    }
    // Channel 0 is no channel to talk to.
    if (s.channel == 0) s.channel = kDefaultVoiceChannel;
    return s;
}

VoiceSettings load_voice_settings(const std::filesystem::path& root) {
    auto text = read_utf8_settings_file(root / kVoiceFileName);
    return text ? read_voice_settings_text(*text) : VoiceSettings{};
}

std::string format_voice_settings(const VoiceSettings& s) {
    return fmt::format("channel={}\r\nlisten={}\r\nfriend={}\r\ndevice={}\r\nasked={}\r\nvolume={}\r\nduck={}\r\n",
                       s.channel, s.listen ? 1 : 0, quoted_name(s.friend_name),
                       quoted_name(s.device.value_or(std::string())), s.asked ? 1 : 0, s.volume,
                       s.duck ? 1 : 0);
}

Result<void> write_voice_settings(const std::filesystem::path& path, const VoiceSettings& s) {
    return platform::write_file_atomic(path, format_voice_settings(s));
}

}  // namespace vanto::settings

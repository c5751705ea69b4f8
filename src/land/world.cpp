#include "land/world.hpp"

#include <fmt/core.h>

#include <bit>

namespace vanto::land {

namespace world_detail {

// The fog colour of a block this client does not know.
constexpr Vec3 kUnknownFogColour{0.62f, 0.72f, 0.86f};

// 0x..RRGGBB as three fractions.
Vec3 fog_colour(std::uint32_t packed) {
    return {static_cast<float>((packed >> 16) & 0xFF) / 255.0f, static_cast<float>((packed >> 8) & 0xFF) / 255.0f,
            static_cast<float>(packed & 0xFF) / 255.0f};
}

Result<std::uint32_t> u32_at(data::SerialFile& file, std::uint64_t at) {
    file.position = at;
    return file.read_u32();
}

Result<float> f32_at(data::SerialFile& file, std::uint64_t at) {
    file.position = at;
    return file.read_f32();
}

// The fog block from its has_fog field at `q`.
Result<LandFog> read_fog_block(data::SerialFile& file, std::uint64_t q) {
    VANTO_TRY(version, u32_at(file, q + 4));
    VANTO_TRY(size, file.read_u32());
    VANTO_CHECK(file.skip_bytes(4));
    LandFog fog;
    switch (version) {
    case 0x105: {
        VANTO_TRY(start, f32_at(file, q + 20));
        VANTO_TRY(end, file.read_f32());
        VANTO_TRY(colour, file.read_u32());
        VANTO_CHECK(file.skip_bytes(20));
        fog = LandFog{fog_colour(colour), start, end, end > kOldFogEnabledBeyond};
        break;
    }
    case 0x106:
    case 0x107:
    case 0x108: {
        VANTO_TRY(enabled, u32_at(file, q + 16));
        VANTO_TRY(start, file.read_f32());
        VANTO_TRY(end, file.read_f32());
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(colour, file.read_u32());
        VANTO_CHECK(file.skip_bytes(4));
        fog = LandFog{fog_colour(colour), start, end, enabled != 0};
        break;
    }
    case 0x109: {
        VANTO_TRY(colour, u32_at(file, q + 20));
        VANTO_CHECK(file.skip_bytes(4));
        VANTO_TRY(enabled, file.read_u32());
        VANTO_TRY(start, file.read_f32());
        VANTO_TRY(end, file.read_f32());
        fog = LandFog{fog_colour(colour), start, end, enabled != 0};
        break;
    }
    default:
        file.position = q + 12;
        VANTO_CHECK(file.skip_bytes(size));
        fog = LandFog{kUnknownFogColour, 0.0f, 0.0f, false};
        break;
    }
    return fog;
}

}  // namespace world_detail

Result<LandWeather> read_weather_block(data::SerialFile& file) {
    VANTO_TRY(version, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    LandWeather weather;
    bool rain_follows = false;
    if (version == 0x101 && size == 28) {
        VANTO_TRY(packed, file.read_u32());
        VANTO_TRY(direction, file.read_vec3());
        VANTO_CHECK(file.skip_bytes(8));
        if ((packed & 0xFF) != 0) weather.flags |= kWeatherRain | kWeatherThunder;
        if ((packed & 0xFF00) != 0) weather.flags |= kWeatherRainExtra;
        weather.wind_direction = {direction[0], direction[1], direction[2]};
        VANTO_TRY(has_rain, file.read_u32());
        rain_follows = has_rain != 0;
    } else if (version == 0x102 && size == 20) {
        VANTO_TRY(flags, file.read_u32());
        VANTO_TRY(direction, file.read_vec3());
        VANTO_TRY(strength, file.read_f32());
        weather.flags = flags;
        weather.wind_direction = {direction[0], direction[1], direction[2]};
        weather.wind_strength = strength;
        VANTO_TRY(has_rain, file.read_u32());
        rain_follows = has_rain != 0;
    } else if (version == 0x103 && size == 20) {
        VANTO_TRY(flags, file.read_u32());
        VANTO_TRY(strength, file.read_f32());
        VANTO_TRY(direction, file.read_vec3());
        weather.flags = flags;
        weather.wind_strength = strength;
        weather.wind_direction = {direction[0], direction[1], direction[2]};
        VANTO_TRY(has_extra, file.read_u32());
        if (has_extra != 0) {
            VANTO_CHECK(file.skip_sized_block());
            VANTO_TRY(has_rain, file.read_u32());
            rain_follows = has_rain != 0;
        }
    } else {
        VANTO_CHECK(file.skip_bytes(size));
    }
    if (rain_follows) {
        VANTO_TRY(rain, read_rain_settings(file));
        weather.rain = rain;
    }
    return weather;
}

Result<void> read_fog_section(data::SerialFile& file, std::uint32_t land_version, std::optional<LandFog>& fog,
                              std::vector<PieceInstance>& pieces) {
    VANTO_TRY(unused, file.read_u32());
    VANTO_CHECK(file.skip_bytes(unused));
    const std::uint64_t q = file.position;
    VANTO_TRY(has_fog, file.read_u32());
    if (has_fog == 0) return {};
    VANTO_TRY(block, world_detail::read_fog_block(file, q));
    fog = block;

    VANTO_TRY(has_trailer, file.read_u32());
    if (has_trailer == 0) return {};
    VANTO_TRY(kind, file.read_u32());
    VANTO_TRY(size, file.read_u32());
    std::uint64_t skip = size;
    switch (kind) {
    case 256: skip = 4; break;
    case 257: skip = 8; break;
    case 258:
    case 259: skip = 16; break;
    case 260: skip = 20; break;
    default: break;
    }
    VANTO_CHECK(file.skip_bytes(skip));
    if (land_version < 0x112 || land_version > 0x114) return {};
    VANTO_TRY(flag_a, file.read_u32());
    if (flag_a == 0) return {};
    VANTO_TRY(flag_b, file.read_u32());
    if (flag_b == 0) return {};
    return read_piece_block(file, pieces);
}

}  // namespace vanto::land

#include <cmath>
#include <cstring>

#include "data/text.hpp"
#include "platform/byte_order.hpp"

namespace vanto::land {

namespace world_detail {

bool latin1_space(std::uint8_t c) { return (c >= 9 && c <= 13) || c == 32 || c == 133 || c == 160; }

// Bytes of one record's fixed part, by record version.
std::size_t sound_fixed_size(std::uint16_t record_version) { return record_version == 101 ? 284 : 280; }

bool is_wav_name(std::string_view name) {
    if (name.size() < 4) return false;
    for (char c : name) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 32 || u > 126) return false;
    }
    return data::ascii_lower(name.substr(name.size() - 4)) == ".wav";
}

// The list whose head is at `s`, or none when it fails a check.
std::optional<std::vector<MapSound>> read_sound_list(std::span<const std::uint8_t> b, std::size_t s) {
    const std::size_t n = b.size();
    const std::uint16_t record_version = platform::u16_le_at(b, s + 32);
    const std::uint16_t form = platform::u16_le_at(b, s + 34);
    const std::uint16_t count = platform::u16_le_at(b, s + 36);
    std::vector<MapSound> out;
    bool listing = true;
    std::size_t at = s + 38;
    const std::size_t fixed = sound_fixed_size(record_version);
    for (std::uint16_t i = 0; i < count; ++i) {
        if (n - at < fixed) return std::nullopt;
        MapSound sound;
        const std::size_t v = at + 256;
        sound.position = {platform::f32_le_at(b, v), platform::f32_le_at(b, v + 4), platform::f32_le_at(b, v + 8)};
        sound.min_range = platform::f32_le_at(b, v + 12);
        sound.max_range = platform::f32_le_at(b, v + 16);
        sound.interval = platform::f32_le_at(b, v + 20);
        at += fixed;
        std::span<const std::uint8_t> name;
        if (form == 100) {
            if (n - at < 262) return std::nullopt;
            name = b.subspan(at, 256);
            sound.looped = platform::u32_le_at(b, at + 258) != 0;
            at += 262;
        } else {
            if (n - at < 4) return std::nullopt;
            const std::uint32_t len = platform::u32_le_at(b, at);
            if (len > kMaxMapSoundName || n - at - 4 < std::size_t{len} + 4) return std::nullopt;
            name = b.subspan(at + 4, len);
            sound.looped = platform::u32_le_at(b, at + 4 + len) != 0;
            at += 8 + len;
        }
        for (float f : {sound.position.x, sound.position.y, sound.position.z, sound.min_range, sound.max_range}) {
            if (!std::isfinite(f)) return std::nullopt;
        }
        if (sound.min_range > sound.max_range) listing = false;
        if (!listing) continue;
        sound.name = latin1_to_trimmed_string(name);
        if (!sound.name.empty()) out.push_back(std::move(sound));
    }
    if (out.empty()) return std::nullopt;
    for (const MapSound& sound : out) {
        if (!is_wav_name(sound.name)) return std::nullopt;
    }
    return out;
}

}  // namespace world_detail

std::string latin1_to_trimmed_string(std::span<const std::uint8_t> bytes) {
    std::size_t end = 0;
    while (end < bytes.size() && bytes[end] != 0) ++end;
    std::size_t begin = 0;
    while (begin < end && world_detail::latin1_space(bytes[begin])) ++begin;
    while (end > begin && world_detail::latin1_space(bytes[end - 1])) --end;
    return data::latin1_to_string(bytes.subspan(begin, end - begin));
}

std::vector<MapSound> find_map_sounds(std::span<const std::uint8_t> b) {
    using namespace world_detail;
    for (std::size_t s = 0; s + 40 < b.size(); ++s) {
        if ((b[s] != 100 && b[s] != 101) || b[s + 1] != 0) continue;
        if (platform::u32_le_at(b, s + 26) != 1 || platform::u16_le_at(b, s + 30) != 100) continue;
        const std::uint16_t record_version = platform::u16_le_at(b, s + 32);
        const std::uint16_t form = platform::u16_le_at(b, s + 34);
        if (record_version < 100 || record_version > 102 || (form != 100 && form != 101)) continue;
        if (platform::u16_le_at(b, s + 36) > kMaxMapSounds) continue;
        if (auto list = read_sound_list(b, s)) return std::move(*list);
    }
    return {};
}

std::string find_music_name(std::span<const std::uint8_t> b) {
    using namespace world_detail;
    const std::size_t n = b.size();
    if (n < 16 || platform::u32_le_at(b, n - 4) != 0 || b[n - 5] != 0) return {};
    for (std::size_t k = 1; k <= kMaxMusicNameLength && k + 16 <= n; ++k) {
        if (platform::u32_le_at(b, n - 8 - k) == k && platform::u32_le_at(b, n - 12 - k) == 1 && platform::u32_le_at(b, n - 16 - k) == 1) {
            return latin1_to_trimmed_string(b.subspan(n - 4 - k, k));
        }
    }
    return {};
}

}  // namespace vanto::land

#include <unordered_map>

namespace vanto::land {

namespace world_detail {

// Entries from `e` to `end`, exactly: how many, or more than the list limit
// when the chain breaks, passes `end` or is longer than a list may be.
class CameraChains {
public:
    CameraChains(std::span<const std::uint8_t> b, std::uint64_t end) : b_(b), end_(end) {}

    std::uint32_t entries_to_end(std::uint64_t e) {
        std::vector<std::uint64_t> path;
        std::uint32_t tail = kNever;
        bool exact = true;
        for (std::uint64_t at = e;;) {
            if (at == end_) {
                tail = 0;
                break;
            }
            if (auto it = known_.find(at); it != known_.end()) {
                tail = it->second;
                break;
            }
            if (path.size() > kMaxCameraAnimations) {
                exact = false;  // longer than any list: only the start is known
                break;
            }
            if (at > end_ || end_ - at < 8 || b_.size() < at + 8) break;
            const std::uint32_t type = platform::u32_le_at(b_, at);
            const std::uint64_t size = platform::u32_le_at(b_, at + 4);
            if (type < 256 || type > 258 || size > end_ - at - 8) break;
            path.push_back(at);
            at += 8 + size;
        }
        if (!exact) {
            known_[e] = kNever;
            return kNever;
        }
        for (std::size_t i = path.size(); i-- > 0;) {
            if (tail != kNever) tail = std::min<std::uint32_t>(tail + 1, kNever);
            known_[path[i]] = tail;
        }
        return path.empty() ? tail : known_[path.front()];
    }

    static constexpr std::uint32_t kNever = kMaxCameraAnimations + 1;

private:
    std::span<const std::uint8_t> b_;
    std::uint64_t end_;
    std::unordered_map<std::uint64_t, std::uint32_t> known_;
};

Result<std::string> read_latin1_text(data::SerialFile& file) {
    VANTO_TRY(length, file.read_u32());
    VANTO_TRY(bytes, file.read_bytes(length));
    return data::latin1_to_string(bytes);
}

Result<void> skip_text(data::SerialFile& file) {
    VANTO_TRY(length, file.read_u32());
    return file.skip_bytes(length);
}

Result<std::optional<CameraTrack>> read_optional_track(data::SerialFile& file) {
    VANTO_TRY(present, file.read_u32());
    if (present == 0) return std::optional<CameraTrack>{};
    VANTO_TRY(track, read_animation_track(file, 0));
    return std::optional<CameraTrack>{std::move(track)};
}

Result<CameraAnimation> read_camera_entry(data::SerialFile& file, std::uint32_t type) {
    CameraAnimation a;
    VANTO_TRY(name, read_latin1_text(file));
    a.name = std::move(name);
    VANTO_TRY(kind, file.read_u32());
    VANTO_TRY(flags, file.read_u32());
    VANTO_TRY(start, file.read_f32());
    VANTO_TRY(end, file.read_f32());
    a.kind = kind;
    a.flags = flags;
    a.start_time = start;
    a.end_time = end;
    VANTO_CHECK(skip_text(file));
    // The newest entry type keeps its second text between the two tracks.
    if (type != 258) VANTO_CHECK(skip_text(file));
    VANTO_TRY(camera, read_optional_track(file));
    a.camera_track = std::move(camera);
    if (type == 258) VANTO_CHECK(skip_text(file));
    VANTO_TRY(target, read_optional_track(file));
    a.target_track = std::move(target);
    return a;
}

}  // namespace world_detail

std::optional<std::uint64_t> find_camera_list(std::span<const std::uint8_t> b, std::uint64_t gate_position) {
    using namespace world_detail;
    if (gate_position < 12 || gate_position > b.size()) return std::nullopt;
    const std::uint64_t end = gate_position - 4;
    const std::uint64_t lo = end > kCameraListSearchSpan ? end - kCameraListSearchSpan : 0;
    CameraChains chains(b, end);
    for (std::uint64_t s = gate_position - 12; s > lo; --s) {
        if (platform::u32_le_at(b, s) != 1) continue;
        const std::uint32_t n = platform::u32_le_at(b, s + 4);
        if (n < 1 || n > kMaxCameraAnimations) continue;
        if (chains.entries_to_end(s + 8) == n) return s;
    }
    return std::nullopt;
}

Result<std::vector<CameraAnimation>> read_camera_animations(data::SerialFile& file, std::uint64_t gate_position) {
    const auto start = find_camera_list(file.data, gate_position);
    if (!start) return std::vector<CameraAnimation>{};
    VANTO_CHECK(file.status());
    file.position = *start + 4;
    VANTO_TRY(n, file.read_u32());
    std::vector<CameraAnimation> out;
    for (std::uint32_t i = 0; i < n; ++i) {
        VANTO_TRY(type, file.read_u32());
        VANTO_TRY(size, file.read_u32());
        const std::uint64_t body = file.position;
        VANTO_TRY(animation, world_detail::read_camera_entry(file, type));
        out.push_back(std::move(animation));
        file.position = body + size;
    }
    return out;
}

}  // namespace vanto::land

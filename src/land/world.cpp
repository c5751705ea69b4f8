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

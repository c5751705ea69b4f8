#pragma once
// Plain records read from the nested sub-records of model, piece and animation
// files: the key records shared with the world animation nodes, bone tracks,
// clip single effects, piece trace points and piece effect blocks.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "data/sfile.hpp"

namespace vanto::data {

// 16 bytes in a file: u32 time, three f32.
struct Vec3Key {
    std::uint32_t time = 0;
    SerialVec3 value{};
    friend bool operator==(const Vec3Key&, const Vec3Key&) = default;
};

// 20 bytes in a file: u32 time, four f32.
struct Vec4Key {
    std::uint32_t time = 0;
    SerialVec4 value{};
    friend bool operator==(const Vec4Key&, const Vec4Key&) = default;
};

// 80 bytes in a file: u32 time, 12 reserved bytes (never kept), 16 f32 rows as stored.
struct MatrixKey {
    std::uint32_t time = 0;
    SerialMatrix4 matrix{};
    friend bool operator==(const MatrixKey&, const MatrixKey&) = default;
};

inline constexpr std::size_t kVec3KeySize = 16;
inline constexpr std::size_t kVec4KeySize = 20;
inline constexpr std::size_t kMatrixKeySize = 80;
inline constexpr std::size_t kPackedKeySize = 36;

// 36 bytes, kept exactly as stored. The rotation words hold a unit quaternion as
// four 16-bit codes: xy = (x << 16) + y, zw = (z << 16) + w, where x, y, z are
// coded as (c + 1) * 0.5 * 65535 and w (never negative) as w * 65535.
struct PackedKey {
    std::uint32_t time = 0;
    SerialVec3 scale{};
    SerialVec3 translation{};
    std::uint32_t rotation_xy = 0;
    std::uint32_t rotation_zw = 0;
    friend bool operator==(const PackedKey&, const PackedKey&) = default;
};

// The keys of one animated bone of a clip.
struct BoneTrack {
    std::string name;
    std::vector<PackedKey> keys;
};

// An effect attached to an animation clip.
struct SingleEffect {
    std::string first_name;
    std::string second_name;
    std::string third_name;
    std::array<std::uint64_t, 2> params{};  // 16 bytes kept unchanged
    SerialMatrix4 transform{};
};

struct TraceBone {
    std::uint32_t index = 0;
    std::uint32_t value = 0;  // kept unchanged
    friend bool operator==(const TraceBone&, const TraceBone&) = default;
};

// A named point of a piece.
struct TracePoint {
    std::string name;
    SerialVec3 first_vector{};
    SerialVec3 second_vector{};
    std::vector<TraceBone> bones;
};

// One effect block of a piece; the bytes are the effect subsystem's to interpret.
struct PieceEffect {
    std::uint32_t kind = 0;
    std::uint32_t version = 0;
    std::vector<std::uint8_t> data;
    friend bool operator==(const PieceEffect&, const PieceEffect&) = default;
};

struct NamedMatrix {
    std::string name;
    SerialMatrix4 matrix{};
    std::uint32_t value = 0;
};

}  // namespace vanto::data

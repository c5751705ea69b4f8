#pragma once
// DirectX .x model files: the text, binary and MSZIP-compressed forms parsed
// into schema-less data objects, and those objects turned into frames that
// carry render-ready mesh containers.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "math/math.hpp"
#include "platform/error.hpp"

namespace vanto::skin {

// Data objects and frames nest at most this deep; models load on the main
// thread, so a hostile file must not run the parser off the stack.
inline constexpr std::size_t kMaxXNesting = 256;
// MSZIP blocks reach back at most this far, and decode into this much room.
inline constexpr std::size_t kMszipHistory = 32768;
inline constexpr std::size_t kMszipBlockRoom = 32768 + 1024;
// A block's decoded size is a u16: a damaged block is zero-filled up to this.
inline constexpr std::size_t kMszipBlockMaxDecoded = 65535;
// The decoded body of a compressed file stops here. A text-form character
// mesh at the most 16-bit indices address (65,536 vertices with normals,
// texture coordinates, faces and four weights each) is about 11 MB; the
// ceiling leaves room for several such meshes in one file, while the header's
// declared size, a u32 a damaged file sets to anything, only ends the loop.
inline constexpr std::size_t kMaxXDecodedBytes = 64 * 1024 * 1024;
// A word, string or number of the text form is at most this long. The
// longest honest one is a texture path, and no file system takes a path
// longer than 4,096 bytes; a damaged file whose text runs on without a
// separator (a zero-filled block is one word) fails at the token's start.
inline constexpr std::size_t kMaxXTextToken = 4096;
// The tokens one text body may hold. The separators "," and ";" are not kept
// (the objects skip them), so a text-form mesh at 65,536 vertices with
// normals, texture coordinates, faces and four weights each is about 1.3
// million tokens; at 40 bytes a token the ceiling keeps the list near 80 MiB,
// where a decoded body of 64 MiB of one-byte tokens ("{", "a ") would build
// gigabytes.
inline constexpr std::size_t kMaxXTextTokens = std::size_t{1} << 21;
// The zeros that damaged blocks are filled out with may together be no more
// than the compressed body's own size, or one whole block for a body smaller
// than that: a cut tail or one bad block is recovered, while a run of empty
// 6-byte block headers claiming 64 KiB each is refused at its second block.
std::size_t mszip_filler_allowance(std::size_t body_size);

// One number of a data object: 32 bits tagged integer or float.
struct XValue {
    bool is_float = false;
    std::uint32_t bits = 0;

    static XValue integer(std::uint32_t v) { return {false, v}; }
    static XValue real(float f);
    // The float itself, or the integer's unsigned number converted.
    float as_float() const;
    // A count or index: integers as they stand; floats truncated toward zero
    // and clamped to the u32 range, NaN and negatives giving 0.
    std::uint32_t as_count() const;
    friend bool operator==(const XValue&, const XValue&) = default;
};

enum class XOrderKind : std::uint8_t { child, reference };
struct XOrderEntry {
    XOrderKind kind = XOrderKind::child;
    std::uint32_t index = 0;
    friend bool operator==(const XOrderEntry&, const XOrderEntry&) = default;
};

struct XDataObject {
    std::string type_name{};
    std::string name{};
    std::vector<XValue> values{};
    std::vector<std::string> strings{};
    std::vector<XDataObject> children{};
    std::vector<std::string> references{};
    std::vector<XOrderEntry> order{};
};

enum class XTokenKind : std::uint8_t { word = 0, string = 1, number = 2, guid = 3, open_brace = 4, close_brace = 5, separator = 6 };
struct XToken {
    XTokenKind kind = XTokenKind::word;
    std::string text;
};

// The whole file, header included.
Result<std::vector<XDataObject>> parse_x_file(std::span<const std::uint8_t> bytes);
// The body of a compressed file (after the 16-byte header).
Result<std::vector<std::uint8_t>> decompress_mszip(std::span<const std::uint8_t> body);

// NAME or STRING payload at `pos`: a u32 count and that many Latin-1 bytes.
Result<std::string> read_x_binary_name(std::span<const std::uint8_t> bytes, std::size_t& pos);
// One binary data object; `pos` is right after the NAME token of its type name.
// `depth` is the nesting level of this object (1 at the top).
Result<XDataObject> parse_x_binary_object(std::span<const std::uint8_t> bytes, std::size_t& pos, bool float64,
                                          std::string type_name, std::size_t depth = 1);
// The text body in one pass; a token longer than kMaxXTextToken, or a token
// past kMaxXTextTokens, fails with its offset counted from the file's start
// (the body follows the header).
Result<std::vector<XToken>> tokenize_x_text(std::span<const std::uint8_t> body);
// One text data object; `pos` is right after the word of its type name.
Result<XDataObject> parse_x_text_object(const std::vector<XToken>& tokens, std::size_t& pos, std::string type_name,
                                        std::size_t depth = 1);
// 16 values from `pos` row by row; "x data underrun" when fewer remain.
Result<math::Mat4> read_x_matrix(std::span<const XValue> values, std::size_t& pos);

// ---- frames and mesh containers ----

struct XMaterial {
    std::optional<std::string> texture;
    std::array<float, 4> face_colour{};
    float power = 0;
    std::array<float, 3> specular{};
    std::array<float, 3> emissive{};
};

struct XSkinWeights {
    std::string bone_name;
    std::vector<std::uint32_t> vertex_indices;  // into the file's vertex list
    std::vector<float> weights;
    math::Mat4 offset = math::Mat4::identity();
};

struct XMeshContainer {
    std::string name;
    std::vector<std::uint32_t> source_indices;
    std::vector<math::Vec3> positions;
    std::vector<math::Vec3> normals;
    std::vector<math::Vec2> uvs;
    std::vector<std::array<std::uint32_t, 3>> triangles;
    std::vector<std::uint32_t> triangle_materials;
    std::vector<XMaterial> materials;
    std::vector<XSkinWeights> skin_weights;
    bool normals_from_file = false;
};

struct XFrameNode {
    std::string name;
    std::vector<XMeshContainer> meshes;
    std::vector<XFrameNode> children;
    math::Mat4 transform = math::Mat4::identity();
};

// Vertex declarations hold at most this many elements.
inline constexpr std::uint32_t kMaxXDeclElements = 64;

Result<std::vector<XFrameNode>> build_x_meshes(std::span<const XDataObject> objects);
Result<XFrameNode> read_x_frame(const XDataObject& frame, std::span<const XDataObject> top, std::size_t depth = 1);
Result<XMeshContainer> read_x_mesh(const XDataObject& mesh, std::span<const XDataObject> top);
// Depth-first pre-order search by object name.
const XDataObject* find_x_object(std::span<const XDataObject> objects, std::string_view name);

}  // namespace vanto::skin

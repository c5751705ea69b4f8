#pragma once
// Writers of DirectX .x model files in the text, binary and MSZIP forms, and the
// small skinned test mesh the sample client carries in all of them. The tests
// build their fixtures with the same writers.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vanto::sample {

// The 16-byte header: "xof 0303", the format and the float size.
std::vector<std::uint8_t> x_header(std::string_view format, std::string_view float_size = "0032");

// Binary tokens, appended one by one; `bytes()` gives header and tokens.
class XBinaryWriter {
public:
    explicit XBinaryWriter(std::string_view float_size = "0032");
    XBinaryWriter& token(std::uint16_t code);
    XBinaryWriter& name(std::string_view text);
    XBinaryWriter& string(std::string_view text);
    XBinaryWriter& integer(std::uint32_t v);
    XBinaryWriter& guid();
    XBinaryWriter& integers(std::span<const std::uint32_t> v);
    XBinaryWriter& floats(std::span<const float> v);
    XBinaryWriter& doubles(std::span<const double> v);
    XBinaryWriter& open() { return token(10); }
    XBinaryWriter& close() { return token(11); }
    XBinaryWriter& raw(std::span<const std::uint8_t> b);
    // NAME type, optional NAME name, OBRACE.
    XBinaryWriter& begin(std::string_view type, std::string_view object_name = {});
    const std::vector<std::uint8_t>& bytes() const { return out_; }

private:
    void u16(std::uint16_t v);
    void u32(std::uint32_t v);
    std::vector<std::uint8_t> out_;
};

// The same header with format "tzip" (from "txt ") or "bzip" (from "bin "), the
// body cut into MSZIP blocks of at most `block_size` bytes, each deflated
// against the history of the blocks before it.
std::vector<std::uint8_t> x_compress(std::span<const std::uint8_t> plain_file, std::size_t block_size = 32768);
// One MSZIP block ("CK" framing) of `decoded_size` around raw deflate bytes.
void append_mszip_block(std::vector<std::uint8_t>& out, std::uint16_t decoded_size, std::span<const std::uint8_t> deflate);
// Raw deflate of `data` with `history` as preset dictionary.
std::vector<std::uint8_t> raw_deflate(std::span<const std::uint8_t> data, std::span<const std::uint8_t> history = {});

// A skinned bar of `segments` + 1 rings of 4 vertices along x, one bone per ring
// pair, weights blending between neighbouring bones; frames Root > Bone0 > Bone1 ...
struct XTestMesh {
    std::vector<std::uint8_t> text;
    std::vector<std::uint8_t> binary;
    std::vector<std::uint8_t> mszip;    // the binary form compressed
    std::vector<std::uint8_t> skeleton; // the frames alone, text form
};
// Where the sample client keeps the bar, relative to its root.
inline constexpr std::string_view kSampleBarText = "data/skin/bar_txt.x";
inline constexpr std::string_view kSampleBarBinary = "data/skin/bar_bin.x";
inline constexpr std::string_view kSampleBarMszip = "data/skin/bar_zip.x";
inline constexpr std::string_view kSampleBarSkeleton = "data/skeleton/bar.x";

// The sample mesh: two bones, a bar of 8 vertices.
XTestMesh make_x_bar_mesh(std::uint32_t rings = 2, std::uint32_t bones = 2);

}  // namespace vanto::sample

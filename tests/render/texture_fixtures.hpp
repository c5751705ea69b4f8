#pragma once
// Builders shared by the texture tests: an in-memory texture folder with the
// client's lookup rules, DDS files, PNG/TGA files and test scrambling keys.
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "render/mtf.hpp"
#include "render/texture_files.hpp"

namespace vanto::test {

using Bytes = std::vector<std::uint8_t>;

// Files of a texture folder held in memory, looked up like the client's
// texture index: scrambled twin first, then the exact name, then the stem.
class MemoryTextureFiles : public render::TextureFiles {
public:
    void add(const std::string& file_name, Bytes bytes);
    void fail_reads(bool fail) { fail_reads_ = fail; }
    std::optional<render::TextureFileHit> find_texture_file(std::string_view name) const override;
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view lower_file_name) const override;
    std::optional<Bytes> read(const std::filesystem::path& path) const override;
    render::EmbeddedAssetLookup embedded_assets() const override { return embedded; }

    // The built-in images' bytes these files bring (the program's embedded files by default).
    render::EmbeddedAssetLookup embedded = &platform::embedded_asset;

    // Every name asked of find() and every path read (workers may ask at once).
    mutable std::mutex record_mutex;
    mutable std::vector<std::string> finds;
    mutable std::vector<std::string> reads;

private:
    std::map<std::string, std::string> by_name_;  // lower-cased file name -> stored name
    std::map<std::string, std::string> by_stem_;
    std::map<std::string, Bytes> contents_;       // stored name -> bytes
    bool fail_reads_ = false;
};

// A DDS file: the 128-byte header followed by `data`.
struct DdsSpec {
    std::uint32_t width = 4, height = 4, mip_count = 0;
    std::uint32_t flags = 0;
    std::string fourcc;  // "DXT1" ...; sets the four-character-code flag
    std::uint32_t bit_count = 0;
    std::uint32_t masks[4] = {};
};
Bytes make_dds(const DdsSpec& spec, const Bytes& data);

// One DXT1 colour block.
Bytes colour_block(std::uint16_t c0, std::uint16_t c1, std::uint32_t indices);

// PNG and TGA files of `channels` (1 to 4) channels.
Bytes make_png(int width, int height, int channels, const Bytes& pixels);
Bytes make_tga(int width, int height, int channels, const Bytes& pixels);

// Scrambling constants of the tests' own.
render::MtfKeys test_mtf_keys();

}  // namespace vanto::test

// Drives texture decoding the way the scene's workers run it: the first byte
// picks the file name the bytes are stored under (a DDS, TGA, BMP or PNG file,
// or a scrambled ".mtf" restored with the sample client's keys), the rest is
// the file. Any decode may fail; none may overrun, and every decoded chain
// must hold each level's texels.
#include <array>
#include <cstdlib>
#include <string>
#include <vector>

#include "sample/sample_client.hpp"
#include "fuzz_support.hpp"
#include "render/texture_load.hpp"

namespace vanto::fuzz_textures {

namespace {

constexpr std::array<const char*, 5> kNames = {"t.dds", "t.tga", "t.bmp", "t.png", "t.mtf"};

// One file, found under any name with its extension's stem.
class OneFile : public vanto::render::TextureFiles {
public:
    OneFile(std::string name, std::vector<std::uint8_t> bytes) : name_(std::move(name)), bytes_(std::move(bytes)) {}
    std::optional<vanto::render::TextureFileHit> find_texture_file(std::string_view) const override {
        return vanto::render::TextureFileHit{name_, name_.ends_with(".mtf")};
    }
    std::optional<std::filesystem::path> lookup_plain_texture(std::string_view lower) const override {
        if (lower == name_) return std::filesystem::path(name_);
        return std::nullopt;
    }
    std::optional<std::vector<std::uint8_t>> read(const std::filesystem::path& path) const override {
        if (path != name_) return std::nullopt;
        return bytes_;
    }

private:
    std::string name_;
    std::vector<std::uint8_t> bytes_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    (void)vanto::fuzz::quiet_with_sample_keys();
    static const vanto::render::MtfKeys keys = vanto::render::mtf_keys_from(vanto::sample::sample_data_keys());
    if (size == 0) return 0;
    const std::string name = kNames[bytes[0] % kNames.size()];
    const OneFile files(name, std::vector<std::uint8_t>(bytes + 1, bytes + size));
    auto decoded = vanto::render::decode_texture(files, name.ends_with(".mtf") ? "t.dds" : name, keys);
    if (!decoded) return 0;
    if (decoded->levels.empty()) std::abort();
    for (const auto& level : decoded->levels) {
        if (level.width == 0 || level.height == 0) std::abort();
        if (level.pixels.size() != std::size_t(level.width) * level.height * 4) std::abort();
    }
    return 0;
}

}  // namespace vanto::fuzz_textures

#include "support/golden.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdlib>

#include "platform/files.hpp"

namespace vanto::test {

std::filesystem::path golden_path(const std::string& file) {
    return std::filesystem::path(VANTO_SOURCE_DIR) / "tests" / "golden" / file;
}

bool write_rgba_png(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                    std::uint32_t height) {
    if (rgba.size() != std::size_t{width} * height * 4) return false;
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
    return stbi_write_png(path.c_str(), static_cast<int>(width), static_cast<int>(height), 4, rgba.data(),
                          static_cast<int>(width * 4)) != 0;
}

std::optional<RgbaPicture> load_rgba_png(const std::filesystem::path& path) {
    int w = 0, h = 0, channels = 0;
    stbi_uc* stored = stbi_load(path.c_str(), &w, &h, &channels, 4);
    if (!stored) return std::nullopt;
    RgbaPicture picture{std::vector<std::uint8_t>(stored, stored + std::size_t(w) * std::size_t(h) * 4),
                        static_cast<std::uint32_t>(w), static_cast<std::uint32_t>(h)};
    stbi_image_free(stored);
    return picture;
}

std::optional<std::vector<std::uint8_t>> load_golden(const std::string& file, std::uint32_t width,
                                                     std::uint32_t height) {
    auto stored = load_rgba_png(golden_path(file));
    if (!stored || stored->width != width || stored->height != height) return std::nullopt;
    return std::move(stored->pixels);
}

std::pair<std::size_t, int> compare_rgba(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got,
                                         int channel, bool alpha) {
    if (want.size() != got.size()) return {std::max(want.size(), got.size()) / 4, 255};
    std::size_t off = 0;
    int worst = 0;
    for (std::size_t p = 0; p < want.size(); p += 4) {
        int d = 0;
        for (int c = 0; c < (alpha ? 4 : 3); ++c) d = std::max(d, std::abs(int(want[p + c]) - int(got[p + c])));
        worst = std::max(worst, d);
        if (d > channel) ++off;
    }
    return {off, worst};
}

std::string check_golden(const std::string& file, const std::vector<std::uint8_t>& picture, std::uint32_t width,
                         std::uint32_t height, GoldenTolerance tolerance) {
    if (picture.size() != std::size_t{width} * height * 4) return "the picture has the wrong size";
    if (platform::env_var("VANTO_UPDATE_GOLDENS").value_or("") == "1")
        return write_rgba_png(golden_path(file), picture, width, height) ? "" : "could not write " + file;
    const auto want = load_golden(file, width, height);
    if (!want) return golden_path(file).string() + " is missing or of another size: run with VANTO_UPDATE_GOLDENS=1";
    const auto [off, worst] = compare_rgba(*want, picture, tolerance.channel);
    if (off <= tolerance.max_off) return "";
    if (auto out = platform::env_var("VANTO_TEST_OUTPUT")) write_rgba_png(std::filesystem::path(*out) / file, picture, width, height);
    return std::to_string(off) + " pixels off by more than " + std::to_string(tolerance.channel) + ", worst " +
           std::to_string(worst);
}

}  // namespace vanto::test

#pragma once
// Stored pictures under tests/golden: loading, comparing with a per-channel
// tolerance, and the update switch. VANTO_UPDATE_GOLDENS=1 writes the picture
// as the new golden; a picture that differs is also written to
// $VANTO_TEST_OUTPUT for a look.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vanto::test {

struct GoldenTolerance {
    int channel = 3;              // a channel may differ by this much
    std::size_t max_off = 64;     // pixels past the channel tolerance that still pass
};

std::filesystem::path golden_path(const std::string& file);

struct RgbaPicture {
    std::vector<std::uint8_t> pixels;  // tight RGBA rows, top row first
    std::uint32_t width = 0, height = 0;
};
// A PNG (or any picture stb reads) as RGBA; none when it cannot be read.
std::optional<RgbaPicture> load_rgba_png(const std::filesystem::path& path);
bool write_rgba_png(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba, std::uint32_t width,
                    std::uint32_t height);
// The stored picture as RGBA, or none when missing or of another size.
std::optional<std::vector<std::uint8_t>> load_golden(const std::string& file, std::uint32_t width,
                                                     std::uint32_t height);
// Pixels whose channels differ by more than `channel`, and the worst
// difference. `alpha` false leaves alpha out: a window's picture has none.
std::pair<std::size_t, int> compare_rgba(const std::vector<std::uint8_t>& want, const std::vector<std::uint8_t>& got,
                                         int channel, bool alpha = true);

// The whole check as a test does it: update, or compare and keep the
// differing picture. Empty when it passes, else what went wrong.
std::string check_golden(const std::string& file, const std::vector<std::uint8_t>& picture, std::uint32_t width,
                         std::uint32_t height, GoldenTolerance tolerance = {});

}  // namespace vanto::test

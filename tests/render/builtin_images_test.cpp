#include <gtest/gtest.h>

#include <stb_image.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>

#include "platform/files.hpp"
#include "render/builtin_images.hpp"
#include "render/image.hpp"
#include "render/texture_fixtures.hpp"
#include "render/texture_load.hpp"
#include "ui/field_art.hpp"

namespace vanto::render {
namespace {

// The committed assets, read from the source tree in place of the embedded table.
std::map<std::string, std::vector<std::uint8_t>>& asset_files() {
    static std::map<std::string, std::vector<std::uint8_t>> files;
    return files;
}

std::optional<std::span<const std::uint8_t>> source_tree_assets(std::string_view path) {
    auto& files = asset_files();
    const std::string key(path);
    auto it = files.find(key);
    if (it == files.end()) {
        auto bytes = platform::read_file(std::filesystem::path(VANTO_SOURCE_DIR) / "assets" / key);
        if (!bytes) return std::nullopt;
        it = files.emplace(key, std::move(*bytes)).first;
    }
    return std::span<const std::uint8_t>(it->second);
}

TEST(BuiltinImages, EveryImageHasItsSizeAndChannels) {
    test::MemoryTextureFiles no_files;
    no_files.embedded = source_tree_assets;
    for (const auto& image : builtin_images()) {
        auto bytes = builtin_image_bytes(image.name, source_tree_assets);
        ASSERT_TRUE(bytes) << image.name;
        int w = 0, h = 0, comp = 0;
        ASSERT_TRUE(stbi_info_from_memory(bytes->data(), int(bytes->size()), &w, &h, &comp)) << image.name;
        EXPECT_EQ(std::uint32_t(w), image.width) << image.name;
        EXPECT_EQ(std::uint32_t(h), image.height) << image.name;
        EXPECT_EQ(comp, image.channels) << image.name;
        // And the loader hands them out under their own names.
        auto loaded = load_texture_bytes(no_files, image.name, MtfKeys{});
        ASSERT_TRUE(loaded) << image.name;
        EXPECT_EQ(loaded->file_name, image.name);
    }
    EXPECT_TRUE(no_files.finds.empty());
}

// The action sheet's cells that windows pick by name draw what the name
// says. Points are offsets from the cell's middle in units of the glyph's
// half size; "ink" is the glyph's colour, "clear" the cell's dark panel.
struct NamedCell {
    const char* name;
    std::uint32_t cell;
    std::vector<std::array<float, 2>> ink, clear;
};

TEST(BuiltinImages, NamedFieldActionCellsDrawWhatTheyName) {
    const std::vector<NamedCell> cells = {
        // A cross: both diagonals inked, the middles of the sides clear.
        {"close", ui::kFieldIconClose,
         {{0, 0}, {-0.4f, -0.4f}, {0.4f, -0.4f}, {-0.4f, 0.4f}, {0.4f, 0.4f}},
         {{0, -0.5f}, {0, 0.5f}, {-0.5f, 0}, {0.5f, 0}}},
        // An arrow to the right: shaft and head, the head's wings right of the middle only.
        {"turn right / next", ui::kFieldIconTurnRight,
         {{0.5f, 0}, {-0.5f, 0}, {0.15f, -0.45f}, {0.15f, 0.45f}},
         {{-0.15f, -0.45f}, {-0.15f, 0.45f}, {-0.5f, -0.45f}, {0.6f, 0.45f}}},
        {"turn left / previous", ui::kFieldIconTurnLeft,
         {{-0.5f, 0}, {0.5f, 0}, {-0.15f, -0.45f}, {-0.15f, 0.45f}},
         {{0.15f, -0.45f}, {0.15f, 0.45f}, {0.5f, -0.45f}, {-0.6f, 0.45f}}},
    };
    for (const std::string_view sheet : {std::string_view("@field-actions.png"), std::string_view("@field-actions-flat.png")}) {
        const auto bytes = builtin_image_bytes(sheet);
        ASSERT_TRUE(bytes) << sheet;
        const auto image = decode_image(*bytes, sheet);
        ASSERT_TRUE(image) << sheet;
        const float size = static_cast<float>(image->width);
        // The glyph's half size: 0.28 of the cell in the framed sheet, 0.35 in the flat one.
        const float half = (sheet.find("flat") != std::string_view::npos ? 0.35f : 0.28f) * ui::kFieldIconCell *
                           size / ui::kFieldAtlasSize;
        const auto brightest = [&](float cx, float cy, std::array<float, 2> at) {
            const auto x = static_cast<std::uint32_t>(cx + at[0] * half), y = static_cast<std::uint32_t>(cy + at[1] * half);
            const std::uint8_t* p = &image->pixels[(static_cast<std::size_t>(y) * image->width + x) * 4];
            return std::max({p[0], p[1], p[2]});
        };
        for (const NamedCell& c : cells) {
            const ui::UiRect uv = ui::field_icon_uv(c.cell);
            const float cx = (uv.left + uv.right) / 2 * size, cy = (uv.top + uv.bottom) / 2 * size;
            for (const auto& at : c.ink)
                EXPECT_GE(brightest(cx, cy, at), 200) << sheet << " " << c.name << " ink at " << at[0] << "," << at[1];
            for (const auto& at : c.clear)
                EXPECT_LE(brightest(cx, cy, at), 90) << sheet << " " << c.name << " clear at " << at[0] << "," << at[1];
        }
    }
}

}  // namespace
}  // namespace vanto::render

#include <gtest/gtest.h>

#include <stb_image.h>

#include <map>
#include <string>

#include "platform/files.hpp"
#include "render/builtin_images.hpp"
#include "render/texture_fixtures.hpp"
#include "render/texture_load.hpp"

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
    set_embedded_asset_lookup(source_tree_assets);
    const test::MemoryTextureFiles no_files;
    for (const auto& image : builtin_images()) {
        auto bytes = builtin_image_bytes(image.name);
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
    set_embedded_asset_lookup(nullptr);
}

}  // namespace
}  // namespace vanto::render

#pragma once
// The sample client's interface configuration and textures, written once per
// test program, and one sheet drawn from them through the interface renderer
// against a stored picture (VANTO_UPDATE_GOLDENS=1 writes a new one).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "data/fsys.hpp"
#include "data/keys.hpp"
#include "render/mtf.hpp"
#include "render/texture_files.hpp"
#include "render/ui_renderer.hpp"
#include "sample/sample_client.hpp"
#include "support/crypt_helpers.hpp"
#include "support/golden.hpp"
#include "support/temp_dir.hpp"
#include "ui/cfg.hpp"
#include "ui_gpu_fixture.hpp"

namespace vanto::render::cfg_sheet {

struct SampleRoot {
    test::TempDir dir;
    bool written = sample::write_sample_client(dir.path()).has_value();
    data::DataKeys keys = written ? data::load_data_keys(dir.path()).value_or(data::DataKeys{}) : data::DataKeys{};
};

inline SampleRoot& sample_root() {
    static SampleRoot root;
    return root;
}

struct Sheet {
    const char* golden;
    std::uint32_t width, height;
    int channel_tolerance;
    std::size_t max_off_pixels;
};

using DrawSheet = std::function<void(ui::UiDrawList&, const ui::UiConfig&, ui::FontCell&)>;

// Draws the sheet from the sample's configuration with the built-in fonts and
// compares it with its stored picture: empty when they match.
inline void expect_sheet_matches(platform::gpu::Device& dev, platform::gpu::Queue& queue, const Sheet& sheet,
                                 const DrawSheet& draw) {
    auto builtin = test::builtin_fonts();
    if (!builtin) GTEST_SKIP() << "built-in fonts missing: run scripts/setup.sh";
    SampleRoot& root = sample_root();
    ASSERT_TRUE(root.written);
    const ui::UiConfig cfg = ui::load_ui_config(root.dir.path(), "English", root.keys);
    ASSERT_FALSE(cfg.empty());
    IndexedTextureFiles files(std::make_shared<const data::TextureIndex>(data::index_texture_folder(root.dir.path())));
    const UiTextureSource source{&files, mtf_keys_from(root.keys)};

    ui::FontCell cell(std::move(*builtin));
    ui::UiDrawList list;
    draw(list, cfg, cell);
    UiRenderer r = create_ui_renderer(dev, queue, platform::gpu::TextureFormat::rgba8unorm);
    auto target = test::ui_target(dev, sheet.width, sheet.height);
    {
        auto held = cell.hold();
        build_ui_text_geometry(r, dev, queue, target.create_view(), sheet.width, sheet.height, list, source, *held);
    }
    auto picture = read_back_texture(dev, queue, target, sheet.width, sheet.height, target.format());
    ASSERT_TRUE(picture.has_value()) << picture.error().full();
    EXPECT_EQ(test::check_golden(sheet.golden, *picture, sheet.width, sheet.height,
                                 {sheet.channel_tolerance, sheet.max_off_pixels}),
              "");
}

}  // namespace vanto::render::cfg_sheet

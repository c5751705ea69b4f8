// The interface pass's processor side per frame: a full HUD draw list of
// 2,000 sprite quads and 200 text runs turned into vertices and batches, with
// every glyph already in the atlas (the steady state after the first frame).
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/ui_geometry.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_ui_vertices {
namespace {

using namespace vanto::ui;

// Resolves the few sheet names a HUD uses, as a warmed-up texture cache does.
class WarmTextures final : public UiTextureResolver {
public:
    const std::string* resolve(std::string_view name) override {
        for (const auto& n : names_)
            if (n.size() == name.size() && std::equal(n.begin(), n.end(), name.begin(), [](char a, char b) {
                    return a == (b >= 'A' && b <= 'Z' ? char(b - 'A' + 'a') : b);
                }))
                return &n;
        return nullptr;
    }

private:
    std::array<std::string, 4> names_{"@hud-flat.png", "@inventory-slots.png", "@inventory-frame.png", "item01.dds"};
};

UiDrawList hud_list(FontSystem& fonts) {
    static const char* sheets[] = {"@hud-flat.png", "@inventory-slots.png", "@inventory-frame.png", "item01.dds", ""};
    static const char* words[] = {"HP 1520/2000", "MP 430/800", "Level 57", "Gold 1,204,330", "Quest: Find the key",
                                  "Party", "Auto", "Skill ready", "Zurodiv Wars", "Close"};
    const std::size_t style9 = get_text_style(fonts, "GameText", 9, kStandardStyleWord);
    const std::size_t style12 = get_text_style(fonts, "GameText", 12, kStandardStyleWord);
    UiDrawList list;
    list.reserve(2200);
    for (int i = 0; i < 2000; ++i) {
        // Runs of ten quads per sheet, as windows draw their slots and frames.
        const float x = static_cast<float>((i * 37) % 1200), y = static_cast<float>((i * 53) % 700);
        push_sprite_quad(list, sheets[(i / 10) % 5], UiRect::from_xywh(x, y, 34, 34), UiRect{0, 0.25f, 0, 0.25f, 0.25f, 0.25f},
                         0xFFFFFFFF);
        if (i % 10 == 9) {
            const int t = i / 10;
            list.emplace_back(TextCmd{words[t % 10], t % 4 == 0 ? style12 : style9, x, y + 36, 0xFFFFFFFF});
        }
    }
    return list;
}

void BM_HudVertices(benchmark::State& state) {
    FontSystem fonts;
    if (!set_font_style(fonts, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    const UiDrawList list = hud_list(fonts);
    WarmTextures textures;
    UiGeometry geometry;
    build_ui_vertices(fonts, list, textures, geometry);  // rasterises the glyphs once
    for (auto _ : state) {
        build_ui_vertices(fonts, list, textures, geometry);
        benchmark::DoNotOptimize(geometry.vertices.data());
    }
    state.counters["vertices"] = static_cast<double>(geometry.vertices.size());
    state.counters["batches"] = static_cast<double>(geometry.batches.size());
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(list.size()));
}
BENCHMARK(BM_HudVertices)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_ui_vertices

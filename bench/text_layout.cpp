// Text engine costs per frame: measuring and placing many short labels, and
// rasterising glyphs the atlas has not seen yet.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace {

using namespace vanto::ui;

std::vector<std::string> make_labels(std::size_t n) {
    static const char* words[] = {"Attack", "Defence", "HP", "MP", "Level", "Gold", "Close", "OK", "Cancel", "Quest"};
    std::vector<std::string> labels;
    labels.reserve(n);
    for (std::size_t i = 0; i < n; ++i) labels.push_back(std::string(words[i % 10]) + " " + std::to_string(i % 977));
    return labels;
}

// 10,000 labels a frame: each measured (translated through the cache) and
// centred into a cell, then appended to the frame's draw list.
void BM_MeasureAndLayoutLabels(benchmark::State& state) {
    FontSystem fonts;
    if (!set_font_style(fonts, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    const auto style = get_text_style(fonts, "GameText", 9, kStandardStyleWord);
    const auto labels = make_labels(10000);
    UiDrawList list;
    list.reserve(labels.size());
    for (auto _ : state) {
        list.clear();
        for (std::size_t i = 0; i < labels.size(); ++i) {
            const auto s = get_text_style(fonts, "GameText", 9, kStandardStyleWord);
            const TextSize size = measure_ui_text(fonts, s, labels[i]);
            const float cell_x = static_cast<float>(i % 20) * 100.0f;
            const float cell_y = static_cast<float>(i / 20) * 16.0f;
            const float x = std::round(cell_x + (100.0f - static_cast<float>(size.width)) / 2.0f);
            list.push_back(TextCmd{labels[i], s, x, cell_y, 0xFFFFFFFF});
        }
        benchmark::DoNotOptimize(list.data());
    }
    benchmark::DoNotOptimize(style);
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_MeasureAndLayoutLabels)->Unit(benchmark::kMillisecond);

// 1,000 glyphs the atlas has not seen: rasterised and packed.
void BM_RasteriseNewGlyphs(benchmark::State& state) {
    FontSystem fonts;
    if (!set_font_style(fonts, 3)) {
        state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
        return;
    }
    const auto style = get_text_style(fonts, "GameText", 9, kStandardStyleWord);
    std::vector<std::uint16_t> glyphs;
    for (std::uint32_t c = 0xAC00; glyphs.size() < 1000; ++c)  // Hangul syllables
        if (auto g = fonts.raster->glyph_index(fonts.faces[3], c)) glyphs.push_back(g);
    for (auto _ : state) {
        state.PauseTiming();
        reset_glyph_atlas(fonts.atlas);
        state.ResumeTiming();
        for (auto g : glyphs) benchmark::DoNotOptimize(lookup_glyph(fonts, style, 0, g));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 1000);
}
BENCHMARK(BM_RasteriseNewGlyphs)->Unit(benchmark::kMillisecond);

}  // namespace

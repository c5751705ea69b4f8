// Text engine costs per frame: measuring and placing many short labels,
// rasterising glyphs the atlas has not seen yet, and the club and codex
// windows' filled and wrapped texts of a frame (beside the heap calls of the
// texts they return).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include "alloc_count.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "ui/text_templates.hpp"
#include "ui/ui_text_fit.hpp"

// The file's own names, apart from the other files of a unity batch.
namespace vanto::bench_text_layout {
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

// The club and codex windows' filled texts of one frame: 40 member rows,
// 8 battle lines and the 60 visible codex rows' effect and count texts.
struct WindowTextFrame {
    std::vector<std::string> templates;
    std::vector<std::vector<std::string>> args;
    std::vector<std::vector<TemplateValue>> values;  // the same arguments for the older filler
};
WindowTextFrame window_text_frame() {
    WindowTextFrame f;
    const auto add = [&](std::string tpl, std::vector<std::string> a) {
        f.templates.push_back(std::move(tpl));
        f.args.push_back(std::move(a));
    };
    for (int i = 0; i < 40; ++i) add("Do you want to expel '%s'?", {"Member" + std::to_string(i)});
    for (int i = 0; i < 8; ++i)
        add("Kill:%hd(%hd) Death:%hd(%hd)", {std::to_string(i * 3), std::to_string(i), std::to_string(i * 2), "1"});
    for (int i = 0; i < 60; ++i) {
        add("%s +%d", {"Attack", std::to_string(i * 5)});
        add("%d / %d", {std::to_string(i % 6), "5"});
    }
    for (const auto& a : f.args) {
        std::vector<TemplateValue> v;
        for (const std::string& t : a) v.emplace_back(std::string_view(t));
        f.values.push_back(std::move(v));
    }
    return f;
}

// The heap calls of the returned texts themselves: the same results copied
// the way they are built (each text once; a line list line by line), so the
// frame's heap calls beyond this figure are the function's own. Goal: none.
template <class Result>
std::uint64_t returned_texts_heap(const std::vector<Result>& results) {
    const auto before = vanto::bench::heap_calls();
    for (const Result& r : results) {
        if constexpr (std::is_same_v<Result, std::string>) {
            std::string copy(r);
            benchmark::DoNotOptimize(copy.data());
        } else {
            Result copy;
            for (const auto& line : r) copy.push_back(line);
            benchmark::DoNotOptimize(copy.data());
        }
    }
    return (vanto::bench::heap_calls() - before).main_own;
}

template <class Fill>
void run_filled_frames(benchmark::State& state, Fill fill) {
    const WindowTextFrame f = window_text_frame();
    std::vector<std::string> results;
    for (std::size_t i = 0; i < f.templates.size(); ++i) results.push_back(fill(f, i));
    state.counters["returned_texts_heap"] = static_cast<double>(returned_texts_heap(results));
    const auto heap_before = vanto::bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (std::size_t i = 0; i < f.templates.size(); ++i) benchmark::DoNotOptimize(fill(f, i));
        ++frames;
    }
    vanto::bench::report_heap_calls(state, vanto::bench::heap_calls() - heap_before, static_cast<double>(frames), "frame");
    state.counters["texts_per_frame"] = static_cast<double>(f.templates.size());
}

// The windows keep each text they show between frames and format it again in
// its own room: once the texts have their room a frame makes no heap call.
void BM_FormatWindowTextsOfAFrame(benchmark::State& state) {
    const WindowTextFrame f = window_text_frame();
    std::vector<std::string> kept(f.templates.size());
    const auto frame = [&] {
        for (std::size_t i = 0; i < f.templates.size(); ++i) format_printf_text_into(kept[i], f.templates[i], f.args[i]);
        benchmark::DoNotOptimize(kept.data());
    };
    frame();
    state.counters["returned_texts_heap"] = static_cast<double>(returned_texts_heap(kept));
    vanto::bench::run_counted_frames(state, frame);
    state.counters["texts_per_frame"] = static_cast<double>(f.templates.size());
}
BENCHMARK(BM_FormatWindowTextsOfAFrame)->Unit(benchmark::kMicrosecond);

// Each text made anew every frame, as the windows did before they kept them.
void BM_FormatWindowTextsOfAFrameMadeAnew(benchmark::State& state) {
    run_filled_frames(state, [](const WindowTextFrame& f, std::size_t i) {
        return format_printf_text(f.templates[i], f.args[i]);
    });
}
BENCHMARK(BM_FormatWindowTextsOfAFrameMadeAnew)->Unit(benchmark::kMicrosecond);

// The older filler on the same templates and arguments, as the yardstick.
void BM_FormatWindowTextsOfAFrameAnchorFillPrintf(benchmark::State& state) {
    run_filled_frames(state, [](const WindowTextFrame& f, std::size_t i) {
        return fill_printf_template(f.templates[i], f.values[i]);
    });
}
BENCHMARK(BM_FormatWindowTextsOfAFrameAnchorFillPrintf)->Unit(benchmark::kMicrosecond);

// The multi-line texts of a frame: a club notice, six dialog prompts and the
// codex confirmation, wrapped to their boxes.
const std::vector<std::string>& wrapped_frame_texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> t;
        t.push_back("Welcome to the club. Hunting runs every evening at the northern gate; bring potions and "
                    "register your codex items before the weekend.\nThe club war starts on Saturday.\n\nBe there.");
        for (int i = 0; i < 6; ++i)
            t.push_back("Do you want to expel 'Member" + std::to_string(i) +
                        "' from the club? This cannot be undone and the member must wait a day to rejoin.");
        t.push_back("Are you sure you want to register this item?");
        return t;
    }();
    return texts;
}

template <class Wrap>
void run_wrapped_frames(benchmark::State& state, Wrap wrap) {
    FontCell fonts{FontSystem{}};
    {
        auto held = fonts.hold();
        if (!set_font_style(*held, 3)) {
            state.SkipWithError("built-in fonts missing: run scripts/setup.sh");
            return;
        }
    }
    const auto& texts = wrapped_frame_texts();
    std::size_t lines = 0;
    std::vector<std::vector<std::string>> results;
    for (const std::string& t : texts) {
        results.push_back(wrap(fonts, t));
        lines += results.back().size();
    }
    state.counters["returned_texts_heap"] = static_cast<double>(returned_texts_heap(results));
    const auto heap_before = vanto::bench::heap_calls();
    std::uint64_t frames = 0;
    for (auto _ : state) {
        for (const std::string& t : texts) benchmark::DoNotOptimize(wrap(fonts, t));
        ++frames;
    }
    vanto::bench::report_heap_calls(state, vanto::bench::heap_calls() - heap_before, static_cast<double>(frames), "frame");
    state.counters["lines_per_frame"] = static_cast<double>(lines);
}

void BM_WrapWindowTextsOfAFrame(benchmark::State& state) {
    run_wrapped_frames(state, [](FontCell& f, const std::string& t) { return draw_wrapped_text(f, 9, t, 220); });
}
BENCHMARK(BM_WrapWindowTextsOfAFrame)->Unit(benchmark::kMicrosecond);

// The item card's wrapper on the same texts, as the yardstick.
void BM_WrapWindowTextsOfAFrameAnchorWrapLines(benchmark::State& state) {
    run_wrapped_frames(state, [](FontCell& f, const std::string& t) {
        return wrap_text_lines(f, game_text_style(f, 9), t, 220);
    });
}
BENCHMARK(BM_WrapWindowTextsOfAFrameAnchorWrapLines)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vanto::bench_text_layout

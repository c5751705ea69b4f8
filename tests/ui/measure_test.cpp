#include <gtest/gtest.h>

#include <fstream>

#include "data/game_text.hpp"
#include "font_fixture.hpp"
#include "platform/log.hpp"
#include "support/temp_dir.hpp"
#include "ui/font.hpp"

namespace vanto::ui {
namespace {

using test::SfntSpec;

// A face of 1000 units per em whose glyphs advance by distinct amounts:
// at 12 px, A = 6, B = 7, space = 3, .notdef = 12.
SfntSpec latin_spec() {
    SfntSpec s;
    s.advances = {1000, 500, 583, 250};
    s.cmap = {{'A', 1}, {'B', 2}, {' ', 3}};
    return s;
}

class Measure : public ::testing::Test {
protected:
    Measure() : fonts({test::make_face(latin_spec()), nullptr, nullptr, nullptr}) {
        style = get_text_style(fonts, "Label", 9, 0x2028);  // 12 px
    }
    FontSystem fonts;
    std::size_t style = 0;
    test::ScopedEnv no_windir{"WINDIR", std::nullopt};
};

TEST_F(Measure, ControlCharactersAndTheUntranslatedMark) {
    ASSERT_EQ(fonts.style(style).pixel_size, 12);
    struct Case {
        std::string text, same_as;
    } cases[] = {
        {"A\tB", "A B"},
        {"A\r\nB", "AB"},
        {"\xE2\x81\xA3" "AB", "AB"},
        {"", ""},
    };
    for (auto& c : cases) EXPECT_EQ(measure_text(fonts, style, c.text), measure_text(fonts, style, c.same_as)) << c.text;
    EXPECT_EQ(measure_text(fonts, style, "A B"), (TextSize{16, static_cast<std::uint32_t>(fonts.style(style).line_height)}));
    EXPECT_EQ(measure_text(fonts, style, "").width, 0u);
    // A second mark further on is a character like any other.
    SfntSpec with_mark = latin_spec();
    with_mark.cmap[0x2063] = 2;
    FontSystem marked({test::make_face(with_mark), nullptr, nullptr, nullptr});
    const auto s = get_text_style(marked, "Label", 9, 0x2028);
    EXPECT_EQ(measure_text(marked, s, "\xE2\x81\xA3" "A\xE2\x81\xA3").width, 13u);
}

TEST_F(Measure, AsciiNeverFallsBack) {
    EXPECT_EQ(glyph_advance(fonts, style, 'z'), 12);  // glyph 0 of the style's face
    EXPECT_EQ(choose_fallback_face(fonts, style, 'z'), 0u);
    EXPECT_FALSE(fonts.fallback_fonts_loaded);
}

TEST_F(Measure, MissingCharactersUseTheFirstFallbackFaceThatHasThem) {
    test::TempDir dir;
    SfntSpec no_hangul = latin_spec();
    SfntSpec hangul;
    hangul.units_per_em = 2000;
    hangul.advances = {1000, 1800};
    hangul.cmap = {{0xAC00, 1}};
    auto write = [&](const std::filesystem::path& p, const SfntSpec& spec) {
        auto bytes = test::build_sfnt(spec);
        std::ofstream(p, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    };
    write(dir.path() / "latin.ttf", no_hangul);
    write(dir.path() / "hangul.ttf", hangul);
    std::ofstream(dir.path() / "junk.ttf") << "junk";
    test::ScopedEnv list("VANTO_FALLBACK_FONTS", (dir.path() / "missing.ttf").string() + ";;" +
                                                    (dir.path() / "junk.ttf").string() + ";" +
                                                    (dir.path() / "latin.ttf").string() + ";" +
                                                    (dir.path() / "hangul.ttf").string());
    log::Capture cap(log::Level::info);
    const std::uint32_t ga = 0xAC00;
    EXPECT_EQ(choose_fallback_face(fonts, style, ga), 2u);
    EXPECT_TRUE(fonts.fallback_fonts_loaded);
    EXPECT_TRUE(cap.contains("fallback font: " + (dir.path() / "hangul.ttf").string()));
    EXPECT_FALSE(cap.contains("junk.ttf"));
    EXPECT_EQ(glyph_advance(fonts, style, ga), 11);  // 1800 x 12 / 2000 = 10.8, device widths unused
    EXPECT_EQ(measure_text(fonts, style, "A\xEA\xB0\x80").width, 17u);

    // The choice is shared by every style.
    const auto other = get_text_style(fonts, "Other", 20, 0x2028);
    EXPECT_EQ(fonts.fallback_choice.at(ga), 2u);
    EXPECT_EQ(choose_fallback_face(fonts, other, ga), 2u);
    const auto faces_loaded = fonts.fallback_faces.size();

    // A character no face has caches 0 and measures with the style's own face.
    EXPECT_EQ(choose_fallback_face(fonts, style, 0x10FFFD), 0u);
    EXPECT_EQ(fonts.fallback_choice.at(0x10FFFD), 0u);
    EXPECT_EQ(glyph_advance(fonts, style, 0x10FFFD), 12);
    EXPECT_EQ(fonts.fallback_faces.size(), faces_loaded);  // loaded once

    // A font-style change forgets the choices but keeps the faces.
    ASSERT_TRUE(set_font_style(fonts, 3));
    EXPECT_TRUE(fonts.fallback_choice.empty());
    EXPECT_EQ(fonts.fallback_faces.size(), faces_loaded);
    EXPECT_TRUE(fonts.fallback_fonts_loaded);
}

TEST_F(Measure, DeviceWidthsAtTheirPixelSize) {
    SfntSpec spec = latin_spec();
    spec.hdmx = {{12, {9, 4, 5, 2}}};
    FontSystem dev({test::make_face(spec), nullptr, nullptr, nullptr});
    const auto twelve = get_text_style(dev, "Label", 9, 0x2028);
    const auto thirteen = get_text_style(dev, "Label", 10, 0x2028);
    EXPECT_EQ(measure_text(dev, twelve, "AB ").width, 11u);
    EXPECT_EQ(measure_text(dev, thirteen, "AB ").width, 7u + 8u + 3u);  // scaled: 6.5 -> 7, 7.58 -> 8, 3.25 -> 3
    // 256 px and more: a byte cannot name the size, so advances are scaled.
    SfntSpec big = latin_spec();
    big.hdmx = {{0, {1, 1, 1, 1}}};
    FontSystem large({test::make_face(big), nullptr, nullptr, nullptr});
    const auto huge = get_text_style(large, "Label", 192, 0x2028);  // 256 px
    ASSERT_EQ(large.style(huge).pixel_size, 256);
    EXPECT_EQ(glyph_advance(large, huge, 'A'), 128);
}

TEST_F(Measure, SymbolFontsAreRetriedInTheirPrivateRange) {
    SfntSpec spec;
    spec.symbol_cmap = true;
    spec.advances = {1000, 500};
    spec.cmap = {{0xF041, 1}};
    FontSystem sym({test::make_face(spec), nullptr, nullptr, nullptr});
    const auto s = get_text_style(sym, "Label", 9, 0x2028);
    EXPECT_EQ(glyph_advance(sym, s, 'A'), 6);
}

TEST(Translation, TranslatesThroughTheCache) {
    FontSystem fonts;
    EXPECT_EQ(translate_ui_text(fonts, "OK"), nullptr);  // no table: nothing cached
    EXPECT_TRUE(fonts.translations.empty());

    test::ScopedTranslations table({{"OK", "Tamam"}, {"Level", "Seviye"}});
    auto ok = translate_ui_text(fonts, "OK");
    ASSERT_TRUE(ok);
    EXPECT_EQ(*ok, "Tamam");
    EXPECT_EQ(translate_ui_text(fonts, "OK"), ok);  // the same shared text
    EXPECT_EQ(*translate_ui_text(fonts, "  Level :"), "  Seviye:");
    EXPECT_EQ(translate_ui_text(fonts, "12"), nullptr);
    EXPECT_TRUE(fonts.translations.contains(std::string_view("12")));

    const std::size_t before = fonts.translations.size();
    EXPECT_EQ(translate_ui_text(fonts, ""), nullptr);
    EXPECT_EQ(fonts.translations.size(), before);

    const std::string marked = mark_untranslated("OK");
    EXPECT_EQ(marked, "\xE2\x81\xA3OK");
    EXPECT_EQ(translate_ui_text(fonts, marked), nullptr);

    // measure_ui_text measures the translation.
    const auto s = get_text_style(fonts, "GameText", 9, 0x2029);  // no face: 6 px a character
    EXPECT_EQ(measure_ui_text(fonts, s, "OK").width, 30u);
    EXPECT_EQ(measure_ui_text(fonts, s, marked).width, 12u);
    // A caller may hold a translation past the emptying of the cache.
    fonts.translations.clear();
    EXPECT_EQ(*ok, "Tamam");
}

TEST(Translation, ANewTableIsAskedAgain) {
    FontSystem fonts;
    {
        test::ScopedTranslations table({{"Other", "x"}});
        EXPECT_EQ(translate_ui_text(fonts, "Close"), nullptr);
    }
    test::ScopedTranslations table({{"Close", "Kapat"}});
    auto t = translate_ui_text(fonts, "Close");
    ASSERT_TRUE(t);
    EXPECT_EQ(*t, "Kapat");
}

TEST(Translation, AFullCacheStartsOver) {
    FontSystem fonts;
    test::ScopedTranslations table({{"x", "y"}});
    for (std::size_t i = 0; i < kTranslationCacheLimit; ++i) translate_ui_text(fonts, std::to_string(i));
    EXPECT_EQ(fonts.translations.size(), kTranslationCacheLimit);
    translate_ui_text(fonts, "new");
    EXPECT_EQ(fonts.translations.size(), 1u);
    EXPECT_TRUE(fonts.translations.contains(std::string_view("new")));
}

TEST(WindowText, JoinsTheStringsOfAKey) {
    data::GameTextTable table;
    table.entries = {{"TWO", {"A", "B"}}, {"NONE", {}}};
    EXPECT_EQ(lookup_window_text(table, "TWO"), "A B");
    EXPECT_EQ(lookup_window_text(table, "NONE"), "");
    log::Capture cap(log::Level::warn);
    EXPECT_EQ(lookup_window_text(table, "MISSING"), "");
    EXPECT_TRUE(cap.contains("[GAME TEXT ERROR] MISSING 0"));
}

TEST(Utf8, MalformedBytesDecodeAsReplacement) {
    struct Case {
        std::string text;
        std::vector<std::uint32_t> chars;
    } cases[] = {
        {"A\xEA\xB0\x80", {'A', 0xAC00}},
        {"\xC0\x80", {0xFFFD, 0xFFFD}},           // overlong
        {"\xED\xA0\x80", {0xFFFD, 0xFFFD, 0xFFFD}},  // surrogate
        {"\xEA\xB0", {0xFFFD, 0xFFFD}},           // cut short
        {"\xF0\x9F\x98\x80", {0x1F600}},
    };
    for (auto& c : cases) {
        std::vector<std::uint32_t> got;
        for (std::size_t pos = 0; pos < c.text.size();) got.push_back(next_code_point(c.text, pos));
        EXPECT_EQ(got, c.chars);
    }
}

}  // namespace
}  // namespace vanto::ui

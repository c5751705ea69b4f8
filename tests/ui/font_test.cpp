#include "ui/font.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "font_fixture.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "support/temp_dir.hpp"
#include "ui/builtin_fonts.hpp"

namespace vanto::ui {
namespace {

using test::SfntSpec;

std::vector<std::uint8_t> u8s(std::initializer_list<int> v) {
    std::vector<std::uint8_t> out;
    for (int b : v) out.push_back(static_cast<std::uint8_t>(b));
    return out;
}

TEST(FontFace, RefusesWhatIsNotAFont) {
    auto font = test::build_sfnt({});
    auto bad_inner = test::build_ttc({SfntSpec{}});
    bad_inner[12 + 4] = 'X';  // the first font's tag
    auto zero_count = test::build_ttc({SfntSpec{}});
    zero_count[11] = 0;
    auto offset_past_end = test::build_ttc({SfntSpec{}});
    offset_past_end[12] = 0x7F;
    struct Case {
        const char* what;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"empty", {}},
        {"three bytes", u8s({0, 1, 0})},
        {"wOFF", u8s({'w', 'O', 'F', 'F', 0, 0, 0, 0})},
        {"short collection", u8s({'t', 't', 'c', 'f', 0, 1, 0, 0, 0, 0, 0, 1})},
        {"collection of none", zero_count},
        {"collection's font is not sfnt", bad_inner},
        {"collection's offset past the end", offset_past_end},
    };
    for (auto& c : cases) EXPECT_FALSE(load_font_face(c.bytes)) << c.what;
    EXPECT_TRUE(load_font_face(font));
    EXPECT_TRUE(load_font_face(u8s({'t', 'r', 'u', 'e'})));  // a bare tag: a font with no tables
}

TEST(FontFace, CollectionGivesItsFirstFont) {
    SfntSpec first, second;
    first.units_per_em = 1000;
    second.units_per_em = 2048;
    auto bytes = test::build_ttc({first, second});
    auto face = load_font_face(bytes);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->font_offset, 12u + 4 * 2);
    EXPECT_EQ(face->units_per_em, 1000);

    // The rasteriser reads the same font: its first glyph mapping works.
    FontSystem fonts;
    auto shared = std::make_shared<const FontFace>(std::move(*face));
    EXPECT_EQ(fonts.raster->glyph_index(shared, 'A'), 1);
    EXPECT_EQ(fonts.raster->design_advance(shared, 1), 600);
}

TEST(FontFace, MetricsComeFromOs2OrElseHhea) {
    struct Case {
        const char* what;
        std::optional<std::size_t> os2_length;
        std::uint16_t win_ascent;
        std::uint16_t ascent, descent;
    } cases[] = {
        {"OS/2 of 78 bytes", 78, 900, 900, 300},
        {"OS/2 of 76 bytes: no winDescent", 76, 900, 900, 0},
        {"OS/2 of 75 bytes", 75, 900, 800, 200},
        {"winAscent 0", 78, 0, 800, 200},
        {"no OS/2", std::nullopt, 900, 800, 200},
    };
    for (auto& c : cases) {
        SfntSpec spec;
        spec.os2_length = c.os2_length;
        spec.win_ascent = c.win_ascent;
        auto face = load_font_face(test::build_sfnt(spec));
        ASSERT_TRUE(face) << c.what;
        EXPECT_EQ(face->ascent, c.ascent) << c.what;
        EXPECT_EQ(face->descent, c.descent) << c.what;
    }
}

TEST(FontFace, ReadsHeadMaxpHdmxAndGasp) {
    SfntSpec spec;
    spec.advances = {500, 600, 700};
    spec.hdmx = {{12, {6, 7, 8}}, {13, {7, 8, 9}}, {12, {1, 2, 3}}};
    spec.gasp = std::vector<std::pair<std::uint16_t, std::uint16_t>>{{8, 0x0008}, {65535, 0x000F}};
    auto face = load_font_face(test::build_sfnt(spec));
    ASSERT_TRUE(face);
    EXPECT_EQ(face->units_per_em, 1000);
    EXPECT_EQ(face->glyph_count, 3);
    ASSERT_EQ(face->device_widths.size(), 2u);
    EXPECT_EQ(face->device_widths.at(12), (std::vector<std::uint8_t>{1, 2, 3}));  // the later record wins
    EXPECT_EQ(face->device_widths.at(13), (std::vector<std::uint8_t>{7, 8, 9}));
    EXPECT_EQ(face->gasp, (std::vector<GaspRange>{{8, 0x0008}, {65535, 0x000F}}));

    SfntSpec odd;
    odd.head_upem_override = 0;
    odd.extra["gasp"] = u8s({0, 1, 0, 2, 0, 9, 0, 2});  // two ranges, bytes for one
    auto face2 = load_font_face(test::build_sfnt(odd));
    ASSERT_TRUE(face2);
    EXPECT_EQ(face2->units_per_em, 1);
    EXPECT_EQ(face2->gasp, (std::vector<GaspRange>{{9, 2}, {0, 0}}));

    SfntSpec headless;
    headless.with_head = false;
    auto face3 = load_font_face(test::build_sfnt(headless));
    ASSERT_TRUE(face3);
    EXPECT_EQ(face3->units_per_em, 1);
}

TEST(FontFace, TableOutsideTheFileCountsAsAbsent) {
    auto bytes = test::build_sfnt({});
    // Find the OS/2 record and point its length past the end.
    const std::size_t n = static_cast<std::size_t>(bytes[4] << 8 | bytes[5]);
    for (std::size_t i = 0; i < n; ++i) {
        const std::size_t rec = 12 + 16 * i;
        if (std::string(bytes.begin() + static_cast<std::ptrdiff_t>(rec), bytes.begin() + static_cast<std::ptrdiff_t>(rec) + 4) == "OS/2") {
            bytes[rec + 12] = 0x7F;
        }
    }
    auto face = load_font_face(bytes);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->ascent, 800);  // hhea
}

TEST(FontFace, FaceIdsIncrease) {
    auto a = load_font_face(test::build_sfnt({}));
    auto b = load_font_face(test::build_sfnt({}));
    ASSERT_TRUE(a && b);
    EXPECT_GT(b->face_id, a->face_id);
}

TEST(BuiltinFonts, EveryFamilyIsBuiltIn) {
    for (auto f : {BuiltinFont::roboto_regular, BuiltinFont::roboto_bold, BuiltinFont::noto_sans_regular,
                   BuiltinFont::noto_sans_bold, BuiltinFont::pretendard_semibold, BuiltinFont::pretendard_bold}) {
        auto bytes = builtin_font_bytes(f);
        ASSERT_FALSE(bytes.empty()) << "built-in font " << static_cast<int>(f)
                                    << " missing: run scripts/setup.sh and rebuild";
        EXPECT_TRUE(load_font_face(std::vector<std::uint8_t>(bytes.begin(), bytes.end())));
    }
}

TEST(TextStyles, BuiltInFamiliesGiveTheirMetrics) {
    FontSystem fonts;
    ASSERT_TRUE(set_font_style(fonts, 9));  // counts as 3
    EXPECT_EQ(fonts.font_style, 3);
    const auto game = get_text_style(fonts, "GameText", 9, 0x2029);
    EXPECT_EQ(get_text_style(fonts, "GameText", 9, 0x2029), game);
    EXPECT_NE(get_text_style(fonts, "GameText", 9, 0x0021), game);

    struct Case {
        std::uint8_t font_style;
        std::uint16_t px;
        std::int32_t ascent, line;
    } cases[] = {{3, 11, 10, 13}, {1, 12, 11, 14}, {2, 12, 13, 17}, {3, 11, 10, 13}};
    for (auto& c : cases) {
        if (fonts.font_style != c.font_style) {
            ASSERT_TRUE(set_font_style(fonts, c.font_style));
        }
        const TextStyle& s = fonts.style(game);
        EXPECT_EQ(s.pixel_size, c.px) << int(c.font_style);
        EXPECT_EQ(s.ascent, c.ascent) << int(c.font_style);
        EXPECT_EQ(s.line_height, c.line) << int(c.font_style);
        EXPECT_EQ(s.slot, 3u);
        EXPECT_EQ(get_text_style(fonts, "GameText", 9, 0x2029), game);
    }
    const auto ten = get_text_style(fonts, "Label", 10, 0x0020);
    EXPECT_EQ(fonts.style(ten).pixel_size, 12);
    EXPECT_EQ(fonts.style(ten).slot, 0u);
    EXPECT_EQ(fonts.style(get_text_style(fonts, "Label", 10, 0x0021)).slot, 3u);  // the bold bit
}

TEST(TextStyles, RobotoIsNotAntiAliasedAtEightPixelsOrLess) {
    FontSystem fonts;
    ASSERT_TRUE(set_font_style(fonts, 1));
    EXPECT_FALSE(fonts.style(get_text_style(fonts, "GameText", 6, 0x2029)).anti_aliased);  // 8 px
    EXPECT_TRUE(fonts.style(get_text_style(fonts, "GameText", 7, 0x2029)).anti_aliased);   // 9 px
    ASSERT_TRUE(set_font_style(fonts, 3));  // Pretendard has no gasp table
    EXPECT_TRUE(fonts.style(get_text_style(fonts, "GameText", 6, 0x2029)).anti_aliased);
}

TEST(TextStyles, SwitchingTheFontStyleReResolvesInPlaceAndEmptiesCaches) {
    FontSystem fonts;
    ASSERT_TRUE(set_font_style(fonts, 3));
    const auto s = get_text_style(fonts, "GameText", 9, 0x2029);
    EXPECT_EQ(fonts.style(s).pixel_size, 11);
    measure_text(fonts, s, "Ag");
    lookup_glyph(fonts, s, 0, fonts.raster->glyph_index(fonts.faces[3], 'A'));
    fonts.atlas.dirty = false;
    EXPECT_FALSE(fonts.style(s).advances.empty());
    EXPECT_FALSE(fonts.atlas.cache.empty());

    EXPECT_FALSE(set_font_style(fonts, 3));  // no change: caches stay
    EXPECT_FALSE(fonts.style(s).advances.empty());
    EXPECT_FALSE(fonts.atlas.cache.empty());
    EXPECT_FALSE(fonts.atlas.dirty);

    ASSERT_TRUE(set_font_style(fonts, 1));
    EXPECT_EQ(fonts.style(s).pixel_size, 12);
    EXPECT_TRUE(fonts.style(s).advances.empty());
    EXPECT_TRUE(fonts.atlas.cache.empty());
    EXPECT_TRUE(fonts.atlas.dirty);
    EXPECT_EQ(fonts.atlas.cursor_x, 4u);
}

TEST(TextStyles, FontStyleZeroChoosesSlotsByFaceName) {
    SfntSpec a, b;
    a.units_per_em = 1000;
    b.units_per_em = 2000;
    auto face0 = test::make_face(a), face3 = test::make_face(b), face1 = test::make_face(a);
    FontSystem fonts({face0, face1, nullptr, face3});
    struct Case {
        const char* name;
        std::uint32_t word;
        unsigned slot;
    } cases[] = {{"GameText", 0x2029, 3}, {"ReferenceMono", 0x2029, 1}, {"ReferenceTitle", 0x2029, 0},
                 {"Other", 0x0001, 0}, {"gametext", 0x2029, 0}};
    for (auto& c : cases) EXPECT_EQ(fonts.style(get_text_style(fonts, c.name, 9, c.word)).slot, c.slot) << c.name;

    FontSystem no_bold({face0, nullptr, nullptr, nullptr});
    EXPECT_EQ(no_bold.style(get_text_style(no_bold, "GameText", 9, 0x2029)).slot, 0u);
}

TEST(TextStyles, AStyleWithoutAnyFace) {
    FontSystem fonts;
    const auto s = get_text_style(fonts, "GameText", 10, 0x2029);
    EXPECT_EQ(fonts.style(s).pixel_size, 13);
    EXPECT_EQ(fonts.style(s).ascent, 13);
    EXPECT_EQ(fonts.style(s).line_height, 15);
    EXPECT_FALSE(fonts.style(s).anti_aliased);
    EXPECT_EQ(measure_text(fonts, s, "abc"), (TextSize{18, 15}));
}

TEST(TextStyles, ABadIndexOrASecondHoldEndsTheProgram) {
    PanicHook saved = set_panic_hook({});
    FontSystem fonts;
    EXPECT_THROW(fonts.style(0), PanicUnwind);
    FontCell cell{FontSystem{}};
    {
        auto first = cell.hold();
        EXPECT_THROW(cell.hold(), PanicUnwind);
    }
    EXPECT_FALSE(cell.held());
    EXPECT_NO_THROW(cell.hold());
    set_panic_hook(saved);
}

TEST(TextStyles, ZoomScalesCommandsAndInternsTheNewSize) {
    FontCell cell{FontSystem{}};
    std::size_t nine;
    {
        auto fonts = cell.hold();
        nine = get_text_style(*fonts, "GameText", 9, 0x2029);
    }
    UiDrawList list;
    push_quad_command(list, UiRect::from_xywh(2, 4, 10, 10), 0xFFFFFFFF);
    list.push_back(TextCmd{"x", nine, 10.4f, 3.0f, 0xFF000000});
    list.push_back(TriangleCmd{"", {UiPoint{1, 1}, UiPoint{2, 2}, UiPoint{3, 3}}, {}, 0});

    auto before = list;
    rescale_text_styles(cell, list, 1.0f);
    EXPECT_EQ(std::get<TextCmd>(list[1]).x, 10.4f);

    rescale_text_styles(cell, list, 1.5f);
    const auto& img = std::get<ImageCmd>(list[0]);
    EXPECT_EQ(img.corners[0], (UiPoint{3, 6}));
    EXPECT_EQ(img.corners[2], (UiPoint{18, 21}));
    EXPECT_EQ(img.uv, std::get<ImageCmd>(before[0]).uv);
    const auto& text = std::get<TextCmd>(list[1]);
    EXPECT_EQ(text.x, 15.0f);
    EXPECT_EQ(text.y, 4.0f);
    auto fonts = cell.hold();
    EXPECT_EQ(fonts->style(text.style).point_size, 14u);
    EXPECT_EQ(fonts->style(text.style).face_name, "GameText");
    EXPECT_EQ(fonts->style(text.style).style_word, 0x2029u);
    EXPECT_EQ(std::get<TriangleCmd>(list[2]).points[2], (UiPoint{4.5f, 4.5f}));
}

TEST(TextStyles, ZoomStopsInterningAtTheBound) {
    FontCell cell{FontSystem{}};
    std::size_t nine;
    {
        auto fonts = cell.hold();
        nine = get_text_style(*fonts, "GameText", 9, 0x2029);
        for (std::uint32_t p = 100; fonts->styles.size() < kMaxTextStyles; ++p) get_text_style(*fonts, "Filler", p, 0);
    }
    UiDrawList list{TextCmd{"x", nine, 0, 0, 0}};
    log::Capture cap(log::Level::warn);
    rescale_text_styles(cell, list, 3.0f);
    EXPECT_EQ(std::get<TextCmd>(list[0]).style, nine);
    EXPECT_TRUE(cap.contains("text styles in use"));
    EXPECT_EQ(cell.hold()->styles.size(), kMaxTextStyles);
}

TEST(FontFiles, FindsTheInterfaceFontInOrder) {
    test::TempDir dir;
    const auto root = dir.path() / "client";
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::create_directories(dir.path() / "folder.ttf");
    std::ofstream(root / "tahoma.ttf") << "x";
    test::ScopedEnv windir("WINDIR", std::nullopt);
    {
        test::ScopedEnv forced("VANTO_FONT", (dir.path() / "folder.ttf").string());  // a folder: passed over
        EXPECT_EQ(find_system_fonts(root, "Tahoma"), root / "tahoma.ttf");
    }
    std::ofstream(root / "fonts" / "tahoma.ttf") << "x";
    {
        test::ScopedEnv forced("VANTO_FONT", (dir.path() / "missing.ttf").string());
        EXPECT_EQ(find_system_fonts(root, "TAHOMA"), root / "fonts" / "tahoma.ttf");
    }
    std::ofstream(dir.path() / "mine.ttf") << "x";
    test::ScopedEnv forced("VANTO_FONT", (dir.path() / "mine.ttf").string());
    EXPECT_EQ(find_system_fonts(root, "Tahoma"), dir.path() / "mine.ttf");
}

TEST(FontFiles, LoadsTheInterfaceFontOrSaysThereIsNone) {
    test::TempDir dir;
    test::ScopedEnv windir("WINDIR", std::nullopt);
    const auto good = dir.path() / "good.ttf";
    const auto bad = dir.path() / "bad.ttf";
    auto bytes = test::build_sfnt({});
    std::ofstream(good, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    std::ofstream(bad) << "not a font";
    {
        log::Capture cap(log::Level::info);
        auto fonts = load_ui_fonts(good);
        EXPECT_TRUE(fonts.faces[0]);
        EXPECT_EQ(fonts.default_faces[0], fonts.faces[0]);
        EXPECT_FALSE(fonts.faces[1] || fonts.faces[2] || fonts.faces[3]);
        EXPECT_TRUE(cap.contains("font: " + good.string()));
    }
    for (auto path : {std::optional<std::filesystem::path>(bad), std::optional<std::filesystem::path>()}) {
        log::Capture cap(log::Level::info);
        auto fonts = load_ui_fonts(path);
        EXPECT_FALSE(fonts.faces[0]);
        EXPECT_TRUE(cap.contains("no UI font found (tahoma.ttf) - text will not render"));
    }
    // The reference fonts come from the Windows fonts folder.
    std::filesystem::create_directories(dir.path() / "win" / "Fonts");
    std::filesystem::copy_file(good, dir.path() / "win" / "Fonts" / "consolab.ttf");
    test::ScopedEnv win("WINDIR", (dir.path() / "win").string());
    auto fonts = load_ui_fonts(good);
    EXPECT_TRUE(fonts.faces[3]);
    EXPECT_FALSE(fonts.faces[1]);
    // Back to font style 0 restores the loaded faces.
    ASSERT_TRUE(set_font_style(fonts, 2));
    EXPECT_NE(fonts.faces[0], fonts.default_faces[0]);
    ASSERT_TRUE(set_font_style(fonts, 0));
    EXPECT_EQ(fonts.faces, fonts.default_faces);
}

}  // namespace
}  // namespace vanto::ui

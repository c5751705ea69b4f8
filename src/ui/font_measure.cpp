// Glyph advances with fallback faces, measuring, and the translation cache.
#include <cmath>
#include <vector>

#include "data/game_text.hpp"
#include "data/ui_text.hpp"
#include "platform/files.hpp"
#include "platform/log.hpp"
#include "ui/font.hpp"

namespace vanto::ui {

namespace measure_detail {

std::int32_t scaled_advance(RasterContext& raster, const FacePtr& face, std::uint16_t glyph, std::uint16_t pixel_size) {
    const double units = face->units_per_em == 0 ? 1.0 : face->units_per_em;
    const float v = static_cast<float>(static_cast<double>(raster.design_advance(face, glyph)) * pixel_size / units);
    if (std::isnan(v)) return 0;
    const float r = std::round(v);
    if (r >= 2147483647.0f) return INT32_MAX;
    if (r <= -2147483648.0f) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

void load_fallback_fonts(FontSystem& fonts) {
    std::vector<std::filesystem::path> candidates;
    if (auto list = platform::env_var("VANTO_FALLBACK_FONTS")) {
        std::string_view rest = *list;
        while (!rest.empty()) {
            const auto cut = rest.find(';');
            auto piece = rest.substr(0, cut);
            if (!piece.empty()) candidates.emplace_back(std::string(piece));
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
    }
    // The Windows fonts folder only where WINDIR names one; then the usual places
    // of these fonts on Android and Debian.
    if (auto windir = platform::env_var("WINDIR")) {
        const std::filesystem::path folder = std::filesystem::path(*windir) / "Fonts";
        for (const char* name : {"malgun.ttf", "msyh.ttc", "msjh.ttc", "simsun.ttc", "meiryo.ttc", "msgothic.ttc",
                                 "leelawui.ttf", "tahoma.ttf", "seguisym.ttf"})
            candidates.push_back(folder / name);
    }
    for (const char* path :
         {"/system/fonts/NotoSansCJK-Regular.ttc", "/system/fonts/NotoSansKR-Regular.otf",
          "/system/fonts/NotoSansSC-Regular.otf", "/system/fonts/NotoSansThai-Regular.ttf",
          "/system/fonts/DroidSansFallback.ttf", "/system/fonts/DroidSansFallbackFull.ttf",
          "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc",
          "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
        candidates.emplace_back(path);

    for (const auto& path : candidates) {
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) continue;
        auto bytes = platform::read_file(path);
        if (!bytes) continue;
        auto face = load_font_face(std::move(*bytes));
        if (!face) continue;
        log::info(kFontLog, "fallback font: {}", path.string());
        fonts.fallback_faces.push_back(std::make_shared<const FontFace>(std::move(*face)));
    }
}

}  // namespace measure_detail

std::uint32_t choose_fallback_face(FontSystem& fonts, std::size_t style_index, std::uint32_t c) {
    const TextStyle& style = fonts.style(style_index);
    const FacePtr& own = fonts.faces[style.slot];
    if (!own || c < 0x80) return 0;
    if (fonts.raster->glyph_index(own, c) != 0) return 0;
    if (auto hit = fonts.fallback_choice.find(c); hit != fonts.fallback_choice.end()) return hit->second;
    if (!fonts.fallback_fonts_loaded) {
        fonts.fallback_fonts_loaded = true;
        measure_detail::load_fallback_fonts(fonts);
    }
    std::uint32_t result = 0;
    for (std::size_t i = 0; i < fonts.fallback_faces.size(); ++i) {
        if (fonts.raster->glyph_index(fonts.fallback_faces[i], c) != 0) {
            result = static_cast<std::uint32_t>(i + 1);
            break;
        }
    }
    fonts.fallback_choice.emplace(c, result);
    return result;
}

std::int32_t glyph_advance(FontSystem& fonts, std::size_t style_index, std::uint32_t c) {
    {
        const TextStyle& style = fonts.style(style_index);
        if (auto hit = style.advances.find(c); hit != style.advances.end()) return hit->second;
    }
    const std::uint32_t k = choose_fallback_face(fonts, style_index, c);
    TextStyle& style = fonts.style(style_index);
    std::int32_t advance = 0;
    if (k > 0) {
        const FacePtr& face = fonts.fallback_faces[k - 1];
        advance = measure_detail::scaled_advance(*fonts.raster, face, fonts.raster->glyph_index(face, c), style.pixel_size);
    } else if (const FacePtr& face = fonts.faces[style.slot]; !face) {
        advance = style.pixel_size >> 1;
    } else {
        const std::uint16_t g = fonts.raster->glyph_index(face, c);
        const std::vector<std::uint8_t>* widths = nullptr;
        if (style.pixel_size <= 255) {
            if (auto it = face->device_widths.find(static_cast<std::uint8_t>(style.pixel_size)); it != face->device_widths.end())
                widths = &it->second;
        }
        if (widths && g < widths->size() && g < face->glyph_count)
            advance = (*widths)[g];
        else
            advance = measure_detail::scaled_advance(*fonts.raster, face, g, style.pixel_size);
    }
    style.advances.emplace(c, advance);
    return advance;
}

TextSize measure_text(FontSystem& fonts, std::size_t style_index, std::string_view text) {
    const std::uint32_t line_height = static_cast<std::uint32_t>(fonts.style(style_index).line_height);
    if (text.starts_with(kUntranslatedMark)) text.remove_prefix(kUntranslatedMark.size());
    std::uint32_t width = 0;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::uint32_t c = next_code_point(text, pos);
        if (c == 0x0A || c == 0x0D) continue;
        if (c == 0x09) c = 0x20;
        width += static_cast<std::uint32_t>(glyph_advance(fonts, style_index, c));
    }
    return {width, line_height};
}

TextSize measure_ui_text(FontSystem& fonts, std::size_t style_index, std::string_view text) {
    if (auto translated = translate_ui_text(fonts, text)) return measure_text(fonts, style_index, *translated);
    return measure_text(fonts, style_index, text);
}

SharedText translate_ui_text(FontSystem& fonts, std::string_view text) {
    const std::uint32_t generation = data::ui_text_generation();
    if (generation != fonts.translation_generation) {
        fonts.translations.clear();
        fonts.translation_generation = generation;
    }
    if (text.empty() || !data::ui_text_table_present()) return nullptr;
    if (text.starts_with(kUntranslatedMark)) return nullptr;
    if (auto hit = fonts.translations.find(text); hit != fonts.translations.end()) return hit->second;
    SharedText result;
    if (auto found = data::find_ui_translation(text)) result = std::make_shared<const std::string>(std::move(*found));
    if (fonts.translations.size() >= kTranslationCacheLimit) fonts.translations.clear();
    fonts.translations.emplace(std::string(text), result);
    return result;
}

std::string mark_untranslated(std::string_view text) {
    std::string out;
    out.reserve(text.size() + kUntranslatedMark.size());
    out.append(kUntranslatedMark).append(text);
    return out;
}

DrawString marked_draw_text(std::string_view text) {
    DrawString out(kUntranslatedMark);
    out.append(text);
    return out;
}

std::string lookup_window_text(const data::GameTextTable& table, std::string_view key) {
    auto it = table.entries.find(key);
    if (it == table.entries.end()) return data::get_game_text(table, key, 0);
    std::string out;
    for (std::size_t i = 0; i < it->second.size(); ++i) {
        if (i > 0) out.push_back(' ');
        out += it->second[i];
    }
    return out;
}

}  // namespace vanto::ui

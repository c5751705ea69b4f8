#include "ui/font.hpp"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>

#include "platform/files.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/builtin_fonts.hpp"

namespace vanto::ui {

namespace font_detail {

std::atomic<std::uint64_t> g_next_face_id{1};

std::uint16_t be16(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint16_t>(d[at] << 8 | d[at + 1]);
}
std::uint32_t be32(std::span<const std::uint8_t> d, std::size_t at) {
    return static_cast<std::uint32_t>(d[at]) << 24 | static_cast<std::uint32_t>(d[at + 1]) << 16 |
           static_cast<std::uint32_t>(d[at + 2]) << 8 | d[at + 3];
}

bool is_sfnt_tag(std::uint32_t tag) {
    return tag == 0x00010000 || tag == 0x4F54544F /* OTTO */ || tag == 0x74727565 /* true */;
}

// The table's bytes, empty (absent) when its record or data lies outside the file.
std::span<const std::uint8_t> find_table(std::span<const std::uint8_t> d, std::uint32_t offset, const char* tag4) {
    const std::uint32_t want = static_cast<std::uint32_t>(static_cast<unsigned char>(tag4[0])) << 24 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag4[1])) << 16 |
                               static_cast<std::uint32_t>(static_cast<unsigned char>(tag4[2])) << 8 |
                               static_cast<unsigned char>(tag4[3]);
    const std::uint64_t size = d.size();
    if (std::uint64_t{offset} + 6 > size) return {};
    std::size_t lo = 0, hi = be16(d, offset + 4);
    while (lo < hi) {
        const std::size_t mid = (lo + hi) / 2;
        const std::uint64_t rec = std::uint64_t{offset} + 12 + 16 * std::uint64_t{mid};
        if (rec + 16 > size) {
            hi = mid;  // records past the end count as absent
            continue;
        }
        const std::uint32_t tag = be32(d, rec);
        if (tag < want) {
            lo = mid + 1;
        } else if (tag > want) {
            hi = mid;
        } else {
            const std::uint64_t at = be32(d, rec + 8);
            const std::uint64_t len = be32(d, rec + 12);
            if (at + len > size) return {};
            return d.subspan(static_cast<std::size_t>(at), static_cast<std::size_t>(len));
        }
    }
    return {};
}

// Half away from zero, saturating; NaN gives 0.
std::int32_t round_sat(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);
    if (r >= 2147483647.0) return INT32_MAX;
    if (r <= -2147483648.0) return INT32_MIN;
    return static_cast<std::int32_t>(r);
}

unsigned choose_slot(const FontSystem& fonts, std::string_view name, std::uint32_t word) {
    unsigned slot = 0;
    if (fonts.font_style == 0) {
        if (name == "GameText") slot = 3;
        else if (name == "ReferenceMono") slot = 1;
        else if (name == "ReferenceTitle") slot = 2;
    } else if ((word & kStyleBold) != 0 || name == "GameText") {
        slot = 3;
    }
    return fonts.faces[slot] ? slot : 0;
}

std::uint16_t pixel_size_for(std::uint32_t point_size, std::uint8_t font_style) {
    float px = static_cast<float>(point_size * 96u) / 72.0f;
    if (font_style == 3) px *= 0.92f;
    const float r = std::round(px);
    return static_cast<std::uint16_t>(std::clamp(r, 0.0f, 65535.0f));
}

// Fills slot, pixel size and metrics; a style that finds no face keeps its
// metrics, or takes the no-face metrics when `fresh`.
void resolve_style(const FontSystem& fonts, TextStyle& s, bool fresh) {
    s.slot = choose_slot(fonts, s.face_name, s.style_word);
    s.pixel_size = pixel_size_for(s.point_size, fonts.font_style);
    const FacePtr& face = fonts.faces[s.slot];
    if (face) {
        const double scale = static_cast<double>(static_cast<float>(s.pixel_size) / face->units_per_em);
        s.ascent = round_sat(face->ascent * scale);
        s.line_height = round_sat(static_cast<double>(s.ascent) + face->descent * scale);
        if (face->gasp.empty()) {
            s.anti_aliased = true;
        } else {
            s.anti_aliased = false;
            for (const auto& range : face->gasp) {
                if (range.max_ppem >= s.pixel_size) {
                    s.anti_aliased = (range.behaviour & 0x0002) != 0;
                    break;
                }
            }
        }
    } else if (fresh) {
        s.ascent = s.pixel_size;
        s.line_height = s.pixel_size + 2;
        s.anti_aliased = false;
    }
}

std::optional<FontFace> load_builtin(BuiltinFont which) {
    auto bytes = builtin_font_bytes(which);
    return load_font_face(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
}

FacePtr load_face_file(const std::filesystem::path& path) {
    auto bytes = platform::read_file(path);
    if (!bytes) return nullptr;
    auto face = load_font_face(std::move(*bytes));
    if (!face) return nullptr;
    return std::make_shared<const FontFace>(std::move(*face));
}

bool is_existing_file(const std::filesystem::path& p) {
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);  // follows links
}

}  // namespace font_detail

std::optional<FontFace> load_font_face(std::vector<std::uint8_t> bytes) {
    using namespace font_detail;
    std::span<const std::uint8_t> d(bytes);
    if (d.size() < 4) return std::nullopt;
    std::uint32_t offset = 0;
    const std::uint32_t tag = be32(d, 0);
    if (tag == 0x74746366 /* ttcf */) {
        if (d.size() < 16 || be32(d, 8) == 0) return std::nullopt;
        offset = be32(d, 12);
    } else if (!is_sfnt_tag(tag)) {
        return std::nullopt;
    }
    if (std::uint64_t{offset} + 4 > d.size() || !is_sfnt_tag(be32(d, offset))) return std::nullopt;

    FontFace face;
    face.face_id = g_next_face_id.fetch_add(1);
    face.font_offset = offset;

    if (auto head = find_table(d, offset, "head"); head.size() >= 20)
        face.units_per_em = std::max<std::uint16_t>(be16(head, 18), 1);
    if (auto maxp = find_table(d, offset, "maxp"); maxp.size() >= 6) face.glyph_count = be16(maxp, 4);

    auto os2 = find_table(d, offset, "OS/2");
    if (os2.size() > 75 && be16(os2, 74) != 0) {
        face.ascent = be16(os2, 74);
        face.descent = os2.size() >= 78 ? be16(os2, 76) : 0;
    } else if (auto hhea = find_table(d, offset, "hhea"); hhea.size() >= 6) {
        face.ascent = be16(hhea, 4);
        if (hhea.size() >= 8) {
            const auto desc = static_cast<std::int16_t>(be16(hhea, 6));
            face.descent = static_cast<std::uint16_t>(desc < 0 ? -static_cast<std::int32_t>(desc) : desc);
        }
    }

    if (auto hdmx = find_table(d, offset, "hdmx"); hdmx.size() >= 4) {
        const std::uint32_t count = be16(hdmx, 2);
        const std::uint64_t rec_size = hdmx.size() >= 8 ? be32(hdmx, 4) : 0;
        // A later record of a pixel size replaces an earlier one: find the last
        // record of each size first, so overlapping records cost one copy per size.
        std::array<std::optional<std::uint64_t>, 256> last{};
        for (std::uint64_t i = 0; i < count; ++i) {
            const std::uint64_t start = 10 + i * rec_size;
            if (start + face.glyph_count > hdmx.size()) break;
            last[hdmx[static_cast<std::size_t>(8 + i * rec_size)]] = start;
        }
        for (std::size_t ppem = 0; ppem < last.size(); ++ppem) {
            if (!last[ppem]) continue;
            auto widths = hdmx.subspan(static_cast<std::size_t>(*last[ppem]), face.glyph_count);
            face.device_widths[static_cast<std::uint8_t>(ppem)].assign(widths.begin(), widths.end());
        }
    }

    if (auto gasp = find_table(d, offset, "gasp"); !gasp.empty()) {
        const std::uint32_t count = gasp.size() >= 4 ? be16(gasp, 2) : 0;
        auto read = [&](std::size_t at) { return at + 2 <= gasp.size() ? be16(gasp, at) : std::uint16_t{0}; };
        face.gasp.reserve(count);
        for (std::uint32_t i = 0; i < count; ++i) face.gasp.push_back({read(4 + 4 * std::size_t{i}), read(6 + 4 * std::size_t{i})});
    }

    face.data = std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes));
    return face;
}

FontSystem::FontSystem(std::array<FacePtr, 4> loaded)
    : faces(loaded), default_faces(std::move(loaded)), raster(std::make_unique<RasterContext>()) {}

const TextStyle& FontSystem::style(std::size_t index) const {
    if (index >= styles.size()) vanto::panic(fmt::format("text style {} does not exist ({} styles)", index, styles.size()));
    return styles[index];
}

TextStyle& FontSystem::style(std::size_t index) {
    return const_cast<TextStyle&>(static_cast<const FontSystem&>(*this).style(index));
}

FontCell::Hold FontCell::hold() {
    if (held_) vanto::panic("the font system is already held");
    held_ = true;
    return Hold(*this);
}

std::optional<std::filesystem::path> find_system_fonts(const std::filesystem::path& client_root,
                                                       std::string_view family) {
    using font_detail::is_existing_file;
    std::string file(family);
    for (char& c : file)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    file += ".ttf";

    std::vector<std::filesystem::path> candidates;
    if (auto forced = platform::env_var("VANTO_FONT")) candidates.emplace_back(*forced);
    candidates.push_back(client_root / "fonts" / file);
    candidates.push_back(client_root / file);
    if (client_root.has_parent_path() && client_root.parent_path() != client_root) {
        candidates.push_back(client_root.parent_path() / file);
        candidates.push_back(client_root.parent_path() / "fonts" / file);
    }
    // The system fonts folder: the Windows one when WINDIR names it, then the
    // usual Linux font folders.
    if (auto windir = platform::env_var("WINDIR")) candidates.push_back(std::filesystem::path(*windir) / "Fonts" / file);
    if (auto home = platform::env_var("HOME")) candidates.push_back(std::filesystem::path(*home) / ".local/share/fonts" / file);
    candidates.push_back(std::filesystem::path("/usr/local/share/fonts") / file);
    candidates.push_back(std::filesystem::path("/usr/share/fonts/truetype/msttcorefonts") / file);
    candidates.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    candidates.emplace_back("/system/fonts/Roboto-Regular.ttf");

    for (const auto& path : candidates)
        if (is_existing_file(path)) return path;
    return std::nullopt;
}

FontSystem load_ui_fonts(const std::optional<std::filesystem::path>& interface_font) {
    std::array<FacePtr, 4> slots;
    if (interface_font) {
        slots[0] = font_detail::load_face_file(*interface_font);
        if (slots[0]) log::info(kFontLog, "font: {}", interface_font->string());
    }
    if (!slots[0]) log::error(kFontLog, "no UI font found (tahoma.ttf) - text will not render");
    if (auto windir = platform::env_var("WINDIR")) {
        const std::filesystem::path folder = std::filesystem::path(*windir) / "Fonts";
        slots[1] = font_detail::load_face_file(folder / "consola.ttf");
        slots[2] = font_detail::load_face_file(folder / "georgia.ttf");
        slots[3] = font_detail::load_face_file(folder / "consolab.ttf");
    }
    return FontSystem(std::move(slots));
}

bool set_font_style(FontSystem& fonts, std::uint8_t style) {
    const std::uint8_t s = std::min<std::uint8_t>(style, 3);
    if (s == fonts.font_style) return false;
    if (s == 0) {
        fonts.faces = fonts.default_faces;
    } else {
        static constexpr BuiltinFont kRegular[] = {BuiltinFont::roboto_regular, BuiltinFont::noto_sans_regular,
                                                   BuiltinFont::pretendard_semibold};
        static constexpr BuiltinFont kBold[] = {BuiltinFont::roboto_bold, BuiltinFont::noto_sans_bold,
                                                BuiltinFont::pretendard_bold};
        auto regular = font_detail::load_builtin(kRegular[s - 1]);
        auto bold = font_detail::load_builtin(kBold[s - 1]);
        if (!regular || !bold) {
            // The frame asks for the configured style every frame: say it once.
            static std::atomic<bool> said{false};
            if (!said.exchange(true)) log::warn(kFontLog, "built-in font family {} is missing from this build", s);
            return false;
        }
        auto reg = std::make_shared<const FontFace>(std::move(*regular));
        fonts.faces = {reg, reg, reg, std::make_shared<const FontFace>(std::move(*bold))};
    }
    fonts.font_style = s;
    for (auto& st : fonts.styles) {
        font_detail::resolve_style(fonts, st, false);
        st.advances.clear();
    }
    fonts.fallback_choice.clear();
    fonts.raster = std::make_unique<RasterContext>();
    reset_glyph_atlas(fonts.atlas);
    return true;
}

namespace font_detail {

std::optional<std::size_t> find_style(const FontSystem& fonts, std::string_view name, std::uint32_t point_size,
                                      std::uint32_t word) {
    for (std::size_t i = 0; i < fonts.styles.size(); ++i) {
        const auto& s = fonts.styles[i];
        if (s.point_size == point_size && s.style_word == word && s.face_name == name) return i;
    }
    return std::nullopt;
}

}  // namespace font_detail

std::size_t get_text_style(FontSystem& fonts, std::string_view face_name, std::uint32_t point_size,
                           std::uint32_t style_word) {
    if (auto found = font_detail::find_style(fonts, face_name, point_size, style_word)) return *found;
    TextStyle s;
    s.face_name = std::string(face_name);
    s.point_size = point_size;
    s.style_word = style_word;
    font_detail::resolve_style(fonts, s, true);
    fonts.styles.push_back(std::move(s));
    return fonts.styles.size() - 1;
}

void set_glyph_scale(FontSystem& fonts, float scale) {
    const float s = std::isnan(scale) ? 1.0f : std::clamp(scale, 1.0f, 4.0f);
    if (std::fabs(s - fonts.atlas.glyph_scale) < 0.0001f) return;
    fonts.atlas.glyph_scale = s;
    reset_glyph_atlas(fonts.atlas);
}

float FontCellPixelScale::pixel_scale() const { return cell_.hold()->atlas.glyph_scale; }

void FontCellPixelScale::set_pixel_scale(float scale) {
    auto fonts = cell_.hold();
    set_glyph_scale(*fonts, scale);
}

void rescale_text_styles(FontCell& cell, std::span<UiDrawCmd> commands, float factor) {
    if (!(factor > 1.0f)) return;
    auto fonts = cell.hold();
    bool warned = false;
    for (auto& cmd : commands) {
        if (auto* img = std::get_if<ImageCmd>(&cmd)) {
            for (auto& p : img->corners) p = {p.x * factor, p.y * factor};
        } else if (auto* tri = std::get_if<TriangleCmd>(&cmd)) {
            for (auto& p : tri->points) p = {p.x * factor, p.y * factor};
        } else {
            auto& text = std::get<TextCmd>(cmd);
            text.x = std::floor(text.x * factor);
            text.y = std::floor(text.y * factor);
            const TextStyle& old = fonts->style(text.style);
            const double scaled = std::round(static_cast<double>(old.point_size) * factor);
            const auto p = static_cast<std::uint32_t>(std::clamp(scaled, 0.0, 4294967295.0));
            if (p == old.point_size) continue;
            const std::string name = old.face_name;
            const std::uint32_t word = old.style_word;
            if (auto found = font_detail::find_style(*fonts, name, p, word)) {
                text.style = *found;
            } else if (fonts->styles.size() < kMaxTextStyles) {
                text.style = get_text_style(*fonts, name, p, word);
            } else if (!warned) {
                warned = true;
                log::warn(kFontLog, "{} text styles in use: zoomed text keeps its unzoomed size", kMaxTextStyles);
            }
        }
    }
}

}  // namespace vanto::ui

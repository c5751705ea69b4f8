#include "sfnt_builder.hpp"

#include <algorithm>

namespace vanto::test {

namespace sfnt_detail {

struct Out {
    std::vector<std::uint8_t> b;
    void u8(unsigned v) { b.push_back(static_cast<std::uint8_t>(v)); }
    void u16(unsigned v) { u8(v >> 8); u8(v); }
    void i16(int v) { u16(static_cast<unsigned>(v) & 0xFFFF); }
    void u32(std::uint32_t v) { u16(v >> 16); u16(v & 0xFFFF); }
    void pad_to(std::size_t n) { if (b.size() < n) b.resize(n, 0); }
    void put16(std::size_t at, unsigned v) { b[at] = static_cast<std::uint8_t>(v >> 8); b[at + 1] = static_cast<std::uint8_t>(v); }
};

std::vector<std::uint8_t> make_cmap(const SfntSpec& s) {
    // One format 4 subtable: a segment per character, then the 0xFFFF end segment.
    std::vector<std::pair<std::uint32_t, std::uint16_t>> map(s.cmap.begin(), s.cmap.end());
    const unsigned segs = static_cast<unsigned>(map.size()) + 1;
    Out sub;
    sub.u16(4);
    sub.u16(0);  // length, filled below
    sub.u16(0);
    sub.u16(segs * 2);
    unsigned search = 1, selector = 0;
    while (search * 2 <= segs) { search *= 2; ++selector; }
    sub.u16(search * 2);
    sub.u16(selector);
    sub.u16(segs * 2 - search * 2);
    for (auto& [c, g] : map) sub.u16(c);
    sub.u16(0xFFFF);
    sub.u16(0);
    for (auto& [c, g] : map) sub.u16(c);
    sub.u16(0xFFFF);
    for (auto& [c, g] : map) sub.u16((g - c) & 0xFFFF);
    sub.u16(1);
    for (unsigned i = 0; i < segs; ++i) sub.u16(0);
    sub.put16(2, static_cast<unsigned>(sub.b.size()));

    Out t;
    t.u16(0);
    t.u16(1);
    t.u16(3);
    t.u16(s.symbol_cmap ? 0 : 1);
    t.u32(12);
    t.b.insert(t.b.end(), sub.b.begin(), sub.b.end());
    return t.b;
}

std::vector<std::uint8_t> make_glyph(const std::array<std::int16_t, 4>& box) {
    Out g;
    g.i16(1);
    g.i16(box[0]); g.i16(box[1]); g.i16(box[2]); g.i16(box[3]);
    g.u16(3);      // end point of the one contour
    g.u16(0);      // no instructions
    for (int i = 0; i < 4; ++i) g.u8(0x01);  // on curve, 16-bit deltas
    const int xs[4] = {box[0], box[0], box[2], box[2]};
    const int ys[4] = {box[1], box[3], box[3], box[1]};
    int px = 0, py = 0;
    for (int x : xs) { g.i16(x - px); px = x; }
    for (int y : ys) { g.i16(y - py); py = y; }
    if (g.b.size() % 2) g.u8(0);
    return g.b;
}

}  // namespace sfnt_detail

std::vector<std::uint8_t> build_sfnt(const SfntSpec& s, std::uint32_t base) {
    using sfnt_detail::Out;
    const unsigned glyphs = static_cast<unsigned>(s.advances.size());
    std::map<std::string, std::vector<std::uint8_t>> tables = s.extra;

    if (s.with_head) {
        Out h;
        h.u32(0x00010000); h.u32(0x00010000); h.u32(0); h.u32(0x5F0F3CF5);
        h.u16(0x000B);
        h.u16(s.head_upem_override ? *s.head_upem_override : s.units_per_em);
        h.pad_to(36);
        h.i16(0); h.i16(-300); h.i16(1000); h.i16(1000);  // bounding box
        h.u16(0); h.u16(8); h.i16(2);
        h.i16(1);  // long loca offsets
        h.i16(0);
        tables["head"] = h.b;
    }
    {
        Out h;
        h.u32(0x00010000);
        h.i16(s.hhea_ascender); h.i16(s.hhea_descender); h.i16(0);
        h.u16(*std::max_element(s.advances.begin(), s.advances.end()));
        h.pad_to(34);
        h.u16(glyphs);
        tables["hhea"] = h.b;
    }
    {
        Out m;
        m.u32(0x00010000);
        m.u16(glyphs);
        m.pad_to(32);
        tables["maxp"] = m.b;
    }
    {
        Out m;
        for (std::size_t g = 0; g < s.advances.size(); ++g) {
            auto box = s.boxes.find(static_cast<std::uint16_t>(g));
            m.u16(s.advances[g]);
            m.i16(box == s.boxes.end() ? 0 : box->second[0]);  // left side bearing = xMin
        }
        tables["hmtx"] = m.b;
    }
    {
        Out glyf, loca;
        for (unsigned g = 0; g < glyphs; ++g) {
            loca.u32(static_cast<std::uint32_t>(glyf.b.size()));
            if (auto it = s.boxes.find(static_cast<std::uint16_t>(g)); it != s.boxes.end()) {
                auto bytes = sfnt_detail::make_glyph(it->second);
                glyf.b.insert(glyf.b.end(), bytes.begin(), bytes.end());
            }
        }
        loca.u32(static_cast<std::uint32_t>(glyf.b.size()));
        if (glyf.b.empty()) glyf.u32(0);
        tables["glyf"] = glyf.b;
        tables["loca"] = loca.b;
    }
    tables["cmap"] = sfnt_detail::make_cmap(s);
    if (s.os2_length) {
        Out o;
        o.u16(0);
        o.pad_to(74);
        o.u16(s.win_ascent);
        o.u16(s.win_descent);
        o.b.resize(*s.os2_length, 0);
        tables["OS/2"] = o.b;
    }
    if (!s.hdmx.empty()) {
        Out h;
        const std::uint32_t rec = (2 + glyphs + 3) / 4 * 4;
        h.u16(0);
        h.u16(static_cast<unsigned>(s.hdmx.size()));
        h.u32(rec);
        for (auto& [ppem, widths] : s.hdmx) {
            const std::size_t start = h.b.size();
            h.u8(ppem);
            h.u8(*std::max_element(widths.begin(), widths.end()));
            for (unsigned g = 0; g < glyphs; ++g) h.u8(g < widths.size() ? widths[g] : 0);
            h.pad_to(start + rec);
        }
        tables["hdmx"] = h.b;
    }
    if (s.gasp) {
        Out g;
        g.u16(1);
        g.u16(static_cast<unsigned>(s.gasp->size()));
        for (auto& [ppem, flags] : *s.gasp) { g.u16(ppem); g.u16(flags); }
        tables["gasp"] = g.b;
    }

    Out f;
    f.u32(0x00010000);
    const unsigned n = static_cast<unsigned>(tables.size());
    f.u16(n);
    f.u16(0); f.u16(0); f.u16(0);
    std::uint32_t at = base + 12 + 16 * n;
    std::vector<std::uint8_t> data;
    for (auto& [tag, bytes] : tables) {  // std::map keeps the tags sorted
        std::string t = tag;
        t.resize(4, ' ');
        for (char c : t) f.u8(static_cast<unsigned char>(c));
        f.u32(0);
        f.u32(at + static_cast<std::uint32_t>(data.size()));
        f.u32(static_cast<std::uint32_t>(bytes.size()));
        data.insert(data.end(), bytes.begin(), bytes.end());
        while (data.size() % 4) data.push_back(0);
    }
    f.b.insert(f.b.end(), data.begin(), data.end());
    return f.b;
}

std::vector<std::uint8_t> build_ttc(const std::vector<SfntSpec>& fonts) {
    using sfnt_detail::Out;
    Out out;
    out.u32(0x74746366);
    out.u32(0x00010000);
    out.u32(static_cast<std::uint32_t>(fonts.size()));
    const std::uint32_t header = 12 + 4 * static_cast<std::uint32_t>(fonts.size());
    std::vector<std::vector<std::uint8_t>> built;
    std::uint32_t at = header;
    for (auto& f : fonts) {
        out.u32(at);
        built.push_back(build_sfnt(f, at));
        at += static_cast<std::uint32_t>(built.back().size());
    }
    for (auto& b : built) out.b.insert(out.b.end(), b.begin(), b.end());
    return out.b;
}

}  // namespace vanto::test

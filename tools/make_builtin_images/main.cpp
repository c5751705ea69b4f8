// Draws the interface images built into the program as placeholder art at
// their fixed sizes and cell layouts, and writes them as PNG files:
//
//   make_builtin_images <output folder>     (normally assets/images)
//
// The art is deliberately plain: frames, slots, gauges and simple icons, each
// cell numbered where windows pick cells by index, so a developer can see which
// cell a window draws.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb_easy_font.h>
#pragma GCC diagnostic pop
#include <stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "render/builtin_images.hpp"

namespace {

struct Colour {
    float r, g, b, a;
};

constexpr Colour rgb(unsigned hex, float a = 1.0f) {
    return {float((hex >> 16) & 255) / 255.0f, float((hex >> 8) & 255) / 255.0f, float(hex & 255) / 255.0f, a};
}

// The house palette of the placeholder art.
constexpr Colour kPanel = rgb(0x1C2230);
constexpr Colour kPanelLight = rgb(0x2B3446);
constexpr Colour kEdge = rgb(0x5A6478);
constexpr Colour kGold = rgb(0xD5B479);
constexpr Colour kGoldDark = rgb(0x8C6A2E);
constexpr Colour kTeal = rgb(0x3FB6A8);
constexpr Colour kRed = rgb(0xC8503C);
constexpr Colour kBlue = rgb(0x4A7FD0);
constexpr Colour kGreen = rgb(0x5CBF5C);
constexpr Colour kPurple = rgb(0x9A6AD0);
constexpr Colour kWhite = rgb(0xF0F0F0);
constexpr Colour kGrey = rgb(0x9098A8);
constexpr Colour kClear = {0, 0, 0, 0};

const Colour kAccents[] = {kGold, kTeal, kRed, kBlue, kGreen, kPurple, kWhite, kGrey};

Colour with_alpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }
Colour mix(Colour a, Colour b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

struct Vec {
    float x, y;
};

class Canvas {
public:
    Canvas(int w, int h, Colour fill) : w_(w), h_(h), px_(std::size_t(w) * h, fill) {}
    int width() const { return w_; }
    int height() const { return h_; }

    // Blends `c` with `coverage` (0..1) over the texel (source over).
    void blend(int x, int y, Colour c, float coverage) {
        if (x < 0 || y < 0 || x >= w_ || y >= h_ || coverage <= 0.0f) return;
        Colour& d = px_[std::size_t(y) * w_ + x];
        const float sa = c.a * std::min(coverage, 1.0f);
        const float oa = sa + d.a * (1.0f - sa);
        if (oa <= 0.0f) return;
        d.r = (c.r * sa + d.r * d.a * (1.0f - sa)) / oa;
        d.g = (c.g * sa + d.g * d.a * (1.0f - sa)) / oa;
        d.b = (c.b * sa + d.b * d.a * (1.0f - sa)) / oa;
        d.a = oa;
    }

    // Fills the shape given by a signed distance (negative inside) over a box,
    // with one texel of anti-aliasing at the edge.
    void shape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf,
               const std::function<Colour(float, float)>& paint) {
        const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
        const int ix1 = std::min(w_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(h_ - 1, int(std::ceil(y1)) + 1);
        for (int y = iy0; y <= iy1; ++y)
            for (int x = ix0; x <= ix1; ++x) {
                const float px = float(x) + 0.5f, py = float(y) + 0.5f;
                const float d = sdf(px, py);
                if (d < 0.5f) blend(x, y, paint(px, py), std::clamp(0.5f - d, 0.0f, 1.0f));
            }
    }
    void shape(float x0, float y0, float x1, float y1, const std::function<float(float, float)>& sdf, Colour c) {
        shape(x0, y0, x1, y1, sdf, [c](float, float) { return c; });
    }

    std::vector<unsigned char> bytes(int channels) const {
        std::vector<unsigned char> out;
        out.reserve(px_.size() * std::size_t(channels));
        for (const Colour& c : px_) {
            auto q = [](float v) { return (unsigned char)std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f); };
            out.push_back(q(c.r));
            out.push_back(q(c.g));
            out.push_back(q(c.b));
            if (channels == 4) out.push_back(c.a <= 0.0f ? 0 : q(c.a));
        }
        return out;
    }

private:
    int w_, h_;
    std::vector<Colour> px_;
};

// ---- distance functions ----

float sd_round_box(float px, float py, float cx, float cy, float hw, float hh, float r) {
    const float qx = std::abs(px - cx) - hw + r, qy = std::abs(py - cy) - hh + r;
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

float sd_segment(float px, float py, Vec a, Vec b, float half_width) {
    const float bax = b.x - a.x, bay = b.y - a.y, pax = px - a.x, pay = py - a.y;
    const float t = std::clamp((pax * bax + pay * bay) / std::max(bax * bax + bay * bay, 1e-6f), 0.0f, 1.0f);
    const float dx = pax - bax * t, dy = pay - bay * t;
    return std::sqrt(dx * dx + dy * dy) - half_width;
}

// Signed distance to a simple polygon (even-odd inside test).
float sd_polygon(float px, float py, const std::vector<Vec>& v) {
    float d = 1e9f;
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        d = std::min(d, sd_segment(px, py, v[j], v[i], 0.0f));
        if ((v[i].y > py) != (v[j].y > py) && px < (v[j].x - v[i].x) * (py - v[i].y) / (v[j].y - v[i].y) + v[i].x)
            inside = !inside;
    }
    return inside ? -d : d;
}

// ---- drawing helpers ----

void rect(Canvas& c, float x0, float y0, float x1, float y1, Colour col) {
    c.shape(x0, y0, x1, y1, [=](float px, float py) { return sd_round_box(px, py, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, 0); }, col);
}

void round_rect(Canvas& c, float x0, float y0, float x1, float y1, float r, Colour col) {
    c.shape(x0, y0, x1, y1, [=](float px, float py) { return sd_round_box(px, py, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r); }, col);
}

void round_rect_gradient(Canvas& c, float x0, float y0, float x1, float y1, float r, Colour top, Colour bottom) {
    c.shape(x0, y0, x1, y1, [=](float px, float py) { return sd_round_box(px, py, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2, r); },
            [=](float, float py) { return mix(top, bottom, std::clamp((py - y0) / std::max(y1 - y0, 1.0f), 0.0f, 1.0f)); });
}

void round_frame(Canvas& c, float x0, float y0, float x1, float y1, float r, float width, Colour col) {
    c.shape(x0, y0, x1, y1, [=](float px, float py) {
        const float d = sd_round_box(px, py, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - width / 2, (y1 - y0) / 2 - width / 2, std::max(r - width / 2, 0.0f));
        return std::abs(d) - width / 2;
    }, col);
}

void circle(Canvas& c, float cx, float cy, float r, Colour col) {
    c.shape(cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; }, col);
}

void radial(Canvas& c, float cx, float cy, float r, Colour inner, Colour outer) {
    c.shape(cx - r, cy - r, cx + r, cy + r, [=](float px, float py) { return std::hypot(px - cx, py - cy) - r; },
            [=](float px, float py) { return mix(inner, outer, std::clamp(std::hypot(px - cx, py - cy) / r, 0.0f, 1.0f)); });
}

void ring(Canvas& c, float cx, float cy, float r, float width, Colour col) {
    c.shape(cx - r - width, cy - r - width, cx + r + width, cy + r + width,
            [=](float px, float py) { return std::abs(std::hypot(px - cx, py - cy) - r) - width / 2; }, col);
}

void line(Canvas& c, Vec a, Vec b, float width, Colour col) {
    c.shape(std::min(a.x, b.x) - width, std::min(a.y, b.y) - width, std::max(a.x, b.x) + width, std::max(a.y, b.y) + width,
            [=](float px, float py) { return sd_segment(px, py, a, b, width / 2); }, col);
}

void polygon(Canvas& c, std::vector<Vec> v, Colour col) {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    for (auto p : v) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    c.shape(x0, y0, x1, y1, [v = std::move(v)](float px, float py) { return sd_polygon(px, py, v); }, col);
}

std::vector<Vec> star_points(float cx, float cy, float r, float inner, int points) {
    std::vector<Vec> v;
    for (int i = 0; i < points * 2; ++i) {
        const float a = float(i) * 3.14159265f / float(points) - 3.14159265f / 2;
        const float rr = i % 2 == 0 ? r : r * inner;
        v.push_back({cx + std::cos(a) * rr, cy + std::sin(a) * rr});
    }
    return v;
}

// Text in the built-in bitmap font, `scale` texels per font unit, centred on (cx, cy).
void text(Canvas& c, const std::string& s, float cx, float cy, float scale, Colour col) {
    std::vector<char> buf(s.size() * 400 + 1000);
    std::string copy = s;
    const int n = stb_easy_font_print(0, 0, copy.data(), nullptr, buf.data(), int(buf.size()));
    const float w = float(stb_easy_font_width(copy.data())) * scale;
    const float h = 7.0f * scale;
    const float ox = cx - w / 2, oy = cy - h / 2;
    struct V {
        float x, y, z;
        unsigned char rgba[4];
    };
    const V* v = reinterpret_cast<const V*>(buf.data());
    for (int q = 0; q < n; ++q) {
        const V* quad = v + 4 * q;
        // Whole texels: neighbouring quads of one letter then meet without a seam.
        rect(c, std::round(ox + quad[0].x * scale), std::round(oy + quad[0].y * scale), std::round(ox + quad[2].x * scale),
             std::round(oy + quad[2].y * scale), col);
    }
}

// ---- icons ----

enum Glyph {
    sword, shield, potion, star, heart, gear, close, check, arrow_up, arrow_right, plus, minus, gem, coin, bag,
    book, pin, bubble, person, people, trophy, lock, clock, bolt, glyph_count
};

// Drawn only where a sheet names the cell for it (outside the cycling glyphs).
constexpr int kArrowLeftGlyph = 1000;

void glyph(Canvas& c, int g, float cx, float cy, float s, Colour col) {
    const float r = s / 2;
    const float lw = std::max(s * 0.09f, 1.0f);
    if (g == kArrowLeftGlyph) {
        polygon(c, {{cx - r * 0.75f, cy}, {cx, cy - r * 0.6f}, {cx, cy - r * 0.22f}, {cx + r * 0.7f, cy - r * 0.22f}, {cx + r * 0.7f, cy + r * 0.22f}, {cx, cy + r * 0.22f}, {cx, cy + r * 0.6f}}, col);
        return;
    }
    switch (Glyph(g % glyph_count)) {
        case sword:
            line(c, {cx - r * 0.6f, cy + r * 0.6f}, {cx + r * 0.7f, cy - r * 0.7f}, lw * 1.4f, col);
            line(c, {cx - r * 0.55f, cy + r * 0.1f}, {cx - r * 0.1f, cy + r * 0.55f}, lw * 1.2f, col);
            break;
        case shield:
            polygon(c, {{cx - r * 0.7f, cy - r * 0.7f}, {cx + r * 0.7f, cy - r * 0.7f}, {cx + r * 0.6f, cy + r * 0.1f}, {cx, cy + r * 0.8f}, {cx - r * 0.6f, cy + r * 0.1f}}, col);
            break;
        case potion:
            circle(c, cx, cy + r * 0.25f, r * 0.55f, col);
            rect(c, cx - r * 0.18f, cy - r * 0.75f, cx + r * 0.18f, cy - r * 0.2f, col);
            break;
        case star: polygon(c, star_points(cx, cy + r * 0.05f, r * 0.85f, 0.45f, 5), col); break;
        case heart:
            circle(c, cx - r * 0.32f, cy - r * 0.2f, r * 0.38f, col);
            circle(c, cx + r * 0.32f, cy - r * 0.2f, r * 0.38f, col);
            polygon(c, {{cx - r * 0.68f, cy - r * 0.05f}, {cx + r * 0.68f, cy - r * 0.05f}, {cx, cy + r * 0.75f}}, col);
            break;
        case gear:
            polygon(c, star_points(cx, cy, r * 0.8f, 0.72f, 8), col);
            circle(c, cx, cy, r * 0.25f, kPanel);
            break;
        case close:
            line(c, {cx - r * 0.55f, cy - r * 0.55f}, {cx + r * 0.55f, cy + r * 0.55f}, lw * 1.5f, col);
            line(c, {cx + r * 0.55f, cy - r * 0.55f}, {cx - r * 0.55f, cy + r * 0.55f}, lw * 1.5f, col);
            break;
        case check:
            line(c, {cx - r * 0.6f, cy}, {cx - r * 0.15f, cy + r * 0.5f}, lw * 1.5f, col);
            line(c, {cx - r * 0.15f, cy + r * 0.5f}, {cx + r * 0.65f, cy - r * 0.55f}, lw * 1.5f, col);
            break;
        case arrow_up:
            polygon(c, {{cx, cy - r * 0.75f}, {cx + r * 0.6f, cy}, {cx + r * 0.22f, cy}, {cx + r * 0.22f, cy + r * 0.7f}, {cx - r * 0.22f, cy + r * 0.7f}, {cx - r * 0.22f, cy}, {cx - r * 0.6f, cy}}, col);
            break;
        case arrow_right:
            polygon(c, {{cx + r * 0.75f, cy}, {cx, cy + r * 0.6f}, {cx, cy + r * 0.22f}, {cx - r * 0.7f, cy + r * 0.22f}, {cx - r * 0.7f, cy - r * 0.22f}, {cx, cy - r * 0.22f}, {cx, cy - r * 0.6f}}, col);
            break;
        case plus:
            rect(c, cx - r * 0.65f, cy - lw, cx + r * 0.65f, cy + lw, col);
            rect(c, cx - lw, cy - r * 0.65f, cx + lw, cy + r * 0.65f, col);
            break;
        case minus: rect(c, cx - r * 0.65f, cy - lw, cx + r * 0.65f, cy + lw, col); break;
        case gem:
            polygon(c, {{cx - r * 0.7f, cy - r * 0.2f}, {cx - r * 0.35f, cy - r * 0.6f}, {cx + r * 0.35f, cy - r * 0.6f}, {cx + r * 0.7f, cy - r * 0.2f}, {cx, cy + r * 0.75f}}, col);
            break;
        case coin:
            circle(c, cx, cy, r * 0.75f, col);
            ring(c, cx, cy, r * 0.55f, lw, mix(col, kPanel, 0.45f));
            break;
        case bag:
            circle(c, cx, cy + r * 0.2f, r * 0.6f, col);
            polygon(c, {{cx - r * 0.3f, cy - r * 0.7f}, {cx + r * 0.3f, cy - r * 0.7f}, {cx + r * 0.15f, cy - r * 0.3f}, {cx - r * 0.15f, cy - r * 0.3f}}, col);
            break;
        case book:
            round_rect(c, cx - r * 0.65f, cy - r * 0.7f, cx + r * 0.65f, cy + r * 0.7f, r * 0.08f, col);
            rect(c, cx - r * 0.05f, cy - r * 0.7f, cx + r * 0.05f, cy + r * 0.7f, kPanel);
            break;
        case pin:
            circle(c, cx, cy - r * 0.2f, r * 0.5f, col);
            polygon(c, {{cx - r * 0.42f, cy}, {cx + r * 0.42f, cy}, {cx, cy + r * 0.8f}}, col);
            circle(c, cx, cy - r * 0.2f, r * 0.2f, kPanel);
            break;
        case bubble:
            round_rect(c, cx - r * 0.75f, cy - r * 0.6f, cx + r * 0.75f, cy + r * 0.3f, r * 0.25f, col);
            polygon(c, {{cx - r * 0.4f, cy + r * 0.2f}, {cx, cy + r * 0.2f}, {cx - r * 0.5f, cy + r * 0.7f}}, col);
            break;
        case person:
            circle(c, cx, cy - r * 0.35f, r * 0.3f, col);
            round_rect(c, cx - r * 0.55f, cy + r * 0.05f, cx + r * 0.55f, cy + r * 0.75f, r * 0.3f, col);
            break;
        case people:
            circle(c, cx - r * 0.35f, cy - r * 0.3f, r * 0.24f, col);
            circle(c, cx + r * 0.35f, cy - r * 0.3f, r * 0.24f, col);
            round_rect(c, cx - r * 0.75f, cy + r * 0.02f, cx + r * 0.05f, cy + r * 0.7f, r * 0.25f, col);
            round_rect(c, cx - r * 0.05f, cy + r * 0.02f, cx + r * 0.75f, cy + r * 0.7f, r * 0.25f, col);
            break;
        case trophy:
            polygon(c, {{cx - r * 0.55f, cy - r * 0.7f}, {cx + r * 0.55f, cy - r * 0.7f}, {cx + r * 0.35f, cy}, {cx - r * 0.35f, cy}}, col);
            rect(c, cx - r * 0.1f, cy, cx + r * 0.1f, cy + r * 0.45f, col);
            rect(c, cx - r * 0.4f, cy + r * 0.45f, cx + r * 0.4f, cy + r * 0.65f, col);
            break;
        case lock:
            ring(c, cx, cy - r * 0.2f, r * 0.35f, lw * 1.3f, col);
            round_rect(c, cx - r * 0.6f, cy - r * 0.1f, cx + r * 0.6f, cy + r * 0.7f, r * 0.1f, col);
            break;
        case clock:
            ring(c, cx, cy, r * 0.65f, lw, col);
            line(c, {cx, cy}, {cx, cy - r * 0.45f}, lw, col);
            line(c, {cx, cy}, {cx + r * 0.35f, cy}, lw, col);
            break;
        case bolt:
            polygon(c, {{cx + r * 0.15f, cy - r * 0.8f}, {cx - r * 0.45f, cy + r * 0.1f}, {cx - r * 0.05f, cy + r * 0.1f}, {cx - r * 0.2f, cy + r * 0.8f}, {cx + r * 0.45f, cy - r * 0.15f}, {cx + r * 0.05f, cy - r * 0.15f}}, col);
            break;
        case glyph_count: break;
    }
}

// A square cell: a framed slot with an icon and its index in the corner.
void icon_cell(Canvas& c, float x, float y, float size, int index, int glyph_id, Colour accent, bool number = true) {
    const float m = size * 0.06f;
    round_rect_gradient(c, x + m, y + m, x + size - m, y + size - m, size * 0.12f, kPanelLight, kPanel);
    round_frame(c, x + m, y + m, x + size - m, y + size - m, size * 0.12f, std::max(size * 0.03f, 1.0f), with_alpha(accent, 0.9f));
    glyph(c, glyph_id, x + size / 2, y + size / 2, size * 0.56f, accent);
    if (number && size >= 48) text(c, std::to_string(index), x + size * 0.2f, y + size * 0.2f, std::max(size / 64.0f, 1.0f), kWhite);
}

// An arc of a circle as short strokes, angles in radians (0 right, clockwise
// on the image since y grows downwards).
void arc(Canvas& c, float cx, float cy, float r, float from, float to, float width, Colour col) {
    const int steps = 24;
    for (int i = 0; i < steps; ++i) {
        const float a = from + (to - from) * float(i) / steps, b = from + (to - from) * float(i + 1) / steps;
        line(c, {cx + std::cos(a) * r, cy + std::sin(a) * r}, {cx + std::cos(b) * r, cy + std::sin(b) * r}, width, col);
    }
}

// The voice controls' pictures, centred on (cx, cy) in a cell of side s.
void microphone(Canvas& c, float cx, float cy, float s, Colour col) {
    const float head = 0.11f * s;
    round_rect(c, cx - head, cy - 0.27f * s, cx + head, cy + 0.07f * s, head, col);
    arc(c, cx, cy - 0.02f * s, 0.18f * s, 0.0f, 3.14159265f, 0.035f * s, col);
    line(c, {cx, cy + 0.16f * s}, {cx, cy + 0.27f * s}, 0.035f * s, col);
    line(c, {cx - 0.1f * s, cy + 0.27f * s}, {cx + 0.1f * s, cy + 0.27f * s}, 0.035f * s, col);
}

void loudspeaker(Canvas& c, float cx, float cy, float s, Colour col, bool waves) {
    const float x = cx - 0.06f * s;
    rect(c, x - 0.2f * s, cy - 0.08f * s, x - 0.08f * s, cy + 0.08f * s, col);
    polygon(c, {{x - 0.09f * s, cy - 0.08f * s}, {x + 0.08f * s, cy - 0.22f * s}, {x + 0.08f * s, cy + 0.22f * s},
                {x - 0.09f * s, cy + 0.08f * s}},
            col);
    if (!waves) return;
    for (const float r : {0.14f, 0.24f}) arc(c, x + 0.08f * s, cy, r * s, -0.75f, 0.75f, 0.035f * s, col);
}

void struck_through(Canvas& c, float cx, float cy, float s) {
    line(c, {cx - 0.27f * s, cy - 0.27f * s}, {cx + 0.27f * s, cy + 0.27f * s}, 0.1f * s, rgb(0x101010));
    line(c, {cx - 0.27f * s, cy - 0.27f * s}, {cx + 0.27f * s, cy + 0.27f * s}, 0.06f * s, rgb(0xE04030));
}

void voice_badge(Canvas& c, float cx, float cy, float s) {
    circle(c, cx, cy, 0.46f * s, rgb(0x15181E));
    ring(c, cx, cy, 0.45f * s, 0.02f * s, with_alpha(kEdge, 0.9f));
}

void icon_grid(Canvas& c, int cols, int rows, int first_glyph) {
    const float cw = float(c.width()) / float(cols), ch = float(c.height()) / float(rows);
    const float s = std::min(cw, ch);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < cols; ++col) {
            const int i = row * cols + col;
            icon_cell(c, float(col) * cw + (cw - s) / 2, float(row) * ch + (ch - s) / 2, s, i, first_glyph + i,
                      kAccents[std::size_t(i) % std::size(kAccents)]);
        }
}

// The smith in one cell of the 4 x 2 sheet: row 0 the hammer at four points
// of its swing, row 1 the poses (0 success, arms up; 1 grade lost, bowed; 2
// grade kept, hammer lowered). The cell's number in its corner.
void forge_smith(Canvas& c, float x, float y, float cw, float ch, int row, int col) {
    const float u = ch / 100;  // the figure stands about 75 units tall
    const float fx = x + cw / 2, ground = y + ch - 4 * u;
    const Colour skin = rgb(0xD9A27A), apron = rgb(0x6A3E22), iron = rgb(0x9098A8);
    const bool bowed = row == 1 && col == 1;
    const float lean = bowed ? 8 * u : 0;
    const float hip = ground - 24 * u, shoulder = hip - 26 * u + (bowed ? 6 * u : 0);
    const Vec head{fx + lean, shoulder - 10 * u};
    line(c, {fx - 6 * u, ground}, {fx - 4 * u, hip}, 6 * u, apron);
    line(c, {fx + 6 * u, ground}, {fx + 4 * u, hip}, 6 * u, apron);
    polygon(c, {{fx - 11 * u, hip}, {fx + 11 * u, hip}, {fx + 9 * u + lean, shoulder}, {fx - 9 * u + lean, shoulder}}, apron);
    circle(c, head.x, head.y, 8 * u, skin);
    const Vec arm{fx + 8 * u + lean, shoulder + 3 * u};
    if (row == 0) {
        // The swing: raised, over the shoulder, coming down, on the anvil.
        static constexpr float kAngles[4] = {-2.4f, -1.6f, -0.7f, 0.25f};
        const float a = kAngles[col];
        const Vec hand{arm.x + std::cos(a) * 18 * u, arm.y + std::sin(a) * 18 * u};
        line(c, arm, hand, 4 * u, skin);
        const Vec head_of_hammer{hand.x + std::cos(a) * 12 * u, hand.y + std::sin(a) * 12 * u};
        line(c, hand, head_of_hammer, 2.5f * u, rgb(0x8C6A2E));
        const float px = -std::sin(a) * 6 * u, py = std::cos(a) * 6 * u;
        line(c, {head_of_hammer.x - px, head_of_hammer.y - py}, {head_of_hammer.x + px, head_of_hammer.y + py}, 6 * u, iron);
    } else if (col == 0) {
        for (const float side : {-1.0f, 1.0f}) line(c, {fx + side * 8 * u, shoulder + 3 * u}, {fx + side * 16 * u, shoulder - 18 * u}, 4 * u, skin);
        glyph(c, check, fx + 30 * u, shoulder - 8 * u, 16 * u, kGreen);
    } else {
        line(c, arm, {arm.x + 6 * u, hip + 4 * u}, 4 * u, skin);
        line(c, {arm.x + 6 * u, hip + 4 * u}, {arm.x + 10 * u, ground - 2 * u}, 2.5f * u, rgb(0x8C6A2E));
        rect(c, arm.x + 6 * u, ground - 6 * u, arm.x + 16 * u, ground - 1 * u, iron);
        if (col == 1) glyph(c, close, fx + 24 * u, shoulder - 20 * u, 12 * u, kRed);
        else glyph(c, minus, fx + 24 * u, shoulder - 20 * u, 12 * u, kGrey);
    }
    text(c, std::to_string(row * 4 + col), x + 10 * u, y + 10 * u, std::max(u, 1.0f), kWhite);
}

void forge_smith_sheet(Canvas& c) {
    const float cw = float(c.width()) / 4, ch = float(c.height()) / 2;
    // Three poses: the last cell of row 1 stays empty.
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < (row == 0 ? 4 : 3); ++col) forge_smith(c, float(col) * cw, float(row) * ch, cw, ch, row, col);
}

// The 16 frames of the spark and the flash: a white burst that grows and
// fades (the forge tints it), numbered.
void forge_flash_sheet(Canvas& c) {
    const float cell = float(c.width()) / 4;
    for (int k = 0; k < 16; ++k) {
        const float x = float(k % 4) * cell, y = float(k / 4) * cell, cx = x + cell / 2, cy = y + cell / 2;
        const float t = float(k) / 15, r = cell * (0.12f + 0.34f * t), fade = 1 - 0.8f * t;
        radial(c, cx, cy, r, rgb(0xFFFFFF, 0.95f * fade), rgb(0xFFFFFF, 0.0f));
        for (int ray = 0; ray < 8; ++ray) {
            const float a = float(ray) * 3.14159265f / 4 + t;
            line(c, {cx + std::cos(a) * r * 0.5f, cy + std::sin(a) * r * 0.5f}, {cx + std::cos(a) * r * 1.05f, cy + std::sin(a) * r * 1.05f},
                 cell * 0.02f, rgb(0xFFFFFF, 0.8f * fade));
        }
        text(c, std::to_string(k), x + cell * 0.1f, y + cell * 0.1f, 2, rgb(0xFFFFFF, 0.7f));
    }
}

// A single round button with an icon.
void round_button(Canvas& c, int glyph_id, Colour accent) {
    const float cx = float(c.width()) / 2, cy = float(c.height()) / 2, r = float(c.width()) * 0.46f;
    radial(c, cx, cy, r, kPanelLight, kPanel);
    ring(c, cx, cy, r - r * 0.05f, r * 0.08f, accent);
    glyph(c, glyph_id, cx, cy, r * 1.1f, accent);
}

void background(Canvas& c, Colour top, Colour bottom, Colour lattice) {
    const float w = float(c.width()), h = float(c.height());
    c.shape(0, 0, w, h, [](float, float) { return -10.0f; }, [=](float, float py) { return mix(top, bottom, py / h); });
    const float step = std::max(w, h) / 12.0f;
    for (float d = -h; d < w + h; d += step) {
        line(c, {d, 0}, {d + h, h}, 2, lattice);
        line(c, {d, h}, {d + h, 0}, 2, lattice);
    }
}

void title(Canvas& c, const std::string& s, float cy, Colour col) {
    const float scale = std::max(1.0f, float(c.width()) / (float(s.size()) * 6.0f * 1.6f));
    text(c, s, float(c.width()) / 2, cy, scale, col);
}

// The cell centres of the 5 × 5 field icon sheets, at the 1254-texel scale.
constexpr float kFieldCentres[5] = {148, 389, 626, 865, 1105};
constexpr float kFieldCell = 208;

// A round gauge filled from the bottom to `fill`.
void orb_gauge(Canvas& c, float cx, float cy, float r, float fill, Colour liquid) {
    circle(c, cx, cy, r, rgb(0x0C1018, 0.9f));
    const float top = cy + r - 2 * r * fill;
    c.shape(cx - r, top, cx + r, cy + r, [=](float px, float py) { return std::max(std::hypot(px - cx, py - cy) - r * 0.92f, top - py); },
            [=](float, float py) { return mix(mix(liquid, kWhite, 0.25f), liquid, std::clamp((py - top) / (2 * r), 0.0f, 1.0f)); });
    ring(c, cx, cy, r, std::max(r * 0.08f, 1.0f), kGold);
}

// A horizontal bar gauge filled from the left to `fill`.
void bar_gauge(Canvas& c, float x0, float y0, float x1, float y1, float fill, Colour liquid) {
    const float r = (y1 - y0) / 2;
    round_rect(c, x0, y0, x1, y1, r, rgb(0x0C1018, 0.9f));
    const float m = std::max(r * 0.2f, 1.0f);
    round_rect_gradient(c, x0 + m, y0 + m, x0 + m + (x1 - x0 - 2 * m) * fill, y1 - m, r - m, mix(liquid, kWhite, 0.3f), liquid);
    round_frame(c, x0, y0, x1, y1, r, std::max(r * 0.15f, 1.0f), kEdge);
}

// The action sheets' cells that windows pick by meaning: 4 closes, 5 goes
// on (next page, turn right, one more), 6 goes back (previous page, turn
// left, one less). The other cells cycle through the glyphs.
int action_cell_glyph(int k, int first_glyph) {
    switch (k) {
        case 4: return close;
        case 5: return arrow_right;
        case 6: return kArrowLeftGlyph;
        default: return first_glyph + k;
    }
}

void field_sheet(Canvas& c, float scale, int first_glyph, bool flat, bool gauges) {
    for (int row = 0; row < 5; ++row)
        for (int col = 0; col < 5; ++col) {
            const int k = row * 5 + col;
            const int g = gauges ? first_glyph + k : action_cell_glyph(k, first_glyph);
            // The named cells are white: the windows tint them with their own colour.
            const bool named = !gauges && g != first_glyph + k;
            const float s = kFieldCell * scale;
            const float x = kFieldCentres[col] * scale - s / 2, y = kFieldCentres[row] * scale - s / 2;
            const Colour accent = named ? kWhite : kAccents[std::size_t(k) % 6];
            if (gauges && k < 10) {
                // Row 0: round gauges (health, mana, stamina, experience, cooldown);
                // row 1: bar gauges at the same fills.
                const Colour liquids[] = {kRed, kBlue, kGreen, kGold, kPurple};
                const float fills[] = {0.8f, 0.6f, 0.45f, 0.3f, 1.0f};
                if (k < 5) orb_gauge(c, x + s / 2, y + s / 2, s * 0.42f, fills[k], liquids[k]);
                else bar_gauge(c, x + s * 0.04f, y + s * 0.38f, x + s * 0.96f, y + s * 0.62f, fills[k - 5], liquids[k - 5]);
                text(c, std::to_string(k), x + s * 0.12f, y + s * 0.12f, std::max(scale * 2.0f, 1.0f), kWhite);
            } else if (flat) {
                glyph(c, g, x + s / 2, y + s / 2, s * 0.7f, accent);
                text(c, std::to_string(k), x + s * 0.12f, y + s * 0.12f, std::max(scale * 2.0f, 1.0f), kWhite);
            } else {
                icon_cell(c, x, y, s, k, g, accent);
            }
        }
}

void draw_image(const vanto::render::BuiltinImage& image, Canvas& c) {
    const std::string name(image.name);
    const float w = float(c.width()), h = float(c.height());
    const float cx = w / 2, cy = h / 2;
    if (name == "@aim-area.png") {
        radial(c, cx, cy, w * 0.48f, rgb(0xE06040, 0.15f), rgb(0xE06040, 0.45f));
        ring(c, cx, cy, w * 0.47f, w * 0.015f, rgb(0xFF9060, 0.95f));
    } else if (name == "@aim-lock.png") {
        ring(c, cx, cy, w * 0.32f, w * 0.05f, kRed);
        for (Vec d : {Vec{1, 0}, Vec{-1, 0}, Vec{0, 1}, Vec{0, -1}})
            line(c, {cx + d.x * w * 0.22f, cy + d.y * w * 0.22f}, {cx + d.x * w * 0.47f, cy + d.y * w * 0.47f}, w * 0.05f, kRed);
        circle(c, cx, cy, w * 0.04f, kRed);
    } else if (name == "@aim-range.png") {
        for (int i = 0; i < 48; i += 2) {
            const float a0 = float(i) * 3.14159265f / 24, a1 = float(i + 1) * 3.14159265f / 24;
            const float r = w * 0.47f;
            line(c, {cx + std::cos(a0) * r, cy + std::sin(a0) * r}, {cx + std::cos(a1) * r, cy + std::sin(a1) * r}, w * 0.014f, rgb(0xFFD070, 0.9f));
        }
    } else if (name == "@auto-radius.png") {
        circle(c, cx, cy, w * 0.48f, rgb(0x5CBF5C, 0.12f));
        ring(c, cx, cy, w * 0.475f, w * 0.012f, rgb(0x7CE07C, 0.9f));
    } else if (name == "@battlepass-cards.png") {
        const Colour tiers[] = {kGrey, kBlue, kPurple, kGold};
        for (int i = 0; i < 4; ++i) {
            const float x0 = w / 4 * float(i);
            round_rect_gradient(c, x0 + 20, 20, x0 + w / 4 - 20, h * 0.75f - 20, 28, mix(tiers[i], kPanel, 0.35f), kPanel);
            round_frame(c, x0 + 20, 20, x0 + w / 4 - 20, h * 0.75f - 20, 28, 10, tiers[i]);
            const int card_glyphs[] = {star, gem, trophy, bolt};
            glyph(c, card_glyphs[i], x0 + w / 8, h * 0.33f, w / 8, tiers[i]);
            text(c, "CARD " + std::to_string(i), x0 + w / 8, h * 0.62f, 4, kWhite);
            round_rect_gradient(c, x0 + 30, h * 0.751f + 60, x0 + w / 4 - 30, h * 0.999f - 60, 60, tiers[i], mix(tiers[i], kPanel, 0.5f));
            text(c, "BUTTON", x0 + w / 8, h * 0.875f, 4, kPanel);
        }
    } else if (name == "@battlepass-crest.png") {
        glyph(c, shield, cx, cy, w * 0.95f, kGoldDark);
        glyph(c, shield, cx, cy, w * 0.8f, kGold);
        glyph(c, star, cx, cy - h * 0.05f, w * 0.4f, kPanel);
    } else if (name == "@battlepass-hero.png") {
        background(c, rgb(0x3A2A5A), rgb(0x12101E), rgb(0xFFFFFF, 0.05f));
        title(c, "BATTLE PASS", h * 0.45f, kGold);
    } else if (name == "@battlepass-lock.png") {
        circle(c, cx, cy, w * 0.47f, rgb(0x000000, 0.55f));
        glyph(c, lock, cx, cy, w * 0.7f, kGrey);
    } else if (name == "@chat-ui.png") {
        // Two rows: line backgrounds and the input bar on the left half, channel icons on the right.
        round_rect(c, 4, 4, w / 2 - 4, h / 2 - 4, 10, rgb(0x000000, 0.45f));
        round_rect(c, 4, h / 2 + 4, w / 2 - 4, h - 4, 10, rgb(0x2B3446, 0.85f));
        round_frame(c, 4, h / 2 + 4, w / 2 - 4, h - 4, 10, 2, kEdge);
        for (int i = 0; i < 4; ++i) icon_cell(c, w / 2 + float(i % 2) * 64, float(i / 2) * 64, 64, i, bubble + i, kAccents[std::size_t(i)]);
    } else if (name == "@pandora-fx.png") {
        // Four cells the opening sequence picks by texture rectangle: the beams
        // (left half), the halo (third quarter, top), the ring burst (third
        // quarter, bottom; the codex's burst too) and the star (last quarter,
        // top); the last quarter's bottom is unused. All white, each fading
        // out before its cell's edge, so the window's tints colour them and no
        // seam shows when a cell is drawn rotated or scaled.
        constexpr float kTau = 6.2831853f;
        const Vec beam_centre{256, 256};
        constexpr int kBeams = 10;
        constexpr float kBeamLength = 250, kBeamSpread = 0.08f;
        for (int k = 0; k < kBeams; ++k) {
            const float a = float(k) * kTau / kBeams, len = k % 2 == 0 ? kBeamLength : 0.8f * kBeamLength;
            std::vector<Vec> beam{beam_centre,
                                  {beam_centre.x + std::cos(a - kBeamSpread) * len, beam_centre.y + std::sin(a - kBeamSpread) * len},
                                  {beam_centre.x + std::cos(a + kBeamSpread) * len, beam_centre.y + std::sin(a + kBeamSpread) * len}};
            c.shape(0, 0, 512, 512, [beam = std::move(beam)](float px, float py) { return sd_polygon(px, py, beam); },
                    [=](float px, float py) {
                        const float d = std::hypot(px - beam_centre.x, py - beam_centre.y) / len;
                        return rgb(0xFFFFFF, 0.85f * std::pow(std::clamp(1.0f - d, 0.0f, 1.0f), 1.4f));
                    });
        }
        radial(c, beam_centre.x, beam_centre.y, 70, rgb(0xFFFFFF, 0.9f), rgb(0xFFFFFF, 0.0f));
        radial(c, 640, 128, 124, rgb(0xFFFFFF, 0.95f), rgb(0xFFFFFF, 0.0f));
        const float ring_x = 640, ring_y = 384, ring_r = 92, ring_soft = 22;
        c.shape(ring_x - 128, ring_y - 128, ring_x + 128, ring_y + 128,
                [=](float px, float py) { return std::abs(std::hypot(px - ring_x, py - ring_y) - ring_r) - ring_soft; },
                [=](float px, float py) {
                    const float off = std::abs(std::hypot(px - ring_x, py - ring_y) - ring_r) / ring_soft;
                    return rgb(0xFFFFFF, 0.95f * (1.0f - off) * (1.0f - off));
                });
        ring(c, ring_x, ring_y, ring_r, 6, rgb(0xFFFFFF, 0.95f));
        radial(c, 896, 128, 56, rgb(0xFFFFFF, 0.8f), rgb(0xFFFFFF, 0.0f));
        polygon(c, star_points(896, 128, 116, 0.14f, 4), rgb(0xFFFFFF, 0.95f));
    } else if (name == "@codex-fx.png") {
        for (int i = 0; i < 2; ++i) {
            const float x = w / 4 + float(i) * w / 2;
            radial(c, x, cy, h * 0.48f, rgb(i == 0 ? 0xFFF0C0 : 0xC0E8FF, 0.9f), rgb(0xFFD070, 0.0f));
            if (i == 1)
                for (int k = 0; k < 12; ++k) {
                    const float a = float(k) * 3.14159265f / 6;
                    line(c, {x, cy}, {x + std::cos(a) * h * 0.47f, cy + std::sin(a) * h * 0.47f}, h * 0.02f, rgb(0xFFFFFF, 0.35f));
                }
        }
    } else if (name == "@currency-native-hd.png") {
        // Gold coin on texels 146..742, premium coin on 1030..1626 (both axes from 146).
        for (int i = 0; i < 2; ++i) {
            const float x = i == 0 ? 444 : 1328;
            const Colour face = i == 0 ? kGold : kTeal;
            circle(c, x, 444, 298, mix(face, kPanel, 0.45f));
            circle(c, x, 444, 270, face);
            ring(c, x, 444, 210, 14, mix(face, kPanel, 0.35f));
            glyph(c, i == 0 ? coin : gem, x, 444, 260, mix(face, kWhite, 0.4f));
        }
    } else if (name == "@event-icons.png") {
        icon_grid(c, 7, 1, star);
    } else if (name == "@field-actions.png" || name == "@field-actions-flat.png") {
        field_sheet(c, w / 1254.0f, sword, name.find("flat") != std::string::npos, false);
    } else if (name == "@field-hud.png" || name == "@field-hud-flat.png") {
        field_sheet(c, w / 1254.0f, heart, name.find("flat") != std::string::npos, true);
    } else if (name == "@field-npc.png") {
        background(c, rgb(0x2A3040), rgb(0x10141C), rgb(0xFFFFFF, 0.04f));
    } else if (name == "@forge-anvil.png") {
        polygon(c, {{w * 0.2f, h * 0.15f}, {w * 0.8f, h * 0.15f}, {w * 0.72f, h * 0.45f}, {w * 0.6f, h * 0.5f}, {w * 0.62f, h * 0.85f},
                    {w * 0.38f, h * 0.85f}, {w * 0.4f, h * 0.5f}, {w * 0.28f, h * 0.45f}},
                kGrey);
        line(c, {w * 0.2f, h * 0.15f}, {w * 0.8f, h * 0.15f}, 4, kWhite);
    } else if (name == "@forge-bg.png") {
        background(c, rgb(0x2A1A14), rgb(0x5A2A14), rgb(0xFFB060, 0.05f));
        radial(c, cx, h, h * 0.6f, rgb(0xFF8030, 0.6f), rgb(0xFF8030, 0.0f));
    } else if (name == "@forge-result.png") {
        forge_flash_sheet(c);
    } else if (name == "@forge-smith.png") {
        forge_smith_sheet(c);
    } else if (name == "@hud-attack-round.png" || name == "@hud-attack.png") {
        if (name == "@hud-attack.png") {
            round_rect_gradient(c, w * 0.06f, h * 0.06f, w * 0.94f, h * 0.94f, w * 0.2f, rgb(0x7A2A20), rgb(0x3A1410));
            round_frame(c, w * 0.06f, h * 0.06f, w * 0.94f, h * 0.94f, w * 0.2f, w * 0.04f, kGold);
            glyph(c, sword, cx, cy, w * 0.6f, kWhite);
        } else {
            round_button(c, sword, kRed);
        }
    } else if (name == "@hud-chatbar.png") {
        round_rect(c, 2, 2, w - 2, h - 2, h * 0.3f, rgb(0x10141C, 0.8f));
        round_frame(c, 2, 2, w - 2, h - 2, h * 0.3f, 2, kEdge);
    } else if (name == "@hud-flat.png") {
        icon_grid(c, 10, 1, sword);
    } else if (name == "@hud-mini.png") {
        icon_grid(c, 5, 1, pin);
    } else if (name == "@hud-ring-edge.png") {
        ring(c, cx, cy, w * 0.45f, w * 0.04f, kGold);
    } else if (name == "@hud-ring.png") {
        ring(c, cx, cy, w * 0.38f, w * 0.16f, rgb(0x1C2230, 0.85f));
        ring(c, cx, cy, w * 0.46f, w * 0.02f, kEdge);
    } else if (name == "@hud-slot.png" || name == "@menu-select.png") {
        const bool select = name == "@menu-select.png";
        const float m = w * 0.06f;
        if (!select) round_rect_gradient(c, m, m, w - m, h - m, w * 0.14f, kPanelLight, kPanel);
        else round_rect(c, m, m, w - m, h - m, w * 0.14f, rgb(0xD5B479, 0.18f));
        round_frame(c, m, m, w - m, h - m, w * 0.14f, w * 0.04f, select ? kGold : kEdge);
    } else if (name == "@inventory-array.png") {
        for (int i = 0; i < 4; ++i) round_rect(c, 10 + float(i % 2) * 24, 10 + float(i / 2) * 24, 30 + float(i % 2) * 24, 30 + float(i / 2) * 24, 3, kGrey);
    } else if (name == "@inventory-frame.png" || name == "@menu-panel.png") {
        // Nine-slice frame: a header band in the top 56 texels, a foot in the bottom 56.
        round_rect(c, 0, 0, w, h, 18, rgb(0x141A24, 0.96f));
        round_rect_gradient(c, 0, 0, w, 56, 18, kPanelLight, rgb(0x141A24, 0.96f));
        rect(c, 12, 54, w - 12, 56, with_alpha(kGold, 0.7f));
        rect(c, 12, h - 56, w - 12, h - 54, with_alpha(kEdge, 0.7f));
        round_frame(c, 0, 0, w, h, 18, 4, kEdge);
        round_frame(c, 6, 6, w - 6, h - 6, 14, 2, with_alpha(kGold, 0.6f));
        for (Vec p : {Vec{18, 18}, Vec{w - 18, 18}, Vec{18, h - 18}, Vec{w - 18, h - 18}})
            polygon(c, {{p.x, p.y - 8}, {p.x + 8, p.y}, {p.x, p.y + 8}, {p.x - 8, p.y}}, kGold);
    } else if (name == "@inventory-gray-atlas.png") {
        c.shape(0, 0, w, h, [](float, float) { return -10.0f; }, rgb(0x202020));
        const float cell = w / 6;
        for (int i = 0; i < 36; ++i) icon_cell(c, float(i % 6) * cell, float(i / 6) * cell, cell, i, i, kGrey);
    } else if (name == "@inventory-icons.png") {
        icon_grid(c, 8, 3, sword);
    } else if (name == "@inventory-slots.png") {
        // 4 × 4 cells of 128: slot states, then buttons (cell 11 the normal button).
        for (int n = 0; n < 16; ++n) {
            const float x = float(n % 4) * 128, y = float(n / 4) * 128;
            const Colour edge = n < 8 ? kAccents[std::size_t(n)] : (n == 11 ? kGold : kEdge);
            if (n < 8) {
                round_rect_gradient(c, x + 6, y + 6, x + 122, y + 122, 14, kPanelLight, kPanel);
                round_frame(c, x + 6, y + 6, x + 122, y + 122, 14, 4, edge);
            } else {
                round_rect_gradient(c, x + 6, y + 30, x + 122, y + 98, 20, mix(edge, kPanel, 0.4f), kPanel);
                round_frame(c, x + 6, y + 30, x + 122, y + 98, 20, 3, edge);
            }
        }
    } else if (name == "@map-performance.png") {
        icon_grid(c, 2, 1, bolt);
    } else if (name == "@menu-badge.png") {
        circle(c, cx, cy, w * 0.45f, kRed);
        text(c, "!", cx, cy, 2, kWhite);
    } else if (name == "@menu-divider.png") {
        c.shape(0, h / 2 - 1.5f, w, h / 2 + 1.5f, [=](float, float py) { return std::abs(py - h / 2) - 1.0f; },
                [=](float px, float) { return with_alpha(kGold, 1.0f - std::abs(px - w / 2) / (w / 2)); });
        polygon(c, {{cx, cy - 8}, {cx + 8, cy}, {cx, cy + 8}, {cx - 8, cy}}, kGold);
    } else if (name == "@menu-icons.png") {
        icon_grid(c, 6, 5, sword);
    } else if (name == "@native-gold.png" || name == "@native-premium.png") {
        const Colour face = name == "@native-gold.png" ? kGold : kTeal;
        circle(c, 6.5f, 6.5f, 6.2f, mix(face, kPanel, 0.4f));
        circle(c, 6.5f, 6.5f, 5.0f, face);
        circle(c, 5.2f, 5.2f, 1.5f, mix(face, kWhite, 0.6f));
    } else if (name == "@pandora-box.png") {
        // One column per box kind (normal, rare, free): the body in the top
        // row, its lid in the bottom row at the same place in its cell, since
        // the window draws both over one rectangle and lifts the lid alone.
        const Colour kinds[] = {kGold, kPurple, kBlue};
        for (int k = 0; k < 3; ++k) {
            const float x = float(k) * 512;
            const Colour col = kinds[k];
            round_rect_gradient(c, x + 96, 200, x + 416, 440, 24, col, mix(col, kPanel, 0.6f));
            rect(c, x + 236, 200, x + 276, 440, with_alpha(kGold, 0.9f));
            round_rect(c, x + 80, 512 + 150, x + 432, 512 + 210, 16, mix(col, kWhite, 0.3f));
            rect(c, x + 236, 512 + 150, x + 276, 512 + 210, with_alpha(mix(kGold, kWhite, 0.2f), 0.9f));
        }
    } else if (name == "@quest-flat.png") {
        const char* marks[] = {"!", "?", "...", "OK"};
        for (int i = 0; i < 4; ++i) {
            const float x = float(i % 2) * 128 + 64, y = float(i / 2) * 128 + 64;
            circle(c, x, y, 54, rgb(0x1C2230, 0.9f));
            ring(c, x, y, 52, 5, kGold);
            text(c, marks[i], x, y, 6, kGold);
        }
    } else if (name == "@ranking-medals.png") {
        const Colour medals[] = {kGold, rgb(0xC8CCD4), rgb(0xC08040)};
        for (int i = 0; i < 3; ++i) {
            const float x = float(i) * 128 + 64;
            polygon(c, {{x - 30, 4}, {x - 8, 4}, {x + 6, 50}, {x - 14, 50}}, kRed);
            polygon(c, {{x + 30, 4}, {x + 8, 4}, {x - 6, 50}, {x + 14, 50}}, kBlue);
            circle(c, x, 78, 42, medals[i]);
            ring(c, x, 78, 32, 4, mix(medals[i], kPanel, 0.4f));
            text(c, std::to_string(i + 1), x, 78, 5, kPanel);
        }
    } else if (name == "@refinement-chamber.png") {
        background(c, rgb(0x1A2A3A), rgb(0x0A1018), rgb(0x80C0FF, 0.05f));
        radial(c, cx, h * 0.7f, h * 0.3f, rgb(0x60C0FF, 0.6f), rgb(0x60C0FF, 0.0f));
        ring(c, cx, h * 0.7f, h * 0.22f, 6, kTeal);
    } else if (name == "@release-splash.png") {
        background(c, rgb(0x243048), rgb(0x0C1018), rgb(0xFFFFFF, 0.04f));
        title(c, "KYN VASTRELON", h * 0.42f, kGold);
        text(c, "RELEASE NOTES", cx, h * 0.58f, 5, kWhite);
    } else if (name == "@window-icon.png") {
        // The program's icon: the splash's gold on its night blue, a ring and a "K".
        circle(c, cx, cy, w * 0.47f, rgb(0x243048));
        ring(c, cx, cy, w * 0.42f, w * 0.05f, kGold);
        text(c, "K", cx, cy, 18, kGold);
    } else if (name == "@settings-icons.png") {
        const int glyphs[] = {gear, book, bubble, person, lock, close};
        for (int i = 0; i < 6; ++i) glyph(c, glyphs[i], float(i) * 96 + 48, 48, 72, kWhite);
    } else if (name == "@stance-battle.png") {
        round_button(c, sword, kRed);
        glyph(c, sword, cx, cy, w * 0.5f, kRed);
        line(c, {cx + w * 0.17f, cy + w * 0.17f}, {cx - w * 0.18f, cy - w * 0.18f}, w * 0.06f, kRed);
    } else if (name == "@stance-idle.png") {
        round_button(c, shield, kTeal);
    } else if (name == "@status-icons.png") {
        icon_grid(c, 8, 4, heart);
    } else if (name == "@trade-gold.png") {
        for (int i = 0; i < 3; ++i) circle(c, cx + float(i - 1) * 20, cy + 14 - float(i % 2) * 16, 24, i % 2 ? kGold : kGoldDark);
        ring(c, cx, cy - 2, 18, 3, kGoldDark);
    } else if (name == "@voice-icons.png") {
        // Microphone; on (a green ring); off (struck through); voices on; voices
        // muted; someone talking (a white microphone on a glowing green disc).
        const float s = 256, y = 128;
        const Colour light = rgb(0xE9E4D8), green = rgb(0x3FD06A);
        for (int i = 0; i < 6; ++i) {
            const float x = float(i) * s + s / 2;
            if (i == 5) {
                radial(c, x, y, 0.5f * s, with_alpha(green, 0.9f), with_alpha(green, 0.0f));
                circle(c, x, y, 0.38f * s, green);
                microphone(c, x, y, s, kWhite);
                continue;
            }
            voice_badge(c, x, y, s);
            if (i <= 2) microphone(c, x, y, s, light);
            else loudspeaker(c, x, y, s, light, i == 3);
            if (i == 1) ring(c, x, y, 0.4f * s, 0.05f * s, green);
            if (i == 2 || i == 4) struck_through(c, x, y, s);
        }
    } else {
        // Single icons in a round frame: the remaining 256 × 256 and 128 × 128 images.
        static const std::map<std::string, int> icons = {
            {"@auto-potion.png", potion}, {"@chat-icon.png", bubble}, {"@menu-codex.png", book},
            {"@menu-pandora.png", bag},   {"@menu-ranking.png", trophy}, {"@party-finder.png", people},
            {"@premium-buff.png", star},  {"@quick-chat.png", bubble},   {"@screenshot.png", pin},
        };
        auto it = icons.find(name);
        round_button(c, it == icons.end() ? star : it->second, kGold);
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_builtin_images <output folder>\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    stbi_write_png_compression_level = 9;
    for (const auto& image : vanto::render::builtin_images()) {
        const bool opaque = image.channels == 3;
        Canvas canvas(int(image.width), int(image.height), opaque ? kPanel : kClear);
        draw_image(image, canvas);
        const auto bytes = canvas.bytes(image.channels);
        const auto path = out / std::filesystem::path(std::string(image.asset)).filename();
        if (!stbi_write_png(path.c_str(), int(image.width), int(image.height), image.channels, bytes.data(),
                            int(image.width) * image.channels)) {
            std::fprintf(stderr, "make_builtin_images: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s %ux%u\n", path.c_str(), image.width, image.height);
    }
    return 0;
}

#pragma once
// The interface draw list: the ordered commands every window appends to each
// frame. The order of appending is the stacking order.
#include <array>
#include <cstddef>
#include <cstdint>
#include <ostream>
#include <cstring>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vanto::ui {

class FontCell;

// A pixel rectangle; producers keep right = left + width and bottom = top + height.
// As a texture-coordinate rectangle, left/right are the u range and top/bottom the v range.
struct UiRect {
    float left = 0, right = 0, top = 0, bottom = 0, width = 0, height = 0;

    static UiRect from_xywh(float x, float y, float w, float h) { return {x, x + w, y, y + h, w, h}; }
};

// A rectangle by its edges, and by its corner and size.
inline UiRect ltrb(float l, float t, float r, float b) { return {l, r, t, b, r - l, b - t}; }
inline UiRect xywh(float x, float y, float w, float h) { return UiRect::from_xywh(x, y, w, h); }

struct UiPoint {
    float x = 0, y = 0;
    friend bool operator==(const UiPoint&, const UiPoint&) = default;
};

// Inclusive on all four edges: a point on a window's border is inside.
inline bool rect_contains_inclusive(const UiRect& r, float x, float y) {
    return x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}
inline bool rect_contains_inclusive(const UiRect& r, UiPoint p) { return rect_contains_inclusive(r, p.x, p.y); }
// The cursor or a touch in the window's whole pixels.
inline bool rect_contains_inclusive(const UiRect& r, std::int32_t x, std::int32_t y) {
    return rect_contains_inclusive(r, static_cast<float>(x), static_cast<float>(y));
}
// A rectangle the layout left empty (a control not laid out, a part left out)
// takes no pointer; any other takes it on its edges too.
inline bool rect_takes_point(const UiRect& r, float x, float y) {
    return r.width > 0.0f && r.height > 0.0f && rect_contains_inclusive(r, x, y);
}

// A sprite or texture name, or a text, of a draw command. Up to kInlineSize
// bytes are held in place, so the commands a frame appends make no heap call
// for them; a longer string is kept whole in the heap.
class DrawString {
public:
    static constexpr std::size_t kInlineSize = 63;
    using value_type = char;  // for std::back_inserter

    DrawString() = default;
    DrawString(std::string_view s) { assign(s); }
    // A text its owner keeps for longer than any list that holds it (a
    // literal, or a string the owner keeps between frames): referred to, not
    // copied, so even a long one makes no heap call.
    static DrawString kept(std::string_view s) {
        DrawString d;
        if (s.size() <= kInlineSize) {
            d.assign(s);
            return d;
        }
        const char* p = s.data();
        const std::size_t n = s.size();
        std::memcpy(d.inline_.data(), &p, sizeof p);
        std::memcpy(d.inline_.data() + sizeof p, &n, sizeof n);
        d.size_ = kKept;
        return d;
    }
    DrawString(const std::string& s) { assign(s); }
    DrawString(const char* s) { assign(s); }

    void assign(std::string_view s) {
        if (s.size() <= kInlineSize) {
            s.copy(inline_.data(), s.size());
            size_ = static_cast<std::uint8_t>(s.size());
            long_.clear();
        } else {
            long_.assign(s);
            size_ = kLong;
        }
    }
    // Appends in place while the whole still fits, else moves to the heap.
    DrawString& append(std::string_view s) {
        if (size_ == kKept) {
            long_.assign(view());
            size_ = kLong;
        }
        if (size_ != kLong && size_ + s.size() <= kInlineSize) {
            s.copy(inline_.data() + size_, s.size());
            size_ = static_cast<std::uint8_t>(size_ + s.size());
        } else {
            if (size_ != kLong) long_.assign(inline_.data(), size_);
            long_.append(s);
            size_ = kLong;
        }
        return *this;
    }
    void push_back(char c) { append(std::string_view(&c, 1)); }
    void clear() {
        size_ = 0;
        long_.clear();
    }

    std::string_view view() const {
        if (size_ == kKept) {
            const char* p = nullptr;
            std::size_t n = 0;
            std::memcpy(&p, inline_.data(), sizeof p);
            std::memcpy(&n, inline_.data() + sizeof p, sizeof n);
            return {p, n};
        }
        return size_ == kLong ? std::string_view(long_) : std::string_view(inline_.data(), size_);
    }
    operator std::string_view() const { return view(); }
    std::string str() const { return std::string(view()); }
    bool empty() const { return size_ == 0; }
    std::size_t size() const { return view().size(); }
    // Read as a string_view reads.
    static constexpr std::size_t npos = std::string_view::npos;
    const char* data() const { return view().data(); }
    const char* begin() const { return data(); }
    const char* end() const { return data() + size(); }
    char front() const { return view().front(); }
    char back() const { return view().back(); }
    std::size_t find(std::string_view s, std::size_t pos = 0) const { return view().find(s, pos); }
    std::size_t find(char c, std::size_t pos = 0) const { return view().find(c, pos); }
    bool starts_with(std::string_view s) const { return view().starts_with(s); }
    bool ends_with(std::string_view s) const { return view().ends_with(s); }
    bool contains(std::string_view s) const { return view().find(s) != npos; }
    std::string_view substr(std::size_t pos, std::size_t n = npos) const { return view().substr(pos, n); }

    friend bool operator==(const DrawString& a, const DrawString& b) { return a.view() == b.view(); }
    friend bool operator==(const DrawString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const DrawString& a, const std::string& b) { return a.view() == b; }
    friend bool operator==(const DrawString& a, const char* b) { return a.view() == b; }
    friend std::ostream& operator<<(std::ostream& os, const DrawString& n) { return os << n.view(); }

private:
    static constexpr std::uint8_t kLong = 0xFF;
    static constexpr std::uint8_t kKept = 0xFE;  // inline_ holds the pointer and the length
    std::array<char, kInlineSize> inline_{};
    std::uint8_t size_ = 0;  // kLong: the string is in long_
    std::string long_;
};

// Colours are 0xAARRGGBB.
struct ImageCmd {
    DrawString name;                  // sprite or texture name; empty = untextured
    std::array<UiPoint, 4> corners;   // top-left, top-right, bottom-right, bottom-left
    std::array<UiPoint, 4> uv;        // texture coordinates of the same corners
    std::uint32_t colour = 0;
};

struct TriangleCmd {
    DrawString name;
    std::array<UiPoint, 3> points;
    std::array<UiPoint, 3> uv;
    std::uint32_t colour = 0;
};

struct TextCmd {
    DrawString text;         // untranslated: translated when measured or drawn
    std::size_t style = 0;   // index of a text style of the font system
    float x = 0, y = 0;      // top-left of the line box
    std::uint32_t colour = 0;
};

using UiDrawCmd = std::variant<ImageCmd, TriangleCmd, TextCmd>;
using UiDrawList = std::vector<UiDrawCmd>;

// The general image call: corners and texture corners from the two rectangles, unchecked.
void push_sprite_quad(UiDrawList& list, std::string_view name, const UiRect& dest, const UiRect& uv,
                      std::uint32_t colour);
// A solid, untextured rectangle.
void push_quad_command(UiDrawList& list, const UiRect& rect, std::uint32_t colour);
// The fill, then a one-pixel border inside the rectangle: top, bottom, left, right.
void push_bordered_rect(UiDrawList& list, const UiRect& rect, std::uint32_t fill, std::uint32_t border);

// Cuts an image quad to the clip rectangle, or tests a triangle or a text against
// it; returns whether the command is kept. A text is measured translated, holding
// the font system for the call.
bool clip_draw_cmd(FontCell& fonts, const UiRect& clip, UiDrawCmd& cmd);
// Keeps, in order, the commands clip_draw_cmd keeps; those before `from` are
// not looked at (a window clips the part it just drew without a list of its own).
void clip_draw_list(UiDrawList& list, FontCell& fonts, const UiRect& clip, std::size_t from = 0);

}  // namespace vanto::ui

#pragma once
// The text engine draws glyphs at the interface's pixel scale so magnified
// text stays sharp. Whoever owns the engine's glyph cache and atlas implements
// this; the interface-scale code only moves the scale.

namespace vanto::ui {

inline constexpr float kMinFontPixelScale = 1.0f;
inline constexpr float kMaxFontPixelScale = 4.0f;

class FontPixelScale {
public:
    virtual ~FontPixelScale() = default;
    virtual float pixel_scale() const = 0;
    // Takes a new scale in [kMinFontPixelScale, kMaxFontPixelScale]; glyphs
    // rendered at the old scale are useless, so the glyph cache is emptied and
    // the glyph atlas restarted.
    virtual void set_pixel_scale(float scale) = 0;
};

}  // namespace vanto::ui

#include "ui/input_gate.hpp"

#include "ui/window_layouts.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vanto::ui {

namespace {

// Bag window and its split-stack panel in scaled units.
constexpr float kBagWidth = 360.0f;
constexpr float kSplitWidth = 342.0f;
// Party window in scaled units: a head of 160 and 55 per member row.
constexpr float kPartyWidth = 380.0f;
constexpr float kPartyHead = 160.0f;
constexpr float kPartyRow = 55.0f;
constexpr int kPartyMaxRows = 8;

bool any_open(const InputGate& g, std::initializer_list<GateEntry> entries) {
    for (GateEntry e : entries)
        if (g.is_open(e)) return true;
    return false;
}

std::int32_t saturate_round(double v) {
    if (std::isnan(v)) return 0;
    const double r = std::round(v);  // half away from zero
    if (r >= static_cast<double>(std::numeric_limits<std::int32_t>::max())) return std::numeric_limits<std::int32_t>::max();
    if (r <= static_cast<double>(std::numeric_limits<std::int32_t>::min())) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(r);
}

}  // namespace

bool is_world_input_blocked(const InputGate& g, float x, float y, std::uint32_t w, std::uint32_t h) {
    for (std::size_t i = 0; i <= static_cast<std::size_t>(GateEntry::own_dead); ++i)
        if (g.is_open(static_cast<GateEntry>(i))) return true;
    const bool touch = g.is_open(GateEntry::touch_layout);
    if (g.contains(GateEntry::party_finder, x, y, w, h, touch)) return true;
    if (g.contains(GateEntry::codex, x, y, w, h, touch)) return true;
    if (g.contains(GateEntry::pandora, x, y, w, h, touch)) return true;
    if (g.contains(GateEntry::ranking, x, y, w, h, touch)) return true;
    if (touch && any_open(g, {GateEntry::bag, GateEntry::character, GateEntry::friends, GateEntry::inspect})) return true;
    if (g.contains(GateEntry::bag_windows, x, y, w, h, touch)) return true;
    return g.contains(GateEntry::party, x, y, w, h, touch);
}

bool is_ui_capturing_input(const InputGate& g, std::uint32_t w, std::uint32_t h) {
    if (g.is_open(GateEntry::battle_pass)) return true;
    if (is_world_input_blocked(g, -1.0f, -1.0f, w, h)) return true;
    if (any_open(g, {GateEntry::bag, GateEntry::character, GateEntry::party, GateEntry::friends, GateEntry::inspect}))
        return true;
    if (g.is_open(GateEntry::club_modal)) return true;
    if (any_open(g, {GateEntry::locker, GateEntry::chat_macro, GateEntry::reward_box, GateEntry::style_card,
                     GateEntry::wear_preview, GateEntry::move_to_friend, GateEntry::hud_layout_editor}))
        return true;
    if (g.is_open(GateEntry::chat) && g.is_open(GateEntry::touch_layout)) return true;
    if (g.is_open(GateEntry::quest)) return true;
    return g.is_open(GateEntry::gm_tool);
}

UiRect codex_gate_rect(std::uint32_t w, std::uint32_t h) {
    // The codex window's pointer-layout rectangle: the same call the window makes.
    const UiRect r = compute_two_pane_layout(w, h, false).window;
    return r.width > 0.0f ? r : UiRect{};
}

bool codex_window_contains(const CodexGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
    if (!s.open) return false;
    if (touch || s.registration_prompt_open) return true;
    const UiRect r = codex_gate_rect(w, h);
    return r.width > 0.0f && rect_contains_inclusive(r, x, y);
}

bool ranking_window_contains(const RankingGateState& s, float x, float y, std::uint32_t w, std::uint32_t h,
                             bool touch) {
    if (!s.open) return false;
    if (touch) return true;
    if (s.window_rect == nullptr) return false;
    const UiRect r = s.window_rect(w, h);
    return r.width > 0.0f && rect_contains_inclusive(r, x, y);
}

BagGateRects bag_gate_rects(std::uint32_t w, std::uint32_t h) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    if (w < kCombinedBagViewMaxWidth && h > w) {
        const UiRect r{12.0f, fw - 12.0f, 74.0f, fh - 52.0f, fw - 24.0f, fh - 126.0f};
        return {r, r};
    }
    const float pw = std::clamp(0.32f * fw, 360.0f, 620.0f);
    const float s = std::max(0.6f, std::min(pw / kBagWidth, fh / 310.0f));
    BagGateRects out;
    out.bag = UiRect{fw - kBagWidth * s, fw, 0.0f, fh, kBagWidth * s, fh};
    const float left = std::max(0.0f, fw - 702.0f * s);
    const float h1 = std::max(200.0f, std::min(fh - 118.0f * s, 620.0f * s));
    const float h2 = std::min(fh - 56.0f * s, std::max(h1, 560.0f * s));
    out.split = UiRect::from_xywh(left, 48.0f * s, kSplitWidth * s, h2);
    return out;
}

bool bag_windows_contain(const BagGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
    if (s.action_state != kBagActionIdle) return true;
    if (!s.bag_open && !s.character_open) return false;
    if (touch) return true;
    const bool portrait = w < kCombinedBagViewMaxWidth && h > w;
    if (s.character_open) {
        const bool combined_bag_page = portrait && s.bag_open && !s.combined_shows_character;
        if (!combined_bag_page) return true;
    }
    const BagGateRects r = bag_gate_rects(w, h);
    if (rect_contains_inclusive(r.bag, x, y)) return true;
    if (s.split_state == kSplitStackClosed) return false;
    return rect_contains_inclusive(r.split, x, y);
}

PartyGateLayout party_gate_layout(const PartyGateState& st, std::uint32_t w, std::uint32_t h, bool touch) {
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float sw = std::max(0.4f, (fw - 16.0f) / kPartyWidth);
    const float s = touch ? std::min(std::clamp(fh / 360.0f, 1.3f, 1.8f), sw)
                          : std::max(0.4f, std::min(1.15f, std::min((fh - 16.0f) / 600.0f, sw)));
    const float rows_f = std::floor(((fh - 16.0f) / s - kPartyHead) / kPartyRow);
    const int rows = static_cast<int>(std::clamp(rows_f, 1.0f, static_cast<float>(kPartyMaxRows)));
    const float pw = kPartyWidth * s;
    const float ph = (kPartyHead + kPartyRow * static_cast<float>(rows)) * s;
    const float x0 = std::floor(std::min(std::max(fw - pw, 0.0f), std::max(0.0f, (fw - pw) / 2.0f + st.drag_x)));
    const float y0 = std::floor(std::min(std::max(fh - ph, 0.0f), std::max(0.0f, (fh - ph) / 2.0f + st.drag_y)));
    PartyGateLayout out;
    out.scale = s;
    out.rows = rows;
    out.panel = UiRect::from_xywh(x0, y0, pw, ph);
    if (touch) {
        const float l = x0 + 336.0f * s;
        const float r = l + std::max(44.0f * s, 48.0f) + 4.0f;
        const float b = y0 + std::max(30.0f * s, 40.0f);
        out.close = UiRect{l, r, y0 - 8.0f, b, r - l, b - (y0 - 8.0f)};
    } else {
        out.close = UiRect{x0 + 354.0f * s, x0 + 380.0f * s, y0 - 2.0f * s, y0 + 20.0f * s, 26.0f * s, 22.0f * s};
    }
    return out;
}

bool party_window_contains(const PartyGateState& s, float x, float y, std::uint32_t w, std::uint32_t h, bool touch) {
    if (!s.open) return false;
    const PartyGateLayout l = party_gate_layout(s, w, h, touch);
    return rect_contains_inclusive(l.panel, x, y) || rect_contains_inclusive(l.close, x, y);
}

GateHook codex_gate_hook(const CodexGateState& s) {
    return {[](const void* o) { return static_cast<const CodexGateState*>(o)->open; },
            [](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool t) {
                return codex_window_contains(*static_cast<const CodexGateState*>(o), x, y, w, h, t);
            },
            &s};
}

GateHook ranking_gate_hook(const RankingGateState& s) {
    return {[](const void* o) { return static_cast<const RankingGateState*>(o)->open; },
            [](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool t) {
                return ranking_window_contains(*static_cast<const RankingGateState*>(o), x, y, w, h, t);
            },
            &s};
}

GateHook bag_windows_gate_hook(const BagGateState& s) {
    // The open states of the bag and the character window are entries of their
    // own; this one only answers the shared hit test.
    return {nullptr,
            [](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool t) {
                return bag_windows_contain(*static_cast<const BagGateState*>(o), x, y, w, h, t);
            },
            &s};
}

GateHook party_gate_hook(const PartyGateState& s) {
    return {[](const void* o) { return static_cast<const PartyGateState*>(o)->open; },
            [](const void* o, float x, float y, std::uint32_t w, std::uint32_t h, bool t) {
                return party_window_contains(*static_cast<const PartyGateState*>(o), x, y, w, h, t);
            },
            &s};
}

GateHook flag_gate_hook(const bool& open) {
    return {[](const void* o) { return *static_cast<const bool*>(o); }, nullptr, &open};
}

FrameInput unzoom_frame_input(const FrameInput& in, float factor) {
    FrameInput out = in;
    if (!(factor > 1.0f)) return out;
    const double f = factor;
    for (auto& c : out.cursor) c = saturate_round(static_cast<double>(c) / f);
    for (auto& t : out.touches) {
        t.x = saturate_round(static_cast<double>(t.x) / f);
        t.y = saturate_round(static_cast<double>(t.y) / f);
    }
    return out;
}

}  // namespace vanto::ui

#include "chat/head_chat.hpp"

#include <algorithm>
#include <cmath>

#include "chat/touch_panel.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "game/party_view.hpp"
#include "game/world_input.hpp"
#include "render/camera.hpp"
#include "ui/font.hpp"

namespace vanto::chat {

namespace {

constexpr float kBottomMargin = 30;
constexpr std::uint32_t kFillRgb = 0x101418;
constexpr std::uint32_t kBorderRgb = 0xC8B486;
constexpr std::uint32_t kNameRgb = 0x87CEFA;
constexpr std::uint32_t kPartyNameRgb = 0xADFF2F;
constexpr std::uint32_t kTextRgb = 0xFFFFFF;

std::string_view unmarked(std::string_view t) {
    if (t.starts_with(ui::kUntranslatedMark)) t.remove_prefix(ui::kUntranslatedMark.size());
    return t;
}

bool party_member(const game::PartyView* party, std::string_view name) {
    if (!party) return false;
    for (std::size_t i = 0; i < party->member_count(); ++i)
        if (party->member(i).name == name) return true;
    return false;
}

std::uint32_t with_alpha(std::uint32_t rgb, std::uint32_t a) { return a << 24 | rgb; }

}  // namespace

namespace {

// One code point's share of a line's width, counted as glyph_text_width
// counts it: an untranslated mark that opens the line counts nothing.
std::int64_t bubble_advance(ui::FontSystem& fonts, std::size_t style, std::string_view text, std::size_t at,
                            std::size_t line_start, std::uint32_t c) {
    if (at == line_start && text.substr(at).starts_with(ui::kUntranslatedMark)) return 0;
    if (c == '\r' || c == '\n') return 0;
    return ui::glyph_advance(fonts, style, c == '\t' ? ' ' : c);
}

std::int64_t bubble_line_width(ui::FontSystem& fonts, std::size_t style, std::string_view text, std::size_t from,
                               std::size_t to) {
    std::int64_t w = 0;
    std::size_t pos = from;
    while (pos < to) {
        const std::size_t at = pos;
        const std::uint32_t c = data::next_code_point(text, pos);
        w += bubble_advance(fonts, style, text, at, from, c);
    }
    return w;
}

}  // namespace

void wrap_bubble_text(ui::FontSystem& fonts, std::size_t style, std::string_view text, float width,
                      std::vector<std::string_view>& out) {
    out.clear();
    std::size_t start = 0;  // the current line is text[start, end)
    std::size_t end = 0;
    std::size_t pos = 0;
    // The width of text[start, end), kept as the line grows so that each
    // character is measured once rather than the whole line again.
    std::int64_t line = 0;
    while (pos < text.size()) {
        std::size_t next = pos;
        const std::uint32_t c = data::next_code_point(text, next);
        if (end > start && static_cast<float>(line + bubble_advance(fonts, style, text, pos, start, c)) > width) {
            const std::string_view current = text.substr(start, end - start);
            const std::size_t space = current.rfind(' ');
            if (space != std::string_view::npos && space != 0) {
                out.push_back(current.substr(0, space));
                start += space + 1;
            } else {
                out.push_back(current);
                start = pos;
            }
            line = bubble_line_width(fonts, style, text, start, end);
        }
        line += bubble_advance(fonts, style, text, pos, start, c);
        end = next;
        pos = next;
    }
    if (end > start) out.push_back(text.substr(start, end - start));
}

void draw_head_chat(const game::GameState& state, std::span<const HeadChatBubble> bubbles, ui::FontCell& fonts,
                    std::uint32_t width, std::uint32_t height, Time now, HeadChatScratch& scratch,
                    ui::UiDrawList& out) {
    if (bubbles.empty()) return;
    const BubbleLook& look = state.settings.touch_layout ? kTouchBubble : kPointerBubble;
    auto held = fonts.hold();
    ui::FontSystem& fs = *held;
    const std::size_t style = ui::get_text_style(fs, "GameText", look.text_size, 0x2029);
    const float pitch = static_cast<float>(ui::measure_ui_text(fs, style, "Ag").height) + 1;
    const math::Mat4 vp = render::camera_view_projection(game::game_camera_inputs(state), width, height);
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const game::FieldPlayer& own = state.own_actor;

    scratch.names.rebuild(state.player_map);
    auto& placed = scratch.placed;
    placed.clear();
    std::uint32_t order = 0;
    for (const HeadChatBubble& b : bubbles) {
        const game::FieldPlayer* speaker = nullptr;
        const bool self = b.name == own.label;
        if (self) {
            speaker = &own;
        } else if (const auto id = scratch.names.find(b.name)) {
            speaker = &state.player_map.at(*id);
        }
        ++order;
        if (!speaker) continue;
        const math::Vec3 a = game::name_plate_anchor(state, *speaker);
        const math::Vec4 clip = math::transform({a.x, a.y, a.z, 1.0f}, vp);
        if (!(clip.w > 0.001f)) continue;
        const float dx = a.x - own.position.x, dz = a.z - own.position.z;
        float key = dx * dx + dz * dz;
        if (std::isnan(key)) key = 0;
        // The own bubble lies on top whatever stands as near.
        if (self) key = -1;
        placed.push_back({key, order, (clip.x / clip.w * 0.5f + 0.5f) * W, (0.5f - clip.y / clip.w * 0.5f) * H, &b});
    }
    // Farthest first; the list order breaks ties, as a stable sort would.
    std::sort(placed.begin(), placed.end(), [](const auto& x, const auto& y) {
        return x.key != y.key ? x.key > y.key : x.order < y.order;
    });

    const auto* party = state.services.find<game::PartyView>();
    for (const HeadChatScratch::Placed& p : placed) {
        const HeadChatBubble& b = *p.bubble;
        const float name_width = static_cast<float>(ui::measure_text(fs, style, unmarked(b.name)).width);
        const float text_width = static_cast<float>(ui::measure_text(fs, style, unmarked(b.text)).width);
        auto& lines = scratch.lines;
        float content = name_width;
        if (name_width < look.wrap_width && text_width < look.wrap_width) {
            lines.assign(1, std::string_view(b.text));
            content = std::max(content, text_width);
        } else {
            wrap_bubble_text(fs, style, b.text, look.wrap_width, lines);
            if (lines.size() > kBubbleLines) lines.resize(kBubbleLines);
            for (std::string_view l : lines) content = std::max(content, glyph_text_width(fs, style, l));
        }
        const float bw = std::ceil(content + 2 * look.margin_x);
        const float bh = std::ceil(static_cast<float>(lines.size() + 1) * pitch + 2 * look.margin_y);
        const float x0 = std::floor(p.sx - bw / 2);
        const float y0 = std::floor(p.sy - bh - look.lift);
        if (x0 < 0 || y0 < 0 || x0 + bw > W || p.sy > H - kBottomMargin) continue;
        const double age = now > b.since ? std::chrono::duration<double>(now - b.since).count() : 0.0;
        const auto A = static_cast<std::uint32_t>(255.0 * 2 * std::clamp(8.0 - age, 0.0, 0.5));
        const std::uint32_t border = with_alpha(kBorderRgb, A * 208 / 255);
        ui::push_bordered_rect(out, ui::xywh(x0, y0, bw, bh), with_alpha(kFillRgb, A * 200 / 255), border);
        const float tx = std::floor(p.sx - 3), bottom = y0 + bh;
        ui::push_quad_command(out, ui::ltrb(tx, bottom, tx + 6, bottom + 2), border);
        ui::push_quad_command(out, ui::ltrb(tx + 1, bottom + 2, tx + 5, bottom + 4), border);
        ui::push_quad_command(out, ui::ltrb(tx + 2, bottom + 4, tx + 4, bottom + 6), border);
        ui::TextCmd name{ui::DrawString(ui::kUntranslatedMark), style, x0 + look.margin_x, y0 + look.margin_y,
                         with_alpha(party_member(party, b.name) ? kPartyNameRgb : kNameRgb, A)};
        name.text.append(unmarked(b.name));
        out.push_back(std::move(name));
        for (std::size_t k = 0; k < lines.size(); ++k) {
            ui::TextCmd line{ui::DrawString(ui::kUntranslatedMark), style, x0 + look.margin_x,
                             y0 + look.margin_y + static_cast<float>(k + 1) * pitch, with_alpha(kTextRgb, A)};
            line.text.append(unmarked(lines[k]));
            out.push_back(std::move(line));
        }
    }
}

}  // namespace vanto::chat

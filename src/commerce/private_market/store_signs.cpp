#include "commerce/private_market/store_signs.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <vector>

#include "commerce/private_market/store_feedback.hpp"
#include "game/game_state.hpp"
#include "game/name_plates.hpp"
#include "ui/font.hpp"
#include "ui/stack_text.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::commerce {

namespace {

// The point on the screen; none behind the camera.
std::optional<ui::UiPoint> project(const math::Mat4& m, math::Vec3 p, float w, float h) {
    const float v[4] = {p.x, p.y, p.z, 1.0f};
    float clip[4] = {0, 0, 0, 0};
    for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) clip[j] += v[i] * m.m[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)];
    if (!(clip[3] > 0.001f)) return std::nullopt;
    const float nx = clip[0] / clip[3], ny = clip[1] / clip[3];
    return ui::UiPoint{(nx + 1) / 2 * w, (1 - ny) / 2 * h};
}

}  // namespace

void draw_personal_store_panel(const game::GameState& state, PersonalStore& store, ui::FontCell& fonts,
                               const math::Mat4& view_projection, std::uint32_t width, std::uint32_t height,
                               ui::UiDrawList& out) {
    SignHitList::Lease hits = store.sign_hits.lease();
    hits->clear();
    const bool touch = state.settings.touch_layout;
    const std::uint32_t size = touch ? kSignTouchTextSize : kSignTextSize;
    const std::string label = personal_store_text(store, "PRIVATE_MARKET");

    std::vector<StoreSignEntry>& signs = store.sign_order;
    signs.clear();
    const auto add = [&](const std::string* owner, const std::string* title, float distance, std::uint32_t seller,
                         math::Vec3 anchor) {
        // A distance that is not a number sorts as the farthest, so the order stays total.
        const float d = std::isnan(distance) ? std::numeric_limits<float>::infinity() : distance;
        signs.push_back({owner, title, d, seller, anchor, static_cast<std::uint32_t>(signs.size())});
    };
    if (store.own_open)
        add(&state.own_actor.label, &store.own_title, 0.0f, state.own_id, game::name_plate_anchor(state, state.own_actor));
    const math::Vec3 own = state.own_actor.position;
    for (const auto& [seller, s] : store.seller_stores) {
        if (!s.open) continue;
        const auto p = state.player_map.find(seller);
        if (p == state.player_map.end()) continue;
        const float dx = p->second.position.x - own.x, dz = p->second.position.z - own.z;
        add(&p->second.label, &s.title, dx * dx + dz * dz, seller, game::name_plate_anchor(state, p->second));
    }
    // Farthest first. The own sign (distance 0) comes first among equals, so it
    // is drawn last unless another stands on the same spot; ids settle the
    // order of the others, which the map hands out in no set order, and the
    // listing order what is left, so the order is total and a sort without a
    // buffer of its own gives what a stable one would.
    std::sort(signs.begin(), signs.end(), [&](const StoreSignEntry& a, const StoreSignEntry& b) {
        const bool a_own = store.own_open && a.seller == state.own_id;
        const bool b_own = store.own_open && b.seller == state.own_id;
        if (a.distance != b.distance) return a.distance > b.distance;
        if (a_own != b_own) return a_own;
        if (a.seller != b.seller) return a.seller < b.seller;
        return a.order < b.order;
    });

    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const std::size_t style = ui::game_text_style(fonts, size);
    for (const StoreSignEntry& sign : signs) {
        const auto at = project(view_projection, sign.anchor, W, H);
        if (!at) continue;
        if (at->x < kSignEdgeLeftTop || at->y < kSignEdgeLeftTop || at->x > W - kSignEdgeRightBottom ||
            at->y > H - kSignEdgeRightBottom)
            continue;
        const bool hovered = store.hovered_sign && *store.hovered_sign == sign.seller;
        const bool visited = store.visited_sellers.contains(sign.seller);
        const std::uint32_t border = hovered ? kSignHovered : kSignBorder;
        const std::uint32_t label_colour = hovered ? kSignHovered : visited ? kSignVisitedLabel : kSignLabel;
        const std::uint32_t name_colour = hovered ? kSignHovered : visited ? kSignVisitedName : kSignName;
        const std::uint32_t title_colour = hovered ? kSignHovered : kSignTitle;
        const ui::StackText<96> name(" {}", *sign.owner);
        ui::TextSize l1, l2, l3;
        {
            auto held = fonts.hold();
            l1 = ui::measure_text(*held, style, label);
            l2 = ui::measure_text(*held, style, name);
            l3 = ui::measure_text(*held, style, *sign.title);
        }
        const float w = static_cast<float>(std::max(l1.width + l2.width, l3.width) + 10);
        const float h = static_cast<float>(l1.height + 4 + l3.height + 10);
        const float left = std::floor(at->x - w / 2), top = std::floor(at->y - h);
        const ui::UiRect board = ui::xywh(left, top, w, h);
        ui::push_bordered_rect(out, board, kSignFill, border);
        ui::push_text_at_rounded(out, fonts, size, left + 5, top + 5, label_colour, label);
        ui::push_text_at_rounded(out, fonts, size, left + 5 + static_cast<float>(l1.width), top + 5, name_colour, name);
        ui::push_text_at_rounded(out, fonts, size, left + 5, top + 5 + static_cast<float>(l1.height) + 4, title_colour,
                                 *sign.title);
        const float g = touch ? kSignTouchReach : 0;
        hits->push_back({sign.seller, ui::ltrb(left - g, top - g, left + w + g, top + h + g)});
    }
}

std::optional<std::uint32_t> sign_under(PersonalStore& store, float x, float y) {
    SignHitList::Lease hits = store.sign_hits.lease();
    for (auto it = hits->rbegin(); it != hits->rend(); ++it)
        if (it->rect.width > 0 && x >= it->rect.left && x <= it->rect.right && y >= it->rect.top &&
            y <= it->rect.bottom)
            return it->seller;
    return std::nullopt;
}

}  // namespace vanto::commerce

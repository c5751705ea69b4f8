// The bag window's detail panel shows the item's own tooltip.
#include <algorithm>
#include <bit>
#include <cstring>
#include <variant>

#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "ui/font.hpp"

namespace vanto::inven {

// What of the font system the tooltip's lines and their heights depend on:
// the system itself, its face style, glyph scale and translations.
struct TooltipFontStamp {
    const ui::FontCell* cell = nullptr;
    std::uint8_t face_style = 0;
    float glyph_scale = 0;
    std::uint32_t translations = 0;
    bool operator==(const TooltipFontStamp&) const = default;
};

TooltipFontStamp tooltip_font_stamp(ui::FontCell& fonts) {
    auto hold = fonts.hold();
    return {&fonts, hold->font_style, hold->atlas.glyph_scale, hold->translation_generation};
}

struct DetailTooltipCache {
    KeptTooltip kept;
    // The fonts the kept tooltip was composed and measured with: a change
    // (another face style chosen, say) composes and draws it again.
    TooltipFontStamp fonts;
    TooltipLayout scratch;
    // The panel's view as drawn, scrolled and clipped: copied while the
    // tooltip, the area, the scale and the scroll stay the same.
    bool view_valid = false;
    ui::UiRect view_area;
    float view_scale = 0;
    float view_scroll = 0;
    DetailTooltipView view;
    ui::UiDrawList drawn;
};

namespace {

// FNV-1a over the values fed in: a digest, not a secure hash; a collision
// only keeps a tooltip one change longer.
struct Digest {
    std::uint64_t h = 0xcbf29ce484222325ull;
    void bytes(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        for (std::size_t i = 0; i < n; ++i) {
            h ^= b[i];
            h *= 0x100000001b3ull;
        }
    }
    template <class T>
    void add(const T& v) {
        static_assert(std::is_trivially_copyable_v<T>);
        bytes(&v, sizeof v);
    }
    void add_text(std::string_view s) {
        add(s.size());
        bytes(s.data(), s.size());
    }
    void add_item(const net::ItemRecord& r) {
        add(r.item_id);
        add(r.costume_id);
        add(r.serial);
        add(r.count);
        add(r.attack_grade);
        add(r.defense_grade);
        for (const net::ItemOption& o : r.options) {
            add(o.kind);
            add(o.value);
        }
        add(r.raw);
    }
};

}  // namespace

std::uint64_t tooltip_viewer_stamp(const game::GameState& state) {
    Digest d;
    d.add(static_cast<const void*>(state.logic.get()));
    d.add(state.player_state.level);
    d.add(state.own_actor.school);
    d.add(state.own_actor.weapon_set);
    d.add(state.status.brightness);
    d.add(state.status.attributes);
    d.add(state.inventory.money);
    d.add(state.commission_rate);
    d.add(state.server_events.speed_mask);
    d.add(state.server_events.attack_speed_bonus);
    if (state.own_info) {
        d.add(state.own_info->class_bits);
        d.add(state.own_info->activity_points);
        d.add(state.own_info->contribution_points);
    }
    for (const net::ItemRecord& r : state.inventory.equip_slots) d.add_item(r);
    for (const auto& [id, level] : state.player_state.learned) {
        d.add(id);
        d.add(level);
    }
    for (const auto& [slot, buff] : state.player_state.own_buffs) {
        d.add(slot);
        d.add(buff.values.size());
        d.bytes(buff.values.data(), buff.values.size() * sizeof(buff.values[0]));
    }
    d.add(state.player_state.own_buffs.size());
    for (const skin::ActorStatus& s : state.own_actor.statuses) {
        d.add(s.type);
        d.add(s.value);
    }
    for (const game::ActorArea& a : state.server_areas) {
        d.add(a.kind);
        d.add(a.value);
        d.add(a.rect);
    }
    // The information block's neighbours: the summoned pet, the vehicle, the
    // saved recall places and the use preview.
    if (state.own_pet) {
        d.add(state.own_pet->id);
        d.add(state.own_pet->satiety);
        d.add(state.own_pet->skill_a);
        d.add(state.own_pet->skill_b);
    }
    for (const std::string& t : state.map_mark_texts) d.add_text(t);
    return d.h;
}

float draw_detail_tooltip(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                          const net::ItemRecord& item, bool viewing_equipped, float x, float y, float width, float k) {
    std::shared_ptr<DetailTooltipCache> none;
    return draw_detail_tooltip(list, tip_ui, state, item, viewing_equipped, x, y, width, k, none);
}

float draw_detail_tooltip(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                          const net::ItemRecord& item, bool viewing_equipped, float x, float y, float width, float k,
                          std::shared_ptr<DetailTooltipCache>& cache) {
    if (!tip_ui.fonts) return 0.0f;
    if (!cache) cache = std::make_shared<DetailTooltipCache>();
    DetailTooltipCache& c = *cache;
    if (const TooltipFontStamp now = tooltip_font_stamp(*tip_ui.fonts); !(c.fonts == now)) {
        c.kept = KeptTooltip{};
        c.fonts = now;
        c.view_valid = false;
    }
    if (c.kept.keep(state, tip_ui, item, viewing_equipped)) c.view_valid = false;
    const ItemTooltip* tooltip = c.kept.tooltip();
    if (!tooltip) return 0.0f;
    const TooltipSize size = measure_item_tooltip(*tooltip, *tip_ui.fonts, k, c.scratch);
    draw_item_tooltip(*tooltip, state, tip_ui, list, x, y, k, width, c.scratch);
    return size.height;
}

DetailTooltipView draw_detail_tooltip_view(ui::UiDrawList& list, const TooltipUi& tip_ui, const game::GameState& state,
                                           const net::ItemRecord& item, bool viewing_equipped, const ui::UiRect& area,
                                           float k, float scroll, std::shared_ptr<DetailTooltipCache>& cache) {
    if (!tip_ui.fonts) return {};
    // Brought up to date first: a changed item or viewer composes it again
    // and drops the kept view.
    if (!cache) cache = std::make_shared<DetailTooltipCache>();
    DetailTooltipCache& c = *cache;
    const bool same_view = c.view_valid && c.fonts == tooltip_font_stamp(*tip_ui.fonts) && c.view_area.left == area.left && c.view_area.top == area.top &&
                           c.view_area.right == area.right && c.view_area.bottom == area.bottom &&
                           c.view_scale == k && c.view_scroll == scroll;
    if (same_view && c.kept.holds(state, tip_ui, item, viewing_equipped)) {
        list.insert(list.end(), c.drawn.begin(), c.drawn.end());
        return c.view;
    }
    // Drawn at the scroll asked for, then moved once the height shows how far
    // it may scroll.
    ui::UiDrawList& tip = c.drawn;
    tip.clear();
    const float off_guess = std::max(0.0f, scroll);
    DetailTooltipView v;
    v.height = draw_detail_tooltip(tip, tip_ui, state, item, viewing_equipped, area.left, area.top - off_guess,
                                   area.width, k, cache);
    v.max_scroll = std::max(0.0f, v.height - area.height);
    v.offset = std::min(scroll, v.max_scroll);
    if (v.offset != off_guess)
        for (ui::UiDrawCmd& cmd : tip) std::visit([&](auto& cm) {
                using T = std::decay_t<decltype(cm)>;
                if constexpr (std::is_same_v<T, ui::TextCmd>) cm.y += off_guess - v.offset;
                else if constexpr (std::is_same_v<T, ui::ImageCmd>) for (ui::UiPoint& p : cm.corners) p.y += off_guess - v.offset;
                else for (ui::UiPoint& p : cm.points) p.y += off_guess - v.offset;
            }, cmd);
    ui::clip_draw_list(tip, *tip_ui.fonts, area);
    c.view_valid = true;
    c.view_area = area;
    c.view_scale = k;
    c.view_scroll = scroll;
    c.view = v;
    list.insert(list.end(), tip.begin(), tip.end());
    return v;
}

bool KeptTooltip::holds(const game::GameState& state, const TooltipUi& ui, const net::ItemRecord& item,
                        bool viewing_equipped) const {
    return valid_ && item_ == item && viewing_equipped_ == viewing_equipped && ui_.words == ui.words &&
           ui_.sentences == ui.sentences && ui_.config == ui.config && ui_.fonts == ui.fonts &&
           viewer_ == tooltip_viewer_stamp(state);
}

bool KeptTooltip::keep(const game::GameState& state, const TooltipUi& ui, const net::ItemRecord& item,
                       bool viewing_equipped) {
    if (holds(state, ui, item, viewing_equipped)) return false;
    // The comparison with the worn item tries the item on for the length of
    // the call and puts the worn one back: the state is the same afterwards.
    tooltip_ = build_item_tooltip(const_cast<game::GameState&>(state), ui, item, viewing_equipped);
    item_ = item;
    viewing_equipped_ = viewing_equipped;
    viewer_ = tooltip_viewer_stamp(state);
    ui_ = ui;
    valid_ = true;
    return true;
}

}  // namespace vanto::inven

// The bag window's detail panel shows the item's own tooltip.
#include <bit>
#include <cstring>

#include "inven/inven.hpp"

namespace vanto::inven {

struct DetailTooltipCache {
    bool valid = false;
    net::ItemRecord item;
    bool viewing_equipped = false;
    TooltipUi ui;
    std::uint64_t viewer = 0;
    std::optional<ItemTooltip> tooltip;
    TooltipLayout scratch;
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
    const std::uint64_t viewer = tooltip_viewer_stamp(state);
    const bool same = c.valid && c.item == item && c.viewing_equipped == viewing_equipped && c.viewer == viewer &&
                      c.ui.words == tip_ui.words && c.ui.sentences == tip_ui.sentences &&
                      c.ui.config == tip_ui.config && c.ui.fonts == tip_ui.fonts;
    if (!same) {
        // The comparison with the worn item tries the item on for the length
        // of the call and puts the worn one back: the state is the same afterwards.
        game::GameState& viewer_state = const_cast<game::GameState&>(state);
        c.tooltip = build_item_tooltip(viewer_state, tip_ui, item, viewing_equipped);
        c.item = item;
        c.viewing_equipped = viewing_equipped;
        c.ui = tip_ui;
        c.viewer = viewer;
        c.valid = true;
    }
    if (!c.tooltip) return 0.0f;
    const TooltipSize size = measure_item_tooltip(*c.tooltip, *tip_ui.fonts, k, c.scratch);
    draw_item_tooltip(*c.tooltip, state, tip_ui, list, x, y, k, width, c.scratch);
    return size.height;
}

}  // namespace vanto::inven

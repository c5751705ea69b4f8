#include "social/party_display.hpp"

#include <algorithm>
#include <cmath>

#include "game/game_state.hpp"
#include "rules/logic.hpp"
#include "rules/skills.hpp"
#include "ui/cfg_widgets.hpp"
#include "ui/draw_format.hpp"
#include "ui/font.hpp"
#include "ui/hud_layouts.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::social {

namespace {

constexpr std::uint32_t kSlotWhite = 0xFFFFFFFF;
constexpr std::uint32_t kSlotGrey = 0xFF808080;
constexpr std::uint32_t kSlotRed = 0xFFFF0000;
constexpr std::uint32_t kTargetNameColour = 0xFFEEE8AA;
constexpr std::uint32_t kShade = 0x80000000;
constexpr float kSlotStep = 37.0f;

struct SlotPen {
    const PartyDrawContext& c;
    ui::UiDrawList& list;
    float x = 0, y = 0, s = 1;
    std::size_t style = 0;

    ui::UiRect at(std::string_view id) const { return place_design(party_control_rect(c.config, id), x, y, s); }
    void centred_x(const ui::UiRect& box, std::uint32_t colour, std::string_view text) const {
        float w = 0;
        {
            auto held = c.fonts.hold();
            w = static_cast<float>(ui::measure_ui_text(*held, style, text).width);
        }
        list.push_back(ui::TextCmd{ui::DrawString(text), style, std::floor((box.width - w) * 0.5f + box.left),
                                   std::floor(box.top), colour});
    }
};

// The remaining share of an effect: the table's duration for its level when positive, else its own.
float remaining_share(const rules::SkillTable* table, const game::ActorBuff& b) {
    float d = b.time_full;
    if (table)
        if (const rules::SkillData* skill = rules::find_skill_data(*table, b.skill_id)) {
            const float t = skill->level(std::min<std::uint32_t>(b.level, 8)).duration;
            if (t > 0) d = t;
        }
    if (!(d > 0)) return 1.0f;
    const float elapsed = b.time_full - b.time_left;
    return std::clamp(1.0f - elapsed / d, 0.0f, 1.0f);
}

void draw_buff_row(const SlotPen& p, std::size_t k, const game::FieldPlayer* actor) {
    if (!actor) return;
    float rx = 160, ry = 1;
    const ui::DrawString id = k == 0 ? ui::DrawString("PARTYDISPLAY_BUFF_INFO")
                                     : ui::format_draw_string("PARTYDISPLAY_BUFF_INFO{}", k);
    if (const auto* cfg = ui::find_ui_control(p.c.config, id.view()); cfg && cfg->rect.width > 0) {
        rx = cfg->rect.left;
        ry = cfg->rect.top - kSlotStep * static_cast<float>(k);
    }
    const rules::SkillTable* table = p.c.state.logic ? &p.c.state.logic->skills : nullptr;
    std::size_t i = 0;
    for (const auto& [key, buff] : actor->buffs) {
        if (i >= kPartyBuffIcons) break;
        const rules::SkillData* skill = table ? rules::find_skill_data(*table, buff.skill_id) : nullptr;
        if (skill) {
            const float x = p.x + (static_cast<float>(i % kPartyBuffsPerRow) * 20 + rx) * p.s;
            const float y = p.y + (static_cast<float>(i / kPartyBuffsPerRow) * 18 + ry) * p.s;
            const float u = (static_cast<float>(skill->icon_col) * 35 + 0.25f) / 512;
            const float v = (static_cast<float>(skill->icon_row) * 35 + 0.25f) / 256;
            const float icon_top = y + p.s;
            ui::push_sprite_quad(p.list, skill->icon_sheet, ui::ltrb(x, icon_top, x + 18 * p.s, y + 17 * p.s),
                                 ui::ltrb(u, v, u + 35.0f / 512, v + 35.0f / 256), kSlotWhite);
            // The elapsed part darkens the icon from its own top edge down.
            const float shade = (1 - remaining_share(table, buff)) * 16 * p.s;
            if (shade > 0)
                ui::push_quad_command(p.list, ui::ltrb(x, icon_top, x + 18 * p.s, icon_top + shade), kShade);
        }
        ++i;
    }
}

// The Capture the Flag rows under the notify block: one 22-unit row scaled
// by the screen height, and 4 pixels, while the battle runs with the
// registration flag set and its counters call for the row.
float capture_flag_rows(const hud::HudView& view, std::uint32_t h) {
    if (!view.providers || !view.providers->battlefield_notify) return 0;
    const hud::BattlefieldNotify b = view.providers->battlefield_notify();
    constexpr std::uint8_t kBattleRuns = 2;
    if (!b.war_registration || b.capture_flag_state != kBattleRuns || (b.second_counter >= 2 && b.first_counter > 1))
        return 0;
    const float H = static_cast<float>(h);
    const float k = view.touch_layout ? std::clamp(H / 540, 0.85f, 1.15f) : std::clamp(H / 820, 0.9f, 1.2f);
    return 22 * k + 4;
}

}  // namespace

hud::PartyDisplayPlace party_display_origin(const hud::HudView& view, std::uint32_t w, std::uint32_t h) {
    const ui::UiRect buff = hud::layout_buff_icons(view, w, h).rect;
    hud::PartyDisplayPlace place;
    place.x = std::max(buff.left, 4.0f);
    const ui::HudBlockLayout block = ui::hud_block_layout(hud::side_input(view), w, h);
    if (block.kind != 0) {
        place.y = block.rect.bottom + capture_flag_rows(view, h) + 6;
    } else {
        const float row = view.touch_layout ? std::clamp(static_cast<float>(h) / 480 * 46, 46.0f, 66.0f) : 42.0f;
        place.y = std::max(buff.bottom + 8 + row + 8, 120.0f);
    }
    place.scale = 1;
    const DesignRect first = party_default_rect("PARTYDISPLAY_SLOT_MEMBER0").value_or(DesignRect{});
    place.slot = ui::xywh(first.x, first.y, first.w, first.h);
    return place;
}

PartySlots party_display_slots(const hud::HudView& view, const game::GameState& state, const PartyState& party,
                               std::uint32_t w, std::uint32_t h) {
    (void)state;
    PartySlots out;
    if (!party.in_party() || party.hide_display) return out;
    const float limit = view.touch_layout ? static_cast<float>(h) * 0.7f : static_cast<float>(h) - 120;
    const hud::PartyDisplayPlace o = party_display_origin(view, w, h);
    const std::size_t n = std::min(party.members.size(), kPartyShownMembers);
    for (std::size_t i = 0; i < n; ++i) {
        const ui::UiRect r = ui::xywh(o.x, o.y + kSlotStep * static_cast<float>(i), 135, 35);
        if (r.bottom > limit) continue;
        out.slots[out.count++] = PartySlot{party.members[i].character_id, r};
    }
    return out;
}

PartySlots party_slot_rects(const hud::HudView& view, const game::GameState& state, const PartyState& party,
                            std::uint32_t w, std::uint32_t h) {
    PartySlots out = party_display_slots(view, state, party, w, h);
    for (std::size_t i = 0; i < out.count; ++i)
        out.slots[i].rect = hud::map_rect_to_hud_panel(view, hud::kPartyElement, w, h, out.slots[i].rect);
    return out;
}

float PartyBook::party_display_bottom(const game::GameState& state, const hud::HudView& view, std::uint32_t w,
                                     std::uint32_t h) const {
    const PartySlots slots = party_slot_rects(view, state, party_, w, h);
    float bottom = 0;
    // A row's pictures reach the slot step (the lower back strip ends at 37),
    // 2 below the 35 high slot that takes the clicks.
    for (std::size_t i = 0; i < slots.count; ++i) {
        const ui::UiRect& r = slots.slots[i].rect;
        bottom = std::max(bottom, r.top + (r.bottom - r.top) * kSlotStep / 35.0f);
    }
    return bottom;
}

void draw_party_display(const PartyDrawContext& c, const hud::HudView& view, bool window, ui::UiDrawList& list) {
    if (window) {
        if (c.party.gate.open) draw_party_window(c, list);
        return;
    }
    const game::GameState& st = c.state;
    const PartySlots slots = party_display_slots(view, st, c.party, c.width, c.height);
    ui::UiDrawList local;
    ui::UiDrawList& own = c.scratch ? *c.scratch : local;
    own.clear();
    SlotPen p{c, own};
    p.style = ui::game_text_style(c.fonts, 9);
    const bool target_player = (st.input.selected_target.flags & 1u) != 0 && st.input.selected_target.kind == 0;
    for (std::size_t k = 0; k < slots.count; ++k) {
        const PartySlot& slot = slots.slots[k];
        const auto it = std::find_if(c.party.members.begin(), c.party.members.end(),
                                     [&](const PartyMember& m) { return m.character_id == slot.member_id; });
        if (it == c.party.members.end()) continue;
        const PartyMember& m = *it;
        p.x = slot.rect.left;
        p.y = slot.rect.top;
        const bool own_member = m.character_id == st.own_id;
        const bool on_my_map = own_member || m.map_id == st.map_id;
        const game::FieldPlayer* actor = nullptr;
        if (own_member) actor = &st.own_actor;
        else if (const auto seen = st.player_map.find(m.character_id); seen != st.player_map.end())
            actor = &seen->second;

        ui::draw_line_box(own, c.config, "MINIPARTY", p.at("PARTYDISPLAY_SLOT_BACK_HIGH"), p.s, true);
        ui::draw_line_box(own, c.config, "MINIPARTY", p.at("PARTYDISPLAY_SLOT_BACK_LOW"), p.s, true);
        const std::string_view cls = party_class_name(m.class_flags);
        const ui::DrawString class_id = ui::format_draw_string("PARTYDISPLAY_SLOT_CLASS_{}", cls);
        draw_cfg_image(own, c.config, class_id.view(), p.at(class_id.view()), on_my_map ? kSlotWhite : kSlotGrey);

        std::uint32_t hp = m.hp, hp_max = m.hp_max;
        bool dead = false;
        if (own_member) {
            // The own status holds the own hit points (the join, damage, skills,
            // potions and the revive all write it); the own actor's copy is
            // written by only some of them.
            hp = st.player_state.points[0];
            hp_max = st.player_state.points[1];
            dead = st.own_actor.dead != 0;
        } else {
            if (actor && actor->max_points != 0) {
                hp = actor->points;
                hp_max = actor->max_points;
            }
            dead = hp_max != 0 && hp == 0;
        }
        if (dead) draw_cfg_image(own, c.config, "PARTYDISPLAY_REDLINEBOX", p.at("PARTYDISPLAY_REDLINEBOX"), kSlotWhite);
        const std::uint32_t text_colour = dead ? kSlotRed : kSlotWhite;
        const ui::DrawString school = ui::format_draw_string("PARTYDISPLAY_SLOT_SCHOOL{}", std::min<std::uint16_t>(m.school, 2));
        draw_cfg_image(own, c.config, school.view(), p.at(school.view()), kSlotWhite);

        float fill = 1;
        if (on_my_map) fill = hp_max == 0 ? 0.0f : std::min(static_cast<float>(hp) / static_cast<float>(hp_max), 1.0f);
        const ui::DrawString bar = ui::format_draw_string("PARTYDISPLAY_PROGRESSBAR_SLOT_CLASS_{}", cls);
        ui::UiRect full = p.at("PARTYDISPLAY_SLOT_HP");
        if (!(full.width > 0)) full = p.at(bar.view());
        draw_cfg_image(own, c.config, bar.view(), ui::xywh(full.left, full.top, fill * full.width, full.height),
                       kSlotWhite);
        p.centred_x(p.at("PARTYDISPLAY_SLOT_PLAYER_HEALTH"), text_colour,
                    ui::format_draw_string("{}/{}", hp, hp_max).view());
        const bool targeted = target_player && st.input.selected_target.id == m.character_id;
        p.centred_x(p.at("PARTYDISPLAY_SLOT_PLAYER_NAME"), targeted ? kTargetNameColour : text_colour, m.name);
        if (k == 0) draw_cfg_image(own, c.config, "PARTYDISPLAY_NUMBER_M", p.at("PARTYDISPLAY_NUMBER_M"), kSlotWhite);
        if (!c.party.hide_buffs) draw_buff_row(p, k, actor);
    }
    {
        auto held = c.fonts.hold();
        hud::draw_hud_panel(own, view, *held, hud::kPartyElement, c.width, c.height);
    }
    list.insert(list.end(), std::make_move_iterator(own.begin()), std::make_move_iterator(own.end()));
    own.clear();
}

}  // namespace vanto::social

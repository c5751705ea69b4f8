#pragma once
// A small interface configuration, skill table, own effects and server events
// for the basic information, the buff HUD and the damage figures, with the
// helpers their tests share to find commands in a draw list.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "hud/buff_ui.hpp"
#include "hud/hud_panels.hpp"
#include "hud/info_view.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"

namespace vanto::hud::info_test {

inline ui::ControlCfg control(float x, float y, float w, float h, std::string texture = {},
                              ui::UiRect uv = ui::UiRect{0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 1.0f}) {
    ui::ControlCfg c;
    c.texture = std::move(texture);
    c.rect = ui::UiRect::from_xywh(x, y, w, h);
    c.texture_rect = uv;
    return c;
}

// Skills: 10 a plain buff (10 s at every level, 8 s from level 8 on), 11 a
// buff whose table has no duration (its own life is used), 12 removal-locked.
inline constexpr std::uint32_t kBuff = 10;
inline constexpr std::uint32_t kLifeBuff = 11;
inline constexpr std::uint32_t kLocked = 12;
inline constexpr std::uint32_t kUnknownSkill = 99;

inline rules::SkillTable skill_table() {
    rules::SkillTable t;
    const auto add = [&](std::uint32_t id, std::string name, float duration, std::uint32_t lock) {
        rules::SkillData s;
        s.id = id;
        s.name = std::move(name);
        s.icon_sheet = "skill_icons.png";
        s.icon_col = 2;
        s.icon_row = 1;
        s.removal_lock = lock;
        for (auto& l : s.levels) l.duration = duration;
        if (duration > 0) s.levels[8].duration = 8.0f;
        t.insert(id, std::move(s));
    };
    add(kBuff, "Iron Skin", 10.0f, 0);
    add(kLifeBuff, "Swift Feet", 0.0f, 0);
    add(kLocked, "Oath", 10.0f, 1);
    return t;
}

inline ui::UiConfig info_config() {
    ui::UiConfig c;
    c["BASIC_INFO_VIEW"] = control(50, 4, 200, 60);
    const char* keys[] = {"HP", "MP", "SP", "EXP", "CP"};
    float y = 0;
    for (const char* k : keys) {
        const std::string key = k;
        c["BASIC_INFO_VIEW_" + key] = control(0, y, 120, 10, "bar_" + key + ".png");
        c["BASIC_INFO_VIEW_" + key + "_OVERIMAGE"] =
            control(2, 1, 100, 8, "fill_" + key + ".png", ui::UiRect{0.1f, 0.9f, 0.2f, 0.6f, 0.8f, 0.4f});
        c["BASIC_INFO_VIEW_" + key + "_TEXT"] = control(10, y, 100, 10);
        y += 12;
    }
    c["LEFTTOP_CONTROL_GROUP"] = control(4, 6, 40, 40);
    c["BASIC_LEVEL_DISPLAY"] = control(2, 3, 36, 36, "level.png");
    c["BASIC_LEVEL_DISPLAY_TEXT"] = control(4, 12, 28, 12);
    c["SKILLTIME_IMAGE"] = control(3, 0, 35, 35);
    c["SKILLTIME_BACK"] = control(0, 0, 41, 35, "skill_back.png");
    c["SKILLTIME_PROGRESS"] = control(36, 2, 5, 31);
    c["MINIBAR_GAUGE_BACK"] = control(0, 0, 4, 30, "gauge_back.png");
    c["MINIBAR_GAUGE_GREEN"] = control(0, 0, 4, 30, "gauge_green.png", ui::UiRect{0.0f, 0.5f, 0.0f, 1.0f, 0.5f, 1.0f});
    c["MINIBAR_GAUGE_YELLOW"] = control(0, 0, 4, 30, "gauge_yellow.png", ui::UiRect{0.0f, 0.5f, 0.0f, 1.0f, 0.5f, 1.0f});
    c["MINIBAR_GAUGE_RED"] = control(0, 0, 4, 30, "gauge_red.png", ui::UiRect{0.0f, 0.5f, 0.0f, 1.0f, 0.5f, 1.0f});
    c["DAMAGE_DISPLAY_MISS"] = control(0, 0, 80, 40, "miss.png");
    c["DAMAGE_DISPLAY_IMMUNE"] = control(0, 0, 90, 40, "immune.png");
    c["DAMAGE_DISPLAY_ABSORB"] = control(0, 0, 100, 40, "absorb.png");
    c["DAMAGE_DISPLAY_CRITICAL"] = control(0, 0, 70, 40, "critical.png");
    c["DAMAGE_DISPLAY_CRUSHING_BLOW"] = control(0, 0, 110, 40, "crushing.png");
    for (char d = '0'; d <= '9'; ++d) {
        c[std::string("DAMAGE_DISPLAY_NUMBER_RED_") + d] = control(0, 0, 30, 40, std::string("red") + d + ".png");
        c[std::string("DAMAGE_DISPLAY_NUMBER_BLUE_") + d] = control(0, 0, 30, 40, std::string("blue") + d + ".png");
    }
    return c;
}

// Everything the view lends, owned by the scene.
struct InfoScene {
    ui::UiConfig config = info_config();
    rules::SkillTable skills = skill_table();
    EffectMap effects;
    ServerEvents events;
    ui::InputGate gate;
    ui::FontCell fonts{ui::FontSystem{}};
    IconGridScratch grid;
    bool touch = false;
    InfoView base;

    InfoView view() const {
        InfoView v = base;
        v.config = &config;
        v.hud.touch_layout = touch;
        v.effects = &effects;
        v.skills = &skills;
        v.events = &events;
        v.gate = &gate;
        return v;
    }
    // A text's size in the "GameText" style of that size, as the HUD measures it.
    ui::TextSize measure(std::string_view t, std::uint32_t points) {
        auto held = fonts.hold();
        const std::size_t st = ui::get_text_style(*held, "GameText", points, 0x2029);
        return ui::measure_ui_text(*held, st, t);
    }
    void effect(std::uint16_t slot, std::uint32_t skill, float left, float life = 10.0f, std::uint16_t level = 0) {
        effects[slot] = EffectRecord{{}, skill, left, life, level};
    }
};

inline std::vector<const ui::ImageCmd*> images(const ui::UiDrawList& list, std::string_view name) {
    std::vector<const ui::ImageCmd*> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name == name) out.push_back(i);
    return out;
}
inline std::vector<const ui::ImageCmd*> images_starting(const ui::UiDrawList& list, std::string_view prefix) {
    std::vector<const ui::ImageCmd*> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.view().starts_with(prefix)) out.push_back(i);
    return out;
}
inline const ui::TextCmd* text(const ui::UiDrawList& list, std::string_view t) {
    for (const ui::UiDrawCmd& c : list)
        if (const auto* x = std::get_if<ui::TextCmd>(&c); x && x->text == t) return x;
    return nullptr;
}
inline std::vector<std::string> texts(const ui::UiDrawList& list) {
    std::vector<std::string> out;
    for (const ui::UiDrawCmd& c : list)
        if (const auto* x = std::get_if<ui::TextCmd>(&c)) out.emplace_back(x->text);
    return out;
}
inline float width_of(const ui::ImageCmd& i) { return i.corners[1].x - i.corners[0].x; }
inline float height_of(const ui::ImageCmd& i) { return i.corners[3].y - i.corners[0].y; }

}  // namespace vanto::hud::info_test

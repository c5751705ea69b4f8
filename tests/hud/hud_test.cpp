#include "hud/hud.hpp"
#include "ui/font.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <variant>

namespace vanto::hud {
namespace {

using ui::UiRect;

void expect_near_rect(const UiRect& got, const UiRect& want, const char* what) {
    EXPECT_NEAR(got.left, want.left, 1e-3f) << what;
    EXPECT_NEAR(got.right, want.right, 1e-3f) << what;
    EXPECT_NEAR(got.top, want.top, 1e-3f) << what;
    EXPECT_NEAR(got.bottom, want.bottom, 1e-3f) << what;
    EXPECT_NEAR(got.width, want.width, 1e-3f) << what;
    EXPECT_NEAR(got.height, want.height, 1e-3f) << what;
}

settings::ElementPlacement row_at(float x, float y, float scale) { return {1, x, y, scale}; }

// A HUD view whose target panel (element 30) has a fixed default rectangle.
struct TargetHud {
    settings::HudLayout layout;
    UiRect target = UiRect::from_xywh(100, 10, 200, 50);
    HudProviders providers;
    HudView view;
    explicit TargetHud(bool touch = false) {
        providers.target_panel_rect = [this] { return std::optional<UiRect>(target); };
        view.touch_layout = touch;
        view.saved = &layout;
        view.providers = &providers;
    }
    settings::ElementPlacement& pointer_row(std::uint32_t e) { return layout.pc_panels[e - kFirstHudPanel]; }
};

TEST(HudPanelRect, OversizeAndEdgePlacementsStayOnScreen) {
    struct Case {
        const char* name;
        UiRect target;
        settings::ElementPlacement row;
        UiRect want;
    };
    const Case cases[] = {
        {"doubled past the screen: exactly the screen", UiRect::from_xywh(0, 0, 700, 500), row_at(0.5f, 0.5f, 2.0f),
         UiRect::from_xywh(0, 0, 1024, 768)},
        {"centre (1, 1): flush right and bottom", UiRect::from_xywh(0, 0, 200, 100), row_at(1.0f, 1.0f, 1.0f),
         UiRect::from_xywh(824, 668, 200, 100)},
        {"centre (0, 0): flush left and top", UiRect::from_xywh(400, 400, 200, 100), row_at(0.0f, 0.0f, 1.0f),
         UiRect::from_xywh(0, 0, 200, 100)},
    };
    for (const Case& c : cases) {
        TargetHud hud;
        hud.target = c.target;
        hud.pointer_row(kTargetElement) = c.row;
        const HudPanelPlacement p = hud_panel_rect(hud.view, kTargetElement, 1024, 768);
        ASSERT_EQ(p.present, 1u) << c.name;
        expect_near_rect(p.placed, c.want, c.name);
        expect_near_rect(p.default_rect, c.target, c.name);
    }
}

// The touch rows and the pointer rows of a panel are separate.
TEST(HudPanelRect, TouchAndPointerRowsMoveIndependently) {
    for (std::uint32_t e = kFirstHudPanel; e <= kLastHudPanel; ++e) {
        SCOPED_TRACE(e);
        settings::HudLayout layout;
        layout.elements[e] = row_at(0.3f, 0.3f, 1.0f);
        HudView touch_view{.touch_layout = true, .saved = &layout};
        HudView pointer_view{.touch_layout = false, .saved = &layout};
        EXPECT_EQ(hud_row(touch_view, e), &layout.elements[e]);
        EXPECT_EQ(hud_row(pointer_view, e), &layout.pc_panels[e - kFirstHudPanel]);
    }
    TargetHud hud;
    hud.layout.elements[kTargetElement] = row_at(0.3f, 0.3f, 1.0f);
    EXPECT_EQ(hud_panel_rect(hud.view, kTargetElement, 1024, 768).present, 0u);
    hud.view.touch_layout = true;
    EXPECT_EQ(hud_panel_rect(hud.view, kTargetElement, 1024, 768).present, 1u);
    hud.layout = {};
    hud.pointer_row(kTargetElement) = row_at(0.3f, 0.3f, 1.0f);
    EXPECT_EQ(hud_panel_rect(hud.view, kTargetElement, 1024, 768).present, 0u);
}

// The editor's working copy leads while it is open; a missing provider makes
// the element absent.
TEST(HudPanelRect, TheEditorsCopyLeadsAndAMissingDefaultIsAbsent) {
    TargetHud hud;
    settings::HudLayout edited;
    edited.pc_panels[kTargetElement - kFirstHudPanel] = row_at(0.5f, 0.5f, 1.0f);
    EXPECT_EQ(hud_panel_rect(hud.view, kTargetElement, 1024, 768).present, 0u);
    hud.view.editing = &edited;
    expect_near_rect(hud_panel_rect(hud.view, kTargetElement, 1024, 768).placed, UiRect::from_xywh(412, 359, 200, 50),
                "edited");
    hud.providers.target_panel_rect = nullptr;
    EXPECT_FALSE(default_hud_element_rect(hud.view, kTargetElement, 1024, 768).has_value());
    EXPECT_EQ(hud_panel_rect(hud.view, kTargetElement, 1024, 768).present, 0u);
    EXPECT_FALSE(default_hud_element_rect(hud.view, 24, 1024, 768).has_value());
}

TEST(StatusPanel, TouchScreenOf1280By720) {
    HudView view{.touch_layout = true};
    const StatusPanelFrame f = status_panel_frame(view, 1280, 720);
    EXPECT_NEAR(f.s, 1.4f, 1e-6f);
    const auto d = default_hud_element_rect(view, kStatusElement, 1280, 720);
    ASSERT_TRUE(d.has_value());
    expect_near_rect(*d, UiRect::from_xywh(12, 12, 310.8f, 99.4f), "status panel");
    // On the pointer layout the design frame itself.
    view.touch_layout = false;
    expect_near_rect(*default_hud_element_rect(view, kStatusElement, 1280, 720), {42, 264, 0, 71, 222, 71}, "pointer");
}

// A moved status panel carries its frame: the voice group follows it.
TEST(StatusPanel, AMovedPanelMovesItsFrame) {
    settings::HudLayout layout;
    layout.pc_panels[0] = row_at(0.5f, 0.5f, 2.0f);  // 444 x 142 centred on 1024 x 768
    HudView view{.saved = &layout};
    const StatusPanelFrame f = status_panel_frame(view, 1024, 768);
    EXPECT_NEAR(f.s, 2.0f, 1e-6f);
    EXPECT_NEAR(f.ox, 290.0f - 84.0f, 1e-3f);
    EXPECT_NEAR(f.oy, 313.0f, 1e-3f);
}

TEST(MenuButton, FixedSquareWithoutAMap) {
    struct Case {
        std::uint32_t w;
        UiRect want;
    };
    const Case cases[] = {{700, {640, 688, 10, 58, 48, 48}}, {759, {699, 747, 10, 58, 48, 48}},
                          {760, {700, 748, 0, 48, 48, 48}}};
    for (const Case& c : cases) {
        const HudView view;
        expect_near_rect(menu_button_rect(view, c.w, 600), c.want, std::to_string(c.w).c_str());
    }
}

// The voice group's base size switches at 1280 pixels.
TEST(HudTopLayout, PointerBaseSizeSwitchesAt1280) {
    const HudView view;
    const HudTopLayout narrow = compute_hud_top_layout(view, 1279, 720);
    const HudTopLayout wide = compute_hud_top_layout(view, 1280, 720);
    EXPECT_EQ(narrow.microphone.top, 42.0f);  // max(42, 33 + 8)
    EXPECT_EQ(wide.microphone.top, 44.0f);    // max(42, 36 + 8)
    EXPECT_EQ(narrow.microphone.left, 274.0f);
    expect_near_rect(wide.channel, UiRect::from_xywh(346, 44, 92, 30), "channel");
    const auto voice = default_hud_element_rect(view, kVoiceElement, 1280, 720);
    ASSERT_TRUE(voice.has_value());
    expect_near_rect(*voice, {274, 438, 44, 74, 164, 30}, "voice element");
}

TEST(PartyFinderButton, EightPixelsBelowTheLowestButtonOfTheColumn) {
    struct Case {
        const char* name;
        std::uint8_t workshop;
        std::optional<UiRect> gm;
        float top;
    };
    const Case cases[] = {
        {"under the stack button", kWorkshopClosed, std::nullopt, 104},
        {"under the GM button in the column", kWorkshopClosed, UiRect::from_xywh(968, 104, 40, 40), 152},
        {"a GM button outside the column is ignored", kWorkshopClosed, UiRect::from_xywh(100, 300, 40, 40), 104},
        {"no stack button: under the menu button", 4, std::nullopt, 56},
    };
    for (const Case& c : cases) {
        HudProviders providers;
        providers.gm_button_rect = [&] { return c.gm; };
        const HudView view{.workshop_mode = c.workshop, .providers = &providers};
        const auto r = party_finder_button_rect(view, 1024, 768);
        ASSERT_TRUE(r.has_value()) << c.name;
        EXPECT_EQ(r->top, c.top) << c.name;
        EXPECT_EQ(r->left, 968.0f) << c.name;
    }
    EXPECT_FALSE(party_finder_button_rect(HudView{.own_dead = true}, 1024, 768).has_value());
    EXPECT_FALSE(party_finder_button_rect(HudView{.workshop_mode = 1}, 1024, 768).has_value());
}

TEST(BuffIcons, NoIconsGiveThePanelAndIconsGrowIt) {
    HudProviders providers;
    std::uint32_t count = 0;
    providers.buff_icon_count = [&] { return count; };
    const HudView view{.providers = &providers};
    BuffIconLayout l = layout_buff_icons(view, 1024, 768);
    expect_near_rect(l.rect, {42, 264, 0, 71, 222, 71}, "no icons");
    EXPECT_EQ(l.rows, 0u);
    count = 3;
    l = layout_buff_icons(view, 1024, 768);
    EXPECT_EQ(l.rows, 3u);
    expect_near_rect(l.rect, UiRect::from_xywh(42, 0, 222, 71 + 4 + 39 * 3), "three rows of one");
}

// A click on a moved panel reaches its owner where it would be unmoved.
TEST(MapInputToHudPanel, ClicksLandInTheDefaultCoordinates) {
    TargetHud hud;
    hud.pointer_row(kTargetElement) = row_at(0.5f, 0.5f, 2.0f);  // 400 x 100 at (312, 334)
    ui::FrameInput in;
    in.cursor = {312 + 2 * 50, 334 + 2 * 20};
    in.touches[1] = {1, 312, 334, ui::kTouchPressed, true};
    in.touches[2] = {2, 312, 334, ui::kTouchPressed, false};
    const ui::FrameInput out = map_input_to_hud_panel(hud.view, kTargetElement, 1024, 768, in);
    EXPECT_EQ(out.cursor, (std::array<std::int32_t, 2>{150, 30}));
    EXPECT_EQ(out.touches[1].x, 100);
    EXPECT_EQ(out.touches[1].y, 10);
    EXPECT_EQ(out.touches[2].x, 312);  // inactive slots keep their place
    in.cursor = {-1, -1};
    EXPECT_EQ(map_input_to_hud_panel(hud.view, kTargetElement, 1024, 768, in).cursor,
              (std::array<std::int32_t, 2>{-1, -1}));
    // An unmoved panel gets the input as it is.
    hud.pointer_row(kTargetElement) = {};
    in.cursor = {5, 6};
    EXPECT_EQ(map_input_to_hud_panel(hud.view, kTargetElement, 1024, 768, in).cursor,
              (std::array<std::int32_t, 2>{5, 6}));
}

// A rectangle of the panel's default place goes where the moved panel draws
// it, and a touch there comes back into it; unmoved it stays.
TEST(MapRectToHudPanel, RectanglesGoWhereTheMovedPanelDrawsThem) {
    TargetHud hud;
    hud.pointer_row(kTargetElement) = row_at(0.5f, 0.5f, 2.0f);  // 400 x 100 at (312, 334)
    const UiRect entry = UiRect::from_xywh(150, 30, 20, 10);
    const UiRect placed = map_rect_to_hud_panel(hud.view, kTargetElement, 1024, 768, entry);
    expect_near_rect(placed, UiRect::from_xywh(312 + 2 * 50, 334 + 2 * 20, 40, 20), "moved");
    ui::FrameInput in;
    in.cursor = {static_cast<std::int32_t>(placed.left + placed.width / 2),
                 static_cast<std::int32_t>(placed.top + placed.height / 2)};
    EXPECT_EQ(map_input_to_hud_panel(hud.view, kTargetElement, 1024, 768, in).cursor,
              (std::array<std::int32_t, 2>{160, 35}));
    hud.pointer_row(kTargetElement) = {};
    expect_near_rect(map_rect_to_hud_panel(hud.view, kTargetElement, 1024, 768, entry), entry, "unmoved");
}

// Text of a moved panel sits on whole pixels; its size changes only past a
// 1 % change of scale, and never below 6 points.
TEST(DrawHudPanel, MovesCommandsAndResizesTextPastTheThreshold) {
    struct Case {
        const char* name;
        float scale;
        std::uint32_t points;
        std::uint32_t want_points;
    };
    const Case cases[] = {
        {"1.005 keeps the size", 1.005f, 100, 100},
        {"1.02 changes it", 1.02f, 100, 102},
        {"never below 6 points", 0.5f, 5, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TargetHud hud;
        hud.pointer_row(kTargetElement) = row_at(0.5f, 0.5f, c.scale);
        ui::FontSystem fonts;
        const std::size_t style = ui::get_text_style(fonts, "GameText", c.points, 0x2029);
        ui::UiDrawList list;
        ui::push_quad_command(list, hud.target, 0xFF000000u);
        list.push_back(ui::TextCmd{"name", style, 110.3f, 20.6f, 0xFFFFFFFFu});
        draw_hud_panel(list, hud.view, fonts, kTargetElement, 1024, 768);
        const HudPanelPlacement p = hud_panel_rect(hud.view, kTargetElement, 1024, 768);
        const auto& quad = std::get<ui::ImageCmd>(list[0]);
        EXPECT_NEAR(quad.corners[0].x, p.placed.left, 1e-3f);
        EXPECT_NEAR(quad.corners[2].y, p.placed.bottom, 1e-3f);
        const auto& text = std::get<ui::TextCmd>(list[1]);
        EXPECT_EQ(text.x, std::floor(text.x));
        EXPECT_EQ(text.y, std::floor(text.y));
        EXPECT_EQ(text.x, std::floor((110.3f - 100.0f) * p.placed.width / 200.0f + p.placed.left));
        EXPECT_EQ(fonts.styles[text.style].point_size, c.want_points);
        EXPECT_EQ(fonts.styles[text.style].face_name, "GameText");
        EXPECT_EQ(fonts.styles[text.style].style_word, 0x2029u);
    }
}

}  // namespace
}  // namespace vanto::hud

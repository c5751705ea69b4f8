#include "hud/key_input.hpp"

#include <gtest/gtest.h>

#include "hud/gestures.hpp"

namespace vanto::hud {
namespace {

constexpr std::uint8_t kF = 0x21, kA = 0x1E, kQ = 0x10;

settings::KeyBinding binding(std::uint8_t device, std::uint8_t code, std::uint8_t target_device,
                             std::uint8_t target_code) {
    settings::KeyBinding b;
    b.device = device;
    b.code = code;
    b.default_device = target_device;
    b.default_code = target_code;
    return b;
}

TEST(ApplyKeyBindings, SourcesDriveTheirTargets) {
    using settings::kDeviceKey;
    using settings::kDeviceMouse;
    struct Case {
        const char* name;
        std::vector<settings::KeyBinding> bindings;
        bool pass_through;  // as the list works it out
        ui::FrameInput in;
        std::uint8_t a, f, q;
        std::uint8_t left, right, middle;
    };
    ui::FrameInput f_pressed;
    f_pressed.keys[kF] = ui::kKeyPressed;
    f_pressed.keys[kA] = ui::kKeyUp;
    f_pressed.keys[kQ] = ui::kKeyHeld;
    f_pressed.left = ui::kButtonHeld;
    ui::FrameInput right_click;
    right_click.right = ui::kButtonReleased;
    right_click.left = ui::kButtonUp;
    right_click.middle = ui::kButtonHeld;
    const Case cases[] = {
        {"source F, target A", {binding(kDeviceKey, kF, kDeviceKey, kA)}, true, f_pressed, ui::kKeyPressed, 0,
         ui::kKeyHeld, ui::kButtonHeld, ui::kButtonUp, ui::kButtonUp},
        {"right button drives the left", {binding(kDeviceMouse, 1, kDeviceMouse, 0)}, false, right_click, 0, 0, 0,
         ui::kButtonReleased, 0, 0},
        {"a key drives the left button", {binding(kDeviceKey, kF, kDeviceMouse, 0)}, false, f_pressed, ui::kKeyUp,
         0, ui::kKeyHeld, ui::kKeyPressed, 0, 0},
        {"a mouse source on a key target with pass-through", {binding(kDeviceMouse, 1, kDeviceKey, kA)}, true,
         right_click, 0, 0, 0, ui::kButtonUp, ui::kButtonReleased, ui::kButtonHeld},
        {"empty list keeps the buttons", {}, true, right_click, 0, 0, 0, ui::kButtonUp, ui::kButtonReleased,
         ui::kButtonHeld},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const KeyBindingList list = make_key_binding_list(c.bindings);
        EXPECT_EQ(list.mouse_pass_through, c.pass_through);
        const ui::FrameInput out = apply_key_bindings(list, c.in);
        EXPECT_EQ(out.keys[kA], c.a);
        EXPECT_EQ(out.keys[kF], c.f);
        EXPECT_EQ(out.keys[kQ], c.q);
        EXPECT_EQ(out.left, c.left);
        EXPECT_EQ(out.right, c.right);
        EXPECT_EQ(out.middle, c.middle);
    }
    // An empty list that swallows the buttons: none reads anything.
    const ui::FrameInput out = apply_key_bindings(KeyBindingList{{}, false}, right_click);
    EXPECT_EQ(out.right, 0);
    EXPECT_EQ(out.middle, 0);
}

// The program's own default list drives every action from its own key.
TEST(ApplyKeyBindings, TheDefaultListChangesNoKeyItBinds) {
    const KeyBindingList list = make_key_binding_list(settings::key_action_names());
    ui::FrameInput in;
    for (std::size_t k = 0; k < ui::kKeyCount; ++k) in.keys[k] = static_cast<std::uint8_t>(k % 3 == 0 ? 2 : 1);
    in.left = ui::kButtonPressed;
    in.right = ui::kButtonHeld;
    const ui::FrameInput out = apply_key_bindings(list, in);
    for (const settings::KeyBinding& b : list.bindings) {
        if (b.default_device == settings::kDeviceKey) {
            EXPECT_EQ(out.keys[b.default_code], in.keys[b.code]) << b.label;
        }
    }
}

TEST(QuestWindowLayout, TextSizeFollowsTheScreen) {
    struct Case {
        std::uint32_t w, h;
        bool touch;
        std::uint64_t size;
    };
    const Case cases[] = {{1280, 720, false, 10}, {1280, 805, false, 10}, {1280, 806, false, 11},
                          {1280, 519, true, 11},  {1280, 520, true, 12}};
    for (const Case& c : cases) {
        const QuestWindowLayout q = quest_window_layout(c.w, c.h, c.touch);
        EXPECT_EQ(q.text_size, c.size) << c.w << "x" << c.h << " touch " << c.touch;
        EXPECT_EQ(q.touch, c.touch ? 1 : 0);
    }
    // 1280 x 720 pointer: a = 720 / 620.
    const float a = 720.0f / 620.0f;
    const QuestWindowLayout q = quest_window_layout(1280, 720, false);
    EXPECT_NEAR(q.window.width, 620.0f * a, 1e-3f);
    EXPECT_EQ(q.window.left, std::floor((1280.0f - 620.0f * a) / 2.0f));
    EXPECT_NEAR(q.actions[3].right, q.detail.right, 1e-3f);
    EXPECT_NEAR(q.row_height, 28.0f * a, 1e-4f);
}

struct OpenWindows {
    bool party = false, menu = false, bag = false;
};
ui::GateHook hook(const bool& open) { return ui::flag_gate_hook(open); }

TEST(GameMenuHidden, CoveringWindowsHideItOnTheTouchLayoutOnly) {
    OpenWindows w;
    ui::InputGate gate;
    gate.register_entry(ui::GateEntry::party, hook(w.party));
    gate.register_entry(ui::GateEntry::game_menu, hook(w.menu));
    gate.register_entry(ui::GateEntry::bag, hook(w.bag));
    EXPECT_FALSE(game_menu_hidden(gate, true));
    w.party = true;
    EXPECT_FALSE(game_menu_hidden(gate, false));
    EXPECT_TRUE(game_menu_hidden(gate, true));
    w.menu = true;  // the open menu itself is never hidden
    EXPECT_FALSE(game_menu_hidden(gate, true));
    w.menu = false;
    w.party = false;
    w.bag = true;
    EXPECT_TRUE(game_menu_hidden(gate, false));
}

TEST(SkillBarStep, FeedsTheEditorAndAnswersForTheSkillBar) {
    settings::HudLayout edited;
    edited.pc_panels[0] = {1, 0.5f, 0.5f, 1.0f};  // the status panel, centred
    HudView view{.editing = &edited};
    EditorRects rects{};
    const ui::FrameInput in;
    EXPECT_FALSE(run_skill_bar_step(view, &rects, nullptr, in, 1024, 768));
    EXPECT_EQ(rects[0].left, 512.0f - 111.0f);
    EXPECT_EQ(rects[0].top, 384.0f - 35.5f);
    EXPECT_EQ(rects[5].width, 0.0f);  // the target panel has no default yet
    EXPECT_GT(rects[8].width, 0.0f);  // the auto-hunt button on its dock
    int calls = 0;
    const SkillBarStep bar = [&](const ui::FrameInput&, std::uint32_t, std::uint32_t) { return ++calls > 0; };
    view.editing = nullptr;
    rects = {};
    EXPECT_TRUE(run_skill_bar_step(view, &rects, bar, in, 1024, 768));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(rects[0].width, 0.0f);  // the editor is closed: nothing stored
}

TEST(PetStatusPanel, UnderTheIconsWithOrWithoutACard) {
    ui::FontCell fonts{ui::FontSystem{}};
    const ui::UiConfig config;
    const HudView view;
    ui::UiDrawList list;
    draw_pet_status_panel(list, view, std::nullopt, config, fonts, 1024, 768);
    EXPECT_TRUE(list.empty());
    struct Case {
        std::optional<rules::ItemIconFields> icon;
        float inset;
    };
    for (const Case& c : {Case{std::nullopt, 5.0f}, Case{rules::ItemIconFields{"icons.dds", {}}, 34.0f}}) {
        list.clear();
        draw_pet_status_panel(list, view, PetStatus{"Fluffy", 500, c.icon}, config, fonts, 1024, 768);
        const ui::TextCmd* name = nullptr;
        for (const auto& cmd : list)
            if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) name = t;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(name->x, 42.0f + c.inset);
        EXPECT_EQ(name->y, 71.0f + 8.0f + 3.0f);
        EXPECT_EQ(name->colour, kPetNameColour);
    }
}

// The pointer layout leaves the walk alone; the touch layout ends it, and a
// second call changes nothing more.
TEST(GestureReset, TheWalkEndsOnTheTouchLayoutOnly) {
    struct Walk {
        std::vector<int> path;
        std::uint8_t stop_pending = 0;
        std::uint32_t moving = 1;
        std::uint32_t press = 1;
    };
    struct Case {
        const char* name;
        bool touch;
        std::vector<int> path;
        std::uint8_t stop_before;
        std::uint8_t stop_after;
        bool path_empty;
        std::uint32_t moving;
    };
    const Case cases[] = {
        {"pointer layout", false, {1, 2}, 0, 0, false, 1},
        {"touch layout with a walk", true, {1, 2}, 0, 1, true, 0},
        {"touch layout without a walk keeps stop pending", true, {}, 1, 1, true, 0},
        {"touch layout without a walk keeps it clear", true, {}, 0, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Walk w;
        w.path = c.path;
        w.stop_pending = c.stop_before;
        GestureReset reset;
        reset.on_reset([&] { w.press = 0; });
        reset.on_touch_reset([&] { end_touch_walk(w.path, w.stop_pending, w.moving); });
        for (int call = 0; call < 2; ++call) {
            reset.cancel_pointer_gestures(c.touch);
            EXPECT_EQ(w.press, 0u);
            EXPECT_EQ(w.stop_pending, c.stop_after);
            EXPECT_EQ(w.path.empty(), c.path_empty);
            EXPECT_EQ(w.moving, c.moving);
        }
    }
}

}  // namespace
}  // namespace vanto::hud

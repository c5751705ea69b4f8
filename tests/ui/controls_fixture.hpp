#pragma once
// A control tree for the widget and dispatch tests: a font system without
// font files (every character of GameText 9 pt advances 6 px), a
// configuration filled per test and a frame input driven by hand.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "font_fixture.hpp"
#include "ui/control_tree.hpp"
#include "ui/dispatch.hpp"
#include "ui/widgets.hpp"

namespace vanto::test {

class ControlsTest : public ::testing::Test {
protected:
    ControlsTest() {
        tree.fonts = std::make_shared<ui::FontCell>(ui::FontSystem{});
        style = ui::game_text_style(tree, 9);
        {
            auto fonts = tree.fonts->hold();
            fonts->style(style).line_height = 12;
        }
        root = tree.append(ui::GroupControl{});
        tree.node(root).placed_rect = ui::UiRect::from_xywh(0, 0, 800, 600);
        tree.node(root).design_rect = tree.node(root).placed_rect;
        tree.node(root).input_active = true;
        tree.node(root).has_texture = false;
    }

    void cfg(const std::string& id, float x, float y, float w, float h, std::string texture = {}) {
        ui::ControlCfg c;
        c.rect = ui::UiRect::from_xywh(x, y, w, h);
        c.texture = std::move(texture);
        c.texture_rect = ui::UiRect::from_xywh(0, 0, 1, 1);
        tree.config[id] = c;
    }

    // A manager under the root with `count` boxes (numeric ids 1..count), each
    // `width` wide, carets textured, maximum length `max_length`.
    std::size_t make_form(std::size_t count, float width = 102, std::size_t max_length = 256) {
        cfg("MGR", 0, 0, 400, 300);
        cfg("CARET", 0, 2, 2, 12, "caret.png");
        const std::size_t manager = tree.append(ui::EditManager{});
        ui::configure_control(tree, manager, root, "MGR", ui::ALIGN_TOP, 50);
        tree.node(root).children.push_back(manager);
        for (std::size_t i = 0; i < count; ++i) {
            const std::string id = "BOX" + std::to_string(i);
            cfg(id, 10, 10 + 30 * static_cast<float>(i), width, 20, "box.png");
            boxes.push_back(ui::add_edit_box(tree, manager, static_cast<std::uint32_t>(i + 1), id, "CARET", style,
                                             max_length));
        }
        return manager;
    }

    // One frame: the input, the dispatch of the root and the caret ticks.
    void frame(bool active = true) {
        ui::handle_ui_input(tree, root, active);
        ui::tick_controls(tree, root);
    }

    void point(std::int32_t x, std::int32_t y, std::uint8_t left = ui::kButtonUp) {
        tree.input.cursor = {x, y};
        tree.input.left = left;
    }

    ui::EditBox& box(std::size_t i) { return ui::edit_box_payload(tree, boxes.at(i)); }

    // Types as the window-event handler does, then runs a frame.
    void type(std::string_view text, std::uint8_t scan_code = 30) {
        ui::on_edit_key_event(tree.editing, pending, scan_code, text);
        frame();
    }

    ui::UiTree tree;
    std::size_t style = 0;
    std::size_t root = 0;
    std::vector<std::size_t> boxes;
    ui::PendingBackspaces pending;
    ScopedEnv no_windir{"WINDIR", std::nullopt};
};

}  // namespace vanto::test

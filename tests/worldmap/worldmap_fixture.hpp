#pragma once
// A small world for the map windows' tests: a client root with the minimap file
// of level "a.b.lev" and its picture, crow and item tables, a flat navigation
// mesh over the map, a font system on the built-in family, and frame input made
// the way the window makes it: raw events gathered, then build_frame_input.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "data/fsys.hpp"
#include "land/navi.hpp"
#include "rules/crows.hpp"
#include "rules/items.hpp"
#include "support/client_root.hpp"
#include "ui/font.hpp"
#include "ui/frame_input.hpp"
#include "worldmap/minimap.hpp"
#include "worldmap/world_map_state.hpp"

namespace vanto::test {

// MAPSIZE_X 1000 from -500, MAPSIZE_Y 800 from 200: u = (x + 500) / 1000, v = 1 - (z - 200) / 800.
inline constexpr std::string_view kTestMmp =
    "// minimap of a.b\r\n"
    "MINIMAPNAME mini_ab.png\r\n"
    "TEXTURE_SIZE 512 256\r\n"
    "MAPSIZE_X 1000 -500\r\n"
    "MAPSIZE_Y 800 200\r\n"
    "TEXTURE_POS 0 0 512 256\r\n";

// Events of the frames in between build_frame_input calls.
class InputScript {
public:
    ui::FrameInput frame(float dt = 1.0f / 60) { return ui::build_frame_input(raw_, dt); }
    InputScript& move(int x, int y) {
        raw_.cursor = {x, y};
        return *this;
    }
    InputScript& press() {
        raw_.down[0] = true;
        raw_.events[0] |= ui::kButtonEventPress;
        return *this;
    }
    InputScript& release() {
        raw_.down[0] = false;
        raw_.events[0] |= ui::kButtonEventRelease;
        return *this;
    }
    // Notches of the wheel, 120 each as the window reports them.
    InputScript& wheel(int notches) {
        raw_.wheel += notches * ui::kWheelNotch;
        return *this;
    }
    InputScript& key(std::size_t scan) {
        raw_.held[scan] = true;
        raw_.pressed_edge[scan] = true;
        return *this;
    }
    InputScript& key_up(std::size_t scan) {
        raw_.held[scan] = false;
        return *this;
    }
    InputScript& touch(std::size_t slot, std::uint64_t id, int x, int y) {
        const bool was = raw_.touches[slot].active;
        raw_.touches[slot] = ui::TouchSlot{id, x, y, was ? ui::kTouchHeld : ui::kTouchPressed, true};
        return *this;
    }
    // A click: press and release in two frames at the point.
    void click(int x, int y, const std::function<void(const ui::FrameInput&)>& run) {
        move(x, y).press();
        run(frame());
        release();
        run(frame());
    }

private:
    ui::RawInput raw_;
};

inline ui::FontSystem builtin_font_system() {
    ui::FontSystem fonts;
    ui::set_font_style(fonts, 3);
    return fonts;
}

// A flat square of navigation mesh from (x0, z0) to (x1, z1) at height 0.
land::NavigationMesh flat_navmesh(float x0, float z0, float x1, float z1);

// Crows: 10 monster level 5 (single item 0x1 "Fang"), 11 monster level 40, 12 NPC "Guide";
// items: 1 "Fang", 2 "Sword" (spec 12), 3 "Helmet" (spec 12).
rules::CrowTable test_crows();
rules::ItemTable test_items();

struct MapWorld {
    ClientRoot root;
    data::TextureIndex textures;
    rules::CrowTable crows = test_crows();
    rules::ItemTable items = test_items();
    land::MapList maps;
    land::NavigationMesh mesh = flat_navmesh(-500, 200, 500, 1000);
    ui::FontCell fonts{builtin_font_system()};
    worldmap::WorldMapState state;
    worldmap::WorldMapView view;
    std::vector<math::Vec3> walks;  // points the character was sent to

    MapWorld();
    // Loads a.b.lev's minimap with the spawn points.
    void enter(std::vector<land::SpawnPoint> spawns = {});
};

}  // namespace vanto::test

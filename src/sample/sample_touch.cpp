#include "sample/sample_touch.hpp"

#include <array>
#include <cstdint>

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

std::vector<TouchControl> touch_controls() {
    return {
        {"PK_RANK_NOTIFICATION", 560, 150, 230, 20, "outer_band.tga"},
        {"ZURODIV_FORCE_REBIRTH_WATCH_ICON", 0, 0, 32, 32, "sample_icons.tga"},
        {"ZURODIV_FORCE_REBIRTH_BLANK_LINE", 0, 0, 64, 16, "outer_band.tga"},
        {"ZURODIV_FORCE_REBIRTH_GAUGE_LINE", 0, 0, 64, 8, "sample_gauge.tga"},
        {"BASIC_LINE_BOX_BODY_MAPMOVE", 0, 0, 64, 64, "outer_panel.tga"},
        {"BASIC_LINE_BOX_LEFT_MAPMOVE", 0, 0, 4, 64, "outer_band.tga"},
        {"BASIC_LINE_BOX_RIGHT_MAPMOVE", 0, 0, 4, 64, "outer_band.tga"},
        {"BASIC_LINE_BOX_TOP_MAPMOVE", 0, 0, 64, 4, "outer_band.tga"},
        {"BASIC_LINE_BOX_BOTTOM_MAPMOVE", 0, 0, 64, 4, "outer_band.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_LEFT14", 0, 0, 8, 64, "sample_pressed.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_CENTER14", 8, 0, 48, 64, "sample_pressed.tga"},
        {"BASIC_TEXT_BUTTON_IMAGE_RIGHT14", 56, 0, 8, 64, "sample_pressed.tga"},
    };
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> touch_in_texts() {
    return {
        {"ZURODIV_REBIRTH_TIMER", {"Back in the fight in %d seconds"}},
        {"MAPMOVE_MESSAGE", {" lies beyond this gate."}},
        {"MAPMOVE_OKBUTTON", {"Move"}},
    };
}

void add_sample_touch_items(std::vector<rules::ItemData>& items) {
    rules::ItemData& rosary = items.emplace_back();
    rosary.id = kSampleRosary;
    rosary.name_key = "IN_007_000";
    rosary.description_key = "ID_007_000";
    rosary.icon_sheet = "item_icon_sample.png";
    rosary.icon_row = 7;
    rosary.kind = 11;
    rosary.is_equipment = 1;
    rosary.max_stack = 1;
}

namespace sample_touch_detail {

// A framed square in two colours, so a portrait reads as a picture.
std::vector<std::uint8_t> portrait(std::array<std::uint8_t, 3> fill, std::array<std::uint8_t, 3> edge) {
    constexpr int kSize = 32;
    std::vector<std::uint8_t> px(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            const bool border = x < 3 || y < 3 || x >= kSize - 3 || y >= kSize - 3;
            const bool mark = (x - 16) * (x - 16) + (y - 13) * (y - 13) < 36 || (y > 20 && x > 8 && x < 24);
            const auto& c = border ? edge : fill;
            std::uint8_t* p = &px[static_cast<std::size_t>((y * kSize + x) * 4)];
            p[0] = mark && !border ? edge[0] : c[0];
            p[1] = mark && !border ? edge[1] : c[1];
            p[2] = mark && !border ? edge[2] : c[2];
            p[3] = 255;
        }
    return png_bytes(kSize, kSize, 4, px.data());
}

}  // namespace sample_touch_detail

Result<void> write_sample_touch_textures(const std::filesystem::path& root) {
    using sample_touch_detail::portrait;
    // Three of the sixteen class portraits and two of the three school icons:
    // the others show their tags.
    const std::array<std::pair<std::string_view, std::vector<std::uint8_t>>, 6> files{{
        {"br_m.png", portrait({150, 60, 50}, {240, 200, 120})},
        {"sm_m.png", portrait({60, 80, 160}, {200, 210, 250})},
        {"ar_w.png", portrait({60, 130, 70}, {210, 240, 170})},
        {"ov.png", portrait({180, 150, 40}, {90, 60, 10})},
        {"vk.png", portrait({120, 40, 130}, {230, 180, 240})},
        {"pkannouncer.png", portrait({170, 30, 30}, {250, 220, 200})},
    }};
    for (const auto& [name, bytes] : files) {
        if (auto w = write_under(root, "textures/" + std::string(name), bytes); !w) return w;
    }
    return {};
}

}  // namespace vanto::sample

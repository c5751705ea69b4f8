#include "sample/sample_destiny_box.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstdint>
#include <string>

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"

namespace vanto::sample {

namespace sample_destiny_box_detail {

struct Piece {
    std::string_view id;
    std::string_view file;
    int w, h;
    std::array<std::uint8_t, 3> fill, edge;
};

// The icons share one look per kind: a framed square in the kind's colour.
constexpr std::array<Piece, 21> kPieces{{
    {"QBOX_BUTTON_BUTTON", "qbox_button.png", 42, 42, {40, 34, 26}, {200, 170, 90}},
    {"QBOX_BUTTON_BUTTON_LOCK", "qbox_lock.png", 42, 42, {0, 0, 0}, {220, 60, 50}},
    {"Q_BOX_SPEED_UP", "qbox_speed.png", 42, 42, {50, 150, 220}, {210, 240, 255}},
    {"Q_BOX_CRAZY_TIME", "qbox_crazy.png", 42, 42, {200, 60, 160}, {255, 200, 240}},
    {"Q_BOX_POWER_UP", "qbox_power.png", 42, 42, {210, 70, 40}, {255, 210, 160}},
    {"Q_BOX_EXP_TIME", "qbox_exp.png", 42, 42, {80, 180, 80}, {220, 255, 200}},
    {"Q_BOX_LUCKY", "qbox_lucky.png", 42, 42, {220, 190, 40}, {255, 250, 190}},
    {"Q_BOX_SPEED_UP_MAX", "qbox_speed_max.png", 42, 42, {30, 90, 200}, {255, 255, 255}},
    {"Q_BOX_MADNESS_TIME", "qbox_madness.png", 42, 42, {130, 30, 160}, {240, 170, 255}},
    {"Q_BOX_POWER_UP_MAX", "qbox_power_max.png", 42, 42, {170, 20, 20}, {255, 255, 255}},
    {"QUESTION_ITEM_SPEED_UP", "qbanner_speed.png", 360, 90, {30, 80, 140}, {210, 240, 255}},
    {"QUESTION_ITEM_CRAZY_TIME", "qbanner_crazy.png", 360, 90, {120, 30, 100}, {255, 200, 240}},
    {"QUESTION_ITEM_POWER_UP", "qbanner_power.png", 360, 90, {140, 40, 20}, {255, 210, 160}},
    {"QUESTION_ITEM_EXP_TIME", "qbanner_exp.png", 360, 90, {40, 110, 40}, {220, 255, 200}},
    {"QUESTION_ITEM_EXP_GET", "qbanner_exp_get.png", 360, 90, {40, 110, 90}, {220, 255, 230}},
    {"QUESTION_ITEM_LUCKY", "qbanner_lucky.png", 360, 90, {150, 120, 20}, {255, 250, 190}},
    {"QUESTION_ITEM_BOMB", "qbanner_bomb.png", 360, 90, {60, 60, 60}, {255, 140, 60}},
    {"QUESTION_ITEM_OHNO", "qbanner_ohno.png", 360, 90, {90, 40, 40}, {255, 160, 160}},
    {"QUESTION_ITEM_SPEED_UP_M", "qbanner_speed_max.png", 360, 90, {20, 60, 150}, {255, 255, 255}},
    {"QUESTION_ITEM_MADNESS", "qbanner_madness.png", 360, 90, {80, 20, 110}, {240, 170, 255}},
    {"QUESTION_ITEM_ATTACK_UP_M", "qbanner_power_max.png", 360, 90, {110, 15, 15}, {255, 255, 255}},
}};
// "QUESTION_ITEM_HEAL" is left out: a heal pickup shows no banner.

std::vector<std::uint8_t> framed(const Piece& p) {
    std::vector<std::uint8_t> px(static_cast<std::size_t>(p.w * p.h * 4));
    const int border = std::max(2, p.h / 14);
    for (int y = 0; y < p.h; ++y)
        for (int x = 0; x < p.w; ++x) {
            const bool edge = x < border || y < border || x >= p.w - border || y >= p.h - border;
            // The lock is a cross over a clear middle.
            const bool lock = p.fill == std::array<std::uint8_t, 3>{0, 0, 0};
            const bool cross = lock && (std::abs(x - y) <= 2 || std::abs(x + y - p.w) <= 2);
            std::uint8_t* q = &px[static_cast<std::size_t>((y * p.w + x) * 4)];
            const auto& c = edge || cross ? p.edge : p.fill;
            q[0] = c[0];
            q[1] = c[1];
            q[2] = c[2];
            q[3] = lock && !edge && !cross ? 0 : 255;
        }
    return png_bytes(p.w, p.h, 4, px.data());
}

}  // namespace sample_destiny_box_detail

std::vector<TouchControl> destiny_box_controls() {
    std::vector<TouchControl> out;
    for (const auto& p : sample_destiny_box_detail::kPieces)
        out.push_back({p.id, 0, 0, static_cast<float>(p.w), static_cast<float>(p.h), p.file});
    return out;
}

Result<void> write_sample_destiny_box_textures(const std::filesystem::path& root) {
    for (const auto& p : sample_destiny_box_detail::kPieces) {
        const std::vector<std::uint8_t> bytes = sample_destiny_box_detail::framed(p);
        if (auto w = write_under(root, "textures/" + std::string(p.file), bytes); !w) return w;
    }
    return {};
}

}  // namespace vanto::sample

#include "sample/sample_cards.hpp"

#include <array>
#include <string>

#include <fmt/format.h>

#include "sample/file_out.hpp"
#include "sample/picture_out.hpp"
#include "sample/sample_items.hpp"

namespace vanto::sample {

const std::string_view kSampleCardItemStrings =
    "IN_050_000\tHair Style Card\r\nID_050_000\tPick a new hair style.\r\n"
    "IN_050_001\tHair Color Card\r\nID_050_001\tPick a new hair colour.\r\n"
    "IN_050_002\tFace Style Card\r\nID_050_002\tPick a new face.\r\n"
    "IN_050_003\tGender Change Card\r\nID_050_003\tChange your character's gender.\r\n"
    "IN_050_004\tRename Card\r\nID_050_004\tGive your character a new name.\r\n"
    "IN_050_005\tPet Rename Card\r\nID_050_005\tGive your summoned pet a new name.\r\n"
    "IN_050_006\tSchool Change Card\r\nID_050_006\tMove your character to another school.\r\n"
    "IN_032_002\tBarber's Hair Style Card\r\nID_032_002\tPick a new hair style.\r\n";

void add_sample_card_items(std::vector<rules::ItemData>& items) {
    constexpr std::uint32_t kCards[][2] = {{kSampleHairStyleCard, 32}, {kSampleHairColorCard, 33},
                                           {kSampleFaceCard, 53}, {kSampleGenderCard, 49},
                                           {kSampleRenameCard, 31}, {kSamplePetRenameCard, 37},
                                           {kSampleSchoolCard, 78}, {kSampleBagHairStyleCard, 32}};
    for (const auto& [id, type] : kCards) {
        add_sample_item(items, id, type, static_cast<std::uint16_t>(id >> 16), 3);
    }
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> card_in_texts() {
    return {{"KYN_CHANGE_SCHOOL_WINDOW", {"Change School", "Cancel", "Save"}}};
}

std::vector<std::pair<std::string_view, std::vector<std::string_view>>> card_word_texts() {
    return {
        {"INVEN_CHAR_RENAME", {"Type the new name, then press OK."}},
        {"EMFB_CHANGE_SCHOOL_DONE", {"Your school has changed. You go back to the character select now."}},
    };
}

namespace sample_cards_detail {

constexpr int kMarkSide = 64;
struct Mark {
    std::string_view id, file;
    bool lit;
};
constexpr std::array<Mark, 2> kMarks{{{"KYN_CHANGE_SCHOOL_MARK_OV_ON", "school_mark_ov_on.png", true},
                                      {"KYN_CHANGE_SCHOOL_MARK_OV_OFF", "school_mark_ov_off.png", false}}};

// A silver crescent on the school's red, dimmed when the card is not chosen.
std::vector<std::uint8_t> mark_picture(bool lit) {
    const int n = kMarkSide;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(n * n * 4));
    const auto inside = [](float x, float y, float cx, float cy, float r) {
        return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
    };
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            const float fx = static_cast<float>(x) + 0.5f, fy = static_cast<float>(y) + 0.5f;
            const bool edge = x < 3 || y < 3 || x >= n - 3 || y >= n - 3;
            const bool moon = inside(fx, fy, 32, 32, 20) && !inside(fx, fy, 41, 26, 17);
            std::array<int, 3> c = edge ? std::array<int, 3>{240, 220, 200}
                                 : moon ? std::array<int, 3>{228, 232, 240}
                                        : std::array<int, 3>{200, 70, 60};
            if (!lit)
                for (int& v : c) v = v * 11 / 20;
            std::uint8_t* q = &px[static_cast<std::size_t>((y * n + x) * 4)];
            q[0] = static_cast<std::uint8_t>(c[0]);
            q[1] = static_cast<std::uint8_t>(c[1]);
            q[2] = static_cast<std::uint8_t>(c[2]);
            q[3] = 255;
        }
    return png_bytes(n, n, 4, px.data());
}

}  // namespace sample_cards_detail

std::vector<TouchControl> card_controls() {
    std::vector<TouchControl> out;
    for (const auto& m : sample_cards_detail::kMarks)
        out.push_back({m.id, 0, 0, static_cast<float>(sample_cards_detail::kMarkSide),
                       static_cast<float>(sample_cards_detail::kMarkSide), m.file});
    return out;
}

Result<void> write_sample_card_textures(const std::filesystem::path& root) {
    for (const auto& m : sample_cards_detail::kMarks) {
        const std::vector<std::uint8_t> bytes = sample_cards_detail::mark_picture(m.lit);
        if (auto w = write_under(root, "textures/" + std::string(m.file), bytes); !w) return w;
    }
    return {};
}

}  // namespace vanto::sample

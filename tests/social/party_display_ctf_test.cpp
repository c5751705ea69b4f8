// The party display's top under the battlefield notify block: Capture the
// Flag's row, scaled by the screen height, while the battle runs with the
// registration flag set and its counters call for it, on both layouts.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "hud/hud.hpp"
#include "social/party_display.hpp"
#include "ui/hud_layouts.hpp"

namespace vanto::social {
namespace {

struct CtfRowCase {
    const char* what;
    bool touch;
    std::uint32_t height;
    std::optional<hud::BattlefieldNotify> answer;  // none: nobody answers
    float extra;                                   // over the block's bottom + 6
};

class PartyDisplayCtfRow : public ::testing::TestWithParam<CtfRowCase> {};

TEST_P(PartyDisplayCtfRow, TheTopSitsUnderTheBlockAndTheRow) {
    const CtfRowCase& c = GetParam();
    constexpr std::uint32_t kWidth = 1280;
    hud::HudProviders providers;
    if (c.answer) providers.battlefield_notify = [&] { return *c.answer; };
    hud::HudView view{.touch_layout = c.touch, .providers = &providers};
    // Without an answer the block stands for the registration flag alone.
    if (!c.answer) view.side.war_registration = true;
    const ui::HudBlockLayout block = ui::hud_block_layout(hud::side_input(view), kWidth, c.height);
    ASSERT_NE(block.kind, 0) << c.what;
    const hud::PartyDisplayPlace place = party_display_origin(view, kWidth, c.height);
    EXPECT_NEAR(place.y, block.rect.bottom + c.extra + 6, 1e-3) << c.what;
}

hud::BattlefieldNotify ctf(std::uint8_t state, std::uint16_t first, std::uint16_t second, bool second_flag = true) {
    return hud::BattlefieldNotify{.war_notice = false, .war_registration = second_flag, .capture_flag_state = state,
                                  .first_counter = first, .second_counter = second};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PartyDisplayCtfRow,
    ::testing::Values(CtfRowCase{"pointer 820", false, 820, ctf(2, 2, 1), 26},
                      CtfRowCase{"touch 540", true, 540, ctf(2, 2, 1), 26},
                      CtfRowCase{"pointer 1200 clamped", false, 1200, ctf(2, 2, 1), 30.4f},
                      CtfRowCase{"pointer 600 clamped", false, 600, ctf(2, 2, 1), 23.8f},
                      CtfRowCase{"touch 300 clamped", true, 300, ctf(2, 2, 1), 22.7f},
                      CtfRowCase{"first at most 1", false, 820, ctf(2, 1, 5), 26},
                      CtfRowCase{"counters both high", false, 820, ctf(2, 2, 2), 0},
                      CtfRowCase{"registration phase", false, 820, ctf(1, 2, 1), 0},
                      CtfRowCase{"second flag clear", false, 820,
                                 hud::BattlefieldNotify{.war_notice = true, .capture_flag_state = 2, .first_counter = 2,
                                                        .second_counter = 1},
                                 0},
                      CtfRowCase{"no answer", false, 820, std::nullopt, 0}),
    [](const auto& info) {
        std::string n = info.param.what;
        for (char& ch : n)
            if (ch == ' ') ch = '_';
        return n;
    });

}  // namespace
}  // namespace vanto::social

// The character's numbers in the running program against the loopback peer:
// the bag window's tooltip compares a bag weapon with the worn Warden's Sword
// by the character's 21 values, the skill window's requirement line reads
// the character's Pow.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "character/char_logic.hpp"
#include "client/frame_road.hpp"
#include "client/stage_features.hpp"
#include "game/actors.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "sample/sample_character.hpp"
#include "sample/sample_tables.hpp"
#include "skill/skill.hpp"
#include "skill/skill_info.hpp"
#include "skill/skillui/layout.hpp"
#include "skill/skillui/window.hpp"
#include "support/draw_lists.hpp"
#include "support/world_messages.hpp"

namespace vanto::client {
namespace character_road_test {

constexpr std::uint32_t kShortSword = 0x00000001;
constexpr std::size_t kRightHand = 5;

// Stands in for the character feature in a list without it.
class NoCharacter final : public game::StageFeature {
public:
    std::string_view name() const override { return "no character"; }
    void attach(game::StageHost&) override {}
};

// The program's feature list, or the same with the character feature left out.
FeatureList features(bool with_character) {
    if (with_character) return stage_feature_list();
    FeatureList without;
    for (FeatureMaker& make : stage_feature_list())
        without.push_back([make](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            std::unique_ptr<game::StageFeature> f = make(s);
            if (f->name() == "character") return std::make_unique<NoCharacter>();
            return f;
        });
    return without;
}

class CharacterRoad : public FrameRoad {
protected:
    // Joined through the windows, with the program's list or one without the character feature.
    void enter_with(bool with_character, std::uint32_t w = 1280, std::uint32_t h = 720) {
        start(false, w, h);
        controller().set_enter_game_stage([this, with_character](std::unique_ptr<net::JoinRecord>& e) {
            return build_stage_screen(*client, e, {}, features(with_character));
        });
        ASSERT_NO_FATAL_FAILURE(join());
        ASSERT_TRUE(redraw_until([&] { return client->in_game() && stage_frame(); }));
        ASSERT_TRUE(redraw_until([&] { return !controller().loading(); }));
        redraw();
    }
    // The join's lists: the Warden's Sword worn in the right hand (grade 6,
    // the Pow option, its mantle) and the short sword in the bag at (0, 0).
    void enter_wearing_the_sword(bool with_character = true) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list()) {
            const std::uint32_t kind = net::get_u32(p, 8);
            if (kind != 1 && kind != 2) parts.push_back(std::move(p));
        }
        test::PeerMessage worn(1035, 16 + 72 * (kRightHand + 1));
        worn.u32(8, 1).u32(12, static_cast<std::uint32_t>(kRightHand + 1));
        for (std::size_t i = 0; i <= kRightHand; ++i) worn.u32(16 + 72 * i, 0xFFFFFFFFu).u32(20 + 72 * i, 0xFFFFFFFFu);
        const std::size_t at = 16 + 72 * kRightHand;
        worn.u32(at, sample::kSampleCharacterSword).u32(at + 4, sample::kSampleStatCostume).u16(at + 32, 1);
        worn.u8(at + 37, sample::kSampleCharacterSwordGrade).u8(at + 8, sample::kSamplePowOption).u16(at + 9, 1);
        parts.push_back(worn);
        test::PeerMessage bag(1035, 16 + 80);
        bag.u32(8, 2).u32(12, 1).u32(16, kShortSword).u32(20, 0xFFFFFFFFu).u16(48, 1).u16(88, 0).u16(90, 0);
        parts.push_back(bag);
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_with(with_character));
        ASSERT_EQ(state().inventory.equip_slots.at(kRightHand).item_id, sample::kSampleCharacterSword);
        ASSERT_EQ(state().inventory.bag.size(), 1u);
    }
    inven::InventoryLayout layout() {
        const auto size = interface_size();
        return inven::compute_inventory_layout(size[0], size[1], state().settings.touch_layout);
    }
    std::array<float, 2> cell(std::uint16_t x, std::uint16_t y) {
        const inven::InventoryLayout l = layout();
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (x + 0.5f) * c, l.inventory_rect.top + 82.0f * l.scale + (y + 0.5f) * c};
    }
    void open_the_short_sword() {
        key(SDL_SCANCODE_I);
        redraw();
        const auto at = cell(0, 0);
        click_at(at[0], at[1]);
        redraw();
    }
    // The comparison the character's numbers give for the short sword in the right hand.
    std::vector<inven::StatDelta> expected_deltas() {
        const auto before = character::character_stat_entries(state());
        const net::ItemRecord bag_sword = state().inventory.bag.front();
        game::set_what_if_equipment(state(), kRightHand, &bag_sword);
        const auto after = character::character_stat_entries(state());
        game::clear_what_if_equipment(state());
        const std::vector<std::int64_t> b(before.begin(), before.end()), a(after.begin(), after.end());
        return inven::stat_deltas(b, a);
    }
};

// The bag weapon's tooltip in the detail panel compares it with the worn
// sword by the character's numbers: its caption and its rows.
TEST_F(CharacterRoad, TheBagWeaponsTooltipComparesByTheCharactersNumbers) {
    ASSERT_NO_FATAL_FAILURE(enter_wearing_the_sword());
    ASSERT_NO_FATAL_FAILURE(open_the_short_sword());
    EXPECT_TRUE(shows("IF YOU EQUIP THIS"));
    EXPECT_TRUE(shows("vs. equipped Warden's Sword", true));
    const std::vector<inven::StatDelta> deltas = expected_deltas();
    ASSERT_GE(deltas.size(), 2u);
    // Pow falls by the sword's option (1 x 2) and the mantle's 3; the attacks
    // lose the sword's damage and its grade-6 bonus.
    EXPECT_EQ(deltas[0], (inven::StatDelta{"Pow", -5}));
    EXPECT_EQ(deltas[1].name, "Min Attack");
    EXPECT_LT(deltas[1].delta, -100);
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(shows(fmt::format("{:+}", deltas[i].delta))) << deltas[i].name;
        EXPECT_TRUE(shows(deltas[i].name)) << deltas[i].name;
    }
}

// Without the character feature in the list the tooltip compares nothing.
TEST_F(CharacterRoad, WithoutTheCharacterFeatureTheTooltipComparesNothing) {
    ASSERT_NO_FATAL_FAILURE(enter_wearing_the_sword(false));
    ASSERT_NO_FATAL_FAILURE(open_the_short_sword());
    EXPECT_TRUE(shows("Short Sword"));
    EXPECT_FALSE(shows("IF YOU EQUIP THIS"));
    EXPECT_FALSE(shows("vs. equipped", true));
}

// The skill window's requirement line of Strike's next level (20 Pow) reads
// the character's Pow: 25 from the class's start stats, met; without the
// character feature every figure reads 0, unmet.
class SkillRequirementRoad : public CharacterRoad, public ::testing::WithParamInterface<bool> {};

TEST_P(SkillRequirementRoad, StrikesPowLineReadsTheCharactersTotals) {
    const bool with_character = GetParam();
    peer.script.join_parts = test::LoopbackPeer::skill_join_parts();
    peer.script.join_class_bits = 1;
    ASSERT_NO_FATAL_FAILURE(enter_with(with_character, 1280, 800));
    key(SDL_SCANCODE_K);
    redraw();
    const auto size = interface_size();
    const skill::SkillWindowLayout l = skill::skill_window_layout(size[0], size[1], false);
    click(l.tabs[1]);
    click_at(l.list.left + 60, l.list.top + l.row_height / 2);
    ASSERT_EQ(skill::skill_feature(state())->state().ui.chosen_skill.skill_id, sample::kSampleStrike);
    redraw();
    const std::uint16_t pow = game::character_stat_totals(state()).stats[0];
    if (with_character) EXPECT_GE(pow, 20);
    else EXPECT_EQ(pow, 0);
    const rules::SkillData* strike = rules::find_skill_data(state().player_state.skills, sample::kSampleStrike);
    ASSERT_NE(strike, nullptr);
    std::string info;
    for (const auto& x : skill::skill_info_lines(state(), *strike, 0, true)) info += x.text + " | ";
    const auto line = std::ranges::find_if(list(), [&](const ui::UiDrawCmd& c) {
        const auto* t = std::get_if<ui::TextCmd>(&c);
        return t && std::string_view(t->text).ends_with("Pow 20");
    });
    std::string drawn;
    for (const std::string& t : test::texts_of(list())) drawn += t + " | ";
    ASSERT_NE(line, list().end()) << info << "\n" << drawn;
    EXPECT_EQ(std::get<ui::TextCmd>(*line).colour, with_character ? skill::kInfoMetColour : skill::kInfoUnmetColour);
}

INSTANTIATE_TEST_SUITE_P(WithAndWithoutTheCharacter, SkillRequirementRoad, ::testing::Bool());

}  // namespace character_road_test
}  // namespace vanto::client

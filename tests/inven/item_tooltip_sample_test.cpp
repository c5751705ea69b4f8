// The item tooltip on the sample client's own items, texts, colour keys and
// controls; and its sheet of pictures. VANTO_UPDATE_GOLDENS=1 writes the
// sheet anew; look at it.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/actors.hpp"
#include "game/game_state.hpp"
#include "inven/inven.hpp"
#include "net/join_wire.hpp"
#include "render/mtf.hpp"
#include "rules/logic.hpp"
#include "sample/sample_client.hpp"
#include "sample/sample_tooltip.hpp"
#include "support/golden.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::inven {
namespace {

// Three of the 21 values change when the right hand holds something else.
struct HandStats : CharacterStatEntries {
    std::vector<std::int64_t> character_stat_entries(const game::GameState& state) const override {
        std::vector<std::int64_t> v(21, 50);
        if (const game::EquippedItem hand = game::equipped_item(state, kRightHand); hand.item) {
            v[5] += hand.item->damage_min;
            v[6] += hand.item->damage_max;
            v[7] -= 3;
        }
        return v;
    }
};

// The information block, as the items feature offers it to the composer.
struct SampleInfoLines final : ItemBasicLines {
    TooltipSection build_item_basic_lines(const game::GameState& state, const rules::ItemData& item,
                                          const net::ItemRecord& instance, bool viewing_equipped,
                                          const TooltipUi& ui) const override {
        return build_item_info_lines(state, ui, item, instance, viewing_equipped);
    }
};

struct SampleTips {
    const vanto::test::SampleClientRoot& root = vanto::test::shared_sample_client_root();
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    data::GameTextTable texts;
    ui::UiConfig config;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};
    HandStats stats;
    SampleInfoLines info;

    SampleTips() {
        state->logic = std::make_shared<const rules::GameLogicData>(root.logic());
        texts = data::load_game_text_table(root.path(), "gameintext.xml", "Common");
        config = ui::load_ui_config(root.path(), "Common", root.keys());
        state->own_info = std::make_unique<net::JoinRecord>();
        state->own_info->class_bits = 0x2;  // class 1, male
        state->player_state.level = 8;
        state->status.attributes = {10, 10, 10, 10, 10, 10};
        state->inventory.equip_slots.assign(game::kEquipSlots, net::empty_item_record());
        state->inventory.money = 5000;
        state->services.offer<CharacterStatEntries>(&stats, "test");
        state->services.offer<ItemBasicLines>(&info, "test");
    }
    TooltipUi ui() { return {&texts, &texts, &config, &fonts}; }
    // A plain instance; the sword's carries a grade, an option and its costume.
    ItemTooltip tip(std::uint32_t id) {
        net::ItemRecord r = net::empty_item_record();
        r.item_id = id;
        r.serial = 77;
        if (id == sample::kSampleTooltipSword) {
            r.costume_id = sample::kSampleTooltipCostume;
            r.attack_grade = 6;
            r.options[0] = {5, 40};
        }
        auto t = build_item_tooltip(*state, ui(), r, false);
        EXPECT_TRUE(t) << id;
        return t ? *t : ItemTooltip{};
    }
};

std::vector<std::string> line_texts(const TooltipLine& line) {
    std::vector<std::string> out;
    for (const TooltipRun& r : line) out.push_back(r.text);
    return out;
}

TEST(ItemTooltipSample, SwordShowsEverySection) {
    SampleTips s;
    EXPECT_EQ(tooltip_width_limit(s.ui()), 260.0f);
    const ItemTooltip t = s.tip(sample::kSampleTooltipSword);
    EXPECT_EQ(t.title, "+6 Tempest Blade");
    EXPECT_EQ(line_texts(t.requirement_lines[0]), (std::vector<std::string>{"All schools", "/", "All classes"}));
    EXPECT_EQ(line_texts(t.requirement_lines[1]), (std::vector<std::string>{"Level 1~60", "/", "Pow 12"}));
    EXPECT_EQ(t.requirement_lines[1][2].color, 0xFFFF5050u);  // 10 of 12: the sample's dwReqWrong
    ASSERT_FALSE(t.addon_lines.empty());
    EXPECT_EQ(line_texts(t.addon_lines[0]), (std::vector<std::string>{"Defense :", "+12"}));
    EXPECT_EQ(t.addon_lines[0][0].color, 0xFF6EE66Eu);  // the sample's dwAddAbility
    // The special add-ons are read with the comment table's "ITEMVAR" scales.
    bool attack_speed = false, volume = false;
    for (const TooltipLine& l : t.addon_lines) {
        attack_speed = attack_speed || line_texts(l) == std::vector<std::string>{"Attack speed : 5.00%"};
        volume = volume || line_texts(l) == std::vector<std::string>{"Defense bonus :", "3.5"};
    }
    EXPECT_TRUE(attack_speed);
    EXPECT_TRUE(volume);  // the item's 2.5 and the costume's 1.0
    ASSERT_TRUE(t.element_row);
    EXPECT_EQ(t.element_row->pairs[0], (ElementPair{9, 0}));  // spirit
    EXPECT_EQ(t.element_row->pairs[1], (ElementPair{6, 2}));  // fire, the costume's 2 added
    // Numbness has no sentence in the sample: the label lines show.
    ASSERT_GE(t.abnormal_lines.size(), 4u);
    EXPECT_EQ(line_texts(t.abnormal_lines[0]), (std::vector<std::string>{"Inflicts :Numbness"}));
    EXPECT_EQ(line_texts(t.abnormal_lines[3]), (std::vector<std::string>{"Slowed by :50.00%"}));
    ASSERT_TRUE(t.comparison);
    EXPECT_EQ(t.comparison->caption, "Right hand slot is empty");
    EXPECT_EQ(t.comparison->deltas.size(), 3u);
    EXPECT_EQ(t.purchase_price, 1200u);
    EXPECT_TRUE(t.purchase_affordable);
}

TEST(ItemTooltipSample, BoxesAndNotes) {
    SampleTips s;
    const ItemTooltip chest = s.tip(sample::kSampleTooltipChest);
    EXPECT_EQ(chest.box_contents.size(), 9u);
    EXPECT_EQ(chest.contents_note, "Choose 2 of these");
    const ItemTooltip pouch = s.tip(sample::kSampleTooltipPouch);
    ASSERT_EQ(pouch.box_contents.size(), 3u);
    EXPECT_EQ(pouch.box_contents[0].text, "50%");
    const ItemTooltip band = s.tip(sample::kSampleTooltipBand);
    ASSERT_EQ(band.reform_lines.size(), 1u);
    EXPECT_EQ(line_texts(band.reform_lines[0]), (std::vector<std::string>{"Its options can be rebuilt"}));
}

TEST(ItemTooltipSample, GoldenSheet) {
    ASSERT_NE(vanto::test::gpu_device(), nullptr) << "no headless GL device: " << vanto::test::gpu_device_error();
    SampleTips s;
    constexpr std::uint32_t kWidth = 1280, kHeight = 1200;
    ui::UiDrawList list;
    const auto place = [&](const ItemTooltip& t, float x, float y, float scale) {
        return show_item_tooltip(t, *s.state, s.ui(), list, {x, y}, scale);
    };
    const ItemTooltip sword = s.tip(sample::kSampleTooltipSword);
    const ui::UiRect a = place(sword, 10, 10, 1.0f);
    const ui::UiRect b = place(s.tip(sample::kSampleTooltipChest), 10, a.bottom + 10, 1.0f);
    ItemTooltip title_only;
    title_only.title = "Plain Stone";
    title_only.item_id = sample::kSampleTooltipSeal;
    place(title_only, 10, b.bottom + 10, 1.0f);
    const ui::UiRect c = place(sword, std::max(a.right, b.right) + 20, 10, 2.0f);
    EXPECT_LE(c.right, kWidth);
    EXPECT_LE(c.bottom, kHeight);
    const vanto::test::FolderTextures textures(s.root.path(), render::mtf_keys_from(s.root.keys()));
    const std::vector<std::uint8_t> picture = vanto::test::ui_picture(list, kWidth, kHeight, textures.source(), s.fonts);
    EXPECT_EQ(vanto::test::check_golden("item_tooltip_sheet_1280x1200.png", picture, kWidth, kHeight), "");
}

}  // namespace
}  // namespace vanto::inven

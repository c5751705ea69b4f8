// The party finder as pictures, drawn from the sample client's interface
// configuration and texts: the window with a full page (a slot selected, a
// party asked, a Join held down, the page row) in both layouts, the join
// prompt and the HUD button with its badge; and the icon rule's lookups.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "data/game_text.hpp"
#include "game/game_state.hpp"
#include "land/maps_list.hpp"
#include "render/mtf.hpp"
#include "rules/logic.hpp"
#include "social/party_finder.hpp"
#include "support/draw_lists.hpp"
#include "support/golden.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::social {
namespace {

struct FinderPictures : ::testing::Test {
    const test::SampleClientRoot& root = test::shared_sample_client_root();
    std::unique_ptr<game::GameState> state = std::make_unique<game::GameState>();
    data::GameTextTable texts;
    ui::UiConfig config;
    PartyFinderState finder;
    ui::FontCell fonts{[] {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }()};

    FinderPictures() {
        texts = data::load_game_text_table(root.path(), "gameintext.xml", "Common");
        config = ui::load_ui_config(root.path(), "Common", root.keys());
        state->logic = std::make_shared<const rules::GameLogicData>(root.logic());
        // The map list the stage reads, so the slots' "Map:" rows name their maps.
        state->map_list = land::load_maps_list(root.path(), root.keys());
        state->own_id = 10;
        state->own_actor.school = 1;
        static constexpr const char* kNames[] = {"Arden", "Brisk", "Cato", "Dell", "Eska", "Fenn", "Gard", "Hale", "Imre"};
        for (std::uint32_t i = 0; i < 9; ++i) {
            PartyListing l;
            l.party_id = 200 - i;
            l.leader_id = 900 + i;
            l.leader_name = kNames[i];
            l.class_mask = i == 0 ? 0 : 1u << (i % 12);
            // The sample's field and town, and a map the list does not hold.
            l.map_id = i % 3 == 0 ? 2 : i % 3 == 1 ? 3 : 22;
            l.school = 1;
            l.member_count = static_cast<std::uint16_t>(1 + i % 8);
            l.item_option = i % 5;
            l.money_option = (i + 1) % 4;
            finder.listings.push_back(l);
        }
        filter_party_listings(finder, 1);
        finder.open = true;
        finder.selected_slot = 1;
        finder.asked_parties.push_back({finder.results[2].party_id, 1.0f});
        finder.pressed = {FinderTarget::join, 3};
        finder.selected_area = 1;
    }
    FinderLook look() { return {&config, &texts, &fonts}; }
    void expect_picture(const ui::UiDrawList& list, const std::string& file, std::uint32_t w, std::uint32_t h) {
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        const auto picture = test::ui_picture(list, w, h, textures.source(), fonts);
        ASSERT_FALSE(picture.empty());
        EXPECT_EQ(test::check_golden(file, picture, w, h), "");
    }
};

TEST_F(FinderPictures, TheWindowWithAFullPageInThePointerLayout) {
    ui::UiDrawList list;
    finder.pointer = {0, 0};
    draw_party_finder_window(list, finder, *state, look(), 1024, 768, false);
    expect_picture(list, "party_finder_1024x768.png", 1024, 768);
}

TEST_F(FinderPictures, TheWindowInTheTouchLayout) {
    ui::UiDrawList list;
    draw_party_finder_window(list, finder, *state, look(), 1280, 720, true);
    expect_picture(list, "party_finder_touch_1280x720.png", 1280, 720);
}

TEST_F(FinderPictures, TheJoinPromptAndTheButtonsBadge) {
    finder.open = false;
    finder.pressed = {};
    finder.pending_request = JoinRequestPrompt{31, "Tova", 0x0402, 24, 1};
    ui::UiDrawList list;
    draw_party_finder_window(list, finder, *state, look(), 1024, 768, false);
    draw_party_finder_button(list, finder, ui::xywh(900, 120, 40, 40));
    expect_picture(list, "party_finder_prompt_1024x768.png", 1024, 768);
}

TEST_F(FinderPictures, IconsLookUpTheLowestClassBitAndFallBackToLetters) {
    struct Case {
        std::uint16_t school;
        std::uint32_t mask;
        const char* logo;   // the control drawn, or the letters of the fallback
        const char* image;  // the class control looked up
    };
    ui::UiConfig icons;
    ui::ControlCfg c;
    c.texture = "logo.tga";
    icons["PARTYFINDER_SCHOOL_LOGO_1"] = c;
    c.texture = "class0.tga";
    icons["PARTYFINDER_CLASS_IMAGE0"] = c;
    c.texture = "class3.tga";
    icons["PARTYFINDER_CLASS_IMAGE3"] = c;
    for (const Case k : {Case{1, 0, "logo.tga", "class0.tga"}, Case{0, 0x8, "SG", "class3.tga"},
                         Case{2, 0x18, "PH", "class3.tga"}, Case{7, 0x1, "?", "class0.tga"}}) {
        ui::UiDrawList list;
        draw_school_and_class_icons(list, &icons, "PARTYFINDER", k.school, k.mask, ui::xywh(0, 0, 30, 30),
                                    ui::xywh(0, 40, 30, 30), fonts);
        const auto has = [&](std::string_view what) {
            return std::any_of(list.begin(), list.end(), [&](const ui::UiDrawCmd& cmd) {
                if (const auto* i = std::get_if<ui::ImageCmd>(&cmd)) return std::string_view(i->name) == what;
                if (const auto* t = std::get_if<ui::TextCmd>(&cmd)) return std::string_view(t->text) == what;
                return false;
            });
        };
        EXPECT_TRUE(has(k.logo)) << k.school << " " << k.mask;
        EXPECT_TRUE(has(k.image)) << k.school << " " << k.mask;
    }
}

TEST_F(FinderPictures, TheAreaScrollThumbIsNeverShorterThanSixteenPixels) {
    // Only the touch layout's list can be shorter than its 19 rows; on a
    // 200 px high screen the thumb's share would be about 5 px.
    finder.area_scroll = 100;
    for (const auto& [w, h] : {std::pair{1280u, 400u}, std::pair{1280u, 200u}}) {
        const bool touch = true;
        const PartyFinderLayout l = party_finder_layout(w, h, touch);
        const float over = 19 * l.row_height - l.area_list.height;
        ASSERT_GT(over, 0) << h;
        ui::UiDrawList list;
        draw_party_finder_window(list, finder, *state, look(), w, h, touch);
        bool thumb = false;
        for (const ui::UiDrawCmd& cmd : list)
            if (const auto* i = std::get_if<ui::ImageCmd>(&cmd); i && i->colour == 0xC08A7650) {
                thumb = true;
                const float height = i->corners[2].y - i->corners[0].y;
                EXPECT_GE(height, 16.0f - 1e-3f) << h;
                if (h == 200u) EXPECT_NEAR(height, 16.0f, 1e-3f);
            }
        EXPECT_TRUE(thumb) << h;
    }
}

// The window keeps its texts between frames: each change of what it shows
// must reach the next frame's picture, never the kept text of the last one.
TEST_F(FinderPictures, KeptTextsFollowTheListingThePageAndTheTextTable) {
    using Change = void (*)(PartyFinderState&, data::GameTextTable&);
    struct Case {
        const char* what;
        Change change;
        bool new_table;     // drawn with another table object (a reload)
        std::string gone;   // drawn before, not after
        std::string shown;  // drawn after
    };
    const Case cases[] = {
        {"a new listing in the slot",
         [](PartyFinderState& f, data::GameTextTable&) {
             f.results[0].leader_name = "Zorn";
         },
         false, ui::mark_untranslated("Arden"), ui::mark_untranslated("Zorn")},
        {"the next page", [](PartyFinderState& f, data::GameTextTable&) { f.page = 2; }, false,
         ui::mark_untranslated("Arden"), ui::mark_untranslated("Imre")},
        {"another class mask",
         [](PartyFinderState& f, data::GameTextTable&) {
             f.results[0].class_mask = 0x0402;
         },
         false, "", "Swordsman, Gunner / "},
        {"another text table",
         [](PartyFinderState&, data::GameTextTable& t) {
             t.entries["PARTYFINDER_SLOT"] = {"Chief", "Where", "Loot", "Gold", "Crew", "Ask"};
         },
         true, "", "Chief: "},
    };
    for (const Case& k : cases) {
        PartyFinderState f = finder;
        data::GameTextTable t = texts;
        ui::UiDrawList before;
        draw_party_finder_window(before, f, *state, {&config, &t, &fonts}, 1024, 768, false);
        ASSERT_TRUE(test::has_text(before, ui::mark_untranslated("Arden"))) << k.what;
        if (!k.gone.empty()) ASSERT_TRUE(test::has_text(before, k.gone)) << k.what;
        ASSERT_FALSE(test::has_text_starting(before, k.shown)) << k.what;
        k.change(f, t);
        const data::GameTextTable reloaded = t;
        ui::UiDrawList after;
        draw_party_finder_window(after, f, *state, {&config, k.new_table ? &reloaded : &t, &fonts}, 1024, 768, false);
        if (!k.gone.empty()) EXPECT_FALSE(test::has_text(after, k.gone)) << k.what;
        EXPECT_TRUE(test::has_text_starting(after, k.shown)) << k.what;
    }
}

}  // namespace
}  // namespace vanto::social

// The pets through the program's own road, with the window's events: the
// wolf card double-clicked in the bag window asks for its pet (one 12-byte
// 3924 with the card's cell) and the field server's answer puts it out; the
// HUD's pet button shows its name and satiety, and a click on it opens the
// pet window, whose figure the stage renders off screen as "@pet-preview",
// turned by the window's arrows alone; L closes the window and drops the
// figure. Then the window's pictures: side by side at 1280 x 720, stacked at
// 640 x 900, and with the skill chooser on its second page.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <chrono>
#include <variant>
#include <vector>

#include "client/frame_road.hpp"
#include "client/picture_frames.hpp"
#include "client/stage_previews.hpp"
#include "hud/key_input.hpp"
#include "net/wire.hpp"
#include "pet/pet_feature.hpp"
#include "pet/pet_window.hpp"
#include "pet/pets.hpp"
#include "sample/sample_quick.hpp"
#include "support/pet_messages.hpp"
#include "ui/font.hpp"

namespace vanto::client {
namespace pet_road_test {

namespace pm = test::pet;

class PetRoad : public FrameRoad {
protected:
    // The join's lists with the wolf card alone in the bag, at (0, 0).
    void enter(std::uint32_t w = 1280, std::uint32_t h = 720) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        parts.push_back(join_bag_list({{sample::kSampleWolfCard, 1}}));
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, w, h));
        ASSERT_EQ(state().inventory.bag.size(), 1u);
    }
    pet::PetFeature& pets() { return *dynamic_cast<pet::PetFeature*>(state().services.find<pet::PetPreview>()); }
    bool noticed(std::string_view text) {
        return std::ranges::any_of(state().player_state.notices.history, [&](const auto& n) { return n.text == text; });
    }
    StageScreen& screen() { return *dynamic_cast<StageScreen*>(controller().game()); }
    std::vector<test::PeerBytes> asked() { return peer.received_of(test::PeerRole::field, pet::kSummonRequestType); }
    // Opens the bag, double-clicks the card and closes the bag again.
    void use_card() {
        key(SDL_SCANCODE_I);
        redraw();
        const auto at = bag_cell(0, 0);
        click_at(at[0], at[1]);
        click_at(at[0], at[1]);
        key(SDL_SCANCODE_I);
        redraw();
    }
    // The card's pet answered by the field server, beside the character.
    void summoned(pm::PetSpec spec = {}) {
        use_card();
        ASSERT_TRUE(redraw_until([&] { return asked().size() == 1; }));
        const math::Vec3 own = state().own_actor.position;
        spec.owner_id = state().own_id;
        spec.position = {own.x + 12, own.y, own.z + 6};
        peer.send(test::PeerRole::field, pm::summon_reply(spec));
        ASSERT_TRUE(redraw_until([&] { return state().own_pet.has_value(); }));
    }
    ui::UiRect pet_button() {
        const auto [w, h] = interface_size();
        return hud::pet_status_panel_rect(stage_frame()->hud_view(), w, h);
    }
    pet::PetWindowLayout layout() {
        const auto [w, h] = interface_size();
        return pet::pet_window_layout(w, h);
    }
    // A text drawn inside the pet button.
    bool button_shows(std::string_view text) {
        const ui::UiRect b = pet_button();
        return std::ranges::any_of(list(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            if (!t) return false;
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            return v == text && t->x >= b.left && t->x < b.right && t->y >= b.top && t->y < b.bottom;
        });
    }
    // The width of the fill of the satiety bar drawn in the pet button.
    std::optional<float> drawn_satiety_width() {
        const ui::UiRect b = pet_button();
        std::optional<float> widest;
        for (const ui::UiDrawCmd& c : list()) {
            const auto* image = std::get_if<ui::ImageCmd>(&c);
            if (!image) continue;
            const ui::UiPoint tl = image->corners[0], br = image->corners[2];
            // The bar: 8 high, 20 below the button's top.
            if (tl.y != b.top + 20.0f || br.y != b.top + 28.0f || tl.x < b.left || br.x > b.right) continue;
            const float w = br.x - tl.x;
            if (!widest || w < *widest) widest = w;  // the fill is the narrower of the two
        }
        return widest;
    }
};

// The card from the bag window sends one 12-byte 3924 with its cell; the
// answer puts the pet out with its notice, and the HUD pet button shows its
// name and its satiety (800 of 1000: four fifths of the bar's width).
TEST_F(PetRoad, TheBagsCardSummonsThePetAndTheHudShowsIt) {
    ASSERT_NO_FATAL_FAILURE(enter());
    EXPECT_FALSE(button_shows("Biscuit"));
    ASSERT_NO_FATAL_FAILURE(summoned());
    const auto sent = asked();
    ASSERT_EQ(sent.size(), 1u);
    ASSERT_EQ(sent[0].size(), pet::kSummonRequestSize);
    EXPECT_EQ(net::get_u16(sent[0], 8), 0u);
    EXPECT_EQ(net::get_u16(sent[0], 10), 0u);
    redraw();
    EXPECT_TRUE(button_shows("Biscuit"));
    EXPECT_TRUE(noticed("Biscuit summoned"));
    const auto full = drawn_satiety_width();
    ASSERT_TRUE(full.has_value());
    // The bar spans the button less its icon and margins; its fill is 80 % of that.
    const float bar = pet_button().width - 34.0f - 5.0f;
    EXPECT_NEAR(*full, bar * 0.8f, 0.01f);
    // Returned: the button goes.
    peer.send(test::PeerRole::field, pm::removed(0x4242, 0));
    ASSERT_TRUE(redraw_until([&] { return !state().own_pet; }));
    redraw();
    EXPECT_FALSE(button_shows("Biscuit"));
}

// The HUD pet button opens the window; the stage renders the window's figure
// under "@pet-preview", turned by the arrows by -0.45 and +0.45 and not by
// the clock; L closes the window and drops the figure.
TEST_F(PetRoad, TheHudButtonOpensTheWindowWhosePreviewTurnsWithItsArrows) {
    ASSERT_NO_FATAL_FAILURE(enter());
    ASSERT_NO_FATAL_FAILURE(summoned());
    redraw();
    click(pet_button());
    ASSERT_TRUE(pets().window().open);
    ASSERT_TRUE(pets().window().preview.model.has_value());
    ASSERT_TRUE(redraw_until([&] { return screen().previews().images().targets.contains("@pet-preview"); }));
    EXPECT_EQ(screen().previews().last_yaw_of(kPetPreviewFigure), 0.0f);
    click(layout().left_arrow);
    redraw();
    EXPECT_NEAR(screen().previews().last_yaw_of(kPetPreviewFigure), -0.45f, 1e-5f);
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_NEAR(screen().previews().last_yaw_of(kPetPreviewFigure), -0.45f, 1e-5f);
    click(layout().right_arrow);
    click(layout().right_arrow);
    redraw();
    EXPECT_NEAR(screen().previews().last_yaw_of(kPetPreviewFigure), 0.45f, 1e-5f);
    // A pet that learned nothing: slot A's chooser holds the one row "No skill".
    click(layout().slots[0]);
    ASSERT_TRUE(pets().window().chooser_open);
    move_to(5, 5);
    EXPECT_EQ(std::ranges::count_if(list(), [](const ui::UiDrawCmd& c) {
                  const auto* t = std::get_if<ui::TextCmd>(&c);
                  return t && std::string_view(t->text).ends_with("No skill");
              }),
              1);
    EXPECT_TRUE(shows("More skills"));
    key(SDL_SCANCODE_L);
    redraw();
    EXPECT_FALSE(pets().window().open);
    EXPECT_FALSE(pets().window().preview.model.has_value());
}

// ---- Pictures ----

class PetWindowPicture : public PictureFrames<PetRoad> {
protected:
    void SetUp() override {
        PetRoad::SetUp();
        draw_on_gl();
        if (ui::FontSystem probe; !ui::set_font_style(probe, 3)) GTEST_SKIP() << "the build has no built-in fonts";
    }
    // The pet with the sample's pet blade, its fetch skill in slot A and
    // eight learned skills, its window opened by L and the cursor moved away.
    void open_window(std::uint32_t w, std::uint32_t h) {
        // The lobby's pages stand landscape: the game is entered there, the
        // card used from the bag, and the window given its size after.
        ASSERT_NO_FATAL_FAILURE(enter(1280, 720));
        pm::PetSpec spec;
        spec.accessories = {sample::kSamplePetAccessory, 0xFFFFFFFFu};
        spec.skill_a = static_cast<std::int32_t>(sample::kSamplePetLootSkill);
        spec.satiety = 650;
        for (const std::uint32_t id : {sample::kSamplePetLootSkill, sample::kSamplePetPotionSkill, 0x00000001u,
                                       0x00010001u, 0x00000002u, 0x00000006u, 0x00010006u, 0x00020006u})
            spec.learned.push_back({static_cast<std::int32_t>(id), 0});
        ASSERT_NO_FATAL_FAILURE(summoned(spec));
        if (w != 1280 || h != 720) {
            send(platform::event::Resized{static_cast<int>(w), static_cast<int>(h)});
            redraw();
            ASSERT_EQ(interface_size()[0], w);
        }
        key(SDL_SCANCODE_L);
        redraw();
        ASSERT_TRUE(pets().window().open);
        ASSERT_TRUE(redraw_until([&] { return screen().previews().images().targets.contains("@pet-preview"); }));
        move_to(5, 5);
        redraw_seen();
    }
};

TEST_F(PetWindowPicture, SideBySideWithTheModelAt1280x720) {
    ASSERT_NO_FATAL_FAILURE(open_window(1280, 720));
    ASSERT_FALSE(layout().stacked);
    expect_window_picture("pet_window_1280x720.png");
}

TEST_F(PetWindowPicture, StackedAt640x900) {
    ASSERT_NO_FATAL_FAILURE(open_window(640, 900));
    ASSERT_TRUE(layout().stacked);
    expect_window_picture("pet_window_640x900.png");
}

// Slot A's chooser: nine rows ("No skill" and the eight learned) over pages
// of seven; "More skills" shows the second page.
TEST_F(PetWindowPicture, TheSkillChooserOnItsSecondPage) {
    ASSERT_NO_FATAL_FAILURE(open_window(1280, 720));
    click(layout().slots[0]);
    ASSERT_TRUE(pets().window().chooser_open);
    ASSERT_EQ(pet::chooser_rows(layout().info.height), 7u);
    click(layout().ret);
    ASSERT_EQ(pets().window().first_row, 7u);
    move_to(5, 5);
    redraw_seen();
    expect_window_picture("pet_window_chooser_1280x720.png");
}

}  // namespace pet_road_test
}  // namespace vanto::client

// The hair style card through the program's own road: a double click on the
// card in the bag window opens the card window, drawn in its row with the
// off-screen figure; the server's yes to the card's request sets the hair
// style, rebuilds the own model and says so.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <chrono>
#include <string>
#include <variant>
#include <vector>

#include "client/frame_road.hpp"
#include "client/stage_previews.hpp"
#include "game/status_state.hpp"
#include "inven/inven.hpp"
#include "net/wire.hpp"
#include "sample/sample_cards.hpp"
#include "support/draw_lists.hpp"
#include "support/item_messages.hpp"
#include "support/reply_messages.hpp"
#include "hud/card_dialogs.hpp"

namespace vanto::client {
namespace style_card_road_test {

namespace im = test::item;

class StyleCardRoad : public FrameRoad {
protected:
    // The join's lists with the hair style card (or another) alone in the bag, at (2, 0).
    void enter_with_the_card(std::uint32_t card_id = sample::kSampleHairStyleCard) {
        std::vector<test::PeerBytes> parts;
        for (test::PeerBytes& p : test::LoopbackPeer::every_join_list())
            if (net::get_u32(p, 8) != 2) parts.push_back(std::move(p));
        test::PeerMessage items(1035, 16 + 80);
        items.u32(8, 2).u32(12, 1);
        items.u32(16, card_id).u32(20, 0xFFFFFFFFu).u16(48, 1).u16(88, 2).u16(90, 0);
        parts.push_back(items.bytes());
        peer.script.join_parts = parts;
        ASSERT_NO_FATAL_FAILURE(enter_game_drawn());
        ASSERT_EQ(state().inventory.bag.size(), 1u);
    }
    inven::InventoryUiState& bag() { return state().services.find<inven::InventoryWindow>()->ui; }
    inven::StyleCardState& card() { return *state().services.find<inven::StyleCardState>(); }
    std::array<float, 2> cell(std::uint16_t x, std::uint16_t y) {
        const auto size = interface_size();
        const inven::InventoryLayout l = inven::compute_inventory_layout(size[0], size[1], state().settings.touch_layout);
        const float c = 286.0f * l.scale / 6.0f;
        return {l.inventory_rect.left + 12.0f * l.scale + (x + 0.5f) * c, l.inventory_rect.top + 82.0f * l.scale + (y + 0.5f) * c};
    }
    bool noticed(const std::string& text) {
        for (const auto& n : state().player_state.notices.history)
            if (n.text == text) return true;
        return false;
    }
};

TEST_F(StyleCardRoad, ADoubleClickOpensTheCardAndTheServersYesSetsTheHair) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_card());
    key(SDL_SCANCODE_I);
    redraw();
    ASSERT_TRUE(bag().inventory_open);
    const auto at = cell(2, 0);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    ASSERT_EQ(card().kind, inven::kHairStyleCard);
    EXPECT_EQ(card().card_x, 2);
    EXPECT_EQ(state().status.card_preview.open, 1);
    redraw();
    EXPECT_TRUE(test::has_text(list(), "HAIR STYLE CARD"));
    EXPECT_NE(test::find_image(list(), "@style-preview"), nullptr);

    // One step right, then Enter applies the new style.
    const std::uint16_t before = state().own_actor.look->hair;
    const std::uint32_t styles = inven::style_counts(state()).hair;
    const auto chosen = static_cast<std::uint16_t>((before + 1) % styles);
    key(SDL_SCANCODE_RIGHT);
    redraw();
    EXPECT_EQ(card().preview_style, chosen);
    EXPECT_EQ(state().own_actor.look->hair, chosen);  // previewed on the character
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 3486).empty());
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 3486).empty(); }));
    const test::PeerBytes ask = peer.received_of(test::PeerRole::field, 3486).front();
    ASSERT_EQ(ask.size(), 14u);
    EXPECT_EQ(net::get_u16(ask, 8), 2);
    EXPECT_EQ(net::get_u16(ask, 10), 0);
    EXPECT_EQ(net::get_u16(ask, 12), chosen);
    EXPECT_EQ(peer.received_of(test::PeerRole::field, 3486).size(), 1u);
    EXPECT_TRUE(test::has_text(list(), "Waiting for the server\xE2\x80\xA6"));

    peer.send(test::PeerRole::field, im::style_change(3484, 1, 7));
    ASSERT_TRUE(redraw_until([&] { return noticed("hair style changed"); }));
    ASSERT_TRUE(state().own_actor.look.has_value());
    EXPECT_EQ(state().own_actor.look->hair, 7);
    EXPECT_EQ(card().kind, inven::kNoStyleCard);
    EXPECT_EQ(state().status.card_preview.open, 0);
    EXPECT_TRUE(state().own_actor.model.has_value());  // rebuilt with the new hair
    redraw();
    EXPECT_FALSE(test::has_text(list(), "HAIR STYLE CARD"));

    // Opened again (this server left the card in the bag), a preview step
    // and Escape put the old style back.
    click_at(at[0], at[1] + 1);
    click_at(at[0], at[1] + 1);
    ASSERT_EQ(card().kind, inven::kHairStyleCard);
    key(SDL_SCANCODE_LEFT);
    redraw();
    EXPECT_NE(state().own_actor.look->hair, 7);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_EQ(card().kind, inven::kNoStyleCard);
    EXPECT_EQ(state().own_actor.look->hair, 7);
    EXPECT_FALSE(test::has_text(list(), "HAIR STYLE CARD"));
}

// The rename card through the bag: a double click opens the rename dialog
// with its name field taking the keys; a name the rules refuse is told and
// keeps the dialog with the typed text, nothing sent; "Mira2" and Enter put
// one 45-byte request at the field server, whose yes renames the character.
TEST_F(StyleCardRoad, TheRenameCardRefusesABadNameAndSendsAGoodOne) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_card(sample::kSampleRenameCard));
    const hud::CardDialogs* dialogs = state().services.find<hud::CardDialogs>();
    ASSERT_NE(dialogs, nullptr);
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = cell(2, 0);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    ASSERT_TRUE(dialogs->dialog().has_value());
    ASSERT_TRUE(std::holds_alternative<hud::RenameCard>(*dialogs->dialog()));
    for (const std::string bad : {"Bo!", "Bo Bo"}) {
        type(bad);
        redraw();
        key(SDL_SCANCODE_RETURN);
        ASSERT_TRUE(redraw_until([&] { return noticed("That name can't be used."); })) << bad;
        state().player_state.notices.history.clear();
        EXPECT_TRUE(dialogs->dialog().has_value()) << bad;
        EXPECT_EQ(dialogs->name(), bad);
        for (std::size_t i = 0; i < bad.size(); ++i) key(SDL_SCANCODE_BACKSPACE);
        redraw();
        ASSERT_EQ(dialogs->name(), "");
    }
    EXPECT_TRUE(peer.received_of(test::PeerRole::field, 3512).empty());
    type("Mira2");
    redraw();
    key(SDL_SCANCODE_RETURN);
    ASSERT_TRUE(redraw_until([&] { return !peer.received_of(test::PeerRole::field, 3512).empty(); }));
    EXPECT_FALSE(dialogs->dialog().has_value());
    const test::PeerBytes ask = peer.received_of(test::PeerRole::field, 3512).front();
    ASSERT_EQ(ask.size(), 45u);
    EXPECT_EQ(std::string(ask.begin() + 8, ask.begin() + 13), "Mira2");
    EXPECT_EQ(ask[13], 0);
    EXPECT_EQ(ask[40], 0);
    EXPECT_EQ(net::get_u16(ask, 41), 2);
    EXPECT_EQ(net::get_u16(ask, 43), 0);
    peer.send(test::PeerRole::field, test::replies::rename_result(1, "Mira2"));
    ASSERT_TRUE(redraw_until([&] { return noticed("Name changed to [Mira2]"); }));
    EXPECT_EQ(state().own_actor.label, "Mira2");
}

// A request that gets no answer: after eight seconds (and a little) on the
// shell's clock the old look is back, the window says so and stays usable.
TEST_F(StyleCardRoad, SilenceGivesTheRequestUpAfterEightSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_card());
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = cell(2, 0);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    ASSERT_EQ(card().kind, inven::kHairStyleCard);
    const std::uint16_t before = state().own_actor.look->hair;
    key(SDL_SCANCODE_RIGHT);
    key(SDL_SCANCODE_RETURN);
    redraw();
    ASSERT_TRUE(card().sent_at.has_value());
    const auto sent = *card().sent_at;
    // While the request waits, the arrows do nothing and the world hears nothing.
    const std::uint16_t previewed = state().own_actor.look->hair;
    key(SDL_SCANCODE_RIGHT);
    redraw();
    EXPECT_EQ(state().own_actor.look->hair, previewed);
    client->shell->clock.set(sent + std::chrono::seconds(8) - std::chrono::milliseconds(20));
    redraw();  // the frame lands exactly on 8.000 s: still waiting
    EXPECT_TRUE(card().sent_at.has_value());
    redraw();
    EXPECT_FALSE(card().sent_at.has_value());
    EXPECT_EQ(card().message, "The server didn't answer");
    EXPECT_EQ(state().own_actor.look->hair, before);
    EXPECT_EQ(card().kind, inven::kHairStyleCard);
    redraw();
    EXPECT_TRUE(test::has_text(list(), "The server didn't answer"));
    key(SDL_SCANCODE_RIGHT);  // usable again
    redraw();
    EXPECT_NE(state().own_actor.look->hair, before);
}

// The off-screen figure turns with the window's drag and only with it: 100
// pixels to the right turn it by -1.2, and the shell's clock, which turns
// the other figures, leaves it where the drag put it.
TEST_F(StyleCardRoad, TheFigureTurnsWithThePreviewDragAlone) {
    ASSERT_NO_FATAL_FAILURE(enter_with_the_card());
    key(SDL_SCANCODE_I);
    redraw();
    const auto at = cell(2, 0);
    click_at(at[0], at[1]);
    click_at(at[0], at[1]);
    ASSERT_EQ(card().kind, inven::kHairStyleCard);
    auto* screen = dynamic_cast<StageScreen*>(controller().game());
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(redraw_until([&] { return state().status.card_preview.figure.model.has_value(); }));
    EXPECT_EQ(screen->previews().last_yaw_of(kStylePreviewFigure), 0.0f);
    const auto size = interface_size();
    const ui::WindowColumnsLayout l = inven::style_card_layout(state(), card(), size[0], size[1]);
    ASSERT_TRUE(l.preview_shown);
    const float x = l.preview.left + 20, y = (l.preview.top + l.preview.bottom) / 2;
    drag_at(x, y, 100.0f, 0.0f, 4);
    EXPECT_EQ(card().kind, inven::kHairStyleCard) << "a drag is no click";
    EXPECT_NEAR(card().turn, -1.2f, 1e-3f);
    EXPECT_NEAR(screen->previews().last_yaw_of(kStylePreviewFigure), -1.2f, 1e-3f);
    client->shell->clock.advance(std::chrono::milliseconds(1500));
    redraw();
    EXPECT_NEAR(screen->previews().last_yaw_of(kStylePreviewFigure), -1.2f, 1e-3f);
}

}  // namespace style_card_road_test
}  // namespace vanto::client

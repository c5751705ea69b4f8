// Crafting in the running program against the loopback peer: the game
// menu's Craft opens the full-screen window over the sample recipe file on
// tab 0; a click on the "Iron Sword" row, Max, the produce button and Yes
// send one request; the peer's answer turns the button into the progress bar,
// whose click sends the cancel; the outcome shows as the window's toast.
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include <algorithm>
#include <string>
#include <vector>

#include "client/frame_road.hpp"
#include "hud/client.hpp"
#include "hud/hud_panels.hpp"
#include "net/product_wire.hpp"
#include "product/product_feature.hpp"
#include "product/product_input.hpp"
#include "product/product_window.hpp"
#include "sample/sample_product.hpp"
#include "support/draw_lists.hpp"
#include "support/item_messages.hpp"
#include "support/product_messages.hpp"

namespace vanto::client {
namespace product_road_test {

namespace pm = test::product;

class ProductRoad : public FrameRoad {
protected:
    void SetUp() override {
        FrameRoad::SetUp();
        std::vector<test::PeerBytes> parts = test::LoopbackPeer::every_join_list();
        const test::PeerBytes bag = join_bag_list({{sample::kSampleIronOre, 12},
                                                   {sample::kSampleLeather, 3},
                                                   {sample::kSampleOldBlade, 1},
                                                   {sample::kSampleOldBlade, 1},
                                                   {sample::kSampleOldBlade, 1}});
        for (test::PeerBytes& p : parts)
            if (p.size() >= 12 && p[8] == 2) p = bag;
        peer.script.join_parts = std::move(parts);
    }
    product::ProductFeature& feature() { return *state().services.find<product::ProductFeature>(); }
    product::ProductWindowState& window() { return feature().window(); }
    std::uint32_t W() const { return interface_size()[0]; }
    std::uint32_t H() const { return interface_size()[1]; }
    product::ProductLayout layout() { return product::product_layout(static_cast<float>(W()), static_cast<float>(H()), window()); }
    // The row of a visible recipe, by its result's id.
    ui::UiRect row_of(std::uint32_t result) {
        const auto visible = product::visible_recipes(window(), state());
        for (std::size_t k = 0; k < visible.size(); ++k)
            if (visible[k]->result_item.value == result) return product::recipe_row(layout(), k, window());
        ADD_FAILURE() << "no row for " << result;
        return {};
    }
    std::vector<test::PeerBytes> field_of(std::uint32_t type) { return peer.received_of(test::PeerRole::field, type); }
};

TEST_F(ProductRoad, CraftingTheSwordFromTheGameMenu) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    ASSERT_TRUE(window().open);
    redraw();
    EXPECT_EQ(stage_frame()->last_result().path, hud::ExclusivePath::product);
    EXPECT_EQ(window().category, 0u);
    ASSERT_TRUE(window().recipes);
    ASSERT_FALSE(product::visible_recipes(window(), state()).empty());
    EXPECT_EQ(window().selected_recipe, product::visible_recipes(window(), state()).front()->recipe_id);
    EXPECT_TRUE(shows("Iron Sword"));

    click(row_of(sample::kSampleIronSword));
    EXPECT_EQ(window().selected_recipe, sample::kSampleSwordRecipe);
    const product::DetailBoxes d = product::detail_boxes(layout(), window());
    click(d.max);
    EXPECT_EQ(window().amount, 3u);  // 12 ore at 3 a craft would give 4; 3 leather give 3
    redraw();
    EXPECT_TRUE(shows("Compound  \xC3\x97" "3"));
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    redraw();
    EXPECT_TRUE(shows("Start Produce Item?"));
    click(product::confirm_button_boxes(static_cast<float>(W()), static_cast<float>(H())).yes);
    EXPECT_FALSE(window().confirm_open);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::product_msg::kRequest).empty(); }));
    const auto sent = field_of(net::product_msg::kRequest);
    ASSERT_EQ(sent.size(), 1u);
    const auto r = pm::read_request(sent[0]);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->recipe, sample::kSampleSwordRecipe);
    EXPECT_EQ(r->amount, 3u);

    // The server starts the task: the next frame draws the progress bar.
    peer.send(test::PeerRole::field, pm::answer(0, true, sample::kSampleSwordRecipe, 9.0f, 0.0f));
    ASSERT_TRUE(redraw_until([&] { return window().task_running; }));
    redraw();
    EXPECT_TRUE(shows("Compounding\xE2\x80\xA6  ", true));
    EXPECT_TRUE(shows("Compounding has started."));  // the toast looks the key up
    click(product::detail_boxes(layout(), window()).produce);
    ASSERT_TRUE(redraw_until([&] { return field_of(net::product_msg::kCancel).size() == 1; }));
    EXPECT_TRUE(pm::is_cancel(field_of(net::product_msg::kCancel)[0]));
    peer.send(test::PeerRole::field, pm::answer(12, false, sample::kSampleSwordRecipe, 0.0f, 0.0f));
    ASSERT_TRUE(redraw_until([&] { return !window().task_running; }));

    // An outcome shows its toast; a refused answer changes nothing.
    peer.send(test::PeerRole::field, pm::outcome(0));
    ASSERT_TRUE(redraw_until([&] { return shows("The item was compounded."); }));
    const auto selected = window().selected_recipe;
    peer.send(test::PeerRole::field, pm::answer(6, false, 0, 0.0f, 0.0f));
    ASSERT_TRUE(redraw_until([&] { return shows("You lack the materials."); }));
    EXPECT_EQ(window().selected_recipe, selected);
    EXPECT_EQ(window().amount, 3u);

    // Escape closes the window; the frame goes back to the HUD.
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().open);
    EXPECT_NE(stage_frame()->last_result().path, hud::ExclusivePath::product);
    // With the window closed, a failed outcome shows in the HUD's alert banner by its text.
    peer.send(test::PeerRole::field, pm::outcome(1));
    ASSERT_TRUE(redraw_until([&] { return shows("Compounding failed."); }));
    EXPECT_FALSE(shows("KYN_PRODUCT_PROCESS_FB_FAILED"));
}

TEST_F(ProductRoad, ClicksDragsAndKeysInTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    ASSERT_TRUE(window().open);
    redraw();
    // A press on a row moved 9 pixels is a drag: nothing is selected.
    const auto first = window().selected_recipe;
    const ui::UiRect row = row_of(sample::kSampleIronSword);
    drag_at(row.left + 40, row.top + 30, 0, -9, 3);
    EXPECT_EQ(window().selected_recipe, first);
    // 8 pixels still clicks.
    drag_at(row.left + 40, row.top + 30, 0, -8, 2);
    EXPECT_EQ(window().selected_recipe, sample::kSampleSwordRecipe);
    // A press on tab 3 released on tab 4 does nothing.
    const product::ProductLayout l = layout();
    const ui::UiRect t3 = product::category_tile(l, 3, window()), t4 = product::category_tile(l, 4, window());
    move_to(t3.left + 5, t3.top + 5);
    button(platform::ElementState::pressed);
    move_to(t4.left + 5, t4.top + 5);
    button(platform::ElementState::released);
    EXPECT_EQ(window().category, 0u);
    click(product::category_tile(l, 6, window()));
    EXPECT_EQ(window().category, 6u);
    // Plus and minus, within what the bag allows (the tick's clamp).
    click(row_of(sample::kSampleIronSword));
    const product::DetailBoxes d = product::detail_boxes(layout(), window());
    click(d.minus);
    EXPECT_EQ(window().amount, 1u);
    click(d.plus);
    click(d.plus);
    EXPECT_EQ(window().amount, 3u);
    click(d.plus);
    EXPECT_EQ(window().amount, 3u);
    // With the confirmation open, Enter sends; a release outside closes it.
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    click_at(5, 5);
    EXPECT_FALSE(window().confirm_open);
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    key(SDL_SCANCODE_RETURN);
    redraw();
    EXPECT_FALSE(window().confirm_open);
    ASSERT_TRUE(redraw_until([&] { return field_of(net::product_msg::kRequest).size() == 1; }));
    // Escape: the confirmation first, then the window.
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().confirm_open);
    EXPECT_TRUE(window().open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().open);
}

// The wheel as the window system gives it (one notch, 120 in the frame's
// input): over the strip 56 pixels a notch, over the list 64, never past 0
// or the limit; the column form's categories never scroll. The rows scrolled
// half out of the list are cut at its view, their icons with them.
TEST_F(ProductRoad, WheelNotchesScrollTheStripAndTheListWithinTheirLimits) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    ASSERT_TRUE(window().open);
    ASSERT_TRUE(layout().side_column);
    const ui::UiRect column = layout().category_box;
    move_to(column.left + column.width / 2, column.top + 100);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_EQ(window().scroll[product::kStripArea], 0.0f);

    send(platform::event::Resized{599, 601});
    redraw();
    ASSERT_EQ(W(), 599u);
    ASSERT_FALSE(layout().side_column);
    const float strip_limit = product::product_scroll_limit(layout(), window(), state(), product::kStripArea);
    const float list_limit = product::product_scroll_limit(layout(), window(), state(), product::kListArea);
    ASSERT_GT(strip_limit, 56.0f);
    ASSERT_GT(list_limit, 0.0f);
    ASSERT_LT(list_limit, 64.0f);
    const ui::UiRect strip = layout().category_box;
    move_to(strip.left + 40, strip.top + strip.height / 2);
    send(platform::event::MouseWheel{0.0f, -1.0f});  // towards the end
    redraw();
    EXPECT_EQ(window().scroll[product::kStripArea], 56.0f);
    for (int i = 0; i < 10; ++i) {
        send(platform::event::MouseWheel{0.0f, -1.0f});
        redraw();
    }
    EXPECT_EQ(window().scroll[product::kStripArea], strip_limit);
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    EXPECT_EQ(window().scroll[product::kStripArea], strip_limit - 56.0f);
    EXPECT_EQ(window().scroll[product::kListArea], 0.0f);

    const ui::UiRect view = layout().list_view;
    move_to(view.left + 40, view.top + 100);
    send(platform::event::MouseWheel{0.0f, -1.0f});
    redraw();
    EXPECT_EQ(window().scroll[product::kListArea], list_limit);  // less than a notch
    // The first row stands half above the view: its frame and icon are cut at
    // the view's top, and nothing of the list's rows reaches outside it.
    const ui::UiRect first = product::recipe_row(layout(), 0, window());
    ASSERT_LT(first.top + 8, view.top);
    ASSERT_GT(first.top + 50, view.top);
    std::size_t icons = 0, cut = 0;
    for (const ui::UiDrawCmd& c : list()) {
        const auto* i = std::get_if<ui::ImageCmd>(&c);
        if (!i || i->name.empty() || i->corners[0].x != first.left + 8) continue;  // the rows' icons
        ++icons;
        EXPECT_GE(i->corners[0].y, view.top);
        EXPECT_LE(i->corners[2].y, view.bottom);
        if (i->corners[2].y - i->corners[0].y < 42.0f) {
            ++cut;
            EXPECT_EQ(i->corners[0].y, view.top);
            EXPECT_GT(i->uv[0].y, 0.0f);  // the texture is cut with it, not squeezed
        }
    }
    EXPECT_GE(icons, 4u);
    EXPECT_GE(cut, 1u);
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    send(platform::event::MouseWheel{0.0f, 1.0f});
    redraw();
    EXPECT_EQ(window().scroll[product::kListArea], 0.0f);
}

// The item popup opens beside its cell, away from the screen's nearer half,
// and stays 8 pixels inside the screen; the toast of an outcome lasts its four
// seconds of the game's clock.
TEST_F(ProductRoad, ThePopupStandsBesideItsCellAndTheToastGoesAfterFourSeconds) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    click(row_of(sample::kSampleIronSword));
    const auto popup_box = [&]() -> std::optional<ui::UiRect> {
        for (const ui::UiDrawCmd& c : list())
            if (const auto* i = std::get_if<ui::ImageCmd>(&c); i && i->name.empty() && i->colour == product::kPopupFill)
                return ui::ltrb(i->corners[0].x, i->corners[0].y, i->corners[2].x, i->corners[2].y);
        return std::nullopt;
    };
    // 1280 wide: the materials stand in the right half; the popup opens to the cell's left.
    product::DetailBoxes d = product::detail_boxes(layout(), window());
    ASSERT_GT(d.material(0).left, 640.0f);
    click(d.material(0));
    ASSERT_EQ(window().material_popup, 0u);
    redraw();
    std::optional<ui::UiRect> box = popup_box();
    ASSERT_TRUE(box);
    EXPECT_EQ(box->right, d.material(0).left - 10);
    EXPECT_EQ(box->top, d.material(0).top);
    click_at(5, 5);  // a release anywhere closes it
    EXPECT_FALSE(window().material_popup.has_value());

    // 599 wide, the detail page: the cell stands in the left half; the popup
    // opens to its right.
    key(SDL_SCANCODE_ESCAPE);
    send(platform::event::Resized{599, 900});
    redraw();
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    click(row_of(sample::kSampleIronSword));
    ASSERT_TRUE(layout().detail_page);
    d = product::detail_boxes(layout(), window());
    const ui::UiRect cell = d.material(0);
    click(cell);
    ASSERT_EQ(window().material_popup, 0u);
    redraw();
    box = popup_box();
    ASSERT_TRUE(box);
    ASSERT_LT(cell.left + cell.width / 2, 599.0f / 2);
    EXPECT_EQ(box->left, cell.right + 10);
    EXPECT_LE(box->right, 599.0f - 8.0f);
    click_at(5, 5);

    // The toast: shown for the outcome, still at 3.3 s of the game's clock, gone by 4 s.
    peer.send(test::PeerRole::field, pm::outcome(0));
    ASSERT_TRUE(redraw_until([&] { return shows("The item was compounded."); }));
    redraw_for(std::chrono::milliseconds(3300));
    EXPECT_TRUE(shows("The item was compounded."));
    EXPECT_TRUE(redraw_within(std::chrono::milliseconds(800), [&] { return !shows("The item was compounded."); }));
}

// The result's popup carries the recipe's result data: the helm's fourth byte
// is its defence grade, so its title reads "+4 Knight's Helm"; the sword's
// data are all zero and its title has no grade.
TEST_F(ProductRoad, TheResultPopupShowsTheGradeOfTheRecipesResultData) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    click(row_of(sample::kSampleKnightHelm));
    click(product::detail_boxes(layout(), window()).result_icon);
    ASSERT_EQ(window().material_popup, product::kResultSlot);
    redraw();
    EXPECT_TRUE(shows("+4 Knight's Helm"));
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    ASSERT_FALSE(window().material_popup.has_value());
    click(row_of(sample::kSampleIronSword));
    click(product::detail_boxes(layout(), window()).result_icon);
    ASSERT_EQ(window().material_popup, product::kResultSlot);
    redraw();
    const std::vector<std::string> texts = test::texts_of(list());
    EXPECT_FALSE(std::ranges::any_of(texts, [](const std::string& t) {
        return t.starts_with("+") && t.find("Iron Sword") != std::string::npos;
    }));
    EXPECT_FALSE(shows("+4 Knight's Helm"));
}

// Escape closes, in turn, the item popup, the confirmation, the detail page
// and the window.
TEST_F(ProductRoad, EscapeClosesTheInnermostFirst) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    send(platform::event::Resized{599, 900});
    redraw();
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    click(row_of(sample::kSampleIronSword));
    ASSERT_TRUE(layout().detail_page);
    click(product::detail_boxes(layout(), window()).result_icon);
    ASSERT_EQ(window().material_popup, product::kResultSlot);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().material_popup.has_value());
    EXPECT_TRUE(window().detail_open);
    click(product::detail_boxes(layout(), window()).produce);
    ASSERT_TRUE(window().confirm_open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().confirm_open);
    EXPECT_TRUE(window().detail_open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().detail_open);
    EXPECT_TRUE(window().open);
    key(SDL_SCANCODE_ESCAPE);
    redraw();
    EXPECT_FALSE(window().open);
    EXPECT_TRUE(field_of(net::product_msg::kRequest).empty());
}

// A release on the chosen tab changes nothing; a press on Yes released
// outside the dialog closes it without a request; the bag's answers change
// the material rows; the field connection closing while a task runs closes
// the window and ends the task, sending nothing.
TEST_F(ProductRoad, TheBagAndTheConnectionReachTheWindow) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    const auto first = window().selected_recipe;
    click(product::category_tile(layout(), 0, window()));
    EXPECT_EQ(window().category, 0u);
    EXPECT_EQ(window().selected_recipe, first);
    click(row_of(sample::kSampleIronSword));
    const product::DetailBoxes d = product::detail_boxes(layout(), window());
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    const ui::UiRect yes = product::confirm_button_boxes(static_cast<float>(W()), static_cast<float>(H())).yes;
    move_to(yes.left + 10, yes.top + 10);
    button(platform::ElementState::pressed);
    move_to(5, 5);
    button(platform::ElementState::released);
    EXPECT_FALSE(window().confirm_open);
    redraw_for(std::chrono::milliseconds(200));
    EXPECT_TRUE(field_of(net::product_msg::kRequest).empty());

    // The ore's stack (cell 0, 0) goes from 12 to 6.
    redraw();
    EXPECT_TRUE(shows("12 / 3"));
    peer.send(test::PeerRole::field, test::item::bag_count(0, 0, 6));
    ASSERT_TRUE(redraw_until([&] { return shows("6 / 3"); }));

    click(d.produce);
    click(product::confirm_button_boxes(static_cast<float>(W()), static_cast<float>(H())).yes);
    ASSERT_EQ(peer_got(net::product_msg::kRequest, 1).size(), 1u);
    peer.send(test::PeerRole::field, pm::answer(0, true, sample::kSampleSwordRecipe, 3.0f, 0.0f));
    ASSERT_TRUE(redraw_until([&] { return window().task_running; }));
    peer.close(test::PeerRole::field);
    ASSERT_TRUE(redraw_until([&] { return !window().open; }));
    EXPECT_FALSE(window().task_running);
    EXPECT_TRUE(field_of(net::product_msg::kCancel).empty());
}

// The window's pictures: the column form with labels, the list beside the
// detail (a row hovered, the crown's "Gold" badge), the confirmation, a
// running task and the result's popup; then the narrow strip form and its
// detail page.
TEST_F(ProductRoad, WindowPictures) {
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    ASSERT_TRUE(window().open);
    const ui::UiRect bolts = row_of(sample::kSampleIronBolts);
    move_to(bolts.left + 100, bolts.top + 20);
    expect_frame_picture("product_window_1280x720.png");
    click(row_of(sample::kSampleIronSword));
    const product::DetailBoxes d = product::detail_boxes(layout(), window());
    click(d.produce);
    ASSERT_TRUE(window().confirm_open);
    expect_frame_picture("product_confirm_1280x720.png");
    click(product::confirm_button_boxes(static_cast<float>(W()), static_cast<float>(H())).yes);
    ASSERT_TRUE(redraw_until([&] { return !field_of(net::product_msg::kRequest).empty(); }));
    peer.send(test::PeerRole::field, pm::answer(0, true, sample::kSampleSwordRecipe, 9.0f, 4.5f));
    ASSERT_TRUE(redraw_until([&] { return window().task_running; }));
    move_to(5, 300);
    expect_frame_picture("product_running_1280x720.png");
    click(d.result_icon);
    ASSERT_EQ(window().material_popup, product::kResultSlot);
    expect_frame_picture("product_popup_1280x720.png");
}

TEST_F(ProductRoad, NarrowWindowPictures) {
    // The lobby's pages stand landscape: the game is entered there and the
    // window turned upright after.
    ASSERT_NO_FATAL_FAILURE(enter_game_drawn(false, 1280, 720));
    send(platform::event::Resized{599, 900});
    redraw();
    ASSERT_EQ(W(), 599u);
    ASSERT_NO_FATAL_FAILURE(menu_entry("Craft"));
    ASSERT_TRUE(window().open);
    ASSERT_FALSE(layout().side_column);
    move_to(5, 300);
    expect_frame_picture("product_strip_599x900.png");
    click(row_of(sample::kSampleIronSword));
    ASSERT_TRUE(window().detail_open);
    ASSERT_TRUE(layout().detail_page);
    move_to(5, 300);
    expect_frame_picture("product_detail_page_599x900.png");
    click(layout().back_box);
    EXPECT_FALSE(window().detail_open);
}

}  // namespace product_road_test
}  // namespace vanto::client

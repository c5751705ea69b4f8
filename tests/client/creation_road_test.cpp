// Character creation on the sample client as a player does it: frames of
// pointer and key input through the outer screens' dispatch, against the
// scripted servers on the loopback interface. Log in, press NEW, choose,
// change the looks, type a name, create, then pick the new character and join.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "client/sample_road.hpp"
#include "client/bootstrap.hpp"
#include "client/outer_screens.hpp"
#include "client/ui_scale.hpp"
#include "sample/sample_client.hpp"
#include "data/keys.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_commands.hpp"
#include "net/crypto.hpp"
#include "platform/files.hpp"
#include "render/texture_files.hpp"
#include "render/ui_gpu_fixture.hpp"
#include "render/ui_renderer.hpp"
#include "rules/logic.hpp"
#include "support/golden.hpp"
#include "support/loopback_peer.hpp"
#include "support/temp_dir.hpp"
#include "ui/dispatch.hpp"
#include "ui/edit_state.hpp"
#include "ui/textbox.hpp"
#include "ui/widgets.hpp"

namespace vanto::client {
namespace creation_road_test {

using test::PeerBytes;
using test::PeerMessage;
using test::PeerRole;

class CreationRoad : public SampleRoad {
protected:
    // NEW, a school, a sex and a class by clicks, on to the name step, and a typed name.
    void choose_and_name(std::size_t school, std::size_t sex, std::size_t cls, std::string_view name) {
        click(stage->select.new_button);
        click(stage->create.schools[school].focus);
        click(stage->create.sexes[sex].focus);
        click(stage->create.classes[cls].focus);
        click(stage->create.game_start_button);
        type(name);
    }
};

TEST_F(CreationRoad, NewCharacterFromTheNewButtonToTheJoin) {
    log_in();
    click(stage->select.new_button);
    ASSERT_TRUE(outer_page_shown(boot.outer, lobby::kCreatePage));
    EXPECT_FALSE(outer_page_shown(boot.outer, lobby::kSelectPage));
    EXPECT_TRUE(tree().node(stage->create.panel_a).visible);
    EXPECT_FALSE(tree().node(stage->create.panel_b).visible);

    // A class before a school is refused with the word table's text.
    click(stage->create.classes[0].focus);
    EXPECT_EQ(box_text(), "Choose a school first.");
    click(child(stage->message.window, 7));  // OK
    ASSERT_FALSE(lobby::outer_message_box_visible(*stage));

    // School HA, female, archer (class 2).
    click(stage->create.schools[1].focus);
    click(stage->create.sexes[1].focus);
    click(stage->create.classes[2].focus);
    EXPECT_EQ(stage->create.choice, (lobby::CreateChoice{1, 1, 2}));
    EXPECT_TRUE(tree().node(stage->create.classes[2].on).visible);
    EXPECT_TRUE(tree().node(stage->create.class_window).visible);
    EXPECT_EQ(caption(stage->create.game_start_button), "Next");
    EXPECT_EQ(caption(stage->create.create_button), "New(2)");
    click(stage->create.game_start_button);  // on to the name step
    ASSERT_TRUE(tree().node(stage->create.panel_b).visible);
    EXPECT_FALSE(tree().node(stage->create.panel_a).visible);
    EXPECT_EQ(caption(stage->create.create_button), "Back");
    EXPECT_EQ(caption(stage->create.game_start_button), "Create");

    // The sample gives the archer four faces and three hair styles.
    const std::size_t b = stage->create.panel_b;
    ASSERT_GE(stage->create.fourth_choices.size(), 3u);
    ASSERT_EQ(stage->create.fourth_choices[2], 4u);
    ASSERT_EQ(stage->create.second_choices[2], 3u);
    click(child(b, 6));   // face: 0 -> 1
    click(child(b, 5));   // 1 -> 0
    click(child(b, 5));   // wraps to 3
    click(child(b, 8));   // hair: 0 -> 1
    click(child(b, 8));   // 1 -> 2, its default colour index follows
    click(child(b, 10));  // colour index 2 -> 3
    click(child(b, 12));  // size 1.0 -> 1.015
    type("Lyra");
    EXPECT_TRUE(sent(2143).empty());
    click(stage->create.game_start_button);  // create

    ASSERT_TRUE(frames_until([&] { return sent(2143).size() == 1; }));
    const PeerBytes want = PeerMessage(2143, 64)
                               .u32(8, 2)        // archer (female)
                               .u16(12, 1)       // HA
                               .u16(14, 3)       // face
                               .u16(16, 2)       // hair style
                               .u16(18, 0x5DC4)  // the class's colour 3
                               .u16(20, 0)       // not male
                               .f32(24, 1.015f)
                               .text(28, "Lyra");
    EXPECT_EQ(sent(2143)[0], want);

    // The server's answer: the box, then the new character in the list.
    ASSERT_TRUE(frames_until([&] { return box_text() == "The character was created."; }));
    ASSERT_TRUE(frames_until([&] { return stage->select.character_records.size() == 3; }));
    EXPECT_EQ(stage->select.character_records[2].name, "Lyra");
    EXPECT_EQ(stage->select.character_records[2].school, 1);
    click(child(stage->message.window, 7));  // OK
    ASSERT_TRUE(outer_page_shown(boot.outer, lobby::kSelectPage));
    EXPECT_FALSE(outer_page_shown(boot.outer, lobby::kCreatePage));
    EXPECT_FALSE(ui::edit_box_payload(tree(), stage->create.name_edit).focused);
    EXPECT_FALSE(tree().editing.active);

    // Pick it from the list and join.
    click(stage->select.rows[2].row);
    ASSERT_EQ(stage->select.selected_character, 201u);
    click(child(stage->select.button_group, 8));  // GAME START
    ASSERT_TRUE(frames_until([&] { return stage->select.game_join != nullptr; }));
    EXPECT_EQ(stage->select.game_join->name, "Lyra");
    ASSERT_EQ(sent(2353).size(), 1u);
    EXPECT_EQ(sent(2353)[0], PeerBytes(PeerMessage(2353, 12).u32(8, 201)));
}

TEST_F(CreationRoad, TheCharacterListShowsTheClassNamesOfTheRuleTables) {
    // The rule tables name class 0 differently from the interface words.
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "data" / "glogic" / "comment.ini",
                                            std::string_view("[CHARCLASS]\r\n0 = Pugilist, M\r\n")));
    start_client();
    ASSERT_NE(boot.logic, nullptr);
    EXPECT_EQ(boot.logic->items.size(), 112u);  // with the preview's hair style card, herbs, journal and compass, stack of 999, enchant card and long-named item, the GM summons' Red Potion and Sword and six more potions, the Battle Pass key, the pets' fox card, Dual Skill Card, food, two skill books and blade, the workshop's seven, the forge's five, the nine crafting materials and results, the character's sword and its two costumes, the locker's six, the five mall goods, Mirel's eight shop goods with the ring and letter merchants are offered, the sample bow, arrows, the mount with its parts, the potions, the rosary, the megaphone, two rings, the tonic, the Destiny Box, the tooltip items, the style cards, the quick-slot items, the trade items, the Friend Card, the Heavy Blade, the rename and school cards, the store permit and the bus ticket

    log_in();  // two characters of class 0
    const ui::UiDrawList list = update_outer_screens(boot.outer, input);
    std::size_t shown = 0;
    for (const auto& cmd : list)
        if (const auto* text = std::get_if<ui::TextCmd>(&cmd)) shown += text->text == "Pugilist";
    EXPECT_EQ(shown, 2u);
}

// Pages as the screenshot road draws them: the program's interface renderer,
// the client's own texture files and fonts, at its screen size. One renderer
// draws them all, as in the program, since the fonts keep their glyphs in its atlas.
std::vector<std::vector<std::uint8_t>> render_pages(const BootstrapResult& boot,
                                                    const std::vector<ui::UiDrawList>& lists) {
    namespace gpu = platform::gpu;
    gpu::Device* dev = test::gpu_device();
    if (!dev) return {};
    gpu::Queue queue = dev->queue();
    const std::uint32_t w = boot.screen_size[0], h = boot.screen_size[1];
    render::UiRenderer ui = render::create_ui_renderer(*dev, queue, gpu::TextureFormat::rgba8unorm);
    ui.linear_wanted = boot.ui_scale > 1.0f;
    render::IndexedTextureFiles files(std::make_shared<const data::TextureIndex>(boot.files));
    const render::UiTextureSource source{&files, boot.shell->texture_keys};
    const auto logical = logical_ui_size(w, h, boot.ui_scale);
    std::vector<std::vector<std::uint8_t>> pictures;
    for (const ui::UiDrawList& list : lists) {
        auto target = test::ui_target(*dev, w, h);
        {
            auto fonts = boot.fonts->hold();
            render::build_ui_text_geometry(ui, *dev, queue, target.create_view(), logical[0], logical[1], list,
                                           source, *fonts);
        }
        auto pixels = render::read_back_texture(*dev, queue, target, w, h, gpu::TextureFormat::rgba8unorm);
        EXPECT_TRUE(pixels.has_value()) << (pixels ? "" : pixels.error().full());
        pictures.push_back(pixels ? std::move(*pixels) : std::vector<std::uint8_t>());
    }
    return pictures;
}

// A text line's band on the page: from its top, a few pixels to either side.
constexpr int kNameBandSlack = 4;
constexpr int kNameBandHeight = 32;

TEST_F(CreationRoad, TheCharacterPagePictureShowsTheClassNameOfTheRuleTables) {
    ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
    ASSERT_TRUE(platform::write_file_atomic(dir.path() / "data" / "glogic" / "comment.ini",
                                            std::string_view("[CHARCLASS]\r\n0 = Pugilist, M\r\n")));
    start_client();
    log_in();
    // Park the pointer off the page so no hover marker depends on the last click.
    input.cursor = {-1, -1};
    frame();
    const ui::UiDrawList list = update_outer_screens(boot.outer, input);
    std::vector<ui::TextCmd> names;
    for (const auto& cmd : list)
        if (const auto* text = std::get_if<ui::TextCmd>(&cmd); text && text->text == "Pugilist") names.push_back(*text);
    ASSERT_EQ(names.size(), 2u);

    // The same page with the class names left out: the picture changes, and
    // only on the names' lines, so the stored picture really holds the name.
    ui::UiDrawList without;
    for (const auto& cmd : list) {
        const auto* text = std::get_if<ui::TextCmd>(&cmd);
        if (!text || text->text != "Pugilist") without.push_back(cmd);
    }
    const auto pictures = render_pages(boot, {list, without});
    ASSERT_EQ(pictures.size(), 2u);
    const std::vector<std::uint8_t>& picture = pictures[0];
    const std::vector<std::uint8_t>& bare = pictures[1];
    const std::uint32_t w = boot.screen_size[0], h = boot.screen_size[1];
    ASSERT_EQ(picture.size(), std::size_t{w} * h * 4);
    EXPECT_EQ(test::check_golden("character_select_page.png", picture, w, h), "");
    ASSERT_EQ(bare.size(), picture.size());
    const float scale = static_cast<float>(w) / static_cast<float>(logical_ui_size(w, h, boot.ui_scale)[0]);
    std::size_t changed = 0, outside = 0;
    for (std::uint32_t y = 0; y < h; ++y)
        for (std::uint32_t x = 0; x < w; ++x) {
            if (test::pixel_at(picture, w, x, y) == test::pixel_at(bare, w, x, y)) continue;
            ++changed;
            const bool on_a_name = std::any_of(names.begin(), names.end(), [&](const ui::TextCmd& n) {
                const float left = n.x * scale - kNameBandSlack, top = n.y * scale - kNameBandSlack;
                return x >= left && y >= top && y <= top + kNameBandHeight * scale;
            });
            outside += !on_a_name;
        }

    EXPECT_GT(changed, 50u);
    EXPECT_EQ(outside, 0u);
}

TEST_F(CreationRoad, DoubleClickOnCreateSendsOneRequest) {
    log_in();
    const lobby::CharacterCreate& c = stage->create;
    choose_and_name(0, 0, 0, "Brom");
    double_click(c.game_start_button);
    click(c.game_start_button);
    ASSERT_TRUE(frames_until([&] { return lobby::outer_message_box_visible(*stage); }));
    for (int i = 0; i < 20; ++i) frame();
    EXPECT_EQ(sent(2143).size(), 1u);
}

// Control characters never reach a box from the keyboard (the editing state
// drops them); the typed space is one of the forbidden characters.
TEST_F(CreationRoad, NameWithAForbiddenCharacterIsRefusedAndEmptied) {
    log_in();
    const lobby::CharacterCreate& c = stage->create;
    choose_and_name(2, 0, 8, "Ab cd");
    click(c.game_start_button);
    EXPECT_EQ(box_text(), "The name holds characters that are not allowed.");
    EXPECT_EQ(ui::edit_box_payload(tree(), c.name_edit).text, "");
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(sent(2143).empty());
    EXPECT_TRUE(outer_page_shown(boot.outer, lobby::kCreatePage));
}

}  // namespace creation_road_test
}  // namespace vanto::client

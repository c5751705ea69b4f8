// Pictures of the friends window, drawn headless from the lists the peer's
// replies filled and the state the window's own clicks left, with the sample
// client's atlases. VANTO_UPDATE_GOLDENS=1 writes them anew; look at them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "friends_fixture.hpp"
#include "platform/key_codes.hpp"
#include "render/mtf.hpp"
#include "support/golden.hpp"
#include "support/party_messages.hpp"
#include "support/gpu_device.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/draw_list.hpp"
#include "ui/font.hpp"
#include "worldmap/minimap.hpp"

namespace vanto::social::test_friends {
namespace {

class WindowPictures : public FriendsStage {
protected:
    static ui::FontSystem builtin_fonts() {
        ui::FontSystem f;
        ui::set_font_style(f, 3);
        return f;
    }
    void expect_picture(const std::string& file, std::uint32_t w, std::uint32_t h) {
        ASSERT_NE(test::gpu_device(), nullptr) << "no headless GL device: " << test::gpu_device_error();
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        ui::FontCell fonts{builtin_fonts()};
        ui::UiDrawList list;
        FriendsContext c = context();
        draw_friends_window(c, fonts, w, h, list);
        ASSERT_FALSE(list.empty());
        const std::vector<std::uint8_t> picture = test::ui_picture(list, w, h, textures.source(), fonts);
        EXPECT_EQ(test::check_golden(file, picture, w, h), "") << file;
    }
};

// The Friends tab at 1024 x 768: Mira in the party on this map, offline Bram,
// Rook who removed the player, Cy hovered, Mira selected with her buttons,
// three Friend Cards, and the add box typing "Tov" with its caret.
TEST_F(WindowPictures, FriendsTabWithAPartyMemberTheSelectionAndTheAddBoxTyping) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    give_cards({3});
    // The own party from the server, as the party feature keeps it: Mira on
    // the current map at a known place.
    agent({test::party::party_info(4242, kOwn, 0, 0,
                                   {{kOwn, "Ann", 1, st->map_id, 1, 20}, {9001, "Mira", 1, st->map_id, 1, 30}}),
           test::party::party_member_place(9001, 230.9f, 0, -1000, 100, 100)});
    const PartyRoster* roster = st->services.find<PartyRoster>();
    ASSERT_NE(roster, nullptr);
    ASSERT_EQ(roster->party_members(*st).size(), 2u);
    worldmap::MinimapInfo info;
    info.origin_x = -1000;
    info.origin_z = -1000;
    st->minimap.minimap = info;
    agent({fm::friend_entry("Mira", 1, 30, true, 0), fm::friend_entry("Bram", 1, 12, false, 0),
           fm::friend_entry("Rook", 2, 18, true, 1), fm::friend_entry("Cy", 1, 7, true, 2),
           fm::friend_entry("Kell", fm::kBlocked, 22, false, 0)});
    key(platform::kKeyF);
    const FriendsLayout l = layout();
    // Online first by name: Cy, Mira, Rook, then Bram.
    click(l.list.left + 100, l.list.top + 70);
    ASSERT_EQ(friends().selected_name, "Mira");
    click(l.add_box);
    ui::insert_typed_chars(entry, ui::to_chars("Tov"));
    hold_at(l.list.left + 100, l.list.top + 20);
    ASSERT_NO_FATAL_FAILURE(expect_picture("friends_window_1024x768.png", 1024, 768));
}

// At 800 x 600: the Blocked tab with Kell selected (only Unblock), then the
// Friends tab of a list that holds no friend, without a card.
TEST_F(WindowPictures, BlockedTabAndAnEmptyFriendsTabAt800x600) {
    ASSERT_NO_FATAL_FAILURE(enter_with_entry());
    screen->set_view_size(800, 600);
    agent({fm::friend_entry("Kell", fm::kBlocked, 22, false, 0), fm::friend_entry("Zed", fm::kBlocked, 3, true, 0)});
    key(platform::kKeyF);
    const FriendsLayout l = friends_layout(800, 600);
    click(l.tabs[1]);
    // Zed online first, then Kell.
    click(l.list.left + 100, l.list.top + 70);
    ASSERT_EQ(friends().selected_name, "Kell");
    ASSERT_NO_FATAL_FAILURE(expect_picture("friends_window_blocked_800x600.png", 800, 600));
    click(l.tabs[0]);
    ASSERT_NO_FATAL_FAILURE(expect_picture("friends_window_empty_800x600.png", 800, 600));
}

}  // namespace
}  // namespace vanto::social::test_friends

#pragma once
// The club on the game screen against the loopback peer: the stage with the
// sample server's club landed, and the window driven by keys and clicks
// through the frame. Shared by the club's road tests.
#include <gtest/gtest.h>

#include <gtest/gtest.h>
#include <algorithm>
#include <functional>
#include <string>
#include <vector>
#include "client/game_screen.hpp"
#include "club/club_buttons.hpp"
#include "club/club_handler.hpp"
#include "club/club_layout.hpp"
#include "club/club_actions.hpp"
#include "club/club_window.hpp"
#include "platform/key_codes.hpp"
#include "ui/edit_state.hpp"
#include "ui/frame_input.hpp"
#include "client/stage_features.hpp"
#include "club/club_feature.hpp"
#include "club/club_requests.hpp"
#include "game/hostility_facts.hpp"
#include "game/movement.hpp"
#include "rules/logic.hpp"
#include "game/name_plates.hpp"
#include "game/reply_stage.hpp"
#include "net/club_wire.hpp"
#include "club/club_draw.hpp"
#include "render/mtf.hpp"
#include "support/club_messages.hpp"
#include "support/golden.hpp"
#include "support/sample_client_root.hpp"
#include "support/ui_picture.hpp"
#include "ui/font.hpp"
#include "support/world_messages.hpp"
#include "client/stage_hud.hpp"
#include "inven/request_box.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"

namespace vanto::club {
namespace club_road_test {

using test::PeerBytes;
using test::PeerRole;
namespace cm = test::club;
namespace w = test::world;

constexpr std::uint32_t kClubRoadOpponent = 0x4401;  // the club-9 player's field id

inline std::uint32_t club_u32_at(const PeerBytes& m, std::size_t at) {
    return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
}

class ClubRoad : public game::reply_stage::ReplyStage {
protected:
    ClubFeature* feature = nullptr;

    void SetUp() override {
        ReplyStage::SetUp();
        enter();
        ASSERT_NE(st, nullptr);
        feature = st->services.find<ClubFeature>();
        ASSERT_NE(feature, nullptr);
    }
    ClubState& club() { return feature->state(); }

    // The sample server's club: Ember (5) with its master, Tova and Brann, allied
    // with Ash (6), at war with Thorns (9).
    void land_club() {
        deliver({cm::club_data(5, "Ember", "Ace", kOwn, "Ann", 1, 1, 1715072580),
                 cm::member_list({{kOwn, 0, "Ann"}, {8, 2, "Tova"}, {9, 0, "Brann"}}),
                 cm::member_states({{kOwn, true, 0, game::test_fixture::kListedMap}, {8, true, 0, game::test_fixture::kListedMap},
                                    {9, false, 0, 0}}),
                 cm::member_places({{8, 260.0f, 30.0f}}), cm::own_badge(1, 0xFFCC3300u),
                 cm::alliance_added(5, 6, "Ember", "Ash", {0, 0, 0}),
                 cm::battle_begin(9, "Thorns", 1715072580, 1715076180, false), cm::battle_score(9, 2, 1)});
    }
    std::vector<PeerBytes> sent(PeerRole role, std::uint32_t type) {
        test::pump(s, peer, 5);
        return peer.received_of(role, type);
    }
};

class ClubWindowRoad : public ClubRoad {
protected:
    ui::EditState entry;  // the shared text entry the stage lends

    // The stage as ClubRoad's, with the shared text entry lent.
    void SetUp() override {
        ReplyStage::SetUp();
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record), land::fresh_loaded_map("test map"), &clock);
        st = state.get();
        client::StageFrameLoan loan;
        loan.texts = &texts;
        loan.entry = &entry;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(1024, 768);
        test::pump(s, peer, 5);
        feature = st->services.find<ClubFeature>();
        ASSERT_NE(feature, nullptr);
    }
    ui::FrameInput idle_frame_input(float dt) {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        in.frame_time = dt;
        return in;
    }
    void run(const ui::FrameInput& in) {
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    void press_key(std::uint8_t code, float dt = 0.0f) {
        ui::FrameInput in = idle_frame_input(dt);
        in.keys[code] = ui::kKeyPressed;
        run(in);
    }
    void mouse(float x, float y, std::uint8_t left, float dt = 0.0f) {
        ui::FrameInput in = idle_frame_input(dt);
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = left;
        run(in);
    }
    void click(float x, float y, float dt = 0.0f) {
        mouse(x, y, ui::kButtonPressed | ui::kButtonHeld, dt);
        mouse(x, y, ui::kButtonReleased);
    }
    void click(const ui::UiRect& r, float dt = 0.0f) { click(r.left + r.width / 2, r.top + r.height / 2, dt); }
    // The screen the frame runs on: 1024 x 768 with a pointer, or 1280 x 720 touch.
    std::uint32_t view_w = 1024, view_h = 768;
    void use_touch_screen() {
        st->settings.touch_layout = true;
        view_w = 1280;
        view_h = 720;
        screen->set_view_size(static_cast<int>(view_w), static_cast<int>(view_h));
    }
    ClubWindowLayout layout() { return club_window_layout(*st, club(), view_w, view_h); }
    // The rectangle of a button the window offers now.
    ui::UiRect button_rect(ClubButton b) {
        std::vector<ClubButtonRect> list;
        const bool battles = st->logic && st->logic->constants.club_battle;
        club_window_buttons(club(), ClubButtonView{own_character_id(*st), battles, nullptr, nullptr}, layout(), list);
        for (const ClubButtonRect& r : list)
            if (r.button == b) return r.rect;
        ADD_FAILURE() << "no button " << static_cast<int>(b);
        return {};
    }
    // The centre height of list row i.
    float row_y(std::size_t i) {
        const ClubWindowLayout l = layout();
        return l.list_area.top + (static_cast<float>(i) + 0.5f) * l.row_height - club().list_scroll;
    }
    // The club's drawing on the view against its golden picture, with the
    // built-in fonts and the sample client's textures: "" when they match.
    std::string club_picture(std::string_view name) {
        ui::FontCell fonts{[] {
            ui::FontSystem f;
            ui::set_font_style(f, 3);
            return f;
        }()};
        ui::UiDrawList list;
        const ClubDrawContext c{*st, club(), entry, &texts, fonts, own_character_id(*st), view_w, view_h};
        draw_club_dialogs(c, list);
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        const test::FolderTextures textures(root.path(), render::mtf_keys_from(root.keys()));
        const auto picture = test::ui_picture(list, view_w, view_h, textures.source(), fonts);
        if (picture.empty()) return "no picture";
        return test::check_golden(std::string(name), picture, view_w, view_h);
    }
    void open_members() {
        land_club();
        press_key(hud::kClubKey);
        ASSERT_TRUE(club().window_open);
        click(button_rect(ClubButton::tab_members));
        ASSERT_EQ(club().page, ClubPage::members);
    }
};

}  // namespace club_road_test
}  // namespace vanto::club

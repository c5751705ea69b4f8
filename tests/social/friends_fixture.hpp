#pragma once
// The game screen over the loopback peer with the social feature as the
// program lists it: friend replies come on the agent connection (the peer's
// game role), the requests go back there, and the frame's input reaches the
// friends window through the input pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/reply_stage.hpp"
#include "social/social.hpp"
#include "support/friend_messages.hpp"
#include "lobby/outer_stage.hpp"
#include "lobby/page_hooks.hpp"
#include "support/lent_stage.hpp"
#include "support/sample_client_root.hpp"
#include "ui/cfg.hpp"
#include "ui/edit_state.hpp"
#include "ui/font.hpp"

namespace vanto::social::test_friends {

using test::PeerBytes;
using test::PeerRole;
namespace fm = test::friends;

inline constexpr std::uint32_t kCardItem = 0x5001;

class FriendsStage : public game::reply_stage::ReplyStage {
protected:
    ui::EditState entry;
    lobby::PageCodeServices page_code;
    std::unique_ptr<test::LentStage> outer;

    // The stage with the shared edit box and the lobby's pages lent, as the
    // program lends them: built from the sample client's interface
    // configuration on the 1024 x 768 interface screen.
    void enter_with_entry() {
        outer = std::make_unique<test::LentStage>();
        outer->tree.fonts = std::make_shared<ui::FontCell>(ui::FontSystem{});
        const test::SampleClientRoot& root = test::shared_sample_client_root();
        outer->tree.config = ui::load_ui_config(root.path(), "English", root.keys());
        outer->tree.screen_width = 1024;
        outer->tree.screen_height = 768;
        outer->services = &page_code;
        lobby::build_outer_pages(*outer);
        lobby::install_outer_page_hooks(*outer);
        client::StageFrameLoan loan;
        loan.outer = outer.get();
        enter_with_loan(loan);
    }
    // Ann joins the test map; the stage borrows what the loan names beside the
    // texts and the shared edit box.
    void enter_with_loan(client::StageFrameLoan loan, std::uint32_t w = 1024, std::uint32_t h = 768) {
        auto record = join(kOwn, game::test_fixture::kListedMap, "Ann", {});
        ASSERT_NE(record, nullptr);
        auto state = game::test_fixture::build_stage(std::move(record), land::fresh_loaded_map("test map"), &clock);
        st = state.get();
        loan.texts = &texts;
        loan.entry = &entry;
        screen = std::make_unique<client::StageScreen>(std::move(state), &s, loan);
        screen->set_view_size(w, h);
        test::pump(s, peer, 5);
    }
    SocialFeature& social() { return *st->services.find<SocialFeature>(); }
    FriendsState& friends() { return social().friends(); }
    FriendsContext context() { return social().context(*st); }

    // The replies on the agent connection, applied by the stage's frames.
    void agent(const std::vector<PeerBytes>& messages) {
        for (const auto& m : messages) peer.send(PeerRole::game, m);
        for (int i = 0; i < 200 && peer.unsent(PeerRole::game) != 0; ++i) frame();
        for (int i = 0; i < 3; ++i) frame();
    }
    // What the peer received on the agent connection of one type, after the
    // sends of this frame went out.
    std::vector<PeerBytes> sent(std::uint32_t type) {
        for (int i = 0; i < 3; ++i) frame();
        return peer.received_of(PeerRole::game, type);
    }
    // A frame with this input.
    void frame_with(ui::FrameInput in, float dt = 0.0f) {
        in.frame_time = dt;
        peer.step();
        screen->input(in);
        screen->update();
        peer.step();
    }
    static ui::FrameInput idle() {
        ui::FrameInput in;
        in.keys.fill(ui::kKeyUp);
        return in;
    }
    void key(std::uint8_t code) {
        ui::FrameInput in = idle();
        in.keys[code] = ui::kKeyTapped;
        frame_with(in);
    }
    void press_at(float x, float y) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonPressed | ui::kButtonHeld;
        frame_with(in);
    }
    void hold_at(float x, float y) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonHeld | ui::kButtonMoved;
        frame_with(in);
    }
    void release_at(float x, float y) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.left = ui::kButtonReleased;
        frame_with(in);
    }
    void click(float x, float y) {
        press_at(x, y);
        release_at(x, y);
    }
    void click(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    void wheel_at(float x, float y, std::int32_t wheel) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.wheel = wheel;
        frame_with(in);
    }
    FriendsLayout layout() const { return friends_layout(1024, 768); }

    // Friend Card stacks in the bag, in bag order, at cells (i, 0).
    void give_cards(const std::vector<std::uint16_t>& counts) {
        rules::GameLogicData logic = *st->logic;
        rules::ItemData card;
        card.id = kCardItem;
        card.item_type = kFriendCardType;
        logic.items.insert(kCardItem, card);
        st->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        std::uint16_t x = 3;
        for (std::uint16_t n : counts) {
            net::ItemRecord r;
            r.item_id = kCardItem;
            r.count = n;
            r.cell_x = x++;
            r.cell_y = 2;
            st->inventory.bag.push_back(r);
        }
    }
    std::vector<std::pair<std::string, bool>> notice_texts() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const game::NoticeEntry& n : notices()) out.emplace_back(n.text, n.alert);
        return out;
    }
    std::string last_notice() const { return notices().empty() ? std::string() : notices().back().text; }
};

}  // namespace vanto::social::test_friends

#pragma once
// The items feature attached to a small own character as the game screen
// attaches it, with the loopback peer playing the field server: its messages
// go through the session's decoders and the stage's dispatcher.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/named_sound.hpp"
#include "net/inven_wire.hpp"
#include "game/dispatch.hpp"
#include "inven/inven.hpp"
#include "item_fixture.hpp"
#include "support/item_messages.hpp"
#include "support/login_session.hpp"
#include "game/feature.hpp"
#include "hud/client.hpp"

namespace vanto::inven::test {

struct SoundLog : audio::SoundOutput {
    std::vector<std::string> played;
    void play_sound(std::uint64_t, std::string_view file, std::uint8_t, bool, float, float) override {
        played.emplace_back(file);
    }
};

// The stage's side of attaching one feature: the game state's services and
// dispatcher table, and the frame's slots as a frame of its own keeps them.
class ItemsHost final : public game::StageHost {
public:
    ItemsHost(game::GameState& state, net::NetSession& session) : state_(state), session_(session) {}
    game::GameState& state() override { return state_; }
    net::NetSession& session() override { return session_; }
    game::GameEvents& events() override { return game::stage_events(state_); }
    void input_slot(hud::InputSlot slot, hud::InputHandler handler) override {
        frame_.set_input_handler(slot, std::move(handler));
    }
    void draw_slot(hud::DrawSlot slot, hud::DrawRow row) override { frame_.set_draw_row(slot, std::move(row)); }
    void frame_step(hud::InFrameSlot slot, hud::FrameStep* step) override { frame_.set_step(slot, step); }
    hud::HudProviders& hud_providers() override { return providers_; }
    void hit_shapes(hud::HitShapes) override {}
    hud::GameFrame& frame() override { return frame_; }

private:
    game::GameState& state_;
    net::NetSession& session_;
    hud::GameFrame frame_;
    hud::HudProviders providers_;
};

class InvenStage : public vanto::test::LoginSessionTest, public ItemWorld {
protected:
    std::unique_ptr<ItemsHost> host;
    std::unique_ptr<ItemsFeature> feature;
    std::shared_ptr<SoundLog> sounds = std::make_shared<SoundLog>();

    void SetUp() override {
        LoginSessionTest::SetUp();
        state->clock = &clock;
        host = std::make_unique<ItemsHost>(*state, s);
        feature = std::make_unique<ItemsFeature>();
        feature->attach(*host);
        ASSERT_EQ(host->error(), "");
        for (std::string_view key : {"PICKUP_ITEM", "ITEMDROP_COIN", "ITEMDROP_WAPON", "ITEMDROP_SUIT"})
            audio::named_sound_table().register_named_sound(key, std::string(key) + ".wav");
        audio::set_sound_output(sounds);
    }
    void TearDown() override {
        audio::set_sound_output(nullptr);
        state->services.withdraw_owner("items");
    }
    // Sends the messages, then a fence (a pick-up of a marker item that is
    // not dispatched), and dispatches every event before the fence.
    void deliver(const std::vector<vanto::test::PeerBytes>& messages) {
        constexpr std::uint32_t kFence = 0xFE11CEu;
        for (const auto& m : messages) peer.send(vanto::test::PeerRole::login, m);
        peer.send(vanto::test::PeerRole::login, vanto::test::item::picked_up(kFence));
        bool fenced = false;
        ASSERT_TRUE(vanto::test::pump_until(s, peer, [&] {
            for (net::Event& e : net::take_events(s)) {
                if (const auto* p = e.get_if<net::PickedUpEvent>(); p && p->item_id == kFence) {
                    fenced = true;
                    continue;
                }
                if (!fenced) game::dispatch_game_event(*state, std::move(e));
            }
            return fenced;
        }));
    }
    std::vector<std::string> notices() const {
        std::vector<std::string> out;
        for (const auto& n : state->player_state.notices.history) out.push_back(n.text);
        return out;
    }
    std::string last_notice() const {
        const auto& h = state->player_state.notices.history;
        return h.empty() ? std::string() : h.back().text;
    }
    bool last_alert() const {
        const auto& h = state->player_state.notices.history;
        return !h.empty() && h.back().alert;
    }
    const net::ItemRecord* at(std::uint16_t x, std::uint16_t y) const {
        for (const net::ItemRecord& r : state->inventory.bag)
            if (r.cell_x == x && r.cell_y == y) return &r;
        return nullptr;
    }
};

}  // namespace vanto::inven::test

#pragma once
// The game screen over the loopback peer with the social feature as the
// program lists it, for the trade, the request modal and the duel modal: the
// peer plays the field and agent servers, the frame's input pass carries
// the clicks and keys to the windows, and the item table holds the items
// whose trade rules the tests look at.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "game/reply_stage.hpp"
#include "game/trade.hpp"
#include "net/item_record.hpp"
#include "platform/key_codes.hpp"
#include "social/social.hpp"
#include "social/social_text.hpp"
#include "social/trade_actions.hpp"
#include "social/trade_room.hpp"
#include "social/trade_window.hpp"
#include "support/summon_messages.hpp"
#include "support/world_messages.hpp"
#include "ui/font.hpp"
#include "ui/ui_text_fit.hpp"

namespace vanto::social::test_trade {

using test::PeerBytes;
using test::PeerRole;
namespace sm = test::summon;

inline constexpr std::uint32_t kBob = 0x501;
inline constexpr std::uint32_t kPetOut = 900;
// The items of the table, each with its trade rule.
inline constexpr std::uint32_t kPotion = 0x0101;    // 1 x 1, tradeable, a stack of five
inline constexpr std::uint32_t kChest = 0x0102;     // 2 x 2, tradeable
inline constexpr std::uint32_t kSword = 0x0103;     // 1 x 1, tradeable; the bag holds a GM-made copy too
inline constexpr std::uint32_t kToken = 0x0104;     // type 77, trade bit clear
inline constexpr std::uint32_t kBound = 0x0105;     // type 45; the bag's copy has a second linked value
inline constexpr std::uint32_t kPetCard = 0x0106;   // type 35
inline constexpr std::uint32_t kBanner = 0x0107;    // 7 x 1: fits no offer
inline constexpr std::uint32_t kUnknown = 0x0999;   // no definition
inline constexpr std::uint32_t kStrict = 0x0108;    // 1 x 1, trade bit clear

// Bag cells, one item each along row 0, in bag order.
enum BagSlot : std::uint16_t {
    potion, chest, sword, gm_sword, token, bound, out_pet_card, other_pet_card, banner, unknown, strict, slots
};

class TradeStage : public game::reply_stage::ReplyStage {
protected:
    ui::FontCell fonts{ui::FontSystem{}};
    ui::UiConfig config;

    void enter_trade_stage(bool touch = false, std::uint32_t w = 1024, std::uint32_t h = 768) {
        ASSERT_NO_FATAL_FAILURE(enter());
        st->settings.touch_layout = touch;
        screen->set_view_size(w, h);
        width = w;
        height = h;
        rules::GameLogicData logic = *st->logic;
        const auto def = [&](std::uint32_t id, std::uint32_t type, std::uint16_t bw, std::uint16_t bh, std::uint8_t trade) {
            rules::ItemData d;
            d.id = id;
            d.name = "Item " + std::to_string(id);
            d.item_type = type;
            d.bag_width = bw;
            d.bag_height = bh;
            d.trade_flags = trade;
            d.icon_sheet = "items.dds";
            logic.items.insert(id, d);
        };
        def(kPotion, 3, 1, 1, 3);
        def(kChest, 3, 2, 2, 2);
        def(kSword, 0, 1, 1, 2);
        def(kToken, 77, 1, 1, 0);
        def(kBound, 45, 1, 1, 2);
        def(kPetCard, 35, 1, 1, 2);
        def(kBanner, 3, 7, 1, 2);
        def(kStrict, 3, 1, 1, 0);
        st->logic = std::make_shared<const rules::GameLogicData>(std::move(logic));
        const auto put = [&](BagSlot slot, std::uint32_t id) -> net::ItemRecord& {
            net::ItemRecord r;
            r.item_id = id;
            r.serial = 1000 + slot;
            r.cell_x = slot;
            r.cell_y = 0;
            st->inventory.bag.push_back(r);
            return st->inventory.bag.back();
        };
        put(potion, kPotion).count = 5;
        put(chest, kChest);
        put(sword, kSword);
        net::set_item_generation_kind(put(gm_sword, kSword), net::kGmGeneration);
        put(token, kToken);
        net::set_item_links(put(bound, kBound), 0, 7);
        net::set_item_links(put(out_pet_card, kPetCard), kPetOut, 0);
        net::set_item_links(put(other_pet_card, kPetCard), kPetOut + 1, 0);
        put(banner, kBanner);
        put(unknown, kUnknown);
        put(strict, kStrict);
        st->inventory.money = 10'000;
        st->own_pet.emplace();
        st->own_pet->id = kPetOut;
    }
    void bob_in_view(std::uint32_t id = kBob, std::string name = "Bob") {
        const math::Vec3 own = st->own_actor.position;
        deliver({test::world::player_appear(
            {.id = id, .map_id = game::test_fixture::kListedMap, .name = name, .position = {own.x + 3, own.y, own.z + 4}})});
        ASSERT_TRUE(st->player_map.contains(id));
    }
    void open_trade() {
        deliver({sm::trade_open(kBob, 0)});
        ASSERT_EQ(st->tick.trade.active, 1);
    }
    // The frames the review countdown needs to end.
    void wait_out_review() { run_for(kReviewTime + 0.5f); }
    // Frames of a quarter second (the frame's longest step) for this long.
    void run_for(float seconds) {
        for (float t = 0; t < seconds - 0.001f; t += 0.25f) frame_with(idle(), 0.25f);
    }

    TradeRoom& room() { return dynamic_cast<TradeRoom&>(*st->services.find<game::TradeWindow>()); }
    SocialState& social() { return room().social(); }
    game::TradeState& trade() { return st->tick.trade; }
    game::TradeSession& session() { return st->tick.trade.session; }
    SocialContext context() { return SocialContext{*st, s, social(), st->services.find<hud::TargetMemory>()}; }
    TradeLayout layout() const { return trade_window_layout(st->settings.touch_layout, width, height); }

    // What the peer received of one type, on the field or the agent connection.
    std::vector<PeerBytes> field_sent(std::uint32_t type) {
        for (int i = 0; i < 3; ++i) frame_with(idle());
        return peer.received_of(PeerRole::field, type);
    }
    std::vector<PeerBytes> agent_sent(std::uint32_t type) {
        for (int i = 0; i < 3; ++i) frame_with(idle());
        return peer.received_of(PeerRole::game, type);
    }
    static std::uint32_t u32(const PeerBytes& m, std::size_t at) {
        return m[at] | m[at + 1] << 8 | m[at + 2] << 16 | std::uint32_t(m[at + 3]) << 24;
    }
    static std::uint16_t u16(const PeerBytes& m, std::size_t at) {
        return static_cast<std::uint16_t>(m[at] | m[at + 1] << 8);
    }

    // One frame with this input.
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
    static ui::FrameInput at(float x, float y) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        return in;
    }
    void key(std::uint8_t code) {
        ui::FrameInput in = idle();
        in.keys[code] = ui::kKeyTapped;
        frame_with(in);
    }
    void press_at(float x, float y) {
        ui::FrameInput in = at(x, y);
        in.left = ui::kButtonPressed | ui::kButtonHeld;
        frame_with(in);
    }
    void release_at(float x, float y) {
        ui::FrameInput in = at(x, y);
        in.left = ui::kButtonReleased;
        frame_with(in);
    }
    void click(float x, float y) {
        press_at(x, y);
        release_at(x, y);
    }
    void click(const ui::UiRect& r) { click(r.left + r.width / 2, r.top + r.height / 2); }
    void right_click(const ui::UiRect& r) {
        ui::FrameInput in = at(r.left + r.width / 2, r.top + r.height / 2);
        in.right = ui::kButtonPressed | ui::kButtonHeld;
        frame_with(in);
        in.right = ui::kButtonReleased;
        frame_with(in);
    }
    void wheel_at(float x, float y, std::int32_t wheel) {
        ui::FrameInput in = at(x, y);
        in.wheel = wheel;
        frame_with(in);
    }
    // A bag grid cell and an offer grid cell on the screen.
    ui::UiRect bag_cell(std::uint16_t index) const {
        const TradeLayout l = layout();
        const float cw = l.bag_grid.width / static_cast<float>(l.bag_columns);
        return ui::xywh(l.bag_grid.left + static_cast<float>(index % l.bag_columns) * cw,
                        l.bag_grid.top + static_cast<float>(index / l.bag_columns) * l.cell, cw, l.cell);
    }
    ui::UiRect offer_cell(const ui::UiRect& grid, std::uint16_t x, std::uint16_t y) const {
        const float c = layout().cell;
        return ui::xywh(grid.left + x * c, grid.top + y * c, c, c);
    }
    // The social windows' drawing of this frame.
    ui::UiDrawList drawn() {
        ui::UiDrawList list;
        // No images: the widgets still draw their texts.
        draw_social_windows(list, *st, social(), SocialLook{&config, &texts, &fonts}, width, height);
        return list;
    }
    bool draws_text(std::string_view text, bool prefix = false) {
        const ui::UiDrawList l = drawn();
        return std::any_of(l.begin(), l.end(), [&](const ui::UiDrawCmd& c) {
            const auto* t = std::get_if<ui::TextCmd>(&c);
            if (!t) return false;
            std::string_view v = t->text;
            if (v.starts_with(ui::kUntranslatedMark)) v.remove_prefix(ui::kUntranslatedMark.size());
            return prefix ? v.starts_with(text) : v == text;
        });
    }
    bool draws_text_starting(std::string_view text) { return draws_text(text, true); }

    std::uint32_t width = 1024, height = 768;
};

}  // namespace vanto::social::test_trade

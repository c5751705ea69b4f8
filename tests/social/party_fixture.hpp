#pragma once
// The game screen over the loopback peer with the social feature as the
// program lists it, lent an interface configuration and fonts, and a party
// filled through the party's own calls: the party requests arrive at the
// peer's agent connection, the loot-rule answers come back there, and the
// frame's input reaches the party through the input pass.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "friends_fixture.hpp"
#include "social/party.hpp"
#include "support/world_messages.hpp"
#include "social/party_window.hpp"
#include "ui/cfg.hpp"
#include "ui/font.hpp"

namespace vanto::social::test_party {

using test::PeerBytes;
using test::PeerRole;

inline constexpr std::uint32_t kPartyId = 4242;
inline constexpr std::uint32_t kOwnId = 77;  // the fixture's own character
inline constexpr std::uint32_t kBo = 501, kCy = 502, kDi = 503, kEd = 504;

inline PartyMember member(std::uint32_t id, std::string name, std::uint32_t map = game::test_fixture::kListedMap,
                          std::uint32_t hp = 100, std::uint32_t hp_max = 100) {
    PartyMember m;
    m.character_id = id;
    m.name = std::move(name);
    m.map_id = map;
    m.hp = hp;
    m.hp_max = hp_max;
    m.level = 20;
    return m;
}

// A configured control with a texture, at (x, y, w, h).
inline ui::ControlCfg control(std::string texture, float x = 0, float y = 0, float w = 0, float h = 0) {
    ui::ControlCfg c;
    c.texture = std::move(texture);
    c.rect = ui::xywh(x, y, w, h);
    c.texture_rect = ui::ltrb(0, 0, 1, 1);
    c.texture_width = 64;
    c.texture_height = 64;
    return c;
}

class PartyStage : public test_friends::FriendsStage {
protected:
    ui::UiConfig config;
    std::shared_ptr<ui::FontCell> fonts = std::make_shared<ui::FontCell>(ui::FontSystem{});
    static constexpr std::uint32_t kW = 1024, kH = 768;

    void enter_party_stage() {
        client::StageFrameLoan loan;
        loan.config = &config;
        loan.fonts = fonts.get();
        enter_with_loan(loan, kW, kH);
    }
    PartyBook& book() { return *st->services.find<PartyBook>(); }
    PartyState& party() { return book().state(); }
    // Ann leads Bo, Cy, Di and Ed unless another leader is named.
    void form(std::uint32_t leader = kOwnId, std::size_t extra = 4) {
        std::vector<PartyMember> members{member(kOwnId, "Ann")};
        const std::vector<std::pair<std::uint32_t, std::string>> others{{kBo, "Bo"}, {kCy, "Cy"}, {kDi, "Di"}, {kEd, "Ed"}};
        for (std::size_t i = 0; i < extra && i < others.size(); ++i) members.push_back(member(others[i].first, others[i].second));
        book().set_party(kPartyId, leader, PartyRules{0, 0}, std::move(members));
    }
    PartyWindowFrame window() const {
        const PartyState& p = const_cast<PartyStage*>(this)->party();
        return party_window_frame(p, false, kW, kH);
    }
    ui::UiRect at(std::string_view id) const {
        const PartyWindowFrame f = window();
        return place_design(party_control_rect(config, id), f.x, f.y, f.scale);
    }
    ui::UiRect bottom(std::string_view id) const { return party_bottom_control_rect(config, window(), id); }
    // Row k's select area (the slot's left part, clear of its buttons).
    ui::UiRect row(std::size_t k) const {
        const PartyWindowFrame f = window();
        const DesignRect slot = party_control_rect(config, "PARTY_INFO_SLOT" + std::to_string(k));
        return place_design(DesignRect{slot.x, slot.y, 100, slot.h}, f.x, f.y, f.scale);
    }
    ui::UiRect in_row(std::size_t k, std::string_view id) const {
        const PartyWindowFrame f = window();
        const DesignRect slot = party_control_rect(config, "PARTY_INFO_SLOT" + std::to_string(k));
        const DesignRect r = party_control_rect(config, id);
        return place_design(DesignRect{slot.x + r.x, slot.y + r.y, r.w, r.h}, f.x, f.y, f.scale);
    }
    void right_release_at(float x, float y) {
        ui::FrameInput in = idle();
        in.cursor = {static_cast<std::int32_t>(x), static_cast<std::int32_t>(y)};
        in.right = ui::kButtonReleased;
        frame_with(in);
    }
    // Cy comes into view on the listed map.
    void cy_in_view() {
        test::world::PlayerSpec cy;
        cy.id = kCy;
        cy.map_id = game::test_fixture::kListedMap;
        cy.name = "Cy";
        deliver({test::world::player_appear(cy)});
    }
    std::vector<std::pair<std::string, bool>> system_lines() const {
        std::vector<std::pair<std::string, bool>> out;
        for (const game::ChatLine& l : st->chat.lines)
            if (l.kind == game::kSystemChannel) out.emplace_back(l.text, l.colour == 0xFFFF9A87u);
        return out;
    }
};

}  // namespace vanto::social::test_party

#include "club/war_requests.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "club/club_feature.hpp"
#include "club/club_handler.hpp"
#include "club/war_hud.hpp"
#include "club/war_notices.hpp"
#include "data/text.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "hud/client.hpp"
#include "hud/touch_routing.hpp"
#include "net/club_war_wire.hpp"
#include "quest/npc_service_menu.hpp"
#include "quest/npc_talk_data.hpp"
#include "ui/frame_input.hpp"
#include "ui/input_gate.hpp"

namespace vanto::club {

namespace war_requests_detail {

bool inside(const ui::UiRect& r, float x, float y) {
    return r.width > 0 && x >= r.left && x <= r.right && y >= r.top && y <= r.bottom;
}

// The title that holds the point: 1 the CW panel's, 2 the CDM panel's, 0 none.
int title_at(const game::GameState& state, const ClubWarState& war, float x, float y, std::uint32_t w,
             std::uint32_t h) {
    const WarPanelRect cw = cw_panel_rect(state, war, w, h);
    if (cw.mode != kWarPanelNone && inside(cw.title, x, y)) return 1;
    const WarPanelRect cdm = club_war_panel_rect(state, war, w, h);
    if (cdm.mode != kWarPanelNone && inside(cdm.title, x, y)) return 2;
    return 0;
}

void on_war_notice(game::GameState& state, net::ClubWarNotice& notice) {
    if (ClubFeature* club = state.services.find<ClubFeature>()) update_club_cert_state(state, club->state(), notice);
}

}  // namespace war_requests_detail

void request_cd_certify(game::GameState& state, ClubState& club, net::NetSession& session, std::uint32_t npc_id) {
    const ClubInfo& info = club.info;
    const std::uint32_t own = own_character_id(state);
    constexpr std::string_view kNotMaster = "EMCDCERTIFY_NOTMASTER";
    if (info.club_id == 0) return post_war_line(state, kNotMaster);
    bool may = false;
    if (!info.members.contains(own)) {
        if (own != info.master_id) return post_war_line(state, kNotMaster);
        may = true;
    } else {
        may = own == info.master_id;
    }
    if (info.alliance_id != 0 && info.alliance_id != info.club_id) return post_war_line(state, kNotMaster);
    if (info.certifier_id != 0 ? own != info.certifier_id : !may) return post_war_line(state, kNotMaster);
    if (!state.creature_map.contains(npc_id)) return post_war_line(state, "EMCDCERTIFY_FAIL");
    net::send_cd_certify(session, npc_id);
}

void request_region_commission(game::GameState& state, ClubState& club, net::NetSession& session,
                               std::uint32_t npc_id, float rate) {
    const ClubInfo& info = club.info;
    if (info.club_id == 0 || own_character_id(state) != info.master_id)
        return post_war_line(state, "EMGUIDCOMMISSION_FB_NOTCLUB");
    if (!state.creature_map.contains(npc_id)) return post_war_line(state, "EMGUIDCOMMISSION_FB_FAIL");
    const float most = state.logic ? state.logic->constants.max_commission : 0.0f;
    if (!std::isfinite(rate) || rate < 0.0f || (most > 0.0f && rate > most))
        return post_war_line(state, "EMGUIDCOMMISSION_FB_RANGE");
    net::send_region_commission(session, rate);
}

float parse_commission_text(std::string_view text) {
    std::string_view t = data::trim_white_space(text);
    while (!t.empty() && t.back() == '%') t.remove_suffix(1);
    t = data::trim_white_space(t);
    if (t.empty()) return -1.0f;
    // from_chars takes no leading '+'; the number may have one.
    std::string_view digits = t;
    if (digits.front() == '+') {
        digits.remove_prefix(1);
        if (digits.empty() || digits.front() == '-' || digits.front() == '+') return -1.0f;
    }
    float value = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (ec != std::errc{} || end != digits.data() + digits.size()) return -1.0f;
    return value;
}

void run_club_war_duties(ClubWarState& war, net::NetSession& session, float frame_time) {
    if (war.cw_active) war.cw_seconds = std::max(war.cw_seconds - frame_time, 0.0f);
    if (war.cdm_active) war.cdm_seconds = std::max(war.cdm_seconds - frame_time, 0.0f);
    if (war.certifying) war.certify_seconds += frame_time;
    if (std::exchange(war.want_cw_ranking, false)) net::send_cw_ranking_request(session);
    if (std::exchange(war.want_own_cw_row, false)) net::send_own_cw_row_request(session);
    if (std::exchange(war.want_cdm_ranking, false)) net::send_cdm_ranking_request(session, war.region_id);
}

bool handle_war_title_taps(const game::GameState& state, ClubWarState& war, const ui::FrameInput& in,
                           std::uint32_t width, std::uint32_t height) {
    namespace d = war_requests_detail;
    const float x = static_cast<float>(in.cursor[0]);
    const float y = static_cast<float>(in.cursor[1]);
    if (ui::button_pressed(in.left)) {
        if (d::title_at(state, war, x, y, width, height) != 0) war.title_press = WarPoint{x, y};
        else war.title_press.reset();
    }
    if (!ui::button_released(in.left) || !war.title_press) return false;
    const WarPoint press = *std::exchange(war.title_press, std::nullopt);
    const int title = d::title_at(state, war, press.x, press.y, width, height);
    if (title == 0 || title != d::title_at(state, war, x, y, width, height)) return false;
    war.panels_expanded = !war.panels_expanded;
    return true;
}

class ClubWarStage::Step final : public hud::FrameStep {
public:
    Step(game::GameState& state, ClubState& club, net::NetSession& session)
        : state_(state), club_(club), session_(session) {}
    void run(hud::FramePass& pass) override {
        run_club_war_duties(club_.war, session_, pass.main.frame_time);
        if (pass.touch_layout && handle_war_title_taps(state_, club_.war, pass.main, pass.width, pass.height))
            pass.consume(false);
    }

private:
    game::GameState& state_;
    ClubState& club_;
    net::NetSession& session_;
};

ClubWarStage::ClubWarStage() = default;
ClubWarStage::~ClubWarStage() = default;

void ClubWarStage::attach(game::StageHost& host, ClubState& club, const data::GameTextTable* texts,
                          ui::FontCell* fonts) {
    game::GameState& state = host.state();
    game::GameEvents& events = host.events();
    events.rows.on<net::ClubWarNotice>(war_requests_detail::on_war_notice);
    events.follow_up<&net::ClubWarNotice::follow_up>();
    events.hand_offs.club_battle_land = [&club](game::GameState& s, std::uint32_t region,
                                                const std::array<std::uint8_t, 4>& flags) {
        update_club_battle_land(s, club, region, flags[0] != 0, flags[1] != 0, flags[2] != 0, flags[3] != 0);
    };
    events.hand_offs.region_owner_club = [&club](game::GameState& s, std::uint32_t id, std::uint32_t version,
                                                 const std::string& name) {
        set_region_owner_club(s, club, id, version, name);
    };
    step_ = std::make_unique<Step>(state, club, host.session());
    host.frame_step(hud::InFrameSlot::club_war, step_.get());
    hud::HudProviders* providers = &host.hud_providers();
    const hud::GameFrame* frame = &host.frame();
    host.draw_slot(hud::DrawSlot::club_war, [&state, &club, texts, fonts, providers, frame](
                                                const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!fonts) return;
        const hud::HudView view{.touch_layout = pass.touch_layout, .providers = providers};
        const WarHudView v{state,
                           club.war,
                           *fonts,
                           texts,
                           ui::is_ui_capturing_input(frame->gate(), pass.width, pass.height),
                           providers->workshop_mode ? providers->workshop_mode() : hud::kWorkshopClosed,
                           ui::hud_side_panel_rect(hud::side_input(view), pass.width, pass.height)};
        draw_club_war_hud(v, pass.width, pass.height, list);
    });
    host.hit_shapes([&state, &club](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        for (const WarPanelRect& p : {cw_panel_rect(state, club.war, w, h), club_war_panel_rect(state, club.war, w, h)}) {
            if (p.mode == kWarPanelNone) continue;
            table.add_rect(p.title);
            if (p.mode == kWarPanelList) table.add_rect(p.list);
        }
    });
}

void ClubWarStage::link(game::StageHost& host, ClubState& club) {
    quest::NpcServiceActions* actions = host.services().find<quest::NpcServiceActions>();
    if (!actions) return;
    actions->register_action(quest::kServiceCdVerification, [&club](quest::NpcServiceCall& c) {
        quest::close_npc_service_window(c.window);
        request_cd_certify(c.state, club, c.session, c.npc_id);
    });
}

}  // namespace vanto::club

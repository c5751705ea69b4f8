#include "social/request_modal.hpp"

#include <algorithm>
#include <string_view>

#include "game/game_state.hpp"
#include "platform/key_codes.hpp"
#include "social/trade_actions.hpp"
#include "ui/font.hpp"
#include "ui/ui_shapes.hpp"
#include "ui/ui_text_draw.hpp"
#include "ui/window_buttons.hpp"

namespace vanto::social {

namespace request_modal_detail {

constexpr std::uint32_t kRequestWhite = 0xFFFFFFFF;
constexpr std::uint32_t kHintColour = 0xFFBFC8CB;

std::string_view title_of(std::uint32_t kind) {
    if (kind == kPartyInvitationKind) return "PARTY INVITATION";
    if (kind == game::kTradeRequestBox) return "TRADE REQUEST";
    return "DUEL CHALLENGE";
}

}  // namespace request_modal_detail

using namespace request_modal_detail;

RequestModalLayout request_modal_layout(std::uint32_t width, std::uint32_t height) {
    const float W = static_cast<float>(width), H = static_cast<float>(height);
    const float pw = std::min(W - 32.0f, 480.0f);
    const float left = (W - pw) / 2.0f, top = (H - kRequestPanelHeight) / 2.0f;
    const float bw = (pw - 48.0f) / 2.0f, by = top + 168.0f;
    return RequestModalLayout{ui::xywh(left, top, pw, kRequestPanelHeight), ui::xywh(left + 18.0f, by, bw, 44.0f),
                              ui::xywh(left + 18.0f + bw + 12.0f, by, bw, 44.0f)};
}

bool request_modal_shown(const game::GameState& state) {
    const game::TradeSession& s = state.tick.trade.session;
    return s.request_box.has_value() && !s.duel_box.has_value();
}

void update_request_modal(SocialContext& c, const ui::FrameInput& in, std::uint32_t width, std::uint32_t height) {
    if (!request_modal_shown(c.state)) return;
    if (ui::key_pressed(in, platform::kKeyEscape)) return answer_request(c, false);
    if (!ui::button_released(in.left)) return;
    const RequestModalLayout l = request_modal_layout(width, height);
    if (ui::rect_contains_inclusive(l.accept, in.cursor[0], in.cursor[1])) answer_request(c, true);
    else if (ui::rect_contains_inclusive(l.decline, in.cursor[0], in.cursor[1])) answer_request(c, false);
}

void draw_request_modal(ui::UiDrawList& list, const game::GameState& state, ui::FontCell& fonts, std::uint32_t width,
                        std::uint32_t height) {
    const auto& box = state.tick.trade.session.request_box;
    if (!box) return;
    const RequestModalLayout l = request_modal_layout(width, height);
    ui::push_quad_command(list, ui::xywh(0, 0, static_cast<float>(width), static_cast<float>(height)), kRequestDimColour);
    ui::push_quad_command(list, l.panel, kWindowFill);
    ui::draw_frame_panel(list, l.panel, 56.0f, 8.0f);
    const float x = l.panel.left + 20.0f, y = l.panel.top;
    ui::push_text_at(list, fonts, 18, x, y + 16.0f, kRequestWhite, title_of(box->kind));
    const auto player = state.player_map.find(box->requester_id);
    ui::push_text_at(list, fonts, 14, x, y + 68.0f, kRequestWhite,
                     player != state.player_map.end() ? std::string_view(player->second.label) : "Player");
    ui::push_text_at(list, fonts, 10, x, y + 100.0f, kHintColour, "Choose whether to accept this request.");
    ui::draw_slot_button(list, fonts, l.accept, "Accept", true);
    ui::draw_slot_button(list, fonts, l.decline, "Decline", true);
}

}  // namespace vanto::social

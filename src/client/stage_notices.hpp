#pragma once
// The game stage's timed banners: the alert banner (the newest alert notice
// of the HUD's notice list, three seconds), the level-up banner and the duel
// display, each in its draw row.
#include <cstdint>
#include <deque>
#include <string_view>

#include "client/stage_frame.hpp"
#include "game/feature.hpp"
#include "game/sinks.hpp"
#include "ui/draw_list.hpp"
#include "ui/hud_pieces.hpp"

namespace vanto::ui {
class FontCell;
}
namespace vanto::game {
struct GameState;
}

namespace vanto::client {

inline constexpr float kAlertBannerLife = 3.0f;

// Where the alert banner stands and how strongly it shows; none while no
// notice qualifies.
struct AlertBanner {
    const game::NoticeEntry* entry = nullptr;
    float fade = 0;  // 0..1
    // What it shows: the entry's text, or the in-game text of a notice that
    // carries only its key (its text is the key itself).
    std::string_view text;
};
// The newest on-screen notice without a key, with the alert flag and younger
// than three seconds: full for 2.5 s, then fading for half a second.
AlertBanner alert_banner(const std::deque<game::NoticeEntry>& on_screen);
// The banner: a dark box centred a quarter down the screen (0.30 of the
// height on the touch layout) with a red top edge and the text.
void draw_alert_banner(ui::UiDrawList& list, ui::FontCell& fonts, const AlertBanner& banner, bool touch_layout,
                       std::uint32_t w, std::uint32_t h);

class NoticesFeature final : public game::StageFeature {
public:
    explicit NoticesFeature(StageFrame& stage) : stage_(stage) {}
    std::string_view name() const override { return "notices"; }
    void attach(game::StageHost& host) override;

private:
    StageFrame& stage_;
    // The duel display's record, made when the duel starts or changes and
    // then only given the moment's figures, so a running duel draws without
    // copying the opponent's name every frame.
    ui::DuelHudState duel_hud_;
    std::uint32_t duel_opponent_ = 0;
    void refresh_duel_hud(const game::GameState& s);
};

}  // namespace vanto::client

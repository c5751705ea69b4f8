#pragma once
// The game stage's timed banners: the centre notice (the chat's pinned
// notice, eight seconds), the alert banner (the newest alert notice of the
// HUD's notice list, three seconds), the admin message box (the GM notice
// lines, ten seconds after the last one), the level-up banner and the duel
// display, each in its draw row.
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "chat/recent_lines.hpp"
#include "client/stage_frame.hpp"
#include "game/stage_feature.hpp"
#include "game/sinks.hpp"
#include "hud/hud_panel.hpp"
#include "platform/clock.hpp"
#include "ui/cfg.hpp"
#include "ui/draw_list.hpp"
#include "ui/hud_layouts.hpp"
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

inline constexpr float kCenterNoticeLife = 8.0f;
inline constexpr float kAdminMessageLife = 10.0f;

// What the centre notice and the admin box read of the frame: the screen,
// the layout, the clock and the HUD pieces they keep clear of.
struct NoticeFrame {
    ui::FontCell& fonts;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    bool touch_layout = false;
    platform::SteadyClock::time_point now{};
    // The player's context menu is open (the overlays' bottom follows it).
    bool menu_open = false;
    float overlay_bottom = 0;
    std::optional<hud::RoundButton> auto_potion{};   // none: no button
    std::optional<hud::PartyDisplayPlace> party{};   // none: no party panel
    ui::SidePanelLayout side{};                      // kind 2: no placement
    const settings::HudLayout* layout = nullptr;   // for the game menu's panel slot
    float buff_icons_bottom = 0;
    bool battlefield_button = false;
    const ui::UiConfig* config = nullptr;          // none: every control missing
};

// Texts wrapped for a style and width, kept until one of them changes.
struct WrappedLines {
    std::vector<std::string> source;
    float width = -1;
    std::size_t style = 0;
    std::vector<std::string> lines;
    std::vector<float> widths;
    float widest = 0;
};

struct CenterNoticeLayout {
    std::span<const std::string> lines;
    std::span<const float> widths;
    ui::UiRect box;
    std::size_t style = 0;
    float pitch = 0;
    float max_width = 0;  // the widest box the screen allows
};
// The centre notice's box and lines; none without a notice or past its 8 s.
std::optional<CenterNoticeLayout> layout_center_notice(const std::optional<game::PinnedNotice>& notice,
                                                       const NoticeFrame& f, WrappedLines& cache);
// The notice box with its edges and shadowed lines, fading in its last second.
void draw_fading_notice(ui::UiDrawList& list, const game::PinnedNotice& notice, const CenterNoticeLayout& layout,
                        const NoticeFrame& f);
// The framed box of red GM notice lines; nothing when the list is empty or
// 10 s old. `center` is the centre notice's layout this frame (the touch
// layout puts the box under it).
void draw_admin_message(ui::UiDrawList& list, const chat::RecentLines& admin, const NoticeFrame& f,
                        const std::optional<CenterNoticeLayout>& center, WrappedLines& cache);

class NoticesFeature final : public game::StageFeature {
public:
    explicit NoticesFeature(StageFrame& stage) : stage_(stage) {}
    std::string_view name() const override { return "notices"; }
    void attach(game::StageHost& host) override;

private:
    StageFrame& stage_;
    // The two panels' wrapped lines, laid out again only when a text or the width changes.
    WrappedLines center_lines_;
    WrappedLines admin_lines_;
    std::optional<CenterNoticeLayout> center_;  // this frame's, for the admin box under it
    NoticeFrame notice_frame(const hud::FramePass& pass, ui::FontCell& fonts) const;
    // The duel display's record, made when the duel starts or changes and
    // then only given the moment's figures, so a running duel draws without
    // copying the opponent's name every frame.
    ui::DuelHudState duel_hud_;
    std::uint32_t duel_opponent_ = 0;
    void refresh_duel_hud(const game::GameState& s);
};

}  // namespace vanto::client

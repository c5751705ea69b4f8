#include "client/stage_features.hpp"

#include <array>
#include <span>

#include "chat/chat.hpp"
#include "client/stage_frame.hpp"
#include "client/stage_hud.hpp"
#include "client/stage_notices.hpp"
#include "client/stage_worldmap.hpp"
#include "game/automation_feature.hpp"
#include "game/battle_pass.hpp"
#include "game/codex.hpp"
#include "game/hostility_sources.hpp"
#include "game/purchase.hpp"
#include "game/quest_feature.hpp"
#include "game/summon_feature.hpp"
#include "game/trade_duel_feature.hpp"
#include "game/worn_effects.hpp"
#include "pet/actions.hpp"
#include "hud/key_input.hpp"
#include "inven/inven.hpp"
#include "skill/skill.hpp"
#include "skill/skillui/state.hpp"
#include "skill/skillui/touch_hud.hpp"

namespace vanto::client {

namespace {

// The skills: their steps and hand-offs, the effect icons' order, the touch
// layout's world tap, the HUD frame step's rectangles and the touch HUD.
class SkillsFeature final : public game::StageFeature {
public:
    explicit SkillsFeature(StageFrame& stage) : stage_(stage), skills_(&stage.session()) {}
    std::string_view name() const override { return skills_.name(); }
    void attach(game::StageHost& host) override {
        skills_.attach(host);
        // The effect icons keep the order in which the skill visuals saw them appear.
        order_ = [this] {
            const skill::BuffIconOrder& o = skills_.state().visuals.buff_icons;
            return std::array<std::span<const std::uint32_t>, hud::kEffectGroups>{o[0], o[1], o[2]};
        };
        // A finger's tap on the field selects, then acts. The point and the
        // size are the interface's, which the camera sees alike.
        game::GameState& state = host.state();
        net::NetSession& session = host.session();
        tap_.tap = [this, &state, &session](std::int32_t x, std::int32_t y, std::uint32_t w, std::uint32_t h) {
            skills_.handle_world_tap(state, session, x, y, static_cast<std::int32_t>(w), static_cast<std::int32_t>(h));
        };
        // The HUD frame step hands the skill interface the HUD's rectangles
        // each frame; the skill bar's own input is not built yet.
        bar_ = [this](const ui::FrameInput&, std::uint32_t w, std::uint32_t h) {
            skill::store_hud_rects(skills_.state().ui, stage_.hud_view(), w, h);
            return false;
        };
        ui_.draw = [this, &state](const hud::FramePass& pass, ui::UiDrawList& list) {
            if (!stage_.loan().fonts) return;
            const hud::HudView view = stage_.hud_view();
            skill::draw_touch_hud(list, *stage_.loan().fonts, skills_.state().ui, state, hud::active_layout(view),
                                  pass.width, pass.height);
        };
        host.services().offer(&order_, name());
        host.services().offer(&tap_, name());
        host.services().offer(&bar_, name());
        host.services().offer(&ui_, name());
    }

private:
    StageFrame& stage_;
    skill::SkillFeature skills_;
    EffectOrder order_;
    WorldTap tap_;
    hud::SkillBarStep bar_;
    SkillUiDrawing ui_;
};

template <class F>
FeatureMaker with_stage() {
    return [](StageFrame& stage) -> std::unique_ptr<game::StageFeature> { return std::make_unique<F>(stage); };
}
template <class F>
FeatureMaker alone() {
    return [](StageFrame&) -> std::unique_ptr<game::StageFeature> { return std::make_unique<F>(); };
}

}  // namespace

FeatureList stage_feature_list() {
    return {
        with_stage<CardsFeature>(),
        with_stage<MenuFeature>(),
        with_stage<DebugLineFeature>(),
        with_stage<RewardBoxFeature>(),
        with_stage<PlatesFeature>(),
        with_stage<TargetPanelFeature>(),
        with_stage<InfoFeature>(),
        with_stage<DeathFeature>(),
        with_stage<KillFeedFeature>(),
        with_stage<MapMoveFeature>(),
        with_stage<NoticesFeature>(),
        with_stage<WorldMapFeature>(),
        with_stage<SettingsFeature>(),
        alone<game::WornEffects>(),
        alone<game::HostilitySources>(),
        alone<pet::PetActions>(),
        alone<game::SummonsFeature>(),
        alone<game::TradeDuelFeature>(),
        alone<game::QuestFeature>(),
        alone<game::AutomationFeature>(),
        alone<game::PurchaseFeature>(),
        alone<game::BattlePassFeature>(),
        alone<game::CodexFeature>(),
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<inven::ItemsFeature>(s.loan().fonts, s.loan().texts, s.loan().config);
        },
        with_stage<SkillsFeature>(),
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            const StageFrameLoan& loan = s.loan();
            return std::make_unique<chat::ChatFeature>(
                chat::ChatLoan{loan.texts, loan.server_texts, loan.entry, loan.fonts});
        },
    };
}

}  // namespace vanto::client

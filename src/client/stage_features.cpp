#include "client/stage_features.hpp"

#include <array>
#include <span>

#include "automation/automation_panels.hpp"
#include "character/character_feature.hpp"
#include "character/inspect_window.hpp"
#include "chat/chat.hpp"
#include "chat/chat_command.hpp"
#include "client/stage_frame.hpp"
#include "client/stage_destiny_box.hpp"
#include "client/stage_hud.hpp"
#include "client/stage_notices.hpp"
#include "client/stage_worldmap.hpp"
#include "battle/battle_feature.hpp"
#include "battlepass/battle_pass_window.hpp"
#include "club/club_feature.hpp"
#include "commerce/commerce.hpp"
#include "game/game_state.hpp"
#include "lobby/outer_stage.hpp"
#include "game/automation_feature.hpp"
#include "game/battle_pass.hpp"
#include "game/codex.hpp"
#include "game/hostility_sources.hpp"
#include "game/purchase.hpp"
#include "game/quest_feature.hpp"
#include "game/summon_feature.hpp"
#include "game/trade_duel_feature.hpp"
#include "game/worn_effects.hpp"
#include "gm/gm_feature.hpp"
#include "pet/pet_feature.hpp"
#include "product/product_feature.hpp"
#include "pandora/pandora_feature.hpp"
#include "quest/codex_stage.hpp"
#include "quest/quest_feature.hpp"
#include "ranking/ranking_feature.hpp"
#include "workshop/workshop_entry.hpp"
#include "hud/key_input.hpp"
#include "inven/inven.hpp"
#include "inven/request_box.hpp"
#include "inven/quick_item.hpp"
#include "skill/skill.hpp"
#include "social/social.hpp"
#include "client/stage_settings.hpp"
#include "skill/skill_aim_overlay.hpp"
#include "skill/skillui/input.hpp"
#include "skill/skillui/window.hpp"
#include "skill/skillui/state.hpp"
#include "skill/skillui/tray.hpp"
#include "ui/ui_text_fit.hpp"
#include "voice/voice.hpp"
#include "skill/skillui/touch_hud.hpp"
#include "skill/skillui/window_draw.hpp"

namespace vanto::client {

namespace {

// Places in the field step: the skill bar's keys after the HUD layout editor
// (100, stage_hud.cpp) and before the settings windows (300); the skill
// window and the bar after them.
constexpr std::int32_t kSkillBarKeysStep = 200;
constexpr std::int32_t kSkillBarStep = 400;

// The settings windows as the skill bar's keys see them (the windows' input is
// their own part of the field step).
class SettingsForSkillBar final : public skill::SkillBarWindows {
public:
    explicit SettingsForSkillBar(StageFrame& stage) : stage_(stage) {}
    bool settings_open() const override {
        const StageSettings* s = stage_.find<StageSettings>();
        return s && s->settings_open();
    }
    void close_settings() override {
        if (StageSettings* s = stage_.find<StageSettings>()) s->close_settings();
    }

private:
    StageFrame& stage_;
};

// The skills: their steps and hand-offs, the effect icons' order, the touch
// layout's world tap, the skill bar's pass (keys, tray, touch HUD), the
// touch HUD's shapes and joystick, and the bar's drawing.
class SkillsFeature final : public game::StageFeature {
public:
    explicit SkillsFeature(StageFrame& stage) : stage_(stage), skills_(&stage.session()), windows_(stage) {}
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
        // The field step's parts: the keys after the HUD layout editor and
        // before the settings windows (they only act, and never hold the
        // input), the skill window and the bar after the settings windows.
        stage_.field_input_step(kSkillBarKeysStep, [this, &state, &session](const ui::FrameInput& in,
                                                                            std::uint32_t w, std::uint32_t h) {
            skill::SkillUiState& ui = skills_.state().ui;
            skill::store_hud_rects(ui, stage_.hud_view(), w, h);
            skill::SkillBarFrame frame{session, w, h, tray_.get(stage_.loan().config), &windows_};
            skill::skill_bar_keys(ui, state, skills_.state(), frame, in);
            return false;
        });
        bar_ = [this, &state, &session](const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
            skill::SkillBarFrame frame{session, w, h, tray_.get(stage_.loan().config), &windows_, &pad_room_};
            return skill::skill_bar_input(skills_.state().ui, state, skills_.state(), frame, in);
        };
        // Through the HUD's own hand-off; no editor rectangles, as the editor
        // before it works from its own.
        stage_.field_input_step(kSkillBarStep, [this](const ui::FrameInput& in, std::uint32_t w, std::uint32_t h) {
            return hud::run_skill_bar_step(stage_.hud_view(), nullptr, bar_, in, w, h);
        });
        // The touch HUD's controls count as the HUD: a touch on them is the pointer.
        host.hit_shapes([this, &state](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
            if (!state.settings.touch_layout) return;
            const skill::TouchHudLayout l = skill::touch_hud_layout(skills_.state().ui, state, w, h);
            table.add_circle(l.attack.x, l.attack.y, l.attack_radius);
            for (std::size_t i = 0; i < l.skills.size(); ++i) table.add_circle(l.skills[i].x, l.skills[i].y, l.skill_radius[i]);
            for (std::size_t i = 0; i < l.buttons.size() && l.buttons[i].kind != skill::kNoTouchButton; ++i) {
                const skill::TouchButtonEntry& b = l.buttons[i];
                if (b.kind != skill::kPageButton) {
                    table.add_circle(b.x, b.y, l.button_radius[i]);
                    continue;
                }
                const float d = 2.13f * l.button_radius[i];
                for (int k = 0; k < 4; ++k)
                    table.add_circle(b.x + (static_cast<float>(k) - 1.5f) * d, b.y, l.button_radius[i]);
            }
        });
        // The touch routing drives the joystick where the touch HUD stands.
        joystick_ = [this, &state](std::uint32_t w, std::uint32_t h) -> std::optional<hud::JoystickPlace> {
            if (!state.settings.touch_layout) return std::nullopt;
            const hud::RoundButton j = skill::touch_joystick(skills_.state().ui, state, w, h);
            hud::JoystickPlace place{j.centre.x, j.centre.y, j.radius, state.settings.options->joystick_floating, {}};
            if (place.floating) {
                // The zone's box: the lower left of the screen up to the joystick's reach.
                const float W = static_cast<float>(w), H = static_cast<float>(h);
                const float right = std::max(std::min(0.38f * W, j.centre.x + 1.6f * j.radius), 0.2f * W);
                place.zone = ui::ltrb(0.0f, 0.35f * H, right, H);
            }
            return place;
        };
        // The skill window's gate entry answers its open flag.
        host.frame().gate().register_entry(
            ui::GateEntry::skill,
            ui::GateHook{+[](const void* ui) { return static_cast<const skill::SkillUiState*>(ui)->skill_window_open != 0; },
                         nullptr, &skills_.state().ui});
        host.services().offer(&order_, name());
        host.services().offer(&tap_, name());
        host.services().offer(&joystick_, name());
        // What the settings window's choices hand the skill bar: the layout
        // switch stops the joystick's walk, turns force PK off and lets go of
        // the touch controls; the joystick row forgets the floating anchor;
        // Escape there closes the skill window too.
        skill::SkillUiState* ui = &skills_.state().ui;
        handoffs_.end_movement = [&state, &session] { game::stop_joystick_move(state, session); };
        handoffs_.clear_touch_input = [ui] {
            ui->force_pk = 0;
            ui->joystick_held = 0;
            ui->joystick_vector = {};
            ui->pressed_button = {};
        };
        handoffs_.forget_joystick_anchor = [ui] { ui->joystick_placed = 0; };
        handoffs_.close_skill_window = [ui] { skill::close_skill_window(*ui); };
        host.services().offer(&handoffs_, name());
        // The touch controls as the layout editor finds them, laid out from
        // the layout it edits; the menu button, enlarged on the touch layout,
        // stands beside them.
        hud::HudProviders& providers = host.hud_providers();
        for (std::uint32_t e = 0; e < hud::kHudElements; ++e) {
            if (e == hud::kMenuElement) {
                providers.element_rect[e] = [this, &state](const settings::HudLayout& layout, std::uint32_t w,
                                                           std::uint32_t h) -> std::optional<ui::UiRect> {
                    if (!state.settings.touch_layout) return std::nullopt;
                    hud::HudView view = stage_.hud_view();
                    view.editing = &layout;
                    return hud::menu_button_rect(view, w, h);
                };
                continue;
            }
            // Elements 15..20 are the quick slots', 25 on the HUD panels'.
            const bool control = e <= skill::kSkillPagePanel || (e >= hud::kMenuElement && e < hud::kFirstHudPanel);
            if (!control) continue;
            providers.element_rect[e] = [this, &state, e](const settings::HudLayout& layout, std::uint32_t w,
                                                          std::uint32_t h) -> std::optional<ui::UiRect> {
                if (!state.settings.touch_layout) return std::nullopt;
                const skill::TouchHudLayout l =
                    skill::touch_hud_layout(skills_.state().ui, *state.settings.options, &layout, w, h);
                return skill::touch_hud_element_rect(l, e);
            };
        }
    }
    void link(game::StageHost& host) override {
        if (StageSettings* settings = host.services().find<StageSettings>()) draw_in_overlay(*settings, host.state());
        // The game menu's "Skill" opens the skill window.
        hud::GameMenu* menu = host.services().find<hud::GameMenu>();
        if (!menu) return;
        skill::SkillUiState* ui = &skills_.state().ui;
        menu->host().open[static_cast<std::size_t>(hud::MenuAction::skill)] = [ui] { ui->skill_window_open = 1; };
        menu->host().close[static_cast<std::size_t>(hud::MenuWindow::skill)] = [ui] { skill::close_skill_window(*ui); };
        // The skill window is drawn in the settings' overlay pass, below the settings window.
        if (StageSettings* settings = host.services().find<StageSettings>()) {
            game::GameState& state = host.state();
            settings->set_overlay_step(gamesettings::OverlayStep::skill_window,
                                       [this, &state](ui::UiDrawList& list, const gamesettings::OverlayFrame& f) {
                                           skill::SkillUiState& ui = skills_.state().ui;
                                           if (!ui.skill_window_open) return;
                                           skill::draw_skill_window(ui, state, skills_.state(), list,
                                                                    {f.fonts, stage_.loan().texts, f.w, f.h},
                                                                    window_room_);
                                       });
        }
        // Escape lets a current target go before it opens the menu.
        game::GameState* state = &host.state();
        menu->host().target_held = [state] { return (state->input.selected_target.flags & 1u) != 0; };
    }

private:
    // The bar's pieces of the overlay pass: the skill aim while a touch skill
    // button is aimed, then the touch HUD (touch layout) or the quick skill
    // tray; while the layout editor runs, the touch HUD drawn from the
    // working copy, over the editor's shade.
    void draw_in_overlay(StageSettings& settings, game::GameState& state) {
        using gamesettings::OverlayFrame;
        using gamesettings::OverlayStep;
        settings.set_overlay_step(OverlayStep::skill_aim, [this, &state](ui::UiDrawList& list, const OverlayFrame& f) {
            const skill::TouchSkillPress& press = skills_.state().ui.touch_press;
            if (!state.settings.touch_layout || press.preview.state == skill::kPressIdle || !press.aiming) return;
            skill::draw_skill_aim(state, skill::touch_aim_input(state, press, f.w, f.h), f.fonts, list, f.w, f.h,
                                  aim_room_);
        });
        settings.set_overlay_step(
            OverlayStep::action_ring_or_skill_info, [this, &state](ui::UiDrawList& list, const OverlayFrame& f) {
                const skill::SkillUiState& ui = skills_.state().ui;
                if (state.settings.touch_layout) {
                    const hud::TouchRouter& router = stage_.touch_router();
                    const skill::RoutedStick routed{router.joystick_touch().has_value(), router.stick_vector(),
                                                    router.floating_centre()};
                    skill::draw_touch_hud(list, f.fonts, ui, state, &state.settings.hud_layout, f.w, f.h, &routed,
                                          &pad_room_);
                    return;
                }
                const skill::TrayDrawContext context{f.fonts, stage_.loan().texts,
                                                     static_cast<std::uint16_t>(std::min<std::uint32_t>(f.w, 0xFFFF)),
                                                     static_cast<std::uint16_t>(std::min<std::uint32_t>(f.h, 0xFFFF)),
                                                     ui::game_text_style(f.fonts, 8), ui::game_text_style(f.fonts, 9)};
                skill::draw_quick_skill_tray(list, context, ui, state, tray_.get(stage_.loan().config));
            });
        gamesettings::EditorScreenPieces pieces;
        pieces.action_ring = [this, &state](ui::UiDrawList& list, const OverlayFrame& f) {
            skill::draw_touch_hud(list, f.fonts, skills_.state().ui, state, hud::active_layout(stage_.hud_view()), f.w,
                                  f.h);
        };
        settings.set_editor_pieces(std::move(pieces));
    }

    StageFrame& stage_;
    skill::SkillFeature skills_;
    SettingsForSkillBar windows_;
    skill::TrayLayoutCache tray_;
    EffectOrder order_;
    WorldTap tap_;
    hud::JoystickProvider joystick_;
    gamesettings::SettingsHandoffs handoffs_;
    skill::SkillAimState aim_room_;
    skill::SkillAimState pad_room_;  // the touch HUD's aim preview, input and pad
    hud::SkillBarStep bar_;          // the bar's part of the field step, made once
    skill::SkillWindowRoom window_room_;
};

// The friends: the social feature with the chat's "/fl" opening its window.
class FriendsFeature final : public game::StageFeature, public chat::FriendsWindowOpener {
public:
    explicit FriendsFeature(StageFrame& stage)
        : social_(social::SocialLoan{stage.loan().texts, stage.loan().entry, stage.loan().outer, stage.loan().fonts,
                                     stage.loan().config,
                                     [&stage](std::uint32_t w, std::uint32_t h) {
                                         return hud::party_finder_button_rect(stage.hud_view(), w, h);
                                     }}) {}
    std::string_view name() const override { return social_.name(); }
    void attach(game::StageHost& host) override {
        social_.attach(host);
        host.services().offer<chat::FriendsWindowOpener>(this, name());
    }
    void link(game::StageHost& host) override { social_.link(host); }
    void open_friends_window(game::GameState&) override { social_.open_from_chat(); }

private:
    social::SocialFeature social_;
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
        with_stage<DestinyBoxFeature>(),
        with_stage<MapMoveFeature>(),
        with_stage<NoticesFeature>(),
        with_stage<WorldMapFeature>(),
        with_stage<SettingsFeature>(),
        alone<game::WornEffects>(),
        alone<game::HostilitySources>(),
        [](StageFrame& stage) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<pet::PetFeature>(
                pet::PetLoan{stage.loan().fonts, stage.loan().config, [&stage] { return stage.hud_view(); }});
        },
        alone<game::SummonsFeature>(),
        alone<game::TradeDuelFeature>(),
        alone<game::QuestFeature>(),
        alone<game::AutomationFeature>(),
        alone<game::PurchaseFeature>(),
        alone<game::BattlePassFeature>(),
        alone<game::CodexFeature>(),
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<character::CharacterFeature>(s.loan().texts, s.loan().config);
        },
        // The window that shows another player (character/inspect_window.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<character::InspectWindowFeature>(s.loan().fonts, s.loan().texts, s.loan().config);
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<inven::ItemsFeature>(s.loan().fonts, s.loan().texts, s.loan().config,
                                                         s.loan().words);
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<inven::RequestBoxFeature>(s.loan().fonts);
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            // The slots follow the layout editor's working copy while it runs.
            return std::make_unique<inven::QuickItemsFeature>(
                s.loan().fonts, [&s] { return hud::active_layout(s.hud_view()); });
        },
        with_stage<SkillsFeature>(),
        // The automation's HUD buttons and windows (automation/automation_panels.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<automation::AutomationPanels>(automation::AutomationLoan{
                s.loan().fonts, [&s] { return s.panel_size(); }, [&s] { return s.hud_view(); }});
        },
        with_stage<FriendsFeature>(),
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            const StageFrameLoan& loan = s.loan();
            return std::make_unique<chat::ChatFeature>(chat::ChatLoan{
                loan.texts, loan.server_texts, loan.entry, loan.fonts, loan.config, [&s] { return s.panel_size(); },
                [&s] { return hud::active_layout(s.hud_view()); },
                [&s](std::function<void()> reset) { s.gestures().on_reset(std::move(reset)); },
                [&s] { return s.hud_view(); }});
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<club::ClubFeature>(club::ClubLoan{s.loan().texts, s.loan().entry, s.loan().fonts});
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<battle::BattleFeature>(battle::BattleLoan{
                s.loan().texts,
                [outer = s.loan().outer] {
                    return outer ? static_cast<std::int32_t>(outer->server.channel_number) : 0;
                },
                s.loan().fonts, s.loan().config, [&s] { return s.hud_view(); }});
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            // Both store text sources read the in-game table, as the item texts do.
            // The item bank request names the account the lobby logged in with.
            return std::make_unique<commerce::CommerceFeature>(
                commerce::PrivateMarketLoan{s.loan().fonts, {s.loan().texts, s.loan().texts}, s.loan().entry,
                                            s.loan().config},
                commerce::ItemMallLoan{s.loan().fonts, s.loan().texts, [outer = s.loan().outer] {
                                           return outer ? outer->login.last_login_id : std::string();
                                       }});
        },
        // The NPC conversation and, later, the quests (quest/quest_feature.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<quest::QuestFeature>(s.loan().fonts);
        },
        // The workshop: its entry from NPCs and bag cards, its window and its
        // requests (workshop/workshop_entry.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<workshop::WorkshopFeature>(s.loan().fonts, s.loan().texts);
        },
        // The battle pass window over the pass's requests and the bonus-time gauge
        // (battlepass/battle_pass_window.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<battlepass::BattlePassWindowFeature>(battlepass::BattlePassLoan{
                s.loan().fonts, s.loan().texts, s.loan().config, [&s] { return s.hud_view(); }});
        },
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<voice::VoiceFeature>(voice::VoiceLoan{s.loan().fonts, [&s] { return s.hud_view(); }});
        },
        // The product window and its crafting task (product/product_feature.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<product::ProductFeature>(
                product::ProductLoan{s.loan().fonts, s.loan().words, s.loan().texts, s.loan().config});
        },
        // The GM commands of the chat line, the account level and the GM tool window (gm/gm_feature.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<gm::GmFeature>(gm::GmLoan{s.loan().entry, s.loan().fonts,
                                                              [&s] { return s.panel_size(); },
                                                              [&s] { return s.hud_view(); }});
        },
        // The codex window (quest/codex_stage.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<quest::CodexWindowFeature>(
                quest::CodexLoan{s.loan().fonts, s.loan().words, s.loan().texts, s.loan().config});
        },
        // Zavidid's Box (pandora/pandora_feature.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<pandora::PandoraFeature>(
                pandora::PandoraLoan{s.loan().fonts, s.loan().words, s.loan().texts, s.loan().config});
        },
        // The ranking window (ranking/ranking_feature.hpp).
        [](StageFrame& s) -> std::unique_ptr<game::StageFeature> {
            return std::make_unique<ranking::RankingFeature>(
                ranking::RankingLoan{s.loan().fonts, s.loan().texts, s.loan().textures});
        },
    };
}

}  // namespace vanto::client

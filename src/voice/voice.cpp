#include "voice/voice.hpp"

#include <system_error>
#include <thread>
#include <vector>

#include "audio/voice_playback.hpp"
#include "game/feature.hpp"
#include "game/game_state.hpp"
#include "game/party_view.hpp"
#include "hud/touch_routing.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/frame_input.hpp"
#include "social/social.hpp"
#include "voice/mic.hpp"
#include "voice/voice_controls.hpp"
#include "voice/mic_prompt.hpp"
#include "voice/voice_panel.hpp"
#include "voice/voice_net.hpp"
#include "voice/voice_threads.hpp"

namespace vanto::voice {

namespace {

// Read every frame: the leader is looked up in the party's own list, with
// no copy of it.
std::uint32_t voice_party_key_of(const game::GameState& state) {
    const game::PartyView* party = state.services.find<game::PartyView>();
    if (!party || !party->in_party() || party->member_count() == 0) return 0;
    std::string_view leader = party->member(0).name;
    for (std::size_t i = 0; i < party->member_count(); ++i)
        if (const game::PartyMemberRef m = party->member(i); m.character_id == party->leader_id()) {
            leader = m.name;
            break;
        }
    return voice_party_key_of_leader(party->party_id(), leader);
}

}  // namespace

bool start_voice_thread(std::shared_ptr<VoiceShared> shared) {
    try {
        spawn_voice_thread("voice net", [shared = std::move(shared)]() mutable { run_voice_network(std::move(shared)); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void update_voice_session(game::GameState& state, VoiceUiState& ui, std::string_view login_host, bool talk_key,
                          VoiceTime now, const VoiceThreadStarter& start_thread) {
    settings::VoiceSettings& choices = state.settings.voice_panel.settings;
    const std::uint32_t party_key = voice_party_key_of(state);
    if (choices.channel == static_cast<std::uint8_t>(VoiceChannel::Friend) && choices.friend_name.empty())
        choices.channel = static_cast<std::uint8_t>(VoiceChannel::Party);
    if (!ui.voice) {
        ui.voice = std::make_shared<VoiceShared>();
        // The record stays either way, so no second start is tried this stage.
        if (!start_thread(ui.voice)) log::warn(kVoiceTarget, "voice: the network thread could not start");
    }
    VoiceShared& shared = *ui.voice;
    {
        std::string address = voice_relay_address(login_host);
        std::lock_guard lock(shared.address_mutex);
        shared.relay_address = std::move(address);
    }
    {
        const VoiceChannel channel = voice_channel_from_byte(choices.channel);
        std::lock_guard lock(shared.state_mutex);
        shared.own_name = state.own_actor.label;
        shared.friend_name = channel == VoiceChannel::Friend ? choices.friend_name : std::string();
        shared.position_x = state.own_actor.position.x;
        shared.position_z = state.own_actor.position.z;
        shared.own_id = state.own_id;
        shared.map_id = state.map_id;
        shared.party_key = party_key;
        shared.club_id = state.club.club_id;
        shared.listen = choices.listen;
        shared.channel = channel;
    }
    if (talk_key) ui.last_push_at = now;
    shared.talk_key.store(talk_key, std::memory_order_relaxed);
    shared.open_mic.store(ui.mic_on, std::memory_order_relaxed);

    bool wanted;
    if (ui.mic_on) wanted = true;
    else if (!ui.last_push_at) wanted = ui.menu_open;
    else if (*ui.last_push_at > now || now - *ui.last_push_at < kVoiceMicLinger) wanted = true;
    else wanted = ui.menu_open;
    mic_shared()->wanted.store(wanted, std::memory_order_relaxed);
    if (wanted) start_mic_thread();

    if (!choices.listen) {
        audio::VoicePlayback& playback = audio::voice_playback();
        std::lock_guard lock(playback.mutex);
        playback.speakers.clear();
    }
}

void end_voice_session(VoiceUiState& ui) {
    if (ui.voice) ui.voice->stop.store(true, std::memory_order_relaxed);
    ui.voice.reset();
    mic_shared()->wanted.store(false, std::memory_order_relaxed);
}

VoiceFeature::VoiceFeature(VoiceLoan loan) : loan_(std::move(loan)), menu_(std::make_unique<VoiceMenu>()), extent_menu_(std::make_unique<VoiceMenu>()),
      panel_(std::make_unique<VoicePanelScratch>()) {}

VoiceFeature::~VoiceFeature() { end_voice_session(ui_); }

hud::HudView VoiceFeature::view() const { return loan_.hud_view ? loan_.hud_view() : hud::HudView{}; }

void VoiceFeature::attach(game::StageHost& host) {
    host.services().offer<game::VoiceOutput>(this, name());
    host.services().offer<game::SpeakingPlayers>(this, name());
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::voice, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return run_input(state, session.host, pass, in);
    });
    gate_ = &host.frame().gate();
    state_ = &state;
    host.draw_slot(hud::DrawSlot::voice_panel, [this, &state, &session](const hud::FramePass& pass,
                                                                       ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        // The voice threads stamp their times on the steady clock itself.
        draw_voice_panel(list, *loan_.fonts, state, ui_, frame_of(pass, session.host), std::chrono::steady_clock::now(),
                         *panel_);
    });
    host.draw_slot(hud::DrawSlot::mic_prompt, [this](const hud::FramePass& pass, ui::UiDrawList& list) {
        if (!loan_.fonts) return;
        draw_mic_permission_prompt(list, *loan_.fonts, ui_.mic_prompt_shown, pass.touch_layout, pass.width, pass.height);
    });
    // Touches on the group and its menu are the HUD's, and every touch is
    // the prompt's while it is up.
    host.hit_shapes([this](hud::HudHitTable& table, std::uint32_t w, std::uint32_t h) {
        if (ui_.mic_prompt_shown) {
            table.add_rect(ui::xywh(0, 0, static_cast<float>(w), static_cast<float>(h)));
            return;
        }
        const hud::HudView v = view();
        if (const auto group = hud::default_hud_element_rect(v, hud::kVoiceElement, w, h))
            table.add_rect(hud::map_rect_to_hud_panel(v, hud::kVoiceElement, w, h, *group));
    });
    // While the menu is open the group's panel reaches over it, so a moved
    // group carries its menu along.
    host.hud_providers().voice_menu_rect = [this](std::uint32_t w, std::uint32_t h) -> std::optional<ui::UiRect> {
        if (!ui_.menu_open || ui_.mic_prompt_shown) return std::nullopt;
        return measure_voice_menu_rect(*state_, ui_, screen(w, h), *extent_menu_);
    };
    // The stage read the file before this feature was there to take it.
    game::hand_voice_panel(state.settings.voice_panel, *this);
}

void VoiceFeature::link(game::StageHost& host) {
    social_ = dynamic_cast<const social::SocialFeature*>(host.services().find<game::FriendList>());
}

VoiceFrame VoiceFeature::frame_of(const hud::FramePass& pass, std::string_view login_host) const {
    VoiceFrame frame;
    frame.gate = gate_;
    frame.screen = screen(pass.width, pass.height);
    frame.login_host = login_host;
    frame.keyboard_taken = pass.text_entry_active;
    frame.now = pass.now;
    return frame;
}

VoiceScreen VoiceFeature::screen(std::uint32_t w, std::uint32_t h) const {
    VoiceScreen s;
    s.view = view();
    s.width = w;
    s.height = h;
    if (social_) s.friends = &social_->friends().friends;
    return s;
}

bool VoiceFeature::run_input(game::GameState& state, std::string_view login_host, const hud::FramePass& pass,
                             const ui::FrameInput& in) {
    return update_voice_controls(state, ui_, *menu_, frame_of(pass, login_host), in);
}

void VoiceFeature::set_voice_output_gain(float gain, bool duck) { audio::set_voice_output_gain(gain, duck ? 1 : 0); }

void VoiceFeature::set_microphone(const std::optional<std::string>& device) {
    const auto mic = mic_shared();
    std::lock_guard lock(mic->device_mutex);
    mic->device_name = device;
}

bool VoiceFeature::speaking(const game::GameState& state, std::uint32_t player) const {
    if (!ui_.voice) return false;
    // The voice threads stamp their times on the steady clock itself.
    const VoiceTime now = std::chrono::steady_clock::now();
    if (player == state.own_id) return voice_active_recently(ui_.voice.get(), now);
    return voice_speaker_heard(*ui_.voice, player, now, kVoiceSpeakingWindow);
}

}  // namespace vanto::voice

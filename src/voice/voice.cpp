#include "voice/voice.hpp"

#include <system_error>
#include <thread>
#include <vector>

#include "audio/voice_playback.hpp"
#include "game/game_state.hpp"
#include "game/party_view.hpp"
#include "net/session.hpp"
#include "platform/key_codes.hpp"
#include "platform/log.hpp"
#include "platform/panic.hpp"
#include "ui/frame_input.hpp"
#include "voice/mic.hpp"
#include "voice/voice_net.hpp"

namespace vanto::voice {

namespace {

std::uint32_t voice_party_key_of(const game::GameState& state) {
    const game::PartyView* party = state.services.find<game::PartyView>();
    if (!party || !party->in_party()) return 0;
    std::vector<VoicePartyMember> members;
    members.reserve(party->member_count());
    for (std::size_t i = 0; i < party->member_count(); ++i) {
        const game::PartyMemberRef m = party->member(i);
        members.push_back(VoicePartyMember{m.character_id, m.name});
    }
    return voice_party_key(true, party->party_id(), party->leader_id(), members);
}

}  // namespace

bool start_voice_thread(std::shared_ptr<VoiceShared> shared) {
    try {
        vanto::spawn_thread("voice net", [shared = std::move(shared)]() mutable { run_voice_network(std::move(shared)); })
            .detach();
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

VoiceFeature::~VoiceFeature() { end_voice_session(ui_); }

void VoiceFeature::attach(game::StageHost& host) {
    host.services().offer<game::VoiceOutput>(this, name());
    host.services().offer<game::SpeakingPlayers>(this, name());
    game::GameState& state = host.state();
    net::NetSession& session = host.session();
    host.input_slot(hud::InputSlot::voice, [this, &state, &session](hud::FramePass& pass, const ui::FrameInput& in) {
        return run_input(state, session.host, pass, in);
    });
    // The stage read the file before this feature was there to take it.
    game::hand_voice_panel(state.settings.voice_panel, *this);
}

bool VoiceFeature::run_input(game::GameState& state, std::string_view login_host, const hud::FramePass& pass,
                             const ui::FrameInput& in) {
    const bool talk = ui::key_held(in, platform::kKeyGrave) && !pass.text_entry_active && !pass.touch_layout;
    update_voice_session(state, ui_, login_host, talk, pass.now);
    return false;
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

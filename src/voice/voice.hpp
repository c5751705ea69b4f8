#pragma once
// Voice chat as a feature of the game stage: the voice controls' runtime
// record, the per-frame voice update that feeds the "voice net" thread and
// the microphone, the voice output service the entry settings hand the
// saved device, volume and ducking to, and who is speaking for the name
// plates. The player's saved choices stay in the game state's voice panel.
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/entry_settings.hpp"
#include "game/stage_feature.hpp"
#include "game/name_plates.hpp"
#include "hud/hud.hpp"
#include "ui/font.hpp"
#include "voice/voice_state.hpp"

namespace vanto::hud {
struct FramePass;
}

namespace vanto::social {
class SocialFeature;
}

namespace vanto::voice {

// The microphone stays wanted this long after the last push-to-talk.
inline constexpr std::chrono::seconds kVoiceMicLinger{15};
// Another player counts as speaking this long after its last frame.
inline constexpr std::chrono::milliseconds kVoiceSpeakingWindow{400};

// The voice controls' runtime record (the saved choices are the panel's).
struct VoiceUiState {
    std::optional<std::string> status_text;
    VoiceTime status_until{};
    std::optional<VoiceTime> last_push_at;
    std::shared_ptr<VoiceShared> voice;  // the stage's voice chat, once started
    bool mic_on = false;
    bool menu_open = false;
    bool device_list_open = false;
    bool mic_prompt_shown = false;
};

// Starts the stage's "voice net" thread for `shared`; false when it cannot.
using VoiceThreadStarter = std::function<bool(std::shared_ptr<VoiceShared> shared)>;
bool start_voice_thread(std::shared_ptr<VoiceShared> shared);

// The per-frame voice update: the player's state to the relay thread
// (started on first use), push-to-talk, whether the microphone is wanted,
// and no playback kept while voices are off.
void update_voice_session(game::GameState& state, VoiceUiState& ui, std::string_view login_host, bool talk_key,
                          VoiceTime now, const VoiceThreadStarter& start_thread = start_voice_thread);

// Ends the stage's voice chat: the thread is told to stop (it ends within its
// pass and sends its leave), the record let go, the microphone unwanted.
void end_voice_session(VoiceUiState& ui);

struct VoiceMenu;
struct VoiceScreen;
struct VoiceFrame;
struct VoicePanelScratch;

// What the stage lends the voice group: the fonts to draw with (none: nothing
// drawn) and the HUD geometry's view (none: the pointer layout's defaults).
struct VoiceLoan {
    ui::FontCell* fonts = nullptr;
    std::function<hud::HudView()> hud_view;
};

class VoiceFeature final : public game::StageFeature, public game::VoiceOutput, public game::SpeakingPlayers {
public:
    explicit VoiceFeature(VoiceLoan loan = {});
    ~VoiceFeature() override;
    std::string_view name() const override { return "voice"; }
    // Offers the voice output and the speaking players, registers the voice
    // group's input and draw slots and its HUD extent, and applies the
    // entry's saved device and volume.
    void attach(game::StageHost& host) override;
    // The friend list the call rows read.
    void link(game::StageHost& host) override;

    void set_voice_output_gain(float gain, bool duck) override;
    void set_microphone(const std::optional<std::string>& device) override;
    bool speaking(const game::GameState& state, std::uint32_t player) const override;

    VoiceUiState& ui() { return ui_; }
    // The frame's voice step: the group's controls, then the voice update.
    bool run_input(game::GameState& state, std::string_view login_host, const hud::FramePass& pass,
                   const ui::FrameInput& in);

private:
    hud::HudView view() const;
    VoiceScreen screen(std::uint32_t w, std::uint32_t h) const;
    VoiceFrame frame_of(const hud::FramePass& pass, std::string_view login_host) const;

    VoiceLoan loan_;
    VoiceUiState ui_;
    // One use's rows, kept for their storage: the steps' own and the HUD extent's.
    std::unique_ptr<VoiceMenu> menu_;
    std::unique_ptr<VoiceMenu> extent_menu_;
    std::unique_ptr<VoicePanelScratch> panel_;
    const ui::InputGate* gate_ = nullptr;
    const game::GameState* state_ = nullptr;
    const social::SocialFeature* social_ = nullptr;  // the friend list, once linked
};

}  // namespace vanto::voice

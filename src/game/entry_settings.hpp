#pragma once
// The player's own settings as the game stage reads them at every entry:
// voice, emoticons, the regional chat cost, the chat macros, the HUD layout
// and options, the key bindings and the entering character's automation. A
// missing or broken file leaves its defaults; nothing here fails or logs.
#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "data/keys.hpp"
#include "settings/auto_settings.hpp"
#include "settings/chat_data.hpp"
#include "settings/entry_settings.hpp"
#include "settings/voice_settings.hpp"

namespace vanto::game {

struct VoicePanel {
    settings::VoiceSettings settings;
    std::filesystem::path path;  // where the panel saves
    std::int32_t selected = -1;
};

struct ChatMacroState {
    std::optional<std::size_t> editing;  // the slot the macro window edits
    settings::ChatMacros live;           // what the chat sends
    settings::ChatMacros edit;           // the macro window's copies
    std::filesystem::path path;          // empty: OK changes memory only
    std::array<float, 2> last_pointer{-1.0f, -1.0f};  // for the window's hover colours
    bool open = false;                   // the macro window is up
};

struct AutoHuntPart {
    settings::AutoHuntSettings settings;
    std::string character;  // names the section when saving
    std::filesystem::path path;
    std::string status = "Stopped";
    bool not_text_reported = false;  // the file refused to save as text, said once
    settings::AutoSaveTarget save_target() { return {path, character, not_text_reported}; }
};

struct AutoPotionPart {
    settings::AutoPotionSettings settings;
    std::string character;
    std::filesystem::path path;
    bool not_text_reported = false;
    settings::AutoSaveTarget save_target() { return {path, character, not_text_reported}; }
};

struct EntrySettings {
    VoicePanel voice_panel;
    settings::EmoticonTable emoticons;
    std::uint32_t regional_chat_cost = settings::kDefaultRegionalChatCost;
    ChatMacroState chat_macros;
    // One record with the program's frame, which applies its font style and
    // language: the settings window's choices reach both.
    std::shared_ptr<settings::ClientOptions> options = std::make_shared<settings::ClientOptions>();
    settings::HudLayout hud_layout;
    bool touch_layout = false;
    std::vector<settings::KeyBinding> key_bindings;
    AutoHuntPart auto_hunt;
    AutoPotionPart auto_potion;
};

// The voice layer's side of the voice settings, offered on the stage's
// services; none offered: the values go nowhere.
class VoiceOutput {
public:
    virtual ~VoiceOutput() = default;
    // Playback gain (volume / 100) and whether other sounds duck under a voice.
    virtual void set_voice_output_gain(float gain, bool duck) = 0;
    // The preferred microphone by name; none: the system default.
    virtual void set_microphone(const std::optional<std::string>& device) = 0;
};

// vanto_voice.ini into the panel; the microphone and the gain go to the
// registered voice output, also when the file is absent (back to the defaults).
VoicePanel read_voice_panel(const std::filesystem::path& root);
// The microphone and the gain of the panel, handed to the voice output.
void hand_voice_panel(const VoicePanel& panel, VoiceOutput& output);

// The settings files after the voice, in their order: emoticon.ini,
// config.ini, vanto_chatmacro.txt, vanto_rs.ini (whose options, when the file
// is there, go to `apply_sound_options`; a `shared_options` record stands
// for its options), VANTO_SLOTS, vanto_controls.ini and
// the character's sections of vanto_auto.ini.
void read_settings_files(EntrySettings& out, const std::filesystem::path& root, const data::DataKeys& keys,
                         std::string_view character_name,
                         const std::function<void(const settings::ClientOptions&)>& apply_sound_options,
                         std::shared_ptr<settings::ClientOptions> shared_options = nullptr);

}  // namespace vanto::game

#include "game/entry_settings.hpp"

namespace vanto::game {

VoicePanel read_voice_panel(const std::filesystem::path& root) {
    VoicePanel panel;
    panel.settings = settings::load_voice_settings(root);
    panel.path = root / settings::kVoiceFileName;
    return panel;
}

void hand_voice_panel(const VoicePanel& panel, VoiceOutput& out) {
    out.set_microphone(panel.settings.device);
    out.set_voice_output_gain(static_cast<float>(panel.settings.volume) / 100.0f, panel.settings.duck);
}

void read_settings_files(EntrySettings& out, const std::filesystem::path& root, const data::DataKeys& keys,
                         std::string_view character_name,
                         const std::function<void(const settings::ClientOptions&)>& apply_sound_options,
                         std::shared_ptr<settings::ClientOptions> shared_options) {
    out.emoticons = settings::load_emoticons(root, keys);
    out.regional_chat_cost = settings::load_regional_chat_cost(root, keys);
    out.chat_macros = ChatMacroState{};
    out.chat_macros.live = settings::load_chat_macros(root);
    out.chat_macros.path = root / settings::kChatMacroFileName;

    settings::InterfaceSettings ui = settings::load_interface_settings(root, settings::slots_variable());
    out.hud_layout = ui.layout;
    // The program's own record when it lends one (it read the same file at
    // start-up and has kept every change since), else the file's values.
    out.options = shared_options ? std::move(shared_options) : std::make_shared<settings::ClientOptions>(ui.options);
    if (ui.options_read && apply_sound_options) apply_sound_options(*out.options);
    out.touch_layout = ui.touch_layout;
    out.key_bindings = std::move(ui.key_bindings);

    settings::AutoSettings automation = settings::load_auto_settings(root, character_name);
    out.auto_hunt = AutoHuntPart{automation.hunt, std::string(character_name), automation.path};
    out.auto_potion = AutoPotionPart{automation.potion, std::string(character_name), automation.path};
}

}  // namespace vanto::game

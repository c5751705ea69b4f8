// Drives the settings readers of the game-stage entry: the first byte picks
// the file — vanto_voice.ini, vanto_chatmacro.txt or vanto_auto.ini (read for
// a character whose name is the input's first line) — and the rest is its
// text. Any text may be refused; none may overrun, and every macro stays
// within its limits.
#include <cstdlib>
#include <string>

#include "fuzz_support.hpp"
#include "settings/auto_settings.hpp"
#include "settings/chat_data.hpp"
#include "settings/voice_settings.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    (void)fuzz::quiet_with_sample_keys();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> body(bytes + 1, size - 1);
    fuzz::clear_scratch_root();
    switch (bytes[0] % 3) {
        case 0: {
            fuzz::put_file(settings::kVoiceFileName, body);
            const auto voice = settings::load_voice_settings(fuzz::scratch_root());
            if (voice.channel == 0 || voice.channel >= settings::kVoiceChannelCount ||
                voice.volume > settings::kMaxVoiceVolume)
                std::abort();
            break;
        }
        case 1: {
            fuzz::put_file(settings::kChatMacroFileName, body);
            for (const auto& macro : settings::load_chat_macros(fuzz::scratch_root()))
                if (macro.size() > 4 * settings::kMaxMacroLength) std::abort();
            break;
        }
        default: {
            const std::string_view text = fuzz::as_text(body);
            const std::string name(text.substr(0, text.find('\n')));
            fuzz::put_file(settings::kAutoFileName, body);
            const auto automation = settings::load_auto_settings(fuzz::scratch_root(), name);
            if (automation.hunt.radius < settings::kMinHuntRadius || automation.hunt.radius > settings::kMaxHuntRadius)
                std::abort();
            break;
        }
    }
    return 0;
}

// Drives the settings readers of the game-stage entry: the first byte picks
// the file — vanto_voice.ini, vanto_chatmacro.txt or vanto_auto.ini (read for
// a character whose name is the input's first line) — and the rest is its
// text. Any text may be refused; none may overrun, and every macro stays
// within its limits. The automation file is then saved back for that
// character: the saved sections read back to the saved values, every other
// non-blank line stays in order, and a file that is not UTF-8 stays as it was.
#include <cstdlib>
#include <string>
#include <vector>

#include "data/text.hpp"
#include "platform/files.hpp"

#include "fuzz_support.hpp"
#include "settings/auto_settings.hpp"
#include "settings/chat_data.hpp"
#include "settings/voice_settings.hpp"

namespace vanto::fuzz_entry_settings {

namespace {

// The non-blank lines outside the character's sections, trailing CR taken off.
std::vector<std::string> kept_lines(std::string_view text, std::string_view name) {
    using namespace vanto;
    const std::string hunt = data::ascii_lower("[" + settings::auto_section_name(settings::kAutoHuntSection, name) + "]");
    const std::string potion =
        data::ascii_lower("[" + settings::auto_section_name(settings::kAutoPotionSection, name) + "]");
    std::vector<std::string> out;
    bool own = false;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        at = end + 1;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        const std::string_view t = data::trim_white_space(line);
        if (t.empty()) continue;
        if (t.front() == '[') {
            const std::string lower = data::ascii_lower(t);
            own = lower == hunt || lower == potion;
        }
        if (!own) out.emplace_back(line);
    }
    return out;
}

bool same_rules(const vanto::settings::AutoHuntSettings& a, const vanto::settings::AutoHuntSettings& b) {
    for (std::size_t i = 0; i < 3; ++i) {
        const auto& x = a.potions[i];
        const auto& y = b.potions[i];
        if (x.mark != y.mark || x.slot_valid != y.slot_valid || (x.slot_valid && x.slot != y.slot) ||
            a.auto_detect[i] != b.auto_detect[i])
            return false;
    }
    return a.skills == b.skills && a.buffs == b.buffs && a.radius == b.radius && a.attack == b.attack &&
           a.loot == b.loot && a.stay == b.stay;
}

void save_back(std::span<const std::uint8_t> body, const std::string& name,
               const vanto::settings::AutoSettings& loaded) {
    using namespace vanto;
    bool reported = false;
    const settings::AutoSaveTarget target{loaded.path, name, reported};
    settings::AutoHuntSettings hunt = loaded.hunt;
    hunt.radius = settings::kMaxHuntRadius + settings::kMinHuntRadius - hunt.radius;
    settings::AutoPotionSettings potion = loaded.potion;
    potion.on = !potion.on;
    const bool saved = settings::save_auto_hunt_settings(target, hunt) &&
                       settings::save_auto_potion_settings(target, potion);
    const auto after = platform::read_file(loaded.path);
    if (!after) std::abort();
    const std::string_view before = fuzz::as_text(body);
    const std::string written(after->begin(), after->end());
    if (!data::is_valid_utf8(before)) {
        if (saved || written != before) std::abort();
        return;
    }
    if (!saved) std::abort();
    const auto back = settings::load_auto_settings(fuzz::scratch_root(), name);
    if (!same_rules(back.hunt, hunt) || back.potion != potion) std::abort();
    if (kept_lines(before, name) != kept_lines(written, name)) std::abort();
}

}  // namespace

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
            save_back(body, name, automation);
            break;
        }
    }
    return 0;
}

}  // namespace vanto::fuzz_entry_settings

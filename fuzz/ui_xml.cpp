// Feeds arbitrary bytes through the interface XML reader as the loader does
// (text decoding, clean-up, parsing, control records); every stored control
// must then be found again under its id.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "data/text.hpp"
#include "ui/cfg.hpp"
#include "data/xml_text.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text = vanto::data::sanitize_xml_text(vanto::data::decode_text_bytes(std::span(data, size)));
    vanto::ui::UiConfig config;
    (void)vanto::ui::read_ui_config_text(config, "fuzz.xml", text, "English");
    for (const auto& [id, cfg] : config) {
        if (id.empty()) __builtin_trap();
        if (vanto::ui::find_ui_control(config, id) != &cfg) __builtin_trap();
        if (cfg.flags == 0 || (cfg.flags & ~0x1FFu) != 0) __builtin_trap();
    }
    return 0;
}

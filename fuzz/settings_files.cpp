// Drives the settings readers the way the shell runs them: the first byte
// picks the input — param.ini, option.ini or config.ini (read with the other
// two missing) or cVer.bin against a login answer, each from a client root
// with the sample client's keys; the HUD options file; or the key bindings
// text. Any file may be refused; none may overrun.
#include <array>
#include <cstdlib>
#include <cstring>

#include "data/ini.hpp"
#include "fuzz_support.hpp"
#include "settings/key_bindings.hpp"
#include "settings/legacy_settings.hpp"
#include "settings/options_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> body(bytes + 1, size - 1);
    constexpr std::array<const char*, 3> kLegacy = {"param.ini", "option.ini", "config.ini"};
    const unsigned pick = bytes[0] % 6;
    if (pick < 3) {
        fuzz::clear_scratch_root();
        fuzz::put_file(kLegacy[pick], body);
        (void)settings::read_legacy_settings(fuzz::scratch_root(), keys);
    } else if (pick == 3) {
        fuzz::clear_scratch_root();
        fuzz::put_file("cVer.bin", body);
        const auto version = settings::read_client_version_file(fuzz::scratch_root());
        std::int32_t first = 0, second = 0;
        if (body.size() >= 8) {
            std::memcpy(&first, body.data() + body.size() - 8, 4);
            std::memcpy(&second, body.data() + body.size() - 4, 4);
        }
        (void)settings::version_check_text(settings::check_client_version(version, true, first, second));
    } else if (pick == 4) {
        const auto ini = data::load_ini_file("option.ini", body, keys);
        (void)settings::read_options(ini);
        (void)settings::read_hud_settings(ini);
    } else {
        (void)settings::read_key_bindings_text(fuzz::as_text(body));
    }
    return 0;
}

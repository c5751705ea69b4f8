// Drives the loading of the game-rule tables the way the bootstrap runs it:
// the first byte picks which file of data/glogic the rest of the bytes become
// (item, skill, monster, codex and experience tables, their string tables,
// the class files, default.charclass, comment.ini, pandorabox.ini), and the
// whole rule set is loaded from that client root with the sample client's
// keys, so enciphered files, the version's encode type and every table
// decoder are reached. Any file may be refused; none may overrun.
#include <array>
#include <string>

#include "fuzz_support.hpp"
#include "rules/logic.hpp"

namespace vanto::fuzz_rule_tables {

namespace {

constexpr std::array<const char*, 14> kFiles = {
    "item.isf",         "skill.ssf",           "crow.mnsf",         "codex.asf",          "exptable_max.bin",
    "ItemStrTable.txt", "SkillStrTable.txt",   "CrowStrTable.txt",  "default.charclass",  "swordsman_m.charset",
    "archer_w.charset", "comment.ini",         "pandorabox.ini",    "shaman_m.charset",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const auto& keys = vanto::fuzz::quiet_with_sample_keys();
    if (size == 0) return 0;
    vanto::fuzz::clear_scratch_root();
    vanto::fuzz::put_file(std::filesystem::path("data") / "glogic" / kFiles[bytes[0] % kFiles.size()],
                          {bytes + 1, size - 1});
    auto logic = vanto::rules::load_game_logic_data(vanto::fuzz::scratch_root(), keys);
    (void)logic;
    return 0;
}

}  // namespace vanto::fuzz_rule_tables

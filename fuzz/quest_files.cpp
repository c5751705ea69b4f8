// Drives the quest readers: the first byte picks the reader and the rest is
// its input — quest.lst (with a quest file it may list), a quest file, a
// progress record as the server sends it, or data/gui/queststrtable.xml.
// File-based readers run from a client root with the sample client's keys,
// so enciphered files are reached. Any input may be refused; none may overrun.
#include <cstdlib>
#include <string>

#include "fuzz_support.hpp"
#include "net/quest_wire.hpp"
#include "rules/quest_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    using namespace vanto;
    const auto& keys = fuzz::quiet_with_sample_keys();
    if (size == 0) return 0;
    const std::span<const std::uint8_t> body(bytes + 1, size - 1);
    switch (bytes[0] % 4) {
        case 0: {
            // The list names quest files; the first one it names holds the
            // list's own bytes, so the files it reaches are fuzzed as well.
            fuzz::clear_scratch_root();
            const auto folder = std::filesystem::path("data") / "glogic" / "quest";
            fuzz::put_file(folder / "quest.lst", body);
            for (const auto& entry : rules::parse_quest_list(fuzz::as_text(body))) {
                if (entry.file.empty() || entry.file.find('/') != std::string::npos || entry.file == "." ||
                    entry.file == "..")
                    continue;
                fuzz::put_file(folder / entry.file, body);
                break;
            }
            (void)rules::load_quest_definitions(fuzz::scratch_root(), keys);
            break;
        }
        case 1: {
            auto quest = rules::read_quest_file(std::vector<std::uint8_t>(body.begin(), body.end()), "fuzz.qst", keys);
            (void)quest;
            break;
        }
        case 2: (void)net::read_quest_progress(body); break;
        default:
            fuzz::clear_scratch_root();
            fuzz::put_file(std::filesystem::path("data") / "gui" / "queststrtable.xml", body);
            (void)rules::load_quest_string_table(fuzz::scratch_root());
            break;
    }
    return 0;
}

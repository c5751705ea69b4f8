// Reads arbitrary bytes as an NPC talk file's body: the first byte picks a
// plain layout (20) or a scrambled one (512, encode type 6 with the sample
// keys) written before the rest. Every service the reader returns must name
// a known service, and every talk index must be within the talks it read.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "data/sfile.hpp"
#include "fuzz_support.hpp"
#include "quest/npc_talk_data.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    if (size == 0) return 0;
    const vanto::data::DataKeys& keys = vanto::fuzz::quiet_with_sample_keys();
    std::vector<std::uint8_t> file(vanto::data::kSerialHeaderSize, 0);
    const std::uint16_t layout = (bytes[0] & 1) != 0 ? 512 : 20;
    file.push_back(static_cast<std::uint8_t>(layout));
    file.push_back(static_cast<std::uint8_t>(layout >> 8));
    file.insert(file.end(), bytes + 1, bytes + size);
    auto talk = vanto::quest::read_npc_talk_bytes(std::move(file), "fuzz.ntk", keys);
    if (!talk) return 0;
    for (const auto& s : talk->services)
        if (s.service >= vanto::quest::kNpcServiceCount || s.name.empty()) __builtin_trap();
    for (std::size_t i = 1; i < talk->talk_quests.size(); ++i)
        if (talk->talk_quests[i].talk_index <= talk->talk_quests[i - 1].talk_index) __builtin_trap();
    return 0;
}

// Feeds every seed file of one fuzz target's corpus through its entry point,
// so the sanitizer test build catches a harness that no longer builds or a
// reader that now breaks on a seed, without clang's fuzzing engine.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>
#include <vector>

#include "replay_table.hpp"

namespace {

const vanto::fuzz::ReplayTarget* find_target(std::string_view name) {
    for (const auto& t : vanto::fuzz::replay_targets()) {
        if (t.name == name) return &t;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: fuzz_replay <target> <corpus folder>\n");
        return 2;
    }
    const auto* target = find_target(argv[1]);
    if (target == nullptr) {
        std::fprintf(stderr, "fuzz_replay: no target '%s'\n", argv[1]);
        return 2;
    }
    std::error_code ec;
    std::vector<std::filesystem::path> seeds;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2], ec)) {
        if (entry.is_regular_file()) seeds.push_back(entry.path());
    }
    if (ec || seeds.empty()) {
        std::fprintf(stderr, "fuzz_replay: no seeds under '%s'\n", argv[2]);
        return 1;
    }
    std::sort(seeds.begin(), seeds.end());
    if (target->init != nullptr) target->init(&argc, &argv);
    for (const auto& path : seeds) {
        std::ifstream in(path, std::ios::binary);
        std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
        if (!in.eof() && in.fail()) {
            std::fprintf(stderr, "fuzz_replay: cannot read '%s'\n", path.c_str());
            return 1;
        }
        // The engine never passes a null pointer, even for an empty input.
        static const std::uint8_t empty = 0;
        target->one(bytes.empty() ? &empty : bytes.data(), bytes.size());
    }
    std::printf("%s: %zu seeds replayed\n", target->name, seeds.size());
    return 0;
}

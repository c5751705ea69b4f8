// make_release <client dir> <out dir> [--format 1|2] [--packages N] [--version V]
//              [--base <release dir>] [--store] [--final-line-feed]
// Packs a client folder into a release for the local patch server and prints
// the manifest digest (the release's name). With --base the release builds on
// the one in that server root: more packages than it has make a patch, fewer
// replay an earlier release.
#include <charconv>
#include <iostream>
#include <string>
#include <string_view>

#include "sample/sample_release.hpp"

namespace {

int usage() {
    std::cerr << "usage: make_release <client dir> <out dir> [--format 1|2] [--packages N] [--version V]\n"
                 "                    [--base <release dir>] [--store] [--final-line-feed]\n";
    return 2;
}

bool parse_count(std::string_view text, std::size_t& out) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) return usage();
    vanto::sample::ReleaseOptions options;
    for (int i = 3; i < argc; ++i) {
        std::string_view arg = argv[i];
        bool has_value = i + 1 < argc;
        std::size_t n = 0;
        if (arg == "--format" && has_value && parse_count(argv[i + 1], n)) {
            options.format = static_cast<std::uint32_t>(n);
            ++i;
        } else if (arg == "--packages" && has_value && parse_count(argv[i + 1], n)) {
            options.packages = n;
            ++i;
        } else if (arg == "--version" && has_value) {
            options.version = argv[++i];
        } else if (arg == "--base" && has_value) {
            options.base = argv[++i];
        } else if (arg == "--store") {
            options.compress = false;
        } else if (arg == "--final-line-feed") {
            options.final_line_feed = true;
        } else {
            return usage();
        }
    }
    auto made = vanto::sample::make_release(argv[1], argv[2], options);
    if (!made) {
        std::cerr << "make_release: " << made.error().full() << "\n";
        return 1;
    }
    for (const std::string& name : made->left_out)
        std::cerr << "make_release: left out " << name << " (no package may hold it)\n";
    std::cout << made->digest << "\n";
    return 0;
}

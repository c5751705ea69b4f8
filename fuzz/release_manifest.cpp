// Feeds arbitrary bytes to the manifest reader; what it takes goes through the
// version rule and the installed-prefix test, with the input as the installed
// copy and as an earlier canonical manifest, whose answers must be the ones
// the manifest itself implies.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz_support.hpp"
#include "patch/release_manifest.hpp"
#include "platform/digest.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace vanto;
    vanto::fuzz::quiet_log();
    auto input = std::span(data, size);
    auto manifest = patch::parse_manifest(input);
    if (!manifest) {
        if (manifest.error().message.empty()) __builtin_trap();
        return 0;
    }
    const std::size_t n = manifest->packages.size();
    if (n == 0 || n > patch::kMaxPackages || manifest->version.empty()) __builtin_trap();
    (void)patch::check_manifest_version("https://h/releases/2026.11.12-client", *manifest);
    (void)patch::package_url_base("https://h/releases/2026.11.12-client", *manifest);
    // The canonical text of what was read reads back as the same manifest.
    auto again = patch::parse_manifest(patch::canonical_manifest_text(*manifest));
    if (!again || again->version != manifest->version || again->packages != manifest->packages) __builtin_trap();

    fuzz::clear_scratch_root();
    const auto folder = fuzz::scratch_root();
    if (!fuzz::put_file(".manifest.json", input)) return 0;
    const auto version = std::span(reinterpret_cast<const std::uint8_t*>(manifest->version.data()),
                                   manifest->version.size());
    if (!fuzz::put_file(".complete", version)) return 0;
    // The input is the installed copy of its own release: every package is in place.
    auto whole = patch::installed_package_prefix(folder, platform::sha256_hex(input), *manifest);
    if (!whole || *whole != std::optional<std::size_t>(n)) __builtin_trap();
    // An earlier canonical release of the first k packages, without its copy.
    if (n >= 2) {
        const std::size_t k = 1 + data[0] % (n - 1);
        patch::Manifest earlier = *manifest;
        earlier.packages.resize(k);
        const std::string text = patch::canonical_manifest_text(earlier) + (data[size - 1] & 1 ? "\n" : "");
        auto found = patch::installed_package_prefix(folder, platform::sha256_hex(text), *manifest);
        if (!found || *found != std::optional<std::size_t>(k)) __builtin_trap();
    }
    return 0;
}

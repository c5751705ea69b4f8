#include "platform/embed.hpp"

#include <algorithm>

namespace vanto::platform {

namespace detail {
extern const EmbeddedAssetEntry kEmbeddedAssets[];
extern const std::size_t kEmbeddedAssetCount;
}  // namespace detail

namespace {
std::span<const detail::EmbeddedAssetEntry> embed_table() {
    return {detail::kEmbeddedAssets, detail::kEmbeddedAssetCount};
}
}  // namespace

std::optional<std::span<const std::uint8_t>> embedded_asset(std::string_view name) {
    auto table = embed_table();
    // The generator writes the table sorted by name.
    auto it = std::lower_bound(table.begin(), table.end(), name,
                               [](const detail::EmbeddedAssetEntry& e, std::string_view n) { return std::string_view(e.name) < n; });
    if (it == table.end() || std::string_view(it->name) != name) return std::nullopt;
    return std::span<const std::uint8_t>(it->bytes, it->size);
}

std::optional<std::string_view> embedded_text(std::string_view name) {
    auto bytes = embedded_asset(name);
    if (!bytes) return std::nullopt;
    return std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
}

std::vector<std::string_view> embedded_asset_names() {
    std::vector<std::string_view> out;
    for (const auto& e : embed_table()) out.emplace_back(e.name);
    return out;
}

}  // namespace vanto::platform

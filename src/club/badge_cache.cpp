#include "club/badge_cache.hpp"

#include <algorithm>

namespace vanto::club {

namespace {
std::uint64_t pair_key(std::uint32_t club_id, std::uint32_t version) {
    return std::uint64_t{club_id} << 32 | version;
}
}  // namespace

void find_or_request_club_mark(BadgeCache& cache, std::vector<std::uint32_t>& requests, std::uint32_t club_id,
                               std::uint32_t badge_version, double now) {
    if (club_id == 0 || badge_version == 0) return;
    if (auto it = cache.entries.badges.find(club_id); it != cache.entries.badges.end() &&
                                                       it->second.version == badge_version)
        return;
    auto [it, fresh] = cache.pending_marks.try_emplace(pair_key(club_id, badge_version), now);
    if (!fresh) {
        if (now - it->second < kBadgeRetrySeconds) return;
        it->second = now;
    }
    requests.push_back(club_id);
}

void store_club_badge(BadgeCache& cache, std::uint32_t club_id, std::uint32_t badge_version,
                      std::span<const std::uint32_t> pixels, std::span<const std::uint32_t> in_view) {
    ui::upload_dynamic_image(cache.entries, club_id, badge_version,
                             std::vector<std::uint32_t>(pixels.begin(), pixels.end()));
    cache.pending_marks.erase(pair_key(club_id, badge_version));
    if (cache.entries.badges.size() <= kMaxClubBadges) return;
    std::erase_if(cache.entries.badges, [&](const auto& entry) {
        return !std::binary_search(in_view.begin(), in_view.end(), entry.first);
    });
}

}  // namespace vanto::club

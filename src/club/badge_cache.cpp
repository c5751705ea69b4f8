#include "club/badge_cache.hpp"

#include <algorithm>

namespace vanto::club {

namespace {
std::uint64_t pair_key(std::uint32_t club_id, std::uint32_t version) {
    return std::uint64_t{club_id} << 32 | version;
}
std::uint32_t club_of(std::uint64_t key) { return static_cast<std::uint32_t>(key >> 32); }

void forget_pairs_of(BadgeCache& cache, std::uint32_t club_id) {
    std::erase_if(cache.pending_marks, [&](const auto& ask) { return club_of(ask.first) == club_id; });
}

// Room for one more waiting pair: the pairs that may be asked again anyway
// go first, then the one asked longest ago.
void make_room_for_ask(BadgeCache& cache, double now) {
    auto& asks = cache.pending_marks;
    if (asks.size() < kMaxBadgeAsks) return;
    std::erase_if(asks, [&](const auto& ask) { return now - ask.second >= kBadgeRetrySeconds; });
    if (asks.size() < kMaxBadgeAsks) return;
    asks.erase(std::min_element(asks.begin(), asks.end(),
                                [](const auto& a, const auto& b) { return a.second < b.second; }));
}
}  // namespace

void find_or_request_club_mark(BadgeCache& cache, std::vector<std::uint32_t>& requests, std::uint32_t club_id,
                               std::uint32_t badge_version, double now) {
    if (club_id == 0 || badge_version == 0) return;
    if (auto it = cache.entries.badges.find(club_id); it != cache.entries.badges.end() &&
                                                       it->second.version == badge_version)
        return;
    const std::uint64_t key = pair_key(club_id, badge_version);
    if (auto it = cache.pending_marks.find(key); it != cache.pending_marks.end()) {
        if (now - it->second < kBadgeRetrySeconds) return;
        it->second = now;
    } else {
        make_room_for_ask(cache, now);
        cache.pending_marks.emplace(key, now);
    }
    if (requests.size() >= kMaxBadgeRequests) {
        const std::uint32_t oldest = requests.front();
        requests.erase(requests.begin());
        if (oldest != club_id) forget_pairs_of(cache, oldest);
    }
    requests.push_back(club_id);
}

void forget_club_asks(BadgeCache& cache, std::vector<std::uint32_t>& requests, std::uint32_t club_id) {
    if (club_id == 0) return;
    forget_pairs_of(cache, club_id);
    std::erase(requests, club_id);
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

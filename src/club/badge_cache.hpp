#pragma once
// The club badges: each club's picture is asked for once per badge version and
// kept for drawing under "@dyn/clubmark/<club>/<version>". A pair asked for
// that got no answer may be asked again after a minute, so a lost answer does
// not leave a club without its badge for the rest of the stage.
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include "ui/dynamic_image.hpp"

namespace vanto::club {

// How long a pair asked for waits for its answer before it may be asked again.
inline constexpr double kBadgeRetrySeconds = 60.0;
// The pictures kept at most beyond those of the clubs in view: a server that
// sends badges nobody asked for cannot grow the cache without bound.
inline constexpr std::size_t kMaxClubBadges = 256;

// The asks kept at most: pairs waiting for their answer, and club ids queued
// for sending. A server that shows ever new clubs (players passing by, ranking
// rows) cannot grow either without bound; past a bound the oldest go.
inline constexpr std::size_t kMaxBadgeAsks = 1024;
inline constexpr std::size_t kMaxBadgeRequests = 256;

struct BadgeCache {
    // The stored pictures, one per club (the last stored wins).
    ui::ClubBadgeRegistry entries;
    // (club id, version) pairs asked for, with the clock's seconds at the ask.
    std::unordered_map<std::uint64_t, double> pending_marks;
};

// Queues a request into `requests` unless the pair is stored, or was asked for
// less than kBadgeRetrySeconds ago; club 0 or version 0: nothing. A full queue
// (kMaxBadgeRequests) drops its oldest request, whose ask is forgotten; at
// kMaxBadgeAsks waiting pairs, those that may be asked again go, else the oldest.
void find_or_request_club_mark(BadgeCache& cache, std::vector<std::uint32_t>& requests, std::uint32_t club_id,
                               std::uint32_t badge_version, double now);
// Forgets the asks of a club that went out of view: its pairs waiting for an
// answer and its requests not yet sent. Seen again, it is asked for again.
void forget_club_asks(BadgeCache& cache, std::vector<std::uint32_t>& requests, std::uint32_t club_id);
// Stores a picture that arrived (176 words, else nothing changes); its ask
// is answered. Past kMaxClubBadges pictures, those of clubs not in `in_view`
// (ascending club ids: the own record's clubs and the players' in view) go.
void store_club_badge(BadgeCache& cache, std::uint32_t club_id, std::uint32_t badge_version,
                      std::span<const std::uint32_t> pixels, std::span<const std::uint32_t> in_view = {});

}  // namespace vanto::club

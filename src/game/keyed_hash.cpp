#include "game/keyed_hash.hpp"

#include <sys/random.h>

#include <atomic>
#include <cerrno>

#include "platform/panic.hpp"

namespace vanto::game {

namespace keyed_hash_detail {

std::uint64_t mix(std::uint64_t x) {
    x ^= x >> 30;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 27;
    x *= 0x94D049BB133111EBull;
    x ^= x >> 31;
    return x;
}

HashKey draw_key() {
    HashKey k;
    unsigned char bytes[16];
    std::size_t got = 0;
    while (got < sizeof bytes) {
        const ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            panic("getrandom failed: no key for the game state's maps");
        }
        got += static_cast<std::size_t>(n);
    }
    for (int i = 0; i < 8; ++i) {
        k.k0 |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
        k.k1 |= static_cast<std::uint64_t>(bytes[8 + i]) << (8 * i);
    }
    return k;
}

}  // namespace keyed_hash_detail

HashKey run_hash_key() {
    static const HashKey key = keyed_hash_detail::draw_key();
    return key;
}

HashKey next_map_hash_key() {
    static std::atomic<std::uint64_t> counter{0};
    const HashKey run = run_hash_key();
    const std::uint64_t n = counter.fetch_add(1, std::memory_order_relaxed);
    return {keyed_hash_detail::mix(run.k0 + 0x9E3779B97F4A7C15ull * (2 * n + 1)),
            keyed_hash_detail::mix(run.k1 + 0x9E3779B97F4A7C15ull * (2 * n + 2))};
}

std::size_t KeyedHash::operator()(std::uint32_t v) const noexcept {
    return static_cast<std::size_t>(keyed_hash_detail::mix((v ^ key_.k0) + key_.k1) ^ key_.k1);
}

std::size_t KeyedHash::operator()(std::string_view s) const noexcept {
    std::uint64_t h = key_.k0;
    for (unsigned char c : s) h = keyed_hash_detail::mix(h ^ c) + key_.k1;
    return static_cast<std::size_t>(keyed_hash_detail::mix(h ^ s.size()));
}

}  // namespace vanto::game

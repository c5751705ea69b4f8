#pragma once
// The hash of every map of the game state: keyed, with a key drawn from the
// kernel once per run, so a peer that chooses the ids it sends cannot pile
// them into one bucket. Each map gets a key pair of its own, derived from the
// run's key and a counter.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace vanto::game {

struct HashKey {
    std::uint64_t k0 = 0;
    std::uint64_t k1 = 0;
};

// The run's key: drawn by getrandom on first use, the same for the rest of
// the run.
HashKey run_hash_key();
// A fresh key pair for one more map.
HashKey next_map_hash_key();

class KeyedHash {
public:
    using is_transparent = void;
    KeyedHash() : key_(next_map_hash_key()) {}
    std::size_t operator()(std::uint32_t v) const noexcept;
    std::size_t operator()(std::string_view s) const noexcept;
    const HashKey& key() const { return key_; }

private:
    HashKey key_;
};

template <class V>
using IdMap = std::unordered_map<std::uint32_t, V, KeyedHash>;
using IdSet = std::unordered_set<std::uint32_t, KeyedHash>;
template <class V>
using NameMap = std::unordered_map<std::string, V, KeyedHash, std::equal_to<>>;

}  // namespace vanto::game

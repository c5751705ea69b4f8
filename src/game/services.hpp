#pragma once
// The services of one game stage: the narrow interfaces its features offer
// each other, found by type. The table belongs to the stage (the game state
// holds it), so two stages in one process never share an owner, and a
// feature that is gone takes its entries with it.
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <vector>

namespace vanto::game {

namespace services_detail {
// One constant per service type; its address is the type's key.
template <class S>
struct Key {
    static constexpr char tag = 0;
};
template <class S>
constexpr const void* key_of() {
    return &Key<std::remove_cv_t<S>>::tag;
}
template <class S>
void* erased(S* service) {
    return const_cast<void*>(static_cast<const void*>(service));
}
}  // namespace services_detail

class ServiceTable {
public:
    // Offers `service` as the stage's one S. False (and nothing changes) when
    // another owner holds S already: the second offer is the attach's error.
    template <class S>
    bool offer(S* service, std::string_view owner) {
        if (!service || find_entry(services_detail::key_of<S>(), false)) return false;
        entries_.push_back({services_detail::key_of<S>(), services_detail::erased(service), owner, false});
        return true;
    }
    // The stage's S, or none: the caller then does what "no owner" does.
    template <class S>
    S* find() const {
        const Entry* e = find_entry(services_detail::key_of<S>(), false);
        return e ? static_cast<S*>(e->service) : nullptr;
    }
    // Who offered S (empty when no one did).
    template <class S>
    std::string_view owner_of() const {
        const Entry* e = find_entry(services_detail::key_of<S>(), false);
        return e ? e->owner : std::string_view{};
    }

    // A service several owners answer (a signal each joins): every member,
    // in the order they joined.
    template <class S>
    void join(S* member, std::string_view owner) {
        if (member) entries_.push_back({services_detail::key_of<S>(), services_detail::erased(member), owner, true});
    }
    template <class S, class F>
    void each(F&& call) const {
        for (const Entry& e : entries_)
            if (e.list && e.key == services_detail::key_of<S>()) call(*static_cast<S*>(e.service));
    }

    // Drops the stage's one S, whoever offered it (the owner's other entries stay).
    template <class S>
    void withdraw() {
        const void* key = services_detail::key_of<S>();
        std::erase_if(entries_, [key](const Entry& e) { return e.key == key && !e.list; });
    }
    // Drops every entry of one owner (a feature that is detached).
    void withdraw_owner(std::string_view owner) {
        std::erase_if(entries_, [owner](const Entry& e) { return e.owner == owner; });
    }
    // Drops one object's entries, whatever it offered or joined.
    void withdraw(const void* service) {
        std::erase_if(entries_, [service](const Entry& e) { return e.service == const_cast<void*>(service); });
    }
    std::size_t size() const { return entries_.size(); }

private:
    struct Entry {
        const void* key;
        void* service;
        std::string_view owner;
        bool list;
    };
    const Entry* find_entry(const void* key, bool list) const {
        for (const Entry& e : entries_)
            if (e.key == key && e.list == list) return &e;
        return nullptr;
    }
    std::vector<Entry> entries_;
};

}  // namespace vanto::game

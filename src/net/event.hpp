#pragma once
// Event: one decoded record the network layer queues for the screen that runs.
// The layer does not know the records of the message families: a family
// declares its own record types (in its net/<family>_wire header) and queues
// them; a feature registers handlers for the kinds it owns (net/dispatch.hpp).
// Only the records the session itself produces (joining, a lost connection)
// are declared here.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "net/wire.hpp"

namespace vanto::net {

// What a queued record is for, which decides what happens to it before its
// handler runs.
enum class EventScope : std::uint8_t {
    session,  // the session's own news (a lost connection): always delivered
    lobby,    // an answer for the outer pages: dropped when a join request leaves them
    game,     // for the game stage: bounded per take, kept by the lobby until the game runs
};

// A record fits the event's own storage, so queueing one allocates nothing;
// one message's worth of plain records does. A record with more behind it
// holds that behind a pointer.
inline constexpr std::size_t kMaxEventRecordSize = kMaxMessageSize;

// A type that can travel as an event: it names its scope and fits in place.
template <class T>
concept NetRecord = std::is_object_v<T> && !std::is_const_v<T> && std::is_nothrow_move_constructible_v<T> &&
                    sizeof(T) <= kMaxEventRecordSize && alignof(T) <= alignof(std::max_align_t) &&
                    requires {
                        { T::kScope } -> std::convertible_to<EventScope>;
                    };

// One per record type; its address is the kind's identity.
struct EventKind {
    EventScope scope;
    void (*relocate)(void* to, void* from) noexcept;  // move-constructs at `to`, destroys `from`
    void (*destroy)(void* record) noexcept;
    // The field-event number a game record names (its `kVariant`), for logs,
    // tests and the game stage's release of events no feature handles; -1
    // for a record without one.
    std::int32_t variant = -1;
};

namespace event_detail {
template <class T>
void relocate(void* to, void* from) noexcept {
    T* source = static_cast<T*>(from);
    ::new (to) T(std::move(*source));
    source->~T();
}
template <class T>
void destroy(void* record) noexcept {
    static_cast<T*>(record)->~T();
}

template <class T>
constexpr std::int32_t variant_of() {
    if constexpr (requires { T::kVariant; })
        return static_cast<std::int32_t>(T::kVariant);
    else
        return -1;
}
}  // namespace event_detail

template <NetRecord T>
inline constexpr EventKind kEventKind{T::kScope, &event_detail::relocate<T>, &event_detail::destroy<T>,
                                      event_detail::variant_of<T>()};

template <NetRecord T>
constexpr const EventKind* event_kind() {
    return &kEventKind<T>;
}

// One record of any registered kind, held in place. Moved-from events are empty.
class Event {
public:
    Event() {}
    // Implicit, so a record is queued or handled as it stands. Event itself is
    // ruled out first: asking whether it is a record would ask whether it moves
    // without throwing, which asks this constructor again.
    template <class R, class T = std::remove_cvref_t<R>>
        requires(!std::same_as<T, Event>) && NetRecord<T>
    Event(R&& record) : kind_(event_kind<T>()) {
        ::new (static_cast<void*>(storage_)) T(std::forward<R>(record));
    }
    // Built where it lies: a large record is never copied on its way in.
    template <NetRecord T, class... A>
    explicit Event(std::in_place_type_t<T>, A&&... args) : kind_(event_kind<T>()) {
        ::new (static_cast<void*>(storage_)) T(std::forward<A>(args)...);
    }
    Event(Event&& other) noexcept : kind_(other.kind_) {
        if (kind_) kind_->relocate(storage_, other.storage_);
        other.kind_ = nullptr;
    }
    Event& operator=(Event&& other) noexcept {
        if (this != &other) {
            reset();
            kind_ = other.kind_;
            if (kind_) kind_->relocate(storage_, other.storage_);
            other.kind_ = nullptr;
        }
        return *this;
    }
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { reset(); }

    bool empty() const { return kind_ == nullptr; }
    const EventKind* kind() const { return kind_; }
    EventScope scope() const { return kind_ ? kind_->scope : EventScope::session; }
    template <NetRecord T>
    bool holds() const {
        return kind_ == event_kind<T>();
    }
    template <NetRecord T>
    T* get_if() {
        return holds<T>() ? std::launder(reinterpret_cast<T*>(storage_)) : nullptr;
    }
    template <NetRecord T>
    const T* get_if() const {
        return holds<T>() ? std::launder(reinterpret_cast<const T*>(storage_)) : nullptr;
    }
    // The record itself, for the handler of its kind (net/dispatch.hpp).
    void* record() { return storage_; }

private:
    void reset() {
        if (kind_) kind_->destroy(storage_);
        kind_ = nullptr;
    }
    const EventKind* kind_ = nullptr;
    alignas(std::max_align_t) std::byte storage_[kMaxEventRecordSize];
};

// The session's own record: a lost connection. The join's records are the
// join family's (net/join_wire.hpp).
enum class ConnectionKind { agent, field };
struct Disconnected {
    static constexpr EventScope kScope = EventScope::session;
    ConnectionKind connection = ConnectionKind::agent;
};

}  // namespace vanto::net

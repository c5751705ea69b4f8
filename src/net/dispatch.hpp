#pragma once
// EventHandlers: the handlers features register for the event kinds they own,
// run for each taken event in the order the events were queued. `Context` is
// what the handlers work on (the outer stage for the lobby).
#include <algorithm>
#include <vector>

#include "net/event.hpp"

namespace vanto::net {

template <class Context>
class EventHandlers {
public:
    template <NetRecord T>
    using Handler = void (*)(Context&, T&);
    using Fallback = void (*)(Context&, Event&);

    // The handler of kind T; a second registration of the same kind replaces
    // the first, so registering twice is harmless.
    template <NetRecord T>
    void on(Handler<T> handler) {
        const Entry entry{event_kind<T>(), &call<T>, reinterpret_cast<void (*)()>(handler)};
        auto it = std::ranges::find(entries_, entry.kind, &Entry::kind);
        if (it != entries_.end())
            *it = entry;
        else
            entries_.push_back(entry);
    }
    // Runs for events of a kind without a handler.
    void otherwise(Fallback fallback) { fallback_ = fallback; }

    bool handles(const EventKind* kind) const { return std::ranges::find(entries_, kind, &Entry::kind) != entries_.end(); }

    // Runs the handler of the event's kind, else the fallback; false when
    // neither is registered (the event is left as it was).
    bool dispatch(Context& context, Event& event) const {
        if (event.empty()) return false;
        auto it = std::ranges::find(entries_, event.kind(), &Entry::kind);
        if (it != entries_.end()) {
            it->call(context, event, it->handler);
            return true;
        }
        if (!fallback_) return false;
        fallback_(context, event);
        return true;
    }

private:
    struct Entry {
        const EventKind* kind;
        void (*call)(Context&, Event&, void (*)());
        void (*handler)();  // a Handler<T>, cast back by call<T>
    };
    template <NetRecord T>
    static void call(Context& context, Event& event, void (*handler)()) {
        reinterpret_cast<Handler<T>>(handler)(context, *event.get_if<T>());
    }
    std::vector<Entry> entries_;
    Fallback fallback_ = nullptr;
};

}  // namespace vanto::net

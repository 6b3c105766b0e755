#include "runtime/Event.h"


namespace runtime {

void EventDispatcher::addEventListener(const std::string& type, const ListenerRef& listener) {
    if (!listener) return;
    for (auto& e : _entries)
        if (!e->removed && e->type == type && e->listener == listener) return;
    _entries.push_back(std::make_shared<Entry>(Entry{type, listener, false}));
}

ListenerRef EventDispatcher::addEventListener(const std::string& type, Listener fn) {
    auto ref = makeListener(std::move(fn));
    addEventListener(type, ref);
    return ref;
}

void EventDispatcher::removeEventListener(const std::string& type, const ListenerRef& listener) {
    for (auto& e : _entries)
        if (e->type == type && e->listener == listener) e->removed = true;
    std::erase_if(_entries, [](const std::shared_ptr<Entry>& e) { return e->removed; });
}

bool EventDispatcher::hasEventListener(const std::string& type) const {
    for (const auto& e : _entries)
        if (e->type == type && !e->removed) return true;
    return false;
}

void EventDispatcher::dispatchEvent(Event& event) {
    if (!event.target) event.target = this;
    event.currentTarget = this;
    // Snapshot, so listeners may change the list; entries keep their own
    // "removed" flag so a listener removed mid-dispatch is skipped.
    std::vector<std::shared_ptr<Entry>> snapshot;
    for (auto& e : _entries)
        if (e->type == event.type) snapshot.push_back(e);
    for (auto& e : snapshot) {
        if (e->removed) continue;
        ListenerRef keep = e->listener;  // the listener may remove itself while running
        (*keep)(event);
    }
}

}  // namespace runtime

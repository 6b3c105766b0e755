#pragma once
// Named notifications ("click", "roomFinished", "complete", "sync", ...).
//
// Rules of use:
//  - A listener is identified by its ListenerRef: adding the same ref twice for
//    the same notification keeps one entry, so it runs once.
//  - Listeners may add or remove listeners (themselves included) while a
//    notification runs; a listener removed during dispatch is not called later
//    in that dispatch, one added during dispatch is called from the next one on.
//  - The dispatcher holds listeners strongly. A listener must not hold a strong
//    reference to the object it listens to (use weak pointers or raw `this`
//    of an owner that outlives the listener).
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace runtime {

class EventDispatcher;
class DisplayNode;

struct Event {
    explicit Event(std::string t) : type(std::move(t)) {}
    virtual ~Event() = default;
    std::string type;
    EventDispatcher* target = nullptr;         // the object that announced it
    EventDispatcher* currentTarget = nullptr;  // the object whose listener runs now
};

// A click delivered by the hit test. `target` is the node clicked, `currentTarget`
// the node whose handler runs (clicks bubble from the target up to the stage).
struct MouseEvent : Event {
    static constexpr const char* CLICK = "click";
    MouseEvent() : Event(CLICK) {}
    DisplayNode* targetNode = nullptr;
    DisplayNode* currentTargetNode = nullptr;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0;  // the click in the target's own coordinates
};

using Listener = std::function<void(Event&)>;
using ListenerRef = std::shared_ptr<Listener>;

inline ListenerRef makeListener(Listener fn) { return std::make_shared<Listener>(std::move(fn)); }

class EventDispatcher {
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    virtual ~EventDispatcher() = default;

    void addEventListener(const std::string& type, const ListenerRef& listener);
    // Convenience: wraps fn in a new ListenerRef, adds it and returns it for removal.
    ListenerRef addEventListener(const std::string& type, Listener fn);
    void removeEventListener(const std::string& type, const ListenerRef& listener);
    // Whether a listener for `type` is registered (the hotspot reveal asks for "click").
    bool hasEventListener(const std::string& type) const;

    // Runs the listeners of event.type on this object. Sets target if unset.
    void dispatchEvent(Event& event);
    void dispatchEvent(const std::string& type) {
        Event e(type);
        dispatchEvent(e);
    }

private:
    struct Entry {
        std::string type;
        ListenerRef listener;
        bool removed = false;
    };
    std::vector<std::shared_ptr<Entry>> _entries;
};

}  // namespace runtime

#pragma once
// The interstitial-advert service as the game uses it: create an interstitial
// for an advert unit id, load (fetch an advert in the background), ask whether
// one is ready, show it over the whole screen.
//
// Rules of use:
//  - Notifications are announced on the interstitial itself (it is an
//    EventDispatcher), always on the game thread. "loaded" and "loadFailed"
//    come later than the load() that asked; "closed" follows the player's own
//    action; "expired" is announced when a stale advert is noticed (by
//    isReady()), which then answers false.
//  - show() returns whether the advert went up. After a successful show the
//    interstitial announces "closed" exactly once, when the player is back.
//    After a failed show nothing more is announced for that advert.
//  - After a show (successful or not) the interstitial is no longer ready; the
//    game asks for the next advert with load().
#include <memory>
#include <string>

#include "runtime/Event.h"

namespace platform {

class Interstitial : public runtime::EventDispatcher {
public:
    static constexpr const char* LOADED = "loaded";
    static constexpr const char* LOAD_FAILED = "loadFailed";
    static constexpr const char* CLOSED = "closed";
    static constexpr const char* EXPIRED = "expired";

    virtual const std::string& unitId() const = 0;
    virtual void load() = 0;
    virtual bool isReady() = 0;  // not const: a stale advert expires when asked about
    virtual bool show() = 0;
};
using InterstitialRef = std::shared_ptr<Interstitial>;

class AdvertService {
public:
    virtual ~AdvertService() = default;
    virtual InterstitialRef createInterstitial(const std::string& unitId) = 0;
};

}  // namespace platform

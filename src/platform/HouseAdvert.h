#pragma once
// The house advert: our stand-in for an interstitial-advert network. Instead of
// a stranger's advert it shows a full-screen card (art class
// menuAssets/adverts/HouseAdvert) for another of the maker's games, which the
// player closes with the card's child `close`.
//
// Behaviour:
//  - load() fetches for LOAD_MS on the timer queue, then announces "loaded"
//    (mode READY or FAILING) or "loadFailed" (mode UNREADY). One fetch at a
//    time; load() on a ready interstitial does nothing.
//  - show() puts the card on top of the stage and returns true; a click on
//    `close` takes it away and announces "closed". In mode FAILING show()
//    returns false and nothing follows (a network that reports an advert ready
//    and then cannot show it). Either way the advert is used up.
//  - A ready advert expires after EXPIRY_MS unshown.
//  - setMode() (scenarios: `advert ready|unready|failing`) applies at once:
//    READY and FAILING make every idle interstitial ready (and, once a mode has
//    been set, every interstitial created later), UNREADY takes their adverts
//    away (announcing "expired" for one that was ready). Without setMode() the
//    service behaves as READY, but only after a load.
//
// The host (window or scenario runner) gives the service the stage to cover
// and the factory that builds the card from the art.
#include <functional>
#include <memory>
#include <vector>

#include "platform/AdvertService.h"
#include "runtime/DisplayNode.h"

namespace runtime {
class Stage;
}

namespace platform {

class HouseInterstitial;

class HouseAdvertService : public AdvertService {
public:
    enum class Mode { READY, UNREADY, FAILING };
    using CardFactory = std::function<runtime::DisplayNode::Ref()>;
    static constexpr double LOAD_MS = 500;
    static constexpr double EXPIRY_MS = 60.0 * 60.0 * 1000.0;
    static constexpr const char* CARD_CLASS = "menuAssets/adverts/HouseAdvert";
    static constexpr const char* CLOSE_CHILD = "close";

    explicit HouseAdvertService(CardFactory factory = {}, runtime::Stage* stage = nullptr);
    ~HouseAdvertService() override;

    void setStage(runtime::Stage* stage);
    void setCardFactory(CardFactory factory);
    void setMode(Mode mode);

    InterstitialRef createInterstitial(const std::string& unitId) override;

    // For scenarios and tests.
    struct Counters {
        int created = 0;
        int loadsRequested = 0;
        int showsAttempted = 0;
        int shown = 0;
        int closed = 0;
    };
    const Counters& counters() const;
    // The card on show, or null.
    runtime::DisplayNode* card() const;

    struct Shared;  // state shared with the interstitials, which may outlive the service

private:
    std::shared_ptr<Shared> _shared;
};

}  // namespace platform

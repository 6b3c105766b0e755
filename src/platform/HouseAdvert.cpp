/*
 * Keeps interstitials that go from idle through loading and ready to a card on show, and back to
 * idle. The service and its interstitials hold one Shared block: the service writes the mode,
 * stage and card factory there, the interstitials read them, and both sides add to the counters.
 * Readiness comes either from load() by way of the timer queue or at once from setMode(), and
 * show() uses it up before it builds the card. A click on the close button ends in closeCard(),
 * after which load() works again.
 */
#include "platform/HouseAdvert.h"

#include <exception>

#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Stage.h"

namespace platform {

// Held by shared pointer on both sides, so an interstitial can still count and read it after the
// service is destroyed; the null stage and factory left there then make show() fail.
struct HouseAdvertService::Shared {
    Mode mode = Mode::READY;
    bool modeSet = false;  // a scenario said which way the service behaves
    runtime::Stage* stage = nullptr;
    CardFactory factory;
    Counters counters;
    // Weak, so the list keeps no interstitial alive; createInterstitial() sweeps out the expired
    // entries.
    std::vector<std::weak_ptr<HouseInterstitial>> interstitials;
};

namespace {
// Depth-first in child order, first match wins. The starting node itself is not compared, and null
// means that no descendant has the name.
runtime::DisplayNode::Ref findByName(const runtime::DisplayNode& node, const std::string& name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return c;
        if (auto found = findByName(*c, name)) return found;
    }
    return nullptr;
}
}  // namespace

// Must be owned by a shared_ptr: load() and show() give weak_from_this() to the timer and the
// click listener, which then do nothing once the interstitial is gone.
class HouseInterstitial : public Interstitial, public std::enable_shared_from_this<HouseInterstitial> {
public:
    using Mode = HouseAdvertService::Mode;

    HouseInterstitial(std::shared_ptr<HouseAdvertService::Shared> shared, std::string unitId)
        : _shared(std::move(shared)), _unitId(std::move(unitId)) {}

    // Otherwise the card would stay on the stage with a close button that no longer reaches
    // anyone.
    ~HouseInterstitial() override {
        if (_card) _card->removeFromParent();
    }

    const std::string& unitId() const override { return _unitId; }

    void load() override {
        ++_shared->counters.loadsRequested;
        if (_ready || _loading || _card) return;
        TimerQueue* timers = services().timers;
        if (!timers) {
            log("house advert: no timer queue, cannot load");
            return;
        }
        _loading = true;
        // The timer is not cancelled when applyMode() overtakes a fetch; it fires and finds
        // another number. A load stamped 1, followed by setMode(READY), leaves _generation at 2,
        // so finishLoad() is skipped and LOADED is not announced twice.
        unsigned generation = ++_generation;
        std::weak_ptr<HouseInterstitial> weak = weak_from_this();
        timers->setTimeout(HouseAdvertService::LOAD_MS, [weak, generation] {
            if (auto self = weak.lock(); self && self->_generation == generation) self->finishLoad();
        });
    }

    // No timer watches for expiry: it is noticed on asking, so EXPIRED can be dispatched from
    // inside this call. An advert that became ready at 1000 ms is dropped by the first query at
    // 3601000 ms or later.
    bool isReady() override {
        if (_ready && services().timers &&
            services().timers->nowMs() - _readyAt >= HouseAdvertService::EXPIRY_MS) {
            dropAdvert(true);
        }
        return _ready;
    }

    bool show() override {
        ++_shared->counters.showsAttempted;
        if (!isReady()) return false;
        _ready = false;  // the advert is used up whatever happens next
        if (_shared->mode == Mode::FAILING) {
            log("house advert: show failed (advert ready but not shown)");
            return false;
        }
        runtime::Stage* stage = _shared->stage;
        if (!stage || !_shared->factory) {
            log("house advert: show failed (no stage or no card art)");
            return false;
        }
        runtime::DisplayNode::Ref card;
        try {
            card = _shared->factory();
        } catch (const std::exception& e) {
            log(std::string("house advert: show failed (card art: ") + e.what() + ")");
            return false;
        }
        // A card without the button could not be dismissed and would go on covering the game, so
        // it is refused before it reaches the stage.
        runtime::DisplayNode::Ref close = card ? findByName(*card, HouseAdvertService::CLOSE_CHILD) : nullptr;
        if (!close) {
            log("house advert: show failed (card has no close button)");
            return false;
        }
        close->setHandCursor(true);
        // A shared pointer here would make a cycle: the interstitial owns the card, and the card's
        // listener would own the interstitial.
        std::weak_ptr<HouseInterstitial> weak = weak_from_this();
        close->addEventListener(runtime::MouseEvent::CLICK, [weak](runtime::Event&) {
            if (auto self = weak.lock()) self->closeCard();
        });
        // The card is authored at the stage's size and covers all of it, so it
        // swallows every click but its close button.
        card->setPosition(0, 0);
        stage->addChild(card);
        _card = card;
        ++_shared->counters.shown;
        log("house advert: shown for unit " + _unitId);
        return true;
    }

    // A fetch under way is forgotten in either direction, so one cut short by UNREADY ends without
    // LOAD_FAILED. An advert that is already ready keeps its age under READY and FAILING.
    void applyMode(Mode mode) {
        if (_card) return;  // the card on show is not affected
        if (mode == Mode::UNREADY) {
            ++_generation;
            _loading = false;
            if (_ready) dropAdvert(true);
        } else if (!_ready) {
            ++_generation;
            _loading = false;
            becomeReady();
        }
    }

    runtime::DisplayNode* card() const { return _card.get(); }

private:
    void finishLoad() {
        _loading = false;
        if (_shared->mode == Mode::UNREADY) {
            log("house advert: load failed (no advert to show)");
            dispatchEvent(LOAD_FAILED);
        } else {
            becomeReady();
        }
    }

    void becomeReady() {
        _ready = true;
        _readyAt = services().timers ? services().timers->nowMs() : 0;
        dispatchEvent(LOADED);
    }

    // The flag is cleared before the announcement, so a listener may call load() straight away.
    void dropAdvert(bool announce) {
        bool was = _ready;
        _ready = false;
        if (announce && was) dispatchEvent(EXPIRED);
    }

    void closeCard() {
        if (!_card) return;
        auto card = std::move(_card);  // keep it alive while the click still runs through it
        card->removeFromParent();
        ++_shared->counters.closed;
        log("house advert: closed");
        dispatchEvent(CLOSED);
    }

    std::shared_ptr<HouseAdvertService::Shared> _shared;
    std::string _unitId;
    bool _ready = false;
    bool _loading = false;
    unsigned _generation = 0;  // bumping it forgets a fetch under way
    double _readyAt = 0;
    runtime::DisplayNode::Ref _card;
};

HouseAdvertService::HouseAdvertService(CardFactory factory, runtime::Stage* stage)
    : _shared(std::make_shared<Shared>()) {
    _shared->factory = std::move(factory);
    _shared->stage = stage;
}

HouseAdvertService::~HouseAdvertService() {
    // Interstitials may outlive the service (the game keeps its own): they
    // must not reach a stage that is gone.
    _shared->stage = nullptr;
    _shared->factory = nullptr;
}

void HouseAdvertService::setStage(runtime::Stage* stage) { _shared->stage = stage; }
void HouseAdvertService::setCardFactory(CardFactory factory) { _shared->factory = std::move(factory); }
const HouseAdvertService::Counters& HouseAdvertService::counters() const { return _shared->counters; }

void HouseAdvertService::setMode(Mode mode) {
    // Stored before the loop, so an interstitial created by a listener during it already takes the
    // new mode.
    _shared->mode = mode;
    _shared->modeSet = true;
    auto list = _shared->interstitials;  // announcements may create or drop interstitials
    for (auto& w : list)
        if (auto i = w.lock()) i->applyMode(mode);
}

// Once a mode has been set, LOADED may be dispatched before this returns, when the caller has no
// listener on it yet; isReady() tells the caller the state.
InterstitialRef HouseAdvertService::createInterstitial(const std::string& unitId) {
    std::erase_if(_shared->interstitials, [](const auto& w) { return w.expired(); });
    auto i = std::make_shared<HouseInterstitial>(_shared, unitId);
    _shared->interstitials.push_back(i);
    ++_shared->counters.created;
    log("house advert: interstitial created for unit " + unitId);
    if (_shared->modeSet) i->applyMode(_shared->mode);
    return i;
}

// The first in creation order that has a card up. The pointer carries no ownership, so do not keep
// it past the card's closing.
runtime::DisplayNode* HouseAdvertService::card() const {
    for (auto& w : _shared->interstitials)
        if (auto i = w.lock(); i && i->card()) return i->card();
    return nullptr;
}

}  // namespace platform

#include "app/Replay.h"

#include <algorithm>
#include <optional>

#include "app/ReplayRoomHost.h"
#include "app/TakeTurns.h"
#include "art/ArtLibrary.h"
#include "context/GameContext.h"
#include "escapes/ModalManager.h"
#include "escapes/Room.h"
#include "escapes/SoundManager.h"
#include "menus/MenuScreen.h"
#include "platform/Paths.h"
#include "platform/Services.h"
#include "platform/TimerQueue.h"
#include "runtime/Shape.h"
#include "runtime/Stage.h"
#include "runtime/TextField.h"
#include "runtime/TextLayout.h"

namespace app {

namespace {

// The replay on show, per game context.
struct ReplayState {
    std::weak_ptr<runtime::DisplayNode> active;
};

// Where walkthroughs are read from, for the whole process (set from the command line).
std::filesystem::path& walkthroughFolder() {
    static std::filesystem::path folder;
    return folder;
}

ReplayState& state() { return game::GameContext::current().state<ReplayState>(); }

std::shared_ptr<runtime::TextField> findField(const runtime::DisplayNode& root, const std::string& name) {
    for (const auto& c : root.children()) {
        if (c->name() == name)
            if (auto f = std::dynamic_pointer_cast<runtime::TextField>(c)) return f;
        if (auto f = findField(*c, name)) return f;
    }
    return nullptr;
}

}  // namespace

std::filesystem::path Replay::walkthroughFile(int level) {
    const std::filesystem::path shipped = platform::Paths::walkthroughFile(level);
    const std::filesystem::path& folder = walkthroughFolder();
    return folder.empty() ? platform::services().installDir / shipped : folder / shipped.filename();
}

void Replay::setWalkthroughFolder(std::filesystem::path folder) { walkthroughFolder() = std::move(folder); }

std::shared_ptr<Replay> Replay::ofLevel(int level) {
    std::filesystem::path file = walkthroughFile(level);
    std::string why;
    std::optional<std::vector<Command>> commands = loadScenarioFile(file.string(), why);
    if (!commands) {
        platform::log("replay: no walkthrough to play: " + why);
        return nullptr;
    }
    // What comes before the first caption sets the level up for a test (the start, checks of
    // the fresh room, a prompt the level flow shows): the replay builds its own fresh room, so
    // of those it keeps only the start.
    auto firstStep = std::find_if(commands->begin(), commands->end(), [](const Command& c) { return c.startsCaption; });
    commands->erase(std::remove_if(commands->begin(), firstStep, [](const Command& c) { return c.op != Op::START_LEVEL; }),
                    firstStep);
    std::shared_ptr<Replay> replay(new Replay(std::move(*commands), file.string()));
    replay->_roomHost = std::make_unique<ReplayRoomHost>(*replay->_roomHolder);
    replay->_host = replay->_roomHost.get();
    return replay;
}

Replay::Replay(std::vector<Command> commands, std::string fileName)
    : _commands(std::move(commands)), _fileName(std::move(fileName)) {
    buildLayer();
}

Replay::Replay(std::vector<Command> commands, std::string fileName, ScenarioHost& host)
    : Replay(std::move(commands), std::move(fileName)) {
    _host = &host;
    // Not the game's own replay: the scenario's paths that name `Replay` mean that one.
    setClassName(SCENARIO_CLASS_NAME);
}

Replay::~Replay() {
    // The runner's thread ends before anything it uses goes.
    if (_turns) _turns->stop();
}

void Replay::buildLayer() {
    setClassName(CLASS_NAME);
    setName("replay");
    _roomHolder = std::make_shared<runtime::DisplayNode>();
    _roomHolder->setName("room");
    addChild(_roomHolder);
    // Transparent, over the whole stage: the player's clicks stop here.
    _blocker = runtime::Shape::rectangle({0, 0, runtime::Stage::DEFAULT_WIDTH, runtime::Stage::DEFAULT_HEIGHT},
                                         runtime::Color{0, 0, 0, 0});
    _blocker->setName("blocker");
    addChild(_blocker);

    Ref bar = art::ArtLibrary::create(BAR_ART);
    std::vector<Ref> parts(bar->children().begin(), bar->children().end());
    for (const Ref& part : parts) addChild(part);  // the controls are the layer's own children
    _caption = findField(*this, "caption");
    _pauseLabel = findField(*this, "pauseLabel");
    _speedLabel = findField(*this, "speedLabel");
    _mismatchSign = childByName("mismatch");
    if (Ref pause = childByName("pause")) {
        _pauseIcon = pause->childByName("pauseIcon");
        _resumeIcon = pause->childByName("resumeIcon");
    }
    if (!_caption || !_pauseLabel || !_speedLabel || !_mismatchSign || !_pauseIcon || !_resumeIcon)
        throw std::runtime_error(art::ArtLibrary::fileFor(BAR_ART).string() +
                                 ": needs the text fields caption, pauseLabel, speedLabel, the sign mismatch and "
                                 "the icons pauseIcon and resumeIcon");
    _mismatchSign->setVisible(false);
    _captionFormat = _caption->format();
    _captionBox = _caption->box();
    auto control = [this](const char* name, std::function<void()> action) {
        Ref node = childByName(name);
        if (!node) throw std::runtime_error(art::ArtLibrary::fileFor(BAR_ART).string() + ": no control " + name);
        node->setChildrenMouseEnabled(false);
        menuAssets::wireButton(node, std::move(action));
    };
    control("pause", [this] { handleKey(Key::PAUSE); });
    control("step", [this] { handleKey(Key::STEP); });
    control("faster", [this] {
        _pacing.faster();
        refreshControls();
    });
    control("close", [this] { handleKey(Key::CLOSE); });

    _ripple = art::ArtLibrary::create(RIPPLE_ART);
    _ripple->setName("ripple");
    _ripple->setVisible(false);
    _pointer = art::ArtLibrary::create(POINTER_ART);
    _pointer->setName("pointer");
    _pointerTo = _pointerFrom = {escapes::Room::ROOM_WIDTH / 2, escapes::Room::ROOM_HEIGHT / 2};
    _pointer->setPosition(_pointerTo.x, _pointerTo.y);
    for (const Ref& n : {_ripple, _pointer}) {
        n->setMouseEnabled(false);
        n->setChildrenMouseEnabled(false);
        addChild(n);
    }
    refreshControls();
}

const std::string& Replay::caption() const { return _caption->text(); }

runtime::Point Replay::pointerAt() const { return {_pointer->x(), _pointer->y()}; }


Replay* Replay::active() {
    game::GameContext* context = game::GameContext::currentOrNull();
    if (!context) return nullptr;
    auto node = context->state<ReplayState>().active.lock();
    return static_cast<Replay*>(node.get());
}

void Replay::start(runtime::DisplayNode& parent, Ended onEnd) {
    _onEnd = std::move(onEnd);
    _playerSurface = escapes::ModalManager::surface();
    parent.addChild(shared_from_this());
    if (_roomHost) {  // a level's replay: one at a time
        if (Replay* other = active()) other->close();
        state().active = weak_from_this();
    }
    _turns = std::make_unique<TakeTurns>([this] {
        ScenarioRunner runner(*_host, this);
        _result = runner.run(_commands);
    });
    _running = true;
    platform::log("replay: playing " + _fileName);
    scheduleTick();
}

void Replay::scheduleTick() {
    _tickDue = true;
    double delay = TICK_MS, untilWake = _wakeAt - platform::services().timers->nowMs();
    if (untilWake > 0) delay = std::min(delay, untilWake);
    game::GameContext::current().after(*this, delay, [this] { tick(); });
}

bool Replay::restingPaused() const {
    double now = platform::services().timers->nowMs();
    return _running && _pacing.paused() && _rippleStart < 0 && now - _glideStart >= _glideMs;
}

void Replay::tick() {
    _tickDue = false;
    if (_closed) return;
    double now = platform::services().timers->nowMs();
    // The pointer and the ripple move on the game's clock.
    runtime::Point p = ReplayPacing::glideAt(_pointerFrom, _pointerTo, now - _glideStart, _glideMs);
    _pointer->setPosition(p.x, p.y);
    if (_rippleStart >= 0) {
        double k = (now - _rippleStart) / RIPPLE_MS;
        _ripple->setVisible(k < 1);
        _ripple->setScale(0.4 + 0.9 * k);
        _ripple->setAlpha(1 - k);
        if (k >= 1) _rippleStart = -1;
    }
    // Over everything: what the scenario puts up later (Main, screens) stays below.
    if (DisplayNode* p = parent(); p && p->childAt(p->numChildren() - 1).get() != this) p->addChild(shared_from_this());
    // A scenario's layer gives way while the scenario shows a level's replay, as a player sees it.
    if (!_roomHost) {
        bool levelReplay = active() != nullptr;
        if (visible() == levelReplay) setVisible(!levelReplay);
    }
    runnerTurn();
    if (!_closed && !restingPaused()) scheduleTick();
}

void Replay::runnerTurn() {
    if (!_running) return;
    // What is pending before the walkthrough's first command is not its doing (taken
    // here, on the game's turn, where another replay's tick counts too).
    if (!_turns->started()) _timersBefore = platform::services().timers->pendingCount();
    setOwnClicks(false);
    bool more = _turns->resume();
    // The layer may have been closed meanwhile by what the turn did.
    if (_closed) return;
    setOwnClicks(true);
    if (!more) finish();
}

void Replay::setOwnClicks(bool on) {
    setMouseEnabled(on);
    for (const Ref& c : children()) {
        if (c == _roomHolder || c == _pointer || c == _ripple) continue;
        c->setMouseEnabled(on);
    }
}

void Replay::finish() {
    _running = false;
    _ended = true;
    double beat = SOLVED_BEAT_MS;
    if (!_roomHost) beat = 0;  // a scenario in the window: its verdict at once
    if (_result.passed) {
        showCaption(SOLVED);
    } else {
        _mismatched = true;
        _mismatchSign->setVisible(true);
        showCaption(MISMATCH);
        platform::log("replay: " + _fileName + ": " + _result.message);
        if (_roomHost) beat = MISMATCH_BEAT_MS;
    }
    refreshControls();
    game::GameContext::current().after(*this, beat, [this] { close(); });
}

void Replay::close() {
    if (_closed) return;
    _closed = true;
    auto keep = shared_from_this();
    if (_turns) _turns->stop();  // a walkthrough half-way ends here
    if (!_ended) {
        _result.passed = false;
        _result.message = "closed before the end";
    }
    if (_roomHost) {
        // The zoom views are the player's room's again (or nobody's, over a menu), unless a
        // room of the player's went on the stage meanwhile and took them itself.
        escapes::Room* replayed = _roomHost->room();
        auto surface = escapes::ModalManager::surface();
        bool ours = !surface || (replayed && surface == replayed->modalSurface());
        _roomHost->removeRoom();
        runtime::Stage* st = stage();
        if (ours)
            escapes::ModalManager::init(_playerSurface.lock(), escapes::Room::ROOM_WIDTH, escapes::Room::ROOM_HEIGHT,
                                        st ? st->stageWidth() : runtime::Stage::DEFAULT_WIDTH,
                                        st ? st->stageHeight() : runtime::Stage::DEFAULT_HEIGHT);
    }
    removeFromParent();
    if (state().active.lock().get() == this) state().active.reset();
    platform::log("replay: closed");
    if (_onEnd) _onEnd(_result);
}

void Replay::handleKey(Key key) {
    if (key == Key::CLOSE) {
        close();
        return;
    }
    if (_ended) return;
    if (key == Key::PAUSE) _pacing.togglePause();
    if (key == Key::STEP) _pacing.step();
    refreshControls();
    if (!_tickDue && !_closed) scheduleTick();
}

void Replay::showCaption(const std::string& text) {
    // A long caption is set smaller, its line kept in the middle of the plate, so
    // that it never runs under the controls.
    runtime::TextField::Format format = _captionFormat;
    runtime::TextRun run{text, format.fontFamily, format.fontSize, format.bold, format.italic};
    while (run.fontSize > MIN_CAPTION_SIZE && runtime::text::measureRun(run).w > _captionBox.w) run.fontSize -= 0.5;
    format.fontSize = run.fontSize;
    _caption->setFormat(format);
    runtime::Rect box = _captionBox;
    box.y += (_captionFormat.fontSize - run.fontSize) * 0.6;
    _caption->setBox(box);
    _caption->setText(text);
}

void Replay::refreshControls() {
    _pauseLabel->setText(_pacing.paused() ? "Resume" : "Pause");
    _pauseIcon->setVisible(!_pacing.paused());
    _resumeIcon->setVisible(_pacing.paused());
    _speedLabel->setText(std::to_string(_pacing.speed()) + "x");
}

// --- pacing: these run on the runner's thread ----------------------------------

void Replay::yieldTick() { _turns->yield(); }

void Replay::waitUntil(double gameMs) {
    while (platform::services().timers->nowMs() < gameMs) yieldTick();
}

// The game fires its timers on its own turns: the runner waits until the clock has reached
// `t` and nothing due by then is left (a timer due now has not always fired yet).
void Replay::advanceClockTo(double t) {
    platform::TimerQueue& timers = *platform::services().timers;
    // The next tick comes at `t` itself, before what falls due just after it (a level's
    // 150 ms door, say): ticks alone would overshoot by up to a tick.
    _wakeAt = t;
    auto due = [&] {
        std::optional<double> next = timers.nextDueMs();
        return next && *next <= t;
    };
    while (timers.nowMs() < t || due()) yieldTick();
}

void Replay::beforeCommand(const Command& c) {
    if (c.startsCaption) showCaption(c.caption);
    _pacing.enterCommand(c.startsCaption);
    refreshControls();
    while (_pacing.paused()) yieldTick();
    // A breath before the pointer moves on; none before a wait or a check, which may
    // be timed to the millisecond from the click before them.
    bool clicks = c.op == Op::CLICK || c.op == Op::CLICK_EACH || c.op == Op::UNSHUFFLE || c.op == Op::TAP;
    if (clicks) waitUntil(platform::services().timers->nowMs() + _pacing.gapMs());
}

bool Replay::paceClick(runtime::Point p) {
    double now = platform::services().timers->nowMs();
    _pointerFrom = pointerAt();
    _pointerTo = p;
    _glideStart = now;
    _glideMs = _pacing.glideMs();
    waitUntil(now + _glideMs);
    _pointer->setPosition(p.x, p.y);
    _ripple->setPosition(p.x, p.y);
    _rippleStart = platform::services().timers->nowMs();
    return true;
}

bool Replay::checksSounds() const { return escapes::SoundManager::soundsEnabled(); }

bool Replay::checksProgress() const { return !_roomHost; }

}  // namespace app

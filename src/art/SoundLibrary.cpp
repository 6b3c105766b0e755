/*
 * Loads sounds by class name, rendering each recipe on a worker thread or on the thread that calls
 * load(). Every sound has an Entry that goes from QUEUED to RUNNING to DONE; a failure removes it
 * and a cancelled render puts it back to QUEUED. Whoever sets RUNNING renders without the lock and
 * then calls finish(), which records the result and hands back the callbacks to post. _mutex
 * guards the entries, the queue and the worker flags, and _changed signals their changes to
 * workers and to a waiting load() alike.
 */
#include "art/SoundLibrary.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>
#include <system_error>

#include "art/SoundRecipe.h"
#include "art/SoundSampleCache.h"
#include "art/SoundSynth.h"
#include "platform/Services.h"

namespace art {

namespace {

// A segment of a class name becomes a path segment: plain names only.
bool plainName(const std::string& s) {
    // Dots are not accepted, so "." and ".." fail in the loop below.
    if (s.empty() || s.size() > 100) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

std::vector<std::string> splitSlash(const std::string& s) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        auto slash = s.find('/', start);
        // Empty segments are kept, so "a//b" gives three parts and is refused later by
        // plainName().
        parts.push_back(s.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

SoundLibrary::SoundLibrary(std::filesystem::path artRoot) : _root(std::move(artRoot)) {}

SoundLibrary::~SoundLibrary() { stopWorkers(); }

SoundLibrary& SoundLibrary::shared() {
    static std::unique_ptr<SoundLibrary> library;
    auto root = platform::services().installDir / "art";
    // A changed root destroys the old library, which joins its workers; references obtained from
    // it earlier are then invalid.
    if (!library || library->root() != root) library = std::make_unique<SoundLibrary>(root);
    return *library;
}

std::string SoundLibrary::canonicalName(const std::string& className) const {
    auto parts = splitSlash(className);
    // "shared/SoundSelect" becomes "shared/sounds/SoundSelect", so both spellings find the same
    // entry.
    if (parts.size() == 2) parts.insert(parts.begin() + 1, GROUP);
    if (parts.size() != 3 || parts[1] != GROUP || !plainName(parts[0]) || !plainName(parts[2]))
        throw SoundLibraryError("sound class '" + className + "' is not of the form namespace/sounds/Class");
    return parts[0] + "/" + GROUP + "/" + parts[2];
}

std::filesystem::path SoundLibrary::fileFor(const std::string& className) const {
    auto parts = splitSlash(canonicalName(className));
    return _root / parts[0] / GROUP / (parts[2] + EXTENSION);
}

platform::PcmSoundRef SoundLibrary::load(const std::string& ns, const std::string& cls) {
    return load(ns + "/" + GROUP + "/" + cls);
}

platform::PcmSoundRef SoundLibrary::load(const std::string& className) {
    std::string name = canonicalName(className);
    std::unique_lock lock(_mutex);
    for (;;) {
        auto it = _entries.find(name);
        if (it == _entries.end()) it = _entries.emplace(name, std::make_shared<Entry>()).first;
        // This copy keeps the Entry alive while the lock is released, even if finish() erases it
        // from the map.
        std::shared_ptr<Entry> entry = it->second;
        if (entry->state == State::DONE) return entry->pcm;
        if (entry->state == State::RUNNING) {  // a worker has it: its end is the soonest
            // The entry is looked up afresh after waking, because the worker may have failed and
            // erased it or been cancelled. In both cases the next round renders here, and a
            // failure then reaches the caller as an exception.
            _changed.wait(lock);
            continue;
        }
        // The name may still be in _queue; a worker that draws it sees that the state is not
        // QUEUED and moves on.
        entry->state = State::RUNNING;  // queued but not begun: render it here
        lock.unlock();
        platform::PcmSoundRef pcm;
        std::exception_ptr error;
        try {
            pcm = produce(name, nullptr);
        } catch (...) {
            error = std::current_exception();
        }
        lock.lock();
        // Called after a failure too: an entry left RUNNING would block later load() calls for
        // good, and its waiters would hear nothing.
        auto waiters = finish(name, *entry, pcm, false);
        lock.unlock();
        post(std::move(waiters));
        if (error) std::rethrow_exception(error);
        return pcm;
    }
}

// Must be called without _mutex held, since it locks that itself and a std::mutex cannot be locked
// twice by one thread.
platform::PcmSoundRef SoundLibrary::produce(const std::string& name, const std::atomic<bool>* cancel) const {
    auto file = fileFor(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SoundLibraryError("unknown sound class '" + name + "': no file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto recipe = SoundRecipe::parse(text.str(), file.string());
    auto pcm = std::make_shared<platform::PcmSound>();
    pcm->className = name;
    pcm->sampleRate = recipe.sampleRate;
    // The recipe has been parsed by now, so its errors show up even with rendering off. Returning
    // here also keeps the silence out of the sample cache.
    if (!s_renderSamples) {
        pcm->samples.assign(static_cast<std::size_t>(recipe.sampleCount), 0);
        return pcm;
    }
    std::shared_ptr<SoundSampleCache> samples;
    {
        std::lock_guard lock(_mutex);
        // Works on a copy of the pointer, so useSampleCache() can replace the cache during a
        // render.
        samples = _samples;
    }
    // The key is made from the recipe's text, the rate and the synth version, so an edited recipe
    // does not pick up old samples.
    uint64_t key = samples ? SoundSampleCache::keyFor(text.str(), recipe.sampleRate, SYNTH_VERSION) : 0;
    if (samples) {
        if (auto cached = samples->load(key, recipe.sampleRate, recipe.sampleCount)) {
            pcm->samples = std::move(*cached);
            return pcm;
        }
    }
    // A cancelled render is expected to leave by RenderCancelled, which skips the store below.
    pcm->samples = renderPcm16(recipe, cancel);
    if (samples) samples->store(key, recipe.sampleRate, pcm->samples);
    return pcm;
}

std::vector<SoundLibrary::Waiter> SoundLibrary::finish(const std::string& name, Entry& entry,
                                                       platform::PcmSoundRef pcm, bool cancelled) {
    std::vector<Waiter> waiters;
    if (cancelled) {
        entry.state = State::QUEUED;  // load() renders it on demand; its waiters wait on
    } else {
        waiters.swap(entry.waiters);
        if (pcm) {
            entry.state = State::DONE;
            entry.pcm = std::move(pcm);
        } else {
            _entries.erase(name);  // failed: load() tries again and says why
        }
    }
    // Workers and load() wait on the same condition for different things, so waking just one
    // thread could pick the wrong one.
    _changed.notify_all();
    return waiters;
}

void SoundLibrary::post(std::vector<Waiter> waiters) {
    for (auto& w : waiters) w.queue->post(std::move(w.ready));
}

// The caller holds _mutex. Entries that are RUNNING or DONE are left as they are.
void SoundLibrary::queueLocked(const std::string& name) {
    auto it = _entries.find(name);
    if (it == _entries.end()) it = _entries.emplace(name, std::make_shared<Entry>()).first;
    if (it->second->state != State::QUEUED) return;
    _queue.push_back(name);
    // Threads start with the first queued sound, and again after stopWorkers() has emptied
    // _workers.
    if (_workers.empty())
        for (unsigned i = 0; i < WORKERS; ++i) _workers.emplace_back([this] { workerLoop(); });
    _changed.notify_all();
}

void SoundLibrary::workerLoop() {
    std::unique_lock lock(_mutex);
    for (;;) {
        // Stopping is tested first, so that workers on hold can also be joined.
        _changed.wait(lock, [this] { return _stopping || (!_held && !_queue.empty()); });
        if (_stopping) return;
        std::string name = std::move(_queue.front());
        _queue.pop_front();
        auto it = _entries.find(name);
        // The name can be out of date: load() may have taken the sound, or an earlier copy of the
        // name in the queue was already handled.
        if (it == _entries.end() || it->second->state != State::QUEUED) continue;
        std::shared_ptr<Entry> entry = it->second;
        entry->state = State::RUNNING;
        lock.unlock();
        platform::PcmSoundRef pcm;
        bool cancelled = false;
        try {
            pcm = produce(name, &_cancel);
        } catch (const RenderCancelled&) {
            cancelled = true;
        } catch (...) {
            // A bad recipe: load() on the game thread renders it again and reports it.
        }
        lock.lock();
        auto waiters = finish(name, *entry, pcm, cancelled);
        lock.unlock();
        // Posted with the lock released, so the library's mutex is never held while the other
        // queue does its work.
        post(std::move(waiters));
        lock.lock();
    }
}

void SoundLibrary::prefetch(const std::string& className) {
    try {
        std::string name = canonicalName(className);
        std::lock_guard lock(_mutex);
        // Only the form of the name has been checked; a missing file makes the worker's render
        // fail and is reported by load().
        queueLocked(name);
    } catch (const SoundLibraryError& e) {
        platform::log(std::string("sound: ") + e.what());
    }
}

void SoundLibrary::prefetchNamespace(const std::string& ns) {
    if (!plainName(ns)) {
        platform::log("sound: '" + ns + "' is not a sound namespace");
        return;
    }
    std::error_code ec;
    // A namespace without a sounds folder sets ec and queues nothing.
    for (auto it = std::filesystem::directory_iterator(_root / ns / GROUP, ec);
         !ec && it != std::filesystem::directory_iterator(); it.increment(ec))
        if (it->path().extension() == EXTENSION) prefetch(ns + "/" + GROUP + "/" + it->path().stem().string());
}

void SoundLibrary::prefetchAll(const std::vector<std::string>& first) {
    for (const auto& ns : first) prefetchNamespace(ns);
    std::vector<std::string> rest;
    std::error_code ec;
    for (auto it = std::filesystem::directory_iterator(_root, ec); !ec && it != std::filesystem::directory_iterator();
         it.increment(ec))
        if (plainName(it->path().filename().string())) rest.push_back(it->path().filename().string());
    // The queue is served from the front, so sorting gives the remaining namespaces a repeatable
    // order.
    std::sort(rest.begin(), rest.end());
    for (const auto& ns : rest) prefetchNamespace(ns);  // the ones already queued are not queued again
}

void SoundLibrary::whenReady(const std::string& className, platform::MainThreadQueue& queue,
                             std::function<void()> ready) {
    std::string name;
    try {
        name = canonicalName(className);
    } catch (const SoundLibraryError&) {
        // The callback is posted even for a bad name, so the caller is not left waiting.
        queue.post(std::move(ready));  // load() will say what is wrong with the name
        return;
    }
    std::unique_lock lock(_mutex);
    auto it = _entries.find(name);
    if (it != _entries.end() && it->second->state == State::DONE) {
        lock.unlock();
        queue.post(std::move(ready));
        return;
    }
    queueLocked(name);
    // The lock has been held since the state was checked, so the render cannot finish in between
    // and miss this waiter. The queue is kept as a bare pointer and must outlive the wait.
    _entries[name]->waiters.push_back({&queue, std::move(ready)});
}

bool SoundLibrary::isReady(const std::string& className) const {
    // A malformed name throws here, unlike in prefetch() and whenReady().
    std::string name = canonicalName(className);
    std::lock_guard lock(_mutex);
    auto it = _entries.find(name);
    return it != _entries.end() && it->second->state == State::DONE;
}

void SoundLibrary::holdWorkers(bool hold) {
    std::lock_guard lock(_mutex);
    // Renders under way continue, and load() still renders on its own thread during a hold.
    _held = hold;
    _changed.notify_all();
}

void SoundLibrary::stopWorkers() {
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(_mutex);
        _stopping = true;
        _cancel = true;
        workers.swap(_workers);
        _changed.notify_all();
    }
    // Joined without the lock, because a worker needs it to record its result before it can exit.
    for (auto& t : workers) t.join();
    std::vector<Waiter> dropped;  // destroyed here, on the game thread, outside the lock
    // Declared after `dropped`, so it unlocks before the callbacks are destroyed.
    std::lock_guard lock(_mutex);
    _queue.clear();
    for (auto& [name, entry] : _entries) {
        if (entry->state != State::QUEUED) continue;
        // Callbacks of sounds not rendered are discarded without being posted; whoever needs one
        // must call whenReady() again.
        for (auto& w : entry->waiters) dropped.push_back(std::move(w));
        entry->waiters.clear();
    }
    // Reset once all workers are gone, so that threads started later do not quit at once.
    _stopping = false;
    _cancel = false;
}

void SoundLibrary::useSampleCache(const std::filesystem::path& dir) {
    auto cache = std::make_shared<SoundSampleCache>(dir);
    std::lock_guard lock(_mutex);
    _samples = std::move(cache);
}

size_t SoundLibrary::cachedCount() const {
    std::lock_guard lock(_mutex);
    size_t n = 0;
    for (const auto& [name, entry] : _entries) n += entry->state == State::DONE;
    return n;
}

void SoundLibrary::clear() {
    // Workers go first, so that no render is still under way for an entry removed below.
    stopWorkers();
    std::lock_guard lock(_mutex);
    _entries.clear();
}

}  // namespace art

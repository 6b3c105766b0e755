#pragma once
// Sound assets by class name. A sound's class name is "namespace/sounds/Class"
// (e.g. "shared/sounds/SoundSelect"); its recipe is the file
// <root>/<namespace>/sounds/<Class>.sound, rendered to PCM once and kept for
// the run (and, with a sample cache, on disk between runs).
//
// Rendering happens on worker threads when asked ahead (prefetch, whenReady),
// or on the caller's thread when load() finds it not begun: load() never
// waits for a worker that has not started, and waits only for one that has.
//
// Rules of use:
//  - Every public method runs on the game thread; only the rendering runs on
//    the workers. whenReady's callbacks are posted to the queue given.
//  - load() throws SoundLibraryError for an unknown class (naming the class and
//    the file looked for) and SoundRecipeError for a recipe with errors
//    (naming the file and the line).
//  - stopWorkers() (and the destructor) joins the workers; a render under way
//    is abandoned, and what was queued is rendered on demand later.
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "platform/Audio.h"
#include "platform/MainThread.h"

namespace art {

class SoundSampleCache;

class SoundLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundLibrary {
public:
    static constexpr const char* GROUP = "sounds";
    static constexpr const char* EXTENSION = ".sound";
    static constexpr unsigned WORKERS = 2;

    // `artRoot` is the folder that holds the namespaces (<installDir>/art).
    explicit SoundLibrary(std::filesystem::path artRoot);
    ~SoundLibrary();
    SoundLibrary(const SoundLibrary&) = delete;
    SoundLibrary& operator=(const SoundLibrary&) = delete;

    // The library of the game's install directory (platform::services().installDir);
    // it starts afresh when the install directory changes (tests switch it).
    static SoundLibrary& shared();

    // "ns/sounds/Class"; "ns/Class" is read as group "sounds" too.
    platform::PcmSoundRef load(const std::string& className);
    platform::PcmSoundRef load(const std::string& ns, const std::string& cls);

    // Queues the sound for a worker unless it is rendered or under way (a bad name is logged).
    void prefetch(const std::string& className);
    // Every sound of a namespace ("shared", "room3"), in the background.
    void prefetchNamespace(const std::string& ns);
    // Every sound there is: those of `first` (in that order), then all other namespaces.
    void prefetchAll(const std::vector<std::string>& first);
    // `ready` is posted to `queue` once the sound is rendered or has failed
    // (then load() says why); at once, posted too, when it is ready already.
    void whenReady(const std::string& className, platform::MainThreadQueue& queue, std::function<void()> ready);
    bool isReady(const std::string& className) const;

    // While held, the workers start nothing new (the window holds them until its first frame is shown).
    void holdWorkers(bool hold);
    void stopWorkers();
    // Renders are kept in (and read from) this folder from now on.
    void useSampleCache(const std::filesystem::path& dir);

    // The canonical class name and file of a sound (throws for a malformed name).
    std::string canonicalName(const std::string& className) const;
    std::filesystem::path fileFor(const std::string& className) const;

    // Headless runs (the scenario runner) hear nothing: with rendering off a
    // sound is loaded as silence of its exact length, which is all the
    // deterministic backend needs, and start-up skips rendering the music.
    static void setRenderSamples(bool render) { s_renderSamples = render; }
    static bool renderSamples() { return s_renderSamples; }

    const std::filesystem::path& root() const { return _root; }
    size_t cachedCount() const;
    void clear();

private:
    enum class State { QUEUED, RUNNING, DONE };
    struct Waiter {
        platform::MainThreadQueue* queue;
        std::function<void()> ready;
    };
    struct Entry {
        State state = State::QUEUED;
        platform::PcmSoundRef pcm;
        std::vector<Waiter> waiters;
    };

    // Reads, parses and renders (or takes from the sample cache); any thread.
    platform::PcmSoundRef produce(const std::string& name, const std::atomic<bool>* cancel) const;
    // With the lock held: records the outcome of a render and hands out its waiters.
    std::vector<Waiter> finish(const std::string& name, Entry& entry, platform::PcmSoundRef pcm, bool cancelled);
    static void post(std::vector<Waiter> waiters);
    void queueLocked(const std::string& name);
    void workerLoop();

    std::filesystem::path _root;
    mutable std::mutex _mutex;
    std::condition_variable _changed;
    std::map<std::string, std::shared_ptr<Entry>> _entries;
    std::deque<std::string> _queue;
    std::vector<std::thread> _workers;
    std::shared_ptr<SoundSampleCache> _samples;
    bool _held = false;
    bool _stopping = false;
    std::atomic<bool> _cancel{false};
    static inline std::atomic<bool> s_renderSamples{true};
};

}  // namespace art

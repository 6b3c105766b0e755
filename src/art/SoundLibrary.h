#pragma once
// Sound assets by class name. A sound's class name is "namespace/sounds/Class"
// (e.g. "shared/sounds/SoundSelect"); its recipe is the file
// <root>/<namespace>/sounds/<Class>.sound, rendered to PCM on first use and
// cached for the run.
//
// Rules of use:
//  - Game thread only.
//  - load() throws SoundLibraryError for an unknown class (naming the class and
//    the file looked for) and SoundRecipeError for a recipe with errors
//    (naming the file and the line).
#include <filesystem>
#include <map>
#include <stdexcept>
#include <string>

#include "platform/Audio.h"

namespace art {

class SoundLibraryError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SoundLibrary {
public:
    static constexpr const char* GROUP = "sounds";
    static constexpr const char* EXTENSION = ".sound";

    // `artRoot` is the folder that holds the namespaces (<installDir>/art).
    explicit SoundLibrary(std::filesystem::path artRoot);

    // The library of the game's install directory (platform::services().installDir);
    // it starts afresh when the install directory changes (tests switch it).
    static SoundLibrary& shared();

    // "ns/sounds/Class"; "ns/Class" is read as group "sounds" too.
    platform::PcmSoundRef load(const std::string& className);
    platform::PcmSoundRef load(const std::string& ns, const std::string& cls);

    // The canonical class name and file of a sound (throws for a malformed name).
    std::string canonicalName(const std::string& className) const;
    std::filesystem::path fileFor(const std::string& className) const;

    // Headless runs (the scenario runner) hear nothing: with rendering off a
    // sound is loaded as silence of its exact length, which is all the
    // deterministic backend needs, and start-up skips rendering the music.
    static void setRenderSamples(bool render) { s_renderSamples = render; }
    static bool renderSamples() { return s_renderSamples; }

    const std::filesystem::path& root() const { return _root; }
    size_t cachedCount() const { return _cache.size(); }
    void clear() { _cache.clear(); }

private:
    std::filesystem::path _root;
    std::map<std::string, platform::PcmSoundRef> _cache;
    static inline bool s_renderSamples = true;
};

}  // namespace art

#include "art/SoundLibrary.h"

#include <cctype>
#include <fstream>
#include <memory>
#include <sstream>
#include <vector>

#include "art/SoundRecipe.h"
#include "art/SoundSynth.h"
#include "platform/Services.h"

namespace art {

namespace {

// A segment of a class name becomes a path segment: plain names only.
bool plainName(const std::string& s) {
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
        parts.push_back(s.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return parts;
}

}  // namespace

SoundLibrary::SoundLibrary(std::filesystem::path artRoot) : _root(std::move(artRoot)) {}

SoundLibrary& SoundLibrary::shared() {
    static std::unique_ptr<SoundLibrary> library;
    auto root = platform::services().installDir / "art";
    if (!library || library->root() != root) library = std::make_unique<SoundLibrary>(root);
    return *library;
}

std::string SoundLibrary::canonicalName(const std::string& className) const {
    auto parts = splitSlash(className);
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
    if (auto it = _cache.find(name); it != _cache.end()) return it->second;
    auto file = fileFor(name);
    std::ifstream in(file, std::ios::binary);
    if (!in) throw SoundLibraryError("unknown sound class '" + name + "': no file " + file.string());
    std::ostringstream text;
    text << in.rdbuf();
    auto recipe = SoundRecipe::parse(text.str(), file.string());
    std::shared_ptr<platform::PcmSound> pcm;
    if (s_renderSamples) {
        pcm = std::make_shared<platform::PcmSound>(renderRecipe(recipe));
    } else {
        pcm = std::make_shared<platform::PcmSound>();
        pcm->sampleRate = recipe.sampleRate;
        pcm->samples.assign(static_cast<std::size_t>(recipe.sampleCount), 0.0f);
    }
    pcm->className = name;
    _cache[name] = pcm;
    return pcm;
}

}  // namespace art

/*
 * Turns class names into SVG files, files into cached definitions, and definitions into new node
 * trees. The parser comes back into definition() through resolve() for each embedded asset, so one
 * request can recurse through several files. The caches, the current room and the stack of classes
 * being parsed sit in one static State shared by these functions. Explicit files have a cache of
 * their own, which room changes leave alone.
 */
#include "art/ArtLibrary.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <vector>

#include "platform/Services.h"

namespace art {

namespace {

struct State {
    std::filesystem::path root;
    std::map<std::string, std::shared_ptr<const AssetDef>> byClass;
    std::map<std::string, std::shared_ptr<const AssetDef>> byFile;
    std::vector<std::string> loading;  // classes being parsed now, to catch data-asset cycles
    std::string room;                  // namespace of the room whose art was last asked for
};

// A room's art namespace is "room" and its number.
bool isRoomNamespace(std::string_view ns) {
    // At least one digit must follow: "room12" passes, "room" and "roomy" do not.
    return ns.size() > 4 && ns.substr(0, 4) == "room" &&
           std::all_of(ns.begin() + 4, ns.end(), [](char c) { return std::isdigit(static_cast<unsigned char>(c)); });
}

// The cache keeps one room's art and everything that is not a room's (menus,
// the game's interface, shared art): art of a room the player has left is
// parsed again should they come back, instead of piling up room after room.
void enterRoomArt(State& st, const std::string& className) {
    std::string ns = className.substr(0, className.find('/'));
    // While a class is being parsed, the assets it embeds must not switch rooms: a room3 picture
    // that embeds room5 art leaves room3 current and its cache in place.
    if (!isRoomNamespace(ns) || ns == st.room || !st.loading.empty()) return;
    st.room = ns;
    // This drops only the cache's reference; a definition still held elsewhere through its
    // shared_ptr lives on.
    std::erase_if(st.byClass, [&](const auto& entry) {
        std::string_view other = std::string_view(entry.first).substr(0, entry.first.find('/'));
        return isRoomNamespace(other) && other != ns;
    });
}

State& state() {
    static State s;
    return s;
}

bool plainName(std::string_view s) {
    // Dots are allowed within a name, so the two special path segments have to be refused by
    // themselves, or a class name could lead to another folder.
    if (s.empty() || s == "." || s == "..") return false;
    return std::all_of(s.begin(), s.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
    });
}

// Resolves data-asset references through the library, so embedded assets are cached too.
std::shared_ptr<const AssetDef> resolve(const std::string& cls) { return ArtLibrary::definition(cls); }

// The class name a file in the art tree stands for, or its stem outside it.
std::string classForFile(const std::filesystem::path& path) {
    std::error_code ec;
    // Both paths are made canonical so that links, ".." and relative spellings of one file compare
    // alike against the root.
    auto abs = std::filesystem::weakly_canonical(path, ec);
    auto root = std::filesystem::weakly_canonical(ArtLibrary::artRoot(), ec);
    auto rel = abs.lexically_relative(root);
    std::vector<std::string> parts;
    for (const auto& p : rel) parts.push_back(p.string());
    // Exactly three parts below the root make a class: room12/items/ItemCandleFire.svg becomes
    // "room12/items/ItemCandleFire". A file directly in the icon folder has two, so it gets its
    // stem.
    if (parts.size() == 3 && parts[0] != ".." && rel.extension() == ".svg")
        return parts[0] + "/" + parts[1] + "/" + rel.stem().string();
    return path.stem().string();
}

}  // namespace

ArtLibrary& ArtLibrary::shared() {
    static ArtLibrary library;
    return library;
}

void ArtLibrary::setArtRoot(const std::filesystem::path& root) {
    state().root = root;
    // Cached classes are keyed by name without the root, so they would otherwise still answer with
    // art from the old folder.
    clearCache();
}

std::filesystem::path ArtLibrary::artRoot() {
    if (!state().root.empty()) return state().root;
    return platform::services().installDir / "art";
}

void ArtLibrary::clearCache() {
    state().byClass.clear();
    state().byFile.clear();
    state().room.clear();
}

std::filesystem::path ArtLibrary::fileFor(const std::string& className) {
    std::vector<std::string_view> parts;
    std::string_view rest = className;
    while (true) {
        auto slash = rest.find('/');
        parts.push_back(rest.substr(0, slash));
        if (slash == std::string_view::npos) break;
        rest.remove_prefix(slash + 1);
    }
    // "a/b" fails on the count, "a//c" on its empty middle part.
    if (parts.size() != 3 || !std::all_of(parts.begin(), parts.end(), plainName))
        throw ArtError("bad art class name \"" + className + "\": expected namespace/group/Class");
    return artRoot() / std::string(parts[0]) / std::string(parts[1]) / (std::string(parts[2]) + ".svg");
}

bool ArtLibrary::has(const std::string& className) {
    try {
        std::error_code ec;
        return std::filesystem::is_regular_file(fileFor(className), ec);
    } catch (const ArtError&) {
        // A malformed name counts as a class that does not exist, where fileFor() throws.
        return false;
    }
}

std::shared_ptr<const AssetDef> ArtLibrary::definition(const std::string& className) {
    State& st = state();
    // A hit returns before enterRoomArt(), so only a class that is not cached can change the
    // current room.
    if (auto it = st.byClass.find(className); it != st.byClass.end()) return it->second;
    std::filesystem::path file = fileFor(className);
    enterRoomArt(st, className);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        throw ArtError("unknown art class \"" + className + "\": no file " + file.string());
    // A class enters the cache only after parsing, so meeting it on the stack means it was reached
    // from its own file. If A embeds B and B embeds A, the message reads A -> B -> A.
    if (std::find(st.loading.begin(), st.loading.end(), className) != st.loading.end()) {
        std::string chain;
        for (const auto& c : st.loading) chain += c + " -> ";
        throw ArtError("art class \"" + className + "\" embeds itself: " + chain + className);
    }
    st.loading.push_back(className);
    std::shared_ptr<const AssetDef> def;
    try {
        def = SvgLoader::parseFile(file.string(), className, resolve);
    } catch (...) {
        // The stack must be unwound on failure too, or the next request for this class would be
        // reported as a cycle. Nothing is cached, so that request parses the file again.
        st.loading.pop_back();
        throw;
    }
    st.loading.pop_back();
    st.byClass[className] = def;
    return def;
}

runtime::DisplayNode::Ref ArtLibrary::create(const std::string& className) {
    return SvgLoader::instantiate(*definition(className));
}

runtime::DisplayNode::Ref ArtLibrary::create(const std::string& ns, const std::string& group,
                                             const std::string& cls) {
    return create(ns + "/" + group + "/" + cls);
}

std::shared_ptr<const AssetDef> ArtLibrary::fileDefinition(const std::filesystem::path& path) {
    State& st = state();
    // Normalising is purely textual: "a/../b.svg" and "b.svg" share an entry, but a relative and
    // an absolute path to one file do not.
    std::string key = path.lexically_normal().string();
    if (auto it = st.byFile.find(key); it != st.byFile.end()) return it->second;
    auto def = SvgLoader::parseFile(path.string(), classForFile(path), resolve);
    st.byFile[key] = def;
    return def;
}

runtime::DisplayNode::Ref ArtLibrary::loadFile(const std::filesystem::path& path) {
    return SvgLoader::instantiate(*fileDefinition(path));
}

runtime::Rect ArtLibrary::fileArea(const std::filesystem::path& path) { return fileDefinition(path)->area; }

runtime::DisplayNode::Ref ArtLibrary::loadFromString(std::string_view text, const std::string& nameForMessages) {
    // The text's own definition is not cached, though assets it embeds are, through resolve().
    auto def = SvgLoader::parse(text, nameForMessages, std::filesystem::path(nameForMessages).stem().string(),
                                resolve);
    return SvgLoader::instantiate(*def);
}

}  // namespace art

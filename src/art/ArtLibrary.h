#pragma once
// ArtLibrary: creates prebuilt art assets by class name. An asset class
// "ns/group/Class" is the SVG file <art root>/<ns>/<group>/<Class>.svg, where
// the art root is <installDir>/art unless a test sets another one.
//
// Rules of use:
//  - create() returns a new node tree every call; each file is read and parsed
//    once into an immutable definition, which later calls reuse. The cache holds
//    the art of one room ("roomN/...") at a time, besides all art that is not a
//    room's: asking for a class of another room releases the rooms' before.
//  - An unknown class throws art::ArtError naming the class and the file it
//    looked for; a fault in a file throws ArtError naming the file and line.
//  - Static module: every operation is static; shared() exists for callers
//    that prefer to hold the library as an object (ArtLibrary::shared().create(...)).
//  - One thread (the game's) uses it; nothing is locked.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "art/SvgLoader.h"
#include "runtime/DisplayNode.h"

namespace art {

class ArtLibrary {
public:
    static ArtLibrary& shared();

    // A new instance of the asset "ns/group/Class".
    static runtime::DisplayNode::Ref create(const std::string& className);
    static runtime::DisplayNode::Ref create(const std::string& ns, const std::string& group, const std::string& cls);
    // Whether a file exists for this class (without loading it).
    static bool has(const std::string& className);
    // The parsed definition (cached), e.g. for the asset's area.
    static std::shared_ptr<const AssetDef> definition(const std::string& className);

    // A node tree from an explicit file (--render-svg). Its class name is
    // "ns/group/Class" when the file lies in the art tree, else the file's stem.
    static runtime::DisplayNode::Ref loadFile(const std::filesystem::path& path);
    // The coordinate space of that file: (0, 0, width, height) of its viewBox.
    static runtime::Rect fileArea(const std::filesystem::path& path);
    // A node tree from SVG text in memory; `nameForMessages` stands for the file in errors.
    static runtime::DisplayNode::Ref loadFromString(std::string_view text, const std::string& nameForMessages);

    // The folder holding <ns>/<group>/<Class>.svg. Empty (the default) means
    // platform::services().installDir / "art". Setting it clears the cache.
    static void setArtRoot(const std::filesystem::path& root);
    static std::filesystem::path artRoot();
    static void clearCache();

    // The file a class name maps to (whether it exists or not). A class name
    // that is not three plain names separated by '/' throws ArtError.
    static std::filesystem::path fileFor(const std::string& className);

private:
    ArtLibrary() = default;
    static std::shared_ptr<const AssetDef> fileDefinition(const std::filesystem::path& path);
};

}  // namespace art

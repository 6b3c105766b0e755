#pragma once
// SvgLoader: turns one SVG file into an immutable asset definition, and a
// definition into a fresh tree of display nodes. The conventions (which
// elements become nodes, names, clips, text fields, transforms) are written
// for artists in docs/art.md.
//
// Rules of use:
//  - parse() reads the text once and throws art::ArtError, naming the file and
//    the line, for anything it cannot honour (malformed XML, a bad number,
//    path data or colour, a clip with content outside its frames, ...).
//  - A definition is never changed after parse(); instantiate() builds new
//    nodes from it every time, sharing only the immutable Drawings.
//  - Embedded assets (data-asset) are resolved through the resolver given to
//    parse(), so the art library can cache them and catch cycles.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "art/SvgPath.h"
#include "runtime/DisplayNode.h"
#include "runtime/Drawing.h"
#include "runtime/TextField.h"

namespace art {

// Any failure to find or read an art asset; the message names the class or
// file (and the line, for a fault inside a file).
class ArtError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct AssetDef;

// The authored form of one display node: what the file says, kept apart from
// the live nodes made from it.
struct NodeDef {
    enum class Kind { Container, Clip, Shape, TextField, Asset };
    Kind kind = Kind::Container;
    std::string name;       // empty: the node keeps its automatic "instance…" name
    std::string className;  // data-class, or the embedded asset's class
    svg::Placement place;
    bool visible = true;
    double alpha = 1;

    std::vector<NodeDef> children;  // Container: bottom to top

    struct Frame {
        std::string label;
        std::vector<NodeDef> content;
    };
    std::vector<Frame> frames;  // Clip: frame 1 first

    runtime::DrawingRef drawing;  // Shape

    runtime::Rect box;                      // TextField
    runtime::TextField::Format format;      // TextField
    std::string text;                       // TextField: the text it starts with

    std::shared_ptr<const AssetDef> asset;  // Asset: the embedded asset
};

struct AssetDef {
    std::string className;  // "ns/group/Class" (or the file's stem outside the art tree)
    std::string file;       // for messages
    runtime::Rect area;     // the file's coordinate space: (0, 0, width, height)
    NodeDef root;           // a Container or a Clip
};

class SvgLoader {
public:
    // Limits on what one file may ask for (docs/art.md, "Limits").
    static constexpr std::size_t MAX_FILE_BYTES = 16u << 20;
    static constexpr std::size_t MAX_PATH_SEGMENTS = 5000;  // commands of one path or shape
    static constexpr std::size_t MAX_FILE_SEGMENTS = 50000; // of all paths drawn in a file

    using AssetResolver = std::function<std::shared_ptr<const AssetDef>(const std::string& className)>;

    // Parses SVG text. `file` names it in messages; `className` becomes the root's class.
    static std::shared_ptr<const AssetDef> parse(std::string_view text, const std::string& file,
                                                 const std::string& className, const AssetResolver& resolver);
    // Reads and parses a file; a missing or unreadable file, one that is not a
    // regular file, or one past MAX_FILE_BYTES throws ArtError.
    static std::shared_ptr<const AssetDef> parseFile(const std::string& path, const std::string& className,
                                                     const AssetResolver& resolver);

    // A new node tree for the definition.
    static runtime::DisplayNode::Ref instantiate(const AssetDef& def);
    static runtime::DisplayNode::Ref instantiate(const NodeDef& def);
};

}  // namespace art

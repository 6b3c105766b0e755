#pragma once
// What every level uses to wire its art: its assets (namespace "roomN") and
// the named children its script relies on. A missing child is a fault of the
// art, reported with the level, the asset and the name.
#include <memory>
#include <stdexcept>
#include <string>

#include "art/ArtLibrary.h"
#include "runtime/Clip.h"
#include "runtime/DisplayNode.h"

namespace levels {

using Ref = runtime::DisplayNode::Ref;

class LevelArt {
public:
    explicit LevelArt(int level) : _namespace("room" + std::to_string(level)), _level("Room" + std::to_string(level)) {}

    // "scenes/SceneMain" -> a new instance of roomN/scenes/SceneMain.
    Ref asset(const std::string& groupAndClass) const { return art::ArtLibrary::create(_namespace + "/" + groupAndClass); }

    Ref part(const Ref& parent, const std::string& name) const {
        Ref child = parent->childByName(name);
        if (!child)
            throw std::runtime_error(_level + ": " + parent->className() + " has no child named \"" + name + "\"");
        return child;
    }

    std::shared_ptr<runtime::Clip> clipPart(const Ref& parent, const std::string& name) const {
        auto clip = std::dynamic_pointer_cast<runtime::Clip>(part(parent, name));
        if (!clip) throw std::runtime_error(_level + ": " + parent->className() + "/" + name + " is not a clip");
        return clip;
    }

private:
    std::string _namespace;
    std::string _level;
};

// Runs fn on every click on the node (the click's details are not needed).
template <class Fn>
void onClick(const Ref& node, Fn fn) {
    node->addEventListener(runtime::MouseEvent::CLICK, [fn](runtime::Event&) mutable { fn(); });
}

inline Ref hidden(Ref node) {
    node->setVisible(false);
    return node;
}

}  // namespace levels

/*
 * Builds a label from library art, searches the art's tree for the number field, writes the level
 * into it and keeps the field so that text() can read it back.
 */
#include "menus/LevelText.h"

#include <functional>
#include <stdexcept>

#include "art/ArtLibrary.h"
#include "runtime/TextField.h"

namespace menuAssets {

LevelText::LevelText(int level) {
    setClassName(CLASS_NAME);
    setName("levelText");
    Ref art = art::ArtLibrary::create(ART_CLASS);
    // The field may sit in a group of the art; look for it down the tree.
    std::function<std::shared_ptr<runtime::TextField>(const Ref&)> find = [&](const Ref& n) -> std::shared_ptr<runtime::TextField> {
        // Searches depth first in child order and stops at the first match; the root of the art is
        // not tested itself.
        for (const Ref& c : n->children()) {
            // A node of this name that is not a text field is passed over, but its children are
            // still searched.
            if (c->name() == "levelNumber")
                if (auto f = std::dynamic_pointer_cast<runtime::TextField>(c)) return f;
            if (auto f = find(c)) return f;
        }
        return nullptr;
    };
    _field = find(art);
    if (!_field)
        throw std::runtime_error(art::ArtLibrary::fileFor(ART_CLASS).string() + ": no text field named \"levelNumber\"");
    _field->setText(std::to_string(level));
    addChild(art);
    setMouseEnabled(false);
    setChildrenMouseEnabled(false);
}

const std::string& LevelText::text() const { return _field->text(); }

}  // namespace menuAssets

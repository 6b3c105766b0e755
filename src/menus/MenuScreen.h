#pragma once
// menuAssets::MenuScreen: the base of every menu screen and overlay.
//
// A screen is a node with the class name of its kind ("Options") whose
// children are those of its art (an asset of menuAssets, usually
// "menuAssets/screens/<Class>"); the art's named children are its controls.
//
// Rules of use:
//  - child(name) throws std::runtime_error naming the art file when the art
//    lacks a child: a broken install, not a state a player can reach.
//  - button(name, action) gives the control the hand cursor and a click
//    handler that plays the click sound first, then runs the action.
//  - Handlers capture the screen's raw `this`: a screen owns its controls, and
//    the stage holds the clicked chain while a click runs, so a screen that
//    replaces itself stays alive until its handler returns.
//  - replaceWith(next): next goes on top in this screen's parent, then this
//    screen leaves it. close(): this screen leaves its parent.
#include <functional>
#include <initializer_list>
#include <string>

#include "runtime/DisplayNode.h"

namespace menuAssets {

class MenuScreen : public runtime::DisplayNode {
public:
    static constexpr const char* SCREENS = "menuAssets/screens/";
    static constexpr const char* ELEMENTS = "menuAssets/elements/";

    const std::string& artClass() const { return _artClass; }

    // The control of that name; throws when the art has none.
    Ref child(const std::string& name) const;

protected:
    MenuScreen(const std::string& kind, const std::string& artClass);

    Ref button(const std::string& name, std::function<void()> action);

    // Replace: `next` goes on top in the parent, then this screen is removed.
    void replaceWith(const Ref& next);
    void replaceWith(const std::string& kind);
    // Back through the menu stack (the click sound has already played).
    void back();
    // The more-games screen replaces this one.
    void openMoreGames();
    // Wires the `bonus` and `moreGames` controls and shows the one the store
    // target offers: no bonus screen on Android, no more-games screen on iOS.
    void storeButtons();
    // Leaves the parent.
    void close();

private:
    std::string _artClass;
};

// Wires a click handler that plays the click sound first; hand cursor on.
void wireButton(const runtime::DisplayNode::Ref& node, std::function<void()> action, bool clickSound = true);
// The first of these screen art classes ("LevelSelect3", "LevelSelect") that
// has a file, or the last one (so that the error names it). Pages of one kind
// may share a picture.
std::string firstScreenArt(std::initializer_list<std::string> candidates);

}  // namespace menuAssets

#pragma once
// menuAssets::LinkNotice: the short note a player sees when a link cannot be
// opened (no browser, xdg-open missing or failing), so a button that opens a
// page never looks dead: it says so and shows the address to type elsewhere.
//
// Rules of use:
//  - show() puts the note on top of the stage, over whatever is on show;
//    one note at a time (a second failure replaces the first).
//  - It goes away after SHOW_MS, or at once when clicked; it changes nothing
//    else in the game.
#include <memory>
#include <string>

#include "runtime/DisplayNode.h"

namespace runtime {
class Stage;
class TextField;
}  // namespace runtime

namespace menuAssets {

class LinkNotice : public runtime::DisplayNode {
public:
    static constexpr const char* CLASS_NAME = "LinkNotice";
    static constexpr double SHOW_MS = 8000;
    static constexpr std::size_t MAX_SHOWN_CHARS = 160;  // a longer address is cut with "…"

    static LinkNotice& show(runtime::Stage& stage, const std::string& url);
    // The note on the stage now, or null.
    static LinkNotice* of(const runtime::Stage& stage);

    explicit LinkNotice(const std::string& url);
    const std::string& text() const;

private:
    std::shared_ptr<runtime::TextField> _text;
};

}  // namespace menuAssets

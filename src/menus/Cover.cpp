#include "menus/Cover.h"

#include <stdexcept>

#include "app/Main.h"
#include "art/ArtLibrary.h"

namespace menuAssets {

Cover::Cover() {
    setClassName(CLASS_NAME);
    setName("cover");
    runtime::DisplayNode::Ref art = art::ArtLibrary::shared().create(ART_CLASS);
    addChild(art);
    runtime::DisplayNode::Ref play = art->childByName(PLAY);
    if (!play) throw std::runtime_error(std::string(ART_CLASS) + ": the title art has no child named \"play\"");
    play->setHandCursor(true);
    // Placeholder until the title screen arrives: the button only clicks.
    play->addEventListener(runtime::MouseEvent::CLICK, [](runtime::Event&) { Main::clickSound(); });
}

}  // namespace menuAssets

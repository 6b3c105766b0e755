/*
 * Wires the two buttons of the rating prompt, both of which end by closing it.
 */
#include "menus/Rate.h"

#include "publisher/Publisher.h"

namespace menuAssets {

Rate::Rate() : MenuScreen(CLASS_NAME, ART_CLASS) {
    button("rate", [this] {
        publisher::Publisher::rateGame();
        close();
    });
    button("skip", [this] { close(); });
}

}  // namespace menuAssets

#pragma once
// publisher::IconDirectory: the downloaded pictures of one game, staged in the
// directory named by the game's Id until the new cache is swapped in.
#include <string>

namespace publisher {

struct IconDirectory {
    std::string directoryName;  // the game's Id (a plain name)
    bool hasIcon = false;       // "Icon.jpg" staged
    bool hasTitle = false;      // "Title.png" staged, when the game has a title
};

}  // namespace publisher

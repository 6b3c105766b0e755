#pragma once
// publisher::IconDirectory: the downloaded pictures of one game, on their way
// into the download directory, in the directory named by the game's Id.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace publisher {

struct IconDirectory {
    std::string directoryName;                           // the game's Id (a plain name)
    std::vector<std::uint8_t> iconData;                  // "Icon.jpg"
    std::optional<std::vector<std::uint8_t>> titleData;  // "Title.png", when the game has a title
};

}  // namespace publisher

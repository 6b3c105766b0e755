#pragma once
// ContactSheet: one PNG of everything a level can show at this moment, so the
// room view and its close-ups can be compared at a glance. Tiles, each
// labelled with its art's class name:
//  - the stage as a player sees it now (room, inventory, open close-ups),
//    while the room is on it;
//  - every scene of the room, the room view first, each as it would look if
//    shown now (hidden ones too);
//  - every close-up the level shows modally and every item zoom view, as it
//    would look if opened now;
//  - a row of the level's item pictures, marked held or selected.
//
// Rules of use:
//  - write() only reads the display tree: nothing is shown, hidden, opened or
//    moved, so a scenario goes on exactly as it would without the sheet.
#include <filesystem>
#include <string>

namespace escapes {
class LevelRoom;
}
namespace runtime {
class Stage;
}

namespace sheets {

class ContactSheet {
public:
    static constexpr int COLUMNS = 3;
    static constexpr int TILE_WIDTH = 460;
    static constexpr int TILE_HEIGHT = 270;  // the room area's proportions
    static constexpr int ITEM_WIDTH = 100;
    static constexpr int ITEM_HEIGHT = 74;
    static constexpr int LABEL_HEIGHT = 20;
    static constexpr int GAP = 10;
    static constexpr int HEADER_HEIGHT = 34;

    // Writes the sheet of `room` (on `stage`) to `file`, headed by `title`.
    // False, with why in `error`, when the picture cannot be made or written.
    static bool write(escapes::LevelRoom& room, runtime::Stage& stage, const std::string& title,
                      const std::filesystem::path& file, std::string& error);

private:
    ContactSheet() = delete;
};

}  // namespace sheets

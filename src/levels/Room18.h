#pragma once
// Room 18, the blocked cave mouth, the last room: the axe chops the branch off
// the boulders that shut the mouth, the loose rocks fill the gap in the left
// hall's path, a floor of hidden stones and holes leads across the right hall
// to the shield's dial lock; the shield with the branches laid on the left
// cave's altar opens the niche of the hammer, and the hammer breaks the
// boulders.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "escapes/CodePuzzle.h"
#include "escapes/LevelRoom.h"

class Room18 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_FOOTSTEP_HOLE = "room18/sounds/SoundFootstepHole";
    static constexpr const char* SOUND_FOOTSTEP_STONE = "room18/sounds/SoundFootstepStone";
    static constexpr const char* SOUND_WOOD_BRANCH_CHOP = "room18/sounds/SoundWoodBranchChop";
    static constexpr const char* SOUND_STONE_BREAK = "shared/sounds/SoundStoneBreak";
    static constexpr const char* SOUND_WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";

    // The right hall's floor, from the row of the cave (0) to the row where the
    // player starts (5). A name of two characters is a stone; "...Stop" is a hole.
    static constexpr int BRICK_ROW_COUNT = 6;
    static constexpr int BRICK_COLUMN_COUNT = 5;
    // clang-format off
    static constexpr const char* FLOOR[BRICK_ROW_COUNT][BRICK_COLUMN_COUNT] = {
        {"a6",     "b6",     "c6",     "d6",     "e6"},
        {"a5Stop", "b5Stop", "c5",     "d5Stop", "e5Stop"},
        {"a4",     "b4",     "c4",     "d4",     "e4"},
        {"a3",     "b3Stop", "c3",     "d3Stop", "e3"},
        {"a2",     "b2",     "c2Stop", "d2",     "e2"},
        {"a1",     "b1",     "c1",     "d1",     "e1"},
    };
    // clang-format on
    static constexpr const char* LAST_BRICK_NAME = "c6";

    Room18();
    ~Room18() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onExitClick();
    void onBranchClick();
    void onRocksToCrushClick();
    void onRocksHotspotClick();
    void onShieldCoverClick();
    void onBrickClick(int row, int column);
    void onShieldUnlocked();
    void matchCaveDial(std::size_t index);

    static bool isStone(int row, int column);
    Ref brick(int row, int column) const { return _bricks[row][column]; }

    Ref _sceneMain;
    Ref _sceneMainZoom;
    Ref _sceneLeftHall;
    Ref _sceneLeftCave;
    Ref _sceneRightHall;
    Ref _sceneRightCave;
    Ref _sceneShieldZoom;

    Ref _itemAxe;
    Ref _itemRocks;
    Ref _itemBranches;
    Ref _itemShield;
    Ref _itemShieldBranches;
    Ref _itemHammer;

    // Main view: the open mouth, and the pictures of what the close view takes away.
    Ref _axe;
    Ref _exitOpen;
    Ref _zoomMouthOpen;  // the mouth cleared in its close view, as the room view shows it
    Ref _mainBranch;
    // The mouth close up.
    Ref _rocks;
    Ref _branch;
    // Left hall and cave.
    Ref _rocksLaid;
    Ref _leftCave;
    Ref _shieldCover;
    Ref _shieldPlaced;
    Ref _hammer;
    // Right hall, its cave and the alcove.
    std::array<std::array<Ref, BRICK_COLUMN_COUNT>, BRICK_ROW_COUNT> _bricks;
    Ref _rightCave;
    Ref _shieldInCave;
    Ref _unlockedInCave;
    Ref _unlocked;
    Ref _shield;
    std::shared_ptr<escapes::CodePuzzle> _shieldPuzzle;
    // The lock's dials, and the same dials as the cave shows them.
    static constexpr int DIAL_COUNT = 4;
    std::vector<ClipRef> _lockDials;
    std::vector<ClipRef> _caveDials;
};

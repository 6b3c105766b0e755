#pragma once
// Room 7, the hunting lodge: a fireplace with an iron bar, a turned picture
// that hides a stone and a knife, a chest with a four-ring lock, a wine barrel,
// a chair with a blanket, a book with a bulge, a table of four plates with a
// hidden slot, a saw, and an oak door. The bar moves the stone, the knife frees
// the chest, the chest holds the key to the door; the rest shows the clues.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"
#include "runtime/Event.h"

class Room7 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_SAW = "room7/sounds/SoundSaw";
    static constexpr const char* SOUND_WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
    static constexpr const char* SOUND_LIQUID_POUR = "shared/sounds/SoundLiquidPour";
    static constexpr const char* SOUND_PAPER_CUT = "shared/sounds/SoundPaperCut";
    static constexpr const char* SOUND_PILLOW_MOVE = "shared/sounds/SoundPillowMove";
    static constexpr const char* SOUND_WOOD_PLACE = "shared/sounds/SoundWoodPlace";
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_PAINTING_REMOVE = "shared/sounds/SoundPaintingRemove";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_POT = "shared/sounds/SoundPot";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_PAPER = "shared/sounds/SoundPaper";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

    // How far the solved picture slides aside to bare the stone.
    static constexpr double PICTURE_SLIDE = 250;

    Room7();
    ~Room7() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onDoorClick();
    void onPictureClick(runtime::Event& e);
    void onStoneClick();
    void onPlateClick(const ClipRef& plate);
    void onLockPartClick(const ClipRef& part);
    void onKeyClick();
    void onChairLegClick();
    void onBarrelClick();
    void onFireplaceClick();
    void onBookBulgeClick();
    // Frame-stepping lock: last frame wraps to the first.
    static void stepOn(const ClipRef& clip);
    // The room view's small copy of the picture turns its pieces as the close view's do.
    void turnRoomViewPicture();
    // Shows and hides pictures of the room view so it tells what a close view changed.
    void roomView(std::initializer_list<const char*> toShow, std::initializer_list<const char*> toHide = {});

    Ref _sceneMain;
    Ref _sceneTable;
    Ref _scenePicture;
    Ref _sceneFireplace;
    Ref _sceneSaw;
    Ref _sceneChair;
    Ref _sceneBook;
    Ref _sceneBarrel;
    Ref _chestLockZoom;

    Ref _itemSaw;
    Ref _itemChairLeg;
    Ref _itemWoods;
    Ref _itemBar;
    Ref _itemKnife;
    Ref _itemParchment;
    Ref _itemMatches;
    Ref _itemKey;

    std::vector<ClipRef> _plates;
    std::vector<ClipRef> _lockParts;
};

#pragma once
// Room 13, the gargoyle hall: the staff set into its socket and crowned with
// the diamond turns each book read at it into a spell; fire and earth in the
// left gargoyle's bowls and earth and water in the right one's open their
// plinths on the two halves of a sun disc; the disc laid on the pedestal
// gives the unlock book, whose spell opens the doors. The whole hall is drawn
// brighter than its art.
#include <memory>
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/ColorTransform.h"

class Room13 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_DIRT_DROP = "room13/sounds/SoundDirtDrop";
    static constexpr const char* SOUND_SPELL_BOOK_READ = "room13/sounds/SoundSpellBookRead";
    static constexpr const char* SOUND_WOOD_BRICK_REMOVE = "room13/sounds/SoundWoodBrickRemove";
    static constexpr const char* SOUND_WOOD_PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
    static constexpr const char* SOUND_MAGIC = "shared/sounds/SoundMagic";
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_WATER = "shared/sounds/SoundWater";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_WOOD_PLACE = "shared/sounds/SoundWoodPlace";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_PORTAL = "shared/sounds/SoundPortal";
    static constexpr const char* SOUND_PAPER = "shared/sounds/SoundPaper";

    // A gargoyle opens this long after the click that completes its bowls.
    static constexpr double GARGOYLE_OPEN_DELAY_MS = 300;
    // The staff's diamond flares this long when a book is read at it.
    static constexpr double STAFF_GLOW_MS = 400;
    static constexpr int SPOT_COUNT = 3;
    // The art is drawn darker so that this brightening gives the common palette:
    // red, green and blue become 1.2 x value + 15, alpha stays.
    static inline const runtime::ColorMatrix BRIGHTEN{{1.2, 0, 0, 0, 15,  //
                                                       0, 1.2, 0, 0, 15,  //
                                                       0, 0, 1.2, 0, 15,  //
                                                       0, 0, 0, 1, 0}};

    Room13();
    ~Room13() override;

    std::vector<std::string> brokenInvariants() const override;

    // --- read-only accessors (tests) -----------------------------------------
    const Ref& waterSpell() const { return _itemWaterSpell; }

private:
    // A gargoyle's three bowls: one overlay per substance and bowl (the left
    // gargoyle has no water), the same for the main view's small bowls, and
    // what the opened plinth shows.
    struct Gargoyle {
        using Substance = std::vector<Ref> Gargoyle::*;
        std::vector<Ref> spots;
        std::vector<Ref> ground, fire, water;
        std::vector<Substance> solution;  // bowl by bowl
        std::vector<Ref> mainGround, mainFire, mainWater;
        Ref open;
        Ref mainOpen;
        std::vector<Ref> contents;
    };

    Gargoyle gargoyle(const Ref& scene, bool takesWater, const std::string& mainSide);
    void onStaffSpotClick();
    void readBook(const Ref& spell);
    void onDoorsClick();
    void onFireBookClick();
    void onSpotClick(Gargoyle& g, std::size_t spot);
    // Shows one substance in a bowl and hides the others there.
    static void fill(Gargoyle& g, std::size_t spot, Gargoyle::Substance substance);
    static bool isSolved(const Gargoyle& g);
    void openGargoyle(Gargoyle& g);
    void takeAwayTheMagic();
    void onWoodsClick();
    void onPartSpotClick(const Ref& spot, const Ref& item, const Ref& placed, const Ref& mainPlaced);
    bool bothGargoylesOpen() const;

    Ref _sceneMain;
    Ref _sceneFireBook;
    Ref _sceneLeftGargoyle;
    Ref _scenePuzzle;
    Ref _sceneRightGargoyle;

    Ref _itemStaff;
    Ref _itemDiamond;
    Ref _itemGround;
    Ref _itemFireBook;
    Ref _itemPaper;
    Ref _itemPaperZoom;
    Ref _itemFireSpell;
    Ref _itemWaterBook;
    Ref _itemWaterSpell;
    Ref _itemLeftPart;
    Ref _itemRightPart;
    Ref _itemUnlockedBook;
    Ref _itemUnlockSpell;

    // Main view.
    Ref _staffFloor;
    Ref _staffDiamond;
    Ref _ground;
    Ref _staffPlaced;
    Ref _diamondPlaced;
    Ref _staffGlow;
    Ref _doors;
    Ref _exitVisible;
    Ref _mainBook;
    Ref _mainPaper;
    Ref _mainWood;                  // the bottom block over the right bowls
    std::vector<Ref> _mainWoodTop;  // _wood1, _wood2
    Ref _pedestalLeftPart;
    Ref _pedestalRightPart;
    Ref _pedestalOpen;
    // Fire book.
    Ref _fireBook;
    Ref _paper;
    // Gargoyles.
    Gargoyle _left;
    Gargoyle _right;
    Ref _waterBook;
    Ref _leftPart;
    Ref _rightPart;
    Ref _woods;
    std::vector<Ref> _woodPieces;  // _wood1 to _wood3, taken in that order
    // Pedestal.
    Ref _leftPartSpot;
    Ref _rightPartSpot;
    Ref _leftPartVisible;
    Ref _rightPartVisible;
    Ref _puzzleOpen;
    Ref _unlockSpellBook;
};

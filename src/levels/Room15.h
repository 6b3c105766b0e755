#pragma once
// Room 15, the portal hall: a rune ring whose shaft is shut by a chained iron
// cover. Three picture panels (the base and the two pillars) make the portal
// work; the chains' key lies at the end of a chain of steps: the wall painting
// lifts the gate, the mallet fitted with the destroyer breaks the wall crack
// down to the chest key, the chest holds a flag, the spear from the right
// shield becomes the missing flag pole outside, the flags set as the painting
// shows bare a box, and the box holds the key. The exit takes the player once
// the shaft is open and the portal works, whichever comes last.
#include <functional>
#include <memory>
#include <vector>

#include "escapes/CodePuzzle.h"
#include "escapes/LevelRoom.h"
#include "escapes/RotationPuzzle.h"
#include "runtime/Event.h"

class Room15 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_FLAG = "room15/sounds/SoundFlag";
    static constexpr const char* SOUND_LIFT_HEAVY_DOORS = "room15/sounds/SoundLiftHeavyDoors";
    static constexpr const char* SOUND_SPEAR_STAB = "room15/sounds/SoundSpearStab";
    static constexpr const char* SOUND_SHAFT_OPEN = "room2/sounds/SoundShaftOpen";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_PORTAL = "shared/sounds/SoundPortal";
    static constexpr const char* SOUND_STONE_BREAK = "shared/sounds/SoundStoneBreak";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_PADLOCK_UNLOCK = "shared/sounds/SoundPadlockUnlock";

    // The angle each panel's tiles must stand at, in their order in the panel.
    static inline const std::vector<double> FRONT_SOLUTION = {90, 270, 180, 0};
    static inline const std::vector<double> LEFT_SOLUTION = {0, 180, 90};
    static inline const std::vector<double> RIGHT_SOLUTION = {270, 180, 0};
    static constexpr int PORTAL_PUZZLE_COUNT = 3;

    Room15();
    ~Room15() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    std::shared_ptr<escapes::RotationPuzzle> makePortalPuzzle(const Ref& scene, const std::vector<double>& solution,
                                                              runtime::ListenerRef& listener, const char* panel);
    // The hall's copies of a panel's tiles (prefix + 1, prefix + 2 ... in roomView) stand as the
    // close-up's pieces stand, now and after every turn.
    void followTurns(const escapes::RotationPuzzle& puzzle, const Ref& roomView, const std::string& prefix) const;
    // Runs fn the first time the puzzle is solved, and lets go of the puzzle's announcement.
    void whenSolved(escapes::PuzzleWidget& puzzle, runtime::ListenerRef& listener, std::function<void()> fn);

    void onPortalPuzzleSolved();
    void onCrackClick();
    void onChestKeyholeClick();
    void onPoleClick();
    // The hall's picture of the hung flag shows flag0's face.
    void followHungFlag();
    void onBoxClick();
    void onShaftKeyholeClick();
    // The portal overlays of the main view, from the shaft and the portal.
    void showPortalState();
    void enableExitIfReady();

    Ref _sceneMain;
    Ref _sceneChest;
    Ref _sceneFrontPuzzle;
    Ref _sceneLeftPuzzle;
    Ref _sceneOutside;
    Ref _sceneOutsideBox;
    Ref _sceneRightPuzzle;
    Ref _sceneLeftShield;
    Ref _sceneRightShield;
    Ref _sceneWallCrack;
    Ref _sceneWallPaint;

    // Main view.
    Ref _exit;
    Ref _outside;
    Ref _destroyer;
    Ref _closedWorking;
    Ref _openNotWorking;
    Ref _openWorking;
    std::vector<Ref> _crackStages;  // _crack2 .. _crack4, for frames 2 .. 4 of the crack
    // Chest.
    Ref _chestKeyhole;
    Ref _chestKeyInLock;
    Ref _chestOpen;
    Ref _flag;
    // Portal base: the padlock of the chains.
    Ref _shaftKeyhole;
    Ref _chainsKeyInLock;
    Ref _shaftOpen;
    // Outside.
    Ref _mallet;
    Ref _pole;
    Ref _poleStanding;
    ClipRef _hungFlag;  // flag0, the first of the flags
    ClipRef _hallFlag;  // the hall's view of it, under the lifted gate
    Ref _slab;
    // The box.
    Ref _box;
    Ref _boxOpen;
    Ref _chainsKey;
    // Right shield.
    Ref _spear;
    // Wall crack.
    ClipRef _crack;
    Ref _chestKey;

    Ref _itemDestroyer;
    Ref _itemMallet;
    Ref _itemMalletCombined;
    Ref _itemChestKey;
    Ref _itemFlag;
    Ref _itemSpear;
    Ref _itemChainsKey;

    std::shared_ptr<escapes::RotationPuzzle> _frontPuzzle;
    std::shared_ptr<escapes::RotationPuzzle> _leftPuzzle;
    std::shared_ptr<escapes::RotationPuzzle> _rightPuzzle;
    std::shared_ptr<escapes::RotationPuzzle> _picturePuzzle;
    std::shared_ptr<escapes::CodePuzzle> _flagsPuzzle;
    runtime::ListenerRef _frontListener;
    runtime::ListenerRef _leftListener;
    runtime::ListenerRef _rightListener;
    runtime::ListenerRef _pictureListener;
    runtime::ListenerRef _flagsListener;

    int _portalPuzzlesCompleted = 0;
    bool _portalActivated = false;
    bool _shaftOpened = false;
};

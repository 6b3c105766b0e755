#pragma once
// Room 8, the gallery: three paintings, a table with a lock box, three stones in
// the floor with one potted fern, a porcelain vase and a locked oak door. The
// fern set on the third stone opens a niche with a bronze owl; the owl breaks
// the vase and frees a knife; the knife cuts the lower painting (a garden) and
// bares a safe whose key opens the door. The two upper paintings turn back into
// place and slide aside to show the signs of the lock box, and the paper in the
// box gives the safe's numbers.
#include <memory>
#include <string>

#include "escapes/CodePuzzle.h"
#include "escapes/LevelRoom.h"
#include "escapes/RotationPuzzle.h"
#include "runtime/Event.h"

class Room8 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_PAINTING_REMOVE = "shared/sounds/SoundPaintingRemove";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";
    static constexpr const char* SOUND_SAFE_OPEN = "room8/sounds/SoundSafeOpen";
    static constexpr const char* SOUND_PUT_GLASS_HEAVY = "shared/sounds/SoundPutGlassHeavy";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";
    static constexpr const char* SOUND_GLASS_BREAK = "shared/sounds/SoundGlassBreak";
    static constexpr const char* SOUND_PAPER_CUT = "shared/sounds/SoundPaperCut";
    static constexpr const char* SOUND_PAPER = "shared/sounds/SoundPaper";
    static constexpr const char* SOUND_DOORS_OPEN = "shared/sounds/SoundDoorsOpen";

    // How long the key turns in the door before the view goes back to the gallery.
    static constexpr double DOOR_OPEN_DELAY_MS = 300;
    // How far a solved picture slides aside to bare the wall behind it.
    static constexpr double PICTURE_SLIDE = 300;

    Room8();
    ~Room8() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onExitClick();
    void onLockClick();
    void onPlantSpotClick(const runtime::DisplayNode& spot);
    void onVaseClick();
    void onPaintingClick();
    void onPaintingCut();
    void onPictureComplete(escapes::RotationPuzzle& puzzle, runtime::ListenerRef& listener, const Ref& scene,
                           const Ref& mainOverlay);

    std::shared_ptr<escapes::RotationPuzzle> makePicturePuzzle(const Ref& scene);
    void mirrorPictureOnWall(const Ref& scene, const std::string& onWall);
    // Sets the four clips copyPrefix1..4 under copies to the frames of the dials dialPrefix1..4.
    void mirrorDials(const Ref& dials, const std::string& dialPrefix, const Ref& copies,
                     const std::string& copyPrefix);
    std::shared_ptr<escapes::CodePuzzle> makeCodePuzzle(const Ref& scene, const std::string& completeSound);

    Ref _sceneMain;
    Ref _sceneExit;
    Ref _sceneLeftPaint;
    Ref _scenePlants;
    Ref _sceneRightPaint;
    Ref _sceneTable;
    Ref _sceneVase;
    Ref _sceneMainPaint;
    Ref _sceneSafe;

    Ref _itemPlant;
    Ref _itemStatue;
    Ref _itemKnife;
    Ref _itemPaper;
    Ref _itemPaperZoom;
    Ref _itemKey;

    std::shared_ptr<escapes::RotationPuzzle> _leftPicturePuzzle;
    std::shared_ptr<escapes::RotationPuzzle> _rightPicturePuzzle;
    std::shared_ptr<escapes::CodePuzzle> _tablePuzzle;
    std::shared_ptr<escapes::CodePuzzle> _safePuzzle;
    runtime::ListenerRef _leftPictureListener;
    runtime::ListenerRef _rightPictureListener;
};

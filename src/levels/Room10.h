#pragma once
// Room 10, the alchemist's cellar: a round flask must stand on the burner and
// the burner be lit with a candle before ink can be poured into it. The shaft
// in the wall opens when the flask holds the colour of the glass eye above the
// hatch: two pours of cyan (from the chest with the nine-button lock) and one
// of magenta (from the jar, broken with the hammer hidden on the bookshelf).
// Every third pour ends a series; a wrong series stays on show for a second,
// then the flask is emptied. The yellow ink on the table spoils any mix.
#include <vector>

#include "core/ColorUtil.h"
#include "escapes/LevelRoom.h"
#include "runtime/ColorTransform.h"

class Room10 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_POT = "shared/sounds/SoundPot";
    static constexpr const char* SOUND_FIRE_LIT = "shared/sounds/SoundFireLit";
    static constexpr const char* SOUND_LIQUID_POUR = "shared/sounds/SoundLiquidPour";
    static constexpr const char* SOUND_WOOD_OPEN = "shared/sounds/SoundWoodOpen";
    static constexpr const char* SOUND_GLASS_BREAK = "shared/sounds/SoundGlassBreak";
    static constexpr const char* SOUND_BUTTON = "shared/sounds/SoundButton";
    static constexpr const char* SOUND_CHEST_OPEN = "shared/sounds/SoundChestOpen";

    // The chest's lighting orders, as positions in l1..l9: clockwise round the
    // rim from the top-left button into the middle, and the same backwards.
    static inline const std::vector<int> BUTTON_COMBINATION_1 = {0, 1, 2, 5, 8, 7, 6, 3, 4};
    static inline const std::vector<int> BUTTON_COMBINATION_2 = {4, 3, 6, 7, 8, 5, 2, 1, 0};
    // Pours in one series, and the mix that opens the shaft.
    static constexpr unsigned POURS_PER_SERIES = 3;
    static constexpr int TARGET_CYAN = 2;
    static constexpr int TARGET_MAGENTA = 1;
    // How long a failed mix stays in the flask before it is emptied.
    static constexpr double FAILED_MIX_MS = 1000;

    // The colour of a mix of cyan, magenta and yellow pours: each pour is an
    // eighth of full ink, turned into RGB with no black.
    static Core::RGB mixColor(int cyan, int magenta, int yellow);
    // The colour transform that tints a white picture with `color`.
    static runtime::ColorTransform tintFor(const Core::RGB& color);

    Room10();
    ~Room10() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onMainBottlePlaceClick();
    void onLightUpClick();
    void onLiquidClick();
    void onFailedMixOver();
    void showInkLevel(unsigned pours);
    void showInkInRoomView();
    void onJarClick();
    void onLeftBottleClick();
    void onChestButtonClick(runtime::DisplayNode& button);
    void showChestLampsInRoomView();
    void onChestBottleClick();

    Ref _sceneMain;
    Ref _sceneShaft;
    Ref _sceneMainBottle;
    Ref _sceneLeftBottle;
    Ref _sceneBooks;
    Ref _sceneChest;  // a zoom view, not a scene

    // Main view.
    Ref _mainBottleZoom;
    Ref _mainBottlePlace;
    Ref _mainBottleEnd;
    Ref _mainShaftOpen;
    Ref _mainLeftDestroyed;
    Ref _mainLiquid;
    Ref _coverColor;
    // Shaft.
    Ref _shaft;
    Ref _shaftOpen;
    Ref _colorDisplay;
    // Flask on the burner.
    Ref _lightUp;
    Ref _flames;
    Ref _liquid;        // the pouring spot
    Ref _liquidInside;  // the liquid in the flask, tinted with the mix
    // Niche with the jar.
    Ref _jar;
    Ref _leftBottle;
    Ref _jarDestroyed;
    Ref _noBottle;
    // Chest.
    std::vector<Ref> _chestButtons;
    Ref _chestOpened;
    Ref _chestEmpty;
    Ref _chestBottle;

    Ref _itemMainBottle;
    Ref _itemCandle;
    Ref _itemHammer;
    Ref _itemBottleYellow;
    Ref _itemBottleMagenta;
    Ref _itemBottleCyan;
    Ref _mainFlame;
    Ref _mainInk;
    Ref _mainChestOpen;

    int _cyan = 0;
    int _magenta = 0;
    int _yellow = 0;
    unsigned _attempts = 0;
};

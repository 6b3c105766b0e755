#pragma once
// Room 14, the sky terrace: the rock breaks the cable that powers the dome over
// the terminal; the terminal's four sockets call up stairs and ways for the
// items standing in them (left half moon, sun, right half moon, earth); the
// three moons laid in the moon stone as the little pyramid shows give the
// earth; the earth calls up the planet wall, whose three triples give the sun;
// the sun opens the portal.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "escapes/LevelRoom.h"
#include "runtime/Clip.h"

class Room14 : public escapes::LevelRoom {
public:
    static constexpr const char* SOUND_POWER_DOWN = "room14/sounds/SoundPowerDown";
    static constexpr const char* SOUND_STONE_BREAK = "shared/sounds/SoundStoneBreak";
    static constexpr const char* SOUND_STONE_BUTTON = "shared/sounds/SoundStoneButton";
    static constexpr const char* SOUND_PORTAL = "shared/sounds/SoundPortal";
    static constexpr const char* SOUND_STONE_DRAWER = "shared/sounds/SoundStoneDrawer";

    // The terminal's sockets, left to right.
    static inline const std::vector<std::string> SLOTS = {"leftHalfMoon", "sun", "rightHalfMoon", "earth"};
    // The moon stone's hollows, and the moon each must hold (a frame label of its piece).
    static inline const std::vector<std::string> MOON_SLOTS = {"left", "middle", "right"};
    static inline const std::vector<std::string> MOON_SOLUTION = {"BlackMoon", "RightHalfMoon", "LeftHalfMoon"};

    static constexpr int PLANET_COUNT = 18;
    static constexpr int PLANETS_PER_TRY = 3;
    // How long the lit triple stays on the wall before it is read and goes dark.
    static constexpr double PLANET_CHECK_DELAY_MS = 300;
    // The triples of the wall (p1 is 0), in the order they are looked for.
    static inline const std::vector<std::vector<int>> PLANET_SOLUTIONS = {{5, 11, 17}, {0, 7, 12}, {2, 7, 12}};

    Room14();
    ~Room14() override;

    std::vector<std::string> brokenInvariants() const override;

private:
    void onCabelClick();
    void onSlotClick(const std::string& slot);
    bool isStanding(const std::string& slot) const;
    void setStanding(const std::string& slot, bool standing);
    void onBlackMoonClick();
    // A hollow of the moon stone, by its index in MOON_SLOTS.
    void onMoonSlotClick(std::size_t hollow);
    void pickUpMoon(std::size_t hollow);
    bool isMoonPuzzleSolved() const;
    void onPlanetClick(runtime::DisplayNode& planet);
    void checkPlanets();
    void onSunClick();

    // The item a socket takes: kept under the socket's name, capitalised.
    const Ref& slotItem(const std::string& slot) const;
    // Where the item is now (held, standing in a socket, lying in a hollow,
    // still in the room or to come): more than one place or none is a fault.
    int placesOf(const Ref& item) const;

    Ref _sceneMain;
    Ref _sceneBridgesControl;
    Ref _sceneExit;
    Ref _sceneLeftPyramid;
    Ref _scenePlanets;
    Ref _scenePuzzle;
    Ref _sceneRightPyramide;
    Ref _sceneRock;

    Ref _itemRock;
    Ref _itemLHalfMoon;
    Ref _itemRhalfMoon;
    Ref _itemBlackMoon;
    Ref _itemEarth;
    Ref _itemSun;
    Ref _itemPyramid;
    Ref _itemPyramidZoom;

    // The items of the sockets and the moons, by key ("LeftHalfMoon", "Sun",
    // "RightHalfMoon", "Earth", "BlackMoon"); a moon's key is its node name.
    std::map<std::string, Ref> _items;
    // What each socket's item calls up; it stays when the item is taken out.
    std::map<std::string, std::vector<Ref>> _controlStairMapping;
    // The item standing in each socket ("_leftHalfMoon" ...), by socket, and
    // the same item in the room view's little socket ("_terminalLeftHalfMoon" ...).
    struct Standing {
        Ref closeUp;
        Ref inRoomView;
    };
    std::map<std::string, Standing> _standing;

    // Main view.
    Ref _terminal;
    Ref _cabel;
    Ref _cabelBroken;
    Ref _orb;
    Ref _exit;
    // Portal close-up.
    Ref _puzzlePiece;
    // Right pyramid.
    Ref _blackMoon;
    Ref _blackMoonOut;
    Ref _holeEmpty;
    // Moon stone.
    std::vector<ClipRef> _pieces;            // _left, _middle, _right
    std::vector<ClipRef> _piecesInRoomView;  // _stoneLeft, _stoneMiddle, _stoneRight of the main view
    Ref _drawerOpen;
    Ref _drawerOpenInRoomView;
    Ref _earth;
    Ref _earthInRoomView;
    bool _puzzleSolved = false;
    // Planet wall.
    std::vector<Ref> _planets;
    std::vector<Ref> _lamps;
    Ref _lampsOff;
    Ref _sun;
    Ref _emptyHole;
    int _planetsClicked = 0;
    std::vector<std::vector<int>> _planetSolutions = PLANET_SOLUTIONS;
};

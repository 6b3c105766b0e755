/*
 * Runs a point-and-click room as a chain of item exchanges: sockets on a terminal reveal ways,
 * moons laid in hollows release one item, and lit triples on a planet wall release another. The
 * constructor looks up scenes, items and parts and binds clicks to the handlers, which move items
 * between the inventory and the scenes. Much of the state lives in the nodes themselves, as
 * visibility, alpha, frame label or mouse flag; beside it stand _puzzleSolved, _planetsClicked and
 * _planetSolutions. What shows both in a close-up and in the room view has to change in both
 * together. brokenInvariants reads the same nodes back, so a handler that changes how it marks a
 * step must be matched there.
 */
#include "levels/Room14.h"

#include <algorithm>

#include "core/StringUtils.h"
#include "escapes/Actions.h"
#include "escapes/Inventory.h"
#include "escapes/Puzzles.h"

using escapes::Actions;
using escapes::Puzzles;

Room14::Room14() : LevelRoom(14) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneBridgesControl = asset("scenes/SceneBridgesControl");
    _sceneExit = asset("scenes/SceneExit");
    _sceneLeftPyramid = asset("scenes/SceneLeftPyramid");
    _scenePlanets = asset("scenes/ScenePlanets");
    _scenePuzzle = asset("scenes/ScenePuzzle");
    _sceneRightPyramide = asset("scenes/SceneRightPyramide");
    _sceneRock = asset("scenes/SceneRock");

    _itemRock = asset("items/ItemRock");
    _itemLHalfMoon = asset("items/ItemLHalfMoon");
    _itemRhalfMoon = asset("items/ItemRhalfMoon");
    _itemBlackMoon = asset("items/ItemBlackMoon");
    _itemEarth = asset("items/ItemEarth");
    _itemSun = asset("items/ItemSun");
    _itemPyramid = asset("items/ItemPyramid");
    _itemPyramidZoom = asset("items/ItemPyramidZoom");
    // The moons' names double as frame labels of the moon stone's pieces and as keys of _items.
    // onMoonSlotClick jumps to the frame named after the moon, and pickUpMoon turns that label
    // back into the item, so the three spellings must agree.
    _itemLHalfMoon->setName("LeftHalfMoon");
    _itemRhalfMoon->setName("RightHalfMoon");
    _itemBlackMoon->setName("BlackMoon");
    _items = {{"LeftHalfMoon", _itemLHalfMoon},
              {"Sun", _itemSun},
              {"RightHalfMoon", _itemRhalfMoon},
              {"Earth", _itemEarth},
              {"BlackMoon", _itemBlackMoon}};

    addScenes(_sceneMain, {_sceneBridgesControl, _sceneExit, _sceneLeftPyramid, _scenePlanets, _scenePuzzle,
                           _sceneRightPyramide, _sceneRock});

    // Main view: the terminal lies under the dome of force until the cable breaks.
    addWays(_sceneMain, {{"terminal", _sceneBridgesControl},
                         {"puzzle", _scenePuzzle},
                         {"leftPyramid", _sceneLeftPyramid},
                         {"portal", _sceneExit},
                         {"rightPyramid", _sceneRightPyramide},
                         {"planets", _scenePlanets},
                         {"rock", _sceneRock}});
    // The way to the close-up is already bound by addWays; switching the mouse back on in
    // onCabelClick is enough to open it.
    _terminal = inert(part(_sceneMain, "terminal"));
    _cabel = onClick(part(_sceneMain, "cabel"), [this] { onCabelClick(); });
    _cabelBroken = hiddenPart(_sceneMain, "_cabelBroken");
    _orb = part(_sceneMain, "_orb");
    _exit = onClick(part(_sceneMain, "exit"), [this] { finishRoom(); });

    // The rock, close up; taking it also takes it off the terrace of the main view.
    take(part(_sceneRock, "rock"), _itemRock, {part(_sceneMain, "rock"), part(_sceneMain, "_rock")});

    // The portal: the right half moon leans on its foot. Its close-up opens
    // with the sun, as the room view's portal does.
    _puzzlePiece = part(_sceneExit, "puzzlePiece");
    // Kept as a field because placesOf takes its visibility as the sign that the right half moon
    // has not been picked up yet.
    take(_puzzlePiece, _itemRhalfMoon, {part(_sceneMain, "_puzzlePiece")});
    Ref portalOpen = hiddenPart(_sceneExit, "_portal");

    // Left pyramid.
    take(part(_sceneLeftPyramid, "pyramid"), _itemPyramid, {}, _itemPyramidZoom);

    // Right pyramid: the drawer opens on the first click, the moon comes with the second.
    _blackMoon = onClick(part(_sceneRightPyramide, "blackMoon"), [this] { onBlackMoonClick(); });
    _blackMoonOut = hiddenPart(_sceneRightPyramide, "_blackMoon");
    _holeEmpty = hiddenPart(_sceneRightPyramide, "_holeEmpty");

    // The terminal: only the left half moon stands in it at first. The room
    // view's terminal shows the same items in its little sockets, and a
    // socket's sign, in both views, lights for good with the way it calls up.
    _controlStairMapping = {
        {"leftHalfMoon", {part(_sceneMain, "_stairs2"), part(_sceneMain, "leftPyramid")}},
        {"sun", {_exit, portalOpen}},
        {"rightHalfMoon", {part(_sceneMain, "_stairs4"), part(_sceneMain, "rightPyramid")}},
        {"earth", {part(_sceneMain, "_stairs5"), part(_sceneMain, "planets")}},
    };
    // Part names are built from the socket's name: "sun" gives "_sun" and "_sunLit" in the
    // close-up, and "_terminalSun" and "_terminalSunLit" in the room view.
    for (const std::string& slot : SLOTS) {
        const std::string inRoomView = "_terminal" + Core::StringUtils::capitalize(slot);
        _standing[slot] = {part(_sceneBridgesControl, "_" + slot), part(_sceneMain, inRoomView)};
        // Appending the lit signs to the list of ways lets onSlotClick reveal sign and way in one
        // loop.
        _controlStairMapping[slot].push_back(part(_sceneBridgesControl, "_" + slot + "Lit"));
        _controlStairMapping[slot].push_back(part(_sceneMain, inRoomView + "Lit"));
        onClick(part(_sceneBridgesControl, slot), [this, slot] { onSlotClick(slot); });
        const bool filled = slot == "leftHalfMoon";
        setStanding(slot, filled);
        // Hides what the three empty sockets call up, the exit included, and leaves the left
        // pyramid's way open because its moon already stands in place.
        for (const Ref& shown : _controlStairMapping[slot]) shown->setVisible(filled);
    }

    // The moon stone: three hollows, each taking any moon; the room view's
    // moon stone shows the moons, the open drawer and the earth in it too.
    for (std::size_t i = 0; i < MOON_SLOTS.size(); ++i) {
        const std::string& slot = MOON_SLOTS[i];
        _pieces.push_back(clip(_scenePuzzle, "_" + slot));
        _piecesInRoomView.push_back(clip(_sceneMain, "_stone" + Core::StringUtils::capitalize(slot)));
        hide({_pieces[i], _piecesInRoomView[i]});
        onClick(part(_scenePuzzle, slot), [this, i] { onMoonSlotClick(i); });
    }
    _drawerOpen = hiddenPart(_scenePuzzle, "_drawerOpen");
    _drawerOpenInRoomView = hiddenPart(_sceneMain, "_stoneDrawerOpen");
    _earth = hiddenPart(_scenePuzzle, "earth");
    _earthInRoomView = hiddenPart(_sceneMain, "_stoneEarth");
    take(_earth, _itemEarth, {_earthInRoomView});

    // The planet wall: 18 planets, all dark; three lamps under the lid.
    _planets = alphaButtons(_scenePlanets, "p", PLANET_COUNT, [this](runtime::DisplayNode& p) { onPlanetClick(p); });
    // checkPlanets lights one lamp for each triple found, so there must be at least as many lamps
    // as entries in PLANET_SOLUTIONS; both counts are 3.
    _lamps = numberedParts(_scenePlanets, "_lamp", PLANETS_PER_TRY);
    hide({_lamps[0], _lamps[1], _lamps[2]});
    _lampsOff = part(_scenePlanets, "_lampsOff");
    _sun = onClick(hiddenPart(_scenePlanets, "sun"), [this] { onSunClick(); });
    _emptyHole = hiddenPart(_scenePlanets, "_emptyHole");
}

Room14::~Room14() = default;

// Maps a socket to its item by capitalising the first letter, so "leftHalfMoon" finds
// "LeftHalfMoon". The lookup uses at(), which throws for a name without an entry.
const Room14::Ref& Room14::slotItem(const std::string& slot) const {
    return _items.at(Core::StringUtils::capitalize(slot));
}

void Room14::onCabelClick() {
    if (!useSelected(_itemRock)) return;
    play(SOUND_STONE_BREAK, [this] {
        play(SOUND_POWER_DOWN);
        // The terminal is switched on in the same step that switches the cable off;
        // brokenInvariants reports a room where neither takes clicks.
        _terminal->setMouseEnabled(true);
        _cabelBroken->setVisible(true);
        _orb->setVisible(false);
        _cabel->setMouseEnabled(false);
    });
}

// The close-up's visibility is the record of a filled socket; there is no separate flag, so
// changes should go through setStanding to keep the room view in step.
bool Room14::isStanding(const std::string& slot) const { return _standing.at(slot).closeUp->visible(); }

void Room14::setStanding(const std::string& slot, bool standing) {
    _standing.at(slot).closeUp->setVisible(standing);
    _standing.at(slot).inRoomView->setVisible(standing);
}

void Room14::onSlotClick(const std::string& slot) {
    const Ref& item = slotItem(slot);
    if (isStanding(slot)) {
        // A filled socket gives its item back whatever is selected; what it called up stays.
        setStanding(slot, false);
        inventory().addItem(item);
        return;
    }
    // With no item or a wrong one selected, an empty socket stays as it is.
    if (!useSelected(item)) return;
    setStanding(slot, true);
    for (const Ref& shown : _controlStairMapping.at(slot)) shown->setVisible(true);
    if (slot == "sun") play(SOUND_PORTAL);
    play(SOUND_STONE_BUTTON);
}

void Room14::onBlackMoonClick() {
    if (!_blackMoonOut->visible()) {
        _blackMoonOut->setVisible(true);
        play(SOUND_STONE_DRAWER);
        return;
    }
    show({_holeEmpty});
    hide({_blackMoonOut});
    // Besides stopping further clicks, the cleared mouse flag tells placesOf that the moon has
    // left the drawer.
    _blackMoon->setMouseEnabled(false);
    inventory().addItem(_itemBlackMoon);
}

// Empties one hollow into the inventory and does nothing if it is empty. Hiding a piece leaves its
// frame alone, so the label still names the moon when it is looked up afterwards.
void Room14::pickUpMoon(std::size_t hollow) {
    const ClipRef& piece = _pieces[hollow];
    if (!piece->visible()) return;
    hide({piece, _piecesInRoomView[hollow]});
    inventory().addItem(_items.at(piece->currentFrameLabel()));
}

void Room14::onMoonSlotClick(std::size_t hollow) {
    const Ref selected = inventory().selectedItem();
    if (!selected) {
        pickUpMoon(hollow);
        return;
    }
    const bool isMoon = selected == _itemBlackMoon || selected == _itemRhalfMoon || selected == _itemLHalfMoon;
    // Once the puzzle is solved no moon can be laid in again, so the earth is not released twice.
    // An empty-handed click above still gives the moons back, which the terminal's sockets may
    // need.
    if (!isMoon || _puzzleSolved) return;
    // A moon lying in the hollow goes back to the inventory before the new one is laid in.
    pickUpMoon(hollow);
    for (const ClipRef& piece : {_pieces[hollow], _piecesInRoomView[hollow]}) {
        piece->gotoAndStop(selected->name());
        piece->setVisible(true);
    }
    // Must take out the moon just laid, so this relies on addItem in pickUpMoon leaving the
    // selection unchanged.
    inventory().removeSelectedItem();
    play(SOUND_STONE_BUTTON);
    if (!isMoonPuzzleSolved()) return;
    _puzzleSolved = true;
    show({_earth, _drawerOpen, _earthInRoomView, _drawerOpenInRoomView});
    play(SOUND_STONE_DRAWER);
}

bool Room14::isMoonPuzzleSolved() const {
    // Visibility has to be tested along with the label, since an emptied hollow keeps the label of
    // the last moon that lay there.
    for (std::size_t i = 0; i < _pieces.size(); ++i)
        if (!_pieces[i]->visible() || _pieces[i]->currentFrameLabel() != MOON_SOLUTION[i]) return false;
    return true;
}

// Alpha is the switch: 0 is dark, 1 is lit. A click on a lit planet takes it back, so lighting two
// and darkening one leaves the count at 1, and the check starts when three are lit together.
void Room14::onPlanetClick(runtime::DisplayNode& planet) {
    if (planet.alpha() == 0) {
        ++_planetsClicked;
        planet.setAlpha(1);
    } else {
        --_planetsClicked;
        planet.setAlpha(0);
    }
    if (_planetsClicked != PLANETS_PER_TRY) return;
    _planetsClicked = 0;
    // Blocks clicks during the delay; a fourth planet lit now would spoil the triple and leave the
    // count, already reset, out of step with the wall.
    Actions::setPropertyOnAllSprites(_planets, "mouseEnabled", false);
    after(PLANET_CHECK_DELAY_MS, [this] { checkPlanets(); });
}

// Compares the lit planets with the triples still to find; the order of the clicks plays no part.
// Hit or miss, the wall goes dark at the end, which matches the count of 0 set in onPlanetClick.
void Room14::checkPlanets() {
    Actions::setPropertyOnAllSprites(_planets, "mouseEnabled", true);
    auto found = std::find_if(_planetSolutions.begin(), _planetSolutions.end(), [this](const std::vector<int>& t) {
        return Puzzles::areSpecificSpritesVisible(_planets, t, true);
    });
    if (found != _planetSolutions.end()) {
        // Removing the triple keeps it from counting twice. The room works on its own copy, so
        // PLANET_SOLUTIONS keeps the full number for the sum below: after the first hit 3 - 2 = 1,
        // which lights _lamps[0], whichever triple it was.
        _planetSolutions.erase(found);
        const std::size_t lamp = PLANET_SOLUTIONS.size() - _planetSolutions.size();  // 1, 2, 3
        _lamps[lamp - 1]->setVisible(true);
        if (_planetSolutions.empty()) {
            show({_sun});
            hide({_lamps[0], _lamps[1], _lamps[2], _lampsOff});
            // Undoes the switching on at the top of this method, so the planets stay dead once the
            // last triple is found.
            Actions::setPropertyOnAllSprites(_planets, "mouseEnabled", false);
            play(SOUND_STONE_DRAWER);
        }
    }
    Actions::setPropertyOnAllSprites(_planets, "alpha", 0.0);
}

void Room14::onSunClick() {
    inventory().addItem(_itemSun);
    // The empty hole is also what placesOf reads to know that the sun has left the wall.
    show({_emptyHole});
    hide({_sun});
}

// Adds up the places where an item could be, counting one not yet won as one place. At the start
// the left half moon scores 1 for its socket and the earth 1 for the unsolved moon stone.
int Room14::placesOf(const Ref& item) const {
    int places = inventory().hasItem(item) ? 1 : 0;
    for (const std::string& slot : SLOTS)
        if (slotItem(slot) == item && isStanding(slot)) ++places;
    for (const ClipRef& piece : _pieces)
        if (piece->visible() && _items.at(piece->currentFrameLabel()) == item) ++places;
    if (item == _itemRhalfMoon && _puzzlePiece->visible()) ++places;
    if (item == _itemBlackMoon && _blackMoon->mouseEnabled()) ++places;  // still in the drawer
    if (item == _itemEarth && (!_puzzleSolved || _earth->visible())) ++places;  // to win, or in the drawer
    if (item == _itemSun && !_emptyHole->visible()) ++places;  // on the wall, or still to win
    return places;
}

std::vector<std::string> Room14::brokenInvariants() const {
    std::vector<std::string> broken = lostItems({{_itemRock, part(_sceneRock, "rock")->visible() ||
                                                                 _cabelBroken->visible()}});
    // These five can be moved about or are won later, so a sum of 0 means an item got lost and 2
    // means it was duplicated.
    for (const Ref& item : {_itemLHalfMoon, _itemRhalfMoon, _itemBlackMoon, _itemEarth, _itemSun}) {
        const int places = placesOf(item);
        if (places != 1)
            broken.push_back(item->shortClassName() + " is in " + std::to_string(places) + " places, not one");
    }
    if (!_cabel->mouseEnabled() && !_terminal->mouseEnabled()) broken.push_back("the terminal can never be entered");
    // Tested only while triples remain, because checkPlanets switches the planets off for good
    // after the last one.
    if (!_planetSolutions.empty() && std::any_of(_planets.begin(), _planets.end(), [](const Ref& p) {
            return !p->mouseEnabled();
        }))
        broken.push_back("a planet takes no clicks while triples are still to find");
    return broken;
}

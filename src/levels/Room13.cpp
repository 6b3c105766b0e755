/*
 * Runs a set of puzzles that feed each other through one socket: the staff and diamond placed
 * there let books be read into spells, spells and earth fill the gargoyles' bowls, and the opened
 * gargoyles yield the halves that open the pedestal. The constructor gathers the parts and binds
 * the handlers. Progress is stored as the visibility of parts, which later steps and
 * brokenInvariants test. The left gargoyle has to open before the right one, because it holds the
 * water book that the right one's solution depends on.
 */
#include "levels/Room13.h"

#include <utility>

#include "escapes/Inventory.h"

Room13::Room13() : LevelRoom(13) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneFireBook = asset("scenes/SceneFireBook");
    _sceneLeftGargoyle = asset("scenes/SceneLeftGargoyle");
    _scenePuzzle = asset("scenes/ScenePuzzle");
    _sceneRightGargoyle = asset("scenes/SceneRightGargoyle");

    _itemStaff = asset("items/ItemStaff");
    _itemDiamond = asset("items/ItemDiamond");
    _itemGround = asset("items/ItemGround");
    _itemFireBook = asset("items/ItemFireBook");
    _itemPaper = asset("items/ItemPaper");
    _itemPaperZoom = asset("items/ItemPaperZoom");
    _itemFireSpell = asset("items/ItemFireSpell");
    _itemWaterBook = asset("items/ItemWaterBook");
    _itemWaterSpell = asset("items/ItemWaterSpell");
    _itemLeftPart = asset("items/ItemLeftPart");
    _itemRightPart = asset("items/ItemRightPart");
    _itemUnlockedBook = asset("items/ItemUnlockedBook");
    _itemUnlockSpell = asset("items/ItemUnlockSpell");

    // The hall is drawn darker than the other rooms; this brings it back to
    // their palette. Only the scenes: the inventory and zoom views are plain.
    roomArea()->setColorMatrix(BRIGHTEN);

    addScenes(_sceneMain, {_sceneFireBook, _sceneLeftGargoyle, _scenePuzzle, _sceneRightGargoyle});

    // Main view: the ways to the close-ups, three things to take, the staff's socket and the doors.
    addWays(_sceneMain, {{"book", _sceneFireBook},
                         {"leftGargoyle", _sceneLeftGargoyle},
                         {"rightGargoyle", _sceneRightGargoyle},
                         {"leftPedestal", _scenePuzzle}});
    _staffFloor = part(_sceneMain, "staffFloor");
    _staffDiamond = part(_sceneMain, "staffDiamond");
    _ground = part(_sceneMain, "ground");
    take(_staffFloor, _itemStaff);
    take(_staffDiamond, _itemDiamond);
    take(_ground, _itemGround);
    onClick(part(_sceneMain, "staffSpot"), [this] { onStaffSpotClick(); });
    _staffPlaced = hiddenPart(_sceneMain, "_staffPlaced");
    _diamondPlaced = hiddenPart(_sceneMain, "_diamondPlaced");
    _staffGlow = hiddenPart(_sceneMain, "_staffGlow");
    // The doors start without taking clicks; onStaffSpotClick enables them when the unlocked book
    // is read.
    _doors = inert(onClick(part(_sceneMain, "doors"), [this] { onDoorsClick(); }));
    _exitVisible = hiddenPart(_sceneMain, "_exitVisible");
    _mainBook = part(_sceneMain, "_book");
    _mainWood = part(_sceneMain, "_wood");
    // The main view's own pictures of what the close-ups change.
    _mainPaper = hiddenPart(_sceneMain, "_paper");
    _mainWoodTop = numberedParts(_sceneMain, "_wood", 2);
    _pedestalLeftPart = hiddenPart(_sceneMain, "_pedestalLeftPart");
    _pedestalRightPart = hiddenPart(_sceneMain, "_pedestalRightPart");
    _pedestalOpen = hiddenPart(_sceneMain, "_pedestalOpen");

    // The lectern: the fire book lies on the paper.
    _fireBook = onClick(part(_sceneFireBook, "fireBook"), [this] { onFireBookClick(); });
    _paper = hiddenPart(_sceneFireBook, "paper");
    take(_paper, _itemPaper, {_mainPaper}, _itemPaperZoom, SOUND_PAPER);

    // The gargoyles: fire, fire, earth on the left; earth, earth, water on the right.
    _left = gargoyle(_sceneLeftGargoyle, false, "left");
    // Entries follow the order of the bowls, each naming the overlay list that must be visible
    // there. isSolved looks one up for every spot, so a solution needs at least SPOT_COUNT
    // entries.
    _left.solution = {&Gargoyle::fire, &Gargoyle::fire, &Gargoyle::ground};
    _leftPart = takeWhenShown(_sceneLeftGargoyle, "leftPart", _itemLeftPart);
    _waterBook = takeWhenShown(_sceneLeftGargoyle, "waterBook", _itemWaterBook);
    _left.contents = {_left.open, _leftPart, _waterBook};
    _right = gargoyle(_sceneRightGargoyle, true, "right");
    _right.solution = {&Gargoyle::ground, &Gargoyle::ground, &Gargoyle::water};
    _rightPart = takeWhenShown(_sceneRightGargoyle, "rightPart", _itemRightPart);
    _right.contents = {_right.open, _rightPart};
    // The handlers pass the members _left and _right by reference, and the timer in onSpotClick
    // keeps that reference, so a Gargoyle given to it must live as long as the room and not be a
    // local copy.
    onEachClick(_left.spots, [this](std::size_t i) { onSpotClick(_left, i); });
    onEachClick(_right.spots, [this](std::size_t i) { onSpotClick(_right, i); });
    // The wood over the right gargoyle's bowls: three blocks, top one first.
    _woods = onClick(part(_sceneRightGargoyle, "woods"), [this] { onWoodsClick(); });
    _woodPieces = numberedParts(_sceneRightGargoyle, "_wood", 3);

    // The pedestal: the two halves of the sun disc, in either order.
    _leftPartVisible = hiddenPart(_scenePuzzle, "_leftPartVisible");
    _rightPartVisible = hiddenPart(_scenePuzzle, "_rightPartVisible");
    _puzzleOpen = hiddenPart(_scenePuzzle, "_open");
    _unlockSpellBook = takeWhenShown(_scenePuzzle, "unlockSpellBook", _itemUnlockedBook);
    // The lambda reads _leftPartSpot through this at click time, so it does not matter that the
    // member is assigned only after the lambda has been made.
    _leftPartSpot = onClick(part(_scenePuzzle, "leftPartSpot"), [this] {
        onPartSpotClick(_leftPartSpot, _itemLeftPart, _leftPartVisible, _pedestalLeftPart);
    });
    _rightPartSpot = onClick(part(_scenePuzzle, "rightPartSpot"), [this] {
        onPartSpotClick(_rightPartSpot, _itemRightPart, _rightPartVisible, _pedestalRightPart);
    });
}

Room13::~Room13() = default;

// Collects one gargoyle's bowl overlays in parallel lists, where the same index means the same
// bowl in the close-up and in the main view. For the left side and n = 1, "_spot1Ground" is paired
// with "_leftEarth1". Without takesWater both water lists stay empty, which onSpotClick and fill
// read as bowls that take no water. The caller still has to set solution and contents.
Room13::Gargoyle Room13::gargoyle(const Ref& scene, bool takesWater, const std::string& mainSide) {
    Gargoyle g;
    g.spots = numberedParts(scene, "spot", SPOT_COUNT);
    for (int n = 1; n <= SPOT_COUNT; ++n) {
        const std::string spot = "_spot" + std::to_string(n);
        g.ground.push_back(hiddenPart(scene, spot + "Ground"));
        g.fire.push_back(hiddenPart(scene, spot + "Fire"));
        const std::string mainBowl = "_" + mainSide;
        const std::string number = std::to_string(n);
        g.mainGround.push_back(hiddenPart(_sceneMain, mainBowl + "Earth" + number));
        g.mainFire.push_back(hiddenPart(_sceneMain, mainBowl + "Fire" + number));
        if (takesWater) {
            g.water.push_back(hiddenPart(scene, spot + "Water"));
            g.mainWater.push_back(hiddenPart(_sceneMain, mainBowl + "Water" + number));
        }
    }
    g.open = hiddenPart(scene, "_open");
    g.mainOpen = hiddenPart(_sceneMain, "_" + mainSide + "Open");
    return g;
}

// The conditions set the order: the staff first, then the diamond, then the books. For the
// diamond, visibility is tested before useSelected so that && stops there and the stone is not
// used on an empty socket.
void Room13::onStaffSpotClick() {
    if (useSelected(_itemStaff)) {
        _staffPlaced->setVisible(true);
        play(SOUND_WOOD_PLACE_SOFT);
    } else if (_staffPlaced->visible() && useSelected(_itemDiamond)) {
        _diamondPlaced->setVisible(true);
        play(SOUND_MAGIC);
    } else if (_diamondPlaced->visible()) {
        if (useSelected(_itemFireBook)) {
            readBook(_itemFireSpell);
        } else if (useSelected(_itemWaterBook)) {
            readBook(_itemWaterSpell);
        } else if (useSelected(_itemUnlockedBook)) {
            _doors->setMouseEnabled(true);
            readBook(_itemUnlockSpell);
        }
    }
}

// The diamond flares for a moment as the book is read; the spell comes when the reading ends.
void Room13::readBook(const Ref& spell) {
    _staffGlow->setVisible(true);
    after(STAFF_GLOW_MS, [this] { _staffGlow->setVisible(false); });
    play(SOUND_SPELL_BOOK_READ, [this, spell] { inventory().addItem(spell); });
}

// The first click with the unlock spell selected reveals the exit, and a later click finishes the
// room whatever is selected.
void Room13::onDoorsClick() {
    if (_exitVisible->visible()) {
        finishRoom();
    } else if (useSelected(_itemUnlockSpell)) {
        _exitVisible->setVisible(true);
        play(SOUND_PORTAL);
    }
}

void Room13::onFireBookClick() {
    hide({_fireBook, _mainBook});
    show({_paper, _mainPaper});
    inventory().addItem(_itemFireBook);
}

// Earth and spells are tested with isSelected and stay in the inventory, since more than one bowl
// may need the same one; takeAwayTheMagic removes them at the end. A wrongly filled bowl can be
// filled again until the solution stands.
void Room13::onSpotClick(Gargoyle& g, std::size_t spot) {
    if (isSelected(_itemFireSpell)) {
        fill(g, spot, &Gargoyle::fire);
        play(SOUND_FIRE_LIT);
    } else if (!g.water.empty() && isSelected(_itemWaterSpell)) {
        fill(g, spot, &Gargoyle::water);
        play(SOUND_WATER);
    } else if (isSelected(_itemGround)) {
        fill(g, spot, &Gargoyle::ground);
        play(SOUND_DIRT_DROP);
    }
    if (!isSolved(g)) return;
    // The bowls are locked before the delay starts, so while the timer runs they cannot be
    // refilled and the opening cannot be scheduled twice.
    for (const Ref& s : g.spots) s->setMouseEnabled(false);
    after(GARGOYLE_OPEN_DELAY_MS, [this, &g] { openGargoyle(g); });
}

void Room13::fill(Gargoyle& g, std::size_t spot, Gargoyle::Substance substance) {
    // Each close-up overlay with the main view's picture of the same bowl.
    static const std::pair<Gargoyle::Substance, Gargoyle::Substance> MIRRORED[] = {
        {&Gargoyle::ground, &Gargoyle::mainGround},
        {&Gargoyle::fire, &Gargoyle::mainFire},
        {&Gargoyle::water, &Gargoyle::mainWater}};
    // Comparing the member pointers shows the chosen overlay and hides the bowl's others, so a new
    // substance replaces the old one: earth poured over fire in bowl 0 shows ground[0] and hides
    // fire[0]. The substance has to be one of the close-up lists, because a main view list would
    // match no row and leave the bowl empty.
    for (const auto& [closeUp, mainView] : MIRRORED) {
        if (spot >= (g.*closeUp).size()) continue;
        (g.*closeUp)[spot]->setVisible(closeUp == substance);
        (g.*mainView)[spot]->setVisible(closeUp == substance);
    }
}

bool Room13::isSolved(const Gargoyle& g) {
    // solution[i] picks the list and the second [i] the bowl, so on the left i = 2 asks for
    // ground[2]. Wrong substances need no test, because fill leaves only one visible per bowl.
    for (std::size_t i = 0; i < g.spots.size(); ++i)
        if (!(g.*g.solution[i])[i]->visible()) return false;
    return true;
}

void Room13::openGargoyle(Gargoyle& g) {
    // The contents include the open picture, which must be visible before takeAwayTheMagic runs:
    // bothGargoylesOpen reads it, and the second opening would otherwise not be counted.
    for (const Ref& node : g.contents) node->setVisible(true);
    g.mainOpen->setVisible(true);
    takeAwayTheMagic();
    play(SOUND_STONE_DRAWER);
}

bool Room13::bothGargoylesOpen() const { return _left.open->visible() && _right.open->visible(); }

// Earth, the spells and the paper are of no more use once both plinths are open.
void Room13::takeAwayTheMagic() {
    if (!bothGargoylesOpen()) return;
    // The paper's zoom view is up while the paper is selected: it goes with the paper.
    if (isSelected(_itemPaper)) hideModal();
    for (const Ref& item : {_itemGround, _itemFireSpell, _itemWaterSpell, _itemPaper}) inventory().removeItem(item);
}

void Room13::onWoodsClick() {
    // A click removes the first block still visible. Blocks 0 and 1 have their own pictures in the
    // main view; block 2 lies past the end of _mainWoodTop, so it is the last one, hides _mainWood
    // and ends the clicks.
    for (std::size_t i = 0; i < _woodPieces.size(); ++i) {
        if (!_woodPieces[i]->visible()) continue;
        _woodPieces[i]->setVisible(false);
        play(SOUND_WOOD_BRICK_REMOVE);
        if (i < _mainWoodTop.size()) {
            _mainWoodTop[i]->setVisible(false);
        } else {
            _woods->setMouseEnabled(false);
            _mainWood->setVisible(false);
        }
        return;
    }
}

void Room13::onPartSpotClick(const Ref& spot, const Ref& item, const Ref& placed, const Ref& mainPlaced) {
    if (!useSelected(item)) return;
    spot->setMouseEnabled(false);
    show({placed, mainPlaced});
    play(SOUND_WOOD_PLACE);
    // Whichever half is placed first returns here, as the other is still hidden; the second finds
    // both visible and opens the pedestal.
    if (!_leftPartVisible->visible() || !_rightPartVisible->visible()) return;
    show({_puzzleOpen, _unlockSpellBook, _pedestalOpen});
    play(SOUND_CHEST_OPEN);
}

// The paper is only a clue, and the earth and the spells are given up by the
// level itself once both gargoyles are open: neither is asked after then.
std::vector<std::string> Room13::brokenInvariants() const {
    const bool leftOpen = _left.open->visible();
    const bool rightOpen = _right.open->visible();
    const bool pedestalOpen = _puzzleOpen->visible();
    auto holds = [this](const Ref& item) { return inventory().hasItem(item); };
    // A book not read yet: still in the room (or not found yet), or held.
    const bool fireBookUnread = _fireBook->visible() || holds(_itemFireBook);
    // The water book lies inside the left gargoyle, so while that is shut the book counts as
    // unread and its spell is not expected yet.
    const bool waterBookUnread = !leftOpen || _waterBook->visible() || holds(_itemWaterBook);
    const bool unlockBookUnread = !pedestalOpen || _unlockSpellBook->visible() || holds(_itemUnlockedBook);
    // An open gargoyle proves that its spell was obtained, as the left cannot open without fire
    // nor the right without water. So leftOpen accounts for the fire book and spell, and rightOpen
    // for the water ones. Earth is part of both solutions and is given up only when both are open.
    return lostItems({
        {_itemStaff, _staffFloor->visible() || _staffPlaced->visible()},
        {_itemDiamond, _staffDiamond->visible() || _diamondPlaced->visible()},
        {_itemGround, _ground->visible() || (leftOpen && rightOpen)},
        {_itemFireBook, _fireBook->visible() || holds(_itemFireSpell) || leftOpen},
        {_itemFireSpell, fireBookUnread || leftOpen},
        {_itemWaterBook, !leftOpen || _waterBook->visible() || holds(_itemWaterSpell) || rightOpen},
        {_itemWaterSpell, waterBookUnread || rightOpen},
        {_itemLeftPart, !leftOpen || _leftPart->visible() || _leftPartVisible->visible()},
        {_itemRightPart, !rightOpen || _rightPart->visible() || _rightPartVisible->visible()},
        {_itemUnlockedBook, !pedestalOpen || _unlockSpellBook->visible() || holds(_itemUnlockSpell) ||
                                 _exitVisible->visible()},
        {_itemUnlockSpell, unlockBookUnread || _exitVisible->visible()},
    });
}

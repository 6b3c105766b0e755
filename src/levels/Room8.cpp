#include "levels/Room8.h"

#include "escapes/Inventory.h"
#include "escapes/PuzzleWidget.h"

using escapes::CodePuzzle;
using escapes::PuzzleWidget;
using escapes::RotationPuzzle;

Room8::Room8() : LevelRoom(8) {
    _sceneMain = asset("scenes/SceneMain");
    _sceneExit = asset("scenes/SceneExit");
    _sceneLeftPaint = asset("scenes/SceneLeftPaint");
    _scenePlants = asset("scenes/ScenePlants");
    _sceneRightPaint = asset("scenes/SceneRightPaint");
    _sceneTable = asset("scenes/SceneTable");
    _sceneVase = asset("scenes/SceneVase");
    _sceneMainPaint = asset("scenes/SceneMainPaint");
    _sceneSafe = asset("scenes/SceneSafe");

    _itemPlant = asset("items/ItemPlant");
    _itemStatue = asset("items/ItemStatue");
    _itemKnife = asset("items/ItemKnife");
    _itemPaper = asset("items/ItemPaper");
    _itemPaperZoom = asset("items/ItemPaperZoom");
    _itemKey = asset("items/ItemKey");

    addScenes(_sceneMain,
              {_sceneExit, _sceneLeftPaint, _scenePlants, _sceneRightPaint, _sceneTable, _sceneVase, _sceneMainPaint});
    // The safe is reached through the cut painting, and leads back to it.
    addScene(_sceneSafe, _sceneMainPaint);

    // Main view: the ways to the close views, the exit, and the pictures of
    // states that the close views share with it.
    addWays(_sceneMain, {{"plants", _scenePlants}, {"vase", _sceneVase}, {"paintingBottom", _sceneMainPaint},
                         {"leftPainting", _sceneLeftPaint}, {"rightPainting", _sceneRightPaint},
                         {"table", _sceneTable}});
    onClick(part(_sceneMain, "exit"), [this] { onExitClick(); });
    for (const char* overlay : {"_leftPicComplete", "_rightPicComplete", "_plantMoved", "_vaseBroken",
                                "_paintingBottomBroken", "_exitOpen", "_boxOpen", "_safeOpenInRoom"})
        hiddenPart(_sceneMain, overlay);
    // `plant` is left as the art draws it: the fern on the first stone.

    // The door close up.
    onClick(part(_sceneExit, "lock"), [this] { onLockClick(); });
    hiddenPart(_sceneExit, "_key");

    // The stones in the floor: one handler for the three, told apart by the digit in the name.
    for (int i = 1; i <= 3; ++i) {
        Ref spot = part(_scenePlants, "plant" + std::to_string(i) + "Spot");
        onClick(spot, [this, raw = spot.get()] { onPlantSpotClick(*raw); });
    }
    part(_scenePlants, "_plant1Visible")->setVisible(true);
    hiddenPart(_scenePlants, "_plant2Visible");
    hiddenPart(_scenePlants, "_plant3Visible");
    hiddenPart(_scenePlants, "_holeOpen");
    // The owl stands in the gallery's niche too, until it is taken.
    take(hiddenPart(_scenePlants, "statue"), _itemStatue, {hiddenPart(_sceneMain, "_owlInNiche")});

    // The vase, and the knife inside it.
    onClick(part(_sceneVase, "vaseHotspot"), [this] { onVaseClick(); });
    hiddenPart(_sceneVase, "_vaseBroken");
    takeWhenShown(_sceneVase, "knife", _itemKnife);

    // The lower painting, and the safe behind it.
    onClick(part(_sceneMainPaint, "painting"), [this] { onPaintingClick(); });
    hiddenPart(_sceneMainPaint, "_pictureDestroyed");
    hiddenPart(_sceneMainPaint, "_safeOpenBehind");

    // The table's lock box: the paper in its drawer.
    Ref hole = hiddenPart(_sceneTable, "_hole");
    Ref paper = takeWhenShown(_sceneTable, "paper", _itemPaper, _itemPaperZoom, SOUND_PAPER);
    _tablePuzzle = makeCodePuzzle(_sceneTable, SOUND_CHEST_OPEN);
    // The small lock box on the gallery's table shows the signs its dials are set to.
    onEachClick(part(_sceneTable, "codePuzzle")->children(), [this](std::size_t) {
        mirrorDials(part(_sceneTable, "codePuzzle"), "dial", part(part(_sceneMain, "table"), "_boxSigns"), "_sign");
    });
    Ref boxOpen = part(_sceneMain, "_boxOpen");
    _tablePuzzle->addEventListener(PuzzleWidget::COMPLETE, [hole, paper, boxOpen](runtime::Event&) {
        show({hole, paper, boxOpen});
    });

    // The safe: the key on its shelf.
    Ref safeOpen = hiddenPart(_sceneSafe, "_safeOpen");
    Ref key = takeWhenShown(_sceneSafe, "key", _itemKey);
    _safePuzzle = makeCodePuzzle(_sceneSafe, SOUND_SAFE_OPEN);
    std::vector<Ref> dials = part(_sceneSafe, "codePuzzle")->children();
    onEachClick(dials, [this](std::size_t) {
        // Through the cut canvas the safe's windows read what its dials read.
        mirrorDials(part(_sceneSafe, "codePuzzle"), "digit",
                    part(part(_sceneMainPaint, "_pictureDestroyed"), "_digits"), "_digit");
    });
    Ref openInRoom = part(_sceneMain, "_safeOpenInRoom");
    Ref openBehind = part(_sceneMainPaint, "_safeOpenBehind");
    _safePuzzle->addEventListener(PuzzleWidget::COMPLETE, [safeOpen, key, openInRoom, openBehind](runtime::Event&) {
        show({safeOpen, key, openInRoom, openBehind});
    });

    // The two pictures: turned tiles. The left one's tiles 0 and 2 are plain
    // night sky with a star in the middle; they turn but never count.
    _leftPicturePuzzle = makePicturePuzzle(_sceneLeftPaint);
    _leftPicturePuzzle->setChildrenToIgnore({0, 2});
    _leftPicturePuzzle->shuffleRotations();
    mirrorPictureOnWall(_sceneLeftPaint, "leftPainting");
    _leftPictureListener = _leftPicturePuzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) {
        onPictureComplete(*_leftPicturePuzzle, _leftPictureListener, _sceneLeftPaint,
                          part(_sceneMain, "_leftPicComplete"));
    });
    _rightPicturePuzzle = makePicturePuzzle(_sceneRightPaint);
    _rightPicturePuzzle->shuffleRotations();
    mirrorPictureOnWall(_sceneRightPaint, "rightPainting");
    _rightPictureListener = _rightPicturePuzzle->addEventListener(PuzzleWidget::COMPLETE, [this](runtime::Event&) {
        onPictureComplete(*_rightPicturePuzzle, _rightPictureListener, _sceneRightPaint,
                          part(_sceneMain, "_rightPicComplete"));
    });
}

Room8::~Room8() = default;

std::shared_ptr<RotationPuzzle> Room8::makePicturePuzzle(const Ref& scene) {
    auto puzzle = std::make_shared<RotationPuzzle>(part(scene, "picture"));
    puzzle->setOnPieceClickSound(SOUND_BUTTON);
    puzzle->setOnPuzzleCompleteSound(SOUND_PAINTING_REMOVE);
    return puzzle;
}

void Room8::mirrorPictureOnWall(const Ref& scene, const std::string& onWall) {
    // The small picture on the gallery wall shows each tile turned as the close view's is.
    // Plain pointers: the pieces' own click handlers hold this, so a Ref would keep them alive.
    runtime::DisplayNode* pieces = part(scene, "picture").get();
    runtime::DisplayNode* tiles = part(part(_sceneMain, onWall), "_tiles").get();
    auto turnTiles = [pieces, tiles] {
        for (std::size_t i = 0; i < pieces->children().size(); ++i)
            tiles->childByName("_tile" + std::to_string(i))->setRotation(pieces->childAt(i)->rotation());
    };
    turnTiles();
    onEachClick(pieces->children(), [turnTiles](std::size_t) { turnTiles(); });
}

void Room8::mirrorDials(const Ref& dials, const std::string& dialPrefix, const Ref& copies,
                        const std::string& copyPrefix) {
    for (int i = 1; i <= 4; ++i)
        clip(copies, copyPrefix + std::to_string(i))
            ->gotoAndStop(clip(dials, dialPrefix + std::to_string(i))->currentFrame());
}

std::shared_ptr<CodePuzzle> Room8::makeCodePuzzle(const Ref& scene, const std::string& completeSound) {
    auto puzzle = std::make_shared<CodePuzzle>(part(scene, "codePuzzle"));
    puzzle->setOnPieceClickSound(SOUND_BUTTON);
    puzzle->setOnPuzzleCompleteSound(completeSound);
    return puzzle;
}

void Room8::onExitClick() {
    if (part(_sceneMain, "_exitOpen")->visible()) {
        finishRoom();
        return;
    }
    setActiveScene(_sceneExit);
}

void Room8::onLockClick() {
    if (!useSelected(_itemKey)) return;
    show({part(_sceneExit, "_key"), part(_sceneMain, "_exitOpen")});
    play(SOUND_DOORS_OPEN);
    after(DOOR_OPEN_DELAY_MS, [this] { setActiveScene(_sceneMain); });
}

void Room8::onPlantSpotClick(const runtime::DisplayNode& spot) {
    // "plant1Spot": the sixth character is the stone's number.
    const std::string& name = spot.name();
    if (name.size() < 6) return;
    Ref plantHere = part(_scenePlants, std::string("_plant") + name[5] + "Visible");
    Ref mainPlant = part(_sceneMain, "plant");

    if (useSelected(_itemPlant)) {
        plantHere->setVisible(true);
        mainPlant->setVisible(true);
        play(SOUND_PUT_GLASS_HEAVY);
    } else if (plantHere->visible()) {
        inventory().addItem(_itemPlant);
        plantHere->setVisible(false);
        mainPlant->setVisible(false);
    }

    if (!part(_scenePlants, "_plant3Visible")->visible()) return;
    // The fern's weight on the third stone opens the niche beside it, for good.
    for (int i = 1; i <= 3; ++i) part(_scenePlants, "plant" + std::to_string(i) + "Spot")->setMouseEnabled(false);
    show({part(_scenePlants, "_holeOpen"), part(_scenePlants, "statue"), part(_sceneMain, "_plantMoved"),
          part(_sceneMain, "_owlInNiche")});
    mainPlant->setVisible(false);
    play(SOUND_STONE_DRAWER);
}

void Room8::onVaseClick() {
    if (!useSelected(_itemStatue)) return;
    part(_sceneVase, "vaseHotspot")->setMouseEnabled(false);
    part(_sceneVase, "_vaseStart")->setVisible(false);
    show({part(_sceneVase, "_vaseBroken"), part(_sceneVase, "knife"), part(_sceneMain, "_vaseBroken")});
    play(SOUND_GLASS_BREAK);
}

void Room8::onPaintingClick() {
    if (useSelected(_itemKnife)) {
        // The canvas shows the cut only once the blade has gone through.
        play(SOUND_PAPER_CUT, [this] { onPaintingCut(); });
        return;
    }
    if (part(_sceneMainPaint, "_pictureDestroyed")->visible()) setActiveScene(_sceneSafe);
}

void Room8::onPaintingCut() {
    show({part(_sceneMain, "_paintingBottomBroken"), part(_sceneMainPaint, "_pictureDestroyed")});
}

void Room8::onPictureComplete(RotationPuzzle& puzzle, runtime::ListenerRef& listener, const Ref& scene,
                              const Ref& mainOverlay) {
    puzzle.removeEventListener(PuzzleWidget::COMPLETE, listener);
    listener.reset();
    for (const char* name : {"_frame", "picture"}) {
        Ref node = part(scene, name);
        node->setX(node->x() + PICTURE_SLIDE);
    }
    mainOverlay->setVisible(true);
}

std::vector<std::string> Room8::brokenInvariants() const {
    bool plantPlaced = false;
    for (const char* name : {"_plant1Visible", "_plant2Visible", "_plant3Visible"})
        plantPlaced = plantPlaced || part(_scenePlants, name)->visible();
    const bool vaseBroken = part(_sceneVase, "_vaseBroken")->visible();
    const bool safeOpen = part(_sceneSafe, "_safeOpen")->visible();
    return lostItems({{_itemPlant, plantPlaced},
                      {_itemStatue, part(_scenePlants, "statue")->visible() ||
                                        !part(_scenePlants, "_holeOpen")->visible() || vaseBroken},
                      {_itemKnife, part(_sceneVase, "knife")->visible() || !vaseBroken ||
                                       part(_sceneMainPaint, "_pictureDestroyed")->visible()},
                      {_itemKey, part(_sceneSafe, "key")->visible() || !safeOpen ||
                                     part(_sceneMain, "_exitOpen")->visible()}});
}

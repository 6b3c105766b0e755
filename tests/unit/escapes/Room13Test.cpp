// Room 13, the gargoyle hall, played through its own art: the staff crowned
// with the diamond and the books read at it, the two gargoyles' bowls, the
// wood, the pedestal, the doors, and the brightened picture of the hall.
#include "LevelTestSupport.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "art/SoundLibrary.h"
#include "art/SoundSynth.h"
#include "escapes/ModalManager.h"
#include "levels/Room13.h"
#include "runtime/Renderer.h"
#include "runtime/Shape.h"

using leveltest::LevelTest;
using leveltest::Ref;

namespace {

// The room's sounds, by the names the sound log reports; the tests compare these strings with that
// log, in order. The first three ship with this room and have their levels and lengths checked at
// the end, the others are shared.
const std::string DIRT = "room13/sounds/SoundDirtDrop";
const std::string READ = "room13/sounds/SoundSpellBookRead";
const std::string BRICK = "room13/sounds/SoundWoodBrickRemove";
const std::string PLACE_SOFT = "shared/sounds/SoundWoodPlaceSoft";
const std::string MAGIC = "shared/sounds/SoundMagic";
const std::string FIRE = "shared/sounds/SoundFireLit";
const std::string WATER = "shared/sounds/SoundWater";
const std::string DRAWER = "shared/sounds/SoundStoneDrawer";
const std::string PLACE = "shared/sounds/SoundWoodPlace";
const std::string CHEST = "shared/sounds/SoundChestOpen";
const std::string PORTAL = "shared/sounds/SoundPortal";
const std::string PAPER = "shared/sounds/SoundPaper";

// The steps of the solution as reusable moves. They build on one another: openLeft starts from an
// untouched room, solveRight runs openLeft first, openRight runs solveRight. Calling two of these
// in one room would therefore repeat steps whose items are already gone, and so tests that loop
// over cases call restart() first.
class Room13Test : public LevelTest<Room13> {
protected:
    Ref main() const { return scene("SceneMain"); }
    void back() { press(room->backButton()); }
    void go(const std::string& spot) { press(part(main(), spot)); }
    // Bowls are numbered from 1 to 3, and the number becomes part of the child's name, so n = 2
    // asks for "spot2".
    Ref spot(const std::string& gargoyle, int n) const { return part(gargoyle, "spot" + std::to_string(n)); }
    // Asks for the picture of one substance in one bowl: n = 2 with "Fire" looks at "_spot2Fire".
    // The substance must be one that this gargoyle has a picture for.
    bool shows(const std::string& gargoyle, int n, const std::string& substance) const {
        return part(gargoyle, "_spot" + std::to_string(n) + substance)->visible();
    }
    // Sounds started, without the inventory's pick-up and select sounds.
    std::vector<std::string> levelSounds() {
        // Reading the log also empties it, so each call returns only what started since the last
        // one. That is why many tests call it, or soundsStarted(), and drop the result just before
        // the click they care about.
        std::vector<std::string> out;
        for (const std::string& s : soundsStarted())
            if (s != "shared/sounds/SoundPickUpItem" && s != "shared/sounds/SoundSelect") out.push_back(s);
        return out;
    }
    // The fire spell in hand (and the earth), with the left gargoyle still shut.
    void takeFireSpell() {
        // Crowning the staff also picks up the earth, since takeFromFloor collects the staff, the
        // diamond and the ground together. Both substances the left gargoyle wants are then in
        // hand.
        crownStaff();
        takeFireBook();
        read("ItemFireBook");
    }
    // The water spell, which play gives only from inside the opened left
    // gargoyle: given early, so the left bowls can be offered it.
    void giveWaterSpellEarly() { room->inventory().addItem(room->waterSpell()); }
    // Both spells and the earth in hand, the wood cleared, the right gargoyle shut.
    void readyForTheRight() {
        // The order matters: the water book lies inside the left gargoyle, so it can be read only
        // after openLeft has taken it out. The fire spell and the earth survive the first opening
        // and are still held here.
        openLeft();
        read("ItemWaterBook");
        clearWood();
    }

    // --- steps of the solution, each from the main view back to it ----------
    void takeFromFloor() {
        for (const char* what : {"staffFloor", "staffDiamond", "ground"}) press(part(main(), what));
    }
    // Staff first, then diamond: the same spot takes both, and it ignores a diamond offered while
    // the socket is empty. Expects all three things still lying on the floor.
    void crownStaff() {
        takeFromFloor();
        select("ItemStaff");
        press(part(main(), "staffSpot"));
        select("ItemDiamond");
        press(part(main(), "staffSpot"));
    }
    // The paper lies under the book and cannot be clicked until the book is taken, so the book is
    // pressed first. Taking the paper is optional because most steps do not need it.
    void takeFireBook(bool paperToo = false) {
        go("book");
        press(part("SceneFireBook", "fireBook"));
        if (paperToo) press(part("SceneFireBook", "paper"));
        back();
    }
    // Needs a crowned staff. With the sound on, the spell arrives only when the reading has ended,
    // and settle() lets that time pass, so the spell is in the inventory on return.
    void read(const std::string& book) {
        select(book);
        press(part(main(), "staffSpot"));
        settle();
    }
    // Stays in the gargoyle's own view, which must already be open, so that several bowls can be
    // filled in a row.
    void fillBowl(const std::string& gargoyle, int n, const std::string& item) {
        // An item already in hand is not selected again: clicking the selected item is how these
        // tests let go of it. Filling two bowls with the fire spell thus selects it once.
        if (room->inventory().selectedItem() != held(item)) select(item);
        press(spot(gargoyle, n));
    }
    // Plays from the untouched room to the first opened gargoyle. On return the left part, the
    // water book, the earth, the fire spell and the paper are held.
    void openLeft() {
        crownStaff();
        takeFireBook(true);
        read("ItemFireBook");
        go("leftGargoyle");
        fillBowl("SceneLeftGargoyle", 1, "ItemFireSpell");
        fillBowl("SceneLeftGargoyle", 2, "ItemFireSpell");
        fillBowl("SceneLeftGargoyle", 3, "ItemGround");
        // The gargoyle opens 300 ms after the third bowl is filled, and the part and the book
        // inside cannot be taken before that.
        settle();
        press(part("SceneLeftGargoyle", "leftPart"));
        press(part("SceneLeftGargoyle", "waterBook"));
        back();
    }
    void clearWood() {
        go("rightGargoyle");
        // One layer goes with each click, and the bowls behind become clickable only after the
        // third. A fourth press would land on a pile that no longer takes the mouse.
        for (int i = 0; i < 3; ++i) press(part("SceneRightGargoyle", "woods"));
        back();
    }
    // The right gargoyle's bowls given earth, earth, water; its contents not yet shown.
    void solveRight() {
        // Ends inside the right gargoyle with its opening still pending, so that a test can step
        // through the 300 ms itself. openRight is the variant that waits and returns to the hall.
        readyForTheRight();
        go("rightGargoyle");
        fillBowl("SceneRightGargoyle", 1, "ItemGround");
        fillBowl("SceneRightGargoyle", 2, "ItemGround");
        fillBowl("SceneRightGargoyle", 3, "ItemWaterSpell");
    }
    // Once this second gargoyle is open, the earth, the spells and the paper are gone, so only the
    // left and right parts are held on return.
    void openRight() {
        solveRight();
        settle();
        press(part("SceneRightGargoyle", "rightPart"));
        back();
    }
    // Comes back to the hall after each part, so that the parts can be laid in any order by
    // separate calls.
    void layPart(const std::string& item, const std::string& partSpot) {
        go("leftPedestal");
        select(item);
        press(part("ScenePuzzle", partSpot));
        back();
    }
    // Needs both parts in hand. The book shows only when the second part has been laid, and both
    // parts are used up, which leaves the unlock book as the only item.
    void takeUnlockBook() {
        layPart("ItemLeftPart", "leftPartSpot");
        layPart("ItemRightPart", "rightPartSpot");
        go("leftPedestal");
        press(part("ScenePuzzle", "unlockSpellBook"));
        back();
    }
};

TEST_F(Room13Test, StartsInTheHallWithEverythingShut) {
    EXPECT_EQ(room->className(), "Room13");
    std::vector<std::string> scenes;
    // Collects the scene names in child order for the comparison below, and checks on the way that
    // each side view leads back to the hall. The hall itself is left out of that check.
    for (const Ref& s : room->roomArea()->children()) {
        scenes.push_back(s->shortClassName());
        if (s != main()) {
            EXPECT_EQ(room->backSceneOf(s), main()) << s->shortClassName();
        }
    }
    EXPECT_EQ(scenes, (std::vector<std::string>{"SceneMain", "SceneFireBook", "SceneLeftGargoyle", "ScenePuzzle",
                                                "SceneRightGargoyle"}));
    EXPECT_EQ(activeScene(), "SceneMain");
    EXPECT_FALSE(room->backButton()->visible());
    // The doors start dead to the mouse, not just shut; reading the unlock book is what makes them
    // live.
    EXPECT_FALSE(part(main(), "doors")->mouseEnabled());
    EXPECT_TRUE(room->inventory().items().empty());

    struct Picture {
        const char* scene;
        std::vector<const char*> children;
        bool shown;
    };
    // Each row gives one scene, some of its children and whether they start visible. A scene whose
    // children start in different states has two rows, one for the hidden and one for the shown.
    const Picture pictures[] = {
        {"SceneMain",
         {"_staffPlaced", "_diamondPlaced", "_exitVisible", "_paper", "_leftFire1", "_leftFire2", "_leftFire3",
          "_rightFire1", "_rightFire2", "_rightFire3", "_leftOpen", "_rightOpen", "_pedestalLeftPart",
          "_pedestalRightPart", "_pedestalOpen"},
         false},
        {"SceneMain", {"_book", "_wood", "_wood1", "_wood2", "staffFloor", "staffDiamond", "ground"}, true},
        {"SceneFireBook", {"paper"}, false},
        {"SceneFireBook", {"fireBook"}, true},
        {"SceneLeftGargoyle",
         {"_spot1Ground", "_spot2Ground", "_spot3Ground", "_spot1Fire", "_spot2Fire", "_spot3Fire", "_open",
          "leftPart", "waterBook"},
         false},
        {"SceneRightGargoyle",
         {"_spot1Ground", "_spot2Ground", "_spot3Ground", "_spot1Fire", "_spot2Fire", "_spot3Fire", "_spot1Water",
          "_spot2Water", "_spot3Water", "_open", "rightPart"},
         false},
        {"SceneRightGargoyle", {"_wood1", "_wood2", "_wood3"}, true},
        {"ScenePuzzle", {"_leftPartVisible", "_rightPartVisible", "_open", "unlockSpellBook"}, false},
    };
    for (const Picture& p : pictures)
        for (const char* child : p.children) EXPECT_EQ(part(p.scene, child)->visible(), p.shown) << p.scene << "/" << child;

    // The spot to press in the hall and the view it must open. Going back after each one matters,
    // since the next spot can be pressed only from the hall.
    const std::pair<const char*, const char*> ways[] = {{"book", "SceneFireBook"},
                                                        {"leftGargoyle", "SceneLeftGargoyle"},
                                                        {"rightGargoyle", "SceneRightGargoyle"},
                                                        {"leftPedestal", "ScenePuzzle"}};
    for (auto& [way, target] : ways) {
        go(way);
        EXPECT_EQ(activeScene(), target);
        back();
        EXPECT_EQ(activeScene(), "SceneMain");
    }
    // The wood lies over the right gargoyle's bowls.
    go("rightGargoyle");
    // The bowls are there from the start but covered, so this checks whether a click would reach
    // them and not whether they are visible.
    for (int n = 1; n <= 3; ++n) EXPECT_FALSE(isClickable(spot("SceneRightGargoyle", n))) << n;
}

// --- the brightened picture ---------------------------------------------------

struct Px {
    // A colour without its alpha, one channel per int from 0 to 255, so that channels can be
    // subtracted without wrapping round below zero.
    int r, g, b;
    bool operator==(const Px&) const = default;
};

// Lets a failed EXPECT_EQ print the colour as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& out, const Px& p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// Reads straight from the surface's memory and checks no bounds, so x and y must lie inside the
// rendered picture, here 800 by 405.
Px pixelAt(cairo_surface_t* s, int x, int y) {
    // Cairo may still hold drawing back from the image memory; its data may be read directly only
    // after a flush.
    cairo_surface_flush(s);
    // The stride is counted in bytes and may include padding, so the row is found on the byte
    // pointer, and only then is the row treated as 32-bit pixels indexed by x.
    auto* row = cairo_image_surface_get_data(s) + std::size_t(y) * cairo_image_surface_get_stride(s);
    uint32_t p = reinterpret_cast<uint32_t*>(row)[x];
    // Red sits in bits 16 to 23, green in 8 to 15 and blue in the lowest 8: 0xff4f453b gives (79,
    // 69, 59).
    return {int((p >> 16) & 255), int((p >> 8) & 255), int(p & 255)};  // every pixel here is opaque
}

// The expected result of the room's brightening for one channel: 0 becomes 15, 100 becomes 135,
// and from 200 upwards the result is 255. The clamp comes before the rounding; without it, 255
// would give 321.
int brightened(int v) { return static_cast<int>(std::lround(std::clamp(v * 1.2 + 15, 0.0, 255.0))); }

// Draws the same stage twice, with and without the room's colour matrix, so that any difference
// between the two pictures comes from the matrix alone.
class Room13Picture : public Room13Test {
protected:
    // The stage as the player sees it, and as it would be without the room's brightening.
    void renderBoth() {
        lit.render(*stage, 800, 405);
        // Takes the matrix off for the plain picture only. It is put back afterwards, so later
        // rendering in the same test sees the room as the player does.
        room->roomArea()->setColorMatrix(std::nullopt);
        plain.render(*stage, 800, 405);
        room->roomArea()->setColorMatrix(Room13::BRIGHTEN);
    }
    // Two renderers, because each keeps its own surface and both pictures must stay readable side
    // by side.
    runtime::Renderer lit, plain;
};

TEST_F(Room13Picture, TheRoomAreaIsBrightenedAndTheInventoryIsNot) {
    // A flat patch of the art: the relief's inner panel over the doors, #4f453b.
    const Px panel{0x4f, 0x45, 0x3b};
    // Two of the test's own: white and black, to see the clamp and the offset.
    main()->addChild(runtime::Shape::rectangle(runtime::Rect{10, 380, 10, 10}, runtime::Color{1, 1, 1, 1}));
    // Each square is 10 pixels wide, and the checks below read its middle, (15, 385) and (35,
    // 385), away from any softened edge.
    main()->addChild(runtime::Shape::rectangle(runtime::Rect{30, 380, 10, 10}, runtime::Color{0, 0, 0, 1}));
    press(part(main(), "staffFloor"));  // something in the strip
    renderBoth();

    EXPECT_EQ(pixelAt(plain.surface(), 310, 24), panel);
    // For this panel the sum is 79 to 110, 69 to 98 and 59 to 86: for red, 79 * 1.2 + 15 = 109.8,
    // rounded up.
    EXPECT_EQ(pixelAt(lit.surface(), 310, 24), (Px{brightened(panel.r), brightened(panel.g), brightened(panel.b)}));
    EXPECT_EQ(pixelAt(lit.surface(), 15, 385), (Px{255, 255, 255}));
    EXPECT_EQ(pixelAt(lit.surface(), 35, 385), (Px{15, 15, 15}));

    // Every pixel of the room area follows the rule (within rounding); the strip is untouched.
    long offRule = 0, stripChanged = 0;
    // Every third pixel in both directions is enough to catch a misplaced matrix and keeps the
    // scan short. Misses are counted and checked once after the loops, so a broken picture gives
    // one failure instead of thousands.
    for (int y = 0; y < 405; y += 3)
        for (int x = 0; x < 800; x += 3) {
            Px p = pixelAt(plain.surface(), x, y), q = pixelAt(lit.surface(), x, y);
            // From x = 690 on lies the inventory strip, where the two pictures must match exactly,
            // with no allowance for rounding.
            if (x >= 690) {
                stripChanged += !(p == q);
                continue;
            }
            // The back button, the options and walkthrough buttons lie above the room area.
            if ((x < 60 && y > 345) || (x > 470 && y < 60)) continue;
            // One step of difference per channel is allowed, because the renderer and brightened()
            // may round the same value differently.
            if (std::abs(q.r - brightened(p.r)) > 1 || std::abs(q.g - brightened(p.g)) > 1 ||
                std::abs(q.b - brightened(p.b)) > 1)
                ++offRule;
        }
    EXPECT_EQ(offRule, 0);
    EXPECT_EQ(stripChanged, 0);
}

// Nothing pale shows between a gargoyle's left foot and its body, above bowl II
// (claws tucked behind the feet once peeked out there as a white sliver).
TEST_F(Room13Picture, NoPaleSliverBesideTheGargoylesLeftFoot) {
    // The wood would cover part of the right gargoyle. With it cleared, both gargoyles can be
    // checked with the same window of pixels.
    clearWood();
    for (const char* gargoyle : {"leftGargoyle", "rightGargoyle"}) {
        SCOPED_TRACE(gargoyle);
        go(gargoyle);
        lit.render(*stage, 800, 405);
        int pale = 0;
        // Unlike the brightening check this looks at every pixel of a 26 by 22 window, since a
        // sliver could slip between samples taken three apart.
        for (int y = 228; y < 250; ++y)
            for (int x = 318; x < 344; ++x) {
                Px p = pixelAt(lit.surface(), x, y);
                // A pixel counts as pale only when all three channels are high. The limits apply
                // to the brightened picture: 205 there corresponds to about 158 in the art before
                // brightening, and 195 to 150.
                pale += p.r > 205 && p.g > 205 && p.b > 195;
            }
        EXPECT_EQ(pale, 0);
        back();
    }
}

TEST_F(Room13Picture, ThePapersZoomViewIsNotBrightened) {
    // The paper must be taken along with the book, because selecting it is what opens the zoom
    // view.
    takeFireBook(true);
    select("ItemPaper");
    Ref zoom = escapes::ModalManager::topView();
    ASSERT_TRUE(zoom);
    EXPECT_EQ(zoom->shortClassName(), "ItemPaperZoom");
    renderBoth();
    // The area to compare comes from where the view is really drawn, so the test follows the paper
    // if its size or place changes.
    runtime::Rect r = zoom->drawnStageBounds();
    long changed = 0, looked = 0;
    // Inside the paper's ragged, half-transparent edge.
    for (int y = int(r.y) + 12; y < int(r.y + r.h) - 12; y += 3)
        for (int x = int(r.x) + 12; x < int(r.x + r.w) - 12; x += 3, ++looked)
            changed += !(pixelAt(plain.surface(), x, y) == pixelAt(lit.surface(), x, y));
    // Guards against an empty comparison: if the bounds came out tiny or off, the loops would look
    // at nothing and the next check would pass without proving anything.
    EXPECT_GT(looked, 1000);
    EXPECT_EQ(changed, 0);
}

// --- the staff ----------------------------------------------------------------

// The socket takes the staff, then the diamond, then a book; anything else,
// or the right thing too early, changes nothing and plays nothing.
TEST_F(Room13Test, TheStaffSpotIgnoresWhatComesTooEarlyOrIsNoBook) {
    // One attempt at the staff spot: how far the staff has been built up, and what is then offered
    // to it.
    struct Case {
        const char* what;
        int standing;  // 0 nothing, 1 the staff, 2 the staff and the diamond
        const char* item;  // "" for none
    };
    const Case cases[] = {
        {"empty-handed, empty socket", 0, ""},
        {"the diamond before the staff", 0, "ItemDiamond"},
        {"a book before the staff", 0, "ItemFireBook"},
        {"earth on the socket", 0, "ItemGround"},
        {"a book before the diamond", 1, "ItemFireBook"},
        {"earth on the staff", 1, "ItemGround"},
        {"empty-handed, crowned staff", 2, ""},
        {"earth on the crowned staff", 2, "ItemGround"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case needs a fresh room, because the staff and the diamond cannot be taken back
        // once placed.
        restart();
        // All the items are gathered before anything is placed, so that each case can offer any of
        // them, whatever is standing.
        takeFromFloor();
        takeFireBook();
        if (c.standing >= 1) {
            select("ItemStaff");
            press(part(main(), "staffSpot"));
        }
        if (c.standing >= 2) {
            select("ItemDiamond");
            press(part(main(), "staffSpot"));
        }
        if (*c.item) select(c.item);
        // Empties the sound log, so that picking up, selecting and placing do not count as sounds
        // of the click under test.
        soundsStarted();
        // Taken after the selection, so that choosing the item is not itself seen as a change.
        auto before = snapshot();
        press(part(main(), "staffSpot"));
        // Waits before comparing, so that an effect that only comes later, like a spell after its
        // reading, would be caught too.
        settle();
        EXPECT_EQ(snapshot(), before);
        EXPECT_TRUE(soundsStarted().empty());
    }
}

// Runs each of its tests with the sound on and off, because the time at which a spell arrives
// depends on it.
class Room13Sounds : public Room13Test, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        Room13Test::SetUp();
        escapes::SoundManager::setSoundsEnabled(GetParam());
    }
    bool on() const { return GetParam(); }
};

// Each book is used up at once and its spell comes when the reading has been
// heard (at once with the sound off); the unlock book wakes the doors at once.
TEST_P(Room13Sounds, ABooksSpellComesWhenTheReadingEnds) {
    // The waiting time is taken from the sound itself, so the test keeps to the recording's length
    // if that is changed.
    const double readMs = art::SoundLibrary::shared().load(READ)->lengthMs();
    crownStaff();
    takeFireBook();
    // A book, the spell it gives and the moves that bring the book into hand.
    struct Book {
        const char* book;
        const char* spell;
        std::function<void()> reach;
    };
    // The rows share one room and depend on their order: each starts where the one before ended.
    // The water row spends the fire spell just read, and the unlock row needs the water spell.
    const Book books[] = {
        {"ItemFireBook", "ItemFireSpell", [] {}},
        {"ItemWaterBook", "ItemWaterSpell", [this] {
             go("leftGargoyle");
             fillBowl("SceneLeftGargoyle", 1, "ItemFireSpell");
             fillBowl("SceneLeftGargoyle", 2, "ItemFireSpell");
             fillBowl("SceneLeftGargoyle", 3, "ItemGround");
             settle();
             press(part("SceneLeftGargoyle", "leftPart"));
             press(part("SceneLeftGargoyle", "waterBook"));
             back();
         }},
        {"ItemUnlockedBook", "ItemUnlockSpell", [this] {
             clearWood();
             go("rightGargoyle");
             fillBowl("SceneRightGargoyle", 1, "ItemGround");
             fillBowl("SceneRightGargoyle", 2, "ItemGround");
             fillBowl("SceneRightGargoyle", 3, "ItemWaterSpell");
             settle();
             press(part("SceneRightGargoyle", "rightPart"));
             back();
             takeUnlockBook();
         }},
    };
    for (const Book& b : books) {
        SCOPED_TRACE(b.book);
        b.reach();
        select(b.book);
        soundsStarted();
        press(part(main(), "staffSpot"));
        // Checked before any time passes: the book is gone at once, even while its spell is still
        // on the way.
        EXPECT_FALSE(held(b.book));
        EXPECT_EQ(levelSounds(), on() ? std::vector<std::string>{READ} : std::vector<std::string>{});
        EXPECT_EQ(part(main(), "doors")->mouseEnabled(), std::string(b.book) == "ItemUnlockedBook");
        // With the sound off there is no reading to wait for, so the spell must already be here.
        EXPECT_EQ(held(b.spell) != nullptr, !on());
        // The diamond flares for a moment, with the sound on or off, and the spell keeps its time.
        Ref glow = part(main(), "_staffGlow");
        EXPECT_TRUE(glow->visible());
        // Stops one millisecond short and then takes the last one, which pins the end of the glow
        // to the exact millisecond.
        timers.advanceBy(Room13::STAFF_GLOW_MS - 1);
        EXPECT_TRUE(glow->visible());
        timers.advanceBy(1);
        EXPECT_FALSE(glow->visible());
        if (on()) {
            // The glow's time has already passed, so only the rest is waited for, less one
            // millisecond. For a reading of 1700 ms the clock stands at 1699 here, and the step
            // after it reaches 1700. This needs a reading longer than the glow.
            timers.advanceBy(readMs - Room13::STAFF_GLOW_MS - 1);
            EXPECT_FALSE(held(b.spell));
            timers.advanceBy(1);
        }
        EXPECT_TRUE(held(b.spell));
    }
}

// The doors: dead until the unlock book is read; then live, but opened only
// by the spell once it has come; the next click leaves the room.
TEST_P(Room13Sounds, TheDoorsOpenOnlyToTheUnlockSpell) {
    openRight();
    takeUnlockBook();
    EXPECT_FALSE(isClickable(part(main(), "doors")));
    select("ItemUnlockedBook");
    press(part(main(), "staffSpot"));
    ASSERT_TRUE(isClickable(part(main(), "doors")));
    // Only with the sound on is there a time when the doors are live but the spell has not come. A
    // click then must change nothing; afterwards the reading is allowed to end.
    if (on()) {
        auto before = snapshot();
        press(part(main(), "doors"));
        EXPECT_EQ(snapshot(), before);
        settle();
    }
    press(part(main(), "doors"));  // empty-handed, the spell held
    EXPECT_FALSE(part(main(), "_exitVisible")->visible());
    EXPECT_EQ(finishedCount, 0);
    select("ItemUnlockSpell");
    soundsStarted();
    press(part(main(), "doors"));
    EXPECT_EQ(levelSounds(), on() ? std::vector<std::string>{PORTAL} : std::vector<std::string>{});
    EXPECT_TRUE(part(main(), "_exitVisible")->visible());
    EXPECT_FALSE(held("ItemUnlockSpell"));
    // Opening the doors does not yet end the level; only the next click, through the open doors,
    // does.
    EXPECT_EQ(finishedCount, 0);
    press(part(main(), "doors"));
    EXPECT_EQ(finishedCount, 1);
}

TEST_P(Room13Sounds, FromTheStaffOnTheFloorOutOfTheDoors) {
    openRight();
    takeUnlockBook();
    read("ItemUnlockedBook");
    select("ItemUnlockSpell");
    press(part(main(), "doors"));
    press(part(main(), "doors"));
    EXPECT_EQ(finishedCount, 1);
    EXPECT_TRUE(room->inventory().items().empty());

    // Nothing read the log earlier in this test, so it holds the whole play in order. With the
    // sound off the list stays empty. The paper's sound is missing because the paper is picked up
    // here but never selected.
    std::vector<std::string> expected;
    if (on())
        expected = {PLACE_SOFT, MAGIC, READ, FIRE, FIRE, DIRT,  DRAWER, READ, BRICK, BRICK, BRICK,
                    DIRT,       DIRT,  WATER, DRAWER, PLACE, PLACE, CHEST, READ, PORTAL};
    EXPECT_EQ(levelSounds(), expected);
    // Lets everything still pending run out first, so this checks that a finished room is freed,
    // not one with work outstanding.
    settle();
    expectRoomFreed();
}

// Bool() supplies false and then true, and the lambda turns them into readable endings for the
// test names.
INSTANTIATE_TEST_SUITE_P(Sounds, Room13Sounds, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "SoundsOn" : "SoundsOff"; });

// --- the gargoyles ----------------------------------------------------------------

// A bowl shows the last thing put in it: what each item does to a bowl that
// already holds something, in both gargoyles.
TEST_F(Room13Test, ABowlShowsWhatWasPutInItLast) {
    // The items are put into bowl 2 only, so no row can complete an answer and the gargoyle has to
    // stay shut throughout.
    struct Case {
        const char* gargoyle;
        std::vector<const char*> items;  // put one after another in bowl 2
        const char* shows;               // "" for nothing
        std::vector<std::string> sounds;
    };
    // The rows hold these very pointers, which is why c.gargoyle == L below may compare addresses.
    // A row with the name written out as its own literal might not compare equal.
    const char* L = "SceneLeftGargoyle";
    const char* R = "SceneRightGargoyle";
    const Case cases[] = {
        {L, {"ItemGround"}, "Ground", {DIRT}},
        {L, {"ItemFireSpell"}, "Fire", {FIRE}},
        {L, {"ItemGround", "ItemFireSpell"}, "Fire", {DIRT, FIRE}},
        {L, {"ItemFireSpell", "ItemGround"}, "Ground", {FIRE, DIRT}},
        {L, {"ItemFireSpell", "ItemGround", "ItemFireSpell", "ItemGround"}, "Ground", {FIRE, DIRT, FIRE, DIRT}},
        {L, {"ItemWaterSpell"}, "", {}},
        {L, {"ItemFireSpell", "ItemWaterSpell"}, "Fire", {FIRE}},
        {L, {"ItemLeftPart"}, "", {}},
        {R, {"ItemWaterSpell"}, "Water", {WATER}},
        {R, {"ItemFireSpell", "ItemWaterSpell"}, "Water", {FIRE, WATER}},
        {R, {"ItemWaterSpell", "ItemGround"}, "Ground", {WATER, DIRT}},
        {R, {"ItemGround", "ItemFireSpell"}, "Fire", {DIRT, FIRE}},
        {R, {"ItemFireSpell", "ItemWaterSpell", "ItemFireSpell"}, "Fire", {FIRE, WATER, FIRE}},
        {R, {"ItemGround", "ItemLeftPart"}, "Ground", {DIRT}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.gargoyle) + " after " + std::to_string(c.items.size()) + " items, last " +
                     c.items.back());
        restart();
        // The left bowls are tried before that gargoyle has opened, so the water spell has to be
        // slipped in early. For the right ones, play has already supplied everything.
        if (c.gargoyle == L) {
            takeFireSpell();
            giveWaterSpellEarly();
            go("leftGargoyle");
        } else {
            readyForTheRight();
            go("rightGargoyle");
        }
        // Drops the sounds of the preparation, which include drops of earth and fire of their own
        // on the right-hand side.
        levelSounds();
        for (const char* item : c.items) fillBowl(c.gargoyle, 2, item);
        EXPECT_EQ(levelSounds(), c.sounds);
        for (const char* substance : {"Ground", "Fire", "Water"}) {
            // The left gargoyle has no water picture to ask for, as water does nothing in its
            // bowls.
            if (c.gargoyle == L && std::string(substance) == "Water") continue;
            EXPECT_EQ(shows(c.gargoyle, 2, substance), c.shows == std::string(substance)) << substance;
            // Bowl 1 was never filled, so a picture there would mean that the wrong bowl had been
            // changed.
            EXPECT_FALSE(shows(c.gargoyle, 1, substance)) << substance;
        }
        // The main view's small bowls show the same: earth, flames or water.
        const std::string side = c.gargoyle == L ? "_left" : "_right";
        for (auto [substance, inMain] : {std::pair{"Ground", "Earth"}, {"Fire", "Fire"}, {"Water", "Water"}}) {
            if (c.gargoyle == L && std::string(substance) == "Water") continue;
            EXPECT_EQ(part(main(), side + inMain + "2")->visible(), c.shows == std::string(substance)) << inMain;
            EXPECT_FALSE(part(main(), side + inMain + "1")->visible()) << inMain;
        }
        // A filled bowl stays open to the mouse, so its contents can be replaced until the answer
        // is complete.
        EXPECT_TRUE(isClickable(spot(c.gargoyle, 2)));
        settle();
        EXPECT_FALSE(part(c.gargoyle, "_open")->visible());
    }
}

// A gargoyle stops listening on the click that puts its answer in the bowls,
// whatever was selected then, and opens 300 ms later; the order of the bowls
// does not matter, only what lies in them.
TEST_F(Room13Test, AGargoyleOpensThreeHundredMillisecondsAfterItsAnswer) {
    struct Case {
        const char* gargoyle;
        std::vector<std::pair<int, const char*>> fills;  // the last one completes the answer
        std::vector<const char*> contents;
    };
    // The longer rows pass through wrong fillings first. In the second, bowls 1 to 3 hold earth,
    // fire, earth after four moves; only the fifth, fire into bowl 1, makes fire, fire, earth.
    const Case cases[] = {
        {"SceneLeftGargoyle",
         {{1, "ItemFireSpell"}, {2, "ItemFireSpell"}, {3, "ItemGround"}},
         {"_open", "leftPart", "waterBook"}},
        {"SceneLeftGargoyle",
         {{3, "ItemFireSpell"}, {3, "ItemGround"}, {2, "ItemFireSpell"}, {1, "ItemGround"}, {1, "ItemFireSpell"}},
         {"_open", "leftPart", "waterBook"}},
        {"SceneRightGargoyle",
         {{1, "ItemGround"}, {2, "ItemGround"}, {3, "ItemWaterSpell"}},
         {"_open", "rightPart"}},
        {"SceneRightGargoyle",
         {{3, "ItemWaterSpell"}, {1, "ItemFireSpell"}, {2, "ItemGround"}, {1, "ItemGround"}},
         {"_open", "rightPart"}},
    };
    for (const Case& c : cases) {
        const bool left = std::string(c.gargoyle) == "SceneLeftGargoyle";
        SCOPED_TRACE(std::string(c.gargoyle) + ", " + std::to_string(c.fills.size()) + " fills");
        restart();
        if (left) {
            takeFireSpell();
            go("leftGargoyle");
        } else {
            readyForTheRight();
            go("rightGargoyle");
        }
        for (std::size_t i = 0; i < c.fills.size(); ++i) {
            fillBowl(c.gargoyle, c.fills[i].first, c.fills[i].second);
            const bool last = i + 1 == c.fills.size();
            // All three bowls are checked after each fill: they must stay live up to the last one
            // and go dead together with it, before the gargoyle opens.
            for (int n = 1; n <= 3; ++n) EXPECT_EQ(isClickable(spot(c.gargoyle, n)), !last) << "fill " << i << " bowl " << n;
        }
        soundsStarted();
        // At 299 ms nothing may show, neither in the close view nor in the hall; the next
        // millisecond must bring everything at once.
        timers.advanceBy(299);
        for (const char* child : c.contents) EXPECT_FALSE(part(c.gargoyle, child)->visible()) << child;
        EXPECT_FALSE(part(main(), left ? "_leftOpen" : "_rightOpen")->visible());
        timers.advanceBy(1);
        for (const char* child : c.contents) EXPECT_TRUE(part(c.gargoyle, child)->visible()) << child;
        EXPECT_TRUE(part(main(), left ? "_leftOpen" : "_rightOpen")->visible());
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{DRAWER});
        // With one gargoyle open the earth and the spell stay; with both, they go.
        EXPECT_EQ(held("ItemGround") != nullptr, left);
        // The left rows open the first gargoyle and the right rows the second, so "left" also
        // tells whether the spell is still needed.
        EXPECT_EQ(held("ItemFireSpell") != nullptr, left);
        settle();
        // Any further sound after this would mean that the gargoyle had opened a second time.
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{});
    }
}

// When the second gargoyle opens, the earth, both spells and the paper leave
// the inventory, whichever of them is selected; the parts and books stay.
TEST_F(Room13Test, TheSecondGargoyleTakesAwayTheEarthTheSpellsAndThePaper) {
    // Each row leaves a different item in hand when the gargoyle opens, since removing the
    // selected item must also clear the selection.
    for (const char* selected : {"", "ItemGround", "ItemFireSpell", "ItemWaterSpell", "ItemPaper", "ItemLeftPart"}) {
        SCOPED_TRACE(std::string("selected: ") + selected);
        restart();
        solveRight();
        // After solveRight the water spell is still selected from the last bowl, so that row needs
        // no click. Selecting it again would let go of it.
        if (*selected && room->inventory().selectedItem() != held(selected)) select(selected);
        if (!*selected && room->inventory().selectedItem()) clickItem(room->inventory().selectedItem()->shortClassName());
        const bool paperZoom = std::string(selected) == "ItemPaper";
        EXPECT_EQ(escapes::ModalManager::layerCount(), paperZoom ? 1u : 0u);
        timers.advanceBy(300);
        EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemLeftPart"}));
        // Nothing stays selected in any of the rows, not even the left part, although that item
        // remains in the inventory.
        EXPECT_EQ(room->inventory().selectedItem(), nullptr);
        // The paper's zoom view goes with the paper.
        EXPECT_EQ(escapes::ModalManager::layerCount(), 0u);
        press(part("SceneRightGargoyle", "rightPart"));
        EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemLeftPart", "ItemRightPart"}));
    }
}

TEST_F(Room13Test, TheWoodTakesExactlyThreeClicks) {
    // The inner loop's p > click says that the pieces go from first to last: after the first click
    // piece 1 is gone and pieces 2 and 3 remain.
    go("rightGargoyle");
    Ref woods = part("SceneRightGargoyle", "woods");
    const char* pieces[] = {"_wood1", "_wood2", "_wood3"};
    for (int click = 0; click < 3; ++click) {
        SCOPED_TRACE("click " + std::to_string(click + 1));
        soundsStarted();
        press(woods);
        EXPECT_EQ(soundsStarted(), std::vector<std::string>{BRICK});
        for (int p = 0; p < 3; ++p) EXPECT_EQ(part("SceneRightGargoyle", pieces[p])->visible(), p > click) << pieces[p];
        // The hall follows along one layer at a time: "_wood1" goes with the first click, "_wood2"
        // with the second and "_wood" with the third.
        EXPECT_FALSE(part(main(), "_wood1")->visible());
        EXPECT_EQ(part(main(), "_wood2")->visible(), click < 1);
        EXPECT_EQ(part(main(), "_wood")->visible(), click < 2);
        EXPECT_EQ(woods->mouseEnabled(), click < 2);
        // The bowls come free only with the last piece; one left standing still covers all three.
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(isClickable(spot("SceneRightGargoyle", n)), click == 2) << n;
    }
    // The wood is cleared away, not collected, so it must leave nothing in the inventory.
    EXPECT_TRUE(room->inventory().items().empty());
    soundsStarted();
    tap(woods);
    EXPECT_TRUE(soundsStarted().empty());
}

// --- the pedestal ---------------------------------------------------------------

TEST_F(Room13Test, ThePedestalOpensOnTheSecondPartInEitherOrder) {
    const std::pair<const char*, const char*> leftPart{"ItemLeftPart", "leftPartSpot"};
    const std::pair<const char*, const char*> rightPart{"ItemRightPart", "rightPartSpot"};
    for (bool leftFirst : {true, false}) {
        SCOPED_TRACE(leftFirst ? "left first" : "right first");
        restart();
        openRight();
        // Each pair holds a part and the spot it belongs on, so swapping the pairs is enough to
        // play the other order.
        auto first = leftFirst ? leftPart : rightPart, second = leftFirst ? rightPart : leftPart;
        go("leftPedestal");
        // A part on the other half's spot: nothing.
        select(second.first);
        // Taken with the part already selected, so that only the press on the wrong spot is being
        // judged.
        auto before = snapshot();
        press(part("ScenePuzzle", first.second));
        EXPECT_EQ(snapshot(), before);
        select(first.first);
        levelSounds();
        press(part("ScenePuzzle", first.second));
        EXPECT_EQ(levelSounds(), std::vector<std::string>{PLACE});
        // A spot that has taken its part no longer accepts clicks, while the pedestal stays shut
        // until the other is filled.
        EXPECT_FALSE(isClickable(part("ScenePuzzle", first.second)));
        EXPECT_FALSE(part("ScenePuzzle", "_open")->visible());
        EXPECT_FALSE(part(main(), "_pedestalOpen")->visible());
        EXPECT_EQ(part("ScenePuzzle", "_leftPartVisible")->visible(), leftFirst);
        EXPECT_EQ(part(main(), "_pedestalLeftPart")->visible(), leftFirst);
        EXPECT_EQ(part(main(), "_pedestalRightPart")->visible(), !leftFirst);
        select(second.first);
        press(part("ScenePuzzle", second.second));
        // The log was emptied by the check after the first part, so both sounds belong to this one
        // press: the part being laid, then the pedestal opening.
        EXPECT_EQ(levelSounds(), (std::vector<std::string>{PLACE, CHEST}));
        for (const char* child : {"_leftPartVisible", "_rightPartVisible", "_open", "unlockSpellBook"})
            EXPECT_TRUE(part("ScenePuzzle", child)->visible()) << child;
        EXPECT_TRUE(part(main(), "_pedestalOpen")->visible());
        press(part("ScenePuzzle", "unlockSpellBook"));
        // Both parts were used up when they were laid, so the book is the only thing left in hand.
        EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemUnlockedBook"});
        EXPECT_FALSE(isClickable(part("ScenePuzzle", "unlockSpellBook")));
    }
}

// --- the paper and the fire book ------------------------------------------------

TEST_F(Room13Test, ThePaperLiesUnderTheFireBookAndIsReadInItsZoomView) {
    go("book");
    EXPECT_FALSE(isClickable(part("SceneFireBook", "paper")));
    press(part("SceneFireBook", "fireBook"));
    EXPECT_EQ(heldNames(), std::vector<std::string>{"ItemFireBook"});
    // The hall shows the same change: the book disappears from it and the paper beneath comes into
    // view.
    EXPECT_FALSE(part(main(), "_book")->visible());
    EXPECT_TRUE(part(main(), "_paper")->visible());
    EXPECT_FALSE(isClickable(part("SceneFireBook", "fireBook")));
    press(part("SceneFireBook", "paper"));
    EXPECT_EQ(heldNames(), (std::vector<std::string>{"ItemFireBook", "ItemPaper"}));
    EXPECT_FALSE(part(main(), "_paper")->visible());
    // Drops the log of the taking, so that only the selection is heard below; levelSounds then
    // leaves out the general select sound.
    soundsStarted();
    select("ItemPaper");
    EXPECT_EQ(levelSounds(), std::vector<std::string>{PAPER});
    ASSERT_TRUE(escapes::ModalManager::topView());
    EXPECT_EQ(escapes::ModalManager::topView()->shortClassName(), "ItemPaperZoom");
}

// --- solvability ----------------------------------------------------------------

TEST_F(Room13Test, AnItemLostOnTheWayIsReported) {
    EXPECT_TRUE(room->checkSolvable().empty());
    // An item and the moves that lead to a point where it is held and still needed, so that losing
    // it there breaks the play.
    struct Case {
        const char* item;
        std::function<void()> reach;
    };
    const Case cases[] = {
        {"ItemStaff", [this] { takeFromFloor(); }},
        {"ItemGround", [this] { openLeft(); }},
        {"ItemFireSpell", [this] {
             crownStaff();
             takeFireBook();
             read("ItemFireBook");
         }},
        {"ItemWaterBook", [this] { openLeft(); }},
        {"ItemLeftPart", [this] { openRight(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        restart();
        c.reach();
        EXPECT_TRUE(room->checkSolvable().empty());
        // Taken straight from the inventory, which play itself would not do at this point.
        room->inventory().removeItem(held(c.item));
        std::vector<std::string> broken = room->checkSolvable();
        // Has to stop the test if the list is empty, because the message further down reads its
        // first entry.
        ASSERT_FALSE(broken.empty());
        const std::string line = std::string(c.item) + " is lost";
        // The report must begin with the item's name, but other lines may stand beside it, since
        // one loss can make later steps impossible too.
        EXPECT_TRUE(std::any_of(broken.begin(), broken.end(), [&](const std::string& b) { return b.find(line) == 0; }))
            << broken.front();
    }
    // Played to the end, nothing is ever reported lost.
    restart();
    // The moves are written out instead of calling openRight, so that the check can be repeated
    // between the stages.
    openLeft();
    EXPECT_TRUE(room->checkSolvable().empty());
    read("ItemWaterBook");
    clearWood();
    go("rightGargoyle");
    fillBowl("SceneRightGargoyle", 1, "ItemGround");
    fillBowl("SceneRightGargoyle", 2, "ItemGround");
    fillBowl("SceneRightGargoyle", 3, "ItemWaterSpell");
    settle();
    press(part("SceneRightGargoyle", "rightPart"));
    back();
    EXPECT_TRUE(room->checkSolvable().empty());
    takeUnlockBook();
    read("ItemUnlockedBook");
    EXPECT_TRUE(room->checkSolvable().empty());
    select("ItemUnlockSpell");
    press(part(main(), "doors"));
    EXPECT_TRUE(room->checkSolvable().empty());
}

TEST_F(Room13Test, PendingReadingAndOpeningAreHarmlessAfterTheRoomIsGone) {
    crownStaff();
    takeFireBook();
    select("ItemFireBook");
    press(part(main(), "staffSpot"));
    // At this moment neither the book nor its spell is in the inventory, so the check has to know
    // about the reading in progress.
    EXPECT_FALSE(room->checkSolvable().size()) << "a spell on its way is not lost";
    expectRoomFreed();
    // Runs the time on with the room already gone; a late callback that still reached for the room
    // would fail here.
    settle();
}

// The room's own sounds: short, not harsh, silent at both ends, of the lengths the recipes say.
TEST(Room13SoundsShipped, RenderWithinLimits) {
    const std::pair<const char*, double> sounds[] = {{"room13/sounds/SoundDirtDrop", 600},
                                                     {"room13/sounds/SoundSpellBookRead", 1700},
                                                     {"room13/sounds/SoundWoodBrickRemove", 450}};
    // A library of the test's own, read from the shipped art folder.
    art::SoundLibrary lib(std::filesystem::path(GLIM_ASSET_DIR) / "art");
    for (auto [cls, ms] : sounds) {
        SCOPED_TRACE(cls);
        auto pcm = lib.load(cls);
        EXPECT_NEAR(pcm->lengthMs(), ms, 0.05);
        auto levels = art::measureLevels(pcm->samples);
        // The loudest point has to lie between about -6 and -3 dB; the extra hundredth on each
        // side allows for rounding in the measurement.
        EXPECT_LE(levels.peakDb, -2.99);
        EXPECT_GE(levels.peakDb, -6.01);
        // A peak alone could come from a single spike, so the average level is checked as well,
        // which rules out a nearly silent sound.
        EXPECT_GT(levels.rmsDb, -40.0);
        // The first and last samples must be exactly zero, since starting or stopping at any other
        // value would be heard as a click.
        EXPECT_EQ(pcm->samples.front(), 0.0f);
        EXPECT_EQ(pcm->samples.back(), 0.0f);
    }
}

}  // namespace

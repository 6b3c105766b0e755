// The three puzzle widgets on containers placed in a registered scene, played
// through real clicks.
#include "EngineTestSupport.h"

#include "core/Assert.h"
#include "escapes/CodePuzzle.h"
#include "escapes/RotationPuzzle.h"
#include "escapes/SubstitutionPuzzle.h"

using namespace enginetest;
using escapes::CodePuzzle;
using escapes::PuzzleWidget;
using escapes::RotationPuzzle;
using escapes::SubstitutionPuzzle;

namespace {

// Plays the code, rotation and substitution puzzles by clicking their pieces, and checks when each
// counts as solved and when it announces COMPLETE. The fixture prepares an empty container in an
// unregistered scene; a test first adds clips, dials or boxes, then registers the scene, then
// builds the widget on the container. That order matters, because registration turns the container
// into a single button and the widget gives the pieces their own clicks back. With a click sound
// set, COMPLETE waits for the sound to end, so those tests call settle before they count it.
const std::string CLICK_SOUND = "shared/sounds/SoundStoneButton";
const std::string DONE_SOUND = "shared/sounds/SoundMagic";

class PuzzleWidgetTest : public EngineTest {
protected:
    // The scene is built here but left unregistered, because a test has to fill the container with
    // its pieces before registerScene is called.
    void SetUp() override {
        EngineTest::SetUp();
        room = putRoomOnStage();
        main = scene("test/scenes/SceneMain");
        pieces = std::make_shared<runtime::DisplayNode>();
        pieces->setName("pieces");
        pieces->setPosition(100, 100);
        main->addChild(pieces);
    }
    // Registration makes the container one button, as the art's scene would.
    void registerScene() {
        room->addScene(main);
        ASSERT_FALSE(pieces->childrenMouseEnabled());
    }
    // Each inner list is one clip, with one label per frame and an empty string for a frame
    // without a label. The clips stand 60 apart, in index order.
    void addClips(std::vector<std::vector<std::string>> labels) {
        for (std::size_t i = 0; i < labels.size(); ++i)
            pieces->addChild(clip("c" + std::to_string(i), labels[i], 60.0 * static_cast<double>(i), 0));
    }
    void addBoxes(int n) {
        for (int i = 0; i < n; ++i) pieces->addChild(box("p" + std::to_string(i), 100.0 * i, 0, 80, 80));
    }
    // Pieces that turn about their centres, so a turned piece covers no neighbour.
    void addDials(int n) {
        for (int i = 0; i < n; ++i) {
            auto dial = std::make_shared<runtime::DisplayNode>();
            dial->setName("d" + std::to_string(i));
            // The square is drawn from -40 to 40 round the dial's own origin, and the origin is
            // placed at 100 i + 40. Dial i therefore covers 100 i to 100 i + 80, the same span as
            // a box from addBoxes, and a quarter turn maps that square onto itself.
            dial->addChild(runtime::Shape::rectangle(runtime::Rect{-40, -40, 80, 80}, runtime::Color{0.5, 0.5, 0.5, 1}));
            dial->setPosition(100.0 * i + 40, 40);
            pieces->addChild(dial);
        }
    }
    // The cast is to a reference, so a piece that is not a clip throws std::bad_cast instead of
    // giving a null pointer.
    runtime::Clip& clipAt(std::size_t i) { return dynamic_cast<runtime::Clip&>(*pieces->childAt(i)); }

    std::shared_ptr<TestRoom> room;
    Ref main, pieces;
};

// --- CodePuzzle ------------------------------------------------------------

TEST_F(PuzzleWidgetTest, CodePieceCyclesThroughItsFrames) {
    addClips({{"", "", "", ""}});
    registerScene();
    CodePuzzle puzzle(pieces);
    EXPECT_TRUE(pieces->childrenMouseEnabled());
    for (int i = 0; i < 5; ++i) EXPECT_EQ(click(pieces->childAt(0)), pieces->childAt(0).get());
    EXPECT_EQ(clipAt(0).currentFrame(), 2) << "1 2 3 4 1 2";
}

TEST_F(PuzzleWidgetTest, CodePuzzleCompletesAfterItsClickSound) {
    // Both clips start on their first frame. The first needs one click to reach "right" and the
    // second needs two, so the third click solves the puzzle.
    addClips({{"", "right"}, {"", "", "right"}});
    registerScene();
    auto puzzle = std::make_shared<CodePuzzle>(pieces);
    puzzle->setOnPieceClickSound(CLICK_SOUND);
    puzzle->setOnPuzzleCompleteSound(DONE_SOUND);
    int completions = 0;
    std::size_t startsAtAnnouncement = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) {
        ++completions;
        // Recorded inside the listener, so that it can be compared with the final count. A
        // difference of one shows that the completion sound was not yet started when the listeners
        // ran.
        startsAtAnnouncement = startCount();
    });

    click(pieces->childAt(0));
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{CLICK_SOUND});
    click(pieces->childAt(1));
    click(pieces->childAt(1));  // now every piece shows "right"
    // Reading soundsStarted also empties it: the first click's sound was taken by the check above,
    // which leaves two here and not three.
    EXPECT_EQ(soundsStarted(), (std::vector<std::string>{CLICK_SOUND, CLICK_SOUND}));
    EXPECT_EQ(completions, 0) << "not before the click sound has ended";
    EXPECT_FALSE(pieces->mouseEnabled());
    EXPECT_FALSE(pieces->childrenMouseEnabled());

    // No piece reacts while the sound plays or afterwards.
    click(pieces->childAt(0));
    // The clip has two frames, so a click that still counted would have wrapped it back to frame
    // 1.
    EXPECT_EQ(clipAt(0).currentFrame(), 2);

    settle();
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(soundsStarted(), std::vector<std::string>{DONE_SOUND});
    EXPECT_EQ(startsAtAnnouncement, startCount() - 1) << "the completion sound starts after the announcement";
}

TEST_F(PuzzleWidgetTest, CodePuzzleWithEffectsOffCompletesInsideTheClick) {
    addClips({{"", "right"}});
    registerScene();
    auto puzzle = std::make_shared<CodePuzzle>(pieces);
    puzzle->setOnPieceClickSound(CLICK_SOUND);
    puzzle->setOnPuzzleCompleteSound(DONE_SOUND);
    escapes::SoundManager::setSoundsEnabled(false);
    int completions = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
    click(pieces->childAt(0));
    // There is no settle before this check: with effects off no sound end is waited for, so the
    // announcement must come before click returns.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(PuzzleWidgetTest, CodePuzzleWithoutSoundsCompletesAtOnce) {
    addClips({{"", "right"}, {"right", ""}});
    registerScene();
    auto puzzle = std::make_shared<CodePuzzle>(pieces);
    int completions = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
    // The second piece starts on "right": the first click on the first piece solves it.
    click(pieces->childAt(0));
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(soundsStarted().empty());
}

TEST_F(PuzzleWidgetTest, ADroppedWidgetLeavesItsPiecesInert) {
    addClips({{"", "right"}});
    registerScene();
    int completions = 0;
    {
        // The inner block holds the sole strong reference to the widget, so the closing brace
        // destroys it while the solving click's sound is still pending.
        auto puzzle = std::make_shared<CodePuzzle>(pieces);
        puzzle->setOnPieceClickSound(CLICK_SOUND);
        puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
        click(pieces->childAt(0));
        EXPECT_TRUE(PuzzleWidget::belongsToWidget(pieces->childAt(0).get()));
    }
    EXPECT_FALSE(PuzzleWidget::belongsToWidget(pieces->childAt(0).get()));
    settle();  // the click sound ends after the widget is gone
    EXPECT_EQ(completions, 0);
}

// --- RotationPuzzle --------------------------------------------------------

TEST_F(PuzzleWidgetTest, RotationPuzzleSolvedBySolutionAngles) {
    addDials(4);
    registerScene();
    auto puzzle = std::make_shared<RotationPuzzle>(pieces);
    puzzle->setSolution({90, 270, 180, 0});
    puzzle->setOnPieceClickSound(CLICK_SOUND);
    int completions = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
    puzzle->shuffleRotations();
    EXPECT_FALSE(puzzle->isSolved());

    // A piece reports its angle between -180 and 180, so the solution's 270 is read back as -90.
    // The other three targets are the same as in the solution.
    const double targets[] = {90, -90, 180, 0};
    for (std::size_t i = 0; i < 4; ++i) {
        Ref piece = pieces->childAt(i);
        // Four orientations lie 90 apart, so a piece needs at most three clicks. The limit of four
        // stops the loop if a piece does not turn as expected.
        for (int clicks = 0; piece->rotation() != targets[i] && clicks < 4; ++clicks) {
            double before = piece->rotation();
            click(piece);
            if (!puzzle->isComplete()) {
                double turned = piece->rotation() - before;
                // Turning on from 180 reads back as -90, a difference of -270, while the other
                // three steps differ by 90.
                EXPECT_TRUE(turned == 90 || turned == -270) << "one click, one step";
            }
        }
        EXPECT_EQ(piece->rotation(), targets[i]);
    }
    EXPECT_TRUE(puzzle->isComplete());
    EXPECT_EQ(completions, 0);
    settle();
    EXPECT_EQ(completions, 1);
}

TEST_F(PuzzleWidgetTest, RotationSolvedTest) {
    addDials(4);
    registerScene();
    RotationPuzzle puzzle(pieces);
    auto set = [&](std::vector<double> angles) {
        for (std::size_t i = 0; i < angles.size(); ++i) pieces->childAt(i)->setRotation(angles[i]);
    };
    set({0, 0, 0, 0});
    EXPECT_TRUE(puzzle.isSolved()) << "without a solution every angle must be 0";
    set({0, 360, -360, 90});
    // 360 and -360 are full turns and count as 0, so the 90 of the last piece alone keeps this
    // from being solved.
    EXPECT_FALSE(puzzle.isSolved());
    puzzle.setChildrenToIgnore({3});
    EXPECT_TRUE(puzzle.isSolved()) << "ignored pieces never block";

    puzzle.setSolution({90, 270, 180, 0});
    set({90, 270, 180, 45});
    // The angle set as 270 is stored as -90, so the solved test has to compare angles modulo a
    // full turn and not by plain equality.
    EXPECT_EQ(pieces->childAt(1)->rotation(), -90);
    EXPECT_TRUE(puzzle.isSolved()) << "-90 matches 270; piece 3 is ignored";
    set({90, 270, -180, 0});
    EXPECT_TRUE(puzzle.isSolved());
    set({90, 90, 180, 0});
    EXPECT_FALSE(puzzle.isSolved());
}

TEST_F(PuzzleWidgetTest, RotationPuzzleNeverStartsSolved) {
    // One piece, two orientations: half of all shuffles land on the solution.
    addDials(1);
    registerScene();
    // With two orientations the piece can stand at 0 or 180, and 180 is the solution. A shuffle
    // that may end solved would show 180 for some of these forty seeds, so each one has to end at
    // 0.
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        Core::Random::seed(seed);
        RotationPuzzle puzzle(pieces, 2);
        puzzle.setSolution({180});
        puzzle.shuffleRotations();
        EXPECT_EQ(pieces->childAt(0)->rotation(), 0) << "seed " << seed;
    }
}

TEST_F(PuzzleWidgetTest, RotationPieceWiredTwiceTurnsOncePerClick) {
    addDials(2);
    registerScene();
    RotationPuzzle puzzle(pieces, 4);
    puzzle.setChildrenToIgnore({1});
    puzzle.shuffleRotations();
    puzzle.shuffleRotations();
    Ref piece = pieces->childAt(0);
    double before = piece->rotation();
    // No solution is set, so 0 is the solved angle. Piece 1 is ignored, which leaves piece 0 as
    // the one that must be off 0 after a shuffle that may not end solved.
    ASSERT_NE(before, 0);
    click(piece);
    double after = piece->rotation();
    double turned = after - before;
    // Brings a step over the 180 mark back to a positive turn: 180 to -90 gives -270, and adding
    // 360 gives 90. A piece wired twice would have turned 180.
    if (turned < 0) turned += 360;
    EXPECT_EQ(turned, 90);
}

TEST_F(PuzzleWidgetTest, RotationSolutionOfTheWrongLength) {
    addDials(4);
    registerScene();
    RotationPuzzle puzzle(pieces);
    try {
        // Three angles for four pieces break the rule of one angle per piece, and the widget
        // answers with an AssertionError.
        puzzle.setSolution({0, 90, 180});
        ADD_FAILURE() << "no error";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Invalid solution.");
    }
}

// --- SubstitutionPuzzle ----------------------------------------------------

// Index i always stands where index i stood at construction (x = 100 i).
void expectPlacesKept(const Ref& pieces) {
    // Checks the rule that child order and position go together. Swapping one without the other
    // would leave some index at a place that is not its own.
    for (std::size_t i = 0; i < pieces->numChildren(); ++i) {
        EXPECT_EQ(pieces->childAt(i)->x(), 100.0 * static_cast<double>(i)) << "index " << i;
        EXPECT_EQ(pieces->childAt(i)->y(), 0);
    }
}

TEST_F(PuzzleWidgetTest, SubstitutionShuffleKeepsIndexAndPlaceTogether) {
    addBoxes(5);
    registerScene();
    SubstitutionPuzzle puzzle(pieces);
    // The solution is the order of names found at construction, taken before the constructor
    // shuffles the pieces. The names must therefore be distinct and in place before the widget is
    // built.
    EXPECT_EQ(puzzle.solution(), (std::vector<std::string>{"p0", "p1", "p2", "p3", "p4"}));
    EXPECT_TRUE(pieces->childrenMouseEnabled());
    expectPlacesKept(pieces);
    EXPECT_FALSE(puzzle.isSolved()) << "with this seed the shuffle moves something";
}

TEST_F(PuzzleWidgetTest, SubstitutionSelectEnlargesAboutTheCentre) {
    addBoxes(3);
    registerScene();
    SubstitutionPuzzle puzzle(pieces);
    Ref piece = pieces->childAt(1);
    std::string name = piece->name();
    click(piece);
    EXPECT_EQ(puzzle.selectedPiece(), piece);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1.1);
    EXPECT_DOUBLE_EQ(piece->scaleY(), 1.1);
    // At 1.1 the 80 wide box grows to 88. Half of the extra 8 goes to each side, so both
    // coordinates move back by 4.
    EXPECT_DOUBLE_EQ(piece->x(), 100 - 4);
    EXPECT_DOUBLE_EQ(piece->y(), -4);

    click(piece);  // reselecting puts it back and changes nothing else
    EXPECT_EQ(puzzle.selectedPiece(), nullptr);
    EXPECT_DOUBLE_EQ(piece->scaleX(), 1);
    EXPECT_EQ(pieces->childAt(1), piece);
    EXPECT_EQ(piece->name(), name);
    expectPlacesKept(pieces);
}

TEST_F(PuzzleWidgetTest, SubstitutionSwapExchangesPlacesAndOrder) {
    addBoxes(3);
    registerScene();
    SubstitutionPuzzle puzzle(pieces);
    Ref first = pieces->childAt(0);
    Ref third = pieces->childAt(2);
    click(first);
    click(third);
    EXPECT_EQ(pieces->childAt(0), third);
    EXPECT_EQ(pieces->childAt(2), first);
    EXPECT_DOUBLE_EQ(first->scaleX(), 1);
    EXPECT_DOUBLE_EQ(third->scaleX(), 1);
    expectPlacesKept(pieces);
}

TEST_F(PuzzleWidgetTest, SubstitutionSolvedByClicksThenInert) {
    addBoxes(4);
    registerScene();
    auto puzzle = std::make_shared<SubstitutionPuzzle>(pieces);
    int completions = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
    const auto& solution = puzzle->solution();
    for (std::size_t i = 0; i < solution.size(); ++i) {
        // Each round puts the right piece at index i by selecting it and then clicking whatever
        // stands there. Earlier indexes are already right, so the wanted piece comes from a later
        // one and no finished place is disturbed.
        if (pieces->childAt(i)->name() == solution[i]) continue;
        Ref wanted = pieces->childByName(solution[i]);
        click(wanted);
        click(pieces->childAt(i));
    }
    EXPECT_TRUE(puzzle->isSolved());
    // No settle is needed, because without a click sound the last swap announces completion within
    // the click.
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(soundsStarted().empty()) << "the substitution puzzle is silent";
    EXPECT_FALSE(pieces->mouseEnabled());
    EXPECT_FALSE(pieces->childrenMouseEnabled());
    Ref piece = pieces->childAt(0);
    // The container takes no mouse input after completion, so the click lands on some other node
    // and the piece is not enlarged.
    EXPECT_NE(click(piece), piece.get());
    EXPECT_EQ(piece->scaleX(), 1);
    EXPECT_EQ(completions, 1);
}

TEST_F(PuzzleWidgetTest, SubstitutionThatStartsSolvedCompletesOnTheFirstSelectAndRelease) {
    addBoxes(3);
    registerScene();
    std::shared_ptr<SubstitutionPuzzle> puzzle;
    for (uint64_t seed = 1; seed < 200 && !(puzzle && puzzle->isSolved()); ++seed) {
        // The old widget goes before the pieces are moved, so that it is not attached to them
        // while their order is rebuilt.
        puzzle.reset();
        for (std::size_t i = 0; i < 3; ++i) {  // back to the starting order for the next try
            Ref p = pieces->childByName("p" + std::to_string(i));
            p->setPosition(100.0 * static_cast<double>(i), 0);
            // Adding a child that is already in the container moves it to the end, so doing this
            // for p0, p1 and p2 in turn restores that order. The next widget then records the same
            // solution again.
            pieces->addChild(p);
        }
        Core::Random::seed(seed);
        puzzle = std::make_shared<SubstitutionPuzzle>(pieces);
    }
    ASSERT_TRUE(puzzle->isSolved());
    int completions = 0;
    puzzle->addEventListener(PuzzleWidget::COMPLETE, [&](runtime::Event&) { ++completions; });
    click(pieces->childAt(1));
    EXPECT_EQ(completions, 0);
    // Releasing the selected piece also runs the solved test, so a puzzle that was shuffled into
    // its own solution can still be finished without a swap.
    click(pieces->childAt(1));
    EXPECT_EQ(completions, 1);
}

}  // namespace

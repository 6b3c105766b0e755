// Every clickable thing of every level takes a click anywhere on what a player
// sees as that object: between a grate's bars, on a key's ring, inside a chain's links.
//
// For each scene of a level (at the start of play) and each close-up a click on
// a scene opens, every click target (a visible, mouse-enabled node the room
// marks with the hand cursor; in a close-up, each named child) is sampled on a
// grid over what it draws on the stage. The share of points where the stage's
// hit test delivers the click to it (or to something inside it) must be at
// least THIN_SHARE. Where the drawing is thin (bars, strokes, rings) an
// invisible hit area in the art fills it in (docs/art.md). Those left thin on
// purpose are listed in THIN with a reason; the list is kept true: an entry that
// is no longer thin, or no longer exists, fails too.
//
// A target hidden at the start, or covered by design by a bigger one until a step
// takes that away, is measured by its own hit shape alone.
//
// A hit area must not reach over a neighbour: no click target may take the
// clicks on more than MOST_TAKEN of the box of another target of the same view
// (that it does not hold or lie in) at points where that other one lies.
#include <algorithm>
#include <functional>
#include <iostream>
#include <iomanip>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "EngineTestSupport.h"
#include "escapes/LevelRoom.h"
#include "levels/Room1.h"
#include "levels/Room10.h"
#include "levels/Room11.h"
#include "levels/Room12.h"
#include "levels/Room13.h"
#include "levels/Room14.h"
#include "levels/Room15.h"
#include "levels/Room16.h"
#include "levels/Room17.h"
#include "levels/Room18.h"
#include "levels/Room2.h"
#include "levels/Room3.h"
#include "levels/Room4.h"
#include "levels/Room5.h"
#include "levels/Room6.h"
#include "levels/Room7.h"
#include "levels/Room8.h"
#include "levels/Room9.h"

using namespace enginetest;
using runtime::DisplayNode;
using runtime::Point;
using runtime::Rect;

namespace {

// The least share of a target's drawn box that must take its clicks. A disc
// fills 0.79 of its box, a triangle or a chest seen from the side at least half;
// an object drawn as bars, strokes, a ring or legs on empty ground fills far
// less. Half tells the two apart: what fails is a shape a player can click
// beside, or between its parts, while aiming at it. A long thing lying aslant
// fills little of its box however it is drawn: those are listed in THIN.
constexpr double THIN_SHARE = 0.5;
// The most of one target's box that another target beside it may take where the first one lies.
constexpr double MOST_TAKEN = 0.25;
// Samples across and down each target's box.
constexpr int GRID = 20;

// Targets a bigger one lies over by design, until a step takes it away: listed in
// OVERLAPS, and measured by their own hit shape.
const char* const KEY_IN_THE_DARK =
    "the key in the dark hole: the darkness takes its clicks until the torch lights it";
const char* const PLANT_IN_ROOM_VIEW =
    "the potted plant in the room view: a click on it goes to the plants' way into their close-up";
const char* const CANDLE_IN_ROOM_VIEW =
    "the candle on the table in the room view: a click there opens the table's close-up, where it is taken";
const char* const PIPES_BEHIND_PLANTS =
    "the pipe puzzle behind the plants: they take its clicks until they are cut away";
const char* const STONE_PLACE_UNDER_WOOD =
    "a stone's place under the firewood: the woods take its clicks until they are all taken away";

// Targets left thin, "roomN/View/name", with the reason.
const std::map<std::string, std::string> THIN = {
    {"room6/SceneBarrel/shovel", "a shovel leaning aslant in the barrel: its hit area is a band along it"},
    {"room6/SceneSpears/spear", "a long spear leaning aslant: its hit area is a band along it"},
    {"room7/SceneMain/picture", "the picture on the wall and the chest under the table, both a way into the picture's close view: the box between them is wall"},
    {"room11/SceneBurningWood/burningWood",
     "a long branch lying aslant: its hit area is a band along it, the rest of its box is wall"},
    {"room12/ScenePlant/clockPointer", "a long clock hand lying aslant: its hit area is a band round it"},
    {"room13/SceneMain/staffFloor", "a long staff lying aslant on the floor: its hit area is a band along it"},
    {"room13/SceneMain/staffSpot",
     "the socket on the floor and the column above it where the staff will stand; beside them is wall"},
    {"room15/SceneRightShield/spear", "a long spear lying aslant across the shield: its hit area is a band along it"},
    {"room16/SceneMain/spear", "a long spear leaning on the wall: its hit area is a band along it"},
    {"room16/SceneMain/sword", "a long sword lying aslant on the floor: its hit area is a band along it"},
    {"room18/SceneMainZoom/branch",
     "a long branch lying aslant across the mouth: its hit area is a wide band along it and its twigs"},
};

// Overlaps that are meant, "roomN/View/taker>taken", with the reason.
const std::map<std::string, std::string> OVERLAPS = {
    {"room4/SceneHole/darkness>key", KEY_IN_THE_DARK},
    {"room8/SceneMain/plants>plant", PLANT_IN_ROOM_VIEW},
    {"room12/SceneMain/table>candle", CANDLE_IN_ROOM_VIEW},
    {"room12/ScenePipes/plants>pipes", PIPES_BEHIND_PLANTS},
    {"room13/SceneRightGargoyle/woods>spot1", STONE_PLACE_UNDER_WOOD},
    {"room13/SceneRightGargoyle/woods>spot2", STONE_PLACE_UNDER_WOOD},
    {"room13/SceneRightGargoyle/woods>spot3", STONE_PLACE_UNDER_WOOD},
    {"room7/SceneChair/blanket>chairLeg", "the blanket lies over the chair's leg until it is moved off"},
};

using RoomMaker = std::function<std::shared_ptr<escapes::LevelRoom>()>;
template <class R>
RoomMaker maker() {
    return [] { return std::make_shared<R>(); };
}
const std::vector<RoomMaker> LEVELS = {maker<Room1>(),  maker<Room2>(),  maker<Room3>(),  maker<Room4>(),
                                       maker<Room5>(),  maker<Room6>(),  maker<Room7>(),  maker<Room8>(),
                                       maker<Room9>(),  maker<Room10>(), maker<Room11>(), maker<Room12>(),
                                       maker<Room13>(), maker<Room14>(), maker<Room15>(), maker<Room16>(),
                                       maker<Room17>(), maker<Room18>()};

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

// In a close-up shown modally, the named children are what the level wires.
bool namedChild(const DisplayNode& n) {
    return !n.name().empty() && !startsWith(n.name(), "_") && !startsWith(n.name(), "instance");
}

// The targets of a view a player can click now: visible, mouse-enabled, reachable
// (every container above lets its children take clicks).
void collectTargets(const Ref& node, bool modal, bool top, std::vector<Ref>& out) {
    for (const Ref& c : node->children()) {
        if (!c->visible() || !c->isContainer()) continue;
        const bool marked = c->handCursor() || (modal && top && namedChild(*c));
        if (marked && c->mouseEnabled()) out.push_back(c);
        if (c->childrenMouseEnabled()) collectTargets(c, modal, false, out);
    }
}

struct Target {
    std::string key;  // roomN/View/name
    Ref node;
    std::vector<Point> samples;
};

// The centres of a GRID x GRID division of the box.
std::vector<Point> gridOver(const Rect& r) {
    std::vector<Point> out;
    for (int j = 0; j < GRID; ++j)
        for (int i = 0; i < GRID; ++i) out.push_back({r.x + (i + 0.5) * r.w / GRID, r.y + (j + 0.5) * r.h / GRID});
    return out;
}

// The box of what the node draws inside `area` on the stage. Its drawing's
// bounds are not enough: a picture clipped to a tile keeps the bounds of all it
// would draw unclipped. So the box is that of the points of a fine grid where
// the node's drawing lies.
Rect visibleBox(const DisplayNode& node, const Rect& area) {
    constexpr int FINE = 64;
    const Rect r = node.drawnStageBounds().intersected(area);
    double x0 = r.right(), y0 = r.bottom(), x1 = r.x, y1 = r.y;
    for (int j = 0; j <= FINE; ++j)
        for (int i = 0; i <= FINE; ++i) {
            const Point p{r.x + i * r.w / FINE, r.y + j * r.h / FINE};
            if (!runtime::hit::subtreeHit(node, node.globalToLocal(p))) continue;
            x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
        }
    return x1 < x0 ? Rect{} : Rect{x0, y0, x1 - x0, y1 - y0};
}

std::string percent(double share) {
    std::ostringstream s;
    s << std::fixed << std::setprecision(0) << share * 100 << "%";
    return s.str();
}

class HitShapeTest : public EngineTest {
protected:
    // Measures one view now on show; `area` is the stage part it is seen in.
    void measureView(int level, const Ref& view, bool modal, const Rect& area) {
        const std::string viewKey = "room" + std::to_string(level) + "/" + view->shortClassName();
        if (!_views.insert(viewKey).second) return;
        std::vector<Ref> nodes;
        collectTargets(view, modal, true, nodes);
        std::vector<Target> targets;
        for (const Ref& n : nodes) {
            Target t{viewKey + "/" + n->name(), n, {}};
            const Rect r = visibleBox(*n, area);
            if (r.empty()) continue;
            t.samples = gridOver(r);
            targets.push_back(std::move(t));
        }
        for (const Target& t : targets) {
            int delivered = 0, onIt = 0;
            std::map<const DisplayNode*, int> takenBy;
            for (const Point& p : t.samples) {
                DisplayNode* hit = stage->pick(p);
                const bool lies = runtime::hit::subtreeHit(*t.node, t.node->globalToLocal(p));
                onIt += lies ? 1 : 0;
                if (hit && t.node->isAncestorOf(hit))
                    ++delivered;
                else if (hit && lies)
                    ++takenBy[hit];  // the target lies here, but the click goes to another
            }
            // One that a bigger target covers by design is measured by its own hit
            // shape, for the moment the cover is gone.
            const int counted = coveredByDesign(viewKey, *t.node) ? onIt : delivered;
            const double share = double(counted) / double(t.samples.size());
            _seen.insert(t.key);
            if (share < THIN_SHARE) _thin[t.key] = share;
            for (const Target& other : targets) {
                if (&other == &t || other.node->isAncestorOf(t.node.get()) || t.node->isAncestorOf(other.node.get()))
                    continue;
                int taken = 0;
                for (auto [hit, count] : takenBy)
                    if (other.node->isAncestorOf(hit)) taken += count;
                const double takenShare = double(taken) / double(t.samples.size());
                if (takenShare > MOST_TAKEN)
                    _overlaps[viewKey + "/" + other.node->name() + ">" + t.node->name()] = takenShare;
            }
        }
        measureHiddenTargets(viewKey, view, modal, area);
    }

    static bool coveredByDesign(const std::string& viewKey, const DisplayNode& target) {
        const std::string taken = ">" + target.name();
        for (const auto& [key, reason] : OVERLAPS)
            if (key.rfind(viewKey + "/", 0) == 0 && key.size() > taken.size() &&
                key.compare(key.size() - taken.size(), taken.size(), taken) == 0)
                return true;
        return false;
    }

    // A target hidden at the start (a key that a step shows) is shown for a moment
    // and measured by its own hit shape: what lies over it now says nothing of the
    // moment it is shown in.
    void measureHiddenTargets(const std::string& viewKey, const Ref& view, bool modal, const Rect& area) {
        for (const Ref& c : view->children()) {
            if (c->visible() || !c->isContainer() || !(c->handCursor() || (modal && namedChild(*c)))) continue;
            c->setVisible(true);
            const Rect r = visibleBox(*c, area);
            int onIt = 0;
            for (const Point& p : gridOver(r)) onIt += runtime::hit::subtreeHit(*c, c->globalToLocal(p)) ? 1 : 0;
            c->setVisible(false);
            if (r.empty()) continue;
            const std::string key = viewKey + "/" + c->name();
            _seen.insert(key);
            const double share = double(onIt) / double(GRID * GRID);
            if (share < THIN_SHARE) _thin[key] = share;
        }
    }

    // Every scene at the start of play, and every close-up one click on a scene opens.
    void measureLevel(int level) {
        const RoomMaker& make = LEVELS[level - 1];
        auto room = make();
        stage->addChild(room);
        const Rect roomArea{0, 0, escapes::Room::ROOM_WIDTH, escapes::Room::ROOM_HEIGHT};
        std::vector<std::pair<std::string, std::string>> clicks;  // scene, target
        for (const Ref& scene : room->roomArea()->children()) {
            room->setActiveScene(scene);
            measureView(level, scene, false, roomArea);
            std::vector<Ref> nodes;
            collectTargets(scene, false, true, nodes);
            for (const Ref& n : nodes) clicks.emplace_back(scene->shortClassName(), n->name());
        }
        room->removeFromParent();
        // A close-up is found by clicking, on a fresh play, each target of each scene.
        for (const auto& [sceneClass, name] : clicks) {
            auto fresh = make();
            stage->addChild(fresh);
            for (const Ref& scene : fresh->roomArea()->children()) {
                if (scene->shortClassName() != sceneClass) continue;
                fresh->setActiveScene(scene);
                Ref node = scene->childByName(name);
                if (!node) break;
                for (const Point& p : gridOver(node->drawnStageBounds()))
                    if (DisplayNode* hit = stage->pick(p); hit && node->isAncestorOf(hit)) {
                        stage->clickAt(p);
                        break;
                    }
                if (escapes::ModalManager::layerCount() > 0) {
                    Ref view = escapes::ModalManager::topView();
                    measureView(level, view, true, view->drawnStageBounds().intersected(roomArea));
                }
                break;
            }
            fresh->removeFromParent();
        }
    }

    std::set<std::string> _views, _seen;
    std::map<std::string, double> _thin, _overlaps;
};

TEST_F(HitShapeTest, EveryClickTargetTakesClicksOverWhatItDraws) {
    for (int level = 1; level <= int(LEVELS.size()); ++level) {
        SCOPED_TRACE("room " + std::to_string(level));
        measureLevel(level);
    }
    ASSERT_GT(_views.size(), 100u) << "the views of the eighteen levels were not all found";

    std::ostringstream report;
    int faults = 0;
    for (const auto& [key, share] : _thin) {
        report << "\n  " << std::left << std::setw(44) << key << " takes " << std::setw(4) << percent(share)
               << (THIN.count(key) ? "  (listed: " + THIN.at(key) + ")" : "  THIN");
        if (!THIN.count(key)) ++faults;
    }
    for (const auto& [key, reason] : THIN) {
        if (_thin.count(key)) continue;
        report << "\n  " << std::left << std::setw(44) << key
               << (_seen.count(key) ? " is no longer thin" : " no longer exists") << ": take it off the list";
        ++faults;
    }
    for (const auto& [key, share] : _overlaps) {
        if (OVERLAPS.count(key)) continue;
        report << "\n  " << std::left << std::setw(44) << key << " takes " << percent(share)
               << " of the other's clicks";
        ++faults;
    }
    for (const auto& [key, reason] : OVERLAPS)
        if (!_overlaps.count(key)) {
            report << "\n  " << std::left << std::setw(44) << key << " no longer overlaps: take it off the list";
            ++faults;
        }
    std::cout << "click targets thinner than " << percent(THIN_SHARE) << " of their drawn box:" << report.str() << "\n";
    EXPECT_EQ(faults, 0) << "thin or overlapping click targets (see above)";
}

}  // namespace

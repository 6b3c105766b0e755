#include "app/ScenarioCommandsReveal.h"

#include "app/HotspotReveal.h"
#include "app/ScenarioRunner.h"
#include "runtime/Stage.h"

namespace app {

namespace {

// The lit node that is PATH's node or lies inside it, or null.
const Hotspot* litWithin(const HotspotReveal& reveal, const runtime::DisplayNode& node) {
    for (const Hotspot& h : reveal.hotspots())
        if (node.isAncestorOf(h.node)) return &h;
    return nullptr;
}

// "lit: SceneMain/door, ItemRock, back" for a failure message.
std::string litList(const HotspotReveal& reveal) {
    constexpr std::size_t MAX_NAMED = 12;
    if (reveal.hotspots().empty()) return "nothing is lit";
    std::string out = "lit:";
    for (std::size_t i = 0; i < reveal.hotspots().size() && i < MAX_NAMED; ++i)
        out += (i ? ", " : " ") + describeNode(reveal.hotspots()[i].node);
    if (reveal.hotspots().size() > MAX_NAMED) out += ", ...";
    return out;
}

}  // namespace

void runRevealCommand(const Command& c, runtime::Stage& stage, const PathLookupFn& lookup) {
    if (c.op == Op::REVEAL) {
        HotspotReveal::ensure(stage).hold(c.on);
        return;
    }
    HotspotReveal* reveal = HotspotReveal::of(stage);
    if (!reveal || !reveal->held()) throw ScenarioFailure("the reveal is not held (reveal on comes first)");
    reveal->refresh();  // what the window does on a turn where the stage changed
    const NodePath& path = c.paths.at(0);
    PathLookup r = lookup(path);
    const Hotspot* lit = r.node ? litWithin(*reveal, *r.node) : nullptr;
    if (c.op == Op::EXPECT_REVEALED && !lit) throw ScenarioFailure(r.node ? path.text + " is not lit (" + litList(*reveal) + ")" : r.why);
    if (c.op == Op::EXPECT_NOT_REVEALED && lit)
        throw ScenarioFailure(path.text + " is lit" +
                              (lit->node == r.node ? std::string() : " (" + describeNode(lit->node) + " inside it)"));
}

}  // namespace app

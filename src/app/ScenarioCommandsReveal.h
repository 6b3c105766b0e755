#pragma once
// The scenario commands of the hotspot reveal: `reveal on` / `reveal off`
// hold it down and let it go, as Space does in the window; `expect revealed
// PATH` / `expect not-revealed PATH` check that the glow lights PATH (or
// something inside it) / lights nothing of it.
#include <functional>

#include "app/NodePath.h"
#include "app/ScenarioCommands.h"

namespace runtime {
class Stage;
}

namespace app {

using PathLookupFn = std::function<PathLookup(const NodePath&)>;

// Runs Op::REVEAL, Op::EXPECT_REVEALED or Op::EXPECT_NOT_REVEALED; throws
// ScenarioFailure when an expectation does not hold.
void runRevealCommand(const Command& c, runtime::Stage& stage, const PathLookupFn& lookup);

}  // namespace app

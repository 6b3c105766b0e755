#pragma once
// menuAssets::MenuStack: where every Back button goes.
//
// The stack holds screen kinds (a screen's class name, "Cover", "Options",
// ...), the top at the end. Most screens push their own kind when they are
// built; Back calls shift() and builds a new screen of the kind it returns
// (ScreenFactory), which pushes itself again. So a Back takes [..., A, B] to
// [..., A].
//
// The entries live in the game context of the run (a new run, a new context,
// an empty stack); Main empties it when a run starts.
#include <optional>
#include <string>
#include <vector>

namespace menuAssets {

class MenuStack {
public:
    MenuStack() = delete;

    static void push(const std::string& kind);
    // Removes the top entry; then, if the stack is not empty, removes the new
    // top entry and returns it. Otherwise returns none.
    static std::optional<std::string> shift();

    // Drops the topmost entry of `kind` and every entry above it; nothing when
    // the stack holds none. An overlay over a running level leaves the stack
    // this way, so no Back ever builds it again over a level that is gone.
    static void removeFrom(const std::string& kind);

    static const std::vector<std::string>& stack() { return entries(); }
    static void clear() { entries().clear(); }

private:
    static std::vector<std::string>& entries();
};

}  // namespace menuAssets

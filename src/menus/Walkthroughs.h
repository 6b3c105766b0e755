#pragma once
// menuAssets::Walkthroughs: a walkthrough page of three levels' videos, the
// base of Walkthroughs1 ... Walkthroughs6 (page N: levels 3N-2 .. 3N) and of
// WalkthroughsInstantiator (page 1, which also pushes itself on the menu
// stack). Every level's video is offered, whatever the progress: a button
// shows the finished look for a finished level, else the available look.
//
// Children of the art: option1..option3 (Walkthrough), left, right, back,
// bonus ("ios" only), moreGames (Android store targets only).
//
// A concrete page calls construct() from its constructor body, as the level
// pages do (see LevelSelect.h); the base's pushToStack() raises
// std::logic_error("Sublclass and override this class!").
#include <vector>

#include "menus/LevelElement.h"
#include "menus/MenuScreen.h"

namespace menuAssets {

class Walkthroughs : public MenuScreen {
public:
    static constexpr const char* OVERRIDE_ERROR = "Sublclass and override this class!";

    int section() const { return _section; }
    void setLevelsSection(int section);
    // A click on walkthrough button `number` (1 to 3): the video view of its
    // level goes over the page, then the click sounds.
    void runRoom(int number);
    const Walkthrough& option(int number) const { return _options.at(static_cast<std::size_t>(number - 1)); }

protected:
    explicit Walkthroughs(const std::string& kind);
    void construct();
    virtual void pushToStack();

    int _section = 0;

private:
    std::vector<Walkthrough> _options;
};

template <int N>
class WalkthroughsPage final : public Walkthroughs {
    static_assert(N >= 1 && N <= 6);

public:
    WalkthroughsPage() : Walkthroughs("Walkthroughs" + std::to_string(N)) { construct(); }

protected:
    void pushToStack() override { setLevelsSection(N); }
};

using Walkthroughs1 = WalkthroughsPage<1>;
using Walkthroughs2 = WalkthroughsPage<2>;
using Walkthroughs3 = WalkthroughsPage<3>;
using Walkthroughs4 = WalkthroughsPage<4>;
using Walkthroughs5 = WalkthroughsPage<5>;
using Walkthroughs6 = WalkthroughsPage<6>;

class WalkthroughsInstantiator final : public Walkthroughs {
public:
    static constexpr const char* CLASS_NAME = "WalkthroughsInstantiator";
    WalkthroughsInstantiator();

protected:
    void pushToStack() override;
};

}  // namespace menuAssets

#pragma once
// menuAssets::LevelSelect: a level-select page of three levels, the base of
// LevelSelect1 ... LevelSelect6 (page N offers levels 3N-2 .. 3N) and of
// LevelSelectInstantiator (page 1, which also pushes itself on the menu
// stack). The pages themselves do not touch the stack.
//
// Children of the art: option1..option3 (LevelElement), left, right, back,
// bonus ("ios" only), moreGames (Android store targets only).
//
// Rules of use:
//  - A concrete page calls construct() from its own constructor body: it runs
//    the page's pushToStack() hook first (which fills the page through
//    setLevelsSection), then wires the buttons. The base hook raises
//    std::logic_error("Sublclass and override this class!").
//  - A click on an available level starts it through the level flow and the
//    page leaves the container; a click on a disabled one does nothing at all.
#include <memory>
#include <optional>

#include "menus/LevelElement.h"
#include "menus/MenuScreen.h"

namespace menuAssets {

class LevelSelect : public MenuScreen {
public:
    static constexpr const char* OVERRIDE_ERROR = "Sublclass and override this class!";

    int section() const { return _section; }
    // False above the last level, else whether the level is available.
    static bool roomAvailable(int level);
    // A click on level button `number` (1 to 3).
    void runRoom(int number);
    // Fills the page: the three buttons' numbers and looks, and the paging buttons.
    void setLevelsSection(int section);
    const LevelElement& option(int number) const { return _options.at(static_cast<std::size_t>(number - 1)); }

protected:
    explicit LevelSelect(const std::string& kind);
    void construct();
    virtual void pushToStack();

    int _section = 0;

private:
    std::vector<LevelElement> _options;
};

template <int N>
class LevelSelectPage final : public LevelSelect {
    static_assert(N >= 1 && N <= 6);

public:
    LevelSelectPage() : LevelSelect("LevelSelect" + std::to_string(N)) { construct(); }

protected:
    void pushToStack() override { setLevelsSection(N); }
};

using LevelSelect1 = LevelSelectPage<1>;
using LevelSelect2 = LevelSelectPage<2>;
using LevelSelect3 = LevelSelectPage<3>;
using LevelSelect4 = LevelSelectPage<4>;
using LevelSelect5 = LevelSelectPage<5>;
using LevelSelect6 = LevelSelectPage<6>;

class LevelSelectInstantiator final : public LevelSelect {
public:
    static constexpr const char* CLASS_NAME = "LevelSelectInstantiator";
    LevelSelectInstantiator();

protected:
    void pushToStack() override;
};

}  // namespace menuAssets

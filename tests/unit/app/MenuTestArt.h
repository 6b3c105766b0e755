#pragma once
// Test support for the menu and level-flow tests.
//
// MenuTestArt: an install directory for the headless game in which every
// asset is the game's own (linked), except menu screens whose file is missing
// or lacks a control the screen needs: those are drawn here as plain labelled
// buttons, one per named child, so the screens' code can be driven before (or
// without) their finished pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <unistd.h>
#include <string>
#include <vector>

#include "art/ArtLibrary.h"

#ifndef GLIM_ASSET_DIR
#error "GLIM_ASSET_DIR must be set by the build"
#endif

namespace menutest {

namespace fs = std::filesystem;

struct ScreenSpec {
    std::vector<std::string> buttons;
    std::string optionAsset;  // option1..3 embed this element ("" for none)
    double firstX = 20;       // leftmost column of the buttons
};

inline const std::map<std::string, ScreenSpec>& screenSpecs() {
    static const std::map<std::string, ScreenSpec> specs = {
        {"Cover", {{"playGame", "options", "bonus", "moreGames", "outNow", "cheat"}}},
        {"Options",
         {{"back", "bonus", "howToPlay", "walkthroughs", "soundsOn", "soundsOff", "musicOn", "musicOff", "mainMenu",
           "moreGames", "rateNow"}}},
        {"Help", {{"helpText", "walkthroughs", "back"}}},
        {"Bonus", {{"bonusPack1Done", "bonusPack2Done", "bonusPack3Done", "walkthroughs", "moreGames", "rateNow", "back"}}},
        {"Finish", {{"proceed"}}},
        {"Rate", {{"rate", "skip"}}},
        {"LevelSelect", {{"left", "right", "back", "bonus", "moreGames"}, "menuAssets/elements/LevelElement"}},
        {"Walkthroughs", {{"left", "right", "back", "bonus", "moreGames"}, "menuAssets/elements/Walkthrough"}},
        {"Watch", {{"watch", "skip"}}},
        // The web view covers the room area on "ios": the buttons lie in the strip.
        {"VideoHelp", {{"watchVideo", "back"}, "", 700}},
    };
    return specs;
}

inline std::string screenSvg(const ScreenSpec& spec) {
    std::string s = "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 800 405\">\n"
                    "<rect width=\"800\" height=\"405\" fill=\"#223\"/>\n";
    double x = spec.firstX, y = 20;
    for (const std::string& name : spec.buttons) {
        std::string pos = "transform=\"translate(" + std::to_string(x) + " " + std::to_string(y) + ")\"";
        if (name == "outNow") {
            s += "<g id=\"outNow\" " + pos + "><rect width=\"80\" height=\"40\" fill=\"#a63\"/>"
                 "<rect id=\"icon\" width=\"30\" height=\"30\" fill=\"#fff\"/>"
                 "<rect id=\"title\" x=\"40\" width=\"40\" height=\"12\" fill=\"#fff\"/></g>\n";
        } else {
            s += "<g id=\"" + name + "\" " + pos + "><rect width=\"80\" height=\"40\" fill=\"#a63\"/></g>\n";
        }
        y += 60;
        if (y > 360) {
            y = 20;
            x += 90;
        }
    }
    if (!spec.optionAsset.empty())
        for (int k = 1; k <= 3; ++k)
            s += "<g id=\"option" + std::to_string(k) + "\" data-asset=\"" + spec.optionAsset +
                 "\" transform=\"translate(" + std::to_string(240 + 150 * (k - 1)) + " 120) scale(0.8)\"/>\n";
    s += "</svg>\n";
    return s;
}

// Whether the real file of screen art `cls` exists and has every named child.
inline bool realScreenIsComplete(const fs::path& file, const ScreenSpec& spec) {
    if (!fs::exists(file)) return false;
    try {
        auto node = art::ArtLibrary::loadFile(file);
        std::vector<std::string> names = spec.buttons;
        if (!spec.optionAsset.empty()) names.insert(names.end(), {"option1", "option2", "option3"});
        for (const auto& n : names)
            if (!node->childByName(n)) return false;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

class MenuTestArt {
public:
    MenuTestArt() {
        _dir = fs::temp_directory_path() /
               ("glim-menu-art-" + std::to_string(::getpid()) + "-" + std::to_string(++counter()));
        fs::remove_all(_dir);
        fs::path real = fs::path(GLIM_ASSET_DIR) / "art";
        fs::path art = _dir / "art";
        fs::create_directories(art / "menuAssets" / "screens");
        for (const auto& e : fs::directory_iterator(real))
            if (e.path().filename() != "menuAssets") fs::create_directory_symlink(e.path(), art / e.path().filename());
        for (const auto& e : fs::directory_iterator(real / "menuAssets"))
            if (e.path().filename() != "screens")
                fs::create_directory_symlink(e.path(), art / "menuAssets" / e.path().filename());
        fs::path screens = real / "menuAssets" / "screens";
        art::ArtLibrary::setArtRoot(real);  // the real screens embed the real elements
        if (fs::exists(screens))
            for (const auto& e : fs::directory_iterator(screens))
                fs::create_symlink(e.path(), art / "menuAssets" / "screens" / e.path().filename());
        for (const auto& [cls, spec] : screenSpecs()) {
            fs::path target = art / "menuAssets" / "screens" / (cls + ".svg");
            if (realScreenIsComplete(screens / (cls + ".svg"), spec)) continue;
            fs::remove(target);
            std::ofstream(target) << screenSvg(spec);
        }
        art::ArtLibrary::setArtRoot({});
    }
    ~MenuTestArt() {
        std::error_code ec;
        fs::remove_all(_dir, ec);
        art::ArtLibrary::clearCache();
    }
    fs::path installDir() const { return _dir; }

private:
    static int& counter() {
        static int c = 0;
        return c;
    }
    fs::path _dir;
};

}  // namespace menutest
